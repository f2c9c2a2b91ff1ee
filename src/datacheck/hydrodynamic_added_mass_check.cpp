// The last sections of the hydrodynamic data check: the added mass and damping transferred to the
// dynamic structural analysis with the method that computes them, the air drag coefficients and
// the wave kinematics factor.
#include <string>
#include <string_view>

#include "datacheck/hydrodynamic_data_check.hpp"
#include "state/deck/card_counts.hpp"
#include "state/deck/hydrodynamic_cards.hpp"
#include "state/run/load_switches.hpp"
#include "state/deck/member_card_counts.hpp"
#include "state/run/run_control.hpp"
#include "state/deck/set_name_tables.hpp"
#include "state/deck/seain_card.hpp"

namespace tuvel::hydro_check {

namespace {

using summary::block_heading;
using summary::error;
using summary::info;
using summary::message;
using summary::reserve;

// Values stored in MGRW_MASS_METHOD. YES is -1, so a comparison with 1 would not recognise it.
constexpr int YES = -1;
constexpr int NO = 0;

void evenly_distributed() {
    info(2, "(A/A)", "    CALCULATED ADDED MASS AND DAMPING DETERMINED BASED ON",
         "    EVENLY DISTRIBUTED LOAD CALCULATION POINTS, UP TO STILL WATER LEVEL.");
}

// Reports the IMASS choice. An illegal value such as 5 raises the error flag but does not stop the
// caller, which goes on to the damping text.
void added_mass_text(int& LOGERR) {
    const int imass = RUN_CONTROL.IMASS;
    // Text lines shared between cases: 2, 3 and 4 use FLOODED, while NORMAL serves 2 and 4, which
    // cover normal components only. Rewording one changes each case that uses it.
    constexpr std::string_view FLOODED = "    THE CONTRIBUTION FROM INTERNAL WATER IN FLOODED";
    constexpr std::string_view NORMAL = "    CALCULATED ADDED MASS, ONLY NORMAL COMPONENTS, IS TRANSFERRED. INCLUDING";
    switch (imass) {
        case 0: info(2, "(A/)", "    CALCULATED ADDED MASS IS  N O T  TRANSFERRED "); break;
        case 1:
            info(3, "(A/A/)", "    CALCULATED ADDED MASS, ONLY NORMAL COMPONENTS, IS TRANSFERRED. NOT INCLUDING",
                 "    THE CONTRIBUTION FROM INTERNAL WATER");
            break;
        case 2: info(4, "(A/A/A/)", NORMAL, FLOODED, "    MEMBERS ( BELOW STILL WATER LEVEL ) "); break;
        case 3:
            info(4, "(A/A/A/)", "    CALCULATED ADDED MASS, IN ALL DIRECTIONS, IS TRANSFERRED. INCLUDING", FLOODED,
                 "    MEMBERS ( BELOW STILL WATER LEVEL ) ");
            break;
        case 4:
            info(5, "(A/A/A/A/)", NORMAL, FLOODED, "    MEMBERS AND MARINE GROWTH( BELOW STILL WATER LEVEL,",
                 "    IN ALL DIRECTIONS) ");
            break;
        default: error(LOGERR, 2, "(A,I5/)", " *** ERROR : ILLEGAL VALUE OF IMASS : IMASS = ", imass); break;
    }
}

void damping_text(int& LOGERR) {
    // The value called IDAMP in the error message is stored in the field IMASS_SECOND. Legal
    // values are 0, 1 and 2.
    const int idamp = RUN_CONTROL.IMASS_SECOND;
    switch (idamp) {
        case 0: info(2, "(A/)", "    CALCULATED DAMPING IS  N O T  TRANSFERRED "); break;
        case 1: info(2, "(A/)", "    CALCULATED DAMPING, ONLY NORMAL COMPONENTS, IS TRANSFERRED."); break;
        case 2: info(2, "(A/)", "    CALCULATED DAMPING, IN ALL DIRECTIONS, IS TRANSFERRED."); break;
        default: error(LOGERR, 2, "(A,I5/)", " *** ERROR : ILLEGAL VALUE OF IDAMP : IDAMP = ", idamp); break;
    }
}

// Lists the air drag rows and checks each as it goes. An error message comes just above the row it
// concerns, and the row is printed all the same.
void reynolds_table(int& LOGERR) {
    const HydrodynamicCardsBlock& h = HYDRODYNAMIC_CARDS;
    const int n = summary::rows_within("CDWR", h.NCDWR_ROWS, static_cast<int>(h.CDWR.rows()), LOGERR);
    if (n < 1) return;
    info(5, "(/A//A/)", "    AIR DRAG COEFFICIENTS AS A FUNTION OF REYNOLDS NUMBER ARE GIVEN BY:",
         "         RN       CDX             CDZ");
    for (int i = 1; i <= n; ++i) {
        const float rn = h.CDWR(i, 1), cdx = h.CDWR(i, 2), cdz = h.CDWR(i, 3);
        if (rn < 0.0f) error(LOGERR, 2, "(/A)", "    *** ERROR: NEGATIVE REYNOLDS NUMBER SPECIFIED ***");
        // Two neighbouring rows with the same Reynolds number would give two coefficients for one
        // point. The i > 1 test comes first because the first row has no row above it to read.
        if (i > 1 && rn == h.CDWR(i - 1, 1)) {
            error(LOGERR, 2, "(/A)",
                  "    *** ERROR: AMBIGUOUS DEFINITION OF AIR DRAG COEFFICIENTS AS FUNCTION OF REYNOLDS NUMBER ***");
        }
        if (cdx < 0.0f || cdz < 0.0f) {
            error(LOGERR, 2, "(/A)", "    *** ERROR: NEGATIVE AIR DRAG COEFFICIENT  SPECIFIED ***");
        }
        // The 1P scale factor stays in force for the fields after it, so 0P must reset it. Without
        // that, F5.3 would print a coefficient of 0.7 as 7.000.
        info(1, "(4X,1PE10.2,3X,0PF5.3,8X,3X,F5.3)", rn, cdx, cdz);
    }
}

// Lists coefficients given per member range or set: columns 1 to 5 hold the range, 6 and 7 the
// coefficients. Negative values raise no error here, unlike in the Reynolds table, because -1
// stands for keeping the original value.
void member_table(int& LOGERR) {
    const HydrodynamicCardsBlock& h = HYDRODYNAMIC_CARDS;
    const int n = summary::rows_within("CDWN", MEMBER_CARD_COUNTS.CDWN, MAX_RANGE_CARDS, LOGERR);
    if (n < 1) return;
    reserve(-10);
    info(2, "(/A/A)", "    THE FOLLOWING MEMBERS HAVE BEEN DEFINED WITH AIR DRAG COEFFICIENTS:",
         "    (VALUE -1.000 MEANS ORIGINAL VALUE RETAINED)");
    member_range_heading("      CDX             CDZ");
    // This table does not repeat its column heading on a new page.
    summary::RepeatedHeader repeated;
    const auto no_heading = [] {};
    const auto& t = h.CDWN;
    for (int i = 1; i <= n; ++i) {
        const MemberRange r = member_range(t(i, 1), t(i, 2), t(i, 3), t(i, 4), t(i, 5), SET_NAME_TABLES.copy(SET_CDWN, i));
        member_range_row(repeated, no_heading, r, "10X,F5.3,8X,3X,F5.3", t(i, 6), t(i, 7));
    }
}

}  // namespace

// Not only a listing: it also settles IMASS, IMASS_SECOND and MGRW_MASS_METHOD in the shared run
// state, so code that reads them must run afterwards. The method is set even when no MASS card is
// given.
void added_mass(int& LOGERR) {
    RunControlBlock& rc = RUN_CONTROL;
    int& method = LOAD_LOGICALS.MGRW_MASS_METHOD;
    block_heading(" TRANSFER OF ADDED MASS AND/OR DAMPING FOR DYNAMIC STRUCTURAL ANALYSIS :", 71);
    const bool card = CARD_COUNTS.MASS > 0;
    if (!card) {
        // Without a MASS card both choices are forced to 0, so values left from elsewhere cannot
        // switch a transfer on.
        rc.IMASS = 0;
        rc.IMASS_SECOND = 0;
        info(2, "(A/)", "    CALCULATED ADDED MASS IS  N O T  TRANSFERRED ");
        // With LOADFS of 2 or more the method is NO whatever IMASS_MET says, and IMASS_MET is not
        // checked. The branch with a card applies the same rule and also prints the text.
        if (rc.LOADFS >= 2) {
            method = NO;
            return;
        }
    } else {
        // Only a warning, as the run can go on with the first depth. The error flag is left alone.
        if (CARD_COUNTS.DPTH > 1) {
            message(3, "(A/A/)",
                    " *** WARNING: MORE THAN ONE DEPTH HAS BEEN SPECIFIED. ONLY ADDED MASS AND/OR DAMPING FROM THE FIRST",
                    "              DEPTH SPECIFIED IN DPTH CARD WILL BE WRITTEN TO THE LOADS INTERFACE FILE");
        }
        added_mass_text(LOGERR);
        damping_text(LOGERR);
        if (rc.LOADFS >= 2) {
            method = NO;
            evenly_distributed();
            return;
        }
    }
    // The sense is reversed: IMASS_MET 1 gives NO, evenly distributed points, and 0 gives YES, the
    // actual MGRW definition. Other values leave the stored method as it was.
    if (rc.IMASS_MET == 1) method = NO;
    if (rc.IMASS_MET == 0) method = YES;
    // The method has to be settled before this return. What follows only describes or checks a
    // transfer that a card has asked for.
    if (!card) return;
    if (rc.LOADFS == 0 && rc.IMASS_MET > 1) {
        error(LOGERR, 2, "(A/A,I5)", "  *** ERROR : ILLEGAL VALUE OF IMASS_MET :", "              IMASS_MET = ", rc.IMASS_MET);
    } else if (method == NO) {
        evenly_distributed();
    } else {
        info(2, "(A/A)", "    CALCULATED ADDED MASS AND DAMPING DETERMINED BASED ON ACTUAL MGRW DEFINITION.",
             "    DRY MASS OF MGRW OVER STILL WATER LEVEL INCLUDED.");
    }
}

void air_drag(int& LOGERR) {
    // Either kind of card opens the section, and each table returns without output when it has no
    // rows, so one may appear without the other.
    if (HYDRODYNAMIC_CARDS.NCDWR < 1 && MEMBER_CARD_COUNTS.CDWN < 1) return;
    reserve(-30);
    block_heading(" AIR DRAG COEFFICIENTS:", 23);
    member_axes_warning();
    reynolds_table(LOGERR);
    member_table(LOGERR);
    // Writes one blank line to close the section, whichever of the tables was printed.
    info(1, "(A)", "");
}

void kinematics_factor(int& LOGERR) {
    if (CARD_COUNTS.KSCA < 1) return;
    reserve(-7);
    block_heading(" WAVE KINEMATICS ADJUSTMENT FACTOR:", 34);
    // The factor is accepted only when there are neither SEAF nor SEAS cards. One card of either
    // type makes KSCA an input error, and the value is then not listed.
    if (CARD_COUNTS.SEAF < 1 && CARD_COUNTS.SEAS < 1) {
        info(1, "(A,F12.4)", "    THE WAVE KINEMATICS FACTOR HAS BEEN SPECIFIED TO KINSCA=", SEAIN_CARD.KINSCA);
    } else {
        error(LOGERR, 2, "(/A)",
              "    *** ERROR: THE KSCA COMMAND IS ONLY APPLICABLE FOR DETERMINISTIC WAVE LOAD ANALYSIS *** ");
    }
}

}  // namespace tuvel::hydro_check
