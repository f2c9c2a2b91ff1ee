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

TEST(LineVectorMath, PhaseSumsOverContributionsAndDistances) {
    // Three contributions (distances along their directions and direction components apart) summed
    // per line against the sums of double-precision terms, over phases reduced in single precision
    // (|k xi| below 8192), in double precision and by the library; line counts that leave a few
    // lines after the groups of sixteen; with and without the direction sums.
    const int n = 1037;
    std::vector<float> k(n);
    std::vector<std::vector<float>> re(3, std::vector<float>(n)), im(3, std::vector<float>(n));
    for (int j = 0; j < n; ++j) {
        const auto u = static_cast<std::size_t>(j);
        k[u] = 16.0f * static_cast<float>(j) / (n - 1);
        for (std::size_t c = 0; c < 3; ++c) {
            re[c][u] = 0.3f + 0.01f * static_cast<float>((j + 3 * static_cast<int>(c)) % 7);
            im[c][u] = -0.2f + 0.05f * static_cast<float>(c);
        }
    }
    const std::vector<float> cx{1.0f, 0.70710677f, -0.25f}, cy{0.0f, 0.70710677f, 0.96824584f};
    const std::vector<const float*> pr{re[0].data(), re[1].data(), re[2].data()};
    const std::vector<const float*> pi{im[0].data(), im[1].data(), im[2].data()};
    struct Case {
        std::vector<float> xi;
        bool directions;
    };
    const Case cases[] = {{{0.0f, 0.5f, -3.25f}, true},      {{17.3f, -100.0f, 499.0f}, true},
                          {{17.3f, -100.0f, 499.0f}, false}, {{1200.0f, -30.0f, 5.0f}, true},
                          {{20000.0f, 70000.0f, -2.0f}, true}};
    for (const Case& c : cases) {
        std::vector<std::vector<float>> out(6, std::vector<float>(n, 9.0f));
        float* sums[6] = {out[0].data(), out[1].data(), out[2].data(), out[3].data(), out[4].data(), out[5].data()};
        LINE_PHASE_SUMS(k.data(), n, 3, c.xi.data(), pr.data(), pi.data(), c.directions ? cx.data() : nullptr,
                        c.directions ? cy.data() : nullptr, sums);
        for (int j = 0; j < n; ++j) {
            const auto u = static_cast<std::size_t>(j);
            std::complex<double> s, sx, sy;
            double scale = 0.0;
            for (std::size_t q = 0; q < 3; ++q) {
                const double a = static_cast<double>(k[u] * c.xi[q]);   // the product as formed in single precision
                const std::complex<double> z =
                    std::complex<double>(re[q][u], im[q][u]) * std::complex<double>(std::cos(a), -std::sin(a));
                s += z;
                sx += static_cast<double>(cx[q]) * z;
                sy += static_cast<double>(cy[q]) * z;
                scale += std::abs(z);
            }
            const auto near = [&](std::size_t q, const std::complex<double>& want) {
                EXPECT_LE(std::abs(std::complex<double>(out[q][u], out[q + 1][u]) - want), 1e-6 * scale)
                    << "xi " << c.xi[0] << ", line " << j << ", sum " << q / 2;
            };
            near(0, s);
            if (c.directions) {
                near(2, sx);
                near(4, sy);
            } else {
                EXPECT_EQ(out[2][u], 9.0f);   // the direction sums are left alone
            }
        }
    }
}

}  // namespace
}  // namespace tuvel
