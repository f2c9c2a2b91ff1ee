// The drag (CDRG) and inertia (CMAS) coefficient tables of the hydrodynamic data check: the
// tables against roughness and the Reynolds or Keulegan-Carpenter number, their pairing, their
// roughness numbers against the marine-growth roughness, the water viscosity they need, and the
// load calculations that cannot evaluate them.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "datacheck/hydrodynamic_data_check.hpp"
#include "state/deck/card_counts.hpp"
#include "runtime/card_values.hpp"
#include "state/deck/coefficient_tables.hpp"
#include "state/deck/hydrodynamic_cards.hpp"
#include "runtime/listing_pages.hpp"
#include "state/deck/load_cards.hpp"
#include "state/run/run_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "platform/fortran_io.hpp"
#include "state/sea/sea_state_lists.hpp"

namespace tuvel::hydro_check {

namespace {

using summary::error;
using summary::info;
using summary::message;
using summary::reserve;

// Values of TYPE in a coefficient table. They select the headings and number formats, decide which
// missing partner table is reported, and must agree between drag and inertia.
constexpr int REYNOLDS = 1;
constexpr int KEULEGAN_CARPENTER = 2;
constexpr int BOTH_KINDS = 3;
// Compared here after column 19 of the wave entry has been converted to an integer.
constexpr int CALM_SEA = 9;

// Writes one informational table row and tells whether a number of it did not fit its field. The
// row is edited at every print level, so that the range warning after it does not depend on it.
template <class... A>
bool row_overflowed(std::string_view fmt, const A&... a) {
    std::vector<std::string> records;
    std::vector<bool> overflowed;
    // Formatting is kept apart from printing because the overflow flags are needed even when the
    // print level suppresses the row.
    fio::format_records(fmt, {fio::Item(a)...}, records, overflowed);
    for (const std::string& record : records) info(1, "(A)", record);
    return std::find(overflowed.begin(), overflowed.end(), true) != overflowed.end();
}

// Texts that differ between the drag and the inertia tables.
struct TableTexts {
    // Also used in the row-limit checks and inserted in the error texts.
    std::string_view name;              // "CDRG" or "CMAS"
    std::string_view reynolds_heading;
    std::string_view reynolds_columns;
    std::string_view kc_heading;
    std::string_view kc_columns;
    std::string_view both_kinds;
    // Speaks of the partner: the drag texts report missing inertia tables, and the inertia texts
    // missing drag tables.
    std::string_view reynolds_missing;  // the other kind of table is missing
    std::string_view kc_missing;
};

constexpr TableTexts DRAG_TEXTS{
    "CDRG",
    "    DRAG COEFFICIENTS AS FUNCTION OF ROUGHNESS COEFFICIENT AND REYNOLDSNUMBER ARE GIVEN BY:",
    "    ROUGHNUM      RN       CDN",
    "    DRAG COEFFICIENTS AS FUNCTION OF ROUGHNESS COEFFICIENT AND KEULEGAN-CARPENTER NUMBER ARE GIVEN BY:",
    "    ROUGHNUM      KC       CDN",
    "               CDN AS FUNCTION OF BOTH REYNOLDS NUMBER AND KEULEGAN CARPENTER NUMBER ARE SPECIFIED *** ",
    "    *** ERROR:SPECIFICATION OF INERTIA COEFFICIENTS AS FUNCTION OF REYNOLDSNUMBER ARE MISSING *** ",
    "    *** ERROR:SPECIFICATION OF INERTIA COEEFICIENTS AS FUNCTION OF KEULEGAN-CARPENTER NUMBER ARE MISSING *** ",
};

constexpr TableTexts INERTIA_TEXTS{
    "CMAS",
    "    INERTIA COEFFICIENTS AS FUNCTION OF ROUGHNESS COEFFICIENT AND REYNOLDSNUMBER ARE GIVEN BY:",
    "    ROUGHNUM      RN        CMN",
    "    INERTIA COEFFICIENTS AS FUNCTION OF ROUGHNESS COEFFICIENT AND KEULEGAN-CARPENTER NUMBER ARE GIVEN BY:",
    "    ROUGHNUM      KC       CMN",
    "               CMN AS FUNCTION OF BOTH REYNOLDS NUMBER AND KEULEGAN CARPENTER NUMBER ARE SPECIFIED *** ",
    "    *** ERROR: SPECIFICATION OF DRAG COEFFICIENTS AS FUNCTION OF REYNOLDSNUMBER ARE MISSING *** ",
    "    *** ERROR: SPECIFICATION OF DRAG COEFFICIENTS AS FUNCTION OF KEULEGAN-CARPENTER NUMBER ARE MISSING *** ",
};

// Number of MGRW rows with a roughness HROUGH greater than 0.
int rough_growth_rows(int& LOGERR) {
    // Column 4 of MGRW holds the roughness. Callers only ask whether the count is zero, that is,
    // whether any growth row can make use of a table with nonzero roughness number.
    const HydrodynamicCardsBlock& h = HYDRODYNAMIC_CARDS;
    const int n = summary::rows_within("MGRW", CARD_COUNTS.MGRW, static_cast<int>(h.XMGRW.rows()), LOGERR);
    int rough = 0;
    for (int i = 1; i <= n; ++i) rough += h.XMGRW(i, 4) > 0.0f;
    return rough;
}

// The tables of one kind (printed for CTID 1 and 2), their pairing with the other kind and their
// roughness numbers against the rough marine-growth rows; returns the number of tables with
// roughness number 0.
int function_tables(const CoefficientTable& t, const CoefficientTable& other, const TableTexts& texts,
                    bool inertia, int rough, int& LOGERR) {
    // Called once for drag and once for inertia, with the other kind passed as partner. Printing
    // depends on the table type, but the pairing and roughness checks below run for any type.
    const int tables = summary::rows_within(texts.name, t.NNTAB, MAX_ROUGHNESS_COLUMNS, LOGERR);
    if (t.TYPE == REYNOLDS || t.TYPE == KEULEGAN_CARPENTER) {
        const bool reynolds = t.TYPE == REYNOLDS;
        reserve(100);
        info(4, "(/A//A)", reynolds ? texts.reynolds_heading : texts.kc_heading,
             reynolds ? texts.reynolds_columns : texts.kc_columns);
        for (int i = 1; i <= tables; ++i) {
            const int points = summary::rows_within(texts.name, t.NTAB(i), MAX_COLUMN_POINTS, LOGERR);
            reserve(-(points + 2));
            info(1, "(A)", "");
            for (int p = 1; p <= points; ++p) {
                // Each table keeps its roughness number in column 1, followed by pairs of argument
                // and coefficient. Point 1 is in columns 2 and 3, point 3 in columns 6 and 7.
                const float roughness = t.TAB(i, 1), argument = t.TAB(i, 2 * p), value = t.TAB(i, 2 * p + 1);
                // The 0P before the last field is needed: a Fortran scale factor stays in force,
                // and the 1P of the Reynolds number would otherwise print the coefficient ten
                // times too large. In the other format F5.1 holds up to 999.9, so a
                // Keulegan-Carpenter number of 1000 triggers the warning.
                const bool overflow = reynolds ? row_overflowed("(5X,F6.4,2X,1PE10.2,3X,0PF5.3)", roughness, argument, value)
                                               : row_overflowed("(5X,F6.4,4X,F5.1,5X,F5.3)", roughness, argument, value);
                if (overflow) message(2, "(/A)", "    *** WARNING: ROUGHNUM AND/OR RN-VALUE OUTSIDE  NORMAL RANGE *** ");
            }
        }
        // Without a CONS card the default water viscosity applies.
        if (reynolds && PHYSICAL_CONSTANTS.USER_DEFINED != 0 && PHYSICAL_CONSTANTS.VISCW == 0.0) {
            error(LOGERR, 3, "(/A/A)", "    *** ERROR: FLUID KINEMATIC VISCOSITY MUST BE SPECIFIED WHEN COEFFICIENTS",
                  "               ARE SPECIFIED AS FUNCTION OF REYNOLDS NUMBER ***");
        }
    } else if (t.TYPE == BOTH_KINDS) {
        // With both kinds mixed no rows are printed, since one heading and one format could not
        // describe them.
        error(LOGERR, 3, "(/A/A)", CONFLICT, texts.both_kinds);
    }
    // The partner is judged by its card count alone; whether its type agrees is left to
    // cross_checks.
    if (other.NCARDS < 1) {
        if (t.TYPE == REYNOLDS) error(LOGERR, 2, "(/A)", texts.reynolds_missing);
        if (t.TYPE == KEULEGAN_CARPENTER) error(LOGERR, 2, "(/A)", texts.kc_missing);
    }

    int zero = 0;
    bool nonzero = false;
    for (int i = 1; i <= tables; ++i) {
        // Only an exact zero counts as the table for smooth members.
        if (t.TAB(i, 1) == 0.0f) ++zero;
        else nonzero = true;
    }
    // A std::string is needed so that + can join the name with the literals around it.
    const std::string name(texts.name);
    // The tests form a chain, so at most one of the three messages appears. Roughness numbers
    // 0.01, 0 fail here; 0, 0.01 pass here and, without rough growth rows, reach the warning
    // below. A count above zero also ensures that table 1 exists before it is read.
    if (zero > 0 && t.TAB(1, 1) != 0.0f) {
        error(LOGERR, 1, "(A)", "    *** ERROR: " + name + "-TABLE FOR ROUGHNUM=0 MUST BE THE FIRST TABLE SPECIFIED *** ");
    } else if (zero == 0 && rough == 0) {
        // With no growth roughness the members need a table for roughness number 0, and none was
        // given. If rough growth rows exist, its absence is accepted.
        error(LOGERR, 1, "(A)", "    *** ERROR: NO ROUGHNUM=0 IS SPECIFIED TO USE WITH HROUGH=0 *** ");
    } else if (nonzero && rough == 0) {
        ADVANCE_LISTING_LINES(-4);
        const std::string first = "    *** WARNING: " + name + "-TABLES FOR NONZERO ROUGHNUM WILL BE IGNORED BECAUSE NO NONZERO";
        constexpr std::string_view second = "                 HROUGH-VALUES HAVE BEEN SPECIFIED ON CARD TYPE MGRW *** ";
        // Only a warning, so LOGERR is unchanged. The drag form ends with an additional line
        // break.
        if (inertia) message(2, "(A/A)", first, second);
        else message(3, "(A/A/)", first, second);
    }
    return zero;
}

// Runs only when both drag and inertia cards are present. Its tests are independent of each other,
// so several conflicts can be reported in one run.
void cross_checks(int& LOGERR) {
    const CoefficientTable& drag = COEFFICIENT_TABLES.CDRG;
    const CoefficientTable& inertia = COEFFICIENT_TABLES.CMAS;
    const HydrodynamicCardsBlock& h = HYDRODYNAMIC_CARDS;
    if (drag.TYPE != inertia.TYPE) {
        error(LOGERR, 3, "(/A/A)", CONFLICT,
              "               FUNCTION IDENTIFIER CTID IS NOT EQUAL FOR DRAG AND INERTIA COEFFICIENT SPECIFICATION *** ");
    }
    if (h.NCDIA > 0 || h.NCDFN > 0) {
        error(LOGERR, 3, "(/A/A)", CONFLICT,
              "               CDN AND CMN AS FUNCTION OF BOTH KC/RN-NUMBER AND MEMBER DIAMETER IS SPECIFIED *** ");
    }
    // The calm-sea test applies only if both kinds depend on the Keulegan-Carpenter number and no
    // depth or diameter table offers other coefficients.
    if (drag.TYPE == KEULEGAN_CARPENTER && inertia.TYPE == KEULEGAN_CARPENTER && h.NCOEF < 1 && h.NCDIA < 1 &&
        h.NCDFN < 1) {
        const auto& waves = WAVE_INPUT_LIST.COL;
        const int n = summary::rows_within("SEA", WAVE_LIST_COUNTERS.NSEA, MAX_SEA_STATES, LOGERR);
        for (int i = 1; i <= n; ++i) {
            // A wave is passed over unless it is calm and its column 18 is positive. Each wave
            // that remains produces its own error.
            if (card_int_plus_tenth(waves.R4(i, 19)) != CALM_SEA || waves.I(i, 18) <= 0) continue;
            ADVANCE_LISTING_LINES(-4);
            error(LOGERR, 4, "(/A/A/A)", CONFLICT, "               KEULEGAN-CARPENTER NUMBER DEPENDENCE IS NOT APPLICABLE",
                  "               IN CALM SEA CONDITIONS WITH CURRENT *** ");
        }
    }
    if (CARD_COUNTS.SEAS > 0) {
        ADVANCE_LISTING_LINES(-4);
        error(LOGERR, 4, "(/A/A/A)", CONFLICT, "               REYNOLDS OR KEULEGAN CARPENTER NUMBER DEPENDENCE OF",
              "               HYDRODYNAMIC COEFFICIENTS IS NOT APPLICABLE FOR TIMESIMULATIONS ***");
    }
    // This does more than check: it stores the linearization method in the shared run control,
    // even without SEAF cards. It happens only in runs that have both drag and inertia cards.
    RUN_CONTROL.LINMET = card_int_plus_tenth(FREQUENCY_SEA_PARAMETERS.SEAFRQ(1, 1));
    // Frequency-domain runs are refused only for method 1; other values of LINMET pass.
    if (CARD_COUNTS.SEAF > 0 && RUN_CONTROL.LINMET == 1) {
        ADVANCE_LISTING_LINES(-4);
        error(LOGERR, 4, "(/A/A/A)", CONFLICT,
              "               REYNOLDS OR KEULEGAN CARPENTER NUMBER DEPENDENCE OF HYDRODYNAMIC COEFFICIENTS",
              "               IS NOT APPLICABLE FOR FREQUENCY DOMAIN CALCULATIONS WITH EQUIVALENT LINEARIZATION ***");
    }
}

}  // namespace

// Counts the rough growth rows once for both kinds, checks each kind that has cards, and compares
// the two only when both exist. The zero-roughness table count of a kind without cards is not
// written and keeps its earlier value.
void reynolds_kc_tables(int& LOGERR) {
    const CoefficientTable& drag = COEFFICIENT_TABLES.CDRG;
    const CoefficientTable& inertia = COEFFICIENT_TABLES.CMAS;
    if (drag.NCARDS < 1 && inertia.NCARDS < 1) return;
    const int rough = rough_growth_rows(LOGERR);
    if (drag.NCARDS > 0) ROUGHNESS_ZERO_TABLES.DRAG = function_tables(drag, inertia, DRAG_TEXTS, false, rough, LOGERR);
    if (inertia.NCARDS > 0) {
        ROUGHNESS_ZERO_TABLES.INERTIA = function_tables(inertia, drag, INERTIA_TEXTS, true, rough, LOGERR);
    }
    if (drag.NCARDS > 0 && inertia.NCARDS > 0) cross_checks(LOGERR);
}

}  // namespace tuvel::hydro_check
