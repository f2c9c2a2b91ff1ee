/*
 * Holds the starting card rows of the four groups and the set-name layouts, and copies the rows
 * into each CardTableBlock as it is constructed. Rows are known by their position, so the order of
 * each array must follow the row enums in the header; a row inserted in the middle would shift the
 * cards after it to the wrong case. The arrays themselves are constant, and EQVL cards change only
 * the copy.
 */
#include "frame/card_table.hpp"

namespace tuvel {

namespace {

constexpr int NONE = NO_CARD_LIMIT;
constexpr int MODULE = MODULE_CARD_LIMIT;

// The values column decides how many numbers are read, and the format may describe more. DPTH has
// seven number fields, of which two are used. No row may ask for more than the 20 places of
// VALUES.
struct RowData {
    const char* keyword;
    const char* format;
    int values;
    int text;
    int limit;
    // Empty by default, so only rows that share a count name their partner.
    const char* shares = "";
};

// EQVL's 52 characters are three 4-character words and a 40-character format, and TITL's 76 are 19
// words of 4.
constexpr RowData CONTROL_ROWS[] = {
    {"CHCK", "(A4)", 0, 0, NONE},
    {"CONS", "(10X,6E10.0)", 6, 0, NONE},
    {"DBUG", "(10X,7E10.0)", 6, 0, 10},
    {"EQVL", "(5X,A52)", 0, 52, 10},
    {"PLOT", "(A4)", 0, 0, NONE},
    {"TITL", "(4X,19A4)", 0, 76, 5},
    {"MODE", "(10X,7E10.0)", 3, 0, 1},
    {"FMOD", "(10X,A70)", 0, 70, 1},
    {"FGEO", "(10X,A70)", 0, 70, 1},
    {"FWAV", "(10X,A70)", 0, 70, 1},
    {"LONO", "(10X,7E10.0)", 1, 0, 1},
    {"OPTI", "(10X,7E10.0)", 7, 0, 3},
    {"MDBG", "(10X,6F10.0,2F5.0)", 8, 0, 10},
    {"FCOM", "(10X,A40)", 0, 70, 1},
    {"MWIA", "(10X,E10.0,F10.0,E10.0,f10.0,f5.0)", 5, 0, 1},
};

// Keywords are compared on all four characters, so the blank in "LEG " is part of it.
constexpr RowData GEOMETRY_ROWS[] = {
    {"ELIM", "(10X,7E10.0)", 5, 0, 20000},
    {"MEMB", "(10X,7E10.0)", 4, 0, 400},
    {"FLOO", "(10X,7E10.0)", 5, 0, 20000},
    {"LEG ", "(5X,F5.0,7E10.0)", 6, 0, 50},
    {"NODE", "(10X,7E10.0)", 4, 0, 300},
    {"OVLP", "(10X,7E10.0)", 4, 0, 50},
    {"XXXX", "(5X,F5.0,6E10.0,2F5.0)", 9, 0, 20},
    {"ATCH", "(10X,7E10.0)", 7, 0, 5},
    {"MUDP", "(10X,7E10.0)", 1, 0, 1},
    {"SELI", "(10X,7E10.0)", 1, 0, 100},
    {"DIAM", "(10X,7E10.0)", 2, 0, 200},
    {"COND", "(10X,2F5.0,2E10.0,4F5.0,2E10.0)", 10, 0, 20000},
};

// SPEC and SPEX, like CDIR and CDIX, name each other as sharing a count. Both cards of a pair
// yield 11 values, but the X form gives the first three 10 columns each instead of 5.
constexpr RowData HYDRODYNAMIC_ROWS[] = {
    {"CDRG", "(5X,F5.0,7E10.0)", 8, 0, MODULE},
    {"CMAS", "(5X,F5.0,7E10.0)", 8, 0, MODULE},
    {"CDIA", "(10X,7E10.0)", 6, 0, 6},
    {"COEF", "(10X,7E10.0)", 5, 0, 10},
    {"MGRW", "(10X,5E10.0,F5.0,F10.0)", 7, 0, 100},
    {"SPEC", "(5X,5F5.0,5F10.0,F5.0)", 11, 0, 20000, "SPEX"},
    {"CDIR", "(5X,11F5.0)", 11, 0, 20000, "CDIX"},
    {"MASS", "(10X,7E10.0)", 3, 0, 1},
    {"KSCA", "(10X,F5.0)", 1, 0, 1},
    {"API ", "(10X,4F5.0)", 4, 0, 1},
    {"APIM", "(10X,F5.0,2E10.0,9F5.0)", 12, 0, 1000},
    {"MEMG", "(10X,3F10.0,3F5.0)", 6, 0, 20000},
    {"SPEX", "(10X,3F10.0,2F5.0,1F10.0,5F5.0)", 11, 0, 20000, "SPEC"},
    {"CDIX", "(10X,3F10.0,8F5.0)", 11, 0, 20000, "CDIR"},
    {"CDWN", "(10X,3F10.0,5F5.0)", 8, 0, 20000},
    {"CDWR", "(10X,F10.0,3F5.0,F10.0,3F5.0)", 8, 0, 20},
    {"CPRI", "(10X,A10)", 0, 10, 6},
    {"BUOA", "(10X,3F10.0,2F5.0,2F10.0)", 7, 0, 20000},
    {"CDFN", "(8X,9F8.0)", 9, 0, 12},
    {"CGWD", "(5X,7F5.0,F10.0,F5.0)", 9, 0, 20000},
    {"MFPR", "(10X,7E10.0)", 1, 0, NONE},
    {"CIMP", "(10X,3F10.0,2F5.0,2F10.0)", 7, 0, MODULE},
};

// These 36 rows fill MAX_GROUP_ROWS exactly, so another row needs a larger constant. AUXC, named
// by WAVC, is not a row: it stands for the auxiliary cards, which auxiliary_card counts in
// WAVC_VALUES.COUNT.
constexpr RowData LOAD_ROWS[] = {
    {"CRNT", "(5X,F5.0,7E10.0)", 8, 0, 3000},
    {"DPTH", "(10X,E10.0,F5.0,5E10.0)", 2, 0, 20},
    {"MOMT", "(10X,7E10.0)", 3, 0, 1},
    {"MPRT", "(10X,7E10.0)", 7, 0, 20000},
    {"MSEG", "(10X,7E10.0)", 7, 0, 1},
    {"SEA ", "(5X,3F5.0,6F10.0)", 9, 0, 60000},
    {"CPRT", "(10X,7E10.0)", 5, 0, 5},
    {"SEAS", "(6X,F4.0,8E10.0)", 9, 0, 1},
    {"SPEC", "(7X,F3.0,7E10.0)", 8, 0, MODULE},
    {"ERG ", "(10X,7E10.0)", 5, 0, MODULE},
    {"GRID", "(10X,7E10.0)", 6, 0, 2},
    {"FRQ ", "(10X,7E10.0)", 7, 0, 29},
    {"AMP ", "(10X,7E10.0)", 7, 0, 28},
    {"LOAS", "(10X,9E10.0)", 9, 0, MODULE},
    {"SEAF", "(6X,F4.0,7E10.0)", 8, 0, 30},
    {"KPRT", "(10X,7E10.0)", 5, 0, MODULE},
    {"SEGM", "(10X,7E10.0)", 6, 0, 10},
    {"NEWW", "(10X,7E10.0)", 7, 0, 1},
    {"OMEG", "(10X,7E10.0)", 7, 0, 29},
    {"DENS", "(10X,7E10.0)", 7, 0, 29},
    {"SEAO", "(10X,12F5.0)", 12, 0, 60000},
    {"TANK", "(10X,7E10.0)", 7, 0, 1},
    {"WIND", "(5X,F5.0,5F10.0,3F5.0)", 9, 0, 3000, "WINX"},
    {"MEMS", "(10X,3F10.0,3F5.0)", 6, 0, 20000},
    {"WINX", "(5X,F5.0,6F10.0,2F5.0)", 9, 0, 3000, "WIND"},
    {"WAVC", "(5X,F5.0,5E10.0,2F5.0,2F5.0)", 10, 0, 1, "AUXC"},
    {"SEAI", "(10X,7E10.0)", 7, 0, NONE},
    {"TSKI", "(10X,7E10.0)", 2, 0, NONE},
    {"TEST", "(10X,7F10.0)", 7, 0, NONE},
    {"BISE", "(10X,6E10.0)", 6, 0, MODULE},
    {"IMPT", "(5X,F5.0,3F10.0)", 4, 0, MODULE},
    {"CRLI", "(10X, 3F10.0)", 3, 0, MODULE},
    {"CRLS", "(10X, 2F10.0)", 2, 0, MODULE},
    {"IMPS", "(10X, 2F10.0)", 2, 0, MODULE},
    {"IMPR", "(10X, 2F10.0)", 2, 0, MODULE},
    {"KPRP", "(10X, 8F5.0)", 8, 0, MODULE},
};

// The name field is as wide as the three numbers it replaces, which keeps the later columns in
// place: A30 for three fields of 10 in ELIM, A15 for three of 5 in CDIR, and A25 for 10 + 10 + 5
// in COND, where two numbers come first.
constexpr SetNameLayout SET_NAME_LAYOUTS[] = {
    {GEOMETRY_GROUP, ROW_ELIM, "(10X,A30,4E10.0)", 0},
    {GEOMETRY_GROUP, ROW_FLOO, "(10X,A30,4E10.0)", 0},
    {GEOMETRY_GROUP, ROW_COND, "(10X,2F5.0,A25,3F5.0,2E10.0)", 2},
    {HYDRODYNAMIC_GROUP, ROW_HYDR_SPEC, "(5X,A15,2F5.0,5F10.0,F5.0)", 0},
    {HYDRODYNAMIC_GROUP, ROW_CDIR, "(5X,A15,8F5.0)", 0},
    {HYDRODYNAMIC_GROUP, ROW_MEMG, "(10X,A30,3F5.0)", 0},
    {HYDRODYNAMIC_GROUP, ROW_SPEX, "(10X,A30,2F5.0,1F10.0,5F5.0)", 0},
    {HYDRODYNAMIC_GROUP, ROW_CDIX, "(10X,A30,8F5.0)", 0},
    {HYDRODYNAMIC_GROUP, ROW_CDWN, "(10X,A30,5F5.0)", 0},
    {HYDRODYNAMIC_GROUP, ROW_BUOA, "(10X,A30,2F5.0,2F10.0)", 0},
    {HYDRODYNAMIC_GROUP, ROW_CIMP, "(10X,A30,2F5.0,2F10.0)", 0},
    {LOAD_GROUP, ROW_MPRT, "(10X,A30,4E10.0)", 0},
    {LOAD_GROUP, ROW_MEMS, "(10X,A30,3F5.0)", 0},
};

template <std::size_t N>
void fill_group(CardTableBlock& t, int group, const RowData (&rows)[N]) {
    // N comes from the array itself, so a group that outgrows the table stops the build instead of
    // writing past its rows.
    static_assert(N <= MAX_GROUP_ROWS);
    t.ROWS(group) = static_cast<int>(N);
    for (std::size_t i = 0; i < N; ++i) {
        // Array index 0 becomes row 1, in line with enums that start at 1.
        CardRow& r = t.row(group, static_cast<int>(i) + 1);
        r.KEYWORD.assign(rows[i].keyword);
        r.FORMAT.assign(rows[i].format);
        r.FIELD_COUNT = rows[i].values;
        r.TEXT_LENGTH = rows[i].text;
        r.LIMIT = rows[i].limit;
        r.SHARES.assign(rows[i].shares);
    }
}

}  // namespace

// Runs for the global CARD_TABLE at program start; any further block begins with the same rows,
// untouched by EQVL changes.
CardTableBlock::CardTableBlock() {
    fill_group(*this, CONTROL_GROUP, CONTROL_ROWS);
    fill_group(*this, GEOMETRY_GROUP, GEOMETRY_ROWS);
    fill_group(*this, HYDRODYNAMIC_GROUP, HYDRODYNAMIC_ROWS);
    fill_group(*this, LOAD_GROUP, LOAD_ROWS);
}

// Looks up by row number and not by keyword, so a card renamed by EQVL keeps its set-name layout.
// The pointer refers to constant static data and stays valid throughout the run.
const SetNameLayout* SET_NAME_LAYOUT(int group, int row) {
    for (const SetNameLayout& s : SET_NAME_LAYOUTS)
        if (s.GROUP == group && s.ROW == row) return &s;
    return nullptr;
}

}  // namespace tuvel
