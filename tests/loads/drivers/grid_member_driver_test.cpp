// Time-simulation member driver on the grid sea, with recording stand-ins of the sea-bed clipping,
// the surface cut and the member loads: the still-water band of the first spectrum, the steps and
// their sums, the member-history area of the MD-file read back by the history writer, the bound of
// saved members, the coefficient warning and the error exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../../timesim/started_system_fixture.hpp"
#include "database/vur/md_files.hpp"
#include "database/vur/md_transfers.hpp"
#include "frame/depth_table.hpp"
#include "frame/file_prefixes.hpp"
#include "frame/irregular_sea_data.hpp"
#include "frame/listing_control.hpp"
#include "frame/load_switches.hpp"
#include "frame/member_card_counts.hpp"
#include "frame/run_control.hpp"
#include "frame/run_options.hpp"
#include "frame/sea_state_layout.hpp"
#include "loads/drivers/grid_member_driver.hpp"
#include "loads/drivers/member_driver_callees.hpp"
#include "loads/drivers/member_drivers.hpp"
#include "loads/drivers/member_load_totals.hpp"
#include "loads/drivers/member_state.hpp"
#include "loads/integration/coefficient_selection.hpp"
#include "output/load_writers.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/settings.hpp"
#include "structure/load_pass_state.hpp"
#include "structure/load_totals.hpp"
#include "structure/sloa84_work_arrays.hpp"
#include "timesim/step_series_arrays.hpp"

using namespace tuvel;

namespace {

constexpr int NSTEP = 12;
constexpr float DEPTH = 100.0f;

// What the stand-ins saw and what they do.
struct Calls {
    int bint = 0, surint = 0, mloa = 0;
    std::vector<float> times;                 // time of every MLOA84 call
    std::vector<std::array<float, 6>> ends;   // XP1, XP2 seen by every SURINT call
    int dry_from = 1000;                      // SURINT says "not exposed" from this step on
    int bint_status = 0, surint_status = 0, mloa_status = 0;
    int fail_step = 0;                        // the step on which the failing status is given
    bool missing = false;                     // MLOA84 marks default coefficients
};
Calls CALLS;

// The step force of member e at step s: distinct in every component, sign and step.
std::array<float, 6> step_load(int e, int s) {
    const float f = static_cast<float>(s);
    return {100.0f * e + f, -2.0f * f, 0.5f * f + e, 10.0f * f, -f, 3.0f * e};
}

void fake_bint84(int& IERR) {
    ++CALLS.bint;
    if (CALLS.fail_step == SEA_STEP_STATE.ISTEP && CALLS.bint_status != 0) IERR = CALLS.bint_status;
}
void fake_surint(int& NOTEXP, int& IERR) {
    ++CALLS.surint;
    const MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    CALLS.ends.push_back({mk.XP1(1), mk.XP1(2), mk.XP1(3), mk.XP2(1), mk.XP2(2), mk.XP2(3)});
    // The cut moves the dry end: the next step must start from the member's own end again.
    MEMBER_KINEMATICS.XP2(3) = DEPTH;
    NOTEXP = SEA_STEP_STATE.ISTEP >= CALLS.dry_from ? 1 : 0;
    if (CALLS.fail_step == SEA_STEP_STATE.ISTEP && CALLS.surint_status != 0) IERR = CALLS.surint_status;
}
void fake_mloa84(int& IERR) {
    ++CALLS.mloa;
    CALLS.times.push_back(MEMBER_STATE.TIME);
    if (CALLS.fail_step == SEA_STEP_STATE.ISTEP && CALLS.mloa_status != 0) {
        IERR = CALLS.mloa_status;
        return;
    }
    const std::array<float, 6> v = step_load(MEMBER_STATE.IBELM, SEA_STEP_STATE.ISTEP);
    for (int c = 1; c <= 3; ++c) {
        MEMBER_STATE.VLOAD(c) += v[static_cast<std::size_t>(c - 1)];
        MEMBER_STATE.VMOMT(c) += v[static_cast<std::size_t>(c + 2)];
    }
    // As the coefficient selection does: at the last point of the last step.
    if (CALLS.missing && SEA_STEP_STATE.ISTEP == SEA_STEP_STATE.NSTEP) {
        MISSING_COEFFICIENT_FLAG = -1;
        MEMBER_STATE.CD1 = 0.65f, MEMBER_STATE.CD2 = 0.0f, MEMBER_STATE.CD3 = 0.65f;
        MEMBER_STATE.CM1 = 1.6f, MEMBER_STATE.CM2 = 0.0f, MEMBER_STATE.CM3 = 1.6f;
    }
}

std::vector<std::string> lines_of_text(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

std::vector<std::string> lines_of_file(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
}

int count_of(const std::vector<std::string>& lines, const std::string& text) {
    return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                          [&](const std::string& l) { return l.find(text) != std::string::npos; }));
}

class GridMemberDriver : public timesim_test::StartedSystemTest {
protected:
    std::string old_dir_;
    int B = 0;   // first word of the member-history area

    void SetUp() override {
        StartedSystemTest::SetUp();
        old_dir_ = std::filesystem::current_path();
        const std::string run = dir.file("run");
        std::filesystem::create_directory(run);
        std::filesystem::current_path(run);
        LISTING_CONTROL.PRINT_LEVEL = 0;
        LISTING_CONTROL.LINES_PER_PAGE = 100000;
        LISTING_CONTROL.EXT_SER = ".SER";
        FILE_PREFIXES = FilePrefixesBlock{};
        RUN_OPTION_STATE.DEBUG = 0;
        CALLS = Calls{};
        MEMBER_DRIVER_CALLEES = MemberDriverCallees{};
        MEMBER_DRIVER_CALLEES.BINT84 = fake_bint84;
        GRID_DRIVER_CALLEES.SURINT = fake_surint;
        GRID_DRIVER_CALLEES.MLOA84 = fake_mloa84;
        RUN_CONTROL = RunControlBlock{};
        RUN_CONTROL.LOADFS = 3;
        RUN_CONTROL.FIRST_PASS = 1;
        LOAD_LOGICALS = LoadLogicalsBlock{};
        LOAD_LOGICALS.GRID_SEA_PATH = -1;
        MEMBER_CARD_COUNTS = MemberCardCountsBlock{};
        MEMBER_LOAD_TOTALS = MemberLoadTotalsBlock{};
        WATER_DEPTH_STATE.DEPTH = DEPTH;
        IRREGULAR_SEA_DATA = IrregularSeaDataBlock{};
        IRREGULAR_SEA_DATA.NSPEC = 1;
        IRREGULAR_SEA_DATA.SPECTRUM(1).HS = 4.0f;
        NUMBER_OF_SEA_STATES = 1;
        STEPS_PER_SEA_STATE = NSTEP;
        SEA_STEP_STATE = SeaStepStateBlock{};
        SEA_STEP_STATE.NSTEP = NSTEP;
        SEA_STEP_STATE.ISETYP = 2;
        SEA_STEP_STATE.ISEL = 3;
        SEA_STEP_STATE.MEMCON = 3;
        SEA_STEP_STATE.LOAD_HISTORY_MDF = 7;
        MEMBER_STATE = MemberStateBlock{};
        MEMBER_STATE.ARRDIM = 300.0f;
        MEMBER_STATE.MAXMEM = 20;
        MEMBER_STATE.DELTAT = 0.25f;
        MEMBER_STATE.T0 = 30.0f;
        SLOA84_WORK_ARRAYS.MEMBEX.allocate(3, 1, 0);
        for (int e = 1; e <= 3; ++e) SLOA84_WORK_ARRAYS.MEMBEX(e) = 10 + e;
        int status = 0;
        STEP_SERIES_ARRAYS_ALLOCATE(NSTEP, status);
        ASSERT_EQ(status, 0);
        // The load summary's step totals, which the drivers add to with the series.
        for (std::vector<float>* v : {&TIME_STEP_LOAD_TOTALS.LX, &TIME_STEP_LOAD_TOTALS.LY, &TIME_STEP_LOAD_TOTALS.LZ,
                                      &TIME_STEP_LOAD_TOTALS.MX, &TIME_STEP_LOAD_TOTALS.MY, &TIME_STEP_LOAD_TOTALS.MZ})
            v->assign(static_cast<std::size_t>(NSTEP), 0.0f);
        // The load-history area as the set-up reserves it, filled with 7.0 so that every word the
        // driver writes shows, zeros included.
        int file = 7;
        const int words = 6 * NSTEP + 20 * (12 + 3 * NSTEP) + 12;
        const int p = IAMD03(file, words);
        ASSERT_EQ(SAFE.IERR, 0);
        SEA_STEP_STATE.TOTAL_HISTORY_POINTER = p;
        SEA_STEP_STATE.MEMBER_HISTORY_POINTER = B = p + 6 * NSTEP;
        const std::vector<float> sevens(static_cast<std::size_t>(words), 7.0f);
        int q = p;
        MAWT02(7, q, words, sevens);
        ASSERT_EQ(SAFE.IERR, 0);
    }
    void TearDown() override {
        MEMBER_DRIVER_CALLEES = MemberDriverCallees{};
        GRID_DRIVER_CALLEES = GridDriverCallees{};
        SLOA84_WORK_ARRAYS = Sloa84WorkArraysBlock{};
        MEMBER_STATE = MemberStateBlock{};
        MEMBER_KINEMATICS = MemberKinematicsBlock{};
        IRREGULAR_SEA_DATA = IrregularSeaDataBlock{};
        RUN_CONTROL = RunControlBlock{};
        MISSING_COEFFICIENT_FLAG = 1;
        for (int c = 1; c <= 10; ++c) STEP_SERIES_ARRAYS.vector(c).clear();
        TIME_STEP_LOAD_TOTALS = TimeStepLoadTotalsBlock{};
        fio::close_unit(7);
        std::filesystem::current_path(old_dir_);
        StartedSystemTest::TearDown();
    }

    // Member e (1..3) between heights za and zb at (x, 0), named by no MPRT card.
    static void member(int e, float za, float zb, float x = 5.0f) {
        MemberStateBlock& ms = MEMBER_STATE;
        ms.IBELM = e;
        ms.P1(1) = ms.P2(1) = x;
        ms.P1(2) = ms.P2(2) = 0.0f;
        ms.P1(3) = za;
        ms.P2(3) = zb;
        ms.P1P2 = std::fabs(zb - za);
        MEMBER_KINEMATICS.LENGTH = ms.P1P2;
        for (int j = 1; j <= MAX_MPRT_SLOTS; ++j) ms.IMPRT(1, j) = ms.IMPRT(2, j) = -1;
    }

    static std::vector<float> total(int c) { return STEP_SERIES_ARRAYS.vector(c); }

    static std::vector<int> ints_at(int word, int n) {
        std::vector<int> w(static_cast<std::size_t>(n), 0);
        MARI02(7, word, n, w);
        return w;
    }
    static std::vector<float> reals_at(int word, int n) {
        std::vector<float> w(static_cast<std::size_t>(n), 0.0f);
        MARD02(7, word, n, w);
        return w;
    }
    int H(int m) const { return B + 12 * m + 3 * NSTEP * (m - 1); }
};

// The band is that of the first spectrum alone: a member above it is never clipped, cut or loaded
// but its zero totals are added; a member below it is loaded without a surface cut; one inside it
// is cut on every step, and a step that the cut finds dry is not loaded.
TEST_F(GridMemberDriver, TheBandOfTheFirstSpectrumChoosesTheCutsOfEveryStep) {
    // A second spectrum of 10 m would widen the band of the sum to 100 +- 18 m.
    IRREGULAR_SEA_DATA.NSPEC = 2;
    IRREGULAR_SEA_DATA.SPECTRUM(2).HS = 10.0f;
    const struct Case {
        float za, zb;
        int bint, surint, mloa, band;
    } cases[] = {
        {106.0f, 115.0f, 0, 0, 0, 1},                  // both ends at or above zhi = 106
        {80.0f, 94.0f, NSTEP, 0, NSTEP, -1},          // both ends at or below zlo = 94
        {80.0f, 115.0f, NSTEP, NSTEP, NSTEP - 4, 0},  // across: dry from step 9 on
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.za);
        for (int k = 1; k <= 6; ++k) std::fill(STEP_SERIES_ARRAYS.vector(k).begin(), STEP_SERIES_ARRAYS.vector(k).end(), 0.0f);
        CALLS = Calls{};
        CALLS.dry_from = 9;
        member(1, c.za, c.zb);
        int IERR = 5;
        DETL84_grid(IERR);
        EXPECT_EQ(IERR, 0);
        EXPECT_EQ(CALLS.bint, c.bint);
        EXPECT_EQ(CALLS.surint, c.surint);
        EXPECT_EQ(CALLS.mloa, c.mloa);
        EXPECT_EQ(SEA_STEP_STATE.IMDRY, c.band);
        EXPECT_EQ(SEA_STEP_STATE.ISTAT, NSTEP);
        EXPECT_EQ(SEA_STEP_STATE.ISTEP, NSTEP);
        // Every cut starts from the member's own ends, whatever the previous step left.
        for (const auto& e : CALLS.ends) EXPECT_EQ(e[5], c.zb);
        // Load instants (ISTEP - 1) DELTAT + T0.
        for (std::size_t i = 0; i < CALLS.times.size(); ++i) EXPECT_FLOAT_EQ(CALLS.times[i], 30.0f + 0.25f * i);
        for (int s = 1; s <= NSTEP; ++s) {
            const bool loaded = c.mloa > 0 && s <= c.mloa;
            const std::array<float, 6> v = step_load(1, s);
            for (int k = 1; k <= 6; ++k)
                EXPECT_EQ(total(k)[static_cast<std::size_t>(s - 1)], loaded ? v[static_cast<std::size_t>(k - 1)] : 0.0f)
                    << "step " << s << " vector " << k;
        }
    }
    // Nothing was saved: no member is named on an MPRT card.
    EXPECT_EQ(MEMBER_STATE.NUMMEM, 0);
    EXPECT_EQ(ints_at(B, 2), (std::vector<int>{0x40e00000, 0x40e00000}));
}

// Two members over the same steps: their totals add up in the history of the pass.
TEST_F(GridMemberDriver, MembersAddTheirStepTotals) {
    member(1, 80.0f, 90.0f);
    int IERR = 0;
    DETL84_grid(IERR);
    member(2, 50.0f, 60.0f);
    DETL84_grid(IERR);
    EXPECT_EQ(IERR, 0);
    for (int s = 1; s <= NSTEP; ++s) {
        const std::array<float, 6> a = step_load(1, s), b = step_load(2, s);
        for (int k = 1; k <= 6; ++k)
            EXPECT_EQ(total(k)[static_cast<std::size_t>(s - 1)], a[static_cast<std::size_t>(k - 1)] + b[static_cast<std::size_t>(k - 1)]);
    }
}

// A member named twice on MPRT cards is counted once; the file header, its header and its step
// forces land in the words of the member-history area, and the history writer reads them back as
// the member's series files. A member above the band is saved too, with zero forces.
TEST_F(GridMemberDriver, SavedMembersFillTheHistoryAreaThatTheSeriesWriterReads) {
    MEMBER_CARD_COUNTS.MPRT = 3;
    member(1, 80.0f, 90.0f);
    MEMBER_STATE.IMPRT(1, 1) = 1;
    MEMBER_STATE.IMPRT(1, 3) = 1;
    int IERR = 0;
    DETL84_grid(IERR);
    EXPECT_EQ(IERR, 0);
    EXPECT_EQ(MEMBER_STATE.NUMMEM, 1);
    // Each positive entry now holds the last step's load-record counter.
    EXPECT_EQ(MEMBER_STATE.IMPRT(1, 1), NSTEP);
    EXPECT_EQ(MEMBER_STATE.IMPRT(1, 2), -1);
    EXPECT_EQ(MEMBER_STATE.IMPRT(1, 3), NSTEP);
    member(2, 50.0f, 60.0f);   // not named
    DETL84_grid(IERR);
    member(3, 110.0f, 120.0f);
    MEMBER_STATE.IMPRT(1, 2) = 1;
    DETL84_grid(IERR);
    EXPECT_EQ(IERR, 0);
    EXPECT_EQ(MEMBER_STATE.NUMMEM, 2);

    EXPECT_EQ(ints_at(B, 12), (std::vector<int>{20, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(ints_at(H(1), 12), (std::vector<int>{2, 3, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(ints_at(H(2), 12), (std::vector<int>{2, 3, 13, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    const std::vector<float> m1 = reals_at(H(1) + 12, 3 * NSTEP), m2 = reals_at(H(2) + 12, 3 * NSTEP);
    for (int s = 1; s <= NSTEP; ++s) {
        const std::array<float, 6> v = step_load(1, s);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(m1[static_cast<std::size_t>(3 * (s - 1) + c)], v[static_cast<std::size_t>(c)]);
            EXPECT_EQ(m2[static_cast<std::size_t>(3 * (s - 1) + c)], 0.0f);
        }
    }
    // The word after the second member's block is untouched.
    EXPECT_EQ(reals_at(H(3), 1)[0], 7.0f);

    const std::vector<std::string> lis = lines_of_text(take_iw());
    EXPECT_EQ(count_of(lis, "    MEMBER        NO      11  SEA-STATE NO   1"), 1);
    EXPECT_EQ(count_of(lis, "    MEMBER        NO      13  SEA-STATE NO   1"), 1);
    EXPECT_EQ(count_of(lis, "       SAVING OF MEMBER LOAD HISTORY FOR THIS MEMBER"), 2);
    EXPECT_EQ(count_of(lis, "    MEMBER        NO      12"), 0);

    // The series of member 1, force x: its step forces as the history writer prints them.
    int status = 0;
    HISLOA(status);
    EXPECT_EQ(status, 0);
    const std::vector<std::string> fx = lines_of_file("S1037.SER");
    ASSERT_EQ(fx.size(), 4u + 2u);
    EXPECT_EQ(fx[2], "FX  MEMBER FORCE IN X - DIR          MEMBNO:    11  STYPE:  2  INDEX:  3");
    EXPECT_EQ(fx[4].substr(0, 20), "0.1010E+030.1020E+03");
    EXPECT_EQ(lines_of_file("S1039.SER")[4].substr(0, 10), "0.1500E+01");   // fz of step 1: 0.5 + 1
    EXPECT_EQ(lines_of_file("S1040.SER")[5].substr(0, 10), "0.0000E+00");
}

// More members named than MAXMEM: each further one gets the warning, and nothing of it is written.
TEST_F(GridMemberDriver, MembersBeyondTheBoundGetTheWarningAndKeepNoHistory) {
    MEMBER_CARD_COUNTS.MPRT = 1;
    MEMBER_STATE.MAXMEM = 1;
    for (int e = 1; e <= 3; ++e) {
        member(e, 80.0f, 90.0f);
        MEMBER_STATE.IMPRT(1, 1) = 1;
        int IERR = 0;
        DETL84_grid(IERR);
        EXPECT_EQ(IERR, 0);
    }
    EXPECT_EQ(MEMBER_STATE.NUMMEM, 3);
    EXPECT_EQ(ints_at(B, 2), (std::vector<int>{1, 1}));
    EXPECT_EQ(reals_at(H(1) + 12, 1)[0], 101.0f);
    EXPECT_EQ(ints_at(H(2), 1)[0], 0x40e00000);   // still 7.0
    EXPECT_EQ(reals_at(H(2) + 12, 1)[0], 7.0f);
    const std::vector<std::string> lis = lines_of_text(take_iw());
    EXPECT_EQ(count_of(lis, "       *** WARNING *** NO MORE SPACE FOR SAVING OF MEMBER LOAD HISTORY: "), 2);
    EXPECT_EQ(count_of(lis, "                    NUMMEM =   2  MAXMEM =   1"), 1);
    EXPECT_EQ(count_of(lis, "                    NUMMEM =   3  MAXMEM =   1"), 1);
    EXPECT_EQ(count_of(lis, "SAVING OF MEMBER LOAD HISTORY FOR THIS MEMBER"), 1);
}

// No history for a member the cards do not name, nor outside the first pass; an area bound larger
// than the set-up's 20 members stops the driver at the 21st with the bounds line, and so does a
// failing write of the history file.
TEST_F(GridMemberDriver, HistoriesOnlyOnTheFirstPassAndWithinTheArea) {
    MEMBER_CARD_COUNTS.MPRT = 1;
    member(1, 80.0f, 90.0f);
    // Entries beyond the cards read say nothing, whatever they hold.
    for (int j = 2; j <= MAX_MPRT_SLOTS; ++j) MEMBER_STATE.IMPRT(1, j) = 0;
    int IERR = 0;
    DETL84_grid(IERR);
    EXPECT_EQ(MEMBER_STATE.NUMMEM, 0);
    MEMBER_STATE.IMPRT(1, 1) = 1;
    RUN_CONTROL.FIRST_PASS = 0;
    DETL84_grid(IERR);
    EXPECT_EQ(IERR, 0);
    EXPECT_EQ(MEMBER_STATE.NUMMEM, 0);
    EXPECT_EQ(MEMBER_STATE.IMPRT(1, 1), 1);

    RUN_CONTROL.FIRST_PASS = 1;
    MEMBER_STATE.MAXMEM = 25;
    MEMBER_STATE.NUMMEM = 20;
    // The bounds line goes to the print unit of the run: here the listing's.
    int input = 0, print = 0;
    PUTGET_UNITS(2, input, print);
    int listing_unit = LISTING_CONTROL.LU;
    PUTGET_UNITS(1, input, listing_unit);
    DETL84_grid(IERR);
    PUTGET_UNITS(1, input, print);
    EXPECT_EQ(IERR, -1);
    EXPECT_EQ(CALLS.mloa, 2 * NSTEP + 1);
    const std::vector<std::string> lis = lines_of_text(take_iw());
    EXPECT_EQ(count_of(lis, " *** ERROR: MEMBER HISTORY AREA exceeds its limit of 20, index 21"), 1);
    EXPECT_EQ(count_of(lis, " *** ERROR RETURN FROM DETL84"), 1);

    // A history file that cannot be written ends the member too.
    MEMBER_STATE.NUMMEM = 0;
    SEA_STEP_STATE.LOAD_HISTORY_MDF = 9;
    CALLS = Calls{};
    DETL84_grid(IERR);
    EXPECT_LT(SAFE.IERR, 0);
    SAFE.IERR = 0;
    EXPECT_EQ(IERR, -1);
    EXPECT_EQ(CALLS.mloa, 1);
    EXPECT_EQ(count_of(lines_of_text(take_iw()), " *** ERROR RETURN FROM DETL84"), 1);
}

// Default coefficients: the warning once per member on the first pass, for OPTI(13) 0 or 3 only.
TEST_F(GridMemberDriver, TheCoefficientWarningComesOncePerMember) {
    const struct Case {
        int opt13, first_pass, warnings;
    } cases[] = {{0, 1, 2}, {3, 1, 2}, {1, 1, 0}, {0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opt13 * 10 + c.first_pass);
        RUN_CONTROL.OPTI(13) = c.opt13;
        RUN_CONTROL.FIRST_PASS = c.first_pass;
        CALLS = Calls{};
        CALLS.missing = true;
        take_iw();
        for (int e = 1; e <= 2; ++e) {
            member(e, 80.0f, 90.0f);
            int IERR = 0;
            DETL84_grid(IERR);
            EXPECT_EQ(IERR, 0);
        }
        // A flag that another routine left set is cleared when a member starts.
        CALLS.missing = false;
        MISSING_COEFFICIENT_FLAG = -1;
        member(3, 80.0f, 90.0f);
        int IERR = 0;
        DETL84_grid(IERR);
        const std::vector<std::string> lis = lines_of_text(take_iw());
        EXPECT_EQ(count_of(lis, " *** WARNING FROM DETL84"), c.warnings);
        if (c.warnings == 0) continue;
        const auto at = std::find(lis.begin(), lis.end(), " *** WARNING FROM DETL84");
        ASSERT_LT(at + 2, lis.end());
        EXPECT_EQ(*(at - 1), "");
        EXPECT_EQ(*(at + 1), "     HYDRODYNAMIC COEFFICIENTS WERE NOT SPECIFIED FOR MEMBER NO.   11 STYPE=  2 INDEX=  3 ISEA=  1");
        EXPECT_EQ(*(at + 2), "     DEFAULT VALUES WERE USED, CD:   0.650  0.000  0.650 CM:   1.600  0.000  1.600");
    }
}

// A failing routine ends the member with its own status, the error lines and the leaving trace;
// the failing step adds nothing.
TEST_F(GridMemberDriver, AFailureEndsTheMemberWithItsStatus) {
    LISTING_CONTROL.PRINT_LEVEL = 5;
    const struct Case {
        int bint, surint, mloa, expected, mloa_calls;
    } cases[] = {{-1, 0, 0, -1, 4}, {0, -2, 0, -2, 4}, {0, 0, -3, -3, 5}, {0, 0, -4, -4, 5}, {0, -1, 0, -1, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        for (int k = 1; k <= 6; ++k) std::fill(STEP_SERIES_ARRAYS.vector(k).begin(), STEP_SERIES_ARRAYS.vector(k).end(), 0.0f);
        CALLS = Calls{};
        CALLS.fail_step = 5;
        CALLS.bint_status = c.bint;
        CALLS.surint_status = c.surint;
        CALLS.mloa_status = c.mloa;
        take_iw();
        member(1, 80.0f, 115.0f);
        int IERR = 0;
        DETL84_grid(IERR);
        EXPECT_EQ(IERR, c.expected);
        EXPECT_EQ(CALLS.mloa, c.mloa_calls);
        EXPECT_EQ(SEA_STEP_STATE.ISTEP, 5);
        EXPECT_EQ(total(1)[3], 104.0f);
        EXPECT_EQ(total(1)[4], 0.0f);
        const std::vector<std::string> lis = lines_of_text(take_iw());
        std::vector<std::string> expected = {"", " ENTERING SUBROUTINE DETL84_grid", "", " *** ERROR RETURN FROM DETL84",
                                             "     ERROR FLAG =    " + std::to_string(c.expected)};
        if (c.expected == -2)
            for (const char* l : {"", "     TUVEL FAILED AT DETERMINING EXACT INTERSECTION POINT BETWEEN MEMBER AND WATER SURFACE"})
                expected.emplace_back(l);
        expected.emplace_back("");
        expected.emplace_back(" LEAVING SUBROUTINE DETL84_grid");
        EXPECT_EQ(lis, expected);
    }
}

// Print level 7: the traces with the input and output parameters.
TEST_F(GridMemberDriver, TracesNameTheGridDriver) {
    LISTING_CONTROL.PRINT_LEVEL = 7;
    member(1, 80.0f, 90.0f);
    int IERR = 0;
    DETL84_grid(IERR);
    const std::vector<std::string> lis = lines_of_text(take_iw());
    ASSERT_GE(lis.size(), 9u);
    EXPECT_EQ(lis[1], " ENTERING SUBROUTINE DETL84_grid");
    EXPECT_EQ(lis[2], "    WITH COMMON INPUT PARAMETERS:");
    EXPECT_EQ(lis[3], "    IBELM=   1");
    EXPECT_EQ(lis[4].substr(0, 11), "    SEASTS:");
    EXPECT_EQ(lis[lis.size() - 3], " LEAVING SUBROUTINE DETL84_grid");
    EXPECT_EQ(lis[lis.size() - 2], "    WITH COMMON OUTPUT PARAMETERS:");
    EXPECT_EQ(lis.back(), "    ISEA=   1 ISTAT=  12 ISTEP=  12 IPEL=");
}

}  // namespace
