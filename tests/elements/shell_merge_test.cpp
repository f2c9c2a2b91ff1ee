// The merge of membrane and bending matrices into the six-freedom element matrix.
#include "elements/shell_merge.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../runtime/listing_file.hpp"

using namespace tuvel;
using runtime_test::UnitOnFile;

namespace {

// Merges hand-made membrane and bending matrices with SMER30 and compares the result entry by
// entry, together with the status and the lines printed on unit 17. Input entries encode their own
// row and column, and EK starts full of a sentinel, so a misplaced or wrongly cleared entry shows
// up as a wrong number. Where printing is checked, a UnitOnFile has to be created before the call.
constexpr int kIW = 17;
constexpr float kSentinel = -999.0f;
using Floats = std::vector<float>;
using Lines = std::vector<std::string>;

// n x n matrix whose entry (i, j) is base + 100 i + j: every value tells where it came from.
Floats numbered(int n, float base) {
    // Stored by columns: entry (i, j) sits at i - 1 + n (j - 1). With n = 3 and base 10000, entry
    // (2, 1) is 10201 at index 1 and entry (1, 2) is 10102 at index 3. These whole numbers are
    // exact in float, so the merge can be compared with equality.
    Floats a(static_cast<std::size_t>(n * n));
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) a[static_cast<std::size_t>(i - 1 + n * (j - 1))] = base + 100.0f * i + j;
    return a;
}

}  // namespace

TEST(ShellMerge, EveryEntryLandsInItsNodeBlock) {
    struct Case {
        int nenod, nm;
    };
    for (const Case c : {Case{4, 8}, Case{4, 12}, Case{3, 6}, Case{3, 9}}) {
        SCOPED_TRACE("NENOD " + std::to_string(c.nenod) + " NM " + std::to_string(c.nm));
        // m is the number of membrane freedoms per node: 8 / 4 and 6 / 3 give 2, 12 / 4 and 9 / 3
        // give 3.
        const int nb = 3 * c.nenod, nk = 6 * c.nenod, m = c.nm / c.nenod;
        const Floats ekb = numbered(nb, 10000.0f), ekm = numbered(c.nm, 20000.0f);
        Floats ek(static_cast<std::size_t>(nk * nk), kSentinel);
        int ierr = 99;
        UnitOnFile iw(kIW);
        SMER30(c.nenod, nb, ekb, c.nm, ekm, nk, ek, kIW, 0, ierr);
        EXPECT_EQ(ierr, 0);
        EXPECT_EQ(iw.lines(), Lines{});
        // Where each freedom of the node block comes from: membrane u, v (and the third membrane
        // freedom at 6 when m = 3), bending w, rx, ry at 3 to 5.
        auto source = [&](int k, bool& membrane, int& local) {
            // Freedom 12 has position 6 in the second node: with m = 3 it is that node's membrane
            // freedom 3, with m = 2 nothing is merged there.
            const int pos = (k - 1) % 6 + 1;
            membrane = pos <= 2 || pos == 6;
            local = pos <= 2 ? pos : pos == 6 ? 3 : pos - 2;
            return (pos == 6 && m != 3) ? -1 : (k - 1) / 6;  // node index, -1: not merged
        };
        for (int i = 1; i <= nk; ++i)
            for (int j = 1; j <= nk; ++j) {
                bool mi = false, mj = false;
                int li = 0, lj = 0;
                const int ni = source(i, mi, li), nj = source(j, mj, lj);
                // The sentinel stays expected where a membrane row meets a bending column or the
                // reverse. For m = 2, entry (8, 1) pairs local 2 of the second node with local 1
                // of the first, so it must hold membrane entry (4, 1), which is 20401.
                float want = kSentinel;
                if (ni >= 0 && nj >= 0 && mi && mj)
                    want = 20000.0f + 100.0f * (m * ni + li) + (m * nj + lj);
                else if (ni >= 0 && nj >= 0 && !mi && !mj)
                    want = 10000.0f + 100.0f * (3 * ni + li) + (3 * nj + lj);
                EXPECT_EQ(ek[static_cast<std::size_t>(i - 1 + nk * (j - 1))], want) << i << "," << j;
            }
    }
}

TEST(ShellMerge, OrdersThatDoNotFitLeaveEkUntouched) {
    struct Case {
        const char* what;
        int nenod, nb, nm, nk, status;
    };
    const Case cases[] = {
        {"NB + NM above NK", 4, 12, 8, 20, -2},
        {"five nodes in four-node orders", 5, 12, 8, 24, -2},
        {"NK below six per node", 3, 9, 6, 17, -2},
        {"no nodes", 0, 12, 8, 24, -1},
        {"order zero", 4, 12, 0, 24, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // An order of zero still gets a one-value matrix, so the status comes from the order and
        // not from an empty vector.
        const Floats ekb = numbered(std::max(c.nb, 1), 1.0f), ekm = numbered(std::max(c.nm, 1), 2.0f);
        Floats ek(static_cast<std::size_t>(c.nk * c.nk), kSentinel);
        int ierr = 0;
        {
            UnitOnFile iw(kIW);
            // Switch -1 has to stay silent on failure too; switch 0 prints the block checked in
            // the next test.
            SMER30(c.nenod, c.nb, ekb, c.nm, ekm, c.nk, ek, kIW, -1, ierr);
            EXPECT_EQ(ierr, c.status);
            EXPECT_EQ(iw.lines(), Lines{});
        }
        EXPECT_EQ(ek, Floats(ek.size(), kSentinel));
    }
    // EK smaller than its order.
    Floats ek(24 * 24 - 1, kSentinel);
    // 575 values for order 24, one short of 576: all the orders fit, so only the length of the
    // vector can cause the -2.
    int ierr = 0;
    SMER30(4, 12, numbered(12, 1.0f), 8, numbered(8, 2.0f), 24, ek, kIW, -1, ierr);
    EXPECT_EQ(ierr, -2);
    EXPECT_EQ(ek, Floats(ek.size(), kSentinel));
}

TEST(ShellMerge, FailureBlockAtPrintSwitchZero) {
    UnitOnFile iw(kIW);
    const Floats ekb = {1.0f}, ekm = {2.0f};
    Floats ek(4, kSentinel);
    int ierr = 0;
    SMER30(1, 1, ekb, 1, ekm, 2, ek, kIW, 0, ierr);  // NB + NM fits NK, but one node needs NB 3
    EXPECT_EQ(ierr, -2);
    EXPECT_EQ(iw.lines(), (Lines{"", " *** ERROR RETURN FROM SMER30", "     ERROR FLAG =  -2",
                                 "     WITH INPUT PARAMETERS:", "     NENOD  =      1", "     NB     =      1",
                                 "     NM     =      1", "", "     EKB    = ", "", "           1", "  1  1.000000E+00",
                                 "", "     EKM    = ", "", "           1", "  1  2.000000E+00", "",
                                 " LEAVING SUBROUTINE SMER30"}));
}

TEST(ShellMerge, TracesByPrintSwitch) {
    auto run = [](int ipsw) {
        UnitOnFile iw(kIW);
        Floats ek(18 * 18, 0.0f);
        int ierr = 0;
        SMER30(3, 9, numbered(9, 1.0f), 6, numbered(6, 2.0f), 18, ek, kIW, ipsw, ierr);
        EXPECT_EQ(ierr, 0);
        return iw.lines();
    };
    EXPECT_EQ(run(2), Lines{});
    const std::string rule = " " + std::string(100, '-');
    EXPECT_EQ(run(3), (Lines{"", rule, " ENTERING SUBROUTINE SMER30", "", " LEAVING SUBROUTINE SMER30"}));
    const Lines five = run(5);
    EXPECT_EQ(five[3], "     WITH INPUT PARAMETERS:");
    // Counted from the end, so the check does not depend on how many lines the matrices take.
    EXPECT_EQ(five[five.size() - 2], "     IERR   =      0");
    EXPECT_EQ(five.back(), rule);
}
