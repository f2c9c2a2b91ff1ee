#pragma once
// Data groups of the results layer: the table of open groups shared by the whole layer, the
// built-in table of predefined groups with their type codes, and the two lookups through which
// every routine of the layer finds a group.
//
// A type code is read as three decimal digits: units = NREF, the number of reference values
// (0 to 3); tens = record class IREC (4 text records, 5 chained load records, others ordinary
// records); hundreds = precision class (2 double, 0 or 1 single).
#include <cstdint>
#include <string_view>

#include "platform/table.hpp"

inline constexpr int MAX_DATA_GROUPS = 200;
// The largest reference value a record may carry: the largest integer a single-precision word holds
// exactly.
inline constexpr int MAX_REFERENCE_VALUE = 16777216;
inline constexpr int DATA_GROUP_ENTRY_WORDS = 18;

// Word offsets of an entry from its address IND (= 18 x entry - 17).
enum DataGroupWord : int {
    W_IATAB = 0,   // in-core array holding a temporary pointer table; 0 none
    W_IPTAB,       // word pointer of table word 0 (on the file, or in the in-core array)
    W_NWTAB,       // highest first reference in use (NREF 0: number of records)
    W_NWALL,       // size of the first dimension; -1 = temporary table in core
    W_IDSEQ,       // last first reference written/read; temporary list table: entries
    W_IFTAB,       // MD-file number (or unit) of the file that holds the group
    W_NRTAB,       // type code
    W_IPSEQ,       // pointer-table or chain position touched last
    W_IORSEQ,      // reading order of the sequential walk (1, 2 or 3)
    W_IPHEAD,      // word pointer of the header on the file; 0 none
    W_IPREG,       // word pointer of the group's word in the superelement directory; 0 none
    W_IDSEL,       // superelement reference the group belongs to
    W_NWTAB2,      // highest second reference in use
    W_NWTAB3,      // highest third reference in use
    W_NWALL2,      // size of the second dimension
    W_NWALL3,      // size of the third dimension
    W_LREF2,       // last second reference
    W_LREF3,       // last third reference
};

// View of the 18 words of one entry, by name.
struct DataGroupEntry {
    int& IATAB; int& IPTAB; int& NWTAB; int& NWALL; int& IDSEQ; int& IFTAB; int& NRTAB; int& IPSEQ;
    int& IORSEQ; int& IPHEAD; int& IPREG; int& IDSEL; int& NWTAB2; int& NWTAB3; int& NWALL2;
    int& NWALL3; int& LREF2; int& LREF3;
};

struct DataGroupTableBlock {
    int IPRINT = 0;            // print switch of the results layer
    int current_input = 0;     // IND of the input-side current entry, 0 none
    int current_output = 0;    // IND of the output-side current entry, 0 none
    int default_order = 0;     // default reading order of new and restored groups
    int internal_slot = 0;     // the layer's internal array slot (7, or 45 with NCDA >= 50); 0 = not set up
    int NGROUP = 0;            // number of entries (at most 200)
    tuvel::Table1<tuvel::FText<8>, MAX_DATA_GROUPS + 1> names{};                         // name k+1 of entry k, 0..200
    tuvel::Table1<int, MAX_DATA_GROUPS * DATA_GROUP_ENTRY_WORDS> words{};                 // 18 words per entry

    // Name of entry k, 0 <= k <= 200 (entry 0's name is blank).
    tuvel::FText<8>& name(int k) { return names(k + 1); }
    // Word (IND + offset) of the entry at address IND >= 1.
    int& word(int IND, DataGroupWord w) { return words(IND + static_cast<int>(w)); }
    DataGroupEntry entry(int IND);
    // Clears every word of the table (program-start state).
    void reset();
};
inline DataGroupTableBlock DATA_GROUP_TABLE;

// Entry number of the address IND, and the address of entry k.
inline int data_group_number(int IND) { return (IND + 17) / 18; }
inline int data_group_address(int k) { return 18 * k - 17; }

inline constexpr int PREDEFINED_SLOTS = 200;
struct PredefinedDataGroupsBlock {
    tuvel::Table1<tuvel::FText<8>, PREDEFINED_SLOTS> name;   // blank = unused slot
    int count = PREDEFINED_SLOTS;
    tuvel::Table1<int, PREDEFINED_SLOTS> code;                // type code per slot
    PredefinedDataGroupsBlock();
};
inline const PredefinedDataGroupsBlock PREDEFINED_DATA_GROUPS;

// Slot of CNAME in the predefined table (first equal name), 0 when it is not there.
int PREDEFINED_DATA_GROUP_SLOT(std::string_view CNAME);

// Output-side lookup among the groups of the current output file (see the routine).
// IERR 0 found; 7309 not open here but the type is known; 7331 unknown.
void DEFINE_DATA_GROUP(std::string_view CNAME, int& IND, int& NREF, int& IREC, int& IERR);
// Input-side lookup: the current input file, then the current output file; no fall-back to
// groups of other files.
void FIND_DATA_GROUP(std::string_view CNAME, int& IND, int& NREF, int& IREC, int& IERR);

// A reference value or length held as a real, rounded to the nearest integer with halves away
// from zero; saturates at the 32-bit limits, NaN gives 0.
int NEAREST_INTEGER(double value);
