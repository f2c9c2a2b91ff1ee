// Member axes and hydrodynamic section data on a small model database: the default axes, the
// model's unit vector turned by the occurrence rotation, the warnings, the failures, and the
// SPROHYDR pairs of the member's two concepts.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "../../runtime/unit_capture.hpp"
#include "../../structure/structure_model_fixture.hpp"
#include "frame/listing_control.hpp"
#include "state/member/hydro_section_data.hpp"
#include "loads/drivers/member_flags.hpp"
#include "loads/drivers/member_rotation.hpp"
#include "state/member/member_state.hpp"
#include "runtime/settings.hpp"
#include "structure/concept_mesh.hpp"
#include "state/member/sloa84_work_arrays.hpp"

using namespace tuvel;
using structure_test::fem_record;
using Lines = std::vector<std::string>;

namespace {

constexpr float PI = 3.14159265f;

// Records of one two-node element: GELMNT1 with its number and nodes, and GELREF1 ending in the
// transformation number. 0 means that no transformation is named; a positive number refers to a
// GUNIVEC record.
std::string beam(int in, int n1, int n2, int transno) {
    return fem_record("GELMNT1", {static_cast<float>(in), static_cast<float>(in), 15, 0, static_cast<float>(n1),
                                  static_cast<float>(n2)}) +
           fem_record("GELREF1", {static_cast<float>(in), 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, static_cast<float>(transno)});
}

// Concept `c` whose selector names the SPROHYDR record of the values given (none: no SPROHYDR).
std::string concept_with(int c, const std::vector<float>& hydro) {
    // The selector and property numbers follow from the concept, e.g. 102 and 202 for concept 2,
    // so the records of different concepts do not collide.
    const float sel = static_cast<float>(100 + c), prop = static_cast<float>(200 + c);
    std::string text = fem_record("SCONPLIS", {5, static_cast<float>(c), 1, 1, sel});
    if (hydro.empty()) return text + fem_record("SPROSELE", {5, sel, 1, 2, prop}) +
                              fem_record("SPROSECT", {5, prop, 0, 0.5f, 0.25f});
    // The first value is the length of the record: three leading values plus the codes and values,
    // so 9 for three pairs.
    std::vector<float> v = {static_cast<float>(3 + hydro.size()), prop, 0};
    v.insert(v.end(), hydro.begin(), hydro.end());
    return text + fem_record("SPROSELE", {5, sel, 1, 5, prop}) + fem_record("SPROHYDR", v);
}

// Elements: 1 names GUNIVEC 1 (0, 1, 0); 2 names GUNIVEC 2 (1, 0, 0); 3 names no transformation;
// 4 names GUNIVEC 9, which is not on the model; 5 names GUNIVEC 1 at each node.
std::string model() {
    // Both nodes lie on the x axis, 10 apart. The rotation tests pass their own end points to
    // rotate(), so from here they need the element records and the unit vectors.
    std::string t;
    for (int n = 1; n <= 2; ++n)
        t += fem_record("GNODE", {static_cast<float>(n), static_cast<float>(n), 6, 123456}) +
             fem_record("GCOORD", {static_cast<float>(n), 10.0f * static_cast<float>(n - 1), 0, 0});
    t += beam(1, 1, 2, 1) + beam(2, 1, 2, 2) + beam(3, 1, 2, 0) + beam(4, 1, 2, 9);
    // Element 5 gives its transformation per node (1 at both ends).
    t += fem_record("GELMNT1", {5, 5, 15, 0, 1, 2}) +
         fem_record("GELREF1", {5, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, -1, 1, 1});
    t += fem_record("GUNIVEC", {1, 0, 1, 0}) + fem_record("GUNIVEC", {2, 1, 0, 0});
    // Concepts 1 and 2 both give code 501, with 1.1 and 5.0, so the tests can tell which of them
    // is kept. Code 507 lies just outside the accepted range 500 to 506.
    t += concept_with(1, {501, 1.1f, 507, 9.9f, 503, 0.8f});
    t += concept_with(2, {501, 5.0f, 502, 2.0f, 500, 1.0f});
    t += concept_with(3, {});
    t += concept_with(4, {504, 3.0f, 505});   // a last code without its value
    t += fem_record("SCONPLIS", {5, 5, 1, 1, 999});   // its selector is not on the model
    return t;
}

// Loads the model above and runs MROT84 on the global member blocks. rotate() sets the member and
// its ends; the results are read from MEMBER_STATE, and the messages from the capture of unit 6.
// SetUp must have loaded the model before a call, and a rotation put into TRANS_INVERSE holds
// until the test ends.
class MemberAxesTest : public structure_test::StructureModel {
protected:
    void SetUp() override {
        StructureModel::SetUp();
        ASSERT_TRUE(capture_.ok());
        LISTING_CONTROL = ListingControlBlock{};
        // Listing and headers both go to the captured unit, and the very long page keeps page
        // breaks from falling between the lines compared.
        LISTING_CONTROL.LU = 6;
        LISTING_CONTROL.HEADER_UNIT = 6;
        LISTING_CONTROL.LINES_PER_PAGE = 100000;
        MEMBER_STATE = MemberStateBlock{};
        MEMBER_KINEMATICS = MemberKinematicsBlock{};
        // An identity for the occurrence, so unit vectors are used as the model gives them until a
        // test changes it.
        for (int i = 1; i <= 3; ++i) MEMBER_STATE.TRANS_INVERSE(i, i) = 1.0f;
        SLOA84_WORK_ARRAYS.MEMBEX.allocate(5);
        // External numbers 101 to 105 differ from the indexes 1 to 5, so a message that printed
        // the wrong one would fail.
        for (int i = 1; i <= 5; ++i) SLOA84_WORK_ARRAYS.MEMBEX(i) = 100 + i;
        load(1, model());
    }
    void TearDown() override {
        SLOA84_WORK_ARRAYS.MEMBEX.release();
        IBELM_SCONMESH_DATA = IbelmSconmeshDataBlock{};
        HYDRO_SECTION_DATA = HydroSectionDataBlock{};
        StructureModel::TearDown();
        UNIT_NUMBERS = UnitNumbersBlock{};   // the model fixture points the message unit elsewhere
    }
    // Places the member and returns the status. The default diameter of 1 makes lengths up to
    // about 0.001 count as zero; the tests with long members need not think of it.
    static int rotate(int ibelm, std::array<float, 3> p1, std::array<float, 3> p2, float dia = 1.0f) {
        MemberStateBlock& ms = MEMBER_STATE;
        ms.IBELM = ibelm;
        ms.DIA = dia;
        for (int j = 1; j <= 3; ++j) {
            ms.P1(j) = p1[static_cast<std::size_t>(j - 1)];
            ms.P2(j) = p2[static_cast<std::size_t>(j - 1)];
        }
        int status = 0;
        MROT84(status);
        return status;
    }
    // Row i of ROTM: N1, e, N2.
    static std::array<float, 3> row(int i) {
        return {MEMBER_STATE.ROTM(i, 1), MEMBER_STATE.ROTM(i, 2), MEMBER_STATE.ROTM(i, 3)};
    }
    static void expect_vec(const std::array<float, 3>& got, const std::array<float, 3>& want, const char* what) {
        for (int k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], 1e-6f) << what << " " << k;
    }
    // ROTM ROTINV = I, det ROTM = 1, ROTM e = (0, 1, 0), THETA = asin(ez).
    static void expect_properties(const std::array<float, 3>& e, const std::string& what) {
        // With e as the middle row of ROTM, the product ROTM e must be (0, 1, 0): N1 and N2 are
        // normal to e, and e times itself is 1.
        const MemberStateBlock& ms = MEMBER_STATE;
        for (int i = 1; i <= 3; ++i)
            for (int j = 1; j <= 3; ++j) {
                float s = 0.0f;
                for (int k = 1; k <= 3; ++k) s += ms.ROTM(i, k) * ms.ROTINV(k, j);
                EXPECT_NEAR(s, i == j ? 1.0f : 0.0f, 1e-6f) << what;
            }
        const auto& m = ms.ROTM;
        // A determinant of 1 rather than -1 shows that the three rows form a right-handed system,
        // which the product with ROTINV alone cannot tell.
        const float det = m(1, 1) * (m(2, 2) * m(3, 3) - m(2, 3) * m(3, 2)) -
                          m(1, 2) * (m(2, 1) * m(3, 3) - m(2, 3) * m(3, 1)) +
                          m(1, 3) * (m(2, 1) * m(3, 2) - m(2, 2) * m(3, 1));
        EXPECT_NEAR(det, 1.0f, 1e-5f) << what;
        for (int i = 1; i <= 3; ++i) {
            const float s = m(i, 1) * e[0] + m(i, 2) * e[1] + m(i, 3) * e[2];
            EXPECT_NEAR(s, i == 2 ? 1.0f : 0.0f, 1e-5f) << what;
        }
        // The clamp keeps a rounded component such as 1.0000001 inside the range of asin, which
        // would otherwise give NaN.
        EXPECT_NEAR(ms.THETA, std::asin(std::clamp(e[2], -1.0f, 1.0f)), 1e-4f) << what;
    }
    // The listing lines written since the previous call.
    Lines listing() {
        // The capture returns everything written so far, and seen_ marks how much was handed out
        // before. A call whose result is not used therefore serves to discard old lines.
        const Lines all = capture_.lines();
        Lines fresh(all.begin() + static_cast<long>(std::min(seen_, all.size())), all.end());
        seen_ = all.size();
        return fresh;
    }

private:
    tuvel_test::UnitCapture capture_{6};
    std::size_t seen_ = 0;
};

// The warning for element 3, external number 103. Its second line also ends the warning about a
// parallel unit vector, and that test reuses it.
const Lines NO_REFERENCE = {
    " *** WARNING: MEMBER NO.       103   NO REFERENCE TO LOCAL ELEMENT COORDINATE SYSTEM ON QORVA INTERFACE FILE.",
    "              UNIT VECTORS WILL BE CALCULATED ACCORDING TO THE DEFAULT DEFINITION OF THE LOCAL COORDINATE "
    "SYSTEM IN TUVEL"};

TEST_F(MemberAxesTest, DefaultAxesOfTheExamples) {
    // Element 3 names no transformation, so the default applies: for a horizontal member N2 points
    // up and N1 = e x N2, here (1, 0, 0) x (0, 0, 1) = (0, -1, 0).
    EXPECT_EQ(rotate(3, {0, 0, 7}, {10, 0, 7}), 0);
    expect_vec(row(1), {0, -1, 0}, "N1");
    expect_vec(row(2), {1, 0, 0}, "e");
    expect_vec(row(3), {0, 0, 1}, "N2");
    EXPECT_FLOAT_EQ(MEMBER_STATE.THETA, 0.0f);
    EXPECT_NEAR(MEMBER_STATE.PHI, -PI / 2, 1e-6f);
    EXPECT_FLOAT_EQ(MEMBER_STATE.P1P2, 10.0f);
    EXPECT_FLOAT_EQ(MEMBER_KINEMATICS.LENGTH, 10.0f);
    EXPECT_EQ(listing(), NO_REFERENCE);

    // A vertical member has no unique horizontal normal, so fixed axes are used: N1 is the x axis
    // in both directions, and N2 changes sign with e.
    EXPECT_EQ(rotate(3, {1, 2, 0}, {1, 2, 30}), 0);
    expect_vec(row(1), {1, 0, 0}, "N1 up");
    expect_vec(row(2), {0, 0, 1}, "e up");
    expect_vec(row(3), {0, -1, 0}, "N2 up");
    EXPECT_NEAR(MEMBER_STATE.THETA, PI / 2, 1e-6f);
    EXPECT_EQ(MEMBER_STATE.PHI, 0.0f);

    // Nearly vertical (1 - |ez| below 1e-4): e is set exactly.
    EXPECT_EQ(rotate(3, {0, 0, 30}, {0.001f, 0, 0}), 0);
    // The offset is 0.001 in 30, a slope of about 3.3e-5. This is more than the 1e-6 allowed by
    // expect_vec, so the check passes only if e was replaced by the exact vertical.
    expect_vec(row(2), {0, 0, -1}, "e down");
    expect_vec(row(3), {0, 1, 0}, "N2 down");
    EXPECT_NEAR(MEMBER_STATE.THETA, -PI / 2, 1e-6f);
}

TEST_F(MemberAxesTest, ModelUnitVectorAndOccurrenceRotation) {
    EXPECT_EQ(rotate(1, {0, 0, 5}, {10, 0, 5}), 0);
    // The model's vector (0, 1, 0) is already normal to e and becomes N2, and N1 = e x N2 = (0, 0,
    // 1). No warning is due, because a transformation is named.
    expect_vec(row(1), {0, 0, 1}, "N1 identity");
    expect_vec(row(3), {0, 1, 0}, "N2 identity");
    // The occurrence turned 180 degrees about z.
    MEMBER_STATE.TRANS_INVERSE(1, 1) = MEMBER_STATE.TRANS_INVERSE(2, 2) = -1.0f;
    // The turn applies to the model's vector, giving (0, -1, 0), and not to the end points, which
    // are passed as already placed: e is still the x axis, so N1 and N2 change sign together.
    EXPECT_EQ(rotate(1, {0, 0, 5}, {10, 0, 5}), 0);
    expect_vec(row(1), {0, 0, -1}, "N1 turned");
    expect_vec(row(3), {0, -1, 0}, "N2 turned");
    // Node-wise numbers cut to the first (status 1) are no failure.
    EXPECT_EQ(rotate(5, {0, 0, 5}, {10, 0, 5}), 0);
    expect_vec(row(1), {0, 0, -1}, "N1 node-wise");
    EXPECT_TRUE(listing().empty());

    // A unit vector along the member: the warning and the default axes.
    EXPECT_EQ(rotate(2, {0, 0, 5}, {10, 0, 5}), 0);
    expect_vec(row(1), {0, -1, 0}, "N1 default");
    expect_vec(row(3), {0, 0, 1}, "N2 default");
    EXPECT_EQ(listing(), (Lines{" *** WARNING: MEMBER NO.       102   UNIT NORMAL VECTOR READ FROM QORVA INTERFACE "
                                "FILE IS PARALLEL TO THE ELEMENT-AXIS.",
                                NO_REFERENCE[1]}));
}

TEST_F(MemberAxesTest, PropertiesOverRandomMembers) {
    // A fixed seed gives the same members on each run, so a failure can be repeated from the
    // member number in its message.
    std::mt19937 gen(12345);
    std::uniform_real_distribution<float> coord(-50.0f, 50.0f);
    for (int n = 0; n < 200; ++n) {
        const std::array<float, 3> p1 = {coord(gen), coord(gen), coord(gen)};
        std::array<float, 3> p2 = {coord(gen), coord(gen), coord(gen)};
        // Falls on n = 0, 20, 40 and so on, which are even, so the vertical members here use
        // element 1 and its unit vector; the default axes of vertical members are covered by the
        // examples.
        if (n % 20 == 0) p2 = {p1[0], p1[1], p2[2]};   // vertical members too
        const int element = n % 2 == 0 ? 1 : 3;       // the model's vector and the defaults
        ASSERT_EQ(rotate(element, p1, p2), 0);
        const float l = std::hypot(p2[0] - p1[0], p2[1] - p1[1], p2[2] - p1[2]);
        std::array<float, 3> e = {(p2[0] - p1[0]) / l, (p2[1] - p1[1]) / l, (p2[2] - p1[2]) / l};
        EXPECT_NEAR(MEMBER_STATE.P1P2, l, 1e-4f);
        expect_properties(e, "member " + std::to_string(n));
    }
}

TEST_F(MemberAxesTest, ZeroLengthAndFailedReads) {
    const Lines zero = {"", " *** ERROR RETURN FROM MROT84", "     ERROR FLAG =    -1", "     ZERO LENGTH MEMBER",
                        "    MEMBEX(IBELM)=   103 IBELM=   3 P1: 1.000     2.000     3.000    "
                        " P2: 1.000     2.000     3.000    "};
    // A member fails when its length is not greater than a thousandth of the diameter's absolute
    // value. Diameter 2 puts the limit at 0.002, so 0.0021 passes; the dummy -999999 puts it near
    // 1000, so 0.5 fails; diameter 0 leaves a true zero length as the failing case.
    struct Case {
        const char* name;
        float length, dia;
        int status;
    } cases[] = {
        {"length 0, diameter 0", 0.0f, 0.0f, -1},
        {"length 0, diameter 1", 0.0f, 1.0f, -1},
        {"length a thousandth of the diameter", 0.002f, 2.0f, -1},
        {"just longer", 0.0021f, 2.0f, 0},
        {"negative dummy diameter", 0.5f, -999999.0f, -1},
        {"short member, diameter 0", 0.001f, 0.0f, 0},
    };
    for (const Case& c : cases) {
        listing();
        // A value that no rotation matrix can hold, so axes left from before the call can be told
        // from new ones.
        MEMBER_STATE.ROTM(1, 1) = 5.0f;
        const int st = rotate(3, {1, 2, 3}, {1 + c.length, 2, 3}, c.dia);
        EXPECT_EQ(st, c.status) << c.name;
        if (c.status == 0) {
            EXPECT_FALSE(std::isnan(MEMBER_STATE.ROTM(1, 1))) << c.name;
        }
    }
    listing();
    MEMBER_STATE.ROTM(1, 1) = 5.0f;
    EXPECT_EQ(rotate(3, {1, 2, 3}, {1, 2, 3}, 0.0f), -1);
    // The length is tested before the axes are formed, so a failed member keeps the previous ROTM
    // and callers must go by the status.
    EXPECT_EQ(MEMBER_STATE.ROTM(1, 1), 5.0f) << "axes left alone";
    Lines got = listing();
    EXPECT_EQ(Lines(got.end() - 5, got.end()), zero);

    // A transformation number without its record, and an element without GELREF1.
    EXPECT_EQ(rotate(4, {0, 0, 0}, {10, 0, 0}), -1);
    got = listing();
    EXPECT_EQ(Lines(got.end() - 3, got.end()),
              (Lines{"", " *** ERROR RETURN FROM MROT84", "     ERROR FLAG =    -1"}));
    EXPECT_EQ(rotate(8, {0, 0, 0}, {10, 0, 0}), -1);
}

TEST_F(MemberAxesTest, Traces) {
    LISTING_CONTROL.PRINT_LEVEL = 7;
    EXPECT_EQ(rotate(1, {0, 0, 5}, {10, 0, 5}), 0);
    const Lines got = listing();
    // The whole listing is compared, so the order of the lines counts too. ROTINV is the transpose
    // of ROTM: the first row of one, 0 0 1, is the first column of the other.
    const Lines want = {"",
                        " ENTERING SUBROUTINE MROT84",
                        "    WITH COMMON INPUT PARAMETERS:",
                        "    MEMBEX(IBELM)=   101 IBELM=   1 P1: 0.000     0.000     5.000    "
                        " P2: 10.00     0.000     5.000    ",
                        "    WITH COMMON OUTPUT PARAMETERS:",
                        "    P1P2= 10.00     THETA= 0.000     PHI=-1.571    ",
                        "    ROTM:",
                        "     0.000     0.000     1.000    ",
                        "     1.000     0.000     0.000    ",
                        "     0.000     1.000     0.000    ",
                        "    ROTINV:",
                        "     0.000     1.000     0.000    ",
                        "     0.000     0.000     1.000    ",
                        "     1.000     0.000     0.000    ",
                        "",
                        " LEAVING SUBROUTINE MROT84"};
    EXPECT_EQ(got, want);
}

// Runs GETCON on the same model. The concepts of an element come from a table of two words per
// element, where 0 means no concept, and the results are a flag and a value for each code from 500
// to 506.
class SectionDataTest : public MemberAxesTest {
protected:
    // Element `ibelm` with concept word 1 and word 2.
    static int getcon(int ibelm, int word1, int word2) {
        IbelmSconmeshDataBlock& d = IBELM_SCONMESH_DATA;
        d.NBELM = 4;
        // Four elements with two words each; the assignment also clears the words of earlier
        // calls.
        d.VALUES.assign(8, 0);
        d(ibelm, 1) = word1;
        d(ibelm, 2) = word2;
        // Starts at 9, so a status that GETCON did not write would not pass for 0 or -1.
        int status = 9;
        GETCON(ibelm, status);
        return status;
    }
    static std::vector<int> present() {
        return std::vector<int>(HYDRO_SECTION_DATA.PRESENT.begin(), HYDRO_SECTION_DATA.PRESENT.end());
    }
};

TEST_F(SectionDataTest, PairsOfBothConcepts) {
    // Word 2 (concept 2) read first, word 1 (concept 1) over it; code 507 skipped with a warning.
    EXPECT_EQ(getcon(2, 1, 2), 0);
    // Code c goes to place c - 499. Concept 2 fills places 1 to 3 from codes 500, 501 and 502,
    // then concept 1 adds 503 in place 4 and replaces the 5.0 of code 501 by 1.1.
    EXPECT_EQ(present(), (std::vector<int>{1, 1, 1, 1, 0, 0, 0}));
    EXPECT_FLOAT_EQ(HYDRO_SECTION_DATA.VALUE(1), 1.0f);
    EXPECT_FLOAT_EQ(HYDRO_SECTION_DATA.VALUE(2), 1.1f);
    EXPECT_FLOAT_EQ(HYDRO_SECTION_DATA.VALUE(3), 2.0f);
    EXPECT_FLOAT_EQ(HYDRO_SECTION_DATA.VALUE(4), 0.8f);
    EXPECT_EQ(listing(), (Lines{" *** WARNING: MEMBER NO.       102 SPROHYDR CODE     507 OUTSIDE 500-506 IGNORED"}));

    // The warning prints at a negative print level too.
    LISTING_CONTROL.PRINT_LEVEL = -1;
    EXPECT_EQ(getcon(1, 1, 0), 0);
    // Concept 1 alone gives codes 501 and 503. Places 1 and 3, filled by the call before, are back
    // to 0, so the flags are cleared on each call.
    EXPECT_EQ(present(), (std::vector<int>{0, 1, 0, 1, 0, 0, 0}));
    EXPECT_EQ(listing().size(), 1u);

    // A concept without SPROHYDR, no concept at all, and an odd value count.
    EXPECT_EQ(getcon(3, 3, 0), 0);
    EXPECT_EQ(present(), std::vector<int>(7, 0));
    EXPECT_EQ(getcon(3, 0, 0), 0);
    EXPECT_EQ(present(), std::vector<int>(7, 0));
    EXPECT_EQ(getcon(4, 4, 0), 0);
    // Concept 4 gives 504 with 3.0, which is place 5. The last code, 505, has no value, so place 6
    // stays 0 and nothing is printed.
    EXPECT_EQ(present(), (std::vector<int>{0, 0, 0, 0, 1, 0, 0}));
    EXPECT_FLOAT_EQ(HYDRO_SECTION_DATA.VALUE(5), 3.0f);
    EXPECT_TRUE(listing().empty());
}

TEST_F(SectionDataTest, FailedReadAndRowOutsideTheTable) {
    // Concept 2 is read, then concept 5's selector is missing: -1, concept 2's flags stay.
    EXPECT_EQ(getcon(1, 5, 2), -1);
    // Word 2 is read before word 1, so after a failed status the flags may hold one concept's data
    // and must not be taken as complete.
    EXPECT_EQ(present(), (std::vector<int>{1, 1, 1, 0, 0, 0, 0}));
    Lines got = listing();
    ASSERT_GE(got.size(), 3u);
    EXPECT_EQ(Lines(got.end() - 3, got.end()), (Lines{"", " *** ERROR RETURN FROM GETCON", "     ERROR FLAG =    -1"}));

    IBELM_SCONMESH_DATA.NBELM = 4;
    int status = 0;
    // Row 5 lies outside the table of 4 rows, which gives the same -1 as a failed read.
    GETCON(5, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(listing(), (Lines{"", " *** ERROR RETURN FROM GETCON", "     ERROR FLAG =    -1"}));
    // The bounds line goes to the message unit of the run.
    const Lines messages = iw();
    EXPECT_NE(std::find(messages.begin(), messages.end(),
                        " *** ERROR: IBELM_SCONMESH_DATA exceeds its limit of 4, index 5"),
              messages.end());
}

}  // namespace
