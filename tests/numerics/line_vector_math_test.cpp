// The vector exponential and phase factors against double-precision references: within a few
// units in the last place of single precision over the ranges the kinematics use.
#include "numerics/line_vector_math.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <vector>

namespace tuvel {
namespace {

TEST(LineVectorMath, ExponentialAcrossTheNormalRange) {
    // Every exponent from -87 to 88 in small steps, including the integers and the halves where
    // the reduction changes its multiple of ln 2.
    std::vector<float> x;
    for (float v = -87.0f; v <= 88.0f; v += 0.0137f) x.push_back(v);
    for (int n = -87; n <= 88; ++n) {
        x.push_back(static_cast<float>(n));
        x.push_back(static_cast<float>(n) + 0.5f);
    }
    x.insert(x.end(), {0.0f, -0.0f, 1e-8f, -1e-8f, 0.34657359f, -0.34657359f});
    std::vector<float> e(x.size());
    LINE_EXP(x.data(), e.data(), static_cast<int>(x.size()));
    for (std::size_t j = 0; j < x.size(); ++j) {
        const double reference = std::exp(static_cast<double>(x[j]));
        EXPECT_LE(std::fabs(e[j] - reference), 2.5e-7 * reference) << "x = " << x[j];
        EXPECT_EQ(LINE_EXP_VALUE(x[j]), e[j]) << "x = " << x[j];   // the inline form is the same
    }
}

TEST(LineVectorMath, PhaseFactorsOverDistancesAndWaveNumbers) {
    // Wave numbers of a deep-water grid (up to 16 rad/m) at distances from 0 to 60 km (products
    // up to 1e6 rad, the far ones through the library's sine and cosine), a complex base factor.
    const int n = 4097;
    std::vector<float> k(n);
    std::vector<std::complex<float>> base(n), out(n);
    for (int j = 0; j < n; ++j) {
        k[static_cast<std::size_t>(j)] = 16.0f * static_cast<float>(j) / (n - 1);
        base[static_cast<std::size_t>(j)] = {0.3f + 0.001f * static_cast<float>(j % 7), -0.2f};
    }
    for (const float xi : {0.0f, 0.5f, -3.25f, 17.3f, 100.0f, -499.0f, 1200.0f, 20000.0f, -60000.0f}) {
        LINE_PHASE_FACTORS(k.data(), xi, base.data(), out.data(), n);
        for (int j = 0; j < n; ++j) {
            const auto i = static_cast<std::size_t>(j);
            const double a = static_cast<double>(k[i] * xi);   // the product as formed in single precision
            const std::complex<double> reference =
                std::complex<double>(base[i]) * std::complex<double>(std::cos(a), -std::sin(a));
            EXPECT_LE(std::abs(std::complex<double>(out[i]) - reference), 3e-7 * std::abs(reference))
                << "xi = " << xi << ", k = " << k[i];
        }
    }
}

}  // namespace
}  // namespace tuvel
