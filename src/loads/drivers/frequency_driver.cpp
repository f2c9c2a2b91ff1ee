// Frequency-domain member driver FRQL84: for every heading and wave frequency (one step and one load
// case each) the member is clipped at the sea bed and cut at the flat level still water + G, the
// frequency-domain member loads compute and write the step's complex load case of its wet part,
// selected steps are listed, and the member's step results go to the pass sums.
#include <algorithm>
#include <cmath>
#include <complex>

#include "state/run/depth_table.hpp"
#include "state/sea/frequency_sea_data.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/deck/load_cards.hpp"
#include "state/deck/member_card_counts.hpp"
#include "state/run/run_control.hpp"
#include "state/sea/sea_state_layout.hpp"
#include "state/run/simulation_control.hpp"
#include "loads/drivers/frequency_driver_callees.hpp"
#include "loads/drivers/frequency_step_state.hpp"
#include "loads/drivers/member_driver_callees.hpp"
#include "loads/drivers/member_drivers.hpp"
#include "state/member/member_state.hpp"
#include "loads/integration/coefficient_selection.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "state/run/load_pass_state.hpp"
#include "state/run/load_totals.hpp"
#include "state/member/sloa84_work_arrays.hpp"
#include "state/sea/frequency_wave_numbers.hpp"

namespace tuvel {

namespace {

constexpr float DEG_TO_RAD = 0.017453292f;
constexpr float TWO_PI = 6.2831855f;
// Goes into `SEA_STEP_STATE.IWTHE` when FRQL84 starts; the driver does not put the former value
// back when it returns.
constexpr int CALM_SEA = 9;
// The status a non-finite load of the member loads keeps on its way to the member loop.
constexpr int NAN_LOAD = -9;

int lu() { return LISTING_CONTROL.LU; }

// The surface level offset G of the last step, kept between members.
float KEPT_G = 0.0f;

// Falls back to the internal number when IBELM lies outside MEMBEX, so a listing line still
// identifies the member and the table is not read out of range.
int external_number() {
    const WorkArray<int>& membex = SLOA84_WORK_ARRAYS.MEMBEX;
    const int ibelm = MEMBER_STATE.IBELM;
    return ibelm >= 1 && ibelm <= membex.rows ? membex(ibelm) : ibelm;
}

// The entry trace runs before `tables_fit`, so the count may still exceed the table; clamping
// keeps the printed rows inside SEASTF and turns a negative count into none.
int sea_state_rows() { return std::clamp(NUMBER_OF_SEA_STATES, 0, MAX_FREQUENCY_SEA_STATES); }

void trace_entry() {
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    if (level >= 5) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(/A)", " ENTERING SUBROUTINE FRQL84");
    }
    if (level >= 6) {
        const int n = sea_state_rows();
        // Two heading lines and the IBELM line, plus one line for each SEASTF row: 3 + n.
        ADVANCE_LISTING_LINES(3 + n);
        fio::write(lu(), "(A)", "    WITH COMMON INPUT PARAMETERS:");
        fio::write(lu(), "(A,I4,A,I2)", "    IBELM=", MEMBER_STATE.IBELM, " LINMET=", RUN_CONTROL.LINMET);
        fio::write(lu(), "(A)", "    SEASTF:");
        for (int i = 1; i <= n; ++i)
            fio::write(lu(), "(4X,8G10.4)", SEASTF(i, 1), SEASTF(i, 2), SEASTF(i, 3), SEASTF(i, 4), SEASTF(i, 5),
                       SEASTF(i, 6), SEASTF(i, 7), SEASTF(i, 8));
    }
}

// Reached only when the loops run to their end; the error returns go through `error_exit` instead.
// The loops step ISEA and IOMG_FREQ once more after their last pass, so a run over 2 headings
// prints ISEA=3, while ISTAT is the number of steps done.
void trace_exit() {
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    const SeaStepStateBlock& s = SEA_STEP_STATE;
    if (level >= 7) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(A)", "    WITH COMMON OUTPUT PARAMETERS:");
        fio::write(lu(), "(A,I4,A,I4,A,I3,A,I7,A,I7)", "    ISEA=", s.ISEA, " ISTAT=", s.ISTAT, " IOMG_FREQ=",
                   FREQUENCY_STEP_STATE.IOMG_FREQ, " IPEL=", SUPERELEMENT_POINTERS.IPEL, " NWBUF=",
                   MEMBER_STATE.NWBUF);
    }
    if (level >= 5) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(/A)", " LEAVING SUBROUTINE FRQL84");
    }
}

// Called once the heading's own values are set but before its first step, so the IMDRY printed
// here is still the one left by the preceding step.
void trace_heading() {
    if (LISTING_CONTROL.PRINT_LEVEL < 8) return;
    const SeaStepStateBlock& s = SEA_STEP_STATE;
    ADVANCE_LISTING_LINES(1);
    fio::write(lu(), "(A,I4,A,I3,A,I3,A,G10.4,A,G10.4,A,I3)", "    FRQL84: ISEA=", s.ISEA, " ICTAB=", s.ICUR,
               " NOMG_FREQ=", FREQUENCY_STEP_STATE.NOMG_FREQ, " CBETA=", MEMBER_STATE.COSB, " SBETA=",
               MEMBER_STATE.SINB, " IMDRY=", s.IMDRY);
}

// Writes the message only; the caller has to set `status` beforehand and return afterwards.
void error_exit(int status) {
    ADVANCE_LISTING_LINES(3);
    fio::write(lu(), "(/A/A,I5)", " *** ERROR RETURN FROM FRQL84", "     ERROR FLAG = ", status);
}

// The step's lines of the member step listing; header_written tells whether the heading has had
// its member header.
void list_step(bool& header_written, float omega) {
    const SeaStepStateBlock& s = SEA_STEP_STATE;
    const MemberStateBlock& ms = MEMBER_STATE;
    const MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    const FrequencyStepStateBlock& r = FREQUENCY_STEP_STATE;
    // The flag belongs to the heading loop of FRQL84, so the member header appears once per
    // heading, and only if some step of that heading is selected.
    if (!header_written) {
        header_written = true;
        ADVANCE_LISTING_LINES(-11);
        fio::write(lu(), "(/A,I8,A,I4)", "    MEMBER        NO", external_number(), "  HEADING NO", s.ISEA);
        ADVANCE_LISTING_LINES(2);
    }
    // Two lines for the period and two for the coefficients, since both formats begin with a blank
    // line; either coefficient branch takes the same room.
    ADVANCE_LISTING_LINES(4);
    fio::write(lu(), "(/A,I4,A,F5.2,A,F6.4)", "       PERIOD NO", FREQUENCY_STEP_STATE.IOMG_FREQ, "   T=",
               TWO_PI / omega, "   OMEGA=", omega);
    const float cd1 = mk.CD_MEAN(1), cd2 = mk.CD_MEAN(2), cd3 = mk.CD_MEAN(3);
    const float cm1 = mk.CM_MEAN(1), cm2 = mk.CM_MEAN(2), cm3 = mk.CM_MEAN(3);
    // When the third drag and inertia coefficients equal the first to within 1e-4, the third adds
    // nothing and the short form leaves it out. With CD 0.70 and 0.90 in places 1 and 3, the
    // six-value form is printed.
    if (std::fabs(cd3 - cd1) < 1e-4f && std::fabs(cm3 - cm1) < 1e-4f)
        fio::write(lu(), "(/10X,A,1PE9.3,A,1PE9.3,A,1PE9.3,A,1PE9.3,A,0PF4.2,A,F4.2,A,F4.2,A,F4.2)", "DIST1=",
                   ms.DIST1, " DIST2=", ms.DIST2, "   DIAI=", mk.DIAI_MEAN, " DIAD=", mk.DIAD_MEAN, "  CDN=", cd1,
                   " CDL=", cd2, " CMN=", cm1, " CML=", cm2);
    else
        fio::write(lu(), "(/10X,A,1PE9.3,A,1PE9.3,A,1PE9.3,A,1PE9.3,A,0PF4.2,A,F4.2,A,F4.2,A,F4.2,A,F4.2,A,F4.2)",
                   "DIST1=", ms.DIST1, " DIST2=", ms.DIST2, "   DIAI=", mk.DIAI_MEAN, " DIAD=", mk.DIAD_MEAN,
                   "  CD1=", cd1, " CD2=", cd2, " CD3=", cd3, " CM1=", cm1, " CM2=", cm2, " CM3=", cm3);
    // TABLE_KIND is zeroed before each step, so a positive value was set during this one. The word
    // is compared with its padding to ten characters, which must be kept.
    if (COEFFICIENT_SOURCE_WORD == "FUNC      " && mk.TABLE_KIND > 0.0f) {
        // Roughness number, then Reynolds and Keulegan-Carpenter numbers of the drag and of the
        // inertia look-up.
        const auto& f = mk.FLOW_NUMBER_SUMS;
        ADVANCE_LISTING_LINES(1);
        // Storage goes drag pair, then inertia pair; printing in the order 1, 2, 4, 3, 5 puts the
        // two Reynolds numbers side by side and then the two Keulegan-Carpenter numbers.
        fio::write(lu(), "(10X,A,F3.1,4X,A,F8.5,A,1PE8.2,A,1PE8.2,A,1PG8.2,A,1PG8.2)", "CTID =", mk.TABLE_KIND,
                   "ROUGHNUM=", f(1), "    RNCD=", f(2), "  RNCM=", f(4), "  KCCD=", f(3), "     KCCM=", f(5));
    }
    Table1<float, 3> constant{};
    // The same three-part sum that `add_to_sums` puts into STEP_LOAD_TOTALS, so the listed
    // constant force is this member's contribution to that step.
    for (int k = 1; k <= 3; ++k) constant(k) = r.VBLOAD(k) + r.VCLOAD(k) + r.VGLOAD(k);
    ADVANCE_LISTING_LINES(6);
    fio::write(lu(), "(/28X,3(5X,A,8X,A,6X))", "REAL", "IMAG", "REAL", "IMAG", "REAL", "IMAG");
    fio::write(lu(), "(A,2(1PE12.4),A,2(1PE12.4),A,2(1PE12.4))", "          HARMONIC FORCE:  X", r.CWLOAD(1).real(),
               r.CWLOAD(1).imag(), "  Y", r.CWLOAD(2).real(), r.CWLOAD(2).imag(), "  Z", r.CWLOAD(3).real(),
               r.CWLOAD(3).imag());
    fio::write(lu(), "(A,1PE12.4,12X,A,1PE12.4,12X,A,1PE12.4)", "          CONSTANT FORCE:  X", constant(1), "  Y",
               constant(2), "  Z", constant(3));
}

// Lists the step once for every MPRT entry of the member that selects it: this step, every
// frequency of this heading, every step, or this frequency at every heading.
void step_listing(bool& header_written, float omega) {
    // The selection codes follow one another without gaps. With 20 steps and 3 headings, codes 1
    // to 20 pick a single step, 21 to 23 a heading, 24 every step, and 25 onwards a frequency,
    // starting with the first.
    const SeaStepStateBlock& s = SEA_STEP_STATE;
    const int nstat = STEPS_PER_SEA_STATE;
    const int nseast = NUMBER_OF_SEA_STATES;
    const int iomg = FREQUENCY_STEP_STATE.IOMG_FREQ;
    // Keeps the loop inside the slots of IMPRT whatever the card count says.
    const int n = std::clamp(MEMBER_CARD_COUNTS.MPRT, 0, MAX_MPRT_SLOTS);
    for (int j = 1; j <= n; ++j) {
        const int code = MEMBER_STATE.IMPRT(1, j);
        if (code == s.ISTAT || code == nstat + s.ISEA || code == nstat + nseast + 1 ||
            code == nstat + nseast + iomg + 1)
            list_step(header_written, omega);
    }
}

// The step's results and the coefficient-source values of the listing, cleared before each step.
void clear_step_results() {
    // A dry step never reaches MLOF84 but can still be listed; without this reset it would show
    // the loads and coefficients of an earlier step.
    FrequencyStepStateBlock& r = FREQUENCY_STEP_STATE;
    r.CWLOAD = r.CWMOMT = Table1<std::complex<float>, 3>{};
    r.VBLOAD = r.VBMOMT = r.VCLOAD = r.VCMOMT = r.VGLOAD = r.VGMOMT = Table1<float, 3>{};
    MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    mk.CD_MEAN = Table1<float, 3>{};
    mk.CM_MEAN = Table1<float, 3>{};
    mk.DIAI_MEAN = 0.0f;
    mk.DIAD_MEAN = 0.0f;
    mk.TABLE_KIND = 0.0f;
    mk.FLOW_NUMBER_SUMS = Table1<float, 5>{};
}

// Adds rather than assigns, because the members of a pass share the row of each step. Columns 1 to
// 3 take forces and 4 to 6 moments; the complex harmonic part and the real constant part go to
// separate tables. FRQL84 checks `istat` against HARMONIC_LOAD_ENTRIES before coming here.
void add_to_sums(int istat) {
    const FrequencyStepStateBlock& r = FREQUENCY_STEP_STATE;
    for (int k = 1; k <= 3; ++k) {
        HARMONIC_LOAD_TOTALS.F(istat, k) += r.CWLOAD(k);
        HARMONIC_LOAD_TOTALS.F(istat, k + 3) += r.CWMOMT(k);
        STEP_LOAD_TOTALS.L(istat, k) += r.VBLOAD(k) + r.VCLOAD(k) + r.VGLOAD(k);
        STEP_LOAD_TOTALS.L(istat, k + 3) += r.VBMOMT(k) + r.VCMOMT(k) + r.VGMOMT(k);
    }
}

// The table sizes the sea states and their frequencies index; false after the limit line.
bool tables_fit() {
    const int nseast = NUMBER_OF_SEA_STATES;
    // Must come before the loop below, which reads one SEASTF row per sea state.
    if (nseast > MAX_FREQUENCY_SEA_STATES) {
        runtime::write_limit_error("SEASTF", MAX_FREQUENCY_SEA_STATES, nseast);
        return false;
    }
    for (int i = 1; i <= nseast; ++i) {
        // The count is stored as a float; adding 0.1 before truncation keeps a value such as
        // 11.99999 from becoming 11. FRQL84 converts it in the same way, so the check and the loop
        // agree.
        const int nomg = static_cast<int>(SEASTF(i, 7) + 0.1f);
        if (nomg > AMP_ROOM) {
            runtime::write_limit_error("WAVAMP", AMP_ROOM, nomg);
            return false;
        }
    }
    return true;
}

}  // namespace

// `status` is written only on failure, as -1 or NAN_LOAD, so the caller must clear it first. A
// failure part way through leaves the sums of the steps already finished in place.
void FRQL84(int& status) {
    MemberStateBlock& ms = MEMBER_STATE;
    MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    SeaStepStateBlock& s = SEA_STEP_STATE;
    FrequencyStepStateBlock& fs = FREQUENCY_STEP_STATE;
    const MemberDriverCallees& c = MEMBER_DRIVER_CALLEES;
    const int linmet = RUN_CONTROL.LINMET;

    // Restarts for each member and then runs on through all headings, so a given step has the same
    // row in the sums for every member.
    s.ISTAT = 0;
    s.IWTHE = CALM_SEA;
    trace_entry();
    if (!tables_fit()) {
        status = -1;
        error_exit(status);
        return;
    }

    const int nseast = NUMBER_OF_SEA_STATES;
    s.ISEA = 1;
    // ISEA moves in step with `i` because the listing and traces read the heading number from the
    // shared state.
    for (int i = 1; i <= nseast; ++i, ++s.ISEA) {
        bool header_written = false;
        s.ICUR = static_cast<int>(SEASTF(i, 3) + 0.1f);
        fs.NOMG_FREQ = static_cast<int>(SEASTF(i, 7) + 0.1f);
        const float heading = SEASTF(i, 8) * DEG_TO_RAD;
        fs.STEP_HEADING = heading;
        ms.COSB = std::cos(heading);
        ms.SINB = std::sin(heading);
        trace_heading();

        fs.IOMG_FREQ = 1;
        for (int j = 1; j <= fs.NOMG_FREQ; ++j, ++fs.IOMG_FREQ) {
            clear_step_results();
            // Every step starts again from the whole member, so a clip or cut made for one
            // frequency does not carry over to the next.
            mk.XP1 = ms.P1;
            mk.XP2 = ms.P2;
            ms.EXPOSED_LENGTH = ms.P1P2;
            ms.DIST1 = ms.DIST2 = 0.0f;
            bool dry = false;
            s.IMDRY = 0;

            int st = 0;
            // Has to precede the reading of the end heights below, since clipping at the sea bed
            // may move the ends.
            c.BINT84(st);
            if (st < 0) {
                status = -1;
                error_exit(status);
                return;
            }

            // LINMET 1 puts the cut at still water and 2 raises it by this frequency's amplitude.
            // Any other value leaves KEPT_G as it was, possibly from an earlier member.
            if (linmet == 1) KEPT_G = 0.0f;
            else if (linmet == 2) KEPT_G = WAVAMP(j);
            const float G = KEPT_G;
            const float d = WATER_DEPTH_STATE.DEPTH;
            const float z1 = mk.XP1(3), z2 = mk.XP2(3);
            // With d = 50 and G = 2, a member with both ends at 52 or higher is dry, and one with
            // both ends at 48 or lower gets IMDRY -1 and needs no cut. Anything else keeps IMDRY 0
            // and goes to WINT84.
            if (z1 >= d + G && z2 >= d + G) {
                s.IMDRY = 1;
                dry = true;
            }
            if (d - G >= z1 && d - G >= z2) s.IMDRY = -1;

            // Counted for dry steps too, so the number depends only on heading and frequency: with
            // 12 frequencies per heading, the second heading begins at step 13.
            ++s.ISTAT;
            if (s.ISTAT > HARMONIC_LOAD_ENTRIES) {
                runtime::write_limit_error("HARMONIC_LOAD_TOTALS", static_cast<int>(HARMONIC_LOAD_ENTRIES), s.ISTAT);
                status = -1;
                error_exit(status);
                return;
            }
            // The frequencies begin at the fourth entry of WAVFRQ, whereas WAVNUM and WAVAMP are
            // indexed by `j` directly.
            const float omega = WAVFRQ(3 + j);
            ms.T = TWO_PI / omega;
            fs.STEP_WAVE_NUMBER = WAVNUM(j);

            if (!dry && s.IMDRY == 0) {
                // A straight cut at the flat level d + G: the calm sea's surface at that depth.
                WATER_DEPTH_STATE.DEPTH = d + G;
                ms.H = 0.0f;
                int notexp = 0;
                st = 0;
                c.WINT84(0, notexp, st);
                // Restored before the status test, so that the error return does not leave the
                // raised depth behind in the shared state.
                WATER_DEPTH_STATE.DEPTH = d;
                if (st < 0) {
                    status = -1;
                    error_exit(status);
                    return;
                }
                // A member that the cut finds unexposed is treated as dry from here on, although
                // IMDRY stays 0.
                dry = notexp != 0;
            }

            if (!dry) {
                fs.STEP_WAVE_AMPLITUDE = WAVAMP(j);
                st = 0;
                FREQUENCY_DRIVER_CALLEES.MLOF84(st);
                if (st < 0) {
                    // The non-finite load code passes through unchanged so the caller can tell it
                    // apart; other negative codes become -1.
                    status = st == NAN_LOAD ? NAN_LOAD : -1;
                    error_exit(status);
                    return;
                }
            }

            // Dry steps are listed as well, but only wet ones enter the sums.
            step_listing(header_written, omega);
            if (!dry) add_to_sums(s.ISTAT);
        }
    }
    trace_exit();
}

}  // namespace tuvel
