// The hydrodynamic data check: summary of the hydrodynamic data set, its checks, and the
// coefficient source priority it fixes for the member load integration. This file holds the
// routine's frame, the member-range table layout, the coefficient source priority and the
// sections of the API card, the depth table and the diameter tables.
#include "datacheck/hydrodynamic_data_check.hpp"

#include <cmath>
#include <string>
#include <string_view>

#include "datacheck/data_check_summaries.hpp"
#include "state/deck/card_counts.hpp"
#include "runtime/card_values.hpp"
#include "state/deck/coefficient_tables.hpp"
#include "state/deck/hydrodynamic_cards.hpp"
#include "state/run/listing_control.hpp"
#include "state/deck/member_card_counts.hpp"
#include "state/run/run_control.hpp"
#include "platform/fortran_io.hpp"

namespace tuvel {

namespace hydro_check {

namespace {

using summary::error;
using summary::info;
using summary::message;
using summary::reserve;


// Explains the API options in the listing and reports sources used beside them. The signs of the
// three API values act as switches; CDRG and CMAS cards give warnings, while SEAF or SEAS cards
// set the error flag.
void api_card(int& LOGERR) {
    const RunControlBlock& rc = RUN_CONTROL;
    info(4, "(/A//)", "    DRAG AND INERTIA COEFFICIENTS ARE CALCULATED  ACCORDING TO API RP 2A-WSD.");
    if (rc.API_VALUES(1) < 0) info(1, "(A)", "    DOPPLER EFFECTS ARE NEGLECTED.");
    // Three cases follow from the sign: negative switches the wake adjustment off, zero measures
    // the angle from the vertical, and positive measures it from the orbital plane.
    const int wake = rc.API_VALUES(2);
    if (wake < 0) {
        info(2, "(A/)", "    COEFFICIENTS ARE NOT ADJUSTED FOR  WAKE ENCOUNTER EFFECTS.");
    } else {
        info(2, "(A,F3.0,A/)", "    COEFFICIENTS FOR MEMBERS WITHIN ", rc.API_REAL,
             wake > 0 ? " DEGREES OF THE WAVEKINEMATICS ORBITAL PLAN ARE ADJUSTED FOR WAKE ENCOUNTER EFFECTS."
                      : " DEGREES OF THE VERTICAL ARE ADJUSTED FOR WAKE ENCOUNTER EFFECTS.");
    }
    // The remark on current makes sense only while the wake adjustment is active, hence the second
    // condition.
    if (rc.API_VALUES(3) < 0 && wake >= 0) {
        info(2, "(A/)", "    THE WAKE ENCOUNTER AMPLIFICATION FACTOR IS NOT ADJUSTED DUE TO CURRENT.");
    }
    constexpr std::string_view OVERRIDE =
        " BY DEFAULT WILL OVERRIDE MORISON COEFFICIENTS CALCULATED BY API FOR ALL MEMBERS.";
    if (COEFFICIENT_TABLES.CDRG.NCARDS > 0) {
        message(2, "(A/A,A)", "    WARNING: CDRG IS USED TOGETHER WITH API.",
                "             MORISON COEFFICIENTS CALCULATED BY CDRG", OVERRIDE);
    }
    if (COEFFICIENT_TABLES.CMAS.NCARDS > 0) {
        message(3, "(/A/A,A)", "    WARNING: CMAS IS USED TOGETHER WITH API.",
                "             MORISON COEFFICIENTS CALCULATED BY CMAS", OVERRIDE);
    }
    // Frequency-domain and time-simulation seas are both refused, because the API option applies
    // to deterministic waves.
    if (CARD_COUNTS.SEAF > 0 || CARD_COUNTS.SEAS > 0) {
        error(LOGERR, 2, "(/A)",
              "    *** ERROR: THE API COMMAND IS ONLY APPLICABLE FOR DETERMINISTIC WAVE LOAD ANALYSIS *** ");
    }
}

// Prints the depth-dependent coefficients and notes on the way whether any row has longitudinal
// drag. Without rows it returns before the heading.
void depth_table(int& LOGERR) {
    const HydrodynamicCardsBlock& h = HYDRODYNAMIC_CARDS;
    const int n = summary::rows_within("COEF", h.NCOEF, static_cast<int>(h.COEF.rows()), LOGERR);
    if (n < 1) return;
    info(5, "(/A//A/)", "    DRAG AND INERTIA COEFFICIENTS AS FUNCTION OF DEPTH ARE GIVEN BY:",
         "    BETWEEN ELEVATIONS     Z1   AND   Z2         CDN         CDL         CMN    ");
    bool longitudinal = false;
    for (int i = 1; i <= n; ++i) {
        bool large = false;
        // F11.3 has room for 1000000.000 but not for the same number with a minus sign, so from a
        // magnitude of 1.0e6 the whole row switches to exponent form. Both forms are equally wide,
        // which keeps the columns in line.
        for (long j = 1; j <= 5; ++j) large = large || std::fabs(h.COEF(i, j)) >= 1.0e6f;
        info(1, large ? "(19X,5(1X,E11.4))" : "(19X,5(1X,F11.3))", h.COEF(i, 1), h.COEF(i, 2), h.COEF(i, 3),
             h.COEF(i, 4), h.COEF(i, 5));
        // Column 4 is CDL in the heading. The finding is collected over all rows so that the
        // warning appears once, after the table.
        if (h.COEF(i, 4) != 0.0f) longitudinal = true;
    }
    // The warning concerns the loads interface files, so it is tied to ILFSAV being positive.
    if (longitudinal && RUN_CONTROL.ILFSAV > 0) longitudinal_drag_warning();
    info(1, "(A)", "");
}

// Prints the CDIA and CDFN tables independently of each other and reports an error when both are
// present, since only one kind of diameter table may apply.
void diameter_tables(int& LOGERR) {
    const HydrodynamicCardsBlock& h = HYDRODYNAMIC_CARDS;
    if (h.NCDIA > 0) {
        reserve(-7);
        info(5, "(/A//A/)", "    DRAG AND INERTIA COEFFICIENTS AS FUNCTION OF MEMBER DIAMETER ARE GIVEN BY:",
             "    MEMBER DIAMETER     CDN        CMN");
        const int limit = static_cast<int>(h.CDIA.rows());
        // A CDIA card fills two table rows, so three cards occupy rows 1 to 6.
        int n = summary::rows_within("CDIA", 2 * h.NCDIA, limit, LOGERR);
        // When the last card gives only one diameter its second row is all zero and is dropped:
        // three cards then print five rows. The test is left out when the table was too small,
        // because row n is then not the second row of the last card.
        if (2 * h.NCDIA <= limit && h.CDIA(n, 1) == 0.0f && h.CDIA(n, 2) == 0.0f && h.CDIA(n, 3) == 0.0f) --n;
        for (int i = 1; i <= n; ++i) info(1, "(4X,3F12.3)", h.CDIA(i, 1), h.CDIA(i, 2), h.CDIA(i, 3));
        info(1, "(A)", "");
    }
    if (h.NCDFN > 0) {
        reserve(-7);
        info(5, "(/A//A/)",
             "    DRAG AND INERTIA COEFFICIENTS AS FUNCTION OF MEMBER DIAMETER, FOR FOULED AND NON-FOULED MEMBERS, "
             "ARE GIVEN BY:",
             "    MEMBER DIAMETER     CDNF       CDLF        CMNF        CMLF        CDNNF       CDLNF       CMNNF"
             "       CMLNF");
        const int n = summary::rows_within("CDFN", h.NCDFN, static_cast<int>(h.CDFN.rows()), LOGERR);
        for (int i = 1; i <= n; ++i) {
            info(1, "(4X,9F12.3)", h.CDFN(i, 1), h.CDFN(i, 2), h.CDFN(i, 3), h.CDFN(i, 4), h.CDFN(i, 5),
                 h.CDFN(i, 6), h.CDFN(i, 7), h.CDFN(i, 8), h.CDFN(i, 9));
        }
        info(1, "(A)", "");
        if (h.NCDIA > 0) {
            error(LOGERR, 3, "(/A/A)", CONFLICT,
                  "               CDIA AND CDFN CARDS CAN NOT BE  APPLIED SIMULTANEOUSLY *** ");
        }
    }
}

// True when a SPEC or SPEX card gives a positive CDN, CDL, CMN or CML.
bool individual_coefficients_given(int& LOGERR) {
    const HydrodynamicCardsBlock& h = HYDRODYNAMIC_CARDS;
    const int n = summary::rows_within("SPEC", MEMBER_CARD_COUNTS.SPEC, MAX_RANGE_CARDS, LOGERR);
    // Stops at the first positive value in columns 7 to 10; zero and negative entries do not count
    // as given.
    for (int i = 1; i <= n; ++i) {
        for (long j = 7; j <= 10; ++j) {
            if (h.SPEC(i, j) > 0.0f) return true;
        }
    }
    return false;
}

// Code of a coefficient source name (0 for none).
int source_code(const FText<10>& name) {
    // The position in this list fixes the code, 1 to 6, and the cases of the switch in
    // source_priority follow it. Reordering the names would change both the stored codes and the
    // printed rows.
    static constexpr const char* SOURCES[] = {"FEM", "API", "COEF", "FUNC", "SPEC", "CDIR"};
    for (int c = 1; c <= 6; ++c) {
        if (name == SOURCES[c - 1]) return c;
    }
    return 0;
}

// Moves the source named by a CPRI card to priority 1 (slot 6), the later sources up by one; false
// when the name is no source.
bool give_top_priority(Table1<FText<10>, 12>& slots, const FText<10>& name) {
    // Slot 6 is the highest priority, so the search covers the five slots below it. With FEM, API,
    // COEF, FUNC, SPEC, CDIR and the name COEF, slots 4 to 6 move down by one and the result is
    // FEM, API, FUNC, SPEC, CDIR, COEF.
    for (int i = 1; i <= 5; ++i) {
        if (slots(i) != name) continue;
        // The slots are copied in ascending order so that each is read before it is overwritten.
        for (int k = i; k <= 5; ++k) slots(k) = slots(k + 1);
        slots(6) = name;
        return true;
    }
    // A name already in slot 6 is valid and needs no move; anything else is unknown, and the order
    // stays unchanged.
    return slots(6) == name;
}

}  // namespace

void longitudinal_drag_warning() {
    message(4, "(//A/A)", " *** WARNING : LONGITUDINAL DRAG COEFFICIENT DEFINED ",
            "               LONGITUDINAL DRAG FORCES ARE NOT TRANSFERRED TO THE LOADS INTERFACE FILES");
}

void api_depth_diameter(int& LOGERR) {
    reserve(-14);
    info(4, "(//A/1X,A)", " HYDRODYNAMIC COEFFICIENTS:", std::string(26, '-'));
    if (RUN_CONTROL.API_FLAG == 1) api_card(LOGERR);
    depth_table(LOGERR);
    diameter_tables(LOGERR);
}

void no_coefficient_cards() {
    const HydrodynamicCardsBlock& h = HYDRODYNAMIC_CARDS;
    // Any of these sources gives coefficients by a general rule, so no hint about the interface
    // file is needed.
    if (RUN_CONTROL.API_FLAG == 1 || h.NCDIA > 0 || h.NCOEF > 0 || COEFFICIENT_TABLES.CDRG.NCARDS > 0 ||
        COEFFICIENT_TABLES.CMAS.NCARDS > 0 || h.NCDFN > 0) {
        return;
    }
    // Without SPEC and CDIR too, the run relies wholly on the interface file and gets an
    // information message; with one of them it gets a warning that the data may be incomplete.
    // Neither case sets an error.
    if (MEMBER_CARD_COUNTS.SPEC < 1 && h.NCDIR < 1) {
        info(3, "(/A/A)", "    *** INFO: HYDRODYNAMIC COEFFICIENTS HAVE NOT BEEN SPECIFIED BY THE TUVEL ANALYSIS",
             "        CONTROL DATA. ENSURE THAT THE COEFFICIENTS ARE SPECIFIED ON THE QORVA INTERFACE FILE *** ");
    } else {
        message(4, "(/A/A/A)",
                "    *** WARNING: HYDRODYNAMIC COEFFICIENTS ARE ONLY SPECIFIED ON CARD TYPE SPEC/CDIR THROUGH THE",
                "        TUVEL ANALYSIS CONTROL DATA. BE SURE THAT ANY LACKING INFORMATION IS GIVEN ON THE",
                "        QORVA INTERFACE FILE *** ");
    }
}

// Applies the CPRI cards to the source order, then stores the code of each slot for later use and
// prints the resulting table. The stored codes follow the slots, so they must be taken after the
// last card has been applied.
void source_priority(int& LOGERR) {
    HydrodynamicCardsBlock& h = HYDRODYNAMIC_CARDS;
    reserve(1);
    reserve(-15);
    info(0, "(//A/1X,A//A/)", " PRIORITY OF SPECIFIED HYDRODYNAMIC COEFFICIENTS (1 IS HIGHEST):", std::string(63, '-'),
         "    SPECIFICATION WITH HIGHER PRIORITY WILL SUPERSEDE ANY OTHER COEFFICIENTS SPECIFIED.");
    // Slots 1 to 6 hold the order itself and slots 7 to 12 the names from the cards, hence the
    // limit of six.
    const int cards = summary::rows_within("CPRI", h.NCPRI, 6, LOGERR);
    // Each card moves its source to the top, so the last card wins: COEF followed by API leaves
    // API at priority 1 and COEF at 2.
    for (int k = 1; k <= cards; ++k) {
        // A copy is taken, so the name does not depend on the list while its slots are being
        // shifted.
        const FText<10> name = h.SET_KIND_LIST(6 + k);
        if (!give_top_priority(h.SET_KIND_LIST, name)) {
            error(LOGERR, 2, "(A,A10/)", " *** ERROR: ILLEGAL TYPE ON CARD CPRI : ", name);
        }
    }
    info(0, "(A)",
         h.NCPRI > 0 ? "    THE PRIORITY HIERARCHY IS MODIFED."
                     : "    THE PRIORITY HIERARCHY IS  N O T  MODIFED. DEFAULT HIERARCHY WILL BE USED.");
    info(0, "(/A/A)", "    OPTION FOR SPECIFICATION     CPRI-TYPE     PRIORITY     GIVEN ON TUVEL INPUT FILE",
         "    ------------------------     ---------     --------     -------------------------");
    const CoefficientTable& drag = COEFFICIENT_TABLES.CDRG;
    const auto yes = [](bool given) { return given ? "YES" : "NO "; };
    // Determined once before the loop, as it searches the SPEC cards and may report a row limit.
    const bool individual = individual_coefficients_given(LOGERR);
    for (int k = 1; k <= 6; ++k) {
        const FText<10>& source = h.SET_KIND_LIST(k);
        const int code = source_code(source);
        COEFFICIENT_SOURCE_CODES(k) = code;
        // Turns the slot into the printed rank: slot 6 becomes 1 and slot 1 becomes 6.
        const int priority = 7 - k;
        const auto row = [&](std::string_view option, std::string_view given) {
            info(0, "(4X,A24,5X,A10,5X,I5,7X,A3)", FText<24>(option), source, priority, given);
        };
        switch (code) {
            case 1: row("INPUT INTERFACE FILE", "---"); break;
            case 2: row("API", yes(RUN_CONTROL.API_FLAG == 1)); break;
            case 3: row("VERTICAL POSITION", yes(h.NCOEF > 0)); break;
            case 4:
                // One source covers three kinds of table, so its rows share the same priority. The
                // two rows below look at the drag table alone.
                row("DIAMETER", yes(h.NCDIA > 0 || h.NCDFN > 0));
                row("KC. NUMBER", yes(drag.NCARDS > 0 && drag.TYPE == 2));
                row("RN. NUMBER", yes(drag.NCARDS > 0 && drag.TYPE == 1));
                break;
            case 5: row("INDIVIDUAL", yes(individual)); break;
            case 6: row("DIRECTIONAL", yes(h.NCDIR > 0)); break;
            // A name that is no known source has code 0, which is stored but gives no row.
            default: break;
        }
    }
    reserve(15);
    reserve(7);
}

void member_axes_warning() {
    message(13, "(1X,A/14X,A/14X,A/14X,A//14X,A/14X,A//14X,A/14X,A/14X,A/14X,A/14X,A)",
            "*** WARNING: DIRECTIONAL DEPENDENT COEFFICIENTS GIVEN THROUGH THE TUVEL ANALYSIS CONTROL DATA, MUST BE",
            "SPECIFIED RELATIVE TO THE AXES OF THE MEMBER LOCAL COORDINATE SYSTEM USED IN TUVEL. THIS",
            "COORDINATE SYSTEM IS NOT NECESSARILY CORRESPONDING TO THE ONE DEFINED IN THE PREPROCESSOR ",
            "HAVING CREATED THE MODEL.",
            "THE RELATION BETWEEN THE LOCAL COORDINATE SYSTEM IN TUVEL AND THE LOCAL COORDINATE SYSTEM",
            "IN THE QORVA PREPROCESSORS IS:", "   TUVEL         PREPROCESSOR", "   -----         ------------",
            "     x               -y", "     y                x", "     z                z");
}

// Turns the raw card fields into integers. Step and index become 1 when left at zero, so a range
// always advances; member 0 is kept, because member_range_format reads it as a range given by set
// name.
MemberRange member_range(float member, float through, float step, float type, float index, const FText<8>& set) {
    const auto one_for_zero = [](int v) { return v == 0 ? 1 : v; };
    MemberRange r;
    r.member = card_int_plus_tenth(member);
    r.through = card_int_plus_tenth(through);
    r.step = one_for_zero(card_int_plus_tenth(step));
    r.type = card_int_plus_tenth(type);
    r.index = one_for_zero(card_int_plus_tenth(index));
    r.set = set;
    return r;
}

void member_table_page_fit(int n) {
    if (n < 1) {
        reserve(-6);
    } else if (static_cast<long long>(n) + 12 + LISTING_CONTROL.NLINE >= LISTING_CONTROL.LINES_PER_PAGE) {
        reserve(100);
    }
}

// The titles are appended to the second heading line, so they must line up with the tail that the
// caller gives to member_range_format.
void member_range_heading(std::string_view titles) {
    info(5, "(/A/A,A/A/)", "                              BY       OF      AND ACTUAL",
         "    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT SUP.ELEMENT", titles,
         "    ( OR SETNAME )            OF      TYPE       INDEX");
}

// Chooses the format by how the range is given: a set name, a range, or a single member. The item
// count differs: a range needs five values before the tail, the other two need three. In each form
// type and index end at columns 41 and 52, which keeps mixed rows aligned.
std::string member_range_format(const MemberRange& r, std::string_view tail) {
    std::string head;
    // Tested first, so a set row ignores whatever the through field holds.
    if (r.member == 0) {
        head = "(4X,A8,21X,I8,3X,I8";
    } else if (r.through != 0) {
        head = "(1X,I8,6X,I8,1X,I8,1X,I8,3X,I8";
    } else {
        head = "(1X,I8,24X,I8,3X,I8";
    }
    // The tail is given without a leading comma: "3F8.3" becomes ",3F8.3)" at the end of the
    // format, and an empty tail just closes the bracket.
    if (!tail.empty()) head += "," + std::string(tail);
    return head + ")";
}

}  // namespace hydro_check

// Runs the sections in listing order, passing one error flag by reference so that a failed section
// does not keep the rest from reporting. The flag is not reset here, so an error already set on
// entry is not cleared by this routine itself. The data-check switch is only handed to the entry
// trace.
void SHYD81(int& data_check_only, int& input_error) {
    const int& LOGCHK = data_check_only;
    int& LOGERR = input_error;
    summary::trace_entry("SHYD81", "    WITH INPUT PARAMETERS:", LOGCHK, false);
    hydro_check::api_depth_diameter(LOGERR);
    hydro_check::reynolds_kc_tables(LOGERR);
    hydro_check::no_coefficient_cards();
    hydro_check::special_api_members(LOGERR);
    hydro_check::marine_growth(LOGERR);
    hydro_check::marine_growth_by_members(LOGERR);
    hydro_check::wave_direction_coefficients(LOGERR);
    hydro_check::special_members(LOGERR);
    hydro_check::buoyancy_areas(LOGERR);
    hydro_check::directional_members(LOGERR);
    hydro_check::source_priority(LOGERR);
    hydro_check::added_mass(LOGERR);
    hydro_check::air_drag(LOGERR);
    hydro_check::kinematics_factor(LOGERR);
    summary::trace_exit("SHYD81", LOGERR);
}

}  // namespace tuvel
