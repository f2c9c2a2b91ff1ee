// Node loads of member ends added into the node-load array of the superelement type.
#include "loads/integration/nodal_loads.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../../output/loads_fixture.hpp"

namespace {

using namespace tuvel;
using listing_lines::find_line;

// Drives NODELO through the global node-load array: allocate sets its shape, add makes one call,
// and block reads a result back by a separately written offset formula.
class NodalLoads : public loads_test::LoadsFileTest {
protected:
    // The array as NEWTYP leaves it for NLC load cases, NNOD nodes and NDOF components.
    static void allocate(int nlc, int nnod, int ndof) {
        NODe_loads_data = NodeLoadsDataBlock{};
        // NODELO adds to what is there, so the array has to start at zero for the sums to be
        // exact.
        NODe_loads_data.DATA.assign(static_cast<std::size_t>(nlc * nnod * ndof), 0.0f);
        NODe_loads_data.ALLOCATED = true;
        NODe_loads_data.NLC = nlc;
        NODe_loads_data.NNOD = nnod;
        NODe_loads_data.NDOF = ndof;
    }
    // The shape arguments are passed apart from the allocated one, which lets a test make the two
    // disagree. The status goes in and comes back through the same variable.
    static int add(int ilc, int inod, int nlc, int nnod, int ndof, std::vector<float> v, int status = 0,
                   int icmplx = 0) {
        NODELO(ilc, inod, nlc, nnod, icmplx, ndof, v, 4, status);
        return status;
    }
    // The block of (k, n) as the layout formula gives it.
    static std::vector<float> block(int k, int n) {
        const auto& a = NODe_loads_data;
        // Components run fastest, then load cases, then nodes. For k = 2, n = 3 with 3 cases and 6
        // components the block starts at (2 * 3 + 1) * 6 = 42.
        const std::size_t at = static_cast<std::size_t>(((n - 1) * a.NLC + (k - 1)) * a.NDOF);
        return std::vector<float>(a.DATA.begin() + static_cast<long>(at),
                                  a.DATA.begin() + static_cast<long>(at) + a.NDOF);
    }
};

TEST_F(NodalLoads, MembersMeetingAtANodeSumAndStepsFillTheirOwnBlocks) {
    allocate(3, 4, 6);
    EXPECT_EQ(add(2, 3, 3, 4, 6, {1, 2, 3, 4, 5, 6}), 0);
    EXPECT_EQ(add(2, 3, 3, 4, 6, {10, 20, 30, 40, 50, 60}), 0);
    EXPECT_EQ(add(3, 3, 3, 4, 6, {-1, 0, 0, 0, 0, 0.5f}), 0);
    EXPECT_EQ(block(2, 3), (std::vector<float>{11, 22, 33, 44, 55, 66}));
    EXPECT_EQ(block(3, 3), (std::vector<float>{-1, 0, 0, 0, 0, 0.5f}));
    // Absolute values are summed so that stray entries of opposite sign cannot cancel: 11 + 22 +
    // ... + 66 = 231, and 1 + 0.5 = 1.5 for the second block.
    float rest = 0.0f;
    for (float x : NODe_loads_data.DATA) rest += std::abs(x);
    EXPECT_FLOAT_EQ(rest, 231.0f + 1.5f) << "nothing outside the two blocks";
}

TEST_F(NodalLoads, ThreeComponentsWithActualMemberEnds) {
    allocate(2, 2, 3);
    // The fourth value must be ignored: the block ends at index 11, the last of the 12 entries, so
    // copying 99 would write past the array.
    EXPECT_EQ(add(2, 2, 2, 2, 3, {7, 8, 9, 99}), 0);
    EXPECT_EQ(block(2, 2), (std::vector<float>{7, 8, 9}));
    EXPECT_EQ(NODe_loads_data.DATA[9], 7.0f) << "offset 3 x (2 x (2 - 1) + 2 - 1) = 9";
    EXPECT_EQ(NODe_loads_data.DATA[11], 9.0f);
}

// The index in the message is the end of the requested block, ((INOD - 1) * NLC + ILC) * NDOF:
// load case 5 at node 3 gives (2 * 4 + 5) * 6 = 78. Complex loads double it to 12. That case and
// the NDOF mismatch stay below 72 and are still refused, so the shape counts as well as the end.
TEST_F(NodalLoads, CallsOutsideTheArrayAreRefused) {
    const struct {
        const char* label;
        bool allocated;
        int ilc, inod, ndof, icmplx;
        std::string message;
    } cases[] = {
        {"no array", false, 1, 1, 6, 0, " *** ERROR: NODe_loads_data exceeds its limit of 0, index 6"},
        {"load case past NLC", true, 5, 3, 6, 0, " *** ERROR: NODe_loads_data exceeds its limit of 72, index 78"},
        {"node past NNOD", true, 1, 5, 6, 0, " *** ERROR: NODe_loads_data exceeds its limit of 72, index 102"},
        {"load case 0", true, 0, 1, 6, 0, " *** ERROR: NODe_loads_data exceeds its limit of 72"},
        {"NDOF other than the allocation", true, 1, 1, 3, 0, " *** ERROR: NODe_loads_data exceeds its limit of 72, index 3"},
        {"complex loads", true, 1, 1, 6, 1, " *** ERROR: NODe_loads_data exceeds its limit of 72, index 12"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A new zeroed array for each row ties the check for zeros below to this one call.
        if (c.allocated) allocate(4, 3, 6);
        else NODe_loads_data = NodeLoadsDataBlock{};
        open_listing();
        // Twelve ones cover six complex pairs, and anything wrongly added would show as a nonzero
        // entry.
        EXPECT_EQ(add(c.ilc, c.inod, 4, 3, c.ndof, std::vector<float>(12, 1.0f), 0, c.icmplx), -1);
        for (float x : NODe_loads_data.DATA) EXPECT_EQ(x, 0.0f);
        const auto lines = listing();
        EXPECT_GE(find_line(lines, c.message), 0) << c.message;
    }
}

// The caller's own error code comes back unchanged and is also written to the listing.
TEST_F(NodalLoads, ANegativeStatusOnEntryIsReported) {
    allocate(1, 1, 6);
    EXPECT_EQ(add(1, 1, 1, 1, 6, {1, 0, 0, 0, 0, 0}, -7), -7);
    const auto lines = listing();
    const long at = find_line(lines, " *** ERROR RETURN FROM NODELO");
    // The line before the match is read next, so a match at index 0 has to stop the test here.
    ASSERT_GE(at, 1);
    EXPECT_EQ(lines[static_cast<std::size_t>(at - 1)], "");
    EXPECT_EQ(lines[static_cast<std::size_t>(at + 1)], "     ERROR FLAG =    -7");
}

// Each level adds to the one below: 4 is silent, 5 marks entry and exit, 6 shows the inputs, 7 the
// output heading and 8 the internal one.
TEST_F(NodalLoads, TracesByPrintLevel) {
    allocate(2, 3, 6);
    for (int level = 4; level <= 8; ++level) {
        SCOPED_TRACE(level);
        LISTING_CONTROL.PRINT_LEVEL = level;
        open_listing();
        add(2, 3, 2, 3, 6, std::vector<float>(6, 0.0f));
        std::vector<std::string> want;
        if (level >= 5) want.push_back(" ENTERING SUBROUTINE NODELO");
        if (level >= 6) {
            want.push_back("    WITH INPUT PARAMETERS:");
            want.push_back("       ILC    INOD   NLC    NNOD   ICMPLX NDOF   IFLOAD");
            want.push_back("          2      3      2      3      0      6      4");
        }
        // Level 5 is tested a second time because the exit line comes after the inputs of level 6.
        if (level >= 5) want.push_back(" LEAVING SUBROUTINE NODELO");
        if (level >= 7) want.push_back("    WITH OUTPUT PARAMETERS:");
        if (level >= 8) want.push_back("    INTERNAL PARAMETERS NODELO:");
        std::vector<std::string> got;
        // Lines with neither mark, blank ones among them, are left out of the comparison.
        for (const auto& l : listing())
            if (l.find("SUBROUTINE") != std::string::npos || l.rfind("    ", 0) == 0) got.push_back(l);
        EXPECT_EQ(got, want);
    }
}

}  // namespace
