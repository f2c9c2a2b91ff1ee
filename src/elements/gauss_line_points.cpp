/*
 * Copies a tabulated two-, three- or four-point Gauss-Legendre rule into the caller's arrays once
 * the count and both array lengths have been accepted.
 */
#include "elements/gauss_line_points.hpp"

#include <algorithm>
#include <array>
#include <cstddef>

#include "state/run/data_handling_control.hpp"
#include "elements/element_arrays.hpp"

namespace tuvel {

void GAUSS_LINE_POINTS(std::span<float> G, std::span<float> W, int n) {
    static constexpr std::array<float, 2> g2 = {0.57735026f, -0.57735026f}, w2 = {1.0f, 1.0f};
    static constexpr std::array<float, 3> g3 = {0.7745967f, 0.0f, -0.7745967f},
                                          w3 = {0.5555556f, 0.8888889f, 0.5555556f};
    static constexpr std::array<float, 4> g4 = {0.8611363f, 0.3399810f, -0.3399810f, -0.8611363f},
                                          w4 = {0.3478549f, 0.6521451f, 0.6521451f, 0.3478549f};
    // Tested before the lengths, so an unsupported n returns without a message.
    if (n < 2 || n > 4) return;
    // Both lengths are checked before either copy, so a short W leaves G untouched too. A short G
    // ends the test, so at most one line is written.
    if (!element_array_fits(SAFE.IW, "GAUSS_LINE_POINTS", "G", n, G.size()) ||
        !element_array_fits(SAFE.IW, "GAUSS_LINE_POINTS", "W", n, W.size()))
        return;
    const auto copy = [&](const auto& g, const auto& w) {
        std::copy(g.begin(), g.end(), G.begin());
        std::copy(w.begin(), w.end(), W.begin());
    };
    if (n == 2) copy(g2, w2);
    if (n == 3) copy(g3, w3);
    if (n == 4) copy(g4, w4);
}

}  // namespace tuvel
