// Element stress queries.
#include "model/element_stress.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "database/results/data_groups.hpp"
#include "database/results/record_readers.hpp"
#include "database/results/result_error_text.hpp"
#include "model/element_query.hpp"
#include "model/element_types.hpp"
#include "model/principal_stresses.hpp"
#include "model/result_combination.hpp"
#include "model/result_reading.hpp"
#include "model/thickness_extrapolation.hpp"
#include "runtime/listing_messages.hpp"
#include "runtime/message_module.hpp"

namespace {

// Extents of the point table: group, row and column, so cells holds 100 * 5 * 100 = 50000
// integers. front_end also hands the first two to QIFDPT as the starting values of M and R.
constexpr int D1 = 100, D2 = 5, D3 = 100;
constexpr int MAX_GROUPS = 3;   // groups the midpoint outputs hold

// Plane von Mises stress, the root of sx² - sx*sy + sy² + 3*txy². With sx = 100, sy = 50 and txy =
// 0 the sum is 100 * 50 + 2500 = 7500, which gives 86.6.
float von_mises(float sx, float sy, float txy) { return std::sqrt(sx * (sx - sy) + sy * sy + 3.0f * txy * txy); }

// What the front end hands to the reductions.
struct Element {
    std::vector<float> record = std::vector<float>(STRESS_RECORD_WORDS);
    // Must stay declared before table, which is built from it; members are initialized in the
    // order of declaration.
    std::vector<int> cells = std::vector<int>(static_cast<std::size_t>(D1) * D2 * D3, 0);
    PointTable table{cells, D1, D2};
    std::vector<float> coord = std::vector<float>(STRESS_RECORD_WORDS);
    // Holds G * P points one after the other, V values each; value() does the indexing.
    std::vector<float> S = std::vector<float>(STRESS_RECORD_WORDS);
    int external = 0, alternative = 0, type = 0, N = 0, M = 0, R = 0, C = 0, P = 0, G = 0, V = 0, block = 0, cls = 0;
    // Name of the read or decoding step under way. It has to be set before each step that can
    // fail, because report() prints it.
    std::string step;
};

// stop does not mean failure: front_end also stops with status 0 when there is nothing to give, so
// the caller returns ret as it stands.
enum class Next { go_on, stop };

// One call of a query, with the memory slot that belongs to that routine. The methods are const
// but still update the slot, since it is held by reference and outlives the call.
struct Query {
    std::string_view name;   // the routine's name
    StressQueryMemory& memory;
    bool corner = false;
    int IIELNO = 0, IRES = 0;

    // Lists the failed step with its status and returns -1, so callers can write "return
    // report(...)". The real status appears only in the listing. The fields are filled in the
    // order of their $ places.
    int report(const Element& e, int status) const {
        const std::string blanks = name == "GetElementMidpointStressWithTransformation" ? "  " : " ";
        MSGPUT("Error reading: $$$$$$$$ in" + blanks + std::string(name) + ".");
        MSG_FIELD_TEXT(e.step);
        // Five places: a status of the results layer (7306, -7325) fits.
        MSGPUT("INTERNAL ELEMENT: $$$$$$, ERROR STATUS= $$$$$");
        MSG_FIELD_INT(IIELNO);
        MSG_FIELD_INT(status);
        MSGUSE(2);
        return -1;
    }
    // Returns 2 for an element without values in this case. It prints e.external, which front_end
    // fills only when corner is false; the corner query therefore skips this call.
    int not_available(const Element& e, int status) const {
        MSGPUT("Stress results not available in");
        MSG_ADD_TEXT(1, std::string(name) + ".");
        MSGPUT("Element: $$$$$$, Result: $$$$$$, STATUS= $$$$$");
        MSG_FIELD_INT(e.external);
        MSG_FIELD_INT(IRES);
        MSG_FIELD_INT(status);
        MSGUSE(1);
        return 2;
    }

    // Steps 1 to 9 shared by the queries. `ret` is the status when it stops; `past_lookup` tells
    // that the result case lookup was passed without an error.
    Next front_end(Element& e, int& ret, bool& past_lookup) const {
        // Stays 0 on the quiet exits below, such as an absent data group. The callers then return
        // 0 without having touched their output arguments.
        ret = 0;
        past_lookup = false;
        int IND = 0, NREF = 0, IREC = 0, ierr = 0;
        FIND_DATA_GROUP("RVSTRESS", IND, NREF, IREC, ierr);
        if (ierr != 0) return Next::stop;
        if (!corner) GetElementExternal(IIELNO, e.external);

        StressQueryMemory& m = memory;
        std::vector<float>& b = e.record;
        int nw = 0;
        // The case record is read again only when IRES differs from the remembered case. Calls
        // that go through many elements of one case thus save a read per element.
        if (!(m.case_known && m.case_ref == IRES)) {
            e.step = "RDRESREF";
            const int ref[1] = {IRES};
            GRES73("RDRESREF", nw, ref, 1, b, STRESS_RECORD_WORDS, ierr);
            if (ierr == 0) {
                m.case_known = true;
                m.case_ref = IRES;
                // Fields 5 and 6 are looked at only if the record is long enough to have them. A
                // field 5 of 99 is a plain case, 100 a combined one.
                m.combined = nw >= 5 && NEAREST_INTEGER(b[4]) > 99;
                m.pair = nw >= 6 ? NEAREST_INTEGER(b[5]) : 0;
            } else {
                // Forgetting the case makes the next call try the read again. 7305 and 7306 are
                // the normal end of the records, so only other statuses are listed.
                m.case_known = false;
                if (ierr != 7305 && ierr != 7306) {
                    tuvel::FText<80> text;
                    RESULT_ERROR_TEXT(ierr, text);
                    MSGPUT(text.view());
                    MSGPUT("Qiftool GRES73 failed: ");
                    MSGUSE(3);
                }
                return Next::stop;
            }
        }
        // Set back to false on each later exit that goes through report(). What remains true are
        // the stops that report no error, and these are the ones after which the corner query
        // still prints its trailer.
        past_lookup = true;
        if (m.combined) {
            e.step = "RDRESCMB";
            std::vector<float> cmb(STRESS_RECORD_WORDS);
            const int ref[1] = {IRES};
            GRES73("RDRESCMB", nw, ref, 1, cmb, STRESS_RECORD_WORDS, ierr);
            if (ierr != 0) {
                ret = report(e, ierr);
                past_lookup = false;
                return Next::stop;
            }
            // Limited to the buffer so that the subspan stays inside cmb. The triples start at the
            // fifth word: 10 words leave 6 values, two triples, and fewer than 4 words give n = 0
            // and an empty span.
            const int words = std::min(nw, STRESS_RECORD_WORDS);
            const int form = words >= 3 ? NEAREST_INTEGER(cmb[2]) : 0;
            const int n = words >= 4 ? NEAREST_INTEGER(cmb[3]) : 0;
            const std::span<const float> triples =
                std::span<const float>(cmb).subspan(4, static_cast<std::size_t>(std::max(words - 4, 0)));
            int out = 0;
            // The combined values go into b, the same buffer the plain read below fills, so
            // everything after this branch works alike for both kinds of case.
            GRESCB("RVSTRESS", out, IIELNO, triples, n, form, b, STRESS_RECORD_WORDS, ierr);
            if (ierr != 0) return Next::stop;
        } else {
            e.step = "RVSTRESS";
            const int ref[2] = {IRES, IIELNO};
            GRES73("RVSTRESS", nw, ref, 2, b, STRESS_RECORD_WORDS, ierr);
            // A negative status is a read error and is reported; a positive one means that this
            // element has no values in the case, which gives 2, or 0 for the corner query.
            if (ierr < 0) {
                ret = report(e, ierr);
                past_lookup = false;
                return Next::stop;
            }
            if (ierr > 0) {
                if (!corner) ret = not_available(e, ierr);
                return Next::stop;
            }
        }
        e.alternative = NEAREST_INTEGER(b[3]);
        int ielcor = 0, nlay = 0;
        // M and R go in as the extents of the table; from here on they are used as the element's
        // own counts of levels and rows.
        e.M = D1;
        e.R = D2;
        QIFDPT(IIELNO, e.alternative, ielcor, e.type, e.N, nlay, e.M, e.R, e.C, e.table, e.coord, ierr);
        if (ierr == -1) {
            ret = report(e, ierr);
            past_lookup = false;
            return Next::stop;
        }
        if (ierr < 0) MSG_SYSTEM_ERROR("EXSTRS");
        if (ierr > 0) {
            if (!corner) ret = not_available(e, ierr);
            return Next::stop;
        }
        // Component definitions are shared by many records, so the codes are read only when the
        // reference changes. The new reference is stored after a successful read, never before.
        const int defref = NEAREST_INTEGER(b[4]);
        if (defref != m.component_ref) {
            e.step = "RDSTRESS";
            int ref = defref, n = 0;
            READ_RESULT_COMPONENTS("RDSTRESS", ref, MAX_STRESS_COMPONENTS,
                                   std::span<int>(m.codes.data(), MAX_STRESS_COMPONENTS), n, ierr);
            if (ierr != 0) {
                ret = report(e, ierr);
                past_lookup = false;
                return Next::stop;
            }
            m.ncomp = n;
            m.component_ref = defref;
            // component_ref starts at 0, so a record with reference 0 would match before any codes
            // were read. This flag catches that case and front_end stops quietly.
            m.component_read = true;
        } else if (!m.component_read) {
            return Next::stop;
        }
        int nodes = 0, st = 0;
        ELBNNE(e.type, nodes, st);
        ELEMENT_DIMENSION_CLASS(e.type, e.cls, st);
        // Each component takes one value, or two when the pair flag is 1: 6 components then make V
        // = 12.
        e.V = m.ncomp * (m.pair + 1);
        e.step = "DECSTR";
        // Solids form one group of all points. For the other classes the points are split evenly
        // over the levels: N = 8 and M = 2 give G = 2 groups of P = 4. M < 1 is tested first,
        // which keeps the remainder from dividing by zero.
        if (e.cls == 3) {
            e.P = e.N;
            e.G = 1;
        } else if (e.M < 1 || e.N % e.M != 0) {
            // No point definition, or points that do not fill the levels.
            ret = report(e, -1);
            past_lookup = false;
            return Next::stop;
        } else {
            e.P = e.N / e.M;
            e.G = e.M;
        }
        // Principal values per point: none for class 1, 8 for class 2, otherwise 12, times two
        // with pairs. midpoint() uses it only to decide whether principal values are computed.
        e.block = e.cls == 1 ? 0 : (e.cls == 2 ? 8 : 12) * (m.pair + 1);
        // Turns the raw record in b into the point values in S. It needs the point layout from
        // QIFDPT and the component codes, so both must have been read before.
        DECSTR(b, e.M, e.R, e.C, m.ncomp, m.pair, e.type, std::span<const int>(m.codes.data(), MAX_STRESS_COMPONENTS),
               ielcor, IIELNO, e.P, e.coord, e.S, e.G, nlay, ierr);
        if (ierr != 0) {
            ret = report(e, ierr);
            past_lookup = false;
            return Next::stop;
        }
        // value() does not check the point number itself; this test is what allows the callers to
        // run k up to G * P. The product is formed in 64 bits so that it cannot wrap before the
        // comparison.
        if (static_cast<long long>(e.G) * e.P * e.V > static_cast<long long>(e.S.size())) {
            runtime::write_limit_error("stress values", static_cast<int>(e.S.size()), e.G * e.P * e.V);
            ret = report(e, -1);
            past_lookup = false;
            return Next::stop;
        }
        return Next::go_on;
    }

    // Value l (1-based) of point number k (1-based) of the extrapolated values.
    static float value(const Element& e, int k, int l) {
        // Components the record does not have count as zero, so callers may ask for the third one
        // without looking at V.
        if (l > e.V) return 0.0f;
        // Points and values count from 1. With V = 3, value 1 of point 2 is at index 3.
        return e.S[static_cast<std::size_t>((k - 1) * e.V + (l - 1))];
    }
    // The point number at (g, 2, 2), or 0 when there is none there.
    static int middle_point(const Element& e, int g) {
        // 0 stands for "no such point" and covers three cases: the cell is outside the table, it
        // is empty, or its number leads past the end of S. Callers must test for it before using
        // value().
        if (!e.table.holds(g, 2, 2)) return 0;
        const int k = e.table(g, 2, 2);
        return k >= 1 && static_cast<long long>(k) * e.V <= static_cast<long long>(e.S.size()) ? k : 0;
    }
};

// The four-node and three-node shells. Their results come from the middle point of each group,
// while other types are averaged over all points.
bool shell_24_25(int type) { return type == 24 || type == 25; }

// Extra listing for a few fixed internal element numbers; for others it returns at once. It
// changes no result and runs after the outputs are set.
void traced_results(const Query& q, const Element& e, float sx, float sy, float txy, float vm) {
    constexpr std::array<int, 6> traced = {40848, 40851, 40876, 40879, 40884, 40913};
    if (std::find(traced.begin(), traced.end(), q.IIELNO) == traced.end()) return;
    if (!shell_24_25(e.type))
        for (int k = 1; k <= e.G * e.P; ++k) {
            MSGPUT("Point $$$$$$:");
            MSG_FIELD_INT(k);
            for (int c = 0; c < 3; ++c) MSG_ADD_REAL(1, e.coord[static_cast<std::size_t>(3 * (k - 1) + c)], "E", 5);
            for (int l = 1; l <= std::min(3, e.V); ++l) MSG_ADD_REAL(1, Query::value(e, k, l), "E", 5);
            MSGUSE(0);
        }
    MSGPUT("Element $$$$$$, Result $$$$$$:");
    MSG_FIELD_INT(q.IIELNO);
    MSG_FIELD_INT(q.IRES);
    for (const float v : {sx, sy, txy, vm}) MSG_ADD_REAL(1, v, "E", 5);
    MSGUSE(0);
}

// Steps 1 to 4 of the midpoint queries.
int midpoint(const Query& q, Element& e, std::span<float> SX, std::span<float> SY, std::span<float> TXY,
             std::span<float> S4, std::span<float> S5, std::span<float> VM, std::span<float> P1, std::span<float> P2) {
    // The outputs are indexed by group, so a fourth group would write past their end.
    if (e.G > MAX_GROUPS) {
        runtime::write_limit_error("midpoint groups", MAX_GROUPS, e.G);
        return q.report(e, -1);
    }
    for (const auto out : {SX, SY, TXY, S4, S5, VM})
        if (out.size() < static_cast<std::size_t>(MAX_GROUPS)) {
            runtime::write_limit_error("midpoint outputs", static_cast<int>(out.size()), MAX_GROUPS);
            return q.report(e, -1);
        }
    if (P1.size() < static_cast<std::size_t>(MAX_GROUPS) || P2.size() < static_cast<std::size_t>(MAX_GROUPS)) {
        runtime::write_limit_error("principal outputs", static_cast<int>(std::min(P1.size(), P2.size())), MAX_GROUPS);
        return q.report(e, -1);
    }
    const StressQueryMemory& m = q.memory;
    std::vector<float> blocks;
    int block = 0;
    // Without principal values, for class 1 or after a positive status, block stays 0 and
    // principal() returns 0 for each point.
    if (e.block > 0) {
        // Room for the longest block, 12 values times 2 for pairs, at each of the G * P points.
        blocks.assign(static_cast<std::size_t>(e.G) * e.P * 24, 0.0f);
        std::vector<float> T(static_cast<std::size_t>(std::max(e.N, e.P)) * 9);
        int cls = e.cls, st = 0;
        POINT_PRINCIPAL_STRESSES(q.IIELNO, e.alternative, e.G, e.P, m.ncomp,
                                 std::span<const int>(m.codes.data(), MAX_STRESS_COMPONENTS), cls, m.pair, e.S, T,
                                 blocks, st);
        if (st < 0) return q.report(e, st);
        // Distance between the blocks of two points. For class 2 with pairs it is 16, so point 3
        // starts at index 32.
        if (st == 0) block = (cls == 2 ? 8 : 12) * (m.pair + 1);
    }
    auto principal = [&](int k, int i) {
        return block > 0 ? blocks[static_cast<std::size_t>((k - 1) * block + i)] : 0.0f;
    };
    // All checks above come before this first write, so a failure there leaves the caller's arrays
    // as they were. Clearing also gives 0 for groups the element lacks and starts the sums below
    // at zero.
    for (const auto out : {SX, SY, TXY, S4, S5, VM, P1, P2}) std::fill(out.begin(), out.begin() + MAX_GROUPS, 0.0f);
    if (shell_24_25(e.type)) {
        for (int g = 1; g <= e.G; ++g) {
            const int k = Query::middle_point(e, g);
            if (k == 0) return q.report(e, -1);
            const std::size_t i = static_cast<std::size_t>(g - 1);
            SX[i] = Query::value(e, k, 1);
            SY[i] = Query::value(e, k, 2);
            TXY[i] = Query::value(e, k, 3);
            P1[i] = principal(k, 0);
            P2[i] = principal(k, 1);
        }
        // With a single group the second entry is computed from cleared components and is 0.
        VM[0] = von_mises(SX[0], SY[0], TXY[0]);
        VM[1] = von_mises(SX[1], SY[1], TXY[1]);
        return 0;
    }
    const std::array<std::span<float>, 5> comp = {SX, SY, TXY, S4, S5};
    for (int g = 1; g <= e.G; ++g) {
        const std::size_t i = static_cast<std::size_t>(g - 1);
        for (int j = 1; j <= e.P; ++j) {
            // Points are numbered group by group: with P = 4, the first point of group 2 is k = 5.
            const int k = (g - 1) * e.P + j;
            for (int l = 1; l <= std::min(5, e.V); ++l) comp[static_cast<std::size_t>(l - 1)][i] += Query::value(e, k, l);
            P1[i] += principal(k, 0);
            P2[i] += principal(k, 1);
        }
        for (int l = 0; l < 5; ++l) comp[static_cast<std::size_t>(l)][i] /= static_cast<float>(e.P);
        // These are means of the principal values at the points, not the principal values of the
        // averaged stresses; the two differ when the directions vary. VM stays 0 for these types.
        P1[i] /= static_cast<float>(e.P);
        P2[i] /= static_cast<float>(e.P);
    }
    return 0;
}

}  // namespace

int GetElementCenterStress(int IIELNO, int IRES, float& SX, float& SY, float& TXY, float& VONMIS) {
    const Query q{"GetElementCenterStress", STRESS_QUERY_STATE.center, false, IIELNO, IRES};
    Element e;
    int ret = 0;
    bool past = false;
    if (q.front_end(e, ret, past) == Next::stop) return ret;
    float sx = 0.0f, sy = 0.0f, txy = 0.0f;
    if (shell_24_25(e.type)) {
        // The mean over the groups cancels bending: 100 in one group and -80 in the other give 10.
        // Sums are kept in locals, so an absent middle point leaves the outputs untouched.
        for (int g = 1; g <= e.G; ++g) {
            const int k = Query::middle_point(e, g);
            if (k == 0) return q.report(e, -1);
            sx += Query::value(e, k, 1);
            sy += Query::value(e, k, 2);
            txy += Query::value(e, k, 3);
        }
        SX = sx / static_cast<float>(e.G);
        SY = sy / static_cast<float>(e.G);
        TXY = txy / static_cast<float>(e.G);
        // Taken from the averaged components, not averaged over the groups.
        VONMIS = von_mises(SX, SY, TXY);
    } else {
        const int n = e.G * e.P;
        for (int k = 1; k <= n; ++k) {
            sx += Query::value(e, k, 1);
            sy += Query::value(e, k, 2);
            txy += Query::value(e, k, 3);
        }
        SX = sx / static_cast<float>(n);
        SY = sy / static_cast<float>(n);
        TXY = txy / static_cast<float>(n);
        VONMIS = 0.0f;
    }
    traced_results(q, e, SX, SY, TXY, VONMIS);
    return 0;
}

int GetElementMidpointStress(int IIELNO, int IRES, std::span<float> SX, std::span<float> SY, std::span<float> TXY,
                             std::span<float> S4, std::span<float> S5, std::span<float> VM, std::span<float> P1,
                             std::span<float> P2) {
    const Query q{"GetElementMidpointStress", STRESS_QUERY_STATE.midpoint, false, IIELNO, IRES};
    Element e;
    int ret = 0;
    bool past = false;
    if (q.front_end(e, ret, past) == Next::stop) return ret;
    return midpoint(q, e, SX, SY, TXY, S4, S5, VM, P1, P2);
}

int GetElementMidpointStressWithTransformation(int IIELNO, int IRES, std::span<float> SX, std::span<float> SY,
                                               std::span<float> TXY, std::span<float> S4, std::span<float> S5,
                                               std::span<float> VM, std::span<float> P1, std::span<float> P2,
                                               std::span<double> TM) {
    const Query q{"GetElementMidpointStressWithTransformation", STRESS_QUERY_STATE.transformed, false, IIELNO, IRES};
    Element e;
    int ret = 0;
    bool past = false;
    if (q.front_end(e, ret, past) == Next::stop) return ret;
    // Runs first, so the stress outputs are already filled when one of the transformation checks
    // below returns -1.
    if (const int st = midpoint(q, e, SX, SY, TXY, S4, S5, VM, P1, P2); st != 0) return st;
    std::vector<float> T(static_cast<std::size_t>(std::max(e.N, 1)) * 9);
    int nmat = 0, st = 0;
    READ_POINT_TRANSFORMATIONS(IIELNO, e.alternative, T, nmat, st);
    if (st != 0) return q.report(e, st);
    if (nmat > e.N || TM.size() < 9) return q.report(e, -1);
    for (std::size_t i = 0; i < 9; ++i) TM[i] = static_cast<double>(T[i]);
    // One TM can stand for the whole element only if all points share it. Each further matrix is
    // compared with the first, entry by entry, and a difference above 1e-4 gives -1.
    for (int k = 2; k <= nmat; ++k)
        for (std::size_t i = 0; i < 9; ++i)
            if (std::abs(T[static_cast<std::size_t>(9 * (k - 1)) + i] - T[i]) > 1e-4f) return q.report(e, -1);
    return 0;
}

int GetElementCornerStress(int IIELNO, int IRES, float& SX, float& SY, float& TXY, float& S4) {
    const Query q{"GetElementCornerStress", STRESS_QUERY_STATE.corner, true, IIELNO, IRES};
    Element e;
    int ret = 0;
    bool past = false;
    // The counter lasts for the run, so after the first element without corners this line follows
    // later calls too.
    auto trailer = [&] {
        if (STRESS_QUERY_STATE.corner_failures != 0) {
            MSGPUT("STRESS EXTRAPOLATION FAILED .");
            MSGUSE(2);
        }
    };
    if (q.front_end(e, ret, past) == Next::stop) {
        if (past) trailer();
        return ret;
    }
    std::array<int, 8> corners{};
    int ncorn = 0;
    SELECT_CORNER_POINTS(e.type, e.table, e.C, e.R, e.M, corners, ncorn);
    // Detailed lines appear for the first five such elements only. The test comes before the
    // increment below: the fifth sees 4 and prints, the sixth sees 5 and does not.
    if (ncorn < 1 && STRESS_QUERY_STATE.corner_failures < 5) {
        int external = 0;
        GetElementExternal(IIELNO, external);
        MSGPUT("ERROR IN INPUT DATA, PLEASE REPORT.");
        MSGPUT("EXT.ELEM:$$$$$$, INT.ELEM:$$$$$$, TYPE:$$$");
        MSG_FIELD_INT(external);
        MSG_FIELD_INT(IIELNO);
        MSG_FIELD_INT(e.type);
        MSGPUT("\"RDPOINTS\" INTERFACE DATA ARE IN ERROR.");
        MSGUSE(2);
    }
    const int n = e.G * e.P;
    float sx = 0.0f, sy = 0.0f, txy = 0.0f;
    for (int k = 1; k <= n; ++k) {
        sx += Query::value(e, k, 1);
        sy += Query::value(e, k, 2);
        txy += Query::value(e, k, 3);
    }
    // Without points the three stresses keep the caller's values, while S4 is set to 0 in either
    // case.
    if (n > 0) {
        SX = sx / static_cast<float>(n);
        SY = sy / static_cast<float>(n);
        TXY = txy / static_cast<float>(n);
    }
    S4 = 0.0f;
    // Counted before the trailer, so that the first element without corners already gets its line.
    if (ncorn < 1) ++STRESS_QUERY_STATE.corner_failures;
    trailer();
    return 0;
}
