// Superelement loop of a load pass on an in-memory model.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "structure/load_pass.hpp"
#include "state/run/load_totals.hpp"
#include "state/member/structure_member_arrays.hpp"
#include "load_pass_fake.hpp"

namespace {

using namespace tuvel;
using structure_test::FakeElement;
using structure_test::FakeType;
using structure_test::line_type;
using structure_test::WORLD;

// Runs SLOA84 on a fake model and checks which superelement types and occurrences it handles, how
// it numbers load cases, and what it prints and returns. A test describes its types with
// structure(), sets options in the global control blocks, calls SLOA84, then reads the results
// from WORLD, from the global blocks and from the listing. WORLD and the blocks outlive a call, so
// tests that loop over cases reset the records they look at. The arguments of line_type are the
// type number, the beams, the occurrences and the highest load case already on the FEM file.
class LoadPassTest : public structure_test::LoadPassFixture {};

const std::string INITIAL = "    THE INITIAL LOAD CASE NUMBER ON THE LOAD FILE IS          :";
const std::string OVERLAP =
    " *** WARNING *** LOADCASE NUMBERS WILL OVERLAP ON THE FEM INTERFACE FILE AND THE LOAD FILE";

// Right-aligned in ten columns, like a Fortran I10 field: 11 becomes eight blanks and 11. The
// longest int takes 11 characters, so 16 leaves room for the end mark.
std::string i10(int v) {
    char t[16];
    std::snprintf(t, sizeof t, "%10d", v);
    return t;
}

TEST_F(LoadPassTest, LoadCaseNumberingOfTwoTypes) {
    struct Case { int lono_in, isetop; int first1, first2, lono_out; bool overlap; };
    // Without a given number a type starts one above its own highest load case, so 10 and 25 give
    // 11 and 26. ISETOP 2 also hands the start of type 2 back in LONO. A given 5 starts both types
    // and stays in LONO; it is not above 10 or 25, so the overlap warning comes twice.
    for (const Case c : {Case{0, 0, 11, 26, 0, false}, Case{0, 2, 11, 26, 26, false}, Case{5, 0, 5, 5, 5, true}}) {
        open_listing();
        WORLD.newtyp.clear();
        WORLD.endtyp.clear();
        structure({line_type(1, 1, 1, 10), line_type(2, 1, 1, 25)});
        RUN_CONTROL.LONO = c.lono_in;
        RUN_CONTROL.ISETOP = c.isetop;
        RUN_CONTROL.WRITE_LOADS = 1;
        int status = 0;
        SLOA84(status);
        EXPECT_EQ(status, 0);
        ASSERT_EQ(WORLD.endtyp.size(), 2u);
        EXPECT_EQ(WORLD.endtyp[0][1], c.first1) << c.lono_in << " " << c.isetop;
        EXPECT_EQ(WORLD.endtyp[1][1], c.first2);
        EXPECT_EQ(RUN_CONTROL.LONO, c.lono_out);
        const auto lines = listing();
        EXPECT_TRUE(has(lines, INITIAL + i10(c.first1)));
        EXPECT_TRUE(has(lines, INITIAL + i10(c.first2)));
        EXPECT_EQ(count_of(lines, OVERLAP), c.overlap ? 2 : 0);
        EXPECT_EQ(LOAD_LOGICALS.LOADS_FILE_STARTED, -1);
    }
    // The value ISETOP left starts both types of the next call.
    open_listing();
    WORLD.endtyp.clear();
    RUN_CONTROL.LONO = 26;
    RUN_CONTROL.ISETOP = 2;
    int status = 0;
    SLOA84(status);
    ASSERT_EQ(WORLD.endtyp.size(), 2u);
    EXPECT_EQ(WORLD.endtyp[0][1], 26);
    EXPECT_EQ(WORLD.endtyp[1][1], 26);
}

TEST_F(LoadPassTest, NoTypeOrAllEliminatedGivesLoadCaseOne) {
    // Either way no type is left to compute, which must still leave a usable first load case: LONO
    // goes from 0 to 1 and the loads file counts as started.
    for (int eliminate : {0, 1}) {
        structure(eliminate ? std::vector<FakeType>{line_type(1, 1), line_type(2, 1)} : std::vector<FakeType>{});
        SELI_LIST.NSELI = eliminate ? 2 : 0;
        SELI_LIST.SELI(1) = 1.0f;
        // A card value is raised by 0.1 and cut to a whole number: 1.0 gives 1 and 1.95 gives 2.
        // Plain truncation would read 1.95 as type 1 and leave type 2 in the pass.
        SELI_LIST.SELI(2) = 1.95f;
        RUN_CONTROL.LONO = 0;
        RUN_CONTROL.WRITE_LOADS = 1;
        LOAD_LOGICALS.LOADS_FILE_STARTED = 0;
        int status = 0;
        SLOA84(status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(RUN_CONTROL.LONO, 1);
        EXPECT_EQ(LOAD_LOGICALS.LOADS_FILE_STARTED, -1);
        EXPECT_TRUE(WORLD.newtyp.empty());
    }
}

TEST_F(LoadPassTest, EliminatedTypeIsOnlyAnnounced) {
    structure({line_type(1, 2, 1, 10), line_type(2, 1, 1, 25)});
    SELI_LIST.NSELI = 1;
    SELI_LIST.SELI(1) = 1.95f;   // integer part of 1.95 + 0.1: type 2
    RUN_CONTROL.WRITE_LOADS = 1;
    // ISETOP names the eliminated type. No start number is handed back for it, so LONO remains 0
    // below instead of becoming 26.
    RUN_CONTROL.ISETOP = 2;
    int status = 0;
    SLOA84(status);
    EXPECT_EQ(status, 0);
    ASSERT_EQ(WORLD.newtyp.size(), 1u);
    EXPECT_EQ(WORLD.newtyp[0][0], 1);
    EXPECT_EQ(WORLD.endtyp.size(), 1u);
    for (const auto& e : WORLD.log) EXPECT_NE(e, "GEOCUR 2 1");
    EXPECT_EQ(RUN_CONTROL.LONO, 0);
    const auto lines = listing();
    EXPECT_TRUE(has(lines, " SUPERELEMENT TYPE NO   2 IS ELIMINATED. NO LOADS OR ADDED MASS CALCULATED."));
    EXPECT_FALSE(has(lines, " SUPERELEMENT TYPE  :         2"));

    // A second pass says nothing of it.
    open_listing();
    RUN_CONTROL.FIRST_PASS = 0;
    SLOA84(status);
    EXPECT_FALSE(has(listing(), " SUPERELEMENT TYPE NO   2 IS ELIMINATED. NO LOADS OR ADDED MASS CALCULATED."));
}

TEST_F(LoadPassTest, FreedomsAndComplexLoadsFollowTheOptions) {
    struct Case { int opti8, loadfs, write, ndof, icmplx; };
    // OPTI(8) at 1 gives 3 freedoms, otherwise 6, and LOADFS 2 marks the loads as complex. With
    // WRITE_LOADS 0 the type is neither opened nor closed, so the zeros in the last case are not
    // compared.
    for (const Case c : {Case{1, 1, 1, 3, 0}, Case{0, 1, 1, 6, 0}, Case{0, 2, 1, 6, 1}, Case{0, 1, 0, 0, 0}}) {
        WORLD.newtyp.clear();
        WORLD.endtyp.clear();
        structure({line_type(7, 1)});
        RUN_CONTROL.OPTI(8) = c.opti8;
        RUN_CONTROL.LOADFS = c.loadfs;
        RUN_CONTROL.WRITE_LOADS = c.write;
        int status = 0;
        SLOA84(status);
        EXPECT_EQ(status, 0);
        if (c.write == 0) {
            EXPECT_TRUE(WORLD.newtyp.empty());
            EXPECT_TRUE(WORLD.endtyp.empty());
            continue;
        }
        ASSERT_EQ(WORLD.newtyp.size(), 1u);
        EXPECT_EQ(WORLD.newtyp[0], (std::array<int, 6>{7, 0, 4, 2, c.ndof, c.icmplx}));
        EXPECT_EQ(WORLD.endtyp[0], (std::array<int, 6>{7, 1, 4, 2, c.ndof, c.icmplx}));
    }
}

TEST_F(LoadPassTest, OccurrenceTablesFromTheModel) {
    FakeType t;
    t.setyp = 3;
    t.nodes = {{11, 0, 0, 0}, {12, 1, 0, 0}, {13, 1, 1, 0}, {14, 0, 1, 0}};
    // Each row holds the element number, the element type, its two nodes by position in the node
    // list, and its section. Type 15 is a beam and 24 is not; section 2 is the one defined on the
    // next line.
    t.elements = {{501, 15, 1, 2, 1}, {777, 24, 1, 2, 0}, {320, 15, 3, 4, 2}};
    WORLD.sections[2] = {0.75f, 0.02f, "GBOX"};
    structure({t});
    // A turn of 90 degrees about z.
    WORLD.rotation = Table2<float, 3, 3>{};
    WORLD.rotation(1, 2) = -1.0f;
    WORLD.rotation(2, 1) = 1.0f;
    WORLD.rotation(3, 3) = 1.0f;
    int status = 0;
    SLOA84(status);
    ASSERT_EQ(status, 0);
    const auto& w = SLOA84_WORK_ARRAYS;   // released after the type: the member set-up saw them
    EXPECT_EQ(w.MEMBEX.rows, 0);
    const MemberStateBlock& ms = MEMBER_STATE;
    EXPECT_EQ(ms.NMEMB, 2);
    // The highest element number takes in elements that are not beams: 777 belongs to the type 24
    // element, while NMEMB counts the two beams.
    EXPECT_EQ(ms.MMAX, 777);
    // The inverse of a rotation is its transpose, so the -1 at (1, 2) must turn up at (2, 1).
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) EXPECT_EQ(ms.TRANS_INVERSE(i, j), WORLD.rotation(j, i)) << i << j;
    ASSERT_EQ(WORLD.mleg_cperm_ok, std::vector<int>{1});
    const auto& sma = STRUCTURE_MEMBER_ARRAYS;
    // One entry per element, not per beam: the non-beam keeps its place with a filler value, so
    // the element position less one stays a valid index.
    ASSERT_EQ(sma.DIAMETER.size(), 3u);
    EXPECT_EQ(sma.DIAMETER[0], 1.0f);
    EXPECT_EQ(sma.DIAMETER[1], -9999999.0f);
    EXPECT_EQ(sma.DIAMETER[2], 0.75f);
    EXPECT_EQ(sma.SECTION_TYPE[2].trimmed(), "GBOX");
    // The non-beam is skipped by the member set-up.
    EXPECT_EQ(structure_test::member_calls().front(), "MFLG84 1 0 0");
    EXPECT_EQ(count_of(structure_test::member_calls(), "MFLG84 2 0 0"), 0);
    EXPECT_TRUE(has(listing(), " SUPERELEMENT TYPE NO   3   INDEX  1  (       3 BASIC ELEMENTS,       2 MEMBERS AND "
                               "       4 NODES,  1 ACTUAL SUPERELEMENTS OF THAT TYPE )"));
}

TEST_F(LoadPassTest, CoordinateExtentPrintedWithOption13) {
    FakeType empty;
    empty.setyp = 2;
    // The first type has its nodes at heights 0, 10 and 20, hence the range 0 to 20. The second
    // has no nodes, and its heading must still appear.
    structure({line_type(1, 2), empty});
    RUN_CONTROL.OPTI(13) = 10;
    int status = 0;
    SLOA84(status);
    ASSERT_EQ(status, 0);
    const auto lines = listing();
    EXPECT_EQ(count_of(lines, "    *** INFO: Coordinate extent for current Super-element"), 2);
    EXPECT_TRUE(has(lines, "     0.00000     0.00000"));
    EXPECT_TRUE(has(lines, "     0.00000    20.00000"));
    EXPECT_EQ(count_of(lines, std::string(24, '*')), 3);
}

TEST_F(LoadPassTest, AddedMassFromTheFirstOccurrenceOnly) {
    structure({line_type(1, 1, 3)});
    RUN_CONTROL.IMASS = 1;
    RUN_CONTROL.IMASS_SECOND = 2;
    // The stub sets the header flag on each call, so a later value of 0 can come only from a reset
    // in the pass.
    LOAD_PASS_CALLEES.SULD84 = [](int& status) {
        WORLD.header_flags.push_back(MEMBER_STATE.ADDED_MASS_HEADER_FLAG);
        MEMBER_STATE.ADDED_MASS_HEADER_FLAG = 1;
        WORLD.log.push_back("SULD84 " + std::to_string(SEA_STEP_STATE.ISEL) + " " +
                            std::to_string(RUN_CONTROL.IMASS) + " " + std::to_string(RUN_CONTROL.IMASS_SECOND));
        status = 0;
    };
    int status = 0;
    SLOA84(status);
    ASSERT_EQ(status, 0);
    std::vector<std::string> calls;
    for (const auto& e : WORLD.log)
        if (e.rfind("SULD84", 0) == 0) calls.push_back(e);
    // The first occurrence is run twice: once with the added mass options on, then with both at 0
    // for its loads. Occurrences 2 and 3 run with the options at 0 only, so three occurrences make
    // four calls. The pass changes the options itself and must put 1 and 2 back before it returns.
    EXPECT_EQ(calls, (std::vector<std::string>{"SULD84 1 1 2", "SULD84 1 0 0", "SULD84 2 0 0", "SULD84 3 0 0"}));
    // The second call sees the 1 left by the first, then each new occurrence starts from 0.
    EXPECT_EQ(WORLD.header_flags, (std::vector<int>{0, 1, 0, 0}));
    EXPECT_EQ(RUN_CONTROL.IMASS, 1);
    EXPECT_EQ(RUN_CONTROL.IMASS_SECOND, 2);
    EXPECT_EQ(count_of(listing(), " *** NOTICE : THE HYDRODYNAMIC ADDED MASS AND/OR DAMPING FROM THE FIRST "
                                  "OCCURRENCE OF THIS SUPERELEMENT TYPE IS USED"),
              2);
}

TEST_F(LoadPassTest, TimeSimulationOnTheFftSeaTakesTheTimeVariant) {
    struct Case { int loadfs, grid; const char* routine; };
    // Only LOADFS 3 with GRID_SEA_PATH at 0 takes the time routine; changing either one leads to
    // SULD84.
    for (const Case c : {Case{3, 0, "SULD84_TIME"}, Case{3, -1, "SULD84"}, Case{1, 0, "SULD84"}, Case{2, 0, "SULD84"}}) {
        WORLD.log.clear();
        structure({line_type(1, 1)});
        RUN_CONTROL.LOADFS = c.loadfs;
        LOAD_LOGICALS.GRID_SEA_PATH = c.grid;
        LOAD_PASS_CALLEES.SULD84 = [](int&) { WORLD.log.push_back("SULD84"); };
        LOAD_PASS_CALLEES.SULD84_TIME = [](int&) { WORLD.log.push_back("SULD84_TIME"); };
        int status = 0;
        SLOA84(status);
        EXPECT_EQ(WORLD.log.back(), c.routine) << c.loadfs << " " << c.grid;
    }
}

TEST_F(LoadPassTest, EveryCallStartsFromClearedTotals) {
    // Entries far into the arrays are dirtied so that clearing only the start would show.
    // structure({}) gives no type, so nothing is added in the pass and each zero must come from
    // the clearing.
    STEP_LOAD_TOTALS.L(200000, 6) = 1.0f;
    HARMONIC_LOAD_TOTALS.F(960, 1) = {1.0f, 2.0f};
    ADDED_MASS_TOTALS.A(3, 4) = 1.0f;
    MemberLoadTotalsBlock& t = MEMBER_LOAD_TOTALS;
    t.V0 = t.Vmg = t.Vst = t.Vair = t.Vt = t.Wmg = 1.0f;
    t.V0_MOMENT.fill(1.0f);
    t.VT_MOMENT.fill(1.0f);
    t.WMG_MOMENT.fill(1.0f);
    t.VWLOAD(1) = 5.0f;
    structure({});
    int status = 0;
    SLOA84(status);
    EXPECT_EQ(STEP_LOAD_TOTALS.L(200000, 6), 0.0f);
    EXPECT_EQ(HARMONIC_LOAD_TOTALS.F(960, 1), std::complex<float>(0.0f, 0.0f));
    EXPECT_EQ(ADDED_MASS_TOTALS.A(3, 4), 0.0f);
    for (float v : {t.V0, t.Vmg, t.Vst, t.Vair, t.Vt, t.Wmg, t.V0_MOMENT(3), t.VT_MOMENT(2), t.WMG_MOMENT(1)})
        EXPECT_EQ(v, 0.0f);
    // VWLOAD is not among the totals cleared on entry; its value must survive the call.
    EXPECT_EQ(t.VWLOAD(1), 5.0f);
}

// Golden listing of a two-type model in the first pass with the traces of level 6, and the
// second pass, which keeps only the traces.
TEST_F(LoadPassTest, ListingOfTwoTypesAtLevelSix) {
    structure({line_type(1, 2, 1, 10), line_type(2, 1, 2, 25)});
    SELI_LIST.NSELI = 1;
    // The model has no type 9, so the card eliminates nothing and only fills the SELI field of the
    // entry trace.
    SELI_LIST.SELI(1) = 9.0f;
    LISTING_CONTROL.PRINT_LEVEL = 6;
    LISTING_CONTROL.LINES_PER_PAGE = 100000;
    LOAD_PASS_CALLEES.SULD84 = [](int&) {};
    int status = 0;
    SLOA84(status);
    ASSERT_EQ(status, 0);
    // Only the start of the listing is compared, up to the load case lines of type 2. NMEMB shows
    // 0 in the first line of each type, although type 1 later reports 2 members: that line comes
    // before the beams are counted, and the second type must not show the count of the first.
    const std::vector<std::string> expected = {
        "",
        " ENTERING SUBROUTINE SLOA84",
        "    WITH COMMON INPUT PARAMETERS:",
        "",
        "    IMODE= 1 ILFSAV= 0 LOADFS= 1 IACD2= 0 NTYPE=  0 NSELI= 1 SELI=      9.",
        "",
        "",
        " STRUCTURE LOADS: ",
        " ----------------",
        "    ISETYP=  1 NBELM=   2 NMEMB=   0 NNOD=  3 NSEL=  1",
        "    IPGEOM=    0 IDM1=  0 IDN1=  0 IPCD1=      0 IPCD2=      0",
        "",
        "",
        " SUPERELEMENT TYPE  :         1",
        "",
        "    THE HIGHEST LOAD CASE NUMBER ON THE FEM INTERFACE FILE IS :        10",
        "    THE INITIAL LOAD CASE NUMBER ON THE LOAD FILE IS          :        11",
        "",
        "    TRANS=    1.0000    0.0000    0.0000",
        "    TRANS=    0.0000    1.0000    0.0000",
        "    TRANS=    0.0000    0.0000    1.0000",
        "",
        "",
        "",
        " SUPERELEMENT TYPE NO   1   INDEX  1  (       2 BASIC ELEMENTS,       2 MEMBERS AND        3 NODES,  1 "
        "ACTUAL SUPERELEMENTS OF THAT TYPE )",
        "    IMEMB   MEMBEX     INOD1     INOD2     DIAM",
        "       1       101         1         2   1.000    ",
        "       2       102         2         3   1.000    ",
        "    INOD     NODEX",
        "       1      1001",
        "       2      1002",
        "       3      1003",
        "    XYZNOD:",
        "      1   0.000     0.000     0.000    ",
        "      2   0.000     0.000     10.00    ",
        "      3   0.000     0.000     20.00    ",
        "    ISETYP=  2 NBELM=   1 NMEMB=   0 NNOD=  2 NSEL=  2",
        "    IPGEOM=    0 IDM1=  0 IDN1=  0 IPCD1=      0 IPCD2=      0",
        "",
        "",
        " SUPERELEMENT TYPE  :         2",
        "",
        "    THE HIGHEST LOAD CASE NUMBER ON THE FEM INTERFACE FILE IS :        25",
        "    THE INITIAL LOAD CASE NUMBER ON THE LOAD FILE IS          :        26",
        "",
    };
    const auto lines = listing();
    ASSERT_GE(lines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(lines[i], expected[i]) << "line " << i + 1;
    const std::vector<std::string> tail = {
        "",
        " LEAVING SUBROUTINE SLOA84",
        "    WITH COMMON OUTPUT PARAMETERS:",
        "",
        "    ITYPE=  2 IPCD1=   0 IPCD2=   0 ISETYP=  2 IELT=  0 NBELM=   1 NMEMB=   1 NNOD=   2 ISCND= 0",
        "    NSEL=  2 IPMG=   0 ISEL=   2 NLLC=   0 IPEL1=        0 IPEL=        0",
    };
    ASSERT_GE(lines.size(), tail.size());
    for (std::size_t i = 0; i < tail.size(); ++i)
        EXPECT_EQ(lines[lines.size() - tail.size() + i], tail[i]) << "tail line " << i + 1;
    EXPECT_EQ(count_of(lines, " SUPERELEMENT TYPE NO   2   INDEX  2  (       1 BASIC ELEMENTS,       1 MEMBERS AND "
                              "       2 NODES,  2 ACTUAL SUPERELEMENTS OF THAT TYPE )"),
              1);

    // Second pass: the traces only.
    open_listing();
    RUN_CONTROL.FIRST_PASS = 0;
    RUN_CONTROL.LONO = 0;
    SLOA84(status);
    for (const auto& l : listing()) {
        EXPECT_EQ(l.find("STRUCTURE LOADS"), std::string::npos);
        EXPECT_EQ(l.find("SUPERELEMENT TYPE"), std::string::npos) << l;
        EXPECT_EQ(l.find("IMEMB"), std::string::npos);
    }
}

TEST_F(LoadPassTest, EntryTraceListsTheEliminationCardsFiveALine) {
    structure({});
    LISTING_CONTROL.PRINT_LEVEL = 4;
    SELI_LIST.NSELI = 7;
    for (int k = 1; k <= 7; ++k) SELI_LIST.SELI(k) = static_cast<float>(10 + k);
    int status = 0;
    SLOA84(status);
    EXPECT_EQ(status, 0);
    const auto lines = listing();
    // Each card takes eight columns and five fit on a line. Cards 6 and 7 follow on the next line
    // after 66 blanks, the length of the text up to and including SELI=, so they stand under the
    // first two.
    EXPECT_TRUE(has(lines, "    IMODE= 1 ILFSAV= 0 LOADFS= 1 IACD2= 0 NTYPE=  0 NSELI= 7 SELI=     11.     12.     13."
                           "     14.     15."));
    EXPECT_TRUE(has(lines, std::string(66, ' ') + "     16.     17."));
    EXPECT_TRUE(has(lines, " LEAVING SUBROUTINE SLOA84"));
    EXPECT_FALSE(has(lines, "    WITH COMMON OUTPUT PARAMETERS:"));   // from level 5
}

// Each cause ends the pass with the error lines; no later occurrence or type runs and the type is
// not closed on the loads interface file.
TEST_F(LoadPassTest, FailuresEndThePass) {
    const char* causes[] = {"GEOSEL", "GEOCUR", "GEOTRA", "GEOELE", "GEONOD", "SINGULAR", "SECTION", "QIFGF1",
                            "NEWTYP", "PREPARE_SETS", "GET_SCONMESH_DATA", "NUMBER_OF_LOAD_CASES", "MLEG84",
                            "SULD84", "SULD84_TIME", "ENDTYP", "ALLOCATION"};
    for (const char* cause : causes) {
        // Each cause needs a fixture free of the failure set for the one before, so it is set up
        // and torn down by hand. The SetUp after the loop gives the framework's own TearDown a
        // fixture to take down.
        SetUp();
        const std::string c = cause;
        FakeType first = line_type(1, 2, 2, 10);
        if (c == "SECTION") first.elements[1].section = 0;
        structure({first, line_type(2, 1)});
        RUN_CONTROL.WRITE_LOADS = 1;
        RUN_CONTROL.LONO = 0;
        if (c == "SULD84_TIME") RUN_CONTROL.LOADFS = 3;
        if (c.rfind("GEO", 0) == 0 && c != "GET_SCONMESH_DATA") WORLD.fail_database = c;
        else if (c == "SINGULAR") WORLD.rotation = Table2<float, 3, 3>{};
        else if (c == "QIFGF1") WORLD.qifgf1_status = -1;
        else if (c == "ALLOCATION") LOAD_PASS_ALLOCATION_FAILS = "MEMBEX";
        else WORLD.status[c] = -4;
        if (c == "SULD84" || c == "SULD84_TIME") {
            LOAD_PASS_CALLEES.SULD84 = [](int& s) { s = -4; };
            LOAD_PASS_CALLEES.SULD84_TIME = [](int& s) { s = -4; };
        }
        int status = 0;
        SLOA84(status);
        EXPECT_EQ(status, -1) << c;
        for (const auto& e : WORLD.log) {
            EXPECT_NE(e, "GEOSEL 2") << c;
            // ENDTYP comes after the last occurrence, so with that cause the second occurrence has
            // rightly been placed and a closing record may exist.
            if (c != "ENDTYP") {
                EXPECT_NE(e, "GEOCUR 1 2") << c;
            }
        }
        if (c != "ENDTYP") {
            EXPECT_TRUE(WORLD.endtyp.empty()) << c;
        }
        // The number 11, one above the highest case 10, is set early in the type. GEOSEL and the
        // allocation fail before that, and LONO keeps the 0 given.
        EXPECT_EQ(RUN_CONTROL.LONO, c == "GEOSEL" || c == "ALLOCATION" ? 0 : 11) << c;
        const auto lines = listing();
        EXPECT_TRUE(has(lines, " *** ERROR RETURN FROM SLOA84")) << c;
        EXPECT_TRUE(has(lines, "     ERROR FLAG =    -1")) << c;
        if (c == "ALLOCATION") {
            EXPECT_TRUE(has(lines, "      Array allocation error, stat=    5014"));
        }
        TearDown();
    }
    SetUp();
}

TEST_F(LoadPassTest, TooManyEliminationCardsAreRefused) {
    structure({line_type(1, 1)});
    // One over the limit of 100. The count is refused before the model is touched, which the empty
    // log shows.
    SELI_LIST.NSELI = 101;
    int status = 0;
    SLOA84(status);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(WORLD.log.empty());
    const auto lines = listing();
    EXPECT_TRUE(has(lines, " *** ERROR: SELI exceeds its limit of 100, index 101"));
}

}  // namespace
