/*
 * Fills the drag and inertia coefficients in MEMBER_STATE from the input tables for one load
 * calculation point. The elevation source picks a band, the two diameter sources interpolate
 * between table rows, and HKAR84 first gets a velocity amplitude from VMAX84, turns it into flow
 * numbers and interpolates in two directions. The four routines share a pattern: trace the entry,
 * check the table size before reading it, store the coefficients, then trace the exit. Failures
 * set IERR to -1 and go through WRITE_ERROR_RETURN. HKAR84 also adds to running sums, so a
 * repeated call for one point counts twice there.
 */
#include "loads/integration/coefficient_tables.hpp"

#include <cmath>
#include <string>

#include "state/deck/hydrodynamic_cards.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "state/member/member_state.hpp"
#include "loads/drivers/surface_crossing.hpp"
#include "loads/integration/maximum_velocities.hpp"
#include "loads/integration/error_return.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"

namespace tuvel {

namespace {

// Silent below print level 8. The line count passed to ADVANCE_LISTING_LINES must match the number
// of lines written after it, here two.
void entry_trace(const char* routine, float ddrg, float dinr) {
    if (LISTING_CONTROL.PRINT_LEVEL < 8) return;
    const int lu = LISTING_CONTROL.LU;
    ADVANCE_LISTING_LINES(2);
    fio::write(lu, "(A,A)", " ENTERING SUBROUTINE ", routine);
    fio::write(lu, "(A,G10.4,A,G10.4)", " DDRG=", ddrg, " DINR=", dinr);
}

// Reads the coefficients back from MEMBER_STATE, so it has to be called after they are stored. The
// coefficient line needs level 10, the leaving line level 8.
void leaving_trace(const char* routine) {
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    const int lu = LISTING_CONTROL.LU;
    if (level >= 8) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu, "(A,A)", " LEAVING SUBROUTINE ", routine);
    }
    if (level >= 10) {
        const MemberStateBlock& ms = MEMBER_STATE;
        ADVANCE_LISTING_LINES(1);
        fio::write(lu, "(A,3G10.4,A,3G10.4)", "    CD(1,3) : ", ms.CD1, ms.CD2, ms.CD3, "CM(1,3) : ", ms.CM1, ms.CM2,
                   ms.CM3);
    }
}

// Value of column col of an increasing table of n rows with abscissa in column 1, at x; the end
// values beyond the table.
template <class Table>
float lookup(const Table& t, int n, int col, float x) {
    // These two exits hold the end values and leave x strictly inside the table, so both scans
    // below find a row. They also settle a table of one row. The caller must make sure that n is
    // at least 1.
    if (x <= t(1, 1)) return t(1, col);
    if (x >= t(n, 1)) return t(n, col);
    int lo = 1;
    for (int i = 1; i <= n; ++i) {
        if (t(i, 1) <= x) lo = i;
    }
    // The first scan leaves lo at the last row not above x, this one leaves hi at the first row
    // not below it. With abscissas 1, 2, 4, x = 3 gives rows 2 and 3, while x = 2 gives row 2
    // twice and returns before the division.
    int hi = n;
    for (int i = n; i >= 1; --i) {
        if (t(i, 1) >= x) hi = i;
    }
    if (lo == hi) return t(lo, col);
    // Rows (2, 0.6) and (4, 1.0) at x = 3 give 0.6 + 1 * 0.4 / 2 = 0.8.
    return t(lo, col) + (x - t(lo, 1)) * (t(hi, col) - t(lo, col)) / std::abs(t(hi, 1) - t(lo, 1));
}

// Value of curve c of a Reynolds/Keulegan-Carpenter table at abscissa x.
float curve_value(const CoefficientTable& t, int c, float x) {
    // Column 1 of a curve holds its roughness number, so point p has its abscissa in column 2p and
    // its value in column 2p + 1; point 3 is in columns 6 and 7. A curve without points gives 0.
    const int n = t.NTAB(c);
    auto arg = [&](int p) { return t.TAB(c, 2 * p); };
    auto val = [&](int p) { return t.TAB(c, 2 * p + 1); };
    if (n < 1) return 0.0f;
    if (x <= arg(1)) return val(1);
    if (x >= arg(n)) return val(n);
    for (int p = 1; p < n; ++p) {
        if (x >= arg(p) && x <= arg(p + 1)) {
            const float dx = arg(p + 1) - arg(p);
            // Keeps the division off a zero interval when two neighbouring points share an
            // abscissa; the first one's value is taken.
            if (dx == 0.0f) return val(p);
            return val(p) + (x - arg(p)) * (val(p + 1) - val(p)) / dx;
        }
    }
    // Between the first and last abscissas some pair brackets x, so this is reached only when
    // comparisons fail, as with a NaN.
    return val(n);
}

// The number of curves is checked first because the loop uses it to index NTAB. Counts below 1
// pass; the interpolation routines give 0 for them.
bool table_within_limits(const CoefficientTable& t, const char* name) {
    if (t.NNTAB > MAX_ROUGHNESS_COLUMNS) {
        runtime::write_limit_error(name, MAX_ROUGHNESS_COLUMNS, t.NNTAB);
        return false;
    }
    for (int c = 1; c <= t.NNTAB; ++c) {
        if (t.NTAB(c) > MAX_COLUMN_POINTS) {
            runtime::write_limit_error(name, MAX_COLUMN_POINTS, t.NTAB(c));
            return false;
        }
    }
    return true;
}

}  // namespace

// Takes the coefficients of the first band that contains the point's elevation, without
// interpolating, so an elevation shared by two bands belongs to the one listed first. The
// diameters serve only the trace.
void HDPT84(std::span<const float, 3> XYZS, const float& DDRG, const float& DINR, int& IERR) {
    entry_trace("HDPT84", DDRG, DINR);
    const HydrodynamicCardsBlock& h = HYDRODYNAMIC_CARDS;
    const int n = h.NCOEF;
    if (n > MAX_COEF_BANDS) {
        runtime::write_limit_error("COEF", MAX_COEF_BANDS, n);
        IERR = -1;
        WRITE_ERROR_RETURN("HDPT84", IERR);
        return;
    }
    const float z = XYZS[2];
    int band = 0;
    if (n >= 1) {
        // Only the outer ends of the whole range are widened, by 1e-5 of its height, so that
        // rounding does not reject a point lying on an end. For bands from -100 to 20 the
        // tolerance is 0.0012, and z = 20.001 is still accepted.
        const float tol = 1e-5f * (h.COEF(n, 2) - h.COEF(1, 1));
        for (int k = 1; k <= n && band == 0; ++k) {
            const float lower = k == 1 ? z + tol : z;
            const float upper = k == n ? z - tol : z;
            if (h.COEF(k, 1) <= lower && h.COEF(k, 2) >= upper) band = k;
        }
    }
    // Reached for an elevation outside the bands or in a gap between them, and when there are no
    // bands. MEMBER_STATE is left as it was.
    if (band == 0) {
        IERR = -1;
        const int lu = LISTING_CONTROL.LU;
        WRITE_ERROR_RETURN("HDPT84", IERR);
        ADVANCE_LISTING_LINES(7);
        fio::write(lu, "(A)", "");
        fio::write(lu, "(A,A,G12.4)", "     NO HYDRODYAMIC COEEFICIENTS DEFINED AT THIS", " ELEVATION,  Z = ", z);
        fio::write(lu, "(A)", "");
        fio::write(lu, "(A,A)", "     THE HYDRODYNAMIC COEFFICIENTS MUST BE DEFINED IN", " THE RANGE:");
        fio::write(lu, "(A)", "     *  FROM (OR BELOW) THE MUDPLANE LEVEL ");
        fio::write(lu, "(A)", "     *  TO (OR ABOVE) THE HIGHEST WAVE CREST ELEVATION");
        fio::write(lu, "(A)", "");
        return;
    }
    MemberStateBlock& ms = MEMBER_STATE;
    // Columns 1 and 2 are the limits of the band, 3 and 4 the normal and axial drag, 5 the normal
    // inertia. The axial inertia has no column and is set to 0.
    ms.CD1 = ms.CD3 = h.COEF(band, 3);
    ms.CD2 = h.COEF(band, 4);
    ms.CM1 = ms.CM3 = h.COEF(band, 5);
    ms.CM2 = 0.0f;
    leaving_trace("HDPT84");
}

// Sets only the normal coefficients, leaving CD2 and CM2 as they were. With no cards it changes
// nothing and reports no error.
void HDIA84(std::span<const float, 3> /*XYZS*/, const float& DDRG, const float& DINR, int& IERR) {
    entry_trace("HDIA84", DDRG, DINR);
    const HydrodynamicCardsBlock& h = HYDRODYNAMIC_CARDS;
    // A card carries two points, hence twice the card count.
    int n = 2 * h.NCDIA;
    if (n > MAX_CDIA_POINTS || n < 0) {
        runtime::write_limit_error("CDIA", MAX_CDIA_POINTS, n);
        IERR = -1;
    } else if (n >= 1) {
        // Without this the zero diameter would be the table's last abscissa, and lookup would
        // return that empty row for larger diameters. Two cards with three points give n = 4,
        // reduced to 3.
        if (h.CDIA(n, 1) == 0.0f) --n;   // a card with only its first point
        MemberStateBlock& ms = MEMBER_STATE;
        ms.CD1 = ms.CD3 = lookup(h.CDIA, n, 2, DDRG);
        ms.CM1 = ms.CM3 = lookup(h.CDIA, n, 3, DINR);
    }
    // Also catches a negative IERR passed in by the caller, even when the lookup succeeded.
    if (IERR < 0) {
        WRITE_ERROR_RETURN("HDIA84", IERR);
        return;
    }
    leaving_trace("HDIA84");
}

// Sets the axial coefficients as well as the normal ones. Drag columns are entered with the drag
// diameter and inertia columns with the inertia diameter; an empty table changes nothing.
void HDIAF84(std::span<const float, 3> /*XYZS*/, const float& DDRG, const float& DINR, int& IERR) {
    entry_trace("HDIAF84", DDRG, DINR);
    const HydrodynamicCardsBlock& h = HYDRODYNAMIC_CARDS;
    const int n = h.NCDFN;
    if (n > MAX_CDFN_ROWS || n < 0) {
        runtime::write_limit_error("CDFN", MAX_CDFN_ROWS, n);
        IERR = -1;
    } else if (n >= 1) {
        MemberStateBlock& ms = MEMBER_STATE;
        // Columns 2-5 rough, 6-9 smooth: CDN, CDL, CMN, CML.
        const int base = (ms.ROUGH > 0.0f || ms.THMG > 0.0f) ? 2 : 6;
        ms.CD1 = ms.CD3 = lookup(h.CDFN, n, base, DDRG);
        ms.CD2 = lookup(h.CDFN, n, base + 1, DDRG);
        ms.CM1 = ms.CM3 = lookup(h.CDFN, n, base + 2, DINR);
        ms.CM2 = lookup(h.CDFN, n, base + 3, DINR);
    }
    if (IERR < 0) {
        WRITE_ERROR_RETURN("HDIAF84", IERR);
        return;
    }
    leaving_trace("HDIAF84");
}

// Evaluates the two neighbouring roughness curves at the same abscissa and interpolates linearly
// between the results. Beyond the first or last roughness the end curve is used alone. Curves at
// 0.001 and 0.003 giving 0.7 and 1.1 yield 0.9 at 0.002.
float KC_TABLE_INTERPOLATE(const CoefficientTable& TABLE, const float& RNKCNO, const float& RGHNO) {
    const int n = TABLE.NNTAB;
    if (n < 1) return 0.0f;
    auto r = [&](int c) { return TABLE.TAB(c, 1); };
    if (RGHNO <= r(1)) return curve_value(TABLE, 1, RNKCNO);
    if (RGHNO >= r(n)) return curve_value(TABLE, n, RNKCNO);
    int e = 1;
    for (int c = 1; c <= n; ++c) {
        if (r(c) <= RGHNO) e = c;
    }
    int b = n;
    for (int c = n; c >= 1; --c) {
        if (r(c) >= RGHNO) b = c;
    }
    const float ve = curve_value(TABLE, e, RNKCNO);
    // An exact hit makes both curves the same one; this also keeps the division off nearly equal
    // roughness numbers.
    if (std::abs(r(b) - r(e)) < 1e-6f) return ve;
    const float vb = curve_value(TABLE, b, RNKCNO);
    return ve + (RGHNO - r(e)) / (r(b) - r(e)) * (vb - ve);
}

// The velocity amplitude is found once, then the loop handles drag and inertia, each with its own
// table and diameter. CD2 and CM2 are not touched.
void HKAR84(std::span<const float, 3> XYZS, const float& DDRG, const float& DINR, int& IERR) {
    entry_trace("HKAR84", DDRG, DINR);
    const CoefficientTablesBlock& tabs = COEFFICIENT_TABLES;
    if (!table_within_limits(tabs.CDRG, "CDRG") || !table_within_limits(tabs.CMAS, "CMAS")) {
        IERR = -1;
        WRITE_ERROR_RETURN("HKAR84", IERR);
        return;
    }
    float vn = 0.0f;
    int status = 0;
    VMAX84(XYZS, vn, status);
    if (status < 0) {
        IERR = -1;
        WRITE_ERROR_RETURN("HKAR84", IERR);
        return;
    }
    MemberStateBlock& ms = MEMBER_STATE;
    MemberKinematicsBlock& mk = MEMBER_KINEMATICS;
    const PhysicalConstantsBlock& pc = PHYSICAL_CONSTANTS;
    const int lu = LISTING_CONTROL.LU;

    struct Lookup { const CoefficientTable& table; float d; const char* kind_name; const char* coef_name; };
    const Lookup looks[2] = {{tabs.CDRG, DDRG, "    ICD=", " CDN="}, {tabs.CMAS, DINR, "    ICM=", " CMN="}};
    for (int l = 0; l < 2; ++l) {
        const Lookup& lk = looks[l];
        const int kind = lk.table.TYPE;
        const float d = lk.d;
        // The table is entered with roughness relative to the diameter, so the two passes can
        // differ; a smooth member gets 0.
        const float rghno = ms.ROUGH > 0.0f ? ms.ROUGH / d : 0.0f;
        float rn = 0.0f, kc = 0.0f, x = 0.0f, coef = 0.0f;
        // At or below this velocity the flow numbers and the coefficient stay 0 and the table is
        // not read.
        if (vn > 0.001f) {
            // A table of another kind than 1 does not need the Reynolds number for its lookup, so
            // a user-defined viscosity that is not positive yields 0 there instead of a division.
            const bool no_viscosity = kind != 1 && pc.USER_DEFINED != 0 && pc.VISCW4 <= 0.0f;
            rn = no_viscosity ? 0.0f : vn * d / pc.VISCW4;
            kc = vn * ms.T / d;
            x = kind == 1 ? rn : kc;
            coef = KC_TABLE_INTERPOLATE(lk.table, x, rghno);
        }
        // The sums accumulate over calls while SURFACE_CROSSING keeps just the latest numbers.
        // Roughness is recorded on the drag pass only, so drag fills slots 1 to 3 and inertia 4
        // and 5.
        if (l == 0) {
            ms.CD1 = ms.CD3 = coef;
            mk.FLOW_NUMBER_SUMS(1) += rghno;
            mk.FLOW_NUMBER_SUMS(2) += rn;
            mk.FLOW_NUMBER_SUMS(3) += kc;
            SURFACE_CROSSING.FLOW_NUMBERS(1) = rghno;
            SURFACE_CROSSING.FLOW_NUMBERS(2) = rn;
            SURFACE_CROSSING.FLOW_NUMBERS(3) = kc;
        } else {
            ms.CM1 = ms.CM3 = coef;
            mk.FLOW_NUMBER_SUMS(4) += rn;
            mk.FLOW_NUMBER_SUMS(5) += kc;
            SURFACE_CROSSING.FLOW_NUMBERS(4) = rn;
            SURFACE_CROSSING.FLOW_NUMBERS(5) = kc;
        }
        mk.TABLE_KIND = static_cast<float>(kind);
        if (LISTING_CONTROL.PRINT_LEVEL >= 11) {
            ADVANCE_LISTING_LINES(1);
            fio::write(lu, "(A,I1,A,G10.4,A,G10.4,A,G10.4,A,G10.4)", lk.kind_name, kind, " VN=", vn, " RNKCNO=", x,
                       " RGHNO=", rghno, lk.coef_name, coef);
        }
    }
    leaving_trace("HKAR84");
}

}  // namespace tuvel
