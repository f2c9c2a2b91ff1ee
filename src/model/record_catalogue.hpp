#pragma once
// The catalogue of interface-file record kinds: for each its name, group, description, three
// flags, the fields of its keys and of its references to other records.
//
// 200 rows: 1 to 192 in use but row 56, which like rows 193 to 200 holds zero bytes in its texts
// and zero counts; row 192 is "IEND", the last. Field numbers count the record name as field 1.
#include <array>
#include <span>

#include "platform/table.hpp"
#include "platform/text_args.hpp"

inline constexpr int RECORD_CATALOGUE_ROWS = 200;
inline constexpr int RECORD_CATALOGUE_LAST = 192;    // the row of "IEND"
inline constexpr int RECORD_CATALOGUE_KEYS = 3;      // at most O + T keys
inline constexpr int RECORD_CATALOGUE_REFS = 5;      // at most R references

// A key or a reference: a 4-character code (four zero bytes when empty), a field and a class.
struct RecordField {
    std::array<char, 4> code{};
    int field = 0;     // -1: references in a list of variable position
    int cls = 0;       // 1, 2 or 3; 0 for an empty entry
};

struct RecordCatalogueRow {
    std::array<char, 8> name{};           // blank-padded; zero bytes on an empty row
    std::array<char, 4> group{};          // GENE, HIER, MODL, LOAD, RESU, SERI, WHYD, MELE, SOIL
    std::array<char, 50> description{};   // blank-padded
    int count = 0;                        // 1: the first value is the record's own field count
    int text = 0;                         // 1: the kind carries text lines
    int multiple = 0;                     // 1: several records may share one key
    int T = 0;                            // further identifying keys (0 or 1)
    int O = 0;                            // reference keys (0 to 3), first in the key list
    int R = 0;                            // references (0 to 5)
    std::array<RecordField, RECORD_CATALOGUE_KEYS> keys{};
    std::array<RecordField, RECORD_CATALOGUE_REFS> refs{};
};

extern const tuvel::Table1<RecordCatalogueRow, RECORD_CATALOGUE_ROWS> RECORD_CATALOGUE_TABLE;

// The walk and replay state kept between calls (one walk at a time).
struct RecordCatalogueState {
    int last_row = 0;    // row returned by the last call (0 none; past 200 the "????????" row)
    int walk_row = 0;    // row of the last mode 1 or 2 call
};
inline RecordCatalogueState RECORD_CATALOGUE_STATE;

// MODE 0: the row of NAME (compared as blank-padded texts, case kept): ISTAT 0, or -4 with
// nothing changed. MODE 1: row 1; MODE 2: the row after the last mode 1 or 2 call (row 1 when
// there was none); ISTAT 1 for row 192 ("IEND"), else 0; past row 200 only NAME changes, to
// "????????". A negative MODE returns the last call's row again with ISTAT -1 (nothing before
// any call). MODE above 2: ISTAT -4, nothing changed. The key arrays receive O + T entries and
// the reference arrays R; arrays too short for the row give the bounds line and ISTAT -2 with
// nothing changed.
void RECORD_CATALOGUE(int MODE, tuvel::TextInOut NAME, tuvel::TextField GROUP, tuvel::TextField DESCR, int& ICOUNT,
                      int& ITEXT, int& IMULT, int& NT, int& NO, int& NR, std::span<tuvel::FText<4>> KEYCOD,
                      std::span<int> KEYFLD, std::span<int> KEYCLS, std::span<tuvel::FText<4>> REFCOD,
                      std::span<int> REFFLD, std::span<int> REFCLS, int& ISTAT);
