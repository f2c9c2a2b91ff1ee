// Data groups: the predefined table, the two lookups and the rounding of reals.
#include "database/results/data_groups.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

#include "results_fixture.hpp"

namespace {

using results_test::ResultsLayer;

// Checks the fixed table from both directions: chosen names must give their slot and code, then a
// sweep over all 200 slots compares the blank ones with a list written out here.
TEST(PredefinedDataGroups, SlotPositionsAndUnusedSlots) {
    EXPECT_EQ(PREDEFINED_DATA_GROUPS.count, 200);
    const struct {
        const char* name;
        int slot, code;
    } cases[] = {{"IDENT", 1, 20},   {"GNODE", 5, 31},     {"BEUSLO", 43, 52},   {"BEUVLO", 45, 52},
                 {"GUNIVEC", 56, 21}, {"AMATRIX", 88, 1},  {"GSETMEMB", 90, 3},  {"TDNODE", 91, 41},
                 {"GPGBOX", 117, 1}, {"AMDDISP", 121, 3},  {"TDSCONC", 131, 41}, {"RSUMMASS", 153, 0},
                 {"WDRESREF", 161, 1}, {"W1PANPRE", 171, 3}, {"RVFATDAM", 181, 2}, {"TSOILPRF", 190, 41},
                 {"RDSOIDSP", 200, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(PREDEFINED_DATA_GROUP_SLOT(c.name), c.slot) << c.name;
        EXPECT_EQ(PREDEFINED_DATA_GROUPS.code(c.slot), c.code) << c.name;
    }
    std::set<int> blank;
    // Single gaps between used slots; the longer runs are added by the loop below, both ends
    // included.
    for (int k : {44, 57, 89}) blank.insert(k);
    for (auto [a, b] : {std::pair{118, 120}, {125, 130}, {145, 150}, {154, 160}, {162, 170}, {176, 180}, {183, 189}})
        for (int k = a; k <= b; ++k) blank.insert(k);
    int used = 0;
    for (int k = 1; k <= 200; ++k) {
        const bool is_blank = PREDEFINED_DATA_GROUPS.name(k) == std::string_view("");
        // Compares for equality, so a name in a slot listed as blank fails just as a blank in a
        // slot listed as used does.
        EXPECT_EQ(is_blank, blank.count(k) == 1) << "slot " << k;
        used += is_blank ? 0 : 1;
    }
    // The 3 single gaps and the runs of 3, 6, 6, 7, 9, 5 and 7 slots make 46 blanks, and 200 - 46
    // = 154.
    EXPECT_EQ(used, 154);
    // Names compare blank-padded; a blank name never matches an unused slot.
    EXPECT_EQ(PREDEFINED_DATA_GROUP_SLOT("GNODE   "), 5);
    EXPECT_EQ(PREDEFINED_DATA_GROUP_SLOT(""), 0);
}

// One lookup and its expected outputs. nref and irec are checked on failed lookups too, because a
// known type still reports them without an entry.
struct LookupCase {
    const char* what;
    bool define;       // DEFINE_DATA_GROUP, else FIND_DATA_GROUP
    const char* name;
    int ind;           // 0, or the entry number expected
    int nref, irec, ierr;
};

// Runs both lookups against one table with separate input and output files. The expected values
// follow the digits of the type code: 131 gives IREC 3 from the tens and NREF 1 from the units,
// and 22 gives 2 and 2. IERR is 0 for an entry found, 7309 for a known type without a usable entry
// and 7331 for an unknown name.
TEST_F(ResultsLayer, LookupsOnBothSides) {
    set_file(1, "TEBRIX", 3, true, false);    // input: MD-file 3
    set_file(2, "TEBRIX", 4, false, true);    // output: MD-file 4
    add_group("GNODE", 3, 131);               // entry 1, input only
    add_group("MYGRP", 3, 22);                // entry 2, input only, not predefined
    add_group("GCOORD", 4, 121);              // entry 3, output
    // Same name and type as entry 3, so that only the file number tells them apart: DEFINE must
    // return entry 3 and FIND entry 4.
    add_group("GCOORD", 3, 121);              // entry 4, same name on the input file
    const LookupCase cases[] = {
        {"predefined only", true, "BELOAD1", 0, 2, 5, 7309},
        {"predefined only, input side", false, "BELOAD1", 0, 2, 5, 7309},
        {"unknown IRECSIZE", true, "IRECSIZE", 0, 0, 0, 7331},
        {"unknown FORMAT16", false, "FORMAT16", 0, 0, 0, 7331},
        {"input entry", false, "GNODE", 1, 1, 3, 0},
        {"predefined before other file", true, "GNODE", 0, 1, 3, 7309},
        {"other file's digits", true, "MYGRP", 0, 2, 2, 7309},
        {"no other-file fall-back", false, "NOSUCH", 0, 0, 0, 7331},
        {"output entry", true, "GCOORD", 3, 1, 2, 0},
        {"input before output", false, "GCOORD", 4, 1, 2, 0},
    };
    for (const auto& c : cases) {
        // No row expects -5, so an output the routine leaves unset shows up as a failure.
        int IND = -5, NREF = -5, IREC = -5, IERR = -5;
        if (c.define) DEFINE_DATA_GROUP(c.name, IND, NREF, IREC, IERR);
        else FIND_DATA_GROUP(c.name, IND, NREF, IREC, IERR);
        // The rows hold entry numbers in the order of the add_group calls, while the routines
        // return table addresses; 0 stays 0 because it means no entry.
        EXPECT_EQ(IND, c.ind == 0 ? 0 : data_group_address(c.ind)) << c.what;
        EXPECT_EQ(NREF, c.nref) << c.what;
        EXPECT_EQ(IREC, c.irec) << c.what;
        EXPECT_EQ(IERR, c.ierr) << c.what;
    }
    EXPECT_TRUE(iw_lines().empty()) << "nothing is printed at print switch 0";
    // The found entries became the sides' current entries.
    EXPECT_EQ(DATA_GROUP_TABLE.current_output, data_group_address(3));
    // Depends on the row order: the GCOORD row comes last and replaces GNODE's entry 1, which an
    // earlier FIND had made current.
    EXPECT_EQ(DATA_GROUP_TABLE.current_input, data_group_address(4));
}

// The group exists on output file 4 alone, yet FIND returns it and makes it the current input
// entry. The second half then checks that this remembered entry is not trusted blindly.
TEST_F(ResultsLayer, FindFallsBackToTheOutputFileAndKeepsTheCurrentEntry) {
    set_file(1, "TEBRIX", 3, true, false);
    set_file(2, "TEBRIX", 4, false, true);
    add_group("GELMNT1", 4, 131);
    int IND = 0, NREF = 0, IREC = 0, IERR = 0;
    FIND_DATA_GROUP("GELMNT1", IND, NREF, IREC, IERR);
    EXPECT_EQ(IND, 1);
    EXPECT_EQ(IERR, 0);
    EXPECT_EQ(DATA_GROUP_TABLE.current_input, 1);
    // The current entry answers while its file is still the input or output file; once the
    // entry names another file it no longer does.
    DATA_GROUP_TABLE.word(1, W_IFTAB) = 9;
    // File 9 is neither the input (3) nor the output (4), so the same call now finds nothing. The
    // error is 7309 and not 7331, as the name is still a known type.
    FIND_DATA_GROUP("GELMNT1", IND, NREF, IREC, IERR);
    EXPECT_EQ(IND, 0);
    EXPECT_EQ(IERR, 7309);
}

// One file serves as input and output here, so both routines see the same GNODE entry.
TEST_F(ResultsLayer, BlankNameAndTraces) {
    set_file(1, "TEBRIX", 4, true, true);
    add_group("GNODE", 4, 131);
    int IND = 0, NREF = 0, IREC = 0, IERR = 0;
    DEFINE_DATA_GROUP("        ", IND, NREF, IREC, IERR);
    EXPECT_EQ(IERR, 7331);
    FIND_DATA_GROUP("", IND, NREF, IREC, IERR);
    EXPECT_EQ(IERR, 7331);
    // Two blank lookups, but a single message is expected. Reading the lines also empties the
    // capture, which the exact comparison at the end relies on.
    EXPECT_EQ(iw_lines(), std::vector<std::string>{"     Data group name is blank, IDGR:"});

    // From here each call adds one line, in call order: an entry found, a predefined type without
    // an entry, and an unknown name.
    DATA_GROUP_TABLE.IPRINT = 4;
    DEFINE_DATA_GROUP("GNODE", IND, NREF, IREC, IERR);
    DEFINE_DATA_GROUP("BELOAD1", IND, NREF, IREC, IERR);
    FIND_DATA_GROUP("XYZ", IND, NREF, IREC, IERR);
    const std::vector<std::string> expected = {
        "     Pointer table, IDGR: GNODE     IND:   1  NREF: 1  IREC: 3",
        "     Predefined data group, IDGR: BELOAD1   NREF: 2  IREC: 5",
        "     Unknown data group type, IDGR: XYZ",
    };
    EXPECT_EQ(iw_lines(), expected);
}

// 2.4999999 must be rounded as a double, since in float it would become 2.5 and give 3. Values
// beyond the int range, infinity included, stop at its limits, and NaN gives 0; a plain cast of
// these would be undefined.
TEST(NearestInteger, HalvesAwayFromZeroAndSaturates) {
    const struct {
        double x;
        int n;
    } cases[] = {{2.5, 3},    {-2.5, -3}, {2.4999999, 2}, {0.5, 1}, {-0.5, -1}, {17.0f, 17},
                 {1e10, std::numeric_limits<int>::max()}, {-1e10, std::numeric_limits<int>::min()},
                 {std::nan(""), 0}, {std::numeric_limits<double>::infinity(), std::numeric_limits<int>::max()}};
    for (const auto& c : cases) EXPECT_EQ(NEAREST_INTEGER(c.x), c.n) << c.x;
}

}  // namespace
