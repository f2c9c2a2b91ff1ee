#pragma once
// The hydrodynamic data check SHYD81: its sections, each called in the check's order, the
// coefficient source codes it fixes, and the member-range table layout its member tables share.
// Every section writes its own listing lines, sets the input-error flag LOGERR (true = -1) on an
// error and never resets it.
#include <string>
#include <string_view>

#include "state/deck/coefficient_source_codes.hpp"
#include "datacheck/summary_listing.hpp"
#include "platform/table.hpp"

namespace tuvel {

namespace hydro_check {

// First line of the errors on cards that contradict each other.
inline constexpr std::string_view CONFLICT = "    *** ERROR: INPUT SPECIFICATIONS IN CONFLICT. ";

// Number of drag (CDRG) and inertia (CMAS) tables with roughness number 0, found by the
// coefficient tables section for the marine-growth section.
struct RoughnessZeroTablesBlock {
    int DRAG = 0;
    int INERTIA = 0;
};
inline RoughnessZeroTablesBlock ROUGHNESS_ZERO_TABLES;

// Heading, API card texts, depth table and diameter tables.
void api_depth_diameter(int& LOGERR);
// Drag and inertia tables against roughness and the Reynolds or Keulegan-Carpenter number, and
// their cross checks; sets LINMET when both kinds of table are given.
void reynolds_kc_tables(int& LOGERR);
// The message when no coefficient card of the check's kinds is given.
void no_coefficient_cards();
// Special API members.
void special_api_members(int& LOGERR);
// Marine growth, and marine growth by members.
void marine_growth(int& LOGERR);
void marine_growth_by_members(int& LOGERR);
// Wave-direction dependent coefficients.
void wave_direction_coefficients(int& LOGERR);
// Members with special properties, own buoyancy areas and directional coefficients.
void special_members(int& LOGERR);
void buoyancy_areas(int& LOGERR);
void directional_members(int& LOGERR);
// Priority of the coefficient sources: reorders slots 1 to 6 of the priority list by the CPRI
// cards and sets COEFFICIENT_SOURCE_CODES.
void source_priority(int& LOGERR);
// Transfer of added mass and damping: sets IMASS and IDAMP without a MASS card, and the
// added-mass method flag LOAD_LOGICALS.MGRW_MASS_METHOD.
void added_mass(int& LOGERR);
// Air drag coefficients (only with CDWR or CDWN cards).
void air_drag(int& LOGERR);
// Wave kinematics factor (only with a KSCA card).
void kinematics_factor(int& LOGERR);

// The warning after a table with a longitudinal drag coefficient when loads files are written.
void longitudinal_drag_warning();

// The warning that directional coefficients given on cards refer to the member axes of this
// program, with the relation of those axes to the preprocessor's (13 lines; a warning, so written
// at every print level).
void member_axes_warning();

// ---- Member-range tables -----------------------------------------------------------------------

// The member-range part of a card: member, through-member, step and superelement index (the last
// two 1 when given as 0), superelement type, and the set name used when the member is 0.
struct MemberRange {
    int member = 0;
    int through = 0;
    int step = 1;
    int type = 0;
    int index = 1;
    FText<8> set;
};

// The member range of the card values (each the integer part of value + 0.1) and set name.
MemberRange member_range(float member, float through, float step, float type, float index, const FText<8>& set);

// Page-fit test of a member table of n rows: 6 free lines asked for an empty table, else a new
// page when n + 12 lines from the current line reach the page end (informational).
void member_table_page_fit(int n);

// The three-line member-range column heading with the table's own titles after the second line,
// preceded and followed by an empty line (5 lines, informational).
void member_range_heading(std::string_view titles);

// The format of a member-range row of the given form followed by the table's own edit
// descriptors (tail, without parentheses).
std::string member_range_format(const MemberRange& r, std::string_view tail);

// One informational member-range row: the member part in its form, then the table's own fields
// a... edited by tail; the column heading comes again (write_header) when the row starts a page.
template <class Header, class... A>
void member_range_row(summary::RepeatedHeader& repeated, const Header& write_header, const MemberRange& r,
                      std::string_view tail, const A&... a) {
    const std::string fmt = member_range_format(r, tail);
    if (r.member == 0) {
        summary::table_row(repeated, write_header, fmt, r.set, r.type, r.index, a...);
    } else if (r.through != 0) {
        summary::table_row(repeated, write_header, fmt, r.member, r.through, r.step, r.type, r.index, a...);
    } else {
        summary::table_row(repeated, write_header, fmt, r.member, r.type, r.index, a...);
    }
}

}  // namespace hydro_check

}  // namespace tuvel
