// Loads of one member for one step on the grid-simulated sea: a kinematics grid holding a field
// linear in x, y, z and t, constant along the direction (1, 4, 0), so that a horizontal member laid
// that way sees uniform kinematics and the step totals have closed forms; the load-component
// options, records read back and failures.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "../../frame/listing_lines.hpp"
#include "../../timesim/grid_lookup_fixture.hpp"
#include "loads/integration/grid_member_loads.hpp"
#include "output/loads_file.hpp"
#include "time_step_loads_fixture.hpp"

namespace {

using namespace tuvel;
using namespace member_loads_test;
using listing_lines::find_line;

// The grid of the look-up tests, installed without starting the system again (the loads fixture
// has started it): three levels 0, -1 and -3 below still water at depth 20, plan 0..2 by 0..2.
struct GridSea : grid_test::GridLookupTest {
    void TestBody() override {}
    void build() {
        GRID_LOOKUP_RESET();
        install_grid();
        write_area(0.0f);
    }
    // Every word of the grid file shifted by `shift` (the window is read again at the next member).
    void shift_area(float shift) { write_area(shift); }
};

using Vec = std::array<double, 3>;

double dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
Vec cross(const Vec& a, const Vec& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// The member: horizontal, 1 m below still water, from (0.4, 0.2) to (0.8, 1.8) in plan.
constexpr std::array<float, 3> END1{0.4f, 0.2f, 19.0f}, END2{0.8f, 1.8f, 19.0f};
constexpr double DEPTH = 20.0;

class GridMemberLoads : public TimeStepLoadsTest {
protected:
    GridSea sea;
    double Le = 0.0;
    Vec e{};   // member direction

    void SetUp() override {
        TimeStepLoadsTest::SetUp();
        // The listing defaults of the loads fixture clear the frame's words of the started system:
        // put them back for the grid's MD-file, the listing staying on unit 6.
        frame_words();
        SAFE.IW = 6;
        sea.build();
        RUN_CONTROL.LOADFS = 3;
        // Load records of a time simulation: six steps of one depth, step 1 in work.
        CARD_COUNTS.DPTH = 1;
        STEPS_PER_SEA_STATE = 6;
        RUN_CONTROL.OPTI.fill(0);
        WATER_DEPTH_STATE.DEPTH = static_cast<float>(DEPTH);
        CURRENT_PROFILE_TABLE = CurrentProfileTableBlock{};
        LOAD_COMPONENT_SWITCHES.STEEL_BUOYANCY = 0;   // not consulted on the grid sea
        FAKES.nseg = 4;
        pipe(END1, END2, 0.2f);
        Le = MEMBER_STATE.EXPOSED_LENGTH;
        for (int k = 0; k < 3; ++k) e[static_cast<std::size_t>(k)] = (END2[static_cast<std::size_t>(k)] - END1[static_cast<std::size_t>(k)]) / Le;
        MEMBER_STATE.TIME = 1.3f;
    }
    void TearDown() override {
        STEPS_PER_SEA_STATE = 0;
        DETERMINISTIC_WAVE_TABLE = DeterministicWaveTableBlock{};
        WAVE_THEORY_COEFFICIENTS = WaveTheoryCoefficientsBlock{};
        WAVE_LIST_COUNTERS = WaveListCountersBlock{};
        CURRENT_PROFILE_TABLE = CurrentProfileTableBlock{};
        GRID_LOOKUP_RESET();
        GRID_TRANSFORM = GridTransformBlock{};
        TimeStepLoadsTest::TearDown();
    }
    // pipe() clears MEMBER_STATE: grid and structure axes coincide.
    void pipe(std::array<float, 3> p1, std::array<float, 3> p2, float D) {
        TimeStepLoadsTest::pipe(p1, p2, D);
        MEMBER_STATE.ROT2 = {{1.0f, 0.0f, 0.0f, 1.0f}};
    }
    // The field's velocity (ch0 1) or acceleration (ch0 4) on the member at time t, global axes.
    static Vec field_vector(int ch0, double t) {
        Vec v{};
        for (int c = 0; c < 3; ++c)
            v[static_cast<std::size_t>(c)] = grid_test::field(ch0 + c, END1[0], END1[1], END1[2] - static_cast<float>(DEPTH),
                                                             static_cast<float>(t));
        return v;
    }
    Vec normal_part(const Vec& v) const {
        const double s = dot(v, e);
        return {v[0] - s * e[0], v[1] - s * e[1], v[2] - s * e[2]};
    }
    // Morison force per unit length (global axes) with C_D, C_M in both normal directions.
    Vec morison(double cd, double cm, double D, double t) const {
        const Vec un = normal_part(field_vector(1, t)), an = normal_part(field_vector(4, t));
        const double speed = std::sqrt(dot(un, un)), A = PI_D * D * D / 4.0;
        Vec f{};
        for (int c = 0; c < 3; ++c) f[c] = RHO * cm * A * an[c] + 0.5 * RHO * cd * D * speed * un[c];
        return f;
    }
    static int mloa84() {
        int status = 77;
        MLOA84(status);
        return status;
    }
    void expect_totals(const Vec& per_length) const {
        const Vec F{per_length[0] * Le, per_length[1] * Le, per_length[2] * Le};
        const Vec mid{0.5 * (END1[0] + END2[0]), 0.5 * (END1[1] + END2[1]), END1[2]};
        const Vec M = cross(mid, F);
        const double scale = std::sqrt(dot(F, F));
        for (int c = 0; c < 3; ++c) {
            EXPECT_NEAR(MEMBER_STATE.VLOAD(c + 1), F[c], 1e-4 * scale) << "force " << c;
            EXPECT_NEAR(MEMBER_STATE.VMOMT(c + 1), M[c], 1e-4 * 20.0 * scale) << "moment " << c;
        }
    }
};

// Uniform kinematics along the member: the step totals are Le times the Morison force per unit
// length of the normal velocity and acceleration plus Archimedes' buoyancy, acting at the midpoint.
TEST_F(GridMemberLoads, UniformGridKinematicsGiveTheMorisonClosedForm) {
    struct Case {
        float cd, cm, t;
    };
    for (const Case c : {Case{0.0f, 2.0f, 1.3f}, Case{1.0f, 0.0f, 0.7f}, Case{0.8f, 1.6f, 3.1f}}) {
        SCOPED_TRACE(c.t);
        pipe(END1, END2, 0.2f);
        MEMBER_STATE.TIME = c.t;
        FAKES.cd = c.cd;
        FAKES.cm = c.cm;
        ASSERT_EQ(mloa84(), 0);
        Vec f = morison(c.cd, c.cm, 0.2, c.t);
        f[2] += RHO * G * PI_D * 0.01;   // buoyancy of the gross area
        expect_totals(f);
        EXPECT_EQ(SEA_STEP_STATE.NSEG, 4);
        EXPECT_NEAR(MEMBER_KINEMATICS.CM_MEAN(1), c.cm, 1e-6);
        EXPECT_NEAR(FAKES.wlen_seen, 150.0f, 1e-3);
    }
}

// The deterministic load type queries the wave theory: a horizontal member along y under an Airy
// wave travelling in x sees uniform kinematics, u = w a cosh kz / sinh kd cos th and
// w = w a sinh kz / sinh kd sin th (th = kx - w t), and the step force is their Morison force
// times the length.
TEST_F(GridMemberLoads, WaveTheoryKinematicsForTheDeterministicLoadType) {
    const double H = 6, T = 9, d = 40, z = 30, D = 1.0;
    RUN_CONTROL.LOADFS = 1;
    SEA_STEP_STATE.IWBUOY = 1;   // steel area: a small buoyancy beside the wave force
    FAKES.cd = 0.9f;
    FAKES.cm = 1.8f;
    for (double deg : {0.0, 90.0, 30.0, 200.0}) {
        SCOPED_TRACE(deg);
        pipe({5, -4, static_cast<float>(z)}, {5, 4, static_cast<float>(z)}, static_cast<float>(D));
        const double k = airy(H, T, d);
        const double w = 2 * PI_D / T, a = H / 2, skd = std::sinh(k * d);
        const double t = deg / 360 * T, th = k * 5.0 - w * t;
        MEMBER_STATE.TIME = static_cast<float>(t);
        ASSERT_EQ(mloa84(), 0);
        const double u = w * a * std::cosh(k * z) / skd * std::cos(th), wz = w * a * std::sinh(k * z) / skd * std::sin(th);
        const double ax = w * w * a * std::cosh(k * z) / skd * std::sin(th);
        const double az = -w * w * a * std::sinh(k * z) / skd * std::cos(th);
        const double A = PI_D * D * D / 4, speed = std::hypot(u, wz);
        const Vec f{RHO * 1.8 * A * ax + 0.5 * RHO * 0.9 * D * speed * u, 0.0,
                    RHO * 1.8 * A * az + 0.5 * RHO * 0.9 * D * speed * wz + RHO * G * 0.1 * A};
        const double Le = 8.0, scale = std::hypot(f[0], f[2]) * Le;
        EXPECT_NEAR(MEMBER_STATE.VLOAD(1), f[0] * Le, 1e-4 * scale);
        EXPECT_NEAR(MEMBER_STATE.VLOAD(2), 0.0, 1e-4 * scale);
        EXPECT_NEAR(MEMBER_STATE.VLOAD(3), f[2] * Le, 1e-4 * scale);
        EXPECT_NEAR(MEMBER_STATE.VMOMT(2), z * f[0] * Le - 5.0 * f[2] * Le, 1e-4 * 30.0 * scale);
    }
}

// The A/D coefficients of NewWave reach the grid sea too: the growth look-ups see the end points
// just inside the member, and where CHYD84 gave no coefficient FCOF84 is asked (here without level
// moments, so that it fails and the member ends with -1).
TEST_F(GridMemberLoads, AdCoefficientsFollowTheFftSea) {
    WATER_DEPTH_STATE.ROUGHNESS_OPTION = 1.0f;
    SEA_STEP_STATE.IWTHE = 8;
    CARD_COUNTS.MGRW = 1;
    ASSERT_EQ(mloa84(), 0);   // both coefficients given: no look-up
    EXPECT_EQ(FAKES.zoff, (std::vector<float>{1.0e-4f, 0.0f, 0.0f, 0.0f, -1.0e-4f}));
    pipe(END1, END2, 0.2f);
    MEMBER_STATE.TIME = 1.3f;
    FAKES.iscd = 0;
    MEMBER_STATE.VLOAD(1) = 3.0f;
    ASSERT_EQ(mloa84(), -1);
    EXPECT_EQ(MEMBER_STATE.VLOAD(1), 3.0f);
    const auto lines = listing();
    EXPECT_GE(find_line(lines, "*** ERROR FROM FCOF84 ***"), 0);
    EXPECT_EQ(lines.back(), "     ERROR FLAG =    -1");
}

// The traces of print level 9 name the routine MLOA84.
TEST_F(GridMemberLoads, TracesNameMloa84) {
    LISTING_CONTROL.PRINT_LEVEL = 9;
    FAKES.cm = 2.0f;
    ASSERT_EQ(mloa84(), 0);
    LISTING_CONTROL.PRINT_LEVEL = 0;
    const auto lines = listing();
    for (const char* text : {" ENTERING SUBROUTINE MLOA84", "    WITH COMMON INPUT PARAMETERS:",
                             "    INTERNAL PARAMETERS MLOA84:", "    NSEG=  4 SLENG=    0.4123", " LEAVING SUBROUTINE MLOA84"})
        EXPECT_GE(find_line(lines, text), 0) << text;
}

// The load-component option chooses the end-cap area, the Morison loads and the growth value:
// 1, 3 and 5 steel area; 2, 3 and 6 no Morison; growth -w f below 3, -w (f + 1) at 3, +w at 4 and
// 6, nothing at 5 (w = rho g pi (D + t) t).
TEST_F(GridMemberLoads, LoadComponentOptionChoosesAreaMorisonAndGrowth) {
    CARD_COUNTS.MGRW = 1;
    FAKES.thick = 0.05f;
    FAKES.densf = 0.3f;
    FAKES.cd = 0.9f;
    FAKES.cm = 1.8f;
    const double D = 0.2, gross = PI_D * D * D / 4.0, steel = 0.1 * gross;
    const double w = RHO * G * PI_D * (D + 0.05) * 0.05;
    struct Case {
        int iwbuoy;
        bool morison;
        double area, growth;
    };
    const Case cases[] = {{0, true, gross, -w * 0.3},  {1, true, steel, -w * 0.3},  {2, false, gross, -w * 0.3},
                          {3, false, steel, -w * 1.3}, {4, true, gross, w},         {5, true, steel, 0.0},
                          {6, false, gross, w}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iwbuoy);
        pipe(END1, END2, static_cast<float>(D));
        MEMBER_STATE.TIME = 1.3f;
        SEA_STEP_STATE.IWBUOY = c.iwbuoy;
        ASSERT_EQ(mloa84(), 0);
        Vec f = c.morison ? morison(0.9, 1.8, D, 1.3) : Vec{};
        f[2] += RHO * G * c.area + c.growth;
        expect_totals(f);
    }
}

int ELEMENT_TYPE = 15;
void fake_geoele(int, int& IEXT, int& ITYPE, int& NNOD, std::span<int>) {
    IEXT = 70;
    ITYPE = ELEMENT_TYPE;
    NNOD = 2;
}

// With an interface model the element type decides: type 15 takes the gross area when neither
// flooded nor of option 1, 3 or 5, else the steel area when OPTI(7) is 0 and the option is not 1, 3
// or 5, else none; any other type gets no hydrostatic loads and no end-cap node loads.
TEST_F(GridMemberLoads, InterfaceModelAreaByElementType) {
    MEMBER_DRIVER_CALLEES.GEOELE = fake_geoele;
    RUN_CONTROL.IMODE = 1;
    const double gross = PI_D * 0.01, steel = 0.1 * gross;
    struct Case {
        int type, ifloo, iwbuoy, opt7;
        double area;
    };
    const Case cases[] = {{15, 0, 0, 0, gross}, {15, 1, 0, 0, steel}, {15, 1, 0, 1, 0.0}, {15, 0, 3, 0, 0.0},
                          {15, 0, 5, 0, 0.0},   {15, 0, 4, 1, gross}, {2, 0, 0, 0, 0.0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.type << " " << c.ifloo << " " << c.iwbuoy << " " << c.opt7);
        RUN_CONTROL.WRITE_LOADS = 1;
        RUN_CONTROL.OPTI(7) = c.opt7;
        ELEMENT_TYPE = c.type;
        pipe(END1, END2, 0.2f);
        MEMBER_STATE.TIME = 1.3f;
        MEMBER_STATE.IFLOO = c.ifloo;
        MEMBER_STATE.NNOD = 2;
        SEA_STEP_STATE.IWBUOY = c.iwbuoy;
        // Member 1 of the occurrence: the end nodes where the test puts the member's ends.
        for (int k = 1; k <= 3; ++k) {
            MEMBER_NODE_COORDS.NODE(k, 1) = END1[static_cast<std::size_t>(k - 1)];
            MEMBER_NODE_COORDS.NODE(k, 2) = END2[static_cast<std::size_t>(k - 1)];
        }
        ASSERT_EQ(loads_test::newtyp(1, 6, 2), 0);
        ASSERT_EQ(mloa84(), 0);
        double node_sum = 0.0;
        for (float v : NODe_loads_data.DATA) node_sum += std::abs(v);
        ASSERT_EQ(loads_test::endtyp(1, 1, 6, 2), 0);
        expect_totals({0.0, 0.0, RHO * G * c.area});
        // The end-cap forces are node loads: as large as the end pressure times the area.
        EXPECT_EQ(node_sum > 0.0, c.area > 0.0);
        std::filesystem::remove("L1.FEM");
        NODe_loads_data = NodeLoadsDataBlock{};
    }
}

// A member lying at the sea bed kept in the calculation gets no Morison loads; the switched-off
// wave-load flag is not consulted.
TEST_F(GridMemberLoads, SeaBedMemberGetsNoMorisonLoads) {
    FAKES.cm = 2.0f;
    LOAD_LOGICALS.WAVE_CURRENT_OFF = -1;
    ASSERT_EQ(mloa84(), 0);
    EXPECT_GT(std::abs(MEMBER_STATE.VLOAD(1)), 1.0f);
    pipe(END1, END2, 0.2f);
    MEMBER_STATE.TIME = 1.3f;
    MEMBER_STATE.MUD_PLANE_MEMBER = 1;
    ASSERT_EQ(mloa84(), 0);
    expect_totals({0.0, 0.0, RHO * G * PI_D * 0.01});
}

// HS of the first spectrum 0: no kinematics queried, the segmentation gets the length 1.0e8 and
// the wave table keeps its own.
TEST_F(GridMemberLoads, CalmFirstSpectrumQueriesNoKinematics) {
    IRREGULAR_SEA_DATA.SPECTRUM(1).HS = 0.0f;
    FAKES.cm = 2.0f;
    FAKES.cd = 1.0f;
    ASSERT_EQ(mloa84(), 0);
    EXPECT_EQ(FAKES.wlen_seen, 1.0e8f);
    EXPECT_EQ(DETERMINISTIC_WAVE_TABLE.WAVE(1, 13), 150.0f);
    expect_totals({0.0, 0.0, RHO * G * PI_D * 0.01});
}

// A vertical member from 17.5 to 19.5: the end pressures follow the grid surface
// over the member, Archimedes' buoyancy of the member (no Morison loads, option 2).
TEST_F(GridMemberLoads, VerticalMemberEndPressuresFromTheGridSurface) {
    SEA_STEP_STATE.IWBUOY = 2;
    pipe({1.2f, 0.6f, 17.5f}, {1.2f, 0.6f, 19.5f}, 0.5f);
    MEMBER_STATE.TIME = 2.0f;
    ASSERT_EQ(mloa84(), 0);
    const double V = PI_D * 0.25 / 4.0 * 2.0;
    EXPECT_NEAR(MEMBER_STATE.VLOAD(3), RHO * G * V, 1e-4 * RHO * G * V);
    EXPECT_NEAR(MEMBER_STATE.VLOAD(1), 0.0, 1e-2);
    EXPECT_NEAR(MEMBER_STATE.VMOMT(1), 0.6 * RHO * G * V, 1e-4 * RHO * G * V);
}

// Records of the step on the one loads file: OPTI(5) 0 the load record only, 1 the kinematics record
// only, 2 both. The load record holds the transverse Morison intensity, the buoyancy and the growth
// in superelement axes; the kinematics record the grid surface level at each point.
TEST_F(GridMemberLoads, RecordsReadBack) {
    CARD_COUNTS.MGRW = 1;
    FAKES.thick = 0.05f;
    FAKES.densf = 0.3f;
    const double D = 0.2, w = RHO * G * PI_D * (D + 0.05) * 0.05;
    for (int opt5 : {0, 1, 2}) {
        SCOPED_TRACE(opt5);
        loads_test::set_split(1);   // everything still goes to the wave-load file
        RUN_CONTROL.WRITE_LOADS = 1;
        RUN_CONTROL.OPTI(5) = opt5;
        pipe(END1, END2, static_cast<float>(D));
        MEMBER_STATE.TIME = 1.3f;
        MEMBER_STATE.NNOD = 2;
        FAKES.cm = 2.0f;
        FAKES.cm2 = 1.0f;   // an axial inertia component: in the totals, not in the record
        ASSERT_EQ(loads_test::newtyp(1, 6, 2), 0);
        ASSERT_EQ(mloa84(), 0);
        ASSERT_EQ(loads_test::endtyp(1, 1, 6, 2), 0);
        const Vec a = field_vector(4, 1.3);
        const double axial = RHO * PI_D * D * D / 4.0 * dot(a, e) * Le;
        EXPECT_NEAR(dot(Vec{MEMBER_STATE.VLOAD(1), MEMBER_STATE.VLOAD(2), MEMBER_STATE.VLOAD(3)}, e),
                    axial + dot(morison(0.0, 2.0, D, 1.3), e) * Le, 1e-3 * std::abs(axial));
        int kin = 0;
        for (const auto& r : loads_test::text_records("WL1.FEM")) {
            if (r.name != "BEWAKIN") continue;
            ++kin;
            ASSERT_GE(r.v.size(), 5u + 8u * 5u);   // padded to whole lines
            EXPECT_EQ(r.v[0], 101.0f);
            EXPECT_EQ(r.v[3], 5.0f);
            for (int k = 0; k < 5; ++k) {
                const double x = END1[0] + 0.25 * k * (END2[0] - END1[0]), y = END1[1] + 0.25 * k * (END2[1] - END1[1]);
                const std::size_t base = 10 + 7 * static_cast<std::size_t>(k);
                EXPECT_NEAR(r.v[base], DEPTH + grid_test::field(0, static_cast<float>(x), static_cast<float>(y), 0.0f, 1.3f),
                            1e-4)
                    << "surface level of point " << k;
                for (int c = 0; c < 3; ++c) EXPECT_NEAR(r.v[base + 4 + c], a[c], 1e-4) << "acceleration " << c;
            }
        }
        EXPECT_EQ(kin, opt5 == 0 ? 0 : 1);
        const auto recs = beload1("WL1.FEM");
        EXPECT_TRUE(beload1("BL1.FEM").empty());
        if (opt5 == 1) {
            EXPECT_TRUE(recs.empty());
        } else {
            ASSERT_FALSE(recs.empty());
            double sum[3]{};
            for (const auto& r : recs) {
                EXPECT_EQ(static_cast<int>(r.v[0]), 101);
                for (int c = 0; c < 3; ++c) sum[c] += record_integral(r, Le, c);
            }
            Vec f = morison(0.0, 2.0, D, 1.3);
            f[2] += RHO * G * PI_D * D * D / 4.0 - w * 0.3;
            for (int c = 0; c < 3; ++c) EXPECT_NEAR(sum[c], f[c] * Le, 1e-4 * std::sqrt(dot(f, f)) * Le) << c;
        }
        for (int u : {4, 1004}) fio::close_unit(u);
        for (const char* name : {"WL1.FEM", "BL1.FEM"}) std::filesystem::remove(name);
    }
}

// A coefficient that is not a number ends the member with -4: nothing added, nothing written.
TEST_F(GridMemberLoads, NotANumberEndsWithMinusFour) {
    RUN_CONTROL.WRITE_LOADS = 1;
    MEMBER_STATE.NNOD = 2;
    FAKES.cm = std::numeric_limits<float>::quiet_NaN();
    MEMBER_STATE.VLOAD(1) = 5.0f;
    ASSERT_EQ(loads_test::newtyp(1, 6, 2), 0);
    ASSERT_EQ(mloa84(), -4);
    ASSERT_EQ(loads_test::endtyp(1, 1, 6, 2), 0);
    EXPECT_EQ(MEMBER_STATE.VLOAD(1), 5.0f);
    EXPECT_EQ(MEMBER_STATE.VLOAD(3), 0.0f);
    EXPECT_TRUE(beload1("L1.FEM").empty());
    const auto lines = listing();
    const long at = find_line(lines, " *** ERROR RETURN FROM MLOA84");
    ASSERT_GE(at, 0);
    EXPECT_EQ(lines[static_cast<std::size_t>(at + 1)], "     ERROR FLAG =    -4");
}

// A grid holding no numbers, on a member without Morison loads and without end-cap area (option 3,
// no steel area): only the kinematics record would carry them; -4 and nothing written.
TEST_F(GridMemberLoads, NotANumberKinematicsRecordIsNotWritten) {
    sea.shift_area(std::numeric_limits<float>::quiet_NaN());
    RUN_CONTROL.WRITE_LOADS = 1;
    RUN_CONTROL.OPTI(5) = 1;
    SEA_STEP_STATE.IWBUOY = 3;
    MEMBER_LOAD_TOTALS.STEEL_AREA = 0.0f;
    MEMBER_STATE.NNOD = 2;
    ASSERT_EQ(loads_test::newtyp(1, 6, 2), 0);
    ASSERT_EQ(mloa84(), -4);
    ASSERT_EQ(loads_test::endtyp(1, 1, 6, 2), 0);
    for (const auto& r : loads_test::text_records("L1.FEM")) EXPECT_NE(r.name, "BEWAKIN");
    EXPECT_EQ(MEMBER_STATE.VLOAD(3), 0.0f);
}

// A current profile that stops below the member: -2 after the message with the profile texts.
TEST_F(GridMemberLoads, CurrentProfileTooShortGivesMinusTwo) {
    for (int nostretch : {0, -1}) {
        SCOPED_TRACE(nostretch);
        pipe(END1, END2, 0.2f);
        MEMBER_STATE.TIME = 1.3f;
        MEMBER_STATE.NOSTRETCH = nostretch;
        current(0.0f, 10.0f);
        MEMBER_STATE.VLOAD(3) = 0.0f;
        EXPECT_EQ(mloa84(), -2);
        EXPECT_EQ(MEMBER_STATE.VLOAD(3), 0.0f);
        const auto lines = listing();
        const long at = find_line(lines, std::string(" *** NO CURRENT AVAILABLE AT THIS ELEVATION, Z= ") + "     19.00000000");
        ASSERT_GE(at, 0);
        const auto line = [&](long i) { return lines[static_cast<std::size_t>(at + i)]; };
        EXPECT_EQ(line(2), "     THE CURRENT PROFILE MUST BE DEFINED IN THE RANGE:");
        EXPECT_EQ(line(3), "     - FROM (OR BELOW) THE MUDPLANE LEVEL ");
        EXPECT_EQ(line(4), nostretch == 0 ? "     - TO (OR ABOVE) THE HIGHEST WAVE CREST ELEVATION"
                                          : "     - TO (OR ABOVE) MEAN WATER LEVEL");
        EXPECT_EQ(lines.back(), "     ERROR FLAG =    -2");
        open_listing();
    }
}

// A failing writer ends with -3 after the message with the writer's status, for both records;
// nothing is added to the totals.
TEST_F(GridMemberLoads, WriteFailureGivesMinusThree) {
    struct Case {
        int opt5, injected, shown;
    };
    for (const Case& c : {Case{0, 5, -1}, Case{1, 28, 28}}) {
        SCOPED_TRACE(c.opt5);
        pipe(END1, END2, 0.2f);
        MEMBER_STATE.TIME = 1.3f;
        RUN_CONTROL.WRITE_LOADS = 1;
        RUN_CONTROL.OPTI(5) = c.opt5;
        RUN_CONTROL.OPTI(11) = 1;   // no end-cap node loads
        LOADS_FILE_CALLEES.WRITE_INTERFACE_RECORD = failing_writer;
        WRITER_STATUS = c.injected;
        EXPECT_EQ(mloa84(), -3);
        LOADS_FILE_CALLEES = LoadsFileCallees{};
        EXPECT_EQ(MEMBER_STATE.VLOAD(3), 0.0f);
        const auto lines = listing();
        ASSERT_GE(lines.size(), 6u);
        EXPECT_EQ(lines[lines.size() - 5], " *** ERROR WRITING TO LOADS INTERFACE FILE : ");
        char expect[64];
        std::snprintf(expect, sizeof expect, "     FORTRAN STATUS : IOSTAT =%10d", c.shown);
        EXPECT_EQ(lines[lines.size() - 4], expect);
        EXPECT_EQ(lines.back(), "     ERROR FLAG =    -3");
        open_listing();
    }
}

// A point outside the grid: SURFEL's message and -1; a member index outside the member tables:
// the bounds line and -1.
TEST_F(GridMemberLoads, FailedQueriesAndBoundsGiveMinusOne) {
    pipe({0.5f, 0.5f, 19.0f}, {4.5f, 0.5f, 19.0f}, 0.2f);
    MEMBER_STATE.TIME = 1.3f;
    EXPECT_EQ(mloa84(), -1);
    auto lines = listing();
    EXPECT_GE(find_line(lines, " *** ERROR RETURN FROM SURFEL"), 0);
    EXPECT_EQ(lines.back(), "     ERROR FLAG =    -1");
    open_listing();
    pipe(END1, END2, 0.2f);
    MEMBER_STATE.IBELM = 2;
    EXPECT_EQ(mloa84(), -1);
    lines = listing();
    EXPECT_GE(find_line(lines, " *** ERROR: STRUCTURE_MEMBER_ARRAYS exceeds its limit of 1, index 2"), 0);
    EXPECT_EQ(lines.back(), "     ERROR FLAG =    -1");
}

}  // namespace
