/*
 * Puts the global blocks that SUML84 reads into a known start state, lets a test fill in waves,
 * sea states and load entries, runs the summary and hands back the lines it wrote. SetUp calls
 * reset before each test, and a test then calls wave, sea and load, next run, and last listing or
 * trf. All of this works on program-wide data, so whatever one test sets stays until the next
 * reset. The helpers are static, which lets free functions and captureless lambdas call them
 * without a fixture object.
 */
#pragma once
// Shared data of the load summary set by hand: a fresh listing, one water depth, and sea states
// with their waves.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../frame/listing_lines.hpp"
#include "datacheck/listing_number_format.hpp"
#include "state/run/depth_membership.hpp"
#include "state/run/depth_table.hpp"
#include "state/sea/frequency_sea_data.hpp"
#include "frame/geometry_cards.hpp"
#include "frame/listing_control.hpp"
#include "frame/load_cards.hpp"
#include "state/run/run_control.hpp"
#include "frame/run_options.hpp"
#include "state/sea/sea_state_layout.hpp"
#include "state/run/simulation_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "impact/load_time_vector.hpp"
#include "state/member/member_load_totals.hpp"
#include "state/member/member_state.hpp"
#include "platform/fortran_io.hpp"
#include "structure/load_pass.hpp"
#include "state/run/load_pass_state.hpp"
#include "structure/load_summary.hpp"
#include "state/run/load_totals.hpp"
#include "structure/structure_weight.hpp"
#include "state/sea/frequency_wave_numbers.hpp"
#include "state/sea/sea_state_lists.hpp"
#include "listing_fixture.hpp"

namespace structure_test {

using Lines = std::vector<std::string>;

class LoadSummaryFixture : public ListingFixture {
public:
    void SetUp() override {
        ListingFixture::SetUp();
        reset();
    }
    // Program-start values of the data the summary reads, a new listing and "TRF.out".
    static void reset() {
        using namespace tuvel;
        // Unit 940 may still be open from an earlier run, because reset is also called in the
        // middle of a test. It has to be closed before open_trf opens the same unit again at the
        // end.
        fio::close_unit(940);
        open_listing();
        LISTING_CONTROL.LU = 6;
        LISTING_CONTROL.HEADER_UNIT = 6;
        // The page is made so long that no page header falls between two rows. Tests address lines
        // at fixed distances from a header and would miss them otherwise.
        LISTING_CONTROL.LINES_PER_PAGE = 100000000;
        LISTING_CONTROL.NLINE = 0;
        LISTING_CONTROL.PRINT_LEVEL = 0;
        LISTING_NUMBER_FORMAT = ListingNumberFormatBlock{};
        RUN_CONTROL.LOADFS = 1;
        RUN_CONTROL.IMASS = 0;
        RUN_OPTION_STATE.DEBUG = 0;
        SUML84_COMMON = Suml84CommonBlock{};
        SEA_STATE_EXTREMES.X.fill(0.0f);
        STEP_LOAD_TOTALS.L.fill(0.0f);
        HARMONIC_LOAD_TOTALS.F.fill({0.0f, 0.0f});
        TIME_STEP_LOAD_TOTALS = TimeStepLoadTotalsBlock{};
        ADDED_MASS_TOTALS.A.fill(0.0f);
        MEMBER_LOAD_TOTALS = MemberLoadTotalsBlock{};
        STRUCTURE_WEIGHTS = StructureWeightsBlock{};
        MOMENT_REFERENCE = MomentReferenceBlock{};
        PHYSICAL_CONSTANTS = PhysicalConstantsBlock{};
        GEOMETRY_CARDS.MUDP = 0.0f;
        SEA_STATE_LIST.COL.w.fill(0);
        DETERMINISTIC_WAVE_TABLE.WAVE.fill(0.0f);
        DETERMINISTIC_WAVE_TABLE.ACTUAL_PERIOD_MARKER.fill(0.0f);
        // With -1 everywhere no sea state belongs to a depth until sea puts a 1 in its row, so
        // gaps in the numbering are skipped.
        DEPTH_MEMBERSHIP.MEMBER.fill(-1);
        SEA_STATE_STEP_COUNTS.SECOND.fill(0);
        CHARACTERISTIC_PHASES.PHASE.fill(0.0f);
        CHARACTERISTIC_PHASES.INCREMENT.fill(0.0f);
        CHARACTERISTIC_STEP_STATE = CharacteristicStepStateBlock{};
        DPTH.IDENTIFIER_FLAG = 0;
        WAVFRQ(1) = 0.0f;
        LOAD_TIME_VECTOR_STATE = LoadTimeVectorStateBlock{};
        TIMe_vec_load.clear();
        SEA_STEP_STATE.NSTEP = 0;
        MEMBER_STATE.T0 = 0.0f;
        MEMBER_STATE.DELTAT = 0.0f;
        SUML84_ALLOCATION_FAILS = false;
        NUMBER_OF_SEA_STATES = 0;
        IDPTH = 1;
        WATER_DEPTH_STATE.DEPTH = 50.0f;
        open_trf();
    }
    void TearDown() override {
        fio::close_unit(940);
        // A test may leave another depth index behind, as the depth limit case does with 21; later
        // tests expect depth 1.
        tuvel::IDPTH = 1;
        ListingFixture::TearDown();
    }
    static void open_trf() {
        fio::OpenOptions o;
        o.file = "TRF.out";
        // REPLACE discards the rows of an earlier run, so a test that expects an empty file sees
        // its own output only.
        o.status = "REPLACE";
        ASSERT_EQ(fio::open_unit(940, o), 0);
    }
    static Lines trf() {
        // Closing first makes sure all written rows are in the file. A further run that writes
        // rows needs open_trf again.
        fio::close_unit(940);
        return listing_lines::read_lines("TRF.out");
    }

    // Wave row iw: theory code, height H, period T, wave length L, apparent and intrinsic periods.
    static void wave(int iw, float code, float H, float T, float L = 100.0f, float Ta = 0.0f, float Ti = 0.0f) {
        auto& w = tuvel::DETERMINISTIC_WAVE_TABLE.WAVE;
        w(iw, 1) = code;
        w(iw, 4) = H;
        w(iw, 5) = T;
        w(iw, 6) = Ta;
        w(iw, 7) = Ti;
        w(iw, 13) = L;
    }
    // Sea state k at depth 1 (when here) on wave iw: step kind, first value, increment, count,
    // direction and characteristic-step option.
    static void sea(int k, int iw, int kind, float first, float increment, int n, float direction, int option = 0,
                    bool here = true) {
        auto& s = tuvel::SEA_STATE_LIST.COL;
        s.I(k, 1) = iw;
        s.I(k, 4) = kind;
        s.set_R4(k, 5, first);
        s.set_R4(k, 6, increment);
        s.I(k, 7) = n;
        s.set_R4(k, 8, direction);
        s.I(k, 13) = option;
        tuvel::DEPTH_MEMBERSHIP.MEMBER(k, 1) = here ? 1 : -1;
        // The count follows the highest number used, also for a sea state that is not at this
        // depth. Setting only number 3001 therefore makes the summary run over 3001 sea states.
        tuvel::NUMBER_OF_SEA_STATES = std::max(tuvel::NUMBER_OF_SEA_STATES, k);
    }
    // The first argument is the load entry, which runs on over the sea states at this depth, and
    // not the step number within one of them.
    static void load(long e, float LX, float LY, float LZ, float MX, float MY, float MZ) {
        auto& L = tuvel::STEP_LOAD_TOTALS.L;
        const float v[6] = {LX, LY, LZ, MX, MY, MZ};
        for (int j = 1; j <= 6; ++j) L(e, j) = v[j - 1];
    }
    static int run() {
        int status = 0;
        tuvel::SUML84(status);
        return status;
    }
    // Lines that start with the text.
    static Lines starting(const Lines& lines, const std::string& text) {
        Lines out;
        for (const auto& l : lines)
            if (l.rfind(text, 0) == 0) out.push_back(l);
        return out;
    }
};

}  // namespace structure_test
