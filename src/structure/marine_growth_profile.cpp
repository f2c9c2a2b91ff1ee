#include "structure/marine_growth_profile.hpp"

#include "state/deck/hydrodynamic_cards.hpp"

namespace tuvel {

namespace {

using Points = std::vector<MgrwProfilePoint>;

// The card's point at elevation z: Z, HMGRW, HROUGH, GRWFAC, INFLG.
MgrwProfilePoint card_point(int card, float z) {
    const auto& x = HYDRODYNAMIC_CARDS.XMGRW;
    MgrwProfilePoint p;
    p(1) = z;
    p(2) = x(card, 3);
    p(3) = x(card, 4);
    p(4) = x(card, 7);
    p(5) = x(card, 5);
    return p;
}

// Points of one source: two per card in interval mode; in point mode (Z1 of the first card
// negative) cards c and c+1 bound one interval at their Z2.
Points source_points(int first, int last) {
    const auto& x = HYDRODYNAMIC_CARDS.XMGRW;
    Points pts;
    if (first < 1 || last < first) return pts;
    if (x(first, 1) >= 0.0f) {
        for (int c = first; c <= last; ++c) {
            pts.push_back(card_point(c, x(c, 1)));
            pts.push_back(card_point(c, x(c, 2)));
        }
    } else {
        for (int c = first; c < last; ++c) {
            pts.push_back(card_point(c, x(c, 2)));
            pts.push_back(card_point(c + 1, x(c + 1, 2)));
        }
    }
    return pts;
}

// Point at fraction f of the interval whose start point is at index s (0-based) of pts:
// Z and the three values interpolated, INFLG from the start.
MgrwProfilePoint cut(const Points& pts, std::size_t s, float f) {
    MgrwProfilePoint p;
    for (int c = 1; c <= 4; ++c) p(c) = pts[s](c) + f * (pts[s + 1](c) - pts[s](c));
    p(5) = pts[s](5);
    return p;
}

float fraction(const Points& pts, std::size_t s, float z) {
    const float dz = pts[s + 1](1) - pts[s](1);
    return dz != 0.0f ? (z - pts[s](1)) / dz : 0.0f;
}

MgrwProfilePoint zero_point(float z) {
    MgrwProfilePoint p;
    p(1) = z;
    return p;
}

// Fills the gap [a, b] between two run intervals from the default's intervals; no default
// interval in the gap leaves it open.
void fill_gap(const Points& def, float a, float b, Points& out) {
    const std::size_t nd = def.size() / 2;
    std::size_t first = nd, last = nd;
    float fa = 0.0f, fb = 1.0f;
    for (std::size_t j = 0; j < nd; ++j) {
        const float s = def[2 * j](1), e = def[2 * j + 1](1);
        if (s <= a && e > a) { first = j; fa = fraction(def, 2 * j, a); break; }
        if (s > a && s < b) { first = j; fa = 0.0f; break; }
    }
    for (std::size_t j = nd; j-- > 0;) {
        const float s = def[2 * j](1), e = def[2 * j + 1](1);
        if (s < b && e >= b) { last = j; fb = fraction(def, 2 * j, b); break; }
        if (e > a && e < b) { last = j; fb = 1.0f; break; }
    }
    if (first == nd || last == nd || last < first) return;
    for (std::size_t j = first; j <= last; ++j) {
        out.push_back(cut(def, 2 * j, j == first ? fa : 0.0f));
        // A cut at a gap bound lies on it exactly, not a rounding away, which would leave a
        // sliver of an interval between the definition and the default.
        if (j == first && fa > 0.0f) out.back()(1) = a;
        out.push_back(cut(def, 2 * j, j == last ? fb : 1.0f));
        if (j == last && fb < 1.0f) out.back()(1) = b;
    }
}

Points merge_overlapping(const Points& run, const Points& def) {
    Points out;
    const float P = run.front()(1), Q = run.back()(1);
    const float S = def.front()(1), U = def.back()(1);
    const std::size_t nd = def.size() / 2;
    if (P > S) {  // the default below the run's start
        for (std::size_t j = 0; j < nd; ++j) {
            if (def[2 * j](1) < P && def[2 * j + 1](1) >= P) {
                out.insert(out.end(), def.begin(), def.begin() + static_cast<long>(2 * j + 1));
                out.push_back(cut(def, 2 * j, fraction(def, 2 * j, P)));
                out.back()(1) = P;
                break;
            }
        }
    }
    const std::size_t nr = run.size() / 2;
    for (std::size_t i = 0; i < nr; ++i) {
        out.push_back(run[2 * i]);
        out.push_back(run[2 * i + 1]);
        if (i + 1 < nr && run[2 * i + 1](1) < run[2 * i + 2](1))
            fill_gap(def, run[2 * i + 1](1), run[2 * i + 2](1), out);
    }
    if (Q < U) {  // the default above the run's end
        for (std::size_t j = 0; j < nd; ++j) {
            if (def[2 * j](1) <= Q && def[2 * j + 1](1) > Q) {
                out.push_back(cut(def, 2 * j, fraction(def, 2 * j, Q)));
                out.back()(1) = Q;
                out.insert(out.end(), def.begin() + static_cast<long>(2 * j + 1), def.end());
                break;
            }
        }
    }
    return out;
}

}  // namespace

void MERGE_MGRW_PROFILE(const std::array<int, 2>& card_range, const std::array<int, 2>& default_range,
                        std::vector<MgrwProfilePoint>& result, int& count) {
    const Points run = source_points(card_range[0], card_range[1]);
    const Points def = source_points(default_range[0], default_range[1]);
    if (def.empty() || run.empty()) {
        result = run;
    } else {
        const float P = run.front()(1), Q = run.back()(1);
        const float S = def.front()(1), U = def.back()(1);
        result.clear();
        if (P >= U) {
            result = def;
            if (P > U) { result.push_back(zero_point(U)); result.push_back(zero_point(P)); }
            result.insert(result.end(), run.begin(), run.end());
        } else if (Q <= S) {
            result = run;
            if (Q < S) { result.push_back(zero_point(Q)); result.push_back(zero_point(S)); }
            result.insert(result.end(), def.begin(), def.end());
        } else {
            result = merge_overlapping(run, def);
        }
    }
    count = static_cast<int>(result.size());
}

}  // namespace tuvel
