// Load summary of a water depth: the frame of SUML84, the total added mass and the weight and
// buoyancy summary.
#include "structure/load_summary.hpp"

#include <string>

#include "runtime/listing_widths.hpp"
#include "state/run/listing_number_format.hpp"
#include "state/deck/geometry_cards.hpp"
#include "state/run/depth_table.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/run/run_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "state/member/member_load_totals.hpp"
#include "platform/fortran_io.hpp"
#include "structure/load_pass.hpp"
#include "state/run/load_totals.hpp"
#include "structure/structure_weight.hpp"

namespace tuvel {

namespace suml84 {

// Prints the load summary of a water depth from totals gathered earlier. SUML84 first stores the
// number format in SUML84_COMMON, from which efield and the tables build their format strings,
// then calls the load section that fits LOADFS. The added mass table and the weight and buoyancy
// summary follow; they read shared totals, not the results of the load section, so they are
// printed even when that section fails. The centres of gravity and buoyancy are found by dividing
// accumulated moments by their weight or volume.
std::string efield(int extra) {
    const Suml84CommonBlock& c = SUML84_COMMON;
    // With W 11 and D 4, extra 0 gives 1PE11.4 and extra 2 gives 1PE13.4. The scale factor 1P puts
    // one digit before the decimal point.
    return "1PE" + std::to_string(c.W + extra) + "." + std::to_string(c.D);
}

}  // namespace suml84

namespace {

int lu() { return LISTING_CONTROL.LU; }

// Rows are the X, Y and Z components. The TOTAL column is the stored fourth column, not a sum
// formed here, so whatever fills the array has to keep it consistent.
void added_mass_table() {
    ADVANCE_LISTING_LINES(20);
    fio::write(lu(), "(//A//A///A/A/A/A/A/)", " T O T A L     A D D E D    M A S S :",
               "   ( DECOMPOSED IN X, Y AND Z COMPONENTS )",
               "   COMP  ADDED MASS     CONTRIBUTION   CONTRIBUTION   TOTAL ",
               "         USING EXTERN.  FROM MASS      FROM MASS      ADDED ",
               "         DIAMETER INC.  OF MARINE      OF INTERNAL    MASS  ",
               "         MARINE GROWTH  GROWTH         WATER                ",
               "   ----  -------------  -------------  -------------  ------------");
    const Suml84CommonBlock& c = SUML84_COMMON;
    // The width stays 13 to fit the fixed headings; only the decimals follow the listing format. A
    // wider listing field moves the columns through the gap instead: W 13 gives "2X,".
    const std::string e = "1PE13." + std::to_string(c.D);
    // (W-11) blanks after the label: none with the default width.
    const std::string gap = c.W > 11 ? std::to_string(c.W - 11) + "X," : "";
    const char* labels[3] = {"   X  ", "   Y  ", "   Z  "};
    const auto& A = ADDED_MASS_TOTALS.A;
    for (int r = 1; r <= 3; ++r) {
        fio::write(lu(), "(A," + gap + "4(" + e + ",2X))", labels[r - 1], A(r, 1), A(r, 2), A(r, 3), A(r, 4));
    }
}

// lead and tail are pieces of format text, not printed text: "/" as lead leaves a blank line
// before the coordinates. A lead other than a slash must bring its own comma.
void coordinates(const std::string& lead, float x, float y, float z, const std::string& tail = "") {
    const std::string e = suml84::efield();
    fio::write(lu(), "(" + lead + "A," + e + ",A," + e + ",A," + e + tail + ")", "   X=", x, "   Y=", y, "   Z=", z);
}

// STRUCTURE_WEIGHTS holds a finished centre (xs, ys, zs), whereas MEMBER_LOAD_TOTALS holds
// moments, meaning weight or volume times coordinate. The two need different handling when they
// are combined below.
void weight_and_buoyancy() {
    const MemberLoadTotalsBlock& m = MEMBER_LOAD_TOTALS;
    const StructureWeightsBlock& s = STRUCTURE_WEIGHTS;
    const std::string e = suml84::efield();
    ADVANCE_LISTING_LINES(4);
    fio::write(lu(), "(//A)", " W E I G H T   A N D   B U O Y A N C Y   S U M M A R Y : ");
    fio::write(lu(), "(/A)", " (BUOYANCY LISTED BASED ON MARINE METHOD)");
    if (RUN_CONTROL.LOADFS != 1) {
        fio::write(lu(), "(/A)",
                   " (BUOYANCY AND DRY WEIGHT OF MARINE GROWTH IS ONLY COMPUTED ON THE STRUCTURE BETWEEN MUDLINE "
                   "AND STILL WATER LEVEL)");
    }
    const float wtot = m.Wmg + s.Ws;
    fio::write(lu(), "(//A," + e + ")", "   WATER DEPTH                            = ", WATER_DEPTH_STATE.DEPTH);
    fio::write(lu(), "(/A," + e + ")", "   MUD PLANE ELEVATION                    = ", GEOMETRY_CARDS.MUDP);
    fio::write(lu(), "(/A," + e + "/A)", "   DRY WEIGHT OF STRUCTURAL ELEMENTS      = ", s.Wel, "   (INCLUDING PILES)");
    // Ws includes the structural elements, so the rest is point masses and equipment: Ws 120 with
    // Wel 100 prints 20.
    fio::write(lu(), "(/A," + e + ")", "   WEIGHT OF POINT MASSES AND EQUIPMENT   = ", s.Ws - s.Wel);
    fio::write(lu(), "(/A," + e + ")", "   DRY WEIGHT OF MARINE GROWTH            = ", m.Wmg);
    fio::write(lu(), "(/A," + e + ")", "   TOTAL DRY WEIGHT                       = ", wtot);

    fio::write(lu(), "(/A)", "   CENTRE OF GRAVITY (NOT INCLUDING MARINE GROWTH) :");
    coordinates("/", s.xs, s.ys, s.zs);
    fio::write(lu(), "(//A)", "   CENTRE OF GRAVITY (INCLUDING MARINE GROWTH) :");
    // Guards the division; with no weight at all a message replaces the coordinates.
    if (wtot > 0.0f) {
        // The structure's centre is turned back into a moment before the marine growth moment is
        // added. With xs 2, Ws 100, growth weight 50 and growth moment 250 the result is (200 +
        // 250) / 150 = 3.
        coordinates("/", (s.xs * s.Ws + m.WMG_MOMENT(1)) / wtot, (s.ys * s.Ws + m.WMG_MOMENT(2)) / wtot,
                    (s.zs * s.Ws + m.WMG_MOMENT(3)) / wtot);
    } else {
        fio::write(lu(), "(/A)", "   NO PART OF THE STRUCTURE ABOVE MUDLINE CONTRIBUTES TO WEIGHT");
    }

    // Water density times gravity turns the accumulated volumes into buoyancy forces. The centres
    // below need no such factor, as it would cancel out.
    const float rg = PHYSICAL_CONSTANTS.RHOW4 * PHYSICAL_CONSTANTS.G4;
    fio::write(lu(), "(//A," + e + ")", "   BUOYANCY OF MARINE GROWTH              = ", m.Vmg * rg);
    fio::write(lu(), "(/A," + e + ")", "   BUOYANCY OF STEEL                      = ", m.Vst * rg);
    fio::write(lu(), "(/A," + e + ")", "   BUOYANCY OF AIR IN NON FLOODED MEMBERS = ", m.Vair * rg);
    fio::write(lu(), "(/A," + e + ")", "   TOTAL BUOYANCY                         = ", m.Vt * rg);

    const char* none = "   NO PART OF THE STRUCTURE BETWEEN MUDLINE AND SWL CONTRIBUTES TO BUOYANCY";
    fio::write(lu(), "(//A)", "   CENTRE OF BUOYANCY (NOT INCLUDING MARINE GROWTH) :");
    // V0 and Vt are tested separately because each is the divisor of its own centre, and one may
    // be zero while the other is not.
    if (m.V0 > 0.0f) {
        coordinates("/", m.V0_MOMENT(1) / m.V0, m.V0_MOMENT(2) / m.V0, m.V0_MOMENT(3) / m.V0);
    } else {
        fio::write(lu(), "(/A)", none);
    }
    fio::write(lu(), "(//A)", "   CENTRE OF BUOYANCY (INCLUDING MARINE GROWTH) :");
    if (m.Vt > 0.0f) {
        // The closing slash leaves a blank line after the summary, as the message in the other
        // branch does.
        coordinates("/", m.VT_MOMENT(1) / m.Vt, m.VT_MOMENT(2) / m.Vt, m.VT_MOMENT(3) / m.Vt, "/");
    } else {
        fio::write(lu(), "(/A/)", none);
    }
}

}  // namespace

void SUML84(int& status) {
    Suml84CommonBlock& c = SUML84_COMMON;
    // The format values come first because the sections and efield read them from the common
    // block. The width follows from the decimals: 4 decimals give a field of 11.
    c.D = LISTING_NUMBER_FORMAT.DECIMALS;
    c.W = LISTING_FIELD_WIDTH(c.D);
    c.DT = LISTING_NUMBER_FORMAT.TIME_DECIMALS;
    c.WT = LISTING_FIELD_WIDTH(c.DT);
    // Rows from an earlier call would otherwise remain for sea states that this call does not
    // fill.
    TRANSFER_FUNCTION_TABLE.T.fill(0.0f);

    ADVANCE_LISTING_LINES(100);
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    if (level > 2) {
        fio::write(lu(), "(/A)", " ENTERING SUBROUTINE SUML84");
        ADVANCE_LISTING_LINES(2);
    }

    const int loadfs = RUN_CONTROL.LOADFS;
    // A failed allocation or a table limit ends the load sections; the totals that do not depend
    // on them still print, and the error-return lines close the summary.
    int failed = 0;
    // LOADFS 1 and 3 share one routine and 2 has its own; with other values no load section runs
    // and failed stays 0.
    if (loadfs == 1 || loadfs == 3) failed = suml84::total_load_summary();
    if (loadfs == 2) failed = suml84::frequency_domain_summary();
    if (failed < 0) status = -1;
    // These tables belong to LOADFS 1 alone and follow the load summary, so they are skipped when
    // it failed; a time simulation (LOADFS 3) does not get them.
    if (loadfs == 1 && failed == 0) {
        suml84::extreme_summary_tables();
        suml84::deterministic_transfer_functions();
    }
    if (RUN_CONTROL.IMASS > 0) added_mass_table();
    if (loadfs > 0) weight_and_buoyancy();

    if (status < 0) {
        fio::write(lu(), "(/A/A,I5)", " *** ERROR RETURN FROM SUML84", "     ERROR FLAG = ", status);
        ADVANCE_LISTING_LINES(3);
    }
    if (level > 2) {
        fio::write(lu(), "(/A)", " LEAVING SUBROUTINE SUML84");
        ADVANCE_LISTING_LINES(2);
    }
}

}  // namespace tuvel
