// Constrained-wave settings of the WAVC card, the MWIA defaults and the decimal rounding of a
// single-precision value into a double.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include <cstring>
#include <fstream>

#include "../platform/temp_dir.hpp"
#include "constrained_wave_fixture.hpp"
#include "timesim/newwave_settings.hpp"

using namespace tuvel;

namespace {

using Settings = timesim_test::ConstrainedWaveTest;

// Fills the card from field 1 and derives the settings from it. The fields are zeroed first, so
// those left off the end of the list read as 0 and take their defaults instead of values from an
// earlier call.
void wavc(std::initializer_list<float> values) {
    WAVC_VALUES.VALUES = {};
    long j = 1;
    for (float v : values) WAVC_VALUES.VALUES(j++) = v;
    WAVC_CARD_SETUP();
}

TEST_F(Settings, OptionTableAndRounding) {
    // The flags follow the rounded option: 2.5 becomes 3 and gives the stream function only, where
    // 2 gives both waves. Options that round to 0 or below switch everything off, and 9 behaves
    // like 3 and 5.
    struct Case { float opt; int rounded, constraints, newwave, stream; };
    const Case cases[] = {{0.0f, 0, 0, 0, 0}, {-0.4f, 0, 0, 0, 0}, {-3.0f, -3, 0, 0, 0}, {1.0f, 1, 2, 1, 0},
                          {2.0f, 2, 3, 1, 1},  {2.5f, 3, 3, 0, 1},   {3.0f, 3, 3, 0, 1},   {4.0f, 4, 3, 1, 0},
                          {5.0f, 5, 3, 0, 1},  {9.0f, 9, 3, 0, 1}};
    for (const Case& c : cases) {
        wavc({c.opt, 300.0f, 15.0f, 14.0f});
        const ConstrainedWaveSettingsBlock& s = CONSTRAINED_WAVE_SETTINGS;
        EXPECT_EQ(s.OPT, c.rounded) << c.opt;
        EXPECT_EQ(s.NUMBER_OF_CONSTRAINTS, c.constraints) << c.opt;
        EXPECT_EQ(s.NEWWAVE_USED, c.newwave) << c.opt;
        EXPECT_EQ(s.STREAM_FUNCTION_USED, c.stream) << c.opt;
    }
}

TEST_F(Settings, DefaultsCopiesAndReferencePoint) {
    wavc({3.0f, 300.0f, 15.0f, 14.0f});
    ConstrainedWaveSettingsBlock& s = CONSTRAINED_WAVE_SETTINGS;
    EXPECT_EQ(s.BLEND1, 4.0f);
    EXPECT_EQ(s.BLEND2, 1.0f);
    EXPECT_EQ(s.SF_ORDER, 8);
    EXPECT_EQ(s.NEWWAVE_PROFILE, 1);
    EXPECT_EQ(s.PEAK_TIME, 300.0f);
    EXPECT_EQ(s.HEIGHT, 15.0f);
    EXPECT_EQ(s.PERiod_constrained, 14.0f);
    EXPECT_EQ(s.PERiod_constrained_app_sf, 14.0f);

    // The fields after the period are two reference coordinates, two blend values, order and
    // profile. Blend values of -2 and 0 fall back to 4 and 1, while 11.6 and 2.4 round to 12 and
    // 2. The third reference coordinate is not on the card and stays 0.
    wavc({1.0f, 300.0f, 15.0f, 14.0f, 12.5f, -3.0f, -2.0f, 0.0f, 11.6f, 2.4f});
    EXPECT_EQ(s.BLEND1, 4.0f);
    EXPECT_EQ(s.BLEND2, 1.0f);
    EXPECT_EQ(s.SF_ORDER, 12);
    EXPECT_EQ(s.NEWWAVE_PROFILE, 2);
    EXPECT_EQ(s.REFERENCE_POINT(1), 12.5f);
    EXPECT_EQ(s.REFERENCE_POINT(2), -3.0f);
    EXPECT_EQ(s.REFERENCE_POINT(3), 0.0f);

    // A NaN is passed on and not taken for a missing value. The order 0.4 rounds to 0 and so
    // becomes 8, and the profile -1 becomes 1.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    wavc({1.0f, 300.0f, 15.0f, 14.0f, 0.0f, 0.0f, nan, 2.5f, 0.4f, -1.0f});
    EXPECT_TRUE(std::isnan(s.BLEND1));
    EXPECT_EQ(s.BLEND2, 2.5f);
    EXPECT_EQ(s.SF_ORDER, 8);
    EXPECT_EQ(s.NEWWAVE_PROFILE, 1);
    // Calling again derives the same settings.
    const ConstrainedWaveSettingsBlock before = s;
    WAVC_CARD_SETUP();
    EXPECT_EQ(s.BLEND2, before.BLEND2);
    EXPECT_EQ(s.OPT, before.OPT);
}

TEST_F(Settings, MwiaDefaultsAndUnits) {
    // Zero or negative tolerances and iteration limits take defaults, and options other than 1 and
    // 2 in these cases become 0. With the unit flag set, tolerances are scaled by the whole part
    // of the units per metre: 39.370079 gives 39, so 2e-4 becomes 7.8e-3. Without it the factor is
    // 1 whatever the units.
    struct Case { float tol1; int iterations; float tol2; int option, unit; float units_per_metre;
                  float want1, want2, factor; int want_iterations, want_option; };
    const Case cases[] = {
        {0.0f, 0, 0.0f, 0, 0, 1.0f, 2e-4f, 5e-4f, 1.0f, 100, 0},
        {0.0f, -5, 0.0f, -1, 1, 3.2808399f, 6e-4f, 1.5e-3f, 3.0f, 100, 0},
        {1e-3f, 40, 2e-3f, 3, 0, 3.2808399f, 1e-3f, 2e-3f, 1.0f, 40, 0},
        {1e-3f, 40, -2e-3f, 2, 1, 100.0f, 0.1f, 5e-2f, 100.0f, 40, 2},
        {0.0f, 7, 0.0f, 1, 1, 39.370079f, 2e-4f * 39.0f, 5e-4f * 39.0f, 39.0f, 7, 1},
    };
    for (const Case& c : cases) {
        // The block is cleared for each case because the call overwrites its own inputs with the
        // scaled values.
        NEWWAVE_SETTINGS = NewwaveSettingsBlock{};
        UNIT_FACTORS.UNITS_PER_METRE = c.units_per_metre;
        NewwaveSettingsBlock& s = NEWWAVE_SETTINGS;
        s.TOLERANCE1 = c.tol1;
        s.ITERATION_LIMIT = c.iterations;
        s.TOLERANCE2 = c.tol2;
        s.OPTION = c.option;
        s.UNIT_FLAG = c.unit;
        NEWWAVE_CARD_DEFAULTS();
        EXPECT_EQ(s.LENGTH_FACTOR, c.factor);
        EXPECT_FLOAT_EQ(s.TOLERANCE1, c.want1);
        EXPECT_FLOAT_EQ(s.TOLERANCE2, c.want2);
        EXPECT_EQ(s.ITERATION_LIMIT, c.want_iterations);
        EXPECT_EQ(s.OPTION, c.want_option);
    }
}

// The conversion against the decimal text C's own correctly rounded formatting makes of the
// single-precision value (E16.d keeps d significant digits, as %.(d-1)e).
TEST_F(Settings, ConvertRealToDoubleKeepsTheDecimalDigits) {
    // A precision of -1 becomes 7 and 0 becomes 6; values from 1 to 10 are kept.
    struct Case { float value; int precision; int want_precision; };
    const Case cases[] = {{1e-9f, -1, 7}, {0.1f, 7, 7}, {0.1f, 0, 6}, {123.456f, 7, 7}, {-2.675f, 3, 3},
                          {3.3333333f, 5, 5}, {-0.0012345678f, 7, 7}, {6.02e23f, 7, 7}, {1.0f, 1, 1}, {0.3f, 10, 10}};
    for (const Case& c : cases) {
        // The precision is also an output, so the call gets a copy and the expected text below is
        // made with the value it returns.
        int p = c.precision;
        double result = 0.0;
        CONVERT_REAL_TO_DOUBLE(c.value, p, result);
        EXPECT_EQ(p, c.want_precision);
        char text[64];
        // One digit stands before the point, so p - 1 decimals keep p significant digits. For
        // example -2.675f is held as -2.67499995, and three digits give -2.67.
        std::snprintf(text, sizeof text, "%.*e", p - 1, static_cast<double>(c.value));
        EXPECT_EQ(result, std::strtod(text, nullptr)) << c.value << " " << p;
    }
    int p = -1;
    double r = 0.0;
    CONVERT_REAL_TO_DOUBLE(1e-9f, p, r);
    EXPECT_EQ(r, 1.0e-9);
    // Widening 0.1f directly would give 0.10000000149; going through seven decimal digits gives
    // the double nearest 0.1.
    p = 7;
    CONVERT_REAL_TO_DOUBLE(0.1f, p, r);
    EXPECT_EQ(r, 0.1);
    EXPECT_TRUE(listing().empty());
}

// The same E16.d write into a 20-character text and read back, by gfortran: the double's bits.
TEST_F(Settings, ConvertRealToDoubleAgreesWithGfortran) {
    // The compiler path comes from the build; an empty one skips the test instead of failing it.
    const std::string gfortran = TUVEL_GFORTRAN;
    if (gfortran.empty()) GTEST_SKIP() << "gfortran not found";
    struct Case { float value; int precision; };
    // The precisions are all positive here, because the Fortran program puts them straight into
    // its E16.d format and knows no defaults.
    const Case cases[] = {{1e-9f, 7}, {0.1f, 7}, {0.1f, 6}, {123.456f, 7}, {-2.675f, 3}, {3.3333333f, 5},
                          {-0.0012345678f, 7}, {6.02e23f, 7}, {1.0f, 1}, {0.3f, 10}, {299.99997f, 4}, {-7.5e-21f, 9}};
    fio_test::TempDir dir;
    std::ofstream src(dir.file("conv.f90"));
    // The program prints the bits of each double as an integer, so no second decimal conversion
    // can hide a difference in the last place.
    src << "program conv\n  implicit none\n  real :: v\n  double precision :: d\n  character(len=20) :: t\n"
           "  character(len=8) :: f\n  integer :: p, i\n  integer(8) :: bits\n"
           "  do i = 1, " << std::size(cases) << "\n    read(*,*) v, p\n"
           "    write(f,'(a,i0,a)') '(E16.', p, ')'\n    write(t,f) v\n    read(t,f) d\n"
           "    bits = transfer(d, bits)\n    write(*,'(i0)') bits\n  end do\nend program\n";
    // Closing writes out the buffered text before the compiler reads the file; the input file is
    // closed before the run for the same reason.
    src.close();
    std::ofstream in(dir.file("in.txt"));
    // Nine significant digits identify each single-precision value uniquely, so the Fortran
    // program reads back the same number.
    in.precision(9);
    for (const Case& c : cases) in << c.value << " " << c.precision << "\n";
    in.close();
    const std::string exe = dir.file("conv");
    ASSERT_EQ(std::system((gfortran + " -o " + exe + " " + dir.file("conv.f90") + " 2>/dev/null").c_str()), 0);
    ASSERT_EQ(std::system((exe + " < " + dir.file("in.txt") + " > " + dir.file("out.txt")).c_str()), 0);
    std::ifstream out(dir.file("out.txt"));
    for (const Case& c : cases) {
        long long bits = 0;
        ASSERT_TRUE(out >> bits);
        double want = 0.0;
        // Copying the bytes restores the double from its bit pattern; a numeric conversion of the
        // integer would give another value.
        std::memcpy(&want, &bits, sizeof want);
        int p = c.precision;
        double got = 0.0;
        CONVERT_REAL_TO_DOUBLE(c.value, p, got);
        EXPECT_EQ(got, want) << c.value << " " << c.precision;
    }
}

TEST_F(Settings, ConvertRealToDoubleAboveTenDigitsWritesTheErrorLines) {
    // Above 10 the call writes its error lines yet still returns a value. 0.5 is exact in both
    // decimal and binary, so the expected result does not depend on how many digits are used.
    int p = 12;
    double r = 0.0;
    CONVERT_REAL_TO_DOUBLE(0.5f, p, r);
    EXPECT_EQ(r, 0.5);
    std::string all;
    for (const auto& l : listing()) all += l + "\n";
    EXPECT_NE(all.find("CONVERT_REAL_TO_DOUBLE"), std::string::npos);
    EXPECT_NE(all.find("Value of parameter Dec_precision > 10"), std::string::npos);
    EXPECT_NE(all.find("                <0 - use precision = 7"), std::string::npos);
    EXPECT_NE(all.find("              1-10 - use user-defined precision"), std::string::npos);
}

}  // namespace
