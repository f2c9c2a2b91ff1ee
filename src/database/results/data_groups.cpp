// Data groups: the predefined table, the table of open groups and the two lookups.
#include "database/results/data_groups.hpp"

#include <cmath>
#include <limits>

#include "database/results/result_files.hpp"
#include "database/vur/vur_report.hpp"

namespace {

// One row of the built-in list. The row's place fixes its slot: row k - 1 becomes slot k, so
// taking a row out or putting one in shifts the slot numbers of all rows behind it. A dropped
// group has to leave an empty row.
struct Predefined {
    const char* name;
    // Type code in decimal digits: 52 reads as NREF 2 and IREC 5, 3 as NREF 3 and IREC 0.
    int code;
};

// The 200 slots in order; an empty name is an unused slot.
constexpr Predefined kPredefined[PREDEFINED_SLOTS] = {
    {"IDENT", 20}, {"CPDATA", 0}, {"DATE", 40}, {"TEXT", 40}, {"GNODE", 31},
    {"GCOORD", 21}, {"GELMNT1", 31}, {"GELREF1", 21}, {"GELTH", 21}, {"GBEAMG", 20},
    {"GIORH", 20}, {"GUSYI", 20}, {"GCHAN", 20}, {"GBOX", 20}, {"GPIPE", 20},
    {"GBARM", 20}, {"GTONP", 20}, {"MISOSEL", 20}, {"MISOPL", 20}, {"MISOHL", 20},
    {"MISOHNL", 20}, {"MISOEML", 20}, {"MISOAL", 20}, {"MORSMEL", 20}, {"MORSSEL", 20},
    {"MAXSPR", 20}, {"MAXDMP", 20}, {"MGSPRNG", 20}, {"MGDAMP", 20}, {"ADDATA", 21},
    {"AMDSTIFF", 3}, {"AMDMASS", 3}, {"AMDDAMP", 3}, {"AMDLOAD", 3}, {"AME", 22},
    {"BNBCD", 21}, {"BLDEP", 51}, {"BQDP", 21}, {"BNDOF", 21}, {"BNTRCOS", 21},
    {"BNDISPL", 52}, {"BNLOAD", 52}, {"BEUSLO", 52}, {"", 0}, {"BEUVLO", 52},
    {"BELLO2", 52}, {"BELOAD1", 52}, {"BNMASS", 51}, {"GELMNT2", 21}, {"GGELDES", 0},
    {"BSELL", 22}, {"CADATA", 0}, {"GELINT", 21}, {"GCROINT", 21}, {"GECCEN", 21},
    {"GUNIVEC", 21}, {"", 0}, {"GLMASS", 20}, {"GELSTRP", 21}, {"ASTR", 0},
    {"BGRAV", 51}, {"BROT", 20}, {"BEISTE", 52}, {"BELFIX", 21}, {"BNTEMP", 52},
    {"BNINCO", 52}, {"BNACCLO", 52}, {"MORSSOL", 20}, {"MTRSOL", 21}, {"MTRMEL", 21},
    {"MTRSEL", 21}, {"BNWALO", 22}, {"BEWALO1", 22}, {"BEMASS1", 31}, {"ACFD", 20},
    {"BELLAX", 52}, {"BNLOAX", 52}, {"GDOBO", 20}, {"GLSEC", 20}, {"GIORHR", 20},
    {"GCHANR", 20}, {"GLSECR", 20}, {"MSHGLSP", 20}, {"MGLMASS", 20}, {"MGLDAMP", 20},
    {"MGMASS", 20}, {"MCNT", 20}, {"AMATRIX", 1}, {"", 0}, {"GSETMEMB", 3},
    {"TDNODE", 41}, {"TDELEM", 41}, {"TDRESREF", 41}, {"TDSERIES", 41}, {"TDSUPNAM", 41},
    {"TDSETNAM", 41}, {"TDLOAD", 41}, {"TDSECT", 41}, {"TDMATER", 41}, {"TSLAYER", 41},
    {"HIERARCH", 1}, {"HSUPTRAN", 1}, {"HSUPSTAT", 1}, {"GSLAYER", 21}, {"GSLPLATE", 21},
    {"GSLSTIFF", 21}, {"GSEPSPEC", 21}, {"GECC", 21}, {"GSLSOLID", 21}, {"UNITS", 0},
    {"BRIGDI", 21}, {"BRIGVE", 21}, {"BRIGAC", 51}, {"BEDRAG1", 31}, {"BNIEQ", 51},
    {"GPGDOW", 1}, {"GPGBOX", 1}, {"", 0}, {"", 0}, {"", 0},
    {"AMDDISP", 3}, {"AMDACCL", 3}, {"AMDVELO", 3}, {"AMDFREQ", 1}, {"", 0},
    {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0},
    {"TDSCONC", 41}, {"SCONCEPT", 1}, {"SCONMESH", 1}, {"SCONPLIS", 1}, {"SPROSELE", 1},
    {"SPROSECT", 1}, {"SPROMATR", 1}, {"SPROSEGM", 1}, {"SPROHYDR", 1}, {"SPROCODE", 1},
    {"SPROORIE", 1}, {"SPROECCE", 1}, {"SPROPILE", 1}, {"SPROSOIL", 1}, {"", 0},
    {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0},
    {"RSUMLOAD", 1}, {"RSUMREAC", 1}, {"RSUMMASS", 0}, {"", 0}, {"", 0},
    {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0},
    {"WDRESREF", 1}, {"", 0}, {"", 0}, {"", 0}, {"", 0},
    {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0},
    {"W1PANPRE", 3}, {"W1PANEL", 2}, {"W1MOTION", 2}, {"W1VELOCI", 2}, {"W1ACCELE", 2},
    {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"", 0},
    {"RVFATDAM", 2}, {"TDFATDAM", 41}, {"", 0}, {"", 0}, {"", 0},
    {"", 0}, {"", 0}, {"", 0}, {"", 0}, {"TSOILPRF", 41},
    {"RDSOILDI", 2}, {"RVSOILAY", 2}, {"RDSOIPRF", 1}, {"RVSOILPY", 3}, {"RVSOILQZ", 3},
    {"RVSOILTZ", 3}, {"RVSOILBM", 3}, {"RVSOILDM", 3}, {"RVSOILBS", 3}, {"RDSOIDSP", 1},
};

// The 8-character form of a name, as the lookups compare and print it.
tuvel::FText<8> name8(std::string_view CNAME) { return tuvel::FText<8>(CNAME); }

// Only the table side is already cut to 8 characters; CNAME goes into the comparison at its full
// length.
bool same_name(const tuvel::FText<8>& a, std::string_view CNAME) { return tuvel::ftext_equal(a.view(), CNAME); }

// Splits a type code: 152 gives NREF 2 and IREC 5. The hundreds digit is dropped here, so a caller
// that needs the precision class must go back to the code itself.
void digits(int code, int& NREF, int& IREC) {
    NREF = code % 10;
    IREC = code % 100 / 10;
}

void trace_predefined(std::string_view CNAME, int NREF, int IREC) {
    if (DATA_GROUP_TABLE.IPRINT >= 4)
        vur::print("(A,A8,A,I2,A,I2)", "     Predefined data group, IDGR: ", name8(CNAME), "  NREF:", NREF, "  IREC:", IREC);
}

void trace_unknown(std::string_view CNAME) {
    if (DATA_GROUP_TABLE.IPRINT >= 4) vur::print("(A,A8)", "     Unknown data group type, IDGR: ", name8(CNAME));
}

// A predefined name: its digits and 7309.
bool predefined(std::string_view CNAME, int& NREF, int& IREC, int& IERR) {
    // On a miss nothing is written, so the caller can try its next source with its outputs still
    // at zero. On a hit IND stays 0: the type is known but there is no open table behind it.
    const int slot = PREDEFINED_DATA_GROUP_SLOT(CNAME);
    if (slot == 0) return false;
    digits(PREDEFINED_DATA_GROUPS.code(slot), NREF, IREC);
    IERR = 7309;
    trace_predefined(CNAME, NREF, IREC);
    return true;
}

// The entry at IND found: it becomes the side's current entry.
void found(std::string_view CNAME, int ind, int& current, int& IND, int& NREF, int& IREC) {
    // The callers may pass the current entry as both ind and current; ind is a copy, so the
    // assignment then changes nothing. IERR is not touched and keeps the 0 set at the start of the
    // lookup.
    current = ind;
    IND = ind;
    digits(DATA_GROUP_TABLE.word(ind, W_NRTAB), NREF, IREC);
    if (DATA_GROUP_TABLE.IPRINT >= 4)
        vur::print("(A,A8,A,I4,A,I2,A,I2)", "     Pointer table, IDGR: ", name8(CNAME), "  IND:", IND, "  NREF:", NREF,
                   "  IREC:", IREC);
}

// Whether the side's current entry is CNAME on file.
bool is_current(int current, std::string_view CNAME, int file) {
    // The remembered address can be 0 or lie past the entries now in the table, so it is checked
    // before any word is read. Address 19, for example, is entry (19 + 17) / 18 = 2.
    if (current < 1 || data_group_number(current) > DATA_GROUP_TABLE.NGROUP) return false;
    // The name alone does not settle it, since groups of the same name can be open on several
    // files.
    return same_name(DATA_GROUP_TABLE.name(data_group_number(current)), CNAME) &&
           DATA_GROUP_TABLE.word(current, W_IFTAB) == file;
}

// First entry of CNAME on file (0 none); other_file receives the last entry of that name on
// another file.
int scan(std::string_view CNAME, int file, int* other_file) {
    // Searches in entry order and stops at the first match on file. other_file may already have
    // been set by then, so it means something only when the result is 0.
    for (int k = 1; k <= DATA_GROUP_TABLE.NGROUP; ++k) {
        if (!same_name(DATA_GROUP_TABLE.name(k), CNAME)) continue;
        const int ind = data_group_address(k);
        if (DATA_GROUP_TABLE.word(ind, W_IFTAB) == file) return ind;
        // Overwritten at each further match, which is why the last entry on another file remains.
        if (other_file) *other_file = ind;
    }
    return 0;
}

}  // namespace

// Binds names to the words of the table itself, so a write through the view changes the table at
// once. The 18 words of an entry must lie one behind the other.
DataGroupEntry DataGroupTableBlock::entry(int IND) {
    int* w = &words(IND);
    (void)words(IND + DATA_GROUP_ENTRY_WORDS - 1);   // the whole entry lies in the table
    // The binding goes by position: the order of the members of DataGroupEntry must stay that of
    // DataGroupWord, or names would silently refer to the wrong words.
    return DataGroupEntry{w[0], w[1], w[2],  w[3],  w[4],  w[5],  w[6],  w[7],  w[8],
                          w[9], w[10], w[11], w[12], w[13], w[14], w[15], w[16], w[17]};
}

// Puts back the initial value of every member, so the print switch, the default reading order and
// the internal slot number are lost along with the groups.
void DataGroupTableBlock::reset() { *this = DataGroupTableBlock{}; }

// The list copied here is constexpr and therefore ready before this constructor runs, whatever the
// order in which global objects are built.
PredefinedDataGroupsBlock::PredefinedDataGroupsBlock() {
    for (int k = 1; k <= PREDEFINED_SLOTS; ++k) {
        name(k) = kPredefined[k - 1].name;
        code(k) = kPredefined[k - 1].code;
    }
}

int PREDEFINED_DATA_GROUP_SLOT(std::string_view CNAME) {
    for (int k = 1; k <= PREDEFINED_DATA_GROUPS.count; ++k) {
        const auto& n = PREDEFINED_DATA_GROUPS.name(k);
        // Unused slots are passed over, otherwise a blank CNAME would match the first of them and
        // count as a known group.
        if (n == std::string_view("")) continue;
        if (same_name(n, CNAME)) return k;
    }
    return 0;
}

// Tries four sources in turn: the current entry, the other entries of the output file, the
// built-in table, and last an entry of the same name on another file. Only the first two give an
// IND.
void DEFINE_DATA_GROUP(std::string_view CNAME, int& IND, int& NREF, int& IREC, int& IERR) {
    IERR = 0;
    IND = 0;
    NREF = 0;
    IREC = 0;
    auto& t = DATA_GROUP_TABLE;
    const int file = CURRENT_OUTPUT_FILE_NUMBER();
    int other = 0;
    // Without an output file the table of groups is not searched at all; other then stays 0 and
    // only the built-in table can supply the type.
    if (file != 0) {
        // Spares the scan when a caller keeps working on the same group.
        if (is_current(t.current_output, CNAME, file)) return found(CNAME, t.current_output, t.current_output, IND, NREF, IREC);
        if (const int ind = scan(CNAME, file, &other)) return found(CNAME, ind, t.current_output, IND, NREF, IREC);
    }
    // Comes before the test of other, so a built-in type code wins over the code of a group open
    // on another file.
    if (predefined(CNAME, NREF, IREC, IERR)) return;
    // The other file's entry lends only its type digits. IND stays 0 because its pointers belong
    // to that file.
    if (other != 0) {
        digits(t.word(other, W_NRTAB), NREF, IREC);
        IERR = 7309;
        trace_predefined(CNAME, NREF, IREC);
        return;
    }
    // Printed at any print level; the name then still ends as unknown with 7331.
    if (name8(CNAME) == std::string_view(""))
        vur::print("(A,A8)", "     Data group name is blank, IDGR: ", name8(CNAME));
    IERR = 7331;
    trace_unknown(CNAME);
}

// The input file goes before the output file. Callers can test IND for 0 to learn that no table is
// open, and IERR to tell a known type from an unknown one.
void FIND_DATA_GROUP(std::string_view CNAME, int& IND, int& NREF, int& IREC, int& IERR) {
    IERR = 0;
    IND = 0;
    NREF = 0;
    IREC = 0;
    auto& t = DATA_GROUP_TABLE;
    const int in_file = CURRENT_INPUT_FILE_NUMBER();
    const int out_file = CURRENT_OUTPUT_FILE_NUMBER();
    // The shortcut holds for the input file only. An entry taken from a different output file is
    // stored as current too, but fails this file test next time and is found by scanning again.
    if (in_file != 0 && is_current(t.current_input, CNAME, in_file))
        return found(CNAME, t.current_input, t.current_input, IND, NREF, IREC);
    int ind = in_file != 0 ? scan(CNAME, in_file, nullptr) : 0;
    if (ind == 0 && out_file != 0) ind = scan(CNAME, out_file, nullptr);
    if (ind != 0) return found(CNAME, ind, t.current_input, IND, NREF, IREC);
    if (predefined(CNAME, NREF, IREC, IERR)) return;
    IERR = 7331;
    trace_unknown(CNAME);
}

int NEAREST_INTEGER(double value) {
    // NaN would pass both limit tests below as false, and its conversion to int is undefined.
    if (std::isnan(value)) return 0;
    const double r = std::round(value);   // halves away from zero
    // Both int limits are exact as doubles, so these tests leave only values the cast can hold:
    // 3e9 gives 2147483647, while 2.5 gives 3 and -2.5 gives -3.
    if (r >= static_cast<double>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (r <= static_cast<double>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}
