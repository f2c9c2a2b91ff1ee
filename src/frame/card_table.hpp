#pragma once
// The card table of the command input: one card group per data set, each row a keyword, the
// format its card is read with, the number of values it yields and the most cards of its type one
// file may hold; and the set-name layouts of the member-range cards. EQVL cards change keywords
// and formats of the geometry, hydrodynamic and load groups in place; everything else is fixed.
#include "platform/table.hpp"

namespace tuvel {

// Card groups, numbered as the data sets that select them.
enum CardGroup { CONTROL_GROUP = 1, GEOMETRY_GROUP = 2, HYDRODYNAMIC_GROUP = 3, LOAD_GROUP = 4 };

inline constexpr int NO_CARD_LIMIT = 0;       // any number of cards of the type
inline constexpr int MODULE_CARD_LIMIT = -1;  // the card module that stores the card counts it
inline constexpr int MAX_GROUP_ROWS = 36;

// Rows of the control group.
enum ControlRow {
    ROW_CHCK = 1, ROW_CONS, ROW_DBUG, ROW_EQVL, ROW_PLOT, ROW_TITL, ROW_MODE, ROW_FMOD, ROW_FGEO,
    ROW_FWAV, ROW_LONO, ROW_OPTI, ROW_MDBG, ROW_FCOM, ROW_MWIA,
};
// Rows of the geometry group.
enum GeometryRow {
    ROW_ELIM = 1, ROW_MEMB, ROW_FLOO, ROW_LEG, ROW_NODE, ROW_OVLP, ROW_XXXX, ROW_ATCH, ROW_MUDP,
    ROW_SELI, ROW_DIAM, ROW_COND,
};
// Rows of the hydrodynamic group.
enum HydrodynamicRow {
    ROW_CDRG = 1, ROW_CMAS, ROW_CDIA, ROW_COEF, ROW_MGRW, ROW_HYDR_SPEC, ROW_CDIR, ROW_MASS, ROW_KSCA,
    ROW_API, ROW_APIM, ROW_MEMG, ROW_SPEX, ROW_CDIX, ROW_CDWN, ROW_CDWR, ROW_CPRI, ROW_BUOA, ROW_CDFN,
    ROW_CGWD, ROW_MFPR, ROW_CIMP,
};
// Rows of the load group.
enum LoadRow {
    ROW_CRNT = 1, ROW_DPTH, ROW_MOMT, ROW_MPRT, ROW_MSEG, ROW_SEA, ROW_CPRT, ROW_SEAS, ROW_LOAD_SPEC,
    ROW_ERG, ROW_GRID, ROW_FRQ, ROW_AMP, ROW_LOAS, ROW_SEAF, ROW_KPRT, ROW_SEGM, ROW_NEWW, ROW_OMEG,
    ROW_DENS, ROW_SEAO, ROW_TANK, ROW_WIND, ROW_MEMS, ROW_WINX, ROW_WAVC, ROW_SEAI, ROW_TSKI, ROW_TEST,
    ROW_BISE, ROW_IMPT, ROW_CRLI, ROW_CRLS, ROW_IMPS, ROW_IMPR, ROW_KPRP,
};

struct CardRow {
    FText<4> KEYWORD;     // matched on all four characters, case included
    FText<40> FORMAT;     // edit descriptors of the card's fields
    int FIELD_COUNT = 0;  // numbers the card yields (FIELD_COUNT_TABLE; unchanged by EQVL)
    int TEXT_LENGTH = 0;  // characters of a text card (0: the card yields numbers or nothing)
    int LIMIT = 0;        // most cards of the type; NO_CARD_LIMIT, MODULE_CARD_LIMIT
    FText<4> SHARES;      // keyword of the row whose count this row shares (blank: none)
};

struct CardTableBlock {
    CardTableBlock();     // the table as the program starts
    Table1<int, 4> ROWS{};                          // rows per group: 15, 12, 22, 36
    Table1<Table1<CardRow, MAX_GROUP_ROWS>, 4> GROUPS{};

    CardRow& row(int group, int r) { return GROUPS(group)(r); }
    const CardRow& row(int group, int r) const { return GROUPS(group)(r); }
};

inline CardTableBlock CARD_TABLE;

// The second layout of a member-range card whose first columns hold a set name: LEADING numbers,
// the name, then the numbers of value LEADING + 4 onward; values LEADING + 1 to LEADING + 3 (the
// member range) become 0.
struct SetNameLayout {
    int GROUP = 0;
    int ROW = 0;
    const char* FORMAT = "";
    int LEADING = 0;
};

// The set-name layout of a row; nullptr when the row has none.
const SetNameLayout* SET_NAME_LAYOUT(int group, int row);

// Layout of a SEAIN card that names a file: the name and three numbers.
inline constexpr const char* SEAIN_FILE_LAYOUT = "(10X,A40,3F10.0)";

}  // namespace tuvel
