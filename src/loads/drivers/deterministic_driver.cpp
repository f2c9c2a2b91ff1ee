// Deterministic member load driver DETL84: for every active sea state of the water depth and every
// wave step, the member is cut into wet and dry parts at the instantaneous surface; the wet parts
// get the Morison loads, the dry parts the marine-growth weight and the wind; the member's step
// totals go to the structure's step totals, and selected steps are listed in the member step table.
#include <algorithm>
#include <cmath>
#include <string>

#include "runtime/listing_widths.hpp"
#include "state/run/depth_table.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/deck/load_cards.hpp"
#include "state/run/load_switches.hpp"
#include "state/deck/member_card_counts.hpp"
#include "state/run/run_control.hpp"
#include "state/sea/sea_state_layout.hpp"
#include "state/member/lcp_coefficient_state.hpp"
#include "loads/drivers/load_component_switches.hpp"
#include "loads/drivers/member_driver_callees.hpp"
#include "loads/drivers/member_drivers.hpp"
#include "state/member/member_load_totals.hpp"
#include "state/member/member_state.hpp"
#include "loads/drivers/surface_crossing.hpp"
#include "loads/integration/coefficient_selection.hpp"
#include "loads/integration/morison_loads.hpp"
#include "loads/integration/mwia.hpp"
#include "loads/integration/surface_intersection.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "state/run/load_pass_state.hpp"
#include "state/run/load_totals.hpp"
#include "state/member/sloa84_work_arrays.hpp"
#include "state/sea/sea_state_lists.hpp"
#include "state/sea/wave_surface_tables.hpp"
#include "waves/point_kinematics.hpp"

namespace tuvel {

namespace {

int lu() { return LISTING_CONTROL.LU; }

constexpr float RAD_TO_DEG = 57.295776f;

// Kept between members: the wave row in use and its wave length.
struct DriverScalars {
    // Reloaded together with H and T when the wave row changes; mode 3 start values and
    // MWIA_SET_MEMBER divide by it or pass it on, so it has to belong to the row in
    // SEA_STEP_STATE.IW.
    float L = 0.0f;
};
DriverScalars KEPT;

// The number printed in listings. An index outside MEMBEX is printed as it stands, so a message
// about a bad member can still be written without reading past the table.
int external_number() {
    const WorkArray<int>& membex = SLOA84_WORK_ARRAYS.MEMBEX;
    const int ibelm = MEMBER_STATE.IBELM;
    return ibelm >= 1 && ibelm <= membex.rows ? membex(ibelm) : ibelm;
}

// Error lines of a failed member; the crossing failure gets its own explanation.
void error_exit(int status, bool crossing) {
    // The count must equal the lines the writes below produce: the leading slash gives a blank
    // line, then come two lines of text and one more for a crossing failure. The other listing
    // routines here keep the same rule.
    ADVANCE_LISTING_LINES(crossing ? 4 : 3);
    fio::write(lu(), "(/A/A,I5)", " *** ERROR RETURN FROM DETL84", "     ERROR FLAG = ", status);
    if (crossing)
        fio::write(lu(), "(A,A)", "     TUVEL FAILED AT DETERMINING EXACT INTERSECTION",
                   " POINT BETWEEN MEMBER AND WATER SURFACE");
}

void trace_entry() {
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    if (level >= 5) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(/A)", " ENTERING SUBROUTINE DETL84");
    }
    if (level >= 6) {
        ADVANCE_LISTING_LINES(3 + NUMBER_OF_SEA_STATES);
        fio::write(lu(), "(A)", "    WITH COMMON INPUT PARAMETERS:");
        fio::write(lu(), "(A,I4)", "    IBELM=", MEMBER_STATE.IBELM);
        fio::write(lu(), "(A)", "    SEAST:");
        const auto& c = SEA_STATE_LIST.COL;
        const int n = std::min(NUMBER_OF_SEA_STATES, MAX_SEA_STATES);
        for (int i = 1; i <= n; ++i)
            fio::write(lu(), "(4X,9G10.4)", c.I(i, 1), c.I(i, 2), c.I(i, 3), c.I(i, 4), c.R4(i, 5), c.R4(i, 6),
                       c.I(i, 7), c.R4(i, 8), c.I(i, 9));
    }
}

void trace_exit() {
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    const SeaStepStateBlock& s = SEA_STEP_STATE;
    if (level >= 7) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(A)", "    WITH COMMON OUTPUT PARAMETERS:");
        fio::write(lu(), "(A,I4,A,I4,A,I4)", "    ISEA=", s.ISEA, " ISTAT=", s.ISTAT, " ISTEP=", s.ISTEP);
    }
    if (level >= 5) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu(), "(/A)", " LEAVING SUBROUTINE DETL84");
    }
}

void trace_sea_state(float T0, float DELTAT) {
    if (LISTING_CONTROL.PRINT_LEVEL < 8) return;
    const SeaStepStateBlock& s = SEA_STEP_STATE;
    const MemberStateBlock& ms = MEMBER_STATE;
    ADVANCE_LISTING_LINES(3);
    fio::write(lu(), "(A)", "    INTERNAL PARAMETERS DETL84:");
    fio::write(lu(), "(A,I4,A,I3,A,I2,A,G10.4,A,G10.4,A,I3,A,I3,A,I3/A,G10.4,A,G10.4,A,I4,A,G10.4,A,G10.4,A,I3)",
               "    ISEA=", s.ISEA, " IW=", s.IW, " IWTHE=", s.IWTHE, " H=", ms.H, " T=", ms.T, " IWFLG=", s.IWFLG,
               " IWBUOY=", s.IWBUOY, " ICTAB=", s.ICUR, "    T0=", T0, " DELTAT=", DELTAT, " NSTEP=", s.NSTEP,
               " CBETA=", ms.COSB, " SBETA=", ms.SINB, " IMDRY=", 0);
}

// The load-component switches of the sea state from the run options and IWBUOY.
void set_component_switches(int iwbuoy) {
    LoadComponentSwitchesBlock& sw = LOAD_COMPONENT_SWITCHES;
    const int loadmor = LOAD_SWITCHES.SLOT(SLOT_LOADMOR);
    const int loadbuo = LOAD_SWITCHES.SLOT(SLOT_LOADBUO);
    const int loadweight = LOAD_SWITCHES.SLOT(SLOT_LOADWEIGHT);
    const int loadwind = LOAD_SWITCHES.SLOT(SLOT_LOADWIND);
    // The switches follow the Fortran convention of -1 for true, so tests on them compare with 0
    // and not with 1.
    auto logical = [](bool b) { return b ? -1 : 0; };

    sw.MGRW_CONSIDERED = logical(iwbuoy != 5);
    const bool wave_current_off = loadmor == 0 || iwbuoy == 2 || iwbuoy == 3 || iwbuoy == 6 ||
                                  MEMBER_STATE.MUD_PLANE_MEMBER == 1;
    LOAD_LOGICALS.WAVE_CURRENT_OFF = logical(wave_current_off);
    if (loadbuo == 0) {
        sw.STEEL_BUOYANCY = 0;
        sw.MGRW_BUOYANCY = 0;
    } else if (loadbuo == 2) {
        sw.MGRW_BUOYANCY = 0;
        sw.STEEL_BUOYANCY = -1;
    } else if (loadbuo == 3) {
        sw.STEEL_BUOYANCY = 0;
        sw.MGRW_BUOYANCY = -1;
    } else {
        sw.MGRW_BUOYANCY = logical(iwbuoy != 3 && iwbuoy != 5);
        sw.STEEL_BUOYANCY = logical(iwbuoy % 2 == 0);
    }
    sw.MGRW_WEIGHT = logical(loadweight != 0 && iwbuoy < 4);
    // WIND is cleared here but not set: with a nonzero option it keeps the value it already had.
    if (loadwind == 0) sw.WIND = 0;
}

using Vec3 = Table1<float, 3>;

// The point at fraction t of the whole member, 0 at P1 and 1 at P2. The fractions of the crossing
// list refer to these full ends and not to the part left after sea-bed clipping.
Vec3 along(float t) {
    const MemberStateBlock& ms = MEMBER_STATE;
    Vec3 p{};
    for (int k = 1; k <= 3; ++k) p(k) = ms.P1(k) + t * (ms.P2(k) - ms.P1(k));
    return p;
}

// Ends, exposed length and cut distances of the member part T(j)..T(j + 1) of the crossing list;
// with zero_cut the end lying at a sea-bed cut gets the height 0 exactly.
void set_part(int j, int clipped_end, bool zero_cut) {
    MwiaStateBlock& m = MWIA_STATE;
    MemberStateBlock& ms = MEMBER_STATE;
    MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    // Exposed length and the two cut distances add up to P1P2. For a 20 m member and a part from
    // 0.25 to 0.75, the exposed length is 10, DIST1 is 5 and DIST2 is 5.
    const float t1 = m.t(j), t2 = m.t(j + 1);
    mk.XP1 = along(t1);
    mk.XP2 = along(t2);
    // Interpolating in single precision can leave the cut end slightly above or below the bed, so
    // its height is set outright. The first and last points of the list are the ones a sea-bed cut
    // can occupy.
    if (zero_cut && j == 1 && clipped_end == 1) mk.XP1(3) = 0.0f;
    if (zero_cut && j + 1 == m.N && clipped_end == 2) mk.XP2(3) = 0.0f;
    ms.EXPOSED_LENGTH = (t2 - t1) * ms.P1P2;
    ms.DIST1 = t1 * ms.P1P2;
    ms.DIST2 = (1.0f - t2) * ms.P1P2;
}

// The member step table of one step: its heading on the first line of the sea state, then the line.
struct StepTable {
    // DETL84 makes a new table for each sea state, so the count starts at 0 there and the heading
    // is printed once per sea state, before its first listed step.
    int lines = 0;   // lines of the member and sea state so far

    void write(float phase, bool with_wind);
};

void StepTable::write(float phase, bool with_wind) {
    const MemberStateBlock& ms = MEMBER_STATE;
    const MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    const SeaStepStateBlock& s = SEA_STEP_STATE;
    const MemberLoadTotalsBlock& mt = MEMBER_LOAD_TOTALS;
    const int W = LISTING_REAL_WIDTH();
    // A 1PE number needs seven places besides its decimals (sign, leading digit, point and four
    // for the exponent); the eighth keeps a blank between columns. A width of 12 gives 1PE12.4.
    const int D = W - 8;
    const std::string w = std::to_string(W), d = std::to_string(D), w2 = std::to_string(W - 2),
                      w5 = std::to_string(W - 5);

    const std::string source(COEFFICIENT_SOURCE_WORD.trimmed());
    // TABLE_KIND is a float holding a whole number; the added 0.1 keeps a value just below 2 from
    // being cut to 1. A FUNC source of another kind stays in the non-directional layout.
    const int K = static_cast<int>(mk.TABLE_KIND + 0.1f);
    enum Layout { DIRECTIONAL, NON_DIRECTIONAL, REYNOLDS, KC } layout = NON_DIRECTIONAL;
    if (source == "CDIR" || source == "FEM") layout = DIRECTIONAL;
    else if (source == "FUNC" && K == 1) layout = REYNOLDS;
    else if (source == "FUNC" && K == 2) layout = KC;

    // Means of the step over the wet length.
    const float wet = SURFACE_CROSSING.WET_LENGTH;
    // The integrals are values times length, so dividing by the wet length gives a length-weighted
    // mean: 0.6 over 6 m and 1.0 over 2 m give 5.6 / 8 = 0.7. A dry step has wet length 0 and
    // prints zeros.
    auto mean = [&](float integral) { return wet > 0.0f ? integral / wet : 0.0f; };
    const auto& ci = mk.COEFFICIENT_INTEGRALS;
    const float cd1 = mean(ci(1)), cd2 = mean(ci(2)), cd3 = mean(ci(3));
    const float cm1 = mean(ci(4)), cm2 = mean(ci(5)), cm3 = mean(ci(6));
    const float diai = mean(ci(7)), diad = mean(ci(8));
    const float rough = mean(mk.FLOW_NUMBER_SUMS(1));
    // Reynolds or Keulegan-Carpenter number of the drag and of the inertia look-up.
    const float ncd = mean(layout == KC ? mk.FLOW_NUMBER_SUMS(3) : mk.FLOW_NUMBER_SUMS(2));
    const float ncm = mean(layout == KC ? mk.FLOW_NUMBER_SUMS(5) : mk.FLOW_NUMBER_SUMS(4));
    // The A/D ratio of the NewWave coefficients by orbital amplitude (0 where none were used).
    const float a_over_d = mean(LCP_COEFFICIENT_STATE.AD_INTEGRAL);
    // Differs from with_wind: the sea state may carry wind, and so have wind columns in its
    // heading, while its IWBUOY has set the profile index to 0. The row then shows dashes in those
    // columns.
    const bool wind_values = s.WIND_PROFILE_INDEX >= 1;
    const float cdx = mt.WIND_CD(1), cdz = mt.WIND_CD(3), diaw = mt.WIND_DIAMETER;

    ++lines;
    if (lines == 1) {
        std::string titles;
        switch (layout) {
            case DIRECTIONAL:
                titles = with_wind ? "\"CD1  CD2  CD3  CM1  CM2  CM3   CDX  CDZ  DIAW\"" : "\"CD1  CD2  CD3  CM1  CM2  CM3\"";
                break;
            case NON_DIRECTIONAL:
                titles = "\"CDN  CDL  CMN  CML  A/D\"";
                if (with_wind) titles += ",3X,\"CDX   CDZ   DIAW\"";
                break;
            case REYNOLDS:
            case KC:
                titles = layout == REYNOLDS ? "\"CDN  CDL  CMN\",3X,\"ROUGHNUM\",4X,\"RNCD\",6X,\"RNCM\""
                                            : "\"CDN  CDL  CMN\",3X,\"ROUGHNUM\",4X,\"KCCD\",6X,\"KCCM\"";
                if (with_wind) titles += layout == REYNOLDS ? ",3X,\"  CDX   CDZ   DIAW\"" : ",3X,\"  CDX  CDZ  DIAW\"";
                break;
        }
        // Five lines: a blank and the member line, then a blank, the titles and the blank made by
        // the closing slash.
        ADVANCE_LISTING_LINES(5);
        fio::write(lu(), "(/A,I8,A,I4)", "    MEMBER        NO", external_number(), "  SEA-STATE NO", s.ISEA);
        fio::write(lu(), "(/7X,\"STEP NO\",4X,\"PHASE\",6X,\"FX\"," + w2 + "X,\"FY\"," + w2 + "X,\"FZ\"," + w5 +
                             "X,\"DIAI\",6X,\"DIAD\",5X," + titles + "/)");
    }

    const std::string head = "(8X,I4,5X,F6.1,3(1PE" + w + "." + d + "),";
    ADVANCE_LISTING_LINES(1);
    switch (layout) {
        case DIRECTIONAL: {
            // The scale factor 1P stays in force for later fields of a Fortran format, so 0P has
            // to come before the F fields; without it 0.70 would be printed as 7.00.
            std::string f = head + "2(1PE10.4),0P6F5.2";
            // Dashes are literals in the format and take no value from the list, so this row uses
            // the same argument list as one without wind. A change to the number of F fields must
            // be made in the matching write as well.
            if (with_wind && !wind_values) f += ",\"  -----\",\"-----\",\"-----\"";
            if (with_wind && wind_values) f += ",2X,3F5.2";
            f += ")";
            if (with_wind && wind_values)
                fio::write(lu(), f, s.ISTEP, phase, ms.VLOAD(1), ms.VLOAD(2), ms.VLOAD(3), diai, diad, cd1, cd2, cd3,
                           cm1, cm2, cm3, cdx, cdz, diaw);
            else
                fio::write(lu(), f, s.ISTEP, phase, ms.VLOAD(1), ms.VLOAD(2), ms.VLOAD(3), diai, diad, cd1, cd2, cd3,
                           cm1, cm2, cm3);
            break;
        }
        case NON_DIRECTIONAL: {
            // The A/D value is printed when its mean is positive. Otherwise, with wind, a dash
            // group takes its place so that the wind columns do not move into it; without wind the
            // place is left empty.
            const bool ad = a_over_d > 0.0f;
            std::string f = head + "2(1PE10.3),0P4F5.2";
            if (ad) f += ",1PE10.3";
            if (with_wind && !wind_values)
                f += ad ? ",\"  -----\",\"-----\",\"-----\"" : ",\"-----\",\" ----- ----- -----\"";
            if (with_wind && wind_values) f += ad ? ",0P3F5.2" : ",\"-----\",2X,0PF5.2,1X,F5.2,1X,F5.2";
            f += ")";
            if (ad && with_wind && wind_values)
                fio::write(lu(), f, s.ISTEP, phase, ms.VLOAD(1), ms.VLOAD(2), ms.VLOAD(3), diai, diad, cd1, cd2, cm1,
                           cm2, a_over_d, cdx, cdz, diaw);
            else if (ad)
                fio::write(lu(), f, s.ISTEP, phase, ms.VLOAD(1), ms.VLOAD(2), ms.VLOAD(3), diai, diad, cd1, cd2, cm1,
                           cm2, a_over_d);
            else if (with_wind && wind_values)
                fio::write(lu(), f, s.ISTEP, phase, ms.VLOAD(1), ms.VLOAD(2), ms.VLOAD(3), diai, diad, cd1, cd2, cm1,
                           cm2, cdx, cdz, diaw);
            else
                fio::write(lu(), f, s.ISTEP, phase, ms.VLOAD(1), ms.VLOAD(2), ms.VLOAD(3), diai, diad, cd1, cd2, cm1,
                           cm2);
            break;
        }
        case REYNOLDS:
        case KC: {
            std::string f = head + (layout == REYNOLDS ? "2(1PE10.3)" : "2(1PE10.4)") + ",0P3F5.2,F10.5," +
                            (layout == REYNOLDS ? "2(1PE10.2)" : "2G10.2");
            if (with_wind && !wind_values) f += ",\"   -----\",\" -----\",\" -----\"";
            if (with_wind && wind_values) f += ",3X,0PF5.2,1X,F5.2,1X,F5.2";
            f += ")";
            if (with_wind && wind_values)
                fio::write(lu(), f, s.ISTEP, phase, ms.VLOAD(1), ms.VLOAD(2), ms.VLOAD(3), diai, diad, cd1, cd2, cm1,
                           rough, ncd, ncm, cdx, cdz, diaw);
            else
                fio::write(lu(), f, s.ISTEP, phase, ms.VLOAD(1), ms.VLOAD(2), ms.VLOAD(3), diai, diad, cd1, cd2, cm1,
                           rough, ncd, ncm);
            break;
        }
    }
}

// Whether the member is named by an MPRT card at all.
bool member_printed() {
    // The card count is held to the slots of IMPRT, so a count beyond the table cannot be used as
    // an index. A negative first entry marks a slot that does not apply to the member.
    const int n = std::clamp(MEMBER_CARD_COUNTS.MPRT, 0, MAX_MPRT_SLOTS);
    for (int j = 1; j <= n; ++j)
        if (MEMBER_STATE.IMPRT(1, j) >= 0) return true;
    return false;
}

// Step table lines of the step and the missing-coefficient warning.
void step_listing(StepTable& table, float phase, bool with_wind) {
    const SeaStepStateBlock& s = SEA_STEP_STATE;
    const MemberStateBlock& ms = MEMBER_STATE;
    const bool first_pass = RUN_CONTROL.FIRST_PASS == 1;
    if (first_pass && member_printed()) {
        const int n = std::clamp(MEMBER_CARD_COUNTS.MPRT, 0, MAX_MPRT_SLOTS);
        for (int j = 1; j <= n; ++j) {
            const int v1 = ms.IMPRT(1, j), v2 = ms.IMPRT(2, j);
            if (v1 < 0) continue;
            // A 0 stands for any sea state or any step: the pair (0, 5) lists step 5 of every sea
            // state, (2, 0) all steps of sea state 2. Slots are tested independently, so a step
            // matched by two of them is listed twice.
            if ((v1 == 0 || v1 == s.ISEA) && (v2 == 0 || v2 == s.ISTEP)) table.write(phase, with_wind);
        }
    }
    const int opt13 = RUN_CONTROL.OPTI(13);
    // DETL84 sets the flag to 1 at its start, so -1 here was raised by a routine called since.
    // Setting it back to 1 after the warning stops a repeat at the next step unless it is raised
    // again.
    if (MISSING_COEFFICIENT_FLAG == -1 && first_pass && (opt13 == 0 || opt13 == 3)) {
        ADVANCE_LISTING_LINES(4);
        fio::write(lu(), "(/A/A,A,I5,A,I3,A,I3,A,I3/A,A,3F7.3,A,3F7.3)", " *** WARNING FROM DETL84",
                   "     HYDRODYNAMIC COEFFICIENTS WERE NOT SPECIFIED FOR", " MEMBER NO.", external_number(), " STYPE=",
                   s.ISETYP, " INDEX=", s.ISEL, " ISEA=", s.ISEA, "     DEFAULT VALUES WERE USED,", " CD: ", ms.CD1,
                   ms.CD2, ms.CD3, " CM: ", ms.CM1, ms.CM2, ms.CM3);
        MISSING_COEFFICIENT_FLAG = 1;
    }
}

// Failure of one member; the status is kept for the caller.
struct Failure {
    // 0 means no failure, and DETL84's loops run on that test; the first negative status stops the
    // member and becomes the status handed to its caller.
    int status = 0;
    bool crossing = false;
};

bool growth_weight_applies() {
    const MemberStateBlock& ms = MEMBER_STATE;
    return ms.MEMBER_MGRW_POINTS > 0 && SEA_STEP_STATE.IWBUOY < 4 && LOAD_LOGICALS.GENERAL_BEAM_FLAG == 0 &&
           LOAD_COMPONENT_SWITCHES.MGRW_WEIGHT != 0;
}

bool wind_applies() { return LOAD_COMPONENT_SWITCHES.WIND != 0 && SEA_STEP_STATE.WIND_PROFILE_INDEX >= 1; }

// Each load routine's status is tested at once: the first negative one ends the member.
bool call(void (*routine)(int&), Failure& f) {
    int st = 0;
    routine(st);
    if (st < 0) {
        f.status = st;
        return false;
    }
    return true;
}

bool growth_weight(Failure& f) {
    int st = 0, skip = 0;
    MEMBER_DRIVER_CALLEES.MGRW_WEIGHT_LOAD(st, skip);
    if (st < 0) {
        f.status = st;
        return false;
    }
    return true;
}

// The parts of the member at one step along the crossing list (selector 0).
bool load_parts(int clipped_end, Failure& f) {
    MwiaStateBlock& m = MWIA_STATE;
    SeaStepStateBlock& s = SEA_STEP_STATE;
    const MemberStateBlock& ms = MEMBER_STATE;
    const MemberDriverCallees& c = MEMBER_DRIVER_CALLEES;
    const int N = m.N;
    const int parts = N - 1;
    auto wet = [&](int k) { return m.w(k) != 0; };
    // Summed over all wet parts before any load is made, as the step table divides by it. A 20 m
    // member with points 0, 0.3, 0.6, 1 and parts 1 and 3 wet has 6 + 8 = 14 m.
    float wet_length = 0.0f;
    for (int k = 1; k <= parts; ++k)
        if (wet(k)) wet_length += (m.t(k + 1) - m.t(k)) * ms.P1P2;
    SURFACE_CROSSING.WET_LENGTH = wet_length;

    int k = 1;
    for (; k + 1 <= parts; k += 2) {
        MEMBER_END_WET(1) = wet(k) ? -1 : 0;
        MEMBER_END_WET(2) = wet(k + 1) ? -1 : 0;
        // The factor is 1 at a wet end that is the first or last point of the list, and 0 where
        // the end is dry or the wet part stops at an inner point.
        m.END_FACTOR(1) = k == 1 && wet(k) ? 1.0f : 0.0f;
        m.END_FACTOR(2) = k + 1 == parts && wet(k + 1) ? 1.0f : 0.0f;
        const int j = wet(k) ? k : k + 1;
        set_part(j, clipped_end, true);
        // The far end of the dry partner: the point after the wet part when the pair begins wet,
        // the point before it otherwise. Together with XP1 and XP2 it gives the Morison routine
        // both parts of the pair.
        SURFACE_CROSSING.POINT = along(wet(k) ? m.t(j + 2) : m.t(j - 1));
        // IMDRY tells the load routines the kind of part: 0 for a pair crossing the surface, -1
        // for wet throughout and 1 for dry throughout.
        s.IMDRY = 0;
        if (!call(c.MorisonLoads, f)) return false;
        if (wind_applies()) {
            // The geometry is overwritten with the dry part, so this has to follow the Morison
            // call, which needs the wet part.
            set_part(wet(k) ? k + 1 : k, clipped_end, false);
            if (!call(c.MWINLO, f)) return false;
        }
    }
    if (k == parts) {   // an odd number of parts: the last one alone
        if (wet(k)) {
            MEMBER_END_WET(1) = MEMBER_END_WET(2) = -1;
            m.END_FACTOR(1) = parts == 1 ? 1.0f : 0.0f;
            m.END_FACTOR(2) = 1.0f;
            s.IMDRY = -1;
            // A member that is wet from end to end and not clipped keeps the geometry that restore
            // put back at the start of the step; otherwise the ends are worked out from the list.
            if (parts != 1 || clipped_end != 0) set_part(k, clipped_end, false);
            if (!call(c.MorisonLoads, f)) return false;
        } else {
            set_part(k, clipped_end, false);
            s.IMDRY = 1;
            if (growth_weight_applies() && !growth_weight(f)) return false;
            if (wind_applies() && !call(c.MWINLO, f)) return false;
        }
    }
    return true;
}

// The whole member dry at the step.
bool load_dry_member(Failure& f) {
    MemberStateBlock& ms = MEMBER_STATE;
    MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    SEA_STEP_STATE.IMDRY = 1;
    if (growth_weight_applies() && !growth_weight(f)) return false;
    if (wind_applies()) {
        // MWINLO gets the member from P1 to P2, whatever part the kept geometry describes.
        mk.XP1 = ms.P1;
        mk.XP2 = ms.P2;
        ms.EXPOSED_LENGTH = ms.P1P2;
        ms.DIST1 = ms.DIST2 = 0.0f;
        if (!call(MEMBER_DRIVER_CALLEES.MWINLO, f)) return false;
    }
    return true;
}

// The part of the member kept after the sea-bed clipping, restored at every step.
struct KeptPart {
    Vec3 XP1{}, XP2{};
    float exposed = 0.0f, dist1 = 0.0f, dist2 = 0.0f;
    int clipped_end = 0;
};

void restore(const KeptPart& kept, int position_class) {
    MemberStateBlock& ms = MEMBER_STATE;
    MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    mk.XP1 = kept.XP1;
    mk.XP2 = kept.XP2;
    ms.EXPOSED_LENGTH = kept.exposed;
    ms.DIST1 = kept.dist1;
    ms.DIST2 = kept.dist2;
    SEA_STEP_STATE.IMDRY = position_class;
}

// One step of the sea state; false on a failure.
bool run_step(const KeptPart& kept, int position_class, int selector, Failure& f) {
    MemberStateBlock& ms = MEMBER_STATE;
    MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    MwiaStateBlock& m = MWIA_STATE;
    const MemberDriverCallees& c = MEMBER_DRIVER_CALLEES;

    // Loads, moments and coefficient sums gather over the parts of one step, so they are cleared
    // before any early return; a dry step would otherwise repeat the previous step's values.
    ms.VLOAD = Vec3{};
    ms.VMOMT = Vec3{};
    mk.COEFFICIENT_INTEGRALS = Table1<float, 8>{};
    mk.FLOW_NUMBER_SUMS = Table1<float, 5>{};
    LCP_COEFFICIENT_STATE.AD_INTEGRAL = 0.0f;
    restore(kept, position_class);
    SURFACE_CROSSING.WET_LENGTH = 0.0f;

    if (position_class == 1) return load_dry_member(f);

    MEMBER_END_WET(1) = MEMBER_END_WET(2) = -1;
    // The starting list is one wet part over the whole member. It is used as it stands when the
    // member stays below the trough, since no crossing search is then made.
    m.N = 2;
    m.NPARTS = 1;
    m.T.assign({0.0f, 1.0f});
    m.W.assign({1});
    MWIA_SET_TIME(ms.TIME);
    int st = 0;
    c.MWIA_SAMPLE_SURFACE(selector, st);
    if (st < 0) {
        f.status = st;
        return false;
    }
    // Tests the shared IMDRY after sampling and not the position class passed in, so a value
    // changed while sampling the surface takes effect.
    if (SEA_STEP_STATE.IMDRY == 0) {
        if (selector == 0) {
            st = 0;
            c.MWIA_FIND_CROSSINGS(st);
            if (st < 0) {
                // The routine's own status is dropped: every crossing failure is reported as -2
                // with the extra explanation lines.
                f = Failure{-2, true};
                return false;
            }
            // One part, and it is dry: the member lies within reach of the crest but is above the
            // surface at this moment.
            if (m.N == 2 && m.w(1) == 0) return load_dry_member(f);
        } else if (selector > 0) {
            int notexp = 0;
            st = 0;
            c.WINT84(0, notexp, st);
            if (st < 0) {
                f = Failure{-2, true};
                return false;
            }
            if (notexp == 1) return load_dry_member(f);
        }
    }
    if (selector == 0) {
        // The list starts out running from 0 to 1, so a clipped end is moved to its fraction of
        // the full length. With P1P2 = 20, DIST1 = 5 gives a first point at 0.25, and DIST2 = 4
        // gives a last point at 0.8.
        if (kept.clipped_end == 1) m.t(1) = kept.dist1 / ms.P1P2;
        if (kept.clipped_end == 2) m.t(m.N) = 1.0f - kept.dist2 / ms.P1P2;
        return load_parts(kept.clipped_end, f);
    }
    if (selector > 0) {
        // The end opposite the wet one, P2 when end 1 is wet and P1 otherwise. This route has no
        // crossing list, so the wet length is the exposed length in the member state.
        SURFACE_CROSSING.POINT = MEMBER_END_WET(1) != 0 ? ms.P2 : ms.P1;
        SURFACE_CROSSING.WET_LENGTH = ms.EXPOSED_LENGTH;
        m.END_FACTOR(1) = m.END_FACTOR(2) = 1.0f;
        return call(c.MorisonLoads, f);
    }
    return true;
}

// Checks the load-record counter against the step totals and the record marks.
bool counter_fits(int counter) {
    if (counter < 1 || counter > STEP_LOAD_ENTRIES) {
        runtime::write_limit_error("STEP_LOAD_TOTALS", static_cast<int>(STEP_LOAD_ENTRIES), counter);
        return false;
    }
    if (RUN_CONTROL.WRITE_LOADS > 0 && counter > DEPTH_RECORD_MARKS.MARK.rows) {
        runtime::write_limit_error("DEPTH_RECORD_MARKS", static_cast<int>(DEPTH_RECORD_MARKS.MARK.rows), counter);
        return false;
    }
    return true;
}

}  // namespace

// Adds the member's loads to STEP_LOAD_TOTALS as the steps go. A negative status therefore leaves
// the steps before the failure in the totals; nothing is taken back.
void DETL84(int& status) {
    status = 0;
    MemberStateBlock& ms = MEMBER_STATE;
    MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    SeaStepStateBlock& s = SEA_STEP_STATE;
    LcpCoefficientStateBlock& lcp = LCP_COEFFICIENT_STATE;
    const MemberDriverCallees& c = MEMBER_DRIVER_CALLEES;
    const auto& sea = SEA_STATE_LIST.COL;
    auto& wave = DETERMINISTIC_WAVE_TABLE.WAVE;

    // The member's kept load-point values serve its own sea states only.
    struct KeptValuesEnd {
        // The destructor runs on every return, the failure return included, so the next user of
        // the constants does not find this member's values still marked as kept.
        ~KeptValuesEnd() { DETERMINISTIC_MEMBER_CONSTANTS.keep = false; }
    } kept_values_end;

    trace_entry();
    MISSING_COEFFICIENT_FLAG = 1;
    // Valid wave rows start at 1, so 0 makes the first active sea state read its row; later sea
    // states with the same row reuse H, T and the wave length.
    s.IW = 0;
    s.ISTAT = 0;
    int counter = 0;
    Failure f;
    // 0 selects the crossing list, which can hold several wet and dry parts; a positive value
    // selects the large-cylinder route through WINT84, with one exposed part.
    const int selector = TANK_PARAMETERS.ACTIVE;
    const float swl = WATER_DEPTH_STATE.DEPTH;

    const int nsea = NUMBER_OF_SEA_STATES;
    // Both bounds are tested before the loop uses them as indices into LOAD_CASE_LAYOUT. Setting
    // the status skips the loop and leads to the common error exit.
    if (nsea > MAX_SEA_STATES || IDPTH < 1 || IDPTH > MAX_DEPTHS) {
        if (nsea > MAX_SEA_STATES) runtime::write_limit_error("SEA_STATE_LIST", MAX_SEA_STATES, nsea);
        else runtime::write_limit_error("LOAD_CASE_LAYOUT", MAX_DEPTHS, IDPTH);
        f.status = -1;
    }
    int isea = 1;
    for (; f.status == 0 && isea <= nsea; ++isea) {
        // A sea state that is not active takes no rows: the counter stays where it is.
        if (LOAD_CASE_LAYOUT.RUNNING(IDPTH, isea) < 1) continue;
        s.ISEA = isea;
        s.ISTAT = 0;
        const int iw = sea.I(isea, 1);
        if (iw < 1 || iw > MAX_DISTINCT_WAVES) {
            runtime::write_limit_error("DETERMINISTIC_WAVE_TABLE", MAX_DISTINCT_WAVES, iw);
            f.status = -1;
            break;
        }
        if (iw != s.IW) {
            s.IW = iw;
            // The table holds this code as a float; rounding, unlike truncation, keeps a value
            // just below 9 at 9.
            s.IWTHE = static_cast<int>(std::lround(wave(iw, 1)));
            ms.H = wave(iw, 4);
            ms.T = wave(iw, 5);
            KEPT.L = wave(iw, 13);
        }
        if (s.IWTHE == 1) c.MACCAMY_FUCHS_APPLIES(RUN_CONTROL.OPTI(4), ms.DIA, ms.THETA, ms.MACCAMY_FUCHS_FLAG);
        else ms.MACCAMY_FUCHS_FLAG = 0;

        // Position of the member against crest and trough.
        float crest_height = wave(iw, 12), trough_depth = wave(iw, 11);
        const float crest = swl + crest_height, trough = swl - trough_depth;
        s.IMDRY = 0;
        int position_class = 0;
        // With still water at 30, crest 6 and trough 4, a member with both ends at 36 or higher is
        // dry at all steps (1), and one with both at 26 or lower is wet at all steps (-1).
        // Anything between is 0 and needs the surface at each step.
        if (selector == 0) {
            if (ms.P1(3) >= crest && ms.P2(3) >= crest) position_class = 1;
            else if (ms.P1(3) <= trough && ms.P2(3) <= trough) position_class = -1;
        }

        // Wave, time and direction of the sea state.
        SET_SEA_STATE_QUERY_FIELDS(isea);
        const int mode = sea.I(isea, 4);
        const float start = sea.R4(isea, 5), step = sea.R4(isea, 6);
        float T0 = 0.0f, DELTAT = 0.0f;
        // Start and step are degrees of phase in mode 1, times in mode 2 and distances along the
        // wave in mode 3. With T = 12, a start of 90 and a step of 30 degrees give T0 = 3 and
        // DELTAT = 1. A zero wave length leaves both at 0.
        if (mode == 1) {
            T0 = start / 360.0f * ms.T;
            DELTAT = step / 360.0f * ms.T;
        } else if (mode == 2) {
            T0 = start;
            DELTAT = step;
        } else if (mode == 3 && KEPT.L != 0.0f) {
            T0 = start / KEPT.L * ms.T;
            DELTAT = step / KEPT.L * ms.T;
        }
        s.NSTEP = sea.I(isea, 7);
        const float beta = lcp.BETA;
        const int angle_mode = RUN_CONTROL.API_VALUES(2);
        // In degrees. With THETA at 30 degrees, mode 0 gives 60, and so does mode 1 when beta
        // equals PHI; with beta at right angles to PHI mode 1 gives 0. Other modes leave the angle
        // unchanged.
        if (angle_mode == 0) lcp.WAKE_ANGLE = 90.0f - std::abs(ms.THETA * RAD_TO_DEG);
        else if (angle_mode == 1)
            lcp.WAKE_ANGLE = std::abs(std::asin(std::cos(beta - ms.PHI) * std::cos(ms.THETA))) * RAD_TO_DEG;
        s.IWBUOY = sea.I(isea, 9);
        set_component_switches(s.IWBUOY);
        LOAD_LOGICALS.CALM_SEA = s.IWTHE == 9 ? -1 : 0;

        // With the large cylinder the crest and trough come from the sea state's surface table.
        if (selector >= 1 && isea <= WAVE_SURFACE_TABLES.NSEA) {
            float hi = WAVE_SURFACE_TABLES.elevation(1, isea), lo = hi;
            for (int p = 2; p <= SURFACE_POINTS; ++p) {
                hi = std::max(hi, WAVE_SURFACE_TABLES.elevation(p, isea));
                lo = std::min(lo, WAVE_SURFACE_TABLES.elevation(p, isea));
            }
            crest_height = hi;
            trough_depth = std::abs(lo);
        }
        MWIA_SET_MEMBER(std::span<const float, 3>(ms.P1.data(), 3), std::span<const float, 3>(ms.P2.data(), 3),
                        crest_height, trough_depth, ms.T, KEPT.L, beta, swl);
        int st = 0;
        c.MWIA_MEMBER_GEOMETRY(st);
        if (st < 0) {
            f.status = st;
            break;
        }

        // The member part, clipped at the sea bed unless it lies above the crest.
        mk.XP1 = ms.P1;
        mk.XP2 = ms.P2;
        ms.EXPOSED_LENGTH = ms.P1P2;
        ms.DIST1 = ms.DIST2 = 0.0f;
        s.IMDRY = position_class;
        // Cleared for every sea state because BINT84 is not called for a member above the crest; a
        // clipped end left from the previous sea state would otherwise get into the kept part.
        LOAD_LOGICALS.SEABED_CONTACT = 0;
        LOAD_LOGICALS.SEABED_CLIPPED_END = 0;
        if (position_class != 1) {
            st = 0;
            c.BINT84(st);
            if (st < 0) {
                f.status = st;
                break;
            }
        }
        const KeptPart kept{mk.XP1, mk.XP2, ms.EXPOSED_LENGTH, ms.DIST1, ms.DIST2, LOAD_LOGICALS.SEABED_CLIPPED_END};

        const bool wind_sea = sea.I(isea, 18) >= 1;
        if (s.IWBUOY != 2 && s.IWBUOY != 3 && s.IWBUOY != 6 && wind_sea) {
            s.WIND_PROFILE_INDEX = sea.I(isea, 18);
            s.WIND_METHOD = sea.I(isea, 19);
        } else {
            s.WIND_PROFILE_INDEX = 0;
            s.WIND_METHOD = 0;
        }
        trace_sea_state(T0, DELTAT);

        // The steps of this sea state may share what does not change from step to step.
        DETERMINISTIC_MEMBER_CONSTANTS.start_sea_state();
        StepTable table;
        for (s.ISTEP = 1; s.ISTEP <= s.NSTEP; ++s.ISTEP) {
            // ISTAT counts within the sea state, the counter over all active ones. Both depend on
            // sea data and not on the member, so each member adds a given step to the same row.
            ++s.ISTAT;
            ++counter;
            if (!counter_fits(counter)) {
                f.status = -1;
                break;
            }
            if (RUN_CONTROL.WRITE_LOADS > 0) DEPTH_RECORD_MARKS.CURRENT = counter;
            // Computed from the step number instead of adding DELTAT each time, so rounding does
            // not build up. With T0 = 3 and DELTAT = 1, step 4 is at 6, which for T = 12 is phase
            // 180.
            ms.TIME = static_cast<float>(s.ISTEP - 1) * DELTAT + T0;
            // Reduced to one turn: time 15 with T = 12 gives 450 and so 90. A negative time keeps
            // its sign. The test on T prevents a division by zero.
            const float phase = s.IWTHE == 9 || ms.T == 0.0f ? 0.0f : std::fmod(360.0f * ms.TIME / ms.T, 360.0f);

            if (!run_step(kept, position_class, selector, f)) break;
            step_listing(table, phase, wind_sea);

            for (int k = 1; k <= 3; ++k) {
                // Forces go to columns 1 to 3 and moments to 4 to 6, added to what the row already
                // holds from other members.
                STEP_LOAD_TOTALS.L(counter, k) += ms.VLOAD(k);
                STEP_LOAD_TOTALS.L(counter, k + 3) += ms.VMOMT(k);
            }
            // Wind method 1 takes three rows per step, the loads above going to the first. Three
            // steps starting at row 1 use rows 1, 4 and 7, and the next sea state begins at 10.
            if (s.WIND_METHOD == 1) {
                s.ISTAT += 2;
                counter += 2;
            }
        }
    }
    if (f.status != 0) {
        error_exit(f.status, f.crossing);
        status = f.status;
        return;
    }
    // After a full loop this is one past the last sea state, as a Fortran DO variable would be,
    // and the exit trace prints that value.
    s.ISEA = isea;
    trace_exit();
}

}  // namespace tuvel
