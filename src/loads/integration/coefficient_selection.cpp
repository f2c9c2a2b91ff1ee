/*
 * Sets the six drag and inertia coefficients and the two diameters for one load calculation point.
 * CHYD84 walks six source positions in order, each source with data writing over earlier ones, so
 * the last position has the highest priority; defaults, diffraction inertia and conductor
 * shielding then follow in that order. The coefficients live in MEMBER_STATE, which the table
 * routines and helpers share. CHYD84_BY_POINT_ONLY reports settings free of tracing, shielding and
 * the wake and HKAR84 routes, and KEPT_CHYD84 replays a stored result when its inputs match bit
 * for bit.
 */
#include "loads/integration/coefficient_selection.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>

#include "state/deck/coefficient_source_codes.hpp"
#include "state/deck/card_counts.hpp"
#include "state/deck/coefficient_tables.hpp"
#include "state/deck/geometry_cards.hpp"
#include "state/deck/hydrodynamic_cards.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/deck/member_card_counts.hpp"
#include "state/run/run_control.hpp"
#include "state/deck/cgwd_tables.hpp"
#include "platform/heap_table.hpp"
#include "state/member/hydro_section_data.hpp"
#include "state/member/lcp_coefficient_state.hpp"
#include "state/member/member_state.hpp"
#include "loads/integration/coefficient_tables.hpp"
#include "loads/integration/error_return.hpp"
#include "loads/integration/maccamy_fuchs.hpp"
#include "loads/integration/maximum_velocities.hpp"
#include "loads/integration/wake_model.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "state/run/load_pass_state.hpp"
#include "state/sea/sea_state_lists.hpp"

namespace tuvel {

namespace {

// These are the values found in COEFFICIENT_SOURCE_CODES; priority comes from the position in that
// list, not from the size of the code.
enum Source { FEM = 1, API = 2, COEF = 3, FUNC = 4, SPEC = 5, CDIR = 6 };

// The six coefficients in the order CD1, CD2, CD3, CM1, CM2, CM3.
std::array<float*, 6> coefficients() {
    // The pointers lead into MEMBER_STATE, so writing through them changes the shared state at
    // once. Indices 1 and 4 are the pair that a SPEC row fills from CDL and CML.
    MemberStateBlock& ms = MEMBER_STATE;
    return {&ms.CD1, &ms.CD2, &ms.CD3, &ms.CM1, &ms.CM2, &ms.CM3};
}

void leaving_trace(int ierr) {
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    const int lu = LISTING_CONTROL.LU;
    if (level >= 7) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu, "(A)", " LEAVING SUBROUTINE CHYD84");
    }
    if (level >= 9) {
        const MemberStateBlock& ms = MEMBER_STATE;
        ADVANCE_LISTING_LINES(4);
        fio::write(lu, "(A)", "    WITH OUTPUT PARAMETER:");
        fio::write(lu, "(A,I5)", "    IERR = ", ierr);
        fio::write(lu, "(A)", "    AND COMMON OUTPUT PARAMETRS:");
        fio::write(lu, "(A,E10.2,A,3F7.3,A,3F7.3)", "    DIA=", ms.DIA, " CD: ", ms.CD1, ms.CD2, ms.CD3, " CM: ", ms.CM1,
                   ms.CM2, ms.CM3);
    }
}

// The value is passed by copy, so fail(IERR, IERR) can report a status that is already set.
void fail(int& IERR, int value) {
    IERR = value;
    WRITE_ERROR_RETURN("CHYD84", IERR);
    leaving_trace(IERR);
}

bool row_within(const char* table, int row, int limit, int& IERR) {
    // Row 0, meaning no card, passes as well, so callers still test for a positive row before
    // reading.
    if (row <= limit) return true;
    runtime::write_limit_error(table, limit, row);
    fail(IERR, -1);
    return false;
}

// CDCM_GWD(i, j); the table's leading dimension is its row count, which the data check cuts to the
// cards read.
float cdcm_gwd(int i, int j) {
    const Allocatable2<float>& t = CGWD_TABLES.TABLE1;
    // Columns lie one after the other: with 40 rows, element (3, 2) is at offset 2 + 40 = 42.
    return t.v[static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * static_cast<std::size_t>(t.rows)];
}

// Row of the wave-direction table n for the sea state in work: its own row first, else a row of
// any sea state with exactly the sea state's direction; 0 when none. Only the rows the table holds
// are read.
int direction_row(int n, int isea, float direction) {
    const Allocatable2<float>& t = CGWD_TABLES.TABLE1;
    if (!CGWD_TABLES.ALLOCATED || t.cols < 9 || t.v.size() < static_cast<std::size_t>(t.rows * t.cols)) return 0;
    const int rows = static_cast<int>(std::min<long>(HYDRODYNAMIC_CARDS.NCGWD, t.rows));
    // Two passes are needed: in a single one, a general row standing earlier in the table would
    // win over the sea state's own row further down.
    for (int i = 1; i <= rows; ++i) {
        if (static_cast<int>(cdcm_gwd(i, 1)) == n && static_cast<int>(cdcm_gwd(i, 9)) == isea) return i;
    }
    for (int i = 1; i <= rows; ++i) {
        if (static_cast<int>(cdcm_gwd(i, 1)) == n && static_cast<int>(cdcm_gwd(i, 9)) <= 0 && cdcm_gwd(i, 8) == direction)
            return i;
    }
    return 0;
}

void damping_mass_overrides() {
    MemberStateBlock& ms = MEMBER_STATE;
    // The two switches act apart: the first replaces drag, the second inertia. Neither marks the
    // values as given in CHYD84.
    if (RUN_CONTROL.IMASS_SECOND > 0) {
        ms.CD1 = 0.7f;
        ms.CD2 = 0.0f;
        ms.CD3 = 0.7f;
    }
    if (RUN_CONTROL.IMASS > 0) ms.CM1 = ms.CM2 = ms.CM3 = 2.0f;
}

}  // namespace

void CONDUCTOR_SHIELDING(const int& ICOND, std::span<const float, 3> XYZS, int& IERR) {
    MemberStateBlock& ms = MEMBER_STATE;
    const float dout = ms.DIA + 2.0f * ms.THMG;
    float um0 = 0.0f;
    int status = 0;
    WUM084(XYZS, um0, status);
    if (status < 0) {
        IERR = -1;
        return;
    }
    // For a harmonic motion with peak velocity um0 and period T this is the amplitude of the
    // excursion, compared below with each spacing.
    const float a = um0 * ms.T / 6.2831855f;
    std::array<float, 2> f{};
    for (int i = 0; i < 2; ++i) {
        const float s_spacing = GEOMETRY_CARDS.COND(ICOND, 9 + i);
        // Both ratios need a real spacing, r as its divisor, so a zero or tiny one ends the
        // routine before any coefficient is scaled.
        if (s_spacing < 1e-5f) {
            IERR = -1;
            return;
        }
        const float r = a / s_spacing;
        const float s = s_spacing / dout;
        // Close spacing and a large excursion lower the factor, and the three cases join without a
        // jump. With s = 2, r = 0.5 gives 1, r = 1.5 gives 1 - 0.5 * 0.5 * 1 = 0.75, and r = 2.5
        // gives 0.5.
        if (r < 0.5f || s > 4.0f) {
            f[i] = 1.0f;
        } else if (r >= 2.5f) {
            f[i] = 0.25f * s;
        } else {
            f[i] = 1.0f + (0.25f * s - 1.0f) * 0.5f * (r - 0.5f);
        }
    }
    const float c = std::cos(LCP_COEFFICIENT_STATE.BETA);
    float factor = f[0];
    // Blends the two factors by direction: c = 0 gives f[1], and c near 1 or -1 approaches f[0].
    // With f[0] = 1, f[1] = 0.5 and c * c = 0.5, g is 0.75 and the factor is the root of 0.25 /
    // 0.625, about 0.63.
    if (std::abs(c) != 1.0f) {
        const float g = (f[0] * f[0] - f[1] * f[1]) / (f[0] * f[0]);
        factor = std::sqrt(f[1] * f[1] / (1.0f - c * c * g));
    }
    // Scales in place, inertia included, so it must run once per point and after the coefficients
    // are final.
    for (float* v : coefficients()) *v *= factor;
}

bool CHYD84_BY_POINT_ONLY() {
    const HydrodynamicCardsBlock& h = HYDRODYNAMIC_CARDS;
    // From level 7 on CHYD84 writes trace lines, which a replayed result would leave out;
    // shielding depends on the velocity from WUM084.
    if (LISTING_CONTROL.PRINT_LEVEL >= 7 || MEMBER_STATE.ICOND > 0) return false;
    const bool cdrg_cmas = COEFFICIENT_TABLES.CDRG.NCARDS > 0 && COEFFICIENT_TABLES.CMAS.NCARDS > 0;
    for (int pos = 1; pos <= 6; ++pos) {
        const int code = COEFFICIENT_SOURCE_CODES(pos);
        if (code == API && RUN_CONTROL.API_FLAG != 0) return false;
        // Follows the order of the FUNC case in CHYD84, where HKAR84 is reached when neither NCDIA
        // nor NCDFN has cards. A change to that chain must be made here too.
        if (code == FUNC && h.NCDIA <= 0 && h.NCDFN <= 0 && cdrg_cmas) return false;
    }
    return true;
}

namespace {

// Stricter than == for zeros, as 0.0 and -0.0 differ, while a NaN matches an identical NaN.
bool same_bits(float a, float b) { return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b); }

}  // namespace

int KEPT_CHYD84(Chyd84Routine chyd84, std::span<const float, 3> P, int& ISCD, int& ISCM, float& DIAI, float& DIAD,
                KeptCoefficients* held) {
    MemberStateBlock& ms = MEMBER_STATE;
    const SeaStepStateBlock& ss = SEA_STEP_STATE;
    const auto cdcm = coefficients();
    // The key holds the point, three member values and INERT. Card rows, sea state and run
    // switches are not in it, so a record must not be carried across a change of those.
    if (held != nullptr && held->held && same_bits(held->at[0], P[0]) && same_bits(held->at[1], P[1]) &&
        same_bits(held->at[2], P[2]) && same_bits(held->dia, ms.DIA) && same_bits(held->thmg, ms.THMG) &&
        same_bits(held->rough, ms.ROUGH) && held->inert == ss.INERT) {
        for (std::size_t c = 0; c < 6; ++c) *cdcm[c] = held->cdcm[c];
        // CHYD84 may replace DIA from a SPEC card; the key keeps the diameter before the call and
        // dia_out the one after it.
        ms.DIA = held->dia_out;
        ISCD = held->iscd;
        ISCM = held->iscm;
        DIAI = held->diai;
        DIAD = held->diad;
        COEFFICIENT_SOURCE_WORD = held->word;
        if (held->code_set) COEFFICIENT_SOURCE_CODE = held->code;
        return 0;
    }
    KeptCoefficients in{};
    const int code_before = COEFFICIENT_SOURCE_CODE;
    // Inputs are noted before the call because the call can change DIA.
    if (held != nullptr) {
        in.at = {P[0], P[1], P[2]};
        in.dia = ms.DIA;
        in.thmg = ms.THMG;
        in.rough = ms.ROUGH;
        in.inert = ss.INERT;
        // A code no source has, to see whether the call sets one.
        COEFFICIENT_SOURCE_CODE = std::numeric_limits<int>::min();
    }
    int ist = 0;
    chyd84(P, ISCD, ISCM, DIAI, DIAD, ist);
    if (held == nullptr) return ist;
    in.code_set = COEFFICIENT_SOURCE_CODE != std::numeric_limits<int>::min();
    // If the call set no code, the marker is removed again even when it failed, so it does not
    // remain in the shared state.
    if (!in.code_set) COEFFICIENT_SOURCE_CODE = code_before;
    // A failed call is not stored, and the record keeps what it held before.
    if (ist < 0) return ist;
    for (std::size_t c = 0; c < 6; ++c) in.cdcm[c] = *cdcm[c];
    in.dia_out = ms.DIA;
    in.diai = DIAI;
    in.diad = DIAD;
    in.iscd = ISCD;
    in.iscm = ISCM;
    in.word = COEFFICIENT_SOURCE_WORD;
    in.code = COEFFICIENT_SOURCE_CODE;
    in.held = true;
    *held = in;
    return 0;
}

void CHYD84(std::span<const float, 3> XYZS, int& ISCD, int& ISCM, float& DIAI, float& DIAD, int& IERR) {
    MemberStateBlock& ms = MEMBER_STATE;
    const HydrodynamicCardsBlock& h = HYDRODYNAMIC_CARDS;
    const SeaStepStateBlock& ss = SEA_STEP_STATE;
    const int lu = LISTING_CONTROL.LU;
    const int level = LISTING_CONTROL.PRINT_LEVEL;

    COEFFICIENT_SOURCE_WORD = "";
    const auto coef = coefficients();
    // Starting from zero clears the previous point's values; a coefficient that no source and no
    // default sets stays 0.
    for (float* v : coef) *v = 0.0f;
    std::array<bool, 6> given{};

    if (level >= 7) {
        ADVANCE_LISTING_LINES(1);
        fio::write(lu, "(A)", " ENTERING SUBROUTINE CHYD84");
    }
    if (level >= 8) {
        ADVANCE_LISTING_LINES(4);
        fio::write(lu, "(A)", "    WITH INPUT PARAMETER:");
        fio::write(lu, "(A,3E10.2)", "    XYZS: ", XYZS);
        fio::write(lu, "(A)", "    AND COMMON INPUT PARAMETER:");
        fio::write(lu, "(A,I4)", "    ISEG=", ss.ISEG);
    }

    // The limits are checked before any card is read, as the rows below index fixed-size tables.
    if (!row_within("SPEC", ms.ISPEC, MAX_RANGE_CARDS, IERR) || !row_within("CDIR", ms.ISDIR, MAX_RANGE_CARDS, IERR) ||
        !row_within("COND", ms.ICOND, MAX_RANGE_CARDS, IERR) ||
        !row_within("CDCM_GWD", h.NCGWD, MAX_CGWD_CARDS, IERR)) {
        return;
    }

    // Diameters.
    if (ms.ISPEC > 0 && h.SPEC(ms.ISPEC, 6) > 0.0f) ms.DIA = h.SPEC(ms.ISPEC, 6);
    // Growth counts on both sides: DIA = 1.0 and THMG = 0.05 give 1.10. It comes after the SPEC
    // diameter so that the replacement is included.
    DIAD = ms.DIA + 2.0f * ms.THMG;
    DIAI = ss.INERT > 0 ? DIAD : ms.DIA;

    const bool api_card = RUN_CONTROL.API_FLAG != 0;
    const bool cdrg_cmas = COEFFICIENT_TABLES.CDRG.NCARDS > 0 && COEFFICIENT_TABLES.CMAS.NCARDS > 0;
    // A break inside the switch ends just the current source; the loop then goes on to the next
    // position, which may overwrite the values.
    for (int pos = 1; pos <= 6; ++pos) {
        const int code = COEFFICIENT_SOURCE_CODES(pos);
        bool mark = false;
        int status = 0;
        switch (code) {
        case FEM: {
            // Codes 501..506 give CD2, CD1, CD3, CM2, CM1, CM3.
            constexpr int target[6] = {1, 0, 2, 4, 3, 5};
            for (int c = 0; c < 6; ++c) {
                if (HYDRO_SECTION_DATA.PRESENT(c + 2) == 1) {
                    *coef[target[c]] = HYDRO_SECTION_DATA.VALUE(c + 2);
                    given[target[c]] = true;
                    mark = true;
                }
            }
            break;
        }
        case API: {
            if (!api_card) break;
            std::array<float, 2> di{}, dd{};
            API_WAKE_COEFFICIENTS(XYZS, di, dd, status);
            if (status < 0) return fail(IERR, -1);
            // The overrides must follow the wake routine, or its coefficients would replace them.
            damping_mass_overrides();
            DIAI = di[0];
            DIAD = dd[0];
            mark = true;
            break;
        }
        case COEF:
            if (h.NCOEF <= 0) break;
            HDPT84(XYZS, DIAD, DIAI, status);
            if (status < 0) return fail(IERR, -1);
            mark = true;
            break;
        case FUNC:
            // The first kind with cards is used and the others are not tried; without any of them
            // the source leaves no mark.
            if (h.NCDIA > 0) {
                HDIA84(XYZS, DIAD, DIAI, status);
            } else if (h.NCDFN > 0) {
                HDIAF84(XYZS, DIAD, DIAI, status);
            } else if (cdrg_cmas) {
                HKAR84(XYZS, DIAD, DIAI, status);
                if (status >= 0) damping_mass_overrides();
            } else {
                break;
            }
            if (status < 0) return fail(IERR, -1);
            mark = true;
            break;
        case SPEC: {
            if (ms.ISPEC <= 0) break;
            const int row = ms.ISPEC;
            const int n = static_cast<int>(h.SPEC(row, 11));
            if (n >= 1) {
                // After the overrides control goes on to the row's own values, which replace them
                // where they are 0 or more.
                if (RUN_CONTROL.IMASS_SECOND > 0 || RUN_CONTROL.IMASS > 0) {
                    damping_mass_overrides();
                } else {
                    const int isea = ss.ISEA;
                    if (isea < 1 || isea > MAX_SEA_STATES) {
                        runtime::write_limit_error("SEA_STATE_LIST", MAX_SEA_STATES, isea);
                        return fail(IERR, -1);
                    }
                    const int r = direction_row(n, isea, SEA_STATE_LIST.COL.R4(isea, 8));
                    if (r > 0) {
                        for (int c = 0; c < 6; ++c) {
                            *coef[c] = cdcm_gwd(r, c + 2);
                            given[c] = true;
                        }
                        // The direction table sets all six values, and the break skips the row's
                        // own ones. With mark still false, the word and code set here are not
                        // overwritten after the switch.
                        COEFFICIENT_SOURCE_WORD = "CDIR";
                        COEFFICIENT_SOURCE_CODE = SPEC;
                        break;
                    }
                }
            }
            // The row's own CDN, CDL, CMN, CML: given when 0 or more.
            const float cdn = h.SPEC(row, 7), cdl = h.SPEC(row, 8), cmn = h.SPEC(row, 9), cml = h.SPEC(row, 10);
            // Zero is a real value here; a negative entry leaves what earlier sources set.
            if (cdn >= 0.0f) {
                ms.CD1 = ms.CD3 = cdn;
                given[0] = given[2] = true;
                mark = true;
            }
            if (cdl >= 0.0f) {
                ms.CD2 = cdl;
                given[1] = true;
                mark = true;
            }
            if (cmn >= 0.0f) {
                ms.CM1 = ms.CM3 = cmn;
                given[3] = given[5] = true;
                mark = true;
            }
            if (cml >= 0.0f) {
                ms.CM2 = cml;
                given[4] = true;
                mark = true;
            }
            break;
        }
        case CDIR:
            if (ms.ISDIR <= 0) break;
            for (int c = 0; c < 6; ++c) {
                const float v = h.CDIR(ms.ISDIR, 6 + c);
                if (v >= 0.0f) {
                    *coef[c] = v;
                    given[c] = true;
                    mark = true;
                }
            }
            break;
        default:
            break;
        }
        // The last source that delivered something is the one reported, even if it set just one
        // coefficient.
        if (mark) {
            COEFFICIENT_SOURCE_WORD = h.SET_KIND_LIST(pos);
            COEFFICIENT_SOURCE_CODE = code;
        }
    }

    // Runs after the sources so that it fills in inertia they left at zero, and leaves larger
    // values alone.
    if (RUN_CONTROL.IMASS > 0 && RUN_CONTROL.OPTI(4) != 0 && ms.CM1 < 1e-6f) ms.CM1 = ms.CM2 = ms.CM3 = 2.0f;

    // Defaults, only when no table and no API card could have given values.
    if (h.NCOEF <= 0 && h.NCDIA <= 0 && h.NCDFN <= 0 && COEFFICIENT_TABLES.CDRG.NCARDS <= 0 &&
        COEFFICIENT_TABLES.CMAS.NCARDS <= 0 && !api_card) {
        const float defaults[6] = {0.7f, 0.0f, 0.7f, 2.0f, RUN_CONTROL.IMASS < 1 ? 0.0f : 2.0f, 2.0f};
        bool normal_default = false;
        for (int c = 0; c < 6; ++c) {
            // Defaults fill the gaps one by one: with just CDL given, CD2 keeps it while CD1 and
            // CD3 become 0.7.
            if (given[c]) continue;
            *coef[c] = defaults[c];
            // Falling back on the default for CD2 or CM2 alone does not raise the flag.
            if (c != 1 && c != 4) normal_default = true;
        }
        // Waits for the last segment of the last step, so points before it leave the flag alone.
        if (normal_default && ss.ISEG == ss.NSEG && ss.ISTEP == ss.NSTEP) MISSING_COEFFICIENT_FLAG = -1;
    }

    // MacCamy-Fuchs inertia of a deterministic wave; without a wave (no wave length) there is no
    // diffraction to correct for.
    if (ms.MACCAMY_FUCHS_FLAG != 0 && RUN_CONTROL.IMASS <= 0 && RUN_CONTROL.LOADFS == 1) {
        const int iw = ss.IW;
        const float length = iw >= 1 && iw <= MAX_DISTINCT_WAVES ? DETERMINISTIC_WAVE_TABLE.WAVE(iw, 13) : 0.0f;
        if (length > 0.0f) {
            // Wave number from the wave length: 100 gives about 0.063. DIAI must be final by now,
            // since it is the diameter handed over.
            const std::array<float, 1> k = {6.2831855f / length};
            const std::array<float, 1> d = {DIAI};
            std::array<float, 1> cm{};
            int status = 0;
            MACCAMY_FUCHS_CM(1, k, 1, d, cm, 0, status);
            // Replaces the two normal values even where a card gave them; CM2 is kept.
            ms.CM1 = ms.CM3 = cm[0];
        }
    }

    // Both normal coefficients must have been given singly for the flag; table and wake routes
    // alone do not set it.
    ISCD = given[0] && given[2] ? -1 : 0;
    ISCM = given[3] && given[5] ? -1 : 0;

    // Last of the changes, so the shielding factor also covers defaults and diffraction inertia.
    if (ms.ICOND > 0) {
        int status = 0;
        CONDUCTOR_SHIELDING(ms.ICOND, XYZS, status);
        if (status < 0) return fail(IERR, -1);
    }
    // IERR is not cleared on entry, so a negative status brought in by the caller is reported here
    // although the coefficients have been computed. KEPT_CHYD84 avoids this by passing a fresh
    // zero.
    if (IERR < 0) return fail(IERR, IERR);
    leaving_trace(IERR);
}

}  // namespace tuvel
