/*
 * Prints one row per load calculation point into six parallel listings, in one of two layouts. One
 * writer opens its files on its first call and puts a legend and a column header above the rows;
 * the other writes to numbered units and prints short titles once. Both take the point, diameters
 * and force intensities as arguments and read the rest from shared state blocks, which must hold
 * the same point's values when a writer is called. A failed open or write ends the run.
 */
#include "loads/integration/local_data_listings.hpp"

#include <array>
#include <string>
#include <vector>

#include "state/run/file_prefixes.hpp"
#include "state/run/run_control.hpp"
#include "state/member/lcp_coefficient_state.hpp"
#include "state/member/member_state.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "state/run/load_pass_state.hpp"
#include "state/sea/sea_state_lists.hpp"

namespace tuvel {

namespace {

constexpr int UNIT6 = 46;

// One printed column; title1 is stacked above title2. The widths have to equal the field widths in
// the row formats of LOCALDATA_OPEN, or the titles drift away from their numbers.
struct Column {
    int width;            // characters of the column in a row, preceding blanks included
    const char* title1;
    const char* title2;
};

const char* id_title(int id_kind) { return id_kind == 0 ? "Seg" : "LCP"; }

// Columns from number 4 on; header adds the three id columns that the listings share. A file
// number outside 1 to 5 gets the layout of listing 6.
std::vector<Column> columns(int file, int id_kind) {
    const char* n1 = "LCS-N1";
    const char* n2 = "LCS-N2";
    auto pairs = [&](std::initializer_list<const char*> titles) {
        std::vector<Column> c;
        for (const char* t : titles) {
            // The first column is 16 wide because the row format puts 3X before its first E13.5
            // field (3 + 13); later ones are 13. Five titles give ten columns, N1 and N2
            // alternating.
            c.push_back({c.empty() ? 16 : 13, t, n1});
            c.push_back({13, t, n2});
        }
        return c;
    };
    switch (file) {
    case 1:
        return {{16, "Original", "Wave Period"}, {13, "Apparent", "Wave Period"}, {6, id_title(id_kind), "Id"},
                {13, "Segment", "Length"},        {13, "LCP", "XG-coord"},         {13, "LCP", "YG-coord"},
                {13, "LCP", "ZG-coord"}};
    case 2:
        return {{16, "Theta", "Angle"}, {13, "Phi", "Angle"}, {15, "MemberDiam", "Morison"},
                {13, "InertDiam", "Morison"}, {13, "DragDiam", "Morison"}};
    case 3:
        return {{16, "MGRW", "Roughness"},       {13, "MGRW", "Thickness"},       {13, "KC", "Number"},
                {13, "CurrentVel", "WaveInline"}, {13, "CurrentVel", "WaveNormal"}, {13, "WaveVel", "Max-UM0"}};
    case 4: return pairs({"Steady-CM", "Steady-CD", "WakeAmpFac", "CM", "CD"});
    case 5: return pairs({"Wave-Vel", "Wave-Acc", "Curr-Vel", "MorInert FI", "MorDrag FI"});
    default:
        return {{11, "Diam", "Effect"}, {8, "MGRW", "Thick"},   {8, "CD", "Coeff"},       {8, "CM", "Coeff"},
                {5, id_title(id_kind), "Id"}, {9, "Zcoord", "Global"}, {13, "Vel", n1},   {13, "Vel", n2},
                {13, "Acc", n1},         {13, "Acc", n2},       {13, "Morison FI", n1}, {13, "Morison FI", n2}};
    }
}

std::string right(const std::string& s, int width) {
    return s.size() >= static_cast<std::size_t>(width) ? s : std::string(width - s.size(), ' ') + s;
}

// I/O failures of the listings end the run.
void check(int status, int unit) {
    if (status == 0) return;
    ERROR_EXIT("Local-data listing on unit " + std::to_string(unit) + ": I/O status " + std::to_string(status), 3, 1);
}

void line(int unit, const std::string& text) { check(fio::write(unit, "(A)", text), unit); }

void header(int unit, int file, int id_kind) {
    // The starting texts are 18 characters long, the width of 1X,I4,I5,I8 in the rows, so the
    // columns added below begin where the first value field begins.
    std::string numbers = "    1    2       3", rule, t1 = "  Sea Step  Member", t2 = "   Id   Id  Ext.Id";
    int number = 3;
    for (const Column& c : columns(file, id_kind)) {
        // Numbering goes on from the three id columns, so listing 1 with its seven further columns
        // runs to 10. The legend ids C4, C5 and so on refer to these numbers.
        numbers += right(std::to_string(++number), c.width);
        t1 += right(c.title1, c.width);
        t2 += right(c.title2, c.width);
    }
    rule = "  " + std::string(numbers.size() - 2, '-');
    line(unit, numbers);
    line(unit, rule);
    line(unit, t1);
    line(unit, t2);
}

float wave_period_of_distinct_wave() {
    // IW is checked before it indexes the wave table; outside 1 to MAX_DISTINCT_WAVES the period
    // prints as 0.
    const int iw = SEA_STEP_STATE.IW;
    return iw >= 1 && iw <= MAX_DISTINCT_WAVES ? DETERMINISTIC_WAVE_TABLE.WAVE(iw, 6) : 0.0f;
}

}  // namespace

// Writes to UNIT without opening it, so the unit must be connected beforehand, as LOCALDATA_OPEN
// does. A FILE outside 1 to 5 gives the column notes of listing 6.
void LOCALDATA_LEGENDS(const int& UNIT, const int& FILE, const int& ID_KIND) {
    const char* notes[] = {
        "NOTES:",
        "- units are always determined based on input on CONS command",
        "- Descrition LCS-N1 or LCS-N2 means that quantity relates to one of two member-normal directions",
        "",
        "Definition of basic units:",
        "- : non-dimensional or w/o unit",
        "s : unit of time (always seconds)",
        "M : unit of Mass (default : kilo grams)",
        "L : unit of length (default : meters)",
        "Unit of force is        : M * L / s^2",
        "Unit of force intensity : M / s^2",
        "",
    };
    for (const char* n : notes) line(UNIT, n);
    // Prints one legend entry. The first line spends 15 + 3 + 7 + 3 = 28 characters on id, gap,
    // unit and gap, so continuation lines get 28 blanks to line up with the first text.
    auto row = [&](const char* id, const char* unit, std::initializer_list<const char*> text) {
        bool first = true;
        for (const char* t : text) {
            line(UNIT, first ? right(id, 15) + "   " + right(unit, 7) + "   " + t : std::string(28, ' ') + t);
            first = false;
        }
    };
    row("Column id", "Unit", {"Description"});
    const bool six = FILE == 6;
    row("C1", "-", {six ? "Seastate id." : "Seastate id"});
    row("C2", "-", {six ? "Step (phase or time) index." : "Step (phase or time) index"});
    row("C3", "-", {six ? "Member external id." : "Member external id"});
    const char* id_text = ID_KIND == 0 ? "Segment id." : "Load calculation point id.";
    // The ids below are typed by hand, not taken from columns(), so a column added or moved there
    // has to be renumbered here too.
    switch (FILE) {
    case 1:
        row("C4", "s",
            {"Original wave period",
             "If <= 0, then Original period is the same as Apparent period and the true value is stored in column 5.",
             "NOTE: the value will be equal -1 when Doppler efefects are not included."});
        row("C5", "s",
            {"Apparent wave period",
             "If API command is used then both Original period and Apparent period are positive and Tuvel will "
             "account for Doppler effects.",
             "For irregular-sea analysis this is the TZ period (mean zero-up crossing period) specified on SPECTR "
             "card."});
        row("C6", "-", {id_text});
        row("C7", "L", {"Segment length"});
        row("C8", "L", {"Global X coordinate of load calculation point"});
        row("C9", "L", {"Global Y coordinate of load calculation point"});
        row("C10", "L", {"Global Z coordinate of load calculation point"});
        break;
    case 2:
        row("C4", "rad", {"Angle between member and member's horizontal projection"});
        row("C5", "rad", {"Angle between normal to member's horizontal projection and global X axis"});
        row("C6", "L",
            {"Member diameter used for Morison Load calculation",
             "This diameter is by default equal to member diameter as defined on the T-file, but can be overridden "
             "by SPEC/SPEX commands."});
        row("C7", "L",
            {"Diameter used in calculation of inertial term of Morison Loads.",
             "May optionally include marine growth thickness if defined."});
        row("C8", "L",
            {"Diameter used in calculation of drag term of Morison Loads.",
             "Will include marine growth thickness if defined."});
        break;
    case 3:
        row("C4", "L", {"Marine growth roughness height"});
        row("C5", "L", {"Marine growth thickness"});
        row("C6", "-", {"Keulegan-Carpenter number", "(relevant and non-zero only when used with API command)"});
        row("C7", "L/s", {"Projection of horizontal current components onto direction of wave propagation."});
        row("C8", "L/s",
            {"Projection of horizontal current components onto direction normal to direction of wave propagation."});
        row("C9", "L/s",
            {"Maximum orbital velocity over one wave period.", "(relevant only when used with API command)"});
        break;
    case 4:
        row("C4-5", "-",
            {"Inertial coefficient for case with KC=0 (Keulegan-Carpenter number), i.e. steady-flow case."});
        row("C6-7", "-", {"Steady-flow drag coefficient"});
        row("C8-9", "-", {"Wake encounter amplification factor"});
        row("C10-11", "-", {"Hydrodynamic Inertial coefficients."});
        row("C12-13", "-", {"Hydrodynamic Drag coefficients."});
        row("NOTE:", "-", {"Quantities stored in columns 1-9 are only relevant and non-zero when API command used."});
        break;
    case 5:
        row("C4-5", "L/s", {"Wave velocity ."});
        row("C6-7", "L/s", {"Wave acceleration "});
        row("C8-9", "L/s", {"Current velocity"});
        row("C10-11", "M/s^2", {"Inertial components of Morison load intensity."});
        row("C12-13", "M/s^2", {"Drag components of Morison load intensity."});
        break;
    default:
        row("C4", "L", {"Member effective diameter."});
        row("C5", "L", {"Marine growth thickness."});
        row("C6", "-", {"Hydrodynamic drag coefficient."});
        row("C7", "-", {"Hydrodynamic inertial coefficient."});
        row("C8", "-", {id_text});
        row("C9", "L", {"Global Z coordinate (elevation over mud line) of load calculation point."});
        row("C10-11", "L/s", {"Wave+Current velocity."});
        row("C12-13", "L/s^2", {"Wave acceleration."});
        row("C14-15", "M/s^2", {"Component of Morison load intensity."});
        break;
    }
    line(UNIT, "");
}

// Adds one row to each of the six named listings. The row count doubles as the first-call test: at
// zero the files are opened and headed, so setting it back to zero makes the next call replace
// them.
void LOCALDATA_OPEN(const int& U1, const int& U2, const int& U3, const int& U4, const int& U5, const int& MEMBER,
                    std::span<const float, 3> POINT, const float& SEGMENT_LENGTH, const float& DI, const float& DD,
                    std::span<const float, 3> FI, std::span<const float, 3> FD) {
    // Once the limit is reached the call returns before any output, so the listings end at
    // 1,000,000 rows each.
    if (LOCALDATA_OPEN_COUNT >= LOCALDATA_ROW_LIMIT) return;
    const std::array<int, 6> units = {U1, U2, U3, U4, U5, UNIT6};
    if (LOCALDATA_OPEN_COUNT == 0) {
        // The load-file prefix, or the model-file prefix without an FWAV card; the block itself is
        // left as it is so that files named later keep their names.
        const FText<40>& prefix = FILE_PREFIXES.FWAV.trimmed().empty() ? FILE_PREFIXES.FMOD : FILE_PREFIXES.FWAV;
        // A full 40-character prefix plus the 10 characters of LocalData_ gives exactly 50, so the
        // cut below still leaves room for it; number and extension are added afterwards.
        std::string base = prefix.trimmed() + "LocalData_";
        if (base.size() > 50) base.resize(50);
        const int id_kind = RUN_CONTROL.LOADFS == 1 ? 0 : 1;
        // The order open, legend, header matters: the legend needs a connected unit, and the
        // column titles have to stand directly above the rows. REPLACE discards a listing left
        // under the same name by an earlier run.
        for (int f = 1; f <= 6; ++f) {
            fio::OpenOptions o;
            o.file = base + std::to_string(f) + ".lis";
            o.status = "REPLACE";
            o.form = "FORMATTED";
            check(fio::open_unit(units[f - 1], o), units[f - 1]);
            LOCALDATA_LEGENDS(units[f - 1], f, id_kind);
            header(units[f - 1], f, id_kind);
        }
    }
    ++LOCALDATA_OPEN_COUNT;

    const SeaStepStateBlock& ss = SEA_STEP_STATE;
    const MemberStateBlock& ms = MEMBER_STATE;
    const MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    const LcpCoefficientStateBlock& lcp = LCP_COEFFICIENT_STATE;
    const int isea = ss.ISEA, istep = ss.ISTEP;
    check(fio::write(U1, "(1X,I4,I5,I8,3X,2(1PE13.5),I6,4(1PE13.5))", isea, istep, MEMBER,
                     wave_period_of_distinct_wave(), ms.T, ss.ISEG, SEGMENT_LENGTH, POINT[0], POINT[1], POINT[2]),
          U1);
    check(fio::write(U2, "(1X,I4,I5,I8,3X,2(1PE13.5),2X,3(1PE13.5))", isea, istep, MEMBER, ms.THETA, ms.PHI, ms.DIA, DI,
                     DD),
          U2);
    check(fio::write(U3, "(1X,I4,I5,I8,3X,6(1PE13.5))", isea, istep, MEMBER, ms.ROUGH, ms.THMG, lcp.KC, lcp.VI, lcp.VN,
                     lcp.UM0),
          U3);
    check(fio::write(U4, "(1X,I4,I5,I8,3X,10(1PE13.5))", isea, istep, MEMBER, lcp.CM0(1), lcp.CM0(2), lcp.CDS(1),
                     lcp.CDS(2), lcp.RW(1), lcp.RW(2), ms.CM1, ms.CM3, ms.CD1, ms.CD3),
          U4);
    // Wave and current vectors are indexed from 1, FI and FD from 0, so WVEL(1) goes with FI[0]
    // and WVEL(3) with FI[2]. Components 1 and 3 fill the LCS-N1 and LCS-N2 columns; component 2
    // is not printed.
    check(fio::write(U5, "(1X,I4,I5,I8,3X,10(1PE13.5))", isea, istep, MEMBER, mk.WVEL(1), mk.WVEL(3), mk.WACC(1),
                     mk.WACC(3), mk.CVEL(1), mk.CVEL(3), FI[0], FI[2], FD[0], FD[2]),
          U5);
    // The diameter is the drag one, and the force columns add inertia and drag: 100 and 50 in one
    // direction print as 150. By Fortran rules a 1P at the front of this format would also
    // multiply the F fields by ten.
    check(fio::write(UNIT6, "(1X,I4,I5,I8,3X,F8.3,F8.3,F8.4,F8.4,I5,F9.3,6E13.5)", isea, istep, MEMBER, DD, ms.THMG,
                     ms.CD1, ms.CM1, ss.ISEG, POINT[2], mk.WVEL(1) + mk.CVEL(1), mk.WVEL(3), mk.WACC(1), mk.WACC(3),
                     FI[0] + FD[0], FI[2] + FD[2]),
          UNIT6);
}

// Adds one row to each unit of the older layout; its count serves to print the titles once and to
// number the rows. The sixth listing's fixed factors take metres and newtons as input, so a level
// of 10 prints as 32.8.
void LOCALDATA_ROW(const int& U1, const int& U2, const int& U3, const int& U4, const int& U5, const int& MEMBER,
                   std::span<const float, 3> POINT, const float& SEGMENT_LENGTH, const float& DI, const float& DD,
                   std::span<const float, 3> FI, std::span<const float, 3> FD) {
    const std::array<int, 6> units = {U1, U2, U3, U4, U5, UNIT6};
    // Units not yet connected get the run time's default names.
    for (int u : units) {
        // Asked on each call and before the titles, so that a unit the caller has connected keeps
        // its file and one opened for an earlier row is simply continued.
        fio::InquireInfo info;
        fio::inquire_unit(u, info);
        if (!info.opened) {
            fio::OpenOptions o;
            // The name carries the unit number, so the sixth listing becomes fort.46 when nothing
            // is connected there. REPLACE discards an old file of that name.
            o.file = "fort." + std::to_string(u);
            o.status = "REPLACE";
            o.form = "FORMATTED";
            check(fio::open_unit(u, o), u);
        }
    }
    if (LOCALDATA_ROW_COUNT == 0) {
        // Each title takes 12 characters, the width of an E12.5 field, and the 7X of the title
        // format skips the 1X,I6 row number. The two strings of a listing are joined by the
        // format.
        const char* titles[5][2] = {
            {" Orig.per    App.per     Sup.ele     Indx        El.no      ",
             " LCP         Sub.leng    X-coord     Y-coord     Z-coord    "},
            {" Theta       Phi         Spec.diam   Eff.dI1     Eff.dI3    ",
             " Eff.dD1     Eff.dD3                                        "},
            {" Rough.h     M.grow      KC          VI          VN         ",
             " UM0                                                        "},
            {" CM0-1       CM0-3       CDS-1       CDS-3       Rw1        ",
             " Rw3         CM1         CM3         CD1         CD3        "},
            {" WaveV-1     WaveV-3     WaveA-1     WaveA-3     CurV-1     ",
             " CurV-3      Iner-1      Iner-3      Drag-1      Drag-3     "},
        };
        for (int f = 0; f < 5; ++f) check(fio::write(units[f], "(7X,A,A)", titles[f][0], titles[f][1]), units[f]);
        line(UNIT6, std::string(" Sea Stp Member  Diam  THMG    CD     CM  SEG Mudln   vel.1 ") +
                        "   vel.3    acc.1    acc.3   Forc.1   Forc.3 ");
    }
    // Raised before use, so the first row is number 1. The rows on U2 to U5 carry no member or
    // step, so this number is what ties them to the U1 row of the same point.
    if (LOCALDATA_ROW_COUNT < LOCALDATA_ROW_LIMIT) ++LOCALDATA_ROW_COUNT;
    const int n = LOCALDATA_ROW_COUNT;

    const SeaStepStateBlock& ss = SEA_STEP_STATE;
    const MemberStateBlock& ms = MEMBER_STATE;
    const MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    const LcpCoefficientStateBlock& lcp = LCP_COEFFICIENT_STATE;
    // The U1 format has only E fields after the row number, so the ids are turned into reals:
    // member 125 prints as 1.25000E+02. Six significant digits are shown, so a longer id loses its
    // last ones.
    auto real = [](int i) { return static_cast<float>(i); };
    check(fio::write(U1, "(1X,I6,10(1PE12.5))", n, wave_period_of_distinct_wave(), ms.T, real(ss.ISETYP), real(ss.ISEL),
                     real(MEMBER), real(ss.ISEG), SEGMENT_LENGTH, POINT[0], POINT[1], POINT[2]),
          U1);
    // DI and DD are printed twice because the titles have one column for direction 1 and one for
    // direction 3, while the writer receives a single diameter for both.
    check(fio::write(U2, "(1X,I6,7(1PE12.5))", n, ms.THETA, ms.PHI, ms.DIA, DI, DI, DD, DD), U2);
    check(fio::write(U3, "(1X,I6,6(1PE12.5))", n, ms.ROUGH, ms.THMG, lcp.KC, lcp.VI, lcp.VN, lcp.UM0), U3);
    check(fio::write(U4, "(1X,I6,10(1PE12.5))", n, lcp.CM0(1), lcp.CM0(2), lcp.CDS(1), lcp.CDS(2), lcp.RW(1),
                     lcp.RW(2), ms.CM1, ms.CM3, ms.CD1, ms.CD3),
          U4);
    check(fio::write(U5, "(1X,I6,10(1PE12.5))", n, mk.WVEL(1), mk.WVEL(3), mk.WACC(1), mk.WACC(3), mk.CVEL(1),
                     mk.CVEL(3), FI[0], FI[2], FD[0], FD[2]),
          U5);
    // Fixed factors from metres to inches and feet and from newtons per metre to kips per foot.
    check(fio::write(UNIT6, "(1X,2I4,I6,F6.1,F6.2,F8.4,F6.2,I3,F7.1,6F9.3)", ss.ISEA, ss.ISTEP, MEMBER, DD * 39.37f,
                     ms.THMG * 39.37f, ms.CD1, ms.CM1, ss.ISEG, POINT[2] * 3.281f, (mk.WVEL(1) + mk.CVEL(1)) * 3.281f,
                     mk.WVEL(3) * 3.281f, mk.WACC(1) * 3.281f, mk.WACC(3) * 3.281f, (FI[0] + FD[0]) * 6.8499e-5f,
                     (FI[2] + FD[2]) * 6.8499e-5f),
          UNIT6);
}

}  // namespace tuvel
