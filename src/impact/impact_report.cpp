// Impact report and member printout. Every line starts with 4 blanks; labels are right-justified
// in their fields. Neither listing reserves lines with the page control.
#include "impact/impact_report.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "state/deck/impact_cards.hpp"
#include "impact/impact_force_data.hpp"
#include "impact/impact_member_evaluation.hpp"
#include "impact/impact_services.hpp"
#include "platform/fortran_io.hpp"

namespace tuvel {

namespace {

// Prints the impact settings of the run and the impact results of single members to a given unit.
// IMPACT_LOADS_REPORT lists sea states, card options and curling tables, so the set-up and the
// sea-state rows must be complete before it is called. IMPACT_MEMBER_PRINT shows the per-member
// fields of IMPACT_FORCE_DATA and therefore has to follow the evaluation of that same member. Both
// only read the shared data and send their lines through the small helpers here, which fix the
// column layout.
void empty(int unit) { fio::write(unit, "(A)", ""); }
void alone(int unit, const std::string& text) { fio::write(unit, "(4X,A)", text); }
// The item helpers share a label field of 35 and a value field of 27, so text, integers and reals
// end in the same column, 62 after the indent.
void item_text(int unit, const char* label, const char* value) { fio::write(unit, "(4X,A35,A27)", label, value); }
void item_int(int unit, const char* label, int value) { fio::write(unit, "(4X,A35,I27)", label, value); }
void item6(int unit, const char* label, float value) { fio::write(unit, "(4X,A35,F27.6)", label, value); }
void item8(int unit, const char* label, float value) { fio::write(unit, "(4X,A35,F27.8)", label, value); }
// Takes a double, so that a time held in double precision is not cut to float before it is
// formatted.
void item6d(int unit, const char* label, double value) { fio::write(unit, "(4X,A35,F27.6)", label, value); }

// The widths add up to 61, the width of the A61 notes in IMPACT_MEMBER_PRINT, so those notes end
// flush with the values. The longest label, the one for the lower impact boundary, fills all 46
// places; a longer one would need a wider field here and in member_text.
void member_item(int unit, const char* label, float value) { fio::write(unit, "(4X,A46,F15.6)", label, value); }
void member_text(int unit, const char* label, const char* value) { fio::write(unit, "(4X,A46,A15)", label, value); }

// Trailing blanks would count as part of the text in a right-justified field and push the set name
// to the left. A name of blanks only becomes empty.
std::string trim_right(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

// Only 1 counts as on. The flags in IMPACT_FORCE_DATA such as MEMber_in_wave_plane use -1 for true
// and would come out as Off here.
const char* on_off(int flag) { return flag == 1 ? "On" : "Off"; }

}  // namespace

void IMPACT_LOADS_REPORT(int unit) {
    const ImpactForceDataBlock& f = IMPACT_FORCE_DATA;
    const ImpactCardsBlock& cards = IMPACT_CARDS;

    // 1. Heading.
    empty(unit);
    empty(unit);
    alone(unit, "IMPACT LOADS DUE TO BREAKING WAVE :");
    alone(unit, "-----------------------------------");
    empty(unit);

    // 2. The sea states and the time stepping.
    const int rows = std::min(f.NUM_of_impact_seastates, static_cast<int>(f.IMPact_seastates.size()));
    for (int r = 1; r <= rows; ++r) {
        const ImpactSeastate& s = f.IMPact_seastates[static_cast<std::size_t>(r - 1)];
        item6(unit, "Wave direction (degrees):", s.wave_direction_deg);
        item6(unit, "Sea bottom inclination (degrees):", s.BOTtom_slope_angle);
        item6(unit, "Wave period:", s.PERiod_impact);
        if (s.BREaking_wave_height_method == 0) {
            item_text(unit, "Wave height source:", "Formula");
        } else {
            item_text(unit, "Wave height source:", "User input");
            item_text(unit, " ", "WAVC command");
        }
        item8(unit, "Wave height:", s.H_b);
        item8(unit, "Wave crest elevation:", s.Eta_max_b);
        item8(unit, "Wave celerity:", s.CELerity_impact);
        // The time step and zone times belong to the run, not to a sea state, so they repeat
        // unchanged under each row. A step of zero or less means that adaptive stepping is off.
        if (f.IMPact_time_step > 0.0f) {
            item_text(unit, "Adaptive time stepping:", "Enabled");
            item6(unit, "Time step during impact:", f.IMPact_time_step);
            item6d(unit, "Impact zone start time:", f.IMPact_zone_start_time);
            item6d(unit, "Impact zone end time:", f.IMPact_zone_end_time);
        } else {
            item_text(unit, "Adaptive time stepping:", "Disabled");
        }
    }
    empty(unit);
    if (cards.NIMPR > 0) {
        item_text(unit, "Ramp-up period:", "Specified");
        // This is a share of the impact duration, not a time: IMPACT_MEMBER_EVALUATE multiplies
        // the two, so a ratio of 0.5 and a duration of 0.08 give a ramp of 0.04.
        item8(unit, "Ramp-up ratio:", cards.RAMPDUR);
        item_int(unit, "Ramp-up flag:", cards.IMPR_FLAG);
        // Same choice as in slamming_intensity, where 1 selects the cosine ramp and other values
        // the linear one; the two places have to change together.
        item_text(unit, "Ramp-up variation:", cards.IMPR_FLAG == 1 ? "Cos-like" : "Linear");
    } else {
        item_text(unit, "Ramp-up period:", "Not included");
    }
    empty(unit);
    if (cards.NIMPS > 0) {
        item_text(unit, "Impact shift:", "Specified");
        item8(unit, "Impact shift value:", cards.SPAR);
        item_int(unit, "Impact shift flag:", cards.IMPS_FLAG);
        // The value above is printed as it was read, so this line is what tells the reader whether
        // it is a ratio or a time.
        item_text(unit, "Meaning of VALUE:", cards.IMPS_FLAG == 1 ? "Ratio of crest elevation" : "Explicit time shift");
    } else {
        item_text(unit, "Impact shift:", "Not included");
    }
    empty(unit);
    item_text(unit, "CIMP cards:", cards.NCIMP > 0 ? "Specified" : "Not specified");

    // 3.-5. Curling factor against inclination.
    empty(unit);
    empty(unit);
    alone(unit, "CURLING FACTOR PARAMETERS");
    empty(unit);
    alone(unit, "Variation with inclination");
    alone(unit, cards.CRLI_SWITCH != 0 && cards.NCRLI > 0 ? "(User-specified)" : "(Default)");
    empty(unit);
    fio::write(unit, "(4X,A,F14.6)", "Angular tolerance (degrees):", f.ANGular_tolerance);
    empty(unit);
    fio::write(unit, "(4X,2A14)", "GAMMA ANGLE", "CURL. FAC.");
    // Two numbers are stored per column, angle then factor. The limit is the one
    // curling_factor_of_angle uses, so the listing shows the same columns the lookup works with.
    const int n = std::min(f.num_of_inclination_angles, static_cast<int>(f.variation_with_inclination.size() / 2));
    for (int k = 0; k < n; ++k)
        fio::write(unit, "(4X,2F14.6)", f.variation_with_inclination[2 * static_cast<std::size_t>(k)],
                   f.variation_with_inclination[2 * static_cast<std::size_t>(k) + 1]);

    // 6. Variation with the surf parameter.
    empty(unit);
    alone(unit, "Variation with surf parameter");
    empty(unit);
    if (cards.CRLS_SWITCH != 0) {
        fio::write(unit, "(4X,A35,F14.6)", "Width parameter:", f.width_par);
        fio::write(unit, "(4X,A35,F14.6)", "Surf parameter at max:", f.CRLs_xi_b_max);
    } else {
        alone(unit, "No variation with surf parameter requested");
    }
    empty(unit);

    // 7. The CIMP cards: those naming a set, then those with a member range.
    if (cards.NCIMP > 0) {
        // NCIMP may exceed what the card table holds, so the loops stop at its capacity.
        const int ncimp = std::min(cards.NCIMP, MAX_CIMP_CARDS);
        empty(unit);
        alone(unit, "CIMP COMMAND SPECIFICATION");
        empty(unit);
        // The columns take 30 + 20 + 12 + 10 = 72 places, and the member-range heading further
        // down 50 + 12 + 10 = 72, so both tables end in line.
        fio::write(unit, "(4X,A30,2A10,A12,A10)", "SETNAME", "STYPE", "INDEX", "CI", "MPRINT");
        for (int k = 0; k < ncimp; ++k) {
            const CimpRow& c = cards.CIMP[static_cast<std::size_t>(k)];
            // SET_FLAG splits the cards: this pass skips rows with 0 and the second pass skips the
            // others, so a card appears in one table only. A heading is printed even if its table
            // stays empty.
            if (c.SET_FLAG == 0) continue;
            fio::write(unit, "(4X,A30,2I10,F12.6,A10)", trim_right(std::string(c.SET_NAME.view())), c.WORD4, c.WORD5,
                       c.COEFFICIENT, on_off(c.PRINT_FLAG));
        }
        empty(unit);
        fio::write(unit, "(4X,5A10,A12,A10)", "N1", "NN", "STEP", "STYPE", "INDEX", "CI", "MPRINT");
        for (int k = 0; k < ncimp; ++k) {
            const CimpRow& c = cards.CIMP[static_cast<std::size_t>(k)];
            if (c.SET_FLAG != 0) continue;
            fio::write(unit, "(4X,5I10,F12.6,A10)", c.FIRST, c.LAST, c.STEP, c.WORD4, c.WORD5, c.COEFFICIENT,
                       on_off(c.PRINT_FLAG));
        }
        empty(unit);
    }
}

void IMPACT_MEMBER_PRINT(const int& unit, const int& extid, std::span<const float, 3> P1,
                         std::span<const float, 3> P2) {
    const ImpactForceDataBlock& f = IMPACT_FORCE_DATA;

    // 1.-3. Heading and the member ends.
    empty(unit);
    // The rule is as long as the title below: 46 characters of text and 8 for the number.
    alone(unit, std::string(54, '='));
    fio::write(unit, "(4X,A,I8)", "IMPACT FORCE PRINTOUT FOR MEMBER WITH EXTID = ", extid);
    empty(unit);
    fio::write(unit, "(4X,A10,3F12.6)", "P1 =", P1[0], P1[1], P1[2]);
    fio::write(unit, "(4X,A10,3F12.6)", "P2 =", P2[0], P2[1], P2[2]);
    empty(unit);

    // 4. Angles, curling factors and the zone levels.
    member_item(unit, "Member wave plane inclination:", f.MEMber_wave_plane_inclination);
    member_item(unit, "Angle gamma:", f.GAMma_mem_cel_angle_deg);
    if (f.MEMber_in_wave_plane != 0) {
        // 90 minus the angle between the member and the horizontal plane (its horizontal projection).
        const std::array<float, 3> m{P2[0] - P1[0], P2[1] - P1[1], P2[2] - P1[2]};
        // The vector is not turned upward here as in the evaluation, which makes no difference:
        // the angle to its own projection lies between 0 and 90 either way. For (3, 0, 4) it is
        // 53.13 degrees, so 36.87 from the vertical is printed.
        const std::array<float, 3> projection{m[0], m[1], 0.0f};
        const float h = std::sqrt(m[0] * m[0] + m[1] * m[1]);
        // A vertical member has a projection of almost no length, for which the angle would be 0 /
        // 0, so 0 is set directly.
        const float from_vertical = h < 1.0e-6f ? 0.0f : 90.0f - ANGLE_BETWEEN_VECTORS(m, projection);
        member_item(unit, "Angle used to calculate curl. fac.:", f.GAMma_mem_cel_angle_deg);
        member_item(unit, "Angle used to calculate lower impact boundary:", from_vertical);
        fio::write(unit, "(4X,A61)", "Angle between member and vertical");
    } else {
        // Zeros match the evaluation, which looks up an off-plane member at angle 0 and does not
        // shorten its zone height.
        member_item(unit, "Angle used to calculate curl. fac.:", 0.0f);
        member_item(unit, "Angle used to calculate lower impact boundary:", 0.0f);
        fio::write(unit, "(4X,A61)", "Member off wave plane tolerance zone");
    }
    member_item(unit, "Curling factor (final):", f.CURling_factor);
    member_item(unit, "Curling factor (from gamma):", f.CURling_factor_incl);
    // The test for rows protects front(), which is undefined on an empty vector.
    if (f.width_par > 0.0f && !f.IMPact_seastates.empty())
        member_item(unit, "Surf parameter: ", f.IMPact_seastates.front().surf_parameter);
    // Both levels read -1 when the member failed the candidate test; real levels together with
    // "False" below mean that it was a candidate but misses the zone.
    member_item(unit, "Lower impact boundary (z-coord):", f.IMPact_z_levels(1));
    member_item(unit, "Upper impact boundary (z-coord):", f.IMPact_z_levels(2));

    // 5. The impact on a member in the zone.
    if (f.MEMber_is_in_impact_zone != 0) {
        // Both distances are measured from P1 and Q1 is the nearer point, so the difference is the
        // segment length and not negative.
        const float L_s = f.MEMber_impact_distances(2) - f.MEMber_impact_distances(1);
        // This is the peak of slamming_intensity, 2 pi coef0, reached when the ramp-up ends, times
        // the member coefficient. A coef0 of 1000 and a coefficient of 1 give about 6283, and a
        // segment of 2 then a maximum force of about 12566.
        const float f_max = 6.2831855f * f.IMPact_coef0 * f.MEMber_impact_coef;
        member_text(unit, "Is member in impact zone?:", "True");
        member_item(unit, "Impact distance along member:", L_s);
        member_item(unit, "Impact start time:", f.IMPact_start_time);
        member_item(unit, "Duration of the 1st part of impact:", f.IMPact_duration_1stpart);
        member_item(unit, "Impact duration (without ramp-up):", f.IMPact_duration);
        member_item(unit, "Duration of ramp-up:", f.IMPact_rampup_duration);
        member_item(unit, "Impact coefficient:", f.MEMber_impact_coef);
        member_item(unit, "Maximum impact force intensity:", f_max);
        member_item(unit, "Maximum impact force:", L_s * f_max);
    } else {
        member_text(unit, "Is member in impact zone?:", "False");
    }

    // 6. Note.
    empty(unit);
    alone(unit, "NOTE: For the rest of member-independent parameters see section");
    alone(unit, "      IMPACT LOADS DUE TO BREAKING WAVE, specified above.");
}

}  // namespace tuvel
