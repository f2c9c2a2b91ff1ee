// The global rigid-body mass of hand-typed models against hand computation: the reduction of an
// element matrix to 6 x 6, the plane selection weight, the shell and block matrix unpacking, the
// beam, node point masses and one-node mass elements, occurrences, and the failure paths.
#include "model/global_mass.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "model/element_mass.hpp"
#include "model/model_access.hpp"
#include "model/model_database.hpp"
#include "../numerics/child_run.hpp"
#include "model_fixture.hpp"
#include "runtime/message_module.hpp"

namespace {

using M6 = std::array<float, 36>;
constexpr std::size_t at(int i, int j) { return static_cast<std::size_t>((i - 1) + 6 * (j - 1)); }

// The 6 x 6 rigid-body mass of a point mass m at (x, y, z), written out in closed form.
M6 point_mass(float m, float x, float y, float z) {
    M6 r{};
    r[at(1, 1)] = r[at(2, 2)] = r[at(3, 3)] = m;
    r[at(4, 4)] = m * (y * y + z * z);
    r[at(5, 5)] = m * (x * x + z * z);
    r[at(6, 6)] = m * (x * x + y * y);
    r[at(5, 4)] = r[at(4, 5)] = -m * x * y;
    r[at(6, 4)] = r[at(4, 6)] = -m * x * z;
    r[at(6, 5)] = r[at(5, 6)] = -m * y * z;
    r[at(5, 1)] = r[at(1, 5)] = m * z;
    r[at(6, 1)] = r[at(1, 6)] = -m * y;
    r[at(4, 2)] = r[at(2, 4)] = -m * z;
    r[at(6, 2)] = r[at(2, 6)] = m * x;
    r[at(4, 3)] = r[at(3, 4)] = m * y;
    r[at(5, 3)] = r[at(3, 5)] = -m * x;
    return r;
}

void expect_matrix(const M6& got, const M6& want, float rel) {
    float scale = 0.0f;
    for (float v : want) scale = std::max(scale, std::fabs(v));
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j)
            EXPECT_NEAR(got[at(i, j)], want[at(i, j)], rel * scale) << "(" << i << ", " << j << ")";
}

TEST(RigidBodyMass, PointMassWithThreeAndSixFreedoms) {
    const float m = 3.0f;
    const std::array<float, 1> x{2.0f}, y{-1.5f}, z{4.0f};
    M6 result{};
    // Three freedoms: a 3 x 3 diagonal element matrix.
    std::array<float, 9> em3{m, 0, 0, 0, m, 0, 0, 0, m};
    std::array<float, 18> w1{}, w2{};
    tuvel::RIGID_BODY_MASS(1, 3, x, y, z, 3, em3, w1, w2, result);
    expect_matrix(result, point_mass(m, 2.0f, -1.5f, 4.0f), 1e-6f);
    // Six freedoms with rotational inertia on the diagonal adds it to the rotation block.
    M6 em6{};
    em6[at(1, 1)] = em6[at(2, 2)] = em6[at(3, 3)] = m;
    em6[at(4, 4)] = 1.0f, em6[at(5, 5)] = 2.0f, em6[at(6, 6)] = 3.0f;
    std::array<float, 36> v1{}, v2{};
    tuvel::RIGID_BODY_MASS(1, 6, x, y, z, 6, em6, v1, v2, result);
    M6 want = point_mass(m, 2.0f, -1.5f, 4.0f);
    want[at(4, 4)] += 1.0f, want[at(5, 5)] += 2.0f, want[at(6, 6)] += 3.0f;
    expect_matrix(result, want, 1e-6f);
}

TEST(RigidBodyMass, TwoNodesAddAndShortWorkGivesZero) {
    const std::array<float, 2> x{1, -1}, y{0, 2}, z{0, 0};
    std::array<float, 36> em{};
    for (int i = 0; i < 6; ++i) em[static_cast<std::size_t>(i * 7)] = 2.0f;   // 6 x 6, two nodes x 3
    std::array<float, 36> w1{}, w2{};
    M6 result{};
    tuvel::RIGID_BODY_MASS(2, 3, x, y, z, 6, em, w1, w2, result);
    M6 want = point_mass(2, 1, 0, 0);
    const M6 second = point_mass(2, -1, 2, 0);
    for (std::size_t k = 0; k < 36; ++k) want[k] += second[k];
    expect_matrix(result, want, 1e-6f);
    std::array<float, 10> tiny{};
    tuvel::RIGID_BODY_MASS(2, 3, x, y, z, 6, em, tiny, w2, result);
    expect_matrix(result, M6{}, 0.0f);
}

TEST(MassSelectionWeight, PlanesGiveOneHalfZero) {
    const std::array<float, 6> P{0, 0, 0, 0, 0, 0};
    struct Case {
        std::array<float, 6> N;
        std::array<float, 3> X;
        float w;
        int status;
    };
    const std::vector<Case> cases = {
        {{0, 0, 1, 0, 0, 0}, {5, 5, 1}, 1.0f, 0},
        {{0, 0, 1, 0, 0, 0}, {5, 5, 5e-7f}, 0.5f, 0},
        {{0, 0, 1, 0, 0, 0}, {5, 5, -1}, 0.0f, 0},
        {{0, 0, 1, 1, 0, 0}, {-1, 0, 1}, 0.0f, 0},   // second plane only sets 0.5 or 0
        {{0, 0, 1, 1, 0, 0}, {0, 0, 1}, 0.5f, 0},
        {{0, 0, 0, 0, 0, 0}, {1, 1, 1}, 1.0f, -1},
    };
    for (const auto& c : cases) {
        float w = -9.0f;
        int st = 9;
        tuvel::MASS_SELECTION_WEIGHT(c.X, P, c.N, 1e-6f, w, st);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(st, c.status);
    }
}

TEST(ElementMassMatrices, ExpandShellDofsPutsBlocksInPlace) {
    for (const int p : {30, 40}) {
        const int q = 6 * p / 5;
        std::vector<float> a(static_cast<std::size_t>(p * p)), b(static_cast<std::size_t>(q * q), -1.0f);
        for (int j = 0; j < p; ++j)
            for (int i = 0; i < p; ++i) a[static_cast<std::size_t>(i + j * p)] = static_cast<float>(1000 * i + j + 1);
        tuvel::EXPAND_SHELL_DOFS(p, a, q, b);
        for (int j = 0; j < q; ++j)
            for (int i = 0; i < q; ++i) {
                const float v = b[static_cast<std::size_t>(i + j * q)];
                if (i % 6 == 5 || j % 6 == 5) {
                    EXPECT_EQ(v, 0.0f);
                } else {
                    const int ai = (i / 6) * 5 + i % 6, aj = (j / 6) * 5 + j % 6;
                    EXPECT_EQ(v, static_cast<float>(1000 * ai + aj + 1));
                }
            }
    }
}

TEST(ElementMassMatrices, UnpackBlockMatrixPlacesBlocksAndTransposes) {
    for (const int n : {30, 45, 60}) {
        const int nb = n / 3;
        std::vector<float> packed(static_cast<std::size_t>(9 * nb * (nb + 1) / 2));
        for (std::size_t k = 0; k < packed.size(); ++k) packed[k] = static_cast<float>(k + 1);
        std::vector<float> full(static_cast<std::size_t>(n * n), -1.0f);
        tuvel::UNPACK_BLOCK_MATRIX(n, packed, full);
        int count = 0;
        for (int j = 0; j < nb; ++j)
            for (int k = j; k < nb; ++k)
                for (int c = 0; c < 3; ++c)
                    for (int r = 0; r < 3; ++r) {
                        const float v = static_cast<float>(++count);
                        // A diagonal block is written twice and ends transposed.
                        if (j != k) {
                            EXPECT_EQ(full[static_cast<std::size_t>((3 * j + r) + (3 * k + c) * n)], v);
                        }
                        EXPECT_EQ(full[static_cast<std::size_t>((3 * k + c) + (3 * j + r) * n)], v);
                    }
    }
}

TEST(ElementMassMatrices, RecordWordsAsIntegers) {
    EXPECT_EQ(tuvel::mass_word_to_int(2.5f), 3);
    EXPECT_EQ(tuvel::mass_word_to_int(-2.5f), -3);
    EXPECT_EQ(tuvel::mass_word_to_int(std::numeric_limits<float>::quiet_NaN()), 0);
    EXPECT_EQ(tuvel::mass_word_to_int(std::numeric_limits<float>::infinity()), 0);
    EXPECT_EQ(tuvel::mass_word_to_int(3e9f), 0);
    EXPECT_EQ(tuvel::mass_word_to_int(-3e9f), 0);
}

class GlobalMass : public model_test::ModelDatabase {
protected:
    void SetUp() override {
        ModelDatabase::SetUp();
        tuvel::GEOMOD = tuvel::GeomodBlock{};
        tuvel::MODEL_DATABASE = tuvel::ModelDatabaseBlock{};
        RESET_MESSAGE_MODULE();
        int ns = 5, mu = 10;
        MESSAG(vur_test::IW_UNIT, ns, mu);
    }
    void TearDown() override {
        RESET_MESSAGE_MODULE();
        ModelDatabase::TearDown();
    }
    void load(const std::vector<std::string>& files, int top) {
        copy_files(files);
        const tuvel::FText<40> pre(prefix);
        int st = 0;
        tuvel::GEOQIN(pre, top, 1, 4, st);
        ASSERT_EQ(st, 0) << ::testing::PrintToString(iw());
        tuvel::GEOSET(pre, 1, 1, st);
        ASSERT_EQ(st, 0) << ::testing::PrintToString(iw());
    }
    // GEOMSC without selection and tolerance 1e-6.
    void run(int option) {
        const std::array<float, 6> zero{};
        count = option;
        tuvel::GEOMSC(zero, zero, 1e-6f, centre, mass, count, status);
    }
    std::array<float, 3> centre{};
    M6 mass{};
    int count = 0, status = 0;
};

// Beam 0-10 along x (area 0.01, density 7850: 785), node mass 500 at the origin, mass element
// 100 at (0, 0, 5).
TEST_F(GlobalMass, SmallModelAgainstHandComputation) {
    load({"T41.FEM"}, 41);
    run(-100);
    EXPECT_EQ(count, 1);   // the mass element without point masses
    EXPECT_EQ(status, 0);
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(mass[at(i, i)], 785.0f, 785e-5f);
    EXPECT_NEAR(centre[0], 5.0f, 5e-5f);
    EXPECT_NEAR(centre[1], 0.0f, 1e-5f);
    EXPECT_NEAR(centre[2], 0.0f, 1e-5f);
    const float third = 7850.0f * 0.01f * 1000.0f / 3.0f;   // rho A L^3 / 3
    EXPECT_NEAR(mass[at(5, 5)], third, third * 1e-5f);
    EXPECT_NEAR(mass[at(6, 6)], third, third * 1e-5f);
    EXPECT_NEAR(mass[at(4, 4)], 7850.0f * 2e-5f * 10.0f, 1e-4f);   // rho (I6 + I7) L
    const auto l = iw();
    EXPECT_TRUE(printed(l, "Calculation of global mass contribution for MASS-1NODE"));
    EXPECT_TRUE(printed(l, "Ignoring globas mass contribution for MASS-1NODE"));
    EXPECT_TRUE(printed(l, "element with internal / external number 2 / 12"));

    run(0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(status, 0);
    const float m = 1385.0f;
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(mass[at(i, i)], m, m * 1e-5f);
    EXPECT_NEAR(centre[0], 3925.0f / m, 1e-5f);
    EXPECT_NEAR(centre[2], 500.0f / m, 1e-5f);
    EXPECT_NEAR(mass[at(5, 1)], 500.0f, 5e-3f);    // m z
    EXPECT_NEAR(mass[at(6, 1)], 0.0f, 1e-3f);      // -m y
    EXPECT_NEAR(mass[at(6, 2)], 3925.0f, 4e-2f);   // m x
    EXPECT_NEAR(9.81f * mass[at(3, 3)], 9.81f * m, 9.81f * m * 1e-5f);
}

TEST_F(GlobalMass, TwoOccurrencesTurnedAndShifted) {
    load({"T41.FEM", "T43.FEM"}, 43);
    run(0);
    EXPECT_EQ(status, 0);
    const float m = 1385.0f, x = 3925.0f / m, z = 500.0f / m;
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(mass[at(i, i)], 2 * m, 2 * m * 1e-5f);
    // Second centre: local (x, 0, z) turned 90 degrees about z and shifted by (100, 0, 0).
    EXPECT_NEAR(centre[0], (x + 100.0f) / 2, 1e-4f);
    EXPECT_NEAR(centre[1], x / 2, 1e-4f);
    EXPECT_NEAR(centre[2], z, 1e-5f);
}

TEST_F(GlobalMass, PointMassInAShiftedOccurrence) {
    load({"T46.FEM", "T47.FEM"}, 47);
    run(0);
    EXPECT_EQ(status, 0);
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(mass[at(i, i)], 10.0f, 1e-4f);
    EXPECT_NEAR(centre[0], 101.0f, 1e-3f);
    EXPECT_NEAR(centre[1], 2.0f, 1e-4f);
    EXPECT_NEAR(centre[2], 3.0f, 1e-4f);
}

TEST_F(GlobalMass, MirroredOccurrence) {
    load({"T46.FEM", "T48.FEM"}, 48);
    run(0);
    EXPECT_EQ(status, 0);
    expect_matrix(mass, point_mass(10, -1, 2, 3), 1e-6f);
    EXPECT_NEAR(centre[0], -1.0f, 1e-5f);
}

TEST_F(GlobalMass, MassElementWithEccentricity) {
    load({"T49.FEM"}, 49);
    run(0);
    EXPECT_EQ(count, 0);
    expect_matrix(mass, point_mass(10, 0, 0, 1), 1e-6f);
    EXPECT_EQ(mass[at(1, 5)], 10.0f);
    EXPECT_EQ(mass[at(2, 4)], -10.0f);
}

TEST_F(GlobalMass, SpringOnlyCannotGiveACentre) {
    load({"T42.FEM"}, 42);
    run(0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(status, -1);
    expect_matrix(mass, M6{}, 0.0f);
    const auto l = iw();
    EXPECT_TRUE(printed(l, "ERROR in global mass matrix. Cannot calculate"));
    EXPECT_TRUE(printed(l, "Global mass matrix:"));
    EXPECT_TRUE(printed(l, " *** ERROR FROM GEOMSC, ERROR FLAG =   -1"));
}

TEST_F(GlobalMass, NothingContributedGivesZeroCentre) {
    load({"T46.FEM", "T47.FEM"}, 47);
    run(0);
    ASSERT_NEAR(centre[0], 101.0f, 1e-3f);
    tuvel::GEOMOD = tuvel::GeomodBlock{};
    load({"T50.FEM"}, 50);
    status = 0;
    run(0);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(centre, (std::array<float, 3>{0, 0, 0}));
    expect_matrix(mass, M6{}, 0.0f);
    status = 7;   // not cleared on entry
    run(0);
    EXPECT_EQ(status, 7);
}

TEST_F(GlobalMass, FailingElementsAreCountedAndNamed) {
    load({"T44.FEM"}, 44);
    run(-100);
    // No TRANSNO, truss, no material, no geometry; the mass element is left out as a point mass.
    EXPECT_EQ(count, 5);
    const auto l = iw();
    EXPECT_TRUE(printed(l, "GUNIVEC card is missing on interface file."));
    EXPECT_TRUE(printed(l, "Calculation of global mass contribution for TRUSS-2NODES"));
    EXPECT_TRUE(printed(l, "Cannot find material density."));
    EXPECT_TRUE(printed(l, "No geometry data are available."));
    EXPECT_TRUE(printed(l, "element with internal / external number 1 / 21"));
    // The beam with a tiny eccentricity (below 0.001 L) counts as a plain beam of 785 at (5, 0, 0).
    EXPECT_NEAR(mass[at(1, 1)], 785.0f, 785e-5f);
    EXPECT_NEAR(centre[0], 5.0f, 1e-4f);
    run(0);
    EXPECT_EQ(count, 5);   // four element faults and the mass element without MGMASS
    EXPECT_TRUE(printed(iw(), "Cannot find mass data for element with internal"));
}

TEST_F(GlobalMass, NodePointMasses) {
    load({"T44.FEM"}, 44);
    int type = 0, nocc = 0, nel = 0, nnod = 0, maxlc = 0;
    tuvel::GEOSEL(1, type, nocc, nel, nnod, maxlc);
    tuvel::GEOCUR(1, 1);
    struct Case {
        int node;
        int status;
        std::array<float, 6> masses;
        std::array<float, 9> translations;   // block (1..3, 1..3) of the 6 x 6, by columns
    };
    const std::vector<Case> cases = {
        {1, 1, {}, {}},                                                     // no BNMASS
        {3, 1, {}, {}},                                                     // BNDOF with 3 freedoms
        {4, 0, {5, 5, 5, 1, 1, 1}, {5, 0, 0, 0, 5, 0, 0, 0, 5}},            // diag(1, -1, -1)
        {5, 0, {2, 4, 6, 0, 0, 0}, {3, -1, 0, -1, 3, 0, 0, 0, 6}},          // 45 degrees about z
        {6, 0, {12, 0, 0, 0, 0, 0}, {12, 0, 0, 0, 0, 0, 0, 0, 0}},          // two records
        {7, 0, {1, 2, 3, 4, 5, 6}, {1, 0, 0, 0, 2, 0, 0, 0, 3}},
    };
    for (const auto& c : cases) {
        int ndof = 0, st = -5;
        std::array<float, 6> m{};
        M6 m6{};
        tuvel::GEOPOM(c.node, ndof, m, m6, st);
        EXPECT_EQ(st, c.status) << c.node;
        for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(m[k], c.masses[k], 1e-5f) << c.node;
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j)
                EXPECT_NEAR(m6[at(i, j)], c.translations[static_cast<std::size_t>((i - 1) + 3 * (j - 1))], 1e-5f)
                    << c.node << " (" << i << ", " << j << ")";
        if (c.node == 4) {
            for (int d = 4; d <= 6; ++d) EXPECT_NEAR(m6[at(d, d)], 1.0f, 1e-6f);
        }
    }
    const auto l = iw();
    EXPECT_TRUE(printed(l, "Nodal coordinate transformation is only allowed"));
    EXPECT_TRUE(printed(l, "Cannot read point mass data for node with internal"));
}

}  // namespace

namespace {

// An 8-node unit cube at x 10-11, a tetrahedron of volume 4/3, a cube whose integration type is
// 2 (ignored) and a 20-node cube of side 2 without GELINT (3 x 3 x 3), density 2400.
TEST_F(GlobalMass, SolidsAgainstVolumeAndCentroid) {
    load({"T51.FEM"}, 51);
    run(0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(status, 0);
    const float m1 = 2400.0f, m2 = 2400.0f * 4.0f / 3.0f, m4 = 2400.0f * 8.0f, m = m1 + m2 + m4;
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(mass[at(i, i)], m, m * 1e-4f);
    EXPECT_NEAR(centre[0], (m1 * 10.5f + m2 * 20.5f + m4 * 31.0f) / m, 1e-3f);
    EXPECT_NEAR(centre[1], (m1 * 0.5f + m2 * 0.5f + m4 * 1.0f) / m, 1e-4f);
    EXPECT_NEAR(centre[2], (m1 * 0.5f + m2 * 0.5f + m4 * 1.0f) / m, 1e-4f);
    const auto l = iw();
    EXPECT_TRUE(printed(l, "Illegal integration type specified on GELINT"));
    EXPECT_TRUE(printed(l, "element with internal / external number 3 / 3"));
}

}  // namespace

namespace {

// Quadrilateral (0,0), (3,0), (2.5,2), (0.5,1.5) (area 4.375, shoelace centroid (33/21, 0.8238))
// in a tilted plane as types 24 and 60, a scalene triangle as 25 and 59, a unit square of mean
// thickness 0.015, and two elements the library refuses.
TEST_F(GlobalMass, FlatShellsAgainstAreaAndCentroid) {
    load({"T52.FEM"}, 52);
    run(0);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(status, 0);
    const float rho = 7850.0f;
    const float cu = 41.25f / 26.25f, cv = 21.625f / 26.25f;
    const float mq = rho * 0.02f * 4.375f, mt = rho * 0.02f * std::sqrt(189.0f) / 2.0f, ms = rho * 0.015f;
    const float m = 2 * mq + 2 * mt + ms;
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(mass[at(i, i)], m, m * 1e-4f);
    const float x = mq * cu + mq * (10 + cu) + mt * 65.0f / 3 + mt * 95.0f / 3 + ms * 40.5f;
    const float y = 2 * mq * 0.6f * cv + 2 * mt * 4.0f / 3 + ms * 0.5f;
    const float z = 2 * mq * (5 + 0.8f * cv) + 2 * mt * 2.0f / 3;
    EXPECT_NEAR(centre[0], x / m, 1e-3f);
    EXPECT_NEAR(centre[1], y / m, 1e-4f);
    EXPECT_NEAR(centre[2], z / m, 1e-4f);
    const auto l = iw();
    EXPECT_TRUE(printed(l, "WARNING: FQUS element with external number 5"));
    EXPECT_TRUE(printed(l, "This value is:"));
    EXPECT_TRUE(printed(l, "Cannot perform transformation to local"));
    EXPECT_TRUE(printed(l, "Cannot compute transformation matrix for membrane"));
    EXPECT_TRUE(printed(l, "element with internal / external number 6 / 6"));
    EXPECT_TRUE(printed(l, "element with internal / external number 7 / 7"));
}

}  // namespace

namespace {

// A unit square of eight nodes with t from 0.1 to 0.2 linear in x (mass 0.15 rho, x = 5/9), a
// six-node triangle of area 3 and t 0.02, the two composites of layers t 0.01 at +0.1 and t 0.02
// at -0.1 along the normal (+z), and a composite whose stiffener spacing is 0 (ignored).
TEST_F(GlobalMass, CurvedAndCompositeShells) {
    load({"T53.FEM"}, 53);
    run(0);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(status, 0);
    const float rho = 7850.0f;
    const float m1 = 0.15f * rho, m2 = 0.06f * rho, m3 = 0.03f * rho, m4 = 0.09f * rho, m = m1 + m2 + m3 + m4;
    const float dz = (0.01f * 0.1f - 0.02f * 0.1f) / 0.03f;
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(mass[at(i, i)], m, m * 1e-4f);
    EXPECT_NEAR(centre[0], (m1 * 5.0f / 9 + m2 * 11 + m3 * 20.5f + m4 * 31) / m, 1e-3f);
    EXPECT_NEAR(centre[1], (m1 * 0.5f + m2 * 2.0f / 3 + m3 * 0.5f + m4 * 2.0f / 3) / m, 1e-4f);
    EXPECT_NEAR(centre[2], (m3 + m4) * dz / m, 1e-5f);
    EXPECT_TRUE(printed(iw(), "element with internal / external number 5 / 5"));
}

}  // namespace

namespace {

// A straight three-node beam from 0 to 10 with its middle node at 3 (785 at (5, 0, 0)), and one
// without TRANSNO.
TEST_F(GlobalMass, ThreeNodeBeam) {
    load({"T54.FEM"}, 54);
    run(0);
    EXPECT_EQ(count, 1);
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(mass[at(i, i)], 785.0f, 785e-4f);
    EXPECT_NEAR(centre[0], 5.0f, 5e-4f);
    EXPECT_NEAR(centre[1], 0.0f, 1e-5f);
    EXPECT_TRUE(printed(iw(), "No reference to GUNIVEC exists."));
}

// Beams of 157 at z = 0, -2 and 3 cut by the plane z = 0: half, nothing and all.
TEST_F(GlobalMass, SelectionPlaneWeighsElements) {
    load({"T55.FEM"}, 55);
    const std::array<float, 6> points{0, 0, 0, 0, 0, 0}, directions{0, 0, 1, 0, 0, 0};
    count = 0;
    tuvel::GEOMSC(points, directions, 1e-6f, centre, mass, count, status);
    EXPECT_EQ(status, 0);
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(mass[at(i, i)], 1.5f * 157.0f, 1e-2f);
    EXPECT_NEAR(centre[0], 1.0f, 1e-5f);
    EXPECT_NEAR(centre[2], 2.0f, 1e-5f);
}

}  // namespace

namespace {

// A mass element whose rigid-body terms overflow is ignored rather than poisoning the sum; a
// composite naming more layers than its GSLAYER record holds fails with the bounds line.
TEST_F(GlobalMass, NonFiniteContributionAndLayerCountFailTheElement) {
    load({"T56.FEM"}, 56);
    run(0);
    EXPECT_EQ(count, 2);
    for (const float v : mass) EXPECT_TRUE(std::isfinite(v));
    const auto l = iw();
    EXPECT_TRUE(printed(l, "element with internal / external number 1 / 1"));
    EXPECT_TRUE(printed(l, " *** ERROR: GSLAYER layer references exceeds its limit of 2"));
    EXPECT_TRUE(printed(l, "element with internal / external number 2 / 2"));
}

// A thickness record that cannot be read ends the run with exit code 1.
TEST_F(GlobalMass, UnreadableThicknessEndsTheRun) {
    load({"T57.FEM"}, 57);
    const ChildRun r = run_in_child([this] { run(0); });
    EXPECT_EQ(r.exit_code, 1);
    const auto l = iw();
    EXPECT_TRUE(printed(l, "Cannot access information about"));
    EXPECT_TRUE(printed(l, "thickness for element with internal number 1"));
}

}  // namespace

namespace {

// A type with three occurrences: its elements are computed once, so the failing beam counts once;
// with an active selection every occurrence is computed and it counts three times.
TEST_F(GlobalMass, OccurrencesReuseTheirTypeUnlessSelecting) {
    load({"T54.FEM", "T58.FEM"}, 58);
    run(0);
    EXPECT_EQ(count, 1);
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(mass[at(i, i)], 3 * 785.0f, 3 * 785e-4f);
    EXPECT_NEAR(centre[0], 25.0f, 1e-3f);   // 5 + the mean shift of 20
    const std::array<float, 6> points{0, 0, -100, 0, 0, 0}, directions{0, 0, 1, 0, 0, 0};
    count = 0;
    tuvel::GEOMSC(points, directions, 1e-6f, centre, mass, count, status);
    EXPECT_EQ(count, 3);
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(mass[at(i, i)], 3 * 785.0f, 3 * 785e-4f);
}

}  // namespace

namespace {

class Acceptance : public ::testing::Test {
protected:
    void SetUp() override {
        // Unit 6 on the standard output, as at program start, whatever earlier tests left open.
        fio::close_all_units();
        RESET_MESSAGE_MODULE();
        int ns = 5, mu = 10;
        MESSAG(6, ns, mu);
    }
    void TearDown() override { RESET_MESSAGE_MODULE(); }
};

// The symmetry check: relative 0.1 above |(6, 5)| > 0.1, absolute 0.1 below; a failed check
// warns with the matrix and still accepts; a non-finite entry refuses.
TEST_F(Acceptance, SymmetryCheckAndNonFiniteEntries) {
    struct Case {
        float m65, m56;
        bool warns;
    };
    const std::vector<Case> cases = {
        {10.0f, 10.9f, false}, {10.0f, 11.2f, true}, {0.05f, 0.14f, false}, {0.05f, 0.2f, true}, {-1.0f, 1.0f, true}};
    for (const auto& c : cases) {
        M6 m{};
        m[at(6, 5)] = c.m65;
        m[at(5, 6)] = c.m56;
        testing::internal::CaptureStdout();
        EXPECT_TRUE(tuvel::GEO_ACCEPT_CONTRIBUTION(m, "BEAM-2NODES", 17));
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out.find("WARNING: Symmetry check fails for") != std::string::npos, c.warns) << c.m65 << " " << c.m56;
        if (c.warns) {
            EXPECT_NE(out.find("element with external number 17"), std::string::npos);
            EXPECT_NE(out.find("Mass matrix for this element:"), std::string::npos);
        }
    }
    M6 m{};
    m[at(2, 3)] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(tuvel::GEO_ACCEPT_CONTRIBUTION(m, "BEAM-2NODES", 17));
    m[at(2, 3)] = std::numeric_limits<float>::infinity();
    EXPECT_FALSE(tuvel::GEO_ACCEPT_CONTRIBUTION(m, "BEAM-2NODES", 17));
}

// End offsets of (0, 0, 0.5) at both ends put the beam's mass on the offset axis.
TEST_F(GlobalMass, BeamEccentricityMovesTheCentre) {
    load({"T59.FEM"}, 59);
    run(0);
    EXPECT_EQ(count, 0);
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(mass[at(i, i)], 785.0f, 785e-4f);
    EXPECT_NEAR(centre[0], 5.0f, 5e-4f);
    EXPECT_NEAR(centre[2], 0.5f, 5e-5f);
}

}  // namespace

namespace {

// Beam 785 at (5, 0, 0), shell 628 at (1, 1, 5), cube 2400 at (10.5, 0.5, 0.5), 500 at the origin.
TEST_F(GlobalMass, BeamShellCubeAndNodeMass) {
    load({"T60.FEM"}, 60);
    run(-100);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(status, 0);
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(mass[at(i, i)], 3813.0f, 3813e-5f);
    const std::array<float, 3> sums{29753.0f, 1828.0f, 4340.0f};
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(centre[k], sums[k] / 3813.0f, 1e-5f * sums[k] / 3813.0f + 1e-6f);
    run(0);
    for (int i = 1; i <= 3; ++i) EXPECT_NEAR(mass[at(i, i)], 4313.0f, 4313e-5f);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(centre[k], sums[k] / 4313.0f, 1e-5f * sums[k] / 4313.0f + 1e-6f);
    EXPECT_NEAR(9.81f * mass[at(3, 3)], 42310.53f, 0.5f);
    EXPECT_NEAR(mass[at(5, 1)], 4340.0f, 4340e-5f);    // m z
    EXPECT_NEAR(mass[at(6, 1)], -1828.0f, 1828e-5f);   // -m y
    EXPECT_NEAR(mass[at(6, 2)], 29753.0f, 29753e-5f);  // m x
}

}  // namespace

namespace {

TEST_F(GlobalMass, MaterialDensityStatuses) {
    load({"T41.FEM"}, 41);
    int type = 0, nocc = 0, nel = 0, nnod = 0, maxlc = 0;
    tuvel::GEOSEL(1, type, nocc, nel, nnod, maxlc);
    tuvel::GEOCUR(1, 1);
    float rho = -1.0f;
    int st = -9;
    tuvel::GEO_MATERIAL_DENSITY(1, rho, st);   // MISOSEL word 5
    EXPECT_EQ(st, 0);
    EXPECT_EQ(rho, 7850.0f);
    tuvel::GEO_MATERIAL_DENSITY(2, rho, st);   // only an MGMASS record
    EXPECT_EQ(st, 1);
    EXPECT_EQ(rho, 0.0f);
}

TEST_F(GlobalMass, MaterialDensityWithoutMaterial) {
    load({"T44.FEM"}, 44);
    int type = 0, nocc = 0, nel = 0, nnod = 0, maxlc = 0;
    tuvel::GEOSEL(1, type, nocc, nel, nnod, maxlc);
    tuvel::GEOCUR(1, 1);
    float rho = -1.0f;
    int st = -9;
    tuvel::GEO_MATERIAL_DENSITY(3, rho, st);
    EXPECT_EQ(st, 2);
    tuvel::GEO_MATERIAL_DENSITY(5, rho, st);   // material 7 exists under no kind
    EXPECT_EQ(st, -1);
}

}  // namespace
