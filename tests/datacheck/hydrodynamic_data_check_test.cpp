// The hydrodynamic data check: its frame and member-range tables, the coefficient source
// priority, the API, depth, diameter, Reynolds and Keulegan-Carpenter sections, the added mass,
// air drag and kinematics factor sections with the values they set, every error and warning at
// print levels 0 and -1, the bounds of the card tables, and whole data-check runs.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "datacheck/data_check_summaries.hpp"
#include "datacheck/hydrodynamic_data_check.hpp"
#include "deck_runner.hpp"
#include "frame/hydrodynamic_cards.hpp"
#include "frame/listing_control.hpp"
#include "state/run/load_switches.hpp"
#include "state/deck/member_card_counts.hpp"
#include "state/run/run_control.hpp"
#include "frame/set_name_tables.hpp"

namespace {

using namespace deck_test;
using V = std::vector<std::string>;

// Numbers right-adjusted in fields of width w after a leading text (blank when not given).
std::string columns(std::string text, int w, std::initializer_list<Field> values) {
    // The text is taken by value and grown in place, so calls can be nested: the result of one
    // call becomes the leading text of the next, which is how cards with mixed field widths are
    // built. A value that is wider than w would shift the fields after it, so the values must fit
    // their card columns.
    for (const Field& v : values) text += field(v, w);
    return text;
}

// The keyword fills ten columns and the four fields take five each, so the angle stands in columns
// 21 to 25. Passing std::nullopt for the angle leaves those columns blank, which is different from
// giving 0: the check then falls back on 15 degrees.
std::string api(Field doppler, Field wake, Field angle, Field current) {
    return columns("API       ", 5, {doppler, wake, angle, current});
}
// CDRG or CMAS card: function type, roughness, then (argument, coefficient) pairs.
std::string ctab(const char* kind, double type, double roughness, std::initializer_list<Field> pairs) {
    // The keyword and one blank take columns 1 to 5, the type columns 6 to 10 and the roughness
    // columns 11 to 20; from there the pairs follow in fields of ten. With {1.0e5, 0.65} the
    // argument ends in column 30 and the coefficient in column 40. An odd number of values would
    // leave an argument without its coefficient.
    return columns(columns(std::string(kind) + " ", 5, {type}), 10, {roughness}) + columns("", 10, pairs);
}
// Type 1 makes the argument a Reynolds number and type 2 a Keulegan-Carpenter number. The value
// 1.0e5 is fixed here, so drag(2, 0) is of use only for provoking the conflict between both types,
// not as a realistic KC table.
std::string drag(double type, double roughness) { return ctab("CDRG", type, roughness, {1.0e5, 0.65}); }
std::string inertia(double type, double roughness) { return ctab("CMAS", type, roughness, {1.0e5, 1.6}); }
std::string kc_drag(double roughness) { return ctab("CDRG", 2, roughness, {10.0, 1.2}); }
std::string kc_inertia(double roughness) { return ctab("CMAS", 2, roughness, {10.0, 1.8}); }
// Eight different coefficients follow the diameter, so a swapped or dropped column shows up in the
// printed row. The fields are eight wide here, not five or ten as on the other cards.
std::string cdfn(double diameter) { return columns("CDFN    ", 8, {diameter, 1, 2, 3, 4, 5, 6, 7, 8}); }
std::string cpri(const std::string& source) { return "CPRI      " + source; }
std::string ksca(double v) { return columns("KSCA      ", 5, {v}); }
// The widths change within the card: ten columns for the Reynolds number, then five for each
// coefficient. A coefficient therefore has room for five characters including its sign and point,
// as in -0.5.
std::string cdwr(double rn, double cdx, double cdz) { return columns("CDWR      ", 10, {rn}) + columns("", 5, {cdx, cdz}); }
// SPEC: member range, DIAM, CDN, CDL, CMN, CML.
std::string spec(double member, double cdn) {
    // A value of -1 keeps what the member already has, so this card changes CDN alone. With cdn =
    // -1 as well it changes nothing, and the priority table then reports SPEC as not given.
    return columns("SPEC ", 5, {member, 0, 0, 1, 1}) + columns("", 10, {-1, cdn, -1, -1, -1});
}
// MGRW: Z1, Z2, thickness, roughness.
std::string mgrw(double hrough) { return card("MGRW", {0, 100, 0.05, hrough, 1}); }

// The first number on a SEAF card ends up in LINMET. The value 1.0 selects the linearisation that
// rejects Reynolds and KC tables, while the tests that must avoid that error write their own card
// with 2.0.
const std::string SEAF = "SEAF   1.0       2.0       0.0";
const std::string SEAS = "SEAS    0.       0.0       2.0       1.0       0.0     600.0   12345.0       2.0      0.25";
const std::string AIRY = "SEA          1. 1.00       10.       12.        0.        0.       30.      -12.";
const std::string DPTH = card("DPTH", {100});
// Print level -1 suppresses the ordinary listing but leaves the error and warning lines. Tests add
// this card to the control part to compare a quiet run with a loud one.
const std::string QUIET = card("DBUG", {10, -1});
// Loads interface files asked for (ILFSAV 1).
const std::string LOADS_FILES = card("MODE", {0, 1, 1});

// The parameters run from most to least often used, whereas deck() wants the control cards first,
// then the structure, the hydrodynamic cards and the load. Leaving out load gives a deck without
// any sea state, which some checks treat differently from a deterministic wave.
V hydro_deck(const V& hydro, const V& load = {}, const V& control = {}) {
    return deck(control, two_node_structure(), hydro, load);
}

// The slots 1 to 6 of the priority list, the source codes and the values the check sets.
void probe_all(Probe& p) {
    // Slots and codes are joined with single blanks, so one string comparison covers the whole
    // order. Both lists are read at the same index because the check has to move them together:
    // slot k and code k must describe the same source.
    std::string slots, codes;
    for (int k = 1; k <= 6; ++k) {
        slots += (k > 1 ? " " : "") + tuvel::HYDRODYNAMIC_CARDS.SET_KIND_LIST(k).trimmed();
        codes += (k > 1 ? " " : "") + std::to_string(tuvel::COEFFICIENT_SOURCE_CODES(k));
    }
    p.put("slots", slots);
    p.put("codes", codes);
    // These are read after the run, so they show what the check left in the shared run state.
    // IMASS_SECOND is reported as IDAMP since it holds the second value of the MASS card. The
    // logical method flag reads as -1 when true and 0 when false.
    p.put("IMASS", tuvel::RUN_CONTROL.IMASS);
    p.put("IDAMP", tuvel::RUN_CONTROL.IMASS_SECOND);
    p.put("method", tuvel::LOAD_LOGICALS.MGRW_MASS_METHOD);
    p.put("LINMET", tuvel::RUN_CONTROL.LINMET);
}

// Each deck test goes through here, so the probed values are available next to the listing and the
// status. A status of 0 means no input error, warnings included, and -1 means at least one error
// was found.
DeckRun run(const V& cards) { return run_deck(cards, probe_all); }

// The heading strings begin with the blank that stands in the first print column. They are
// compared as complete lines, so a change of wording or spacing in the check has to be repeated
// here.
const std::string PRIORITY = " PRIORITY OF SPECIFIED HYDRODYNAMIC COEFFICIENTS (1 IS HIGHEST):";
const std::string ADDED_MASS = " TRANSFER OF ADDED MASS AND/OR DAMPING FOR DYNAMIC STRUCTURAL ANALYSIS :";
const std::string AIR_DRAG = " AIR DRAG COEFFICIENTS:";
const std::string KINEMATICS = " WAVE KINEMATICS ADJUSTMENT FACTOR:";
const std::string AXES = " *** WARNING: DIRECTIONAL DEPENDENT COEFFICIENTS GIVEN THROUGH THE TUVEL ANALYSIS CONTROL DATA, MUST BE";
const std::string EVENLY = "    EVENLY DISTRIBUTED LOAD CALCULATION POINTS, UP TO STILL WATER LEVEL.";

// ---- Frame --------------------------------------------------------------------------------------

TEST(HydrodynamicCheck, HeadingsComeInOrderWithTheirRules) {
    // One CDWR and one KSCA card are the least that brings out all five headings, because the air
    // drag and kinematics sections depend on their cards. Neither card causes an error, so the
    // status stays 0.
    const DeckRun all = run(hydro_deck({cdwr(1.0e5, 1.2, 0.8), ksca(0.9)}));
    EXPECT_EQ(all.status, 0);
    long at = 0;
    // The underline lengths are written out rather than taken from the titles. Four of them equal
    // the title length without its leading blank, but the air drag title has 22 characters above
    // 23 dashes, so a computed length would not match.
    for (const auto& [title, dashes] : std::vector<std::pair<std::string, int>>{
             {" HYDRODYNAMIC COEFFICIENTS:", 26}, {PRIORITY, 63}, {ADDED_MASS, 71}, {AIR_DRAG, 23}, {KINEMATICS, 34}}) {
        SCOPED_TRACE(title);
        // The search for each heading starts where the previous one was found, and the result must
        // lie strictly beyond it. This checks the order as well as the presence: a heading printed
        // too early is not found from here.
        const long here = all.sequence_at({"", title, " " + std::string(static_cast<std::size_t>(dashes), '-')}, at);
        ASSERT_GT(here, at);
        at = here;
    }
    // The air drag and kinematics sections only with their cards.
    const DeckRun none = run(hydro_deck({card("COEF", {0, 10, 0.7, 0, 2})}));
    EXPECT_TRUE(none.has(PRIORITY));
    EXPECT_TRUE(none.has(ADDED_MASS));
    EXPECT_FALSE(none.has(AIR_DRAG));
    EXPECT_FALSE(none.has(KINEMATICS));
    // Member cards alone are enough to open the air drag section; no Reynolds table from CDWR is
    // needed for it.
    const DeckRun members = run(hydro_deck({columns("CDWN      ", 10, {1, 0, 0}) + columns("", 5, {1, 1, 1.2, 0.8})}));
    EXPECT_TRUE(members.has(AIR_DRAG));
    // The traces at print level 6.
    const DeckRun traced = run(hydro_deck({}, {}, {card("DBUG", {10, 6})}));
    EXPECT_TRUE(traced.has_sequence({"", " ENTERING SUBROUTINE SHYD81", "    WITH INPUT PARAMETERS:", "       LOGCHK = F"}));
    EXPECT_TRUE(traced.has_sequence({"", " LEAVING SUBROUTINE SHYD81", "    WITH OUTPUT PARAMETERS:", "       LOGERR = F"}));
}

// Member-range tables on a table of n rows written directly: heading, the three row forms, the
// page-fit test and the repeated heading.
TEST(HydrodynamicCheck, MemberRangeTables) {
    using namespace tuvel::hydro_check;
    // The line counter is set by hand before the page-fit test, so each call can start at a chosen
    // place on the page. Only the listing and the probed values come back from the child run, and
    // the counters changed in it do not carry over to the next call.
    const auto table = [](int n, int line) {
        return run_in_child([n, line](Probe& p) {
            tuvel::LISTING_CONTROL.NLINE = line;
            member_table_page_fit(n);
            // The page number is taken between the fit test and the first heading line, so it
            // shows the effect of the fit test alone. The value "pages", read after the rows, also
            // counts page changes caused by the rows themselves.
            p.put("page", tuvel::LISTING_CONTROL.NPAGE);
            p.put("line", tuvel::LISTING_CONTROL.NLINE);
            // The heading is passed on as a function because the row writer has to print it again
            // after a page change. The call to written() tells the tracker that the heading of the
            // current page is already out.
            const auto heading = [] { member_range_heading("      CDX"); };
            heading();
            tuvel::summary::RepeatedHeader repeated;
            repeated.written();
            for (int i = 1; i <= n; ++i) {
                // The row number modulo 3 picks the form: 1 gives a range (101 through 200), 2 a
                // single member (102), and 0 a zero member number, for which the set name is
                // printed instead. Every row is handed the name LEGS, so the first two forms also
                // show that a nonzero number wins over the name.
                const float member = i % 3 == 0 ? 0.0f : 100.0f + i, through = i % 3 == 1 ? 200.0f : 0.0f;
                // The two zeros stand for values left out on the card. The expected rows show both
                // printed as 1: the step in the range row and the superelement index in all three
                // rows. The type is given as 2 so that it can be told apart from those defaults.
                const MemberRange r = member_range(member, through, 0, 2, 0, tuvel::FText<8>("LEGS"));
                member_range_row(repeated, heading, r, "10X,F5.3", 1.25f);
            }
            p.put("pages", tuvel::LISTING_CONTROL.NPAGE);
        });
    };
    const DeckRun three = table(3, 10);
    EXPECT_TRUE(three.has_sequence({"", "                              BY       OF      AND ACTUAL",
                                    "    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT SUP.ELEMENT      CDX",
                                    "    ( OR SETNAME )            OF      TYPE       INDEX", "",
                                    "      101           200        1        2          1          1.250",
                                    "      102                               2          1          1.250",
                                    "    LEGS                                2          1          1.250"}));
    EXPECT_EQ(three.integer("page"), 0);
    // n + 12 + line reaching the 60 lines of a page starts a new one; an empty table asks for 6.
    EXPECT_EQ(table(3, 44).integer("page"), 0);
    // For three rows, 3 + 12 + 44 = 59 still fits and 3 + 12 + 45 = 60 does not, so the limit is
    // reached at 60, not passed. The empty table turns at 53 + 6 = 59 and 54 + 6 = 60 in the same
    // way.
    EXPECT_EQ(table(3, 45).integer("page"), 1);
    EXPECT_EQ(table(0, 53).integer("page"), 0);
    EXPECT_EQ(table(0, 54).integer("page"), 1);
    // 70 rows from the top of a page: one page change, the heading once more at its top.
    const DeckRun long_table = table(70, 2);
    EXPECT_EQ(long_table.count("    ( OR SETNAME )            OF      TYPE       INDEX"), 2);
    // The page-fit test opened page 1 (70 + 12 + 2 reach 60), the rows page 2: the heading comes
    // again before row 53, the first of page 2 (2 header lines, 5 heading lines, 52 rows).
    EXPECT_EQ(long_table.integer("pages"), 2);
    // Starting at index 10 skips the heading at the top of the first page. One blank line follows
    // the heading line searched for, which is why the first row of the new page is expected two
    // lines below it. Row 53 has remainder 2, so it prints member 153 without a range.
    const long second = long_table.find("    ( OR SETNAME )            OF      TYPE       INDEX", 10);
    ASSERT_GT(second, 0);
    EXPECT_EQ(long_table.find("      153                               2          1          1.250"), second + 2);
}

// ---- Coefficient source priority ----------------------------------------------------------------

TEST(HydrodynamicCheck, CpriCardsReorderThePriority) {
    // Each CPRI card moves its source to the last slot, which is the highest priority. SPEC then
    // FEM therefore gives first FEM API COEF FUNC CDIR SPEC and then API COEF FUNC CDIR SPEC FEM.
    // Naming CDIR, already last, changes nothing but still prints the modified text, and a
    // repeated SPEC has the effect of one.
    struct Case {
        V cards;
        std::string slots, codes, text;
    };
    const std::string modified = "    THE PRIORITY HIERARCHY IS MODIFED.";
    for (const Case& c : std::vector<Case>{
             {{}, "FEM API COEF FUNC SPEC CDIR", "1 2 3 4 5 6",
              "    THE PRIORITY HIERARCHY IS  N O T  MODIFED. DEFAULT HIERARCHY WILL BE USED."},
             {{cpri("SPEC"), cpri("FEM")}, "API COEF FUNC CDIR SPEC FEM", "2 3 4 6 5 1", modified},
             {{cpri("CDIR")}, "FEM API COEF FUNC SPEC CDIR", "1 2 3 4 5 6", modified},
             {{cpri("SPEC"), cpri("SPEC")}, "FEM API COEF FUNC CDIR SPEC", "1 2 3 4 6 5", modified},
         }) {
        SCOPED_TRACE(c.slots);
        const DeckRun r = run(hydro_deck(V{card("COEF", {0, 10, 0.7, 0, 2})} + c.cards));
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.text("slots"), c.slots);
        EXPECT_EQ(r.text("codes"), c.codes);
        EXPECT_TRUE(r.has(c.text));
    }
    const DeckRun r = run(hydro_deck({card("COEF", {0, 10, 0.7, 0, 2})}));
    // The printed priority is 7 minus the slot number: FEM in slot 1 gets 6 and CDIR in slot 6
    // gets 1. The three FUNC rows share priority 3, since diameter, KC and Reynolds dependence
    // occupy a single slot.
    EXPECT_TRUE(r.has_sequence({
        "    OPTION FOR SPECIFICATION     CPRI-TYPE     PRIORITY     GIVEN ON TUVEL INPUT FILE",
        "    ------------------------     ---------     --------     -------------------------",
        "    INPUT INTERFACE FILE         FEM                6       ---",
        "    API                          API                5       NO",
        "    VERTICAL POSITION            COEF               4       YES",
        "    DIAMETER                     FUNC               3       NO",
        "    KC. NUMBER                   FUNC               3       NO",
        "    RN. NUMBER                   FUNC               3       NO",
        "    INDIVIDUAL                   SPEC               2       NO",
        "    DIRECTIONAL                  CDIR               1       NO",
    }));
}

TEST(HydrodynamicCheck, GivenColumnOfThePriorityTable) {
    struct Case {
        V hydro;
        std::string row;
    };
    // The widths repeat the print format of the table, so option and source are padded to the same
    // columns. A row comes to 63 characters with the names used here, well within the buffer. The
    // priorities passed in are those of the default order, as none of these decks has a CPRI card.
    const auto given = [](const char* option, const char* source, int priority) {
        char b[128];
        std::snprintf(b, sizeof b, "    %-24s     %-10s     %5d       YES", option, source, priority);
        return std::string(b);
    };
    // Either of the two diameter cards marks the same DIAMETER row. The KC and Reynolds cases give
    // drag and inertia together, as a lone table would be an input error. Only the row is
    // compared, not the status, so the cases say nothing about the rest of the listing.
    for (const Case& c : std::vector<Case>{
             {{api(1, 1, 20, 1)}, given("API", "API", 5)},
             {{card("CDIA", {0.5, 1.05, 2.0})}, given("DIAMETER", "FUNC", 3)},
             {{cdfn(1.0)}, given("DIAMETER", "FUNC", 3)},
             {{kc_drag(0), kc_inertia(0)}, given("KC. NUMBER", "FUNC", 3)},
             {{drag(1, 0), inertia(1, 0)}, given("RN. NUMBER", "FUNC", 3)},
             {{spec(1, 0.9)}, given("INDIVIDUAL", "SPEC", 2)},
             {{columns("CDIR ", 5, {1, 0, 0, 1, 1, 0.7, -1, -1, -1, -1, -1})}, given("DIRECTIONAL", "CDIR", 1)},
         }) {
        SCOPED_TRACE(c.row);
        EXPECT_TRUE(run(hydro_deck(c.hydro)).has(c.row));
    }
    // A SPEC card that keeps every coefficient of its members.
    EXPECT_TRUE(run(hydro_deck({spec(1, -1)})).has("    INDIVIDUAL                   SPEC               2       NO"));
}

// ---- API, depth and diameter sections -----------------------------------------------------------

TEST(HydrodynamicCheck, ApiCardTexts) {
    const std::string applied = "    DRAG AND INERTIA COEFFICIENTS ARE CALCULATED  ACCORDING TO API RP 2A-WSD.";
    const std::string current = "    THE WAKE ENCOUNTER AMPLIFICATION FACTOR IS NOT ADJUSTED DUE TO CURRENT.";
    // A value of -1 switches an effect off. Here Doppler and wake are off and the current
    // adjustment is on, so the first two texts appear and the current text does not.
    const DeckRun a = run(hydro_deck({api(-1, -1, std::nullopt, 1)}));
    EXPECT_TRUE(a.has_sequence({applied, "", "", "    DOPPLER EFFECTS ARE NEGLECTED.",
                                "    COEFFICIENTS ARE NOT ADJUSTED FOR  WAKE ENCOUNTER EFFECTS.", ""}));
    EXPECT_FALSE(a.has(current));
    // With wake 1 the angle is measured from the orbital plane and printed as given, 20 degrees.
    // The current value -1 now brings the text that the factor is not adjusted.
    const DeckRun b = run(hydro_deck({api(1, 1, 20, -1)}));
    EXPECT_FALSE(b.has("    DOPPLER EFFECTS ARE NEGLECTED."));
    EXPECT_TRUE(b.has_sequence({"    COEFFICIENTS FOR MEMBERS WITHIN 20. DEGREES OF THE WAVEKINEMATICS ORBITAL PLAN ARE "
                                "ADJUSTED FOR WAKE ENCOUNTER EFFECTS.",
                                "", current, ""}));
    // Wake 0 is not the same as off: coefficients are still adjusted, but the angle is taken from
    // the vertical. The blank angle is replaced by 15 degrees, which the text then shows.
    const DeckRun c = run(hydro_deck({api(1, 0, std::nullopt, -1)}));
    EXPECT_TRUE(c.has("    COEFFICIENTS FOR MEMBERS WITHIN 15. DEGREES OF THE VERTICAL ARE ADJUSTED FOR WAKE ENCOUNTER "
                      "EFFECTS."));
    EXPECT_TRUE(c.has(current));
    EXPECT_EQ(c.status, 0);
}

TEST(HydrodynamicCheck, DepthAndDiameterTables) {
    const std::string warning = " *** WARNING : LONGITUDINAL DRAG COEFFICIENT DEFINED";
    // The number format is chosen for a whole row. Z2 = 2.5e6 sends the second row into exponent
    // form, including its small values such as 10 and 0.7, while the first row keeps three
    // decimals.
    const DeckRun r = run(hydro_deck({card("COEF", {0, 10, 0.7, 0, 2}), card("COEF", {10, 2.5e6, 0.7, 0, 2})}));
    EXPECT_TRUE(r.has_sequence({"    DRAG AND INERTIA COEFFICIENTS AS FUNCTION OF DEPTH ARE GIVEN BY:", "",
                                "    BETWEEN ELEVATIONS     Z1   AND   Z2         CDN         CDL         CMN", "",
                                "                          0.000      10.000       0.700       0.000       2.000",
                                "                     0.1000E+02  0.2500E+07  0.7000E+00  0.0000E+00  0.2000E+01"}));
    // A longitudinal drag coefficient warns only when loads files are written.
    const V longitudinal{card("COEF", {0, 10, 0.7, 0.5, 2})};
    const DeckRun files = run(hydro_deck(longitudinal, {}, {LOADS_FILES}));
    EXPECT_TRUE(files.has_sequence({"", "", warning,
                                    "               LONGITUDINAL DRAG FORCES ARE NOT TRANSFERRED TO THE LOADS INTERFACE FILES"}));
    EXPECT_EQ(files.status, 0);
    EXPECT_FALSE(run(hydro_deck(longitudinal)).has(warning));

    // Three CDIA cards, the last with one diameter: five rows, sorted by diameter.
    const DeckRun d = run(hydro_deck({card("CDIA", {0.5, 1.05, 2.0, 1.0, 1.0, 1.9}), card("CDIA", {2.0, 0.9, 1.8, 3.0, 0.8, 1.7}),
                                      card("CDIA", {4.0, 0.7, 1.6})}));
    EXPECT_TRUE(d.has_sequence({"    MEMBER DIAMETER     CDN        CMN", "", "           0.500       1.050       2.000",
                                "           1.000       1.000       1.900", "           2.000       0.900       1.800",
                                "           3.000       0.800       1.700", "           4.000       0.700       1.600", ""}));
    // The eight coefficients come out in card order after the diameter. The blank line at the end
    // of the expected text pins the end of the table, so an extra row would be noticed.
    const DeckRun f = run(hydro_deck({cdfn(1.0), cdfn(2.0)}));
    EXPECT_TRUE(f.has_sequence({"           1.000       1.000       2.000       3.000       4.000       5.000       6.000"
                                "       7.000       8.000",
                                "           2.000       1.000       2.000       3.000       4.000       5.000       6.000"
                                "       7.000       8.000",
                                ""}));
    EXPECT_EQ(f.status, 0);
}

TEST(HydrodynamicCheck, ClosingTextWithoutCoefficientCards) {
    // Three outcomes are told apart: no coefficient card at all gives the info text, SPEC alone
    // gives the warning, and a COEF card next to SPEC gives no warning. None of them is an error,
    // because the interface file may supply the coefficients.
    const std::string info = "    *** INFO: HYDRODYNAMIC COEFFICIENTS HAVE NOT BEEN SPECIFIED BY THE TUVEL ANALYSIS";
    const std::string warning =
        "    *** WARNING: HYDRODYNAMIC COEFFICIENTS ARE ONLY SPECIFIED ON CARD TYPE SPEC/CDIR THROUGH THE";
    const DeckRun bare = run(hydro_deck({}));
    EXPECT_TRUE(bare.has_sequence({"", info,
                                   "        CONTROL DATA. ENSURE THAT THE COEFFICIENTS ARE SPECIFIED ON THE QORVA INTERFACE "
                                   "FILE ***"}));
    EXPECT_FALSE(bare.has(warning));
    const DeckRun only_spec = run(hydro_deck({spec(1, 0.9)}));
    EXPECT_TRUE(only_spec.has(warning));
    EXPECT_FALSE(only_spec.has(info));
    EXPECT_EQ(only_spec.status, 0);
    EXPECT_FALSE(run(hydro_deck({card("COEF", {0, 10, 0.7, 0, 2}), spec(1, 0.9)})).has(warning));
}

// ---- Reynolds and Keulegan-Carpenter tables -----------------------------------------------------

TEST(HydrodynamicCheck, ReynoldsAndKcTableRows) {
    // Each pair on a card becomes a row of its own, and the roughness is repeated in front of it.
    // The inertia table is needed as well, since drag tables without inertia tables of the same
    // type are an error and the status would not be 0.
    const DeckRun rn = run(hydro_deck({ctab("CDRG", 1, 0, {1.0e5, 0.65, 1.0e6, 0.7}), inertia(1, 0)}));
    EXPECT_TRUE(rn.has_sequence({"    DRAG COEFFICIENTS AS FUNCTION OF ROUGHNESS COEFFICIENT AND REYNOLDSNUMBER ARE GIVEN BY:",
                                 "", "    ROUGHNUM      RN       CDN", "", "     0.0000    1.00E+05   0.650",
                                 "     0.0000    1.00E+06   0.700"}));
    EXPECT_TRUE(rn.has_sequence({"    INERTIA COEFFICIENTS AS FUNCTION OF ROUGHNESS COEFFICIENT AND REYNOLDSNUMBER ARE GIVEN BY:",
                                 "", "    ROUGHNUM      RN        CMN", "", "     0.0000    1.00E+05   1.600"}));
    // Without a CONS card the default viscosity applies: no error.
    EXPECT_EQ(rn.status, 0);
    // Each kind of table starts a page.
    for (const char* heading : {"    DRAG COEFFICIENTS AS FUNCTION OF ROUGHNESS COEFFICIENT AND REYNOLDSNUMBER ARE GIVEN BY:",
                                "    INERTIA COEFFICIENTS AS FUNCTION OF ROUGHNESS COEFFICIENT AND REYNOLDSNUMBER ARE GIVEN BY:"}) {
        // The page header must start three lines above the table title, with a second header line
        // and a blank between them. The assertion that the index is at least 3 comes first,
        // because a smaller value would wrap around in the conversion to size_t.
        const long at = rn.find(heading);
        ASSERT_GE(at, 3);
        EXPECT_EQ(rn.listing[static_cast<std::size_t>(at - 3)].rfind("1DATE", 0), 0u) << heading;
    }
    // The MGRW card gives a positive roughness for the 0.05 tables to serve. With only zero
    // roughness in the deck, nonzero tables would bring messages of their own, and the counts of
    // zero below would fail. KC numbers are printed with one decimal, not in exponent form like
    // Reynolds numbers.
    const DeckRun kc = run(hydro_deck({kc_drag(0.05), kc_inertia(0.05), mgrw(0.01)}));
    EXPECT_TRUE(kc.has_sequence({"    ROUGHNUM      KC       CDN", "", "     0.0500     10.0     1.200"}));
    EXPECT_TRUE(kc.has_sequence({"    ROUGHNUM      KC       CMN", "", "     0.0500     10.0     1.800"}));
    EXPECT_EQ(kc.status, 0);
    EXPECT_EQ(kc.count_containing("ERROR"), 0);
    EXPECT_EQ(kc.count_containing("ROUGHNUM WILL BE IGNORED"), 0);
}

TEST(HydrodynamicCheck, RangeWarningFollowsARowThatOverflowed) {
    // A clean deck otherwise: the 0.0 table first, both kinds of table, a positive HROUGH.
    const DeckRun r = run(hydro_deck({drag(1, 0), drag(1, 12.0), inertia(1, 0), mgrw(0.01)}));
    // The roughness column is six wide with four decimals. The value 12.0 needs seven characters,
    // 12.0000, and so becomes stars. The warning stands directly after that row and its blank
    // line, and is printed once even though two more tables are in range.
    EXPECT_TRUE(r.has_sequence({"     ******    1.00E+05   0.650", "",
                                "    *** WARNING: ROUGHNUM AND/OR RN-VALUE OUTSIDE  NORMAL RANGE ***"}));
    EXPECT_EQ(r.count("    *** WARNING: ROUGHNUM AND/OR RN-VALUE OUTSIDE  NORMAL RANGE ***"), 1);
    EXPECT_EQ(r.status, 0);
}

TEST(HydrodynamicCheck, LinmetFromTheFirstSeafCard) {
    const std::string linearisation =
        "               IS NOT APPLICABLE FOR FREQUENCY DOMAIN CALCULATIONS WITH EQUIVALENT LINEARIZATION ***";
    const V tables{drag(1, 0), inertia(1, 0)};
    // LINMET 2 lets a frequency domain run use Reynolds tables, so the linearisation message stays
    // away. The status is not compared here, only the value and the message.
    const DeckRun two = run(hydro_deck(tables, {DPTH, "SEAF   2.0       2.0       0.0"}));
    EXPECT_EQ(two.integer("LINMET"), 2);
    EXPECT_FALSE(two.has(linearisation));
    // The value 0.95 must give LINMET 1, so the card value is rounded to the nearest whole number;
    // cutting off the decimals would give 0. With 1 the tables are refused and the run ends with
    // an error.
    const DeckRun one = run(hydro_deck(tables, {DPTH, "SEAF  0.95       2.0       0.0"}));
    EXPECT_EQ(one.integer("LINMET"), 1);
    EXPECT_TRUE(one.has(linearisation));
    EXPECT_EQ(one.status, -1);
}

// ---- Added mass, air drag, kinematics factor ----------------------------------------------------

TEST(HydrodynamicCheck, AddedMassAndTheMethodFlag) {
    const std::string not_transferred = "    CALCULATED ADDED MASS IS  N O T  TRANSFERRED";
    const std::string actual = "    CALCULATED ADDED MASS AND DAMPING DETERMINED BASED ON ACTUAL MGRW DEFINITION.";
    // The two loads differ in kind: a single regular wave is deterministic and allows the method
    // based on the actual marine growth, a simulated sea is not and uses evenly distributed
    // points. The same MASS card can therefore leave different values in the method flag.
    const V deterministic{DPTH, AIRY};
    const V simulation{DPTH, SEAS};
    struct Case {
        V hydro, load;
        int imass, idamp, method;
        V texts;
    };
    // The cases follow the three MASS values IMASS, IDAMP and IMASS_MET. {2, 1, 0} with the
    // regular wave leaves the flag true (-1), while {1, 0, 1} asks for even distribution and
    // leaves it false (0). Without a MASS card the flag still depends on the load: -1 for the wave
    // and 0 for the simulation.
    for (const Case& c : std::vector<Case>{
             {{}, deterministic, 0, 0, -1, {not_transferred, ""}},
             {{}, simulation, 0, 0, 0, {not_transferred, ""}},
             {{card("MASS", {2, 1, 0})},
              deterministic,
              2,
              1,
              -1,
              {"    CALCULATED ADDED MASS, ONLY NORMAL COMPONENTS, IS TRANSFERRED. INCLUDING",
               "    THE CONTRIBUTION FROM INTERNAL WATER IN FLOODED", "    MEMBERS ( BELOW STILL WATER LEVEL )", "",
               "    CALCULATED DAMPING, ONLY NORMAL COMPONENTS, IS TRANSFERRED.", "", actual,
               "    DRY MASS OF MGRW OVER STILL WATER LEVEL INCLUDED."}},
             {{card("MASS", {1, 0, 1})},
              deterministic,
              1,
              0,
              0,
              {"    THE CONTRIBUTION FROM INTERNAL WATER", "", "    CALCULATED DAMPING IS  N O T  TRANSFERRED", "",
               "    CALCULATED ADDED MASS AND DAMPING DETERMINED BASED ON", EVENLY}},
             {{card("MASS", {4, 2, 0})},
              simulation,
              4,
              2,
              0,
              {"    IN ALL DIRECTIONS)", "", "    CALCULATED DAMPING, IN ALL DIRECTIONS, IS TRANSFERRED.", "",
               "    CALCULATED ADDED MASS AND DAMPING DETERMINED BASED ON", EVENLY}},
             // IMASS_MET 2 in a deterministic run: the flag stays false, no error.
             {{card("MASS", {3, 0, 2})}, deterministic, 3, 0, 0, {"    CALCULATED ADDED MASS AND DAMPING DETERMINED BASED ON", EVENLY}},
         }) {
        // The trace number packs both values into two digits, so {2, 1, 0} is reported as 21 and
        // {4, 2, 0} as 42. The two cases without a MASS card both show 0.
        SCOPED_TRACE(c.imass * 10 + c.idamp);
        const DeckRun r = run(hydro_deck(c.hydro, c.load));
        EXPECT_EQ(r.integer("IMASS"), c.imass);
        EXPECT_EQ(r.integer("IDAMP"), c.idamp);
        EXPECT_EQ(r.integer("method"), c.method);
        // The section title is located first and the texts are searched from there, so similar
        // words elsewhere in the listing do not count. The title and its underline take two lines,
        // and the texts may not start before the third line below the title.
        const long at = r.sequence_at({ADDED_MASS});
        ASSERT_GE(at, 0);
        EXPECT_GE(r.sequence_at(c.texts, at), at + 3);
        EXPECT_EQ(r.count_containing("ERROR : ILLEGAL"), 0);
    }
    // The method flag is already set to true for this deck, but with neither added mass nor
    // damping transferred there is nothing for it to describe, so the text about the method is
    // left out.
    const DeckRun no_mass = run(hydro_deck({}, deterministic));
    EXPECT_EQ(no_mass.count_containing("DETERMINED BASED ON"), 0);
}

TEST(HydrodynamicCheck, AirDragTablesAndKinematicsFactor) {
    // The set name form needs 26 blanks: keyword and name take 14 columns, which brings the line
    // to 40, the same column that three fields of ten reach in the numeric form. The type, index
    // and coefficient fields then line up in both forms.
    const DeckRun r = run(hydro_deck({cdwr(1.0e5, 1.2, 0.8), std::string("CDWN      DECK").append(26, ' ') + columns("", 5, {1, 1, 1.2, 0.8}),
                                      columns("CDWN      ", 10, {12, 0, 0}) + columns("", 5, {1, 0, -1, 0.5}), ksca(0.9)}));
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.has_sequence({AIR_DRAG, " " + std::string(23, '-'), "", AXES,
                                "              SPECIFIED RELATIVE TO THE AXES OF THE MEMBER LOCAL COORDINATE SYSTEM USED IN "
                                "TUVEL. THIS"}));
    EXPECT_TRUE(r.has_sequence({"              IN THE QORVA PREPROCESSORS IS:", "", "                 TUVEL         PREPROCESSOR",
                                "                 -----         ------------", "                   x               -y",
                                "                   y                x", "                   z                z", "",
                                "    AIR DRAG COEFFICIENTS AS A FUNTION OF REYNOLDS NUMBER ARE GIVEN BY:", "",
                                "         RN       CDX             CDZ", "", "      1.00E+05   1.200           0.800"}));
    // Index 0 on the card for member 12 is printed as 1. Its CDX of -1 retains the original value,
    // but -1.000 needs six characters and the column has five, so stars are expected there and not
    // the number.
    EXPECT_TRUE(r.has_sequence({"    THE FOLLOWING MEMBERS HAVE BEEN DEFINED WITH AIR DRAG COEFFICIENTS:",
                                "    (VALUE -1.000 MEANS ORIGINAL VALUE RETAINED)", "",
                                "                              BY       OF      AND ACTUAL",
                                "    MEMBER  THROUGH  MEMBER  STEP SUP.ELEMENT SUP.ELEMENT      CDX             CDZ",
                                "    ( OR SETNAME )            OF      TYPE       INDEX", "",
                                "    DECK                                1          1          1.200           0.800",
                                "       12                               1          1          *****           0.500"}));
    EXPECT_TRUE(r.has_sequence({KINEMATICS, " " + std::string(34, '-'), "",
                                "    THE WAVE KINEMATICS FACTOR HAS BEEN SPECIFIED TO KINSCA=      0.9000"}));
    // 70 CDWN rows run over a page without their column heading again.
    const DeckRun many = run_in_child([](Probe& p) {
        tuvel::MEMBER_CARD_COUNTS.CDWN = 70;
        for (int i = 1; i <= 70; ++i) {
            tuvel::HYDRODYNAMIC_CARDS.CDWN(i, 1) = static_cast<float>(i);
            tuvel::HYDRODYNAMIC_CARDS.CDWN(i, 6) = 1.2f;
        }
        int logerr = 0;
        tuvel::hydro_check::air_drag(logerr);
        p.put("pages", tuvel::LISTING_CONTROL.NPAGE);
        p.put("LOGERR", logerr);
    });
    EXPECT_GE(many.integer("pages"), 1);
    EXPECT_EQ(many.integer("LOGERR"), 0);
    EXPECT_EQ(many.count("    ( OR SETNAME )            OF      TYPE       INDEX"), 1);
    EXPECT_EQ(many.count_containing("          1.200           0.000"), 70);
}

// ---- Errors and warnings ------------------------------------------------------------------------

TEST(HydrodynamicCheck, EveryErrorAndWarningAtPrintLevelsZeroAndMinusOne) {
    // The lines must follow each other directly in the listing. The error member decides whether
    // status -1 or 0 is expected, and times is how often the message is printed: 1 unless stated,
    // 2 for the viscosity and calm sea cases.
    struct Case {
        const char* name;
        V hydro, load;
        V lines;
        bool error;
        int times = 1;
    };
    const std::string conflict = "    *** ERROR: INPUT SPECIFICATIONS IN CONFLICT.";
    const std::string api_error =
        "    *** ERROR: THE API COMMAND IS ONLY APPLICABLE FOR DETERMINISTIC WAVE LOAD ANALYSIS ***";
    // Both sets hold a drag and an inertia table of the same type, so the errors about a missing
    // counterpart do not interfere with the message a case is after. The cases for those errors
    // use one table alone.
    const V rn{drag(1, 0), inertia(1, 0)};
    const V kc{kc_drag(0), kc_inertia(0)};
    // The calm sea case needs current as well as waves without height. Each of the two waves has
    // its own SEAO card, and both refer to current table 1, so the KC tables meet current in calm
    // water.
    const V crnt{"CRNT     1       0.0       0.0       0.0       0.0       0.5       0.0",
                 "CRNT     0       0.0       0.0       0.0     100.0       1.0       0.0"};
    const std::string calm1 = "SEA          1. 9.00        0.       10.        0.        0.       30.      -12.";
    const std::string calm2 = "SEA          2. 9.00        0.       10.        0.        0.       30.      -12.";
    // SEAO: wave number, two values, current table 1, one value.
    const std::string seao1 = columns("SEAO      ", 5, {1, 0, 1, 1, 1});
    const std::string seao2 = columns("SEAO      ", 5, {2, 0, 1, 1, 1});
    const V axes{"", AXES};
    // A case should raise its own message without unrelated errors, otherwise the expected status
    // says nothing about it. This is why warning cases about roughness carry complete drag and
    // inertia tables, a table for roughness 0 and an MGRW card.
    const std::vector<Case> cases{
        {"cpri", {cpri("XYZ")}, {}, {" *** ERROR: ILLEGAL TYPE ON CARD CPRI : XYZ", "", "    THE PRIORITY HIERARCHY IS MODIFED."}, true},
        {"api seaf", {api(1, 1, 20, 1)}, {DPTH, SEAF}, {"", api_error}, true},
        {"api seas", {api(1, 1, 20, 1)}, {DPTH, SEAS}, {"", api_error}, true},
        {"api both", {api(1, 1, 20, 1)}, {DPTH, SEAF, SEAS}, {"", api_error}, true},
        {"cdia cdfn", {card("CDIA", {1, 1, 2}), cdfn(1)}, {},
         {"", conflict, "               CDIA AND CDFN CARDS CAN NOT BE  APPLIED SIMULTANEOUSLY ***"}, true},
        {"cdrg api", V{api(1, 1, 20, 1)} + rn, {},
         {"    WARNING: CDRG IS USED TOGETHER WITH API.",
          "             MORISON COEFFICIENTS CALCULATED BY CDRG BY DEFAULT WILL OVERRIDE MORISON COEFFICIENTS CALCULATED BY "
          "API FOR ALL MEMBERS.",
          "", "    WARNING: CMAS IS USED TOGETHER WITH API.",
          "             MORISON COEFFICIENTS CALCULATED BY CMAS BY DEFAULT WILL OVERRIDE MORISON COEFFICIENTS CALCULATED BY "
          "API FOR ALL MEMBERS."},
         false},
        {"longitudinal", {card("COEF", {0, 10, 0.7, 0.5, 2})}, {}, {" *** WARNING : LONGITUDINAL DRAG COEFFICIENT DEFINED"}, false},
        {"spec only", {spec(1, 0.9)}, {},
         {"", "    *** WARNING: HYDRODYNAMIC COEFFICIENTS ARE ONLY SPECIFIED ON CARD TYPE SPEC/CDIR THROUGH THE",
          "        TUVEL ANALYSIS CONTROL DATA. BE SURE THAT ANY LACKING INFORMATION IS GIVEN ON THE",
          "        QORVA INTERFACE FILE ***"},
         false},
        {"cdrg type 3", {drag(1, 0), drag(2, 0), inertia(1, 0)}, {},
         {"", conflict,
          "               CDN AS FUNCTION OF BOTH REYNOLDS NUMBER AND KEULEGAN CARPENTER NUMBER ARE SPECIFIED ***"},
         true},
        {"cmas type 3", {drag(1, 0), inertia(1, 0), inertia(2, 0)}, {},
         {"", conflict,
          "               CMN AS FUNCTION OF BOTH REYNOLDS NUMBER AND KEULEGAN CARPENTER NUMBER ARE SPECIFIED ***"},
         true},
        {"no cmas rn", {drag(1, 0)}, {},
         {"", "    *** ERROR:SPECIFICATION OF INERTIA COEFFICIENTS AS FUNCTION OF REYNOLDSNUMBER ARE MISSING ***"}, true},
        {"no cmas kc", {kc_drag(0)}, {},
         {"", "    *** ERROR:SPECIFICATION OF INERTIA COEEFICIENTS AS FUNCTION OF KEULEGAN-CARPENTER NUMBER ARE MISSING ***"},
         true},
        {"no cdrg rn", {inertia(1, 0)}, {},
         {"", "    *** ERROR: SPECIFICATION OF DRAG COEFFICIENTS AS FUNCTION OF REYNOLDSNUMBER ARE MISSING ***"}, true},
        {"no cdrg kc", {kc_inertia(0)}, {},
         {"", "    *** ERROR: SPECIFICATION OF DRAG COEFFICIENTS AS FUNCTION OF KEULEGAN-CARPENTER NUMBER ARE MISSING ***"},
         true},
        {"viscosity", rn, {},
         {"", "    *** ERROR: FLUID KINEMATIC VISCOSITY MUST BE SPECIFIED WHEN COEFFICIENTS",
          "               ARE SPECIFIED AS FUNCTION OF REYNOLDS NUMBER ***"},
         true, 2},
        {"roughnum first drag", {drag(1, 0), drag(1, -0.01), inertia(1, 0), mgrw(0.01)}, {},
         {"    *** ERROR: CDRG-TABLE FOR ROUGHNUM=0 MUST BE THE FIRST TABLE SPECIFIED ***"}, true},
        {"roughnum first inertia", {drag(1, 0), inertia(1, 0), inertia(1, -0.01), mgrw(0.01)}, {},
         {"    *** ERROR: CMAS-TABLE FOR ROUGHNUM=0 MUST BE THE FIRST TABLE SPECIFIED ***"}, true},
        {"no roughnum 0", {drag(1, 0.05), inertia(1, 0)}, {},
         {"    *** ERROR: NO ROUGHNUM=0 IS SPECIFIED TO USE WITH HROUGH=0 ***"}, true},
        {"nonzero ignored", {drag(1, 0), drag(1, 0.05), inertia(1, 0), inertia(1, 0.05), mgrw(0)}, {},
         {"    *** WARNING: CDRG-TABLES FOR NONZERO ROUGHNUM WILL BE IGNORED BECAUSE NO NONZERO",
          "                 HROUGH-VALUES HAVE BEEN SPECIFIED ON CARD TYPE MGRW ***", ""},
         false},
        {"nonzero ignored inertia", {drag(1, 0), drag(1, 0.05), inertia(1, 0), inertia(1, 0.05), mgrw(0)}, {},
         {"    *** WARNING: CMAS-TABLES FOR NONZERO ROUGHNUM WILL BE IGNORED BECAUSE NO NONZERO",
          "                 HROUGH-VALUES HAVE BEEN SPECIFIED ON CARD TYPE MGRW ***", "", "", " MARINE GROWTH:"},
         false},
        {"range", {drag(1, 0), drag(1, 12.0), inertia(1, 0), mgrw(0.01)}, {},
         {"", "    *** WARNING: ROUGHNUM AND/OR RN-VALUE OUTSIDE  NORMAL RANGE ***"}, false},
        {"ctid", {kc_drag(0), inertia(1, 0)}, {},
         {"", conflict,
          "               FUNCTION IDENTIFIER CTID IS NOT EQUAL FOR DRAG AND INERTIA COEFFICIENT SPECIFICATION ***"},
         true},
        {"tables with cdia", rn + V{card("CDIA", {1, 1, 2})}, {},
         {"", conflict, "               CDN AND CMN AS FUNCTION OF BOTH KC/RN-NUMBER AND MEMBER DIAMETER IS SPECIFIED ***"},
         true},
        {"tables with cdfn", rn + V{cdfn(1)}, {},
         {"", conflict, "               CDN AND CMN AS FUNCTION OF BOTH KC/RN-NUMBER AND MEMBER DIAMETER IS SPECIFIED ***"},
         true},
        {"calm sea", kc, crnt + V{DPTH, calm1, calm2, seao1, seao2},
         {"", conflict, "               KEULEGAN-CARPENTER NUMBER DEPENDENCE IS NOT APPLICABLE",
          "               IN CALM SEA CONDITIONS WITH CURRENT ***"},
         true, 2},
        {"time simulation", rn, {DPTH, SEAS},
         {"", conflict, "               REYNOLDS OR KEULEGAN CARPENTER NUMBER DEPENDENCE OF",
          "               HYDRODYNAMIC COEFFICIENTS IS NOT APPLICABLE FOR TIMESIMULATIONS ***"},
         true},
        {"linearisation", rn, {DPTH, "SEAF   1.0       2.0       0.0"},
         {"", conflict, "               REYNOLDS OR KEULEGAN CARPENTER NUMBER DEPENDENCE OF HYDRODYNAMIC COEFFICIENTS",
          "               IS NOT APPLICABLE FOR FREQUENCY DOMAIN CALCULATIONS WITH EQUIVALENT LINEARIZATION ***"},
         true},
        {"imass", {card("MASS", {5, 0, 0})}, {DPTH, AIRY},
         {" *** ERROR : ILLEGAL VALUE OF IMASS : IMASS =     5", "", "    CALCULATED DAMPING IS  N O T  TRANSFERRED"}, true},
        {"idamp", {card("MASS", {0, 3, 0})}, {DPTH, AIRY}, {" *** ERROR : ILLEGAL VALUE OF IDAMP : IDAMP =     3", ""}, true},
        {"imass_met", {card("MASS", {0, 0, 2})}, {},
         {"  *** ERROR : ILLEGAL VALUE OF IMASS_MET :", "              IMASS_MET =     2"}, true},
        {"depths", {card("MASS", {0, 0, 0})}, {DPTH, card("DPTH", {110}), AIRY},
         {" *** WARNING: MORE THAN ONE DEPTH HAS BEEN SPECIFIED. ONLY ADDED MASS AND/OR DAMPING FROM THE FIRST",
          "              DEPTH SPECIFIED IN DPTH CARD WILL BE WRITTEN TO THE LOADS INTERFACE FILE", ""},
         false},
        {"cdwr axes", {cdwr(1.0e5, 1.2, 0.8)}, {}, axes, false},
        {"cdwn axes", {columns("CDWN      ", 10, {1, 0, 0}) + columns("", 5, {1, 1, 1.2, 0.8})}, {}, axes, false},
        {"negative rn", {cdwr(-1, 1.2, 0.8)}, {}, {"", "    *** ERROR: NEGATIVE REYNOLDS NUMBER SPECIFIED ***"}, true},
        {"ambiguous", {cdwr(1.0e5, 1.2, 0.8), cdwr(1.0e5, 1.1, 0.7)}, {},
         {"      1.00E+05   1.200           0.800", "",
          "    *** ERROR: AMBIGUOUS DEFINITION OF AIR DRAG COEFFICIENTS AS FUNCTION OF REYNOLDS NUMBER ***"},
         true},
        {"negative cdx", {cdwr(1.0e5, -0.5, 0.8)}, {}, {"", "    *** ERROR: NEGATIVE AIR DRAG COEFFICIENT  SPECIFIED ***"}, true},
        {"ksca seas", {ksca(0.9)}, {DPTH, SEAS},
         {"", "    *** ERROR: THE KSCA COMMAND IS ONLY APPLICABLE FOR DETERMINISTIC WAVE LOAD ANALYSIS ***"}, true},
        {"ksca seaf", {ksca(0.9)}, {DPTH, "SEAF   2.0       2.0       0.0"},
         {"", "    *** ERROR: THE KSCA COMMAND IS ONLY APPLICABLE FOR DETERMINISTIC WAVE LOAD ANALYSIS ***"}, true},
    };
    // The card ends before the viscosity. Without any CONS card a default viscosity applies and
    // there is no error, so the message can be reached only by giving the card and leaving that
    // value out.
    const std::string viscosity_card = card("CONS", {1, 9.81, 1025});
    for (const Case& c : cases) {
        for (const bool quiet : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (quiet ? " at level -1" : " at level 0"));
            V control;
            // Two cases need an extra control card and are recognised by their names. Renaming
            // either one in the list above would drop its card without a compile error, and the
            // expected message would then be absent. QUIET goes in last, next to whatever card the
            // case needs.
            if (std::string(c.name) == "viscosity") control.push_back(viscosity_card);
            if (std::string(c.name) == "longitudinal") control.push_back(LOADS_FILES);
            if (quiet) control.push_back(QUIET);
            const DeckRun r = run(hydro_deck(c.hydro, c.load, control));
            // At level -1 only the error and warning lines remain: compare those of the case.
            V lines;
            for (const std::string& l : c.lines) {
                // Continuation lines of a message have no keyword and are recognised by five
                // leading blanks. Table rows such as the one with 1.00E+05 are indented as deeply,
                // so they have to be excluded by their content. At level 0 the filter is bypassed
                // and all lines are compared.
                const bool message = l.find("ERROR") != std::string::npos || l.find("WARNING") != std::string::npos ||
                                     l.rfind("     ", 0) == 0 || l.empty();
                if (!quiet || (message && l.find("MODIFED") == std::string::npos && l != PRIORITY &&
                               l.find("TRANSFERRED") == std::string::npos && l.find("1.00E+05") == std::string::npos))
                    lines.push_back(l);
            }
            while (!lines.empty() && lines.back().empty()) lines.pop_back();
            while (!lines.empty() && lines.front().empty()) lines.erase(lines.begin());
            // Blank lines are cut from both ends first, because dropping a neighbour can leave one
            // behind: the CPRI case shrinks at level -1 from error, blank, priority text to the
            // error alone. Every case has an ERROR or WARNING line, so the list is not empty and
            // its first entry can be read below.
            EXPECT_TRUE(r.has_sequence(lines));
            // The first line of the case's own text (not the conflict line other errors share).
            EXPECT_EQ(r.count(lines.front() == conflict ? lines[1] : lines.front()), c.times);
            // Warnings leave the status at 0, and the print level must not change the outcome: the
            // same status is expected for the loud and the quiet run.
            EXPECT_EQ(r.status, c.error ? -1 : 0);
        }
    }
    // The slots stay as they were after a wrong CPRI card.
    EXPECT_EQ(run(hydro_deck({cpri("XYZ")})).text("slots"), "FEM API COEF FUNC SPEC CDIR");
    // A single 0.05 table with a positive HROUGH: nothing about roughness.
    const DeckRun rough = run(hydro_deck({drag(1, 0.05), inertia(1, 0.05), mgrw(0.01)}));
    EXPECT_EQ(rough.count_containing("ROUGHNUM"), 2);  // the two column titles
    EXPECT_EQ(rough.status, 0);
}

// ---- Print level, bounds, whole runs ------------------------------------------------------------

TEST(HydrodynamicCheck, LevelMinusOneKeepsTheValuesAndTheErrors) {
    // The deck mixes cards that set values with cards that provoke errors: tables together with
    // CDIA conflict, and KSCA is refused with a frequency domain sea. Values and messages can so
    // be compared from one pair of runs. SPEC then FEM reorders the codes to 2 3 4 6 5 1.
    const V hydro{cpri("SPEC"), cpri("FEM"), card("MASS", {2, 1, 0}), drag(1, 0), inertia(1, 0), card("CDIA", {1, 1, 2}),
                  cdwr(1.0e5, 1.2, 0.8), ksca(0.9)};
    const V load{DPTH, "SEAF   2.0       2.0       0.0"};
    const DeckRun loud = run(hydro_deck(hydro, load));
    const DeckRun quiet = run(hydro_deck(hydro, load, {QUIET}));
    for (const char* name : {"slots", "codes", "IMASS", "IDAMP", "method", "LINMET"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(quiet.text(name), loud.text(name));
    }
    EXPECT_EQ(quiet.text("codes"), "2 3 4 6 5 1");
    EXPECT_EQ(quiet.integer("LINMET"), 2);
    EXPECT_EQ(quiet.status, -1);
    EXPECT_EQ(loud.status, -1);
    // Each text is required in the loud run too. Without that half, a misspelt or renamed text
    // would be absent from the quiet run as well and the test would pass for the wrong reason.
    for (const std::string& hidden : {std::string(" HYDRODYNAMIC COEFFICIENTS:"), PRIORITY, ADDED_MASS, AIR_DRAG, KINEMATICS,
                                      std::string("    THE PRIORITY HIERARCHY IS MODIFED."),
                                      std::string("     0.0000    1.00E+05   0.650"),
                                      std::string("      1.00E+05   1.200           0.800")}) {
        EXPECT_TRUE(loud.has(hidden)) << hidden;
        EXPECT_FALSE(quiet.has(hidden)) << hidden;
    }
    // Every error and warning line of level 0 is there at level -1.
    for (const std::string& l : loud.listing) {
        // Counts are compared, not mere presence, so a message printed twice at level 0 must also
        // appear twice at level -1. Lines without either keyword, including continuation lines,
        // are not compared here.
        if (l.find("ERROR") != std::string::npos || l.find("WARNING") != std::string::npos) {
            EXPECT_EQ(quiet.count(l), loud.count(l)) << l;
        }
    }
    // The method flag at level -1 without a MASS card in a deterministic run.
    EXPECT_EQ(run(hydro_deck({}, {DPTH, AIRY}, {QUIET})).integer("method"), -1);
}

TEST(HydrodynamicCheck, CountsBeyondTheirTablesAreRefused) {
    struct Case {
        const char* table;
        int limit;
        std::function<void()> set;
    };
    // Each count is set one above its limit. For CDWR the number of cards stays at 1 and only the
    // number of rows is 41, so it is the rows that are held against the limit of 40.
    for (const Case& c : std::vector<Case>{
             {"CPRI", 6, [] { tuvel::HYDRODYNAMIC_CARDS.NCPRI = 7; }},
             {"COEF", 10, [] { tuvel::HYDRODYNAMIC_CARDS.NCOEF = 11; }},
             {"CDWR", 40, [] { tuvel::HYDRODYNAMIC_CARDS.NCDWR = 1, tuvel::HYDRODYNAMIC_CARDS.NCDWR_ROWS = 41; }},
         }) {
        SCOPED_TRACE(c.table);
        // The count is changed inside the child run and the check is called directly, with no deck
        // read in between that could set the counts again. No table rows are filled, so the
        // refusal has to come from the count itself.
        const DeckRun r = run_in_child([&](Probe& p) {
            c.set();
            int logchk = 0, logerr = 0;
            tuvel::SHYD81(logchk, logerr);
            p.put("LOGERR", logerr);
        });
        // A normal exit shows that the oversized count is reported and not run into. The error
        // reaches the caller through LOGERR, which is -1, the same value used for other input
        // errors.
        EXPECT_EQ(r.exit_code, 0);
        EXPECT_TRUE(r.has(" *** ERROR: " + std::string(c.table) + " exceeds its limit of " + std::to_string(c.limit)));
        EXPECT_EQ(r.integer("LOGERR"), -1);
    }
}

TEST(HydrodynamicCheck, WholeDataCheckRunsEndWithTheirExitCodes) {
    // The CHCK card makes this a data-check run of the whole program. Input errors then end it
    // with exit code 2, unlike the -1 that the other tests read as status, and the closing banner
    // names the errors.
    const DeckRun conflict = run_program(hydro_deck({card("CDIA", {1, 1, 2}), cdfn(1)}, {}, {"CHCK"}));
    EXPECT_EQ(conflict.exit_code, 2);
    EXPECT_TRUE(conflict.has(" I N P U T   E R R O R S   D E T E C T E D"));
    const DeckRun quiet = run_program(hydro_deck({card("CDIA", {1, 1, 2}), cdfn(1)}, {}, {"CHCK", QUIET}));
    EXPECT_EQ(quiet.exit_code, 2);
    EXPECT_TRUE(quiet.has_sequence({"    *** ERROR: INPUT SPECIFICATIONS IN CONFLICT.",
                                    "               CDIA AND CDFN CARDS CAN NOT BE  APPLIED SIMULTANEOUSLY ***"}));
    // A deck that only draws the SPEC warning counts as accepted: the run reaches its normal
    // closing banner and returns 0, so a calling script does not see warnings in the exit code.
    const DeckRun warned = run_program(hydro_deck({spec(1, 0.9)}, {}, {"CHCK"}));
    EXPECT_EQ(warned.exit_code, 0);
    EXPECT_TRUE(warned.has(" E N D   O F   D A T A   C H E C K"));
}

}  // namespace
