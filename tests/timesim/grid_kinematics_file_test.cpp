// The grid kinematics file on a started data handling system: the transpose of a known matrix, the
// zero fill in whole blocks and the word dump.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "started_system_fixture.hpp"
#include "frame/listing_control.hpp"
#include "timesim/grid_kinematics_file.hpp"

using namespace tuvel;

namespace {

// Moves data to and from the started data files by pointer, with pointers counted in words.
// SAFE.IERR is the shared error state; it is checked after each transfer so that a failure shows
// up where it happens.
class GridFileTest : public timesim_test::StartedSystemTest {
protected:
    static int allocate(int file, int nw) {
        const int p = IAMD03(file, nw);
        EXPECT_EQ(SAFE.IERR, 0);
        return p;
    }
    static void put(int file, int p, const std::vector<float>& w) {
        MAWT02(file, p, static_cast<int>(w.size()), w);
        ASSERT_EQ(SAFE.IERR, 0);
    }
    static std::vector<float> get(int file, int p, int nw) {
        std::vector<float> w(static_cast<std::size_t>(nw));
        MARD02(file, p, nw, w);
        EXPECT_EQ(SAFE.IERR, 0);
        return w;
    }
};

TEST_F(GridFileTest, TransposeIsExactWithPartialBlocks) {
    // With 200 by 200 blocks, 263 by 451 leaves partial blocks of 63 and 51, while 200 by 400
    // divides evenly. In the 7 by 3 case the block is wider than the matrix.
    struct Case {
        int M, N, MSUB, NSUB;
    } cases[] = {{263, 451, 200, 200}, {200, 400, 200, 200}, {7, 3, 2, 5}, {1, 1, 200, 200}};
    for (const Case& c : cases) {
        const int ip1 = allocate(5, c.M * c.N);
        const int ip2 = allocate(6, c.M * c.N);
        std::vector<float> a(static_cast<std::size_t>(c.M) * c.N);
        // The first index runs fastest in the file. The value i * 1000 + j is different for each
        // element because j stays below 1000, and at most 262450 it is exact in single precision.
        for (int j = 0; j < c.N; ++j)
            for (int i = 0; i < c.M; ++i) a[static_cast<std::size_t>(j) * c.M + i] = static_cast<float>(i * 1000 + j);
        put(5, ip1, a);
        std::vector<float> work(TRANSP_WORK_WORDS);
        int ierr = 5;
        TRANSP(ip1, 5, ip2, 6, c.M, c.N, c.MSUB, c.NSUB, TRANSP_WORK_WORDS, work, ierr);
        ASSERT_EQ(ierr, 0) << c.M;
        const std::vector<float> b = get(6, ip2, c.M * c.N);
        for (int i = 0; i < c.M; ++i)
            for (int j = 0; j < c.N; ++j)
                ASSERT_EQ(b[static_cast<std::size_t>(i) * c.N + j], static_cast<float>(i * 1000 + j)) << c.M << " " << i << " " << j;
    }
}

TEST_F(GridFileTest, TransposeRefusesWrongArgumentsAndReportsFailedTransfers) {
    std::vector<float> work(TRANSP_WORK_WORDS);
    struct Case {
        // One wrong argument at a time: a zero pointer, no rows, and a work area too small for the
        // 200 by 200 blocks.
        int ip1, m, nw;
    } cases[] = {{0, 10, 40926}, {1, 0, 40926}, {1, 10, 40199}};
    for (const Case& c : cases) {
        int ierr = 0;
        TRANSP(c.ip1, 5, 1, 6, c.m, 10, 200, 200, c.nw, work, ierr);
        EXPECT_EQ(ierr, -1);
        const std::string text = take_iw();
        EXPECT_NE(text.find("INPUT ERROR IN TRANSP \nIP1,MDFIL1,IP2,MDFIL2,M,N,MSUB,NSUB,NW,IERR="), std::string::npos) << text;
    }
    const int ip1 = allocate(5, 100);
    // An error state set by hand makes the first read inside TRANSP report a failure, and TRANSP
    // must hand back that same code.
    SAFE.IERR = -4;
    int ierr = 0;
    TRANSP(ip1, 5, 1, 6, 10, 10, 200, 200, 40926, work, ierr);
    EXPECT_EQ(ierr, -4);
    EXPECT_NE(take_iw().find("ERROR IN MARD02 CALLED FROM TRANSP \nIP1,MDFIL1"), std::string::npos);
    // Cleared again because the state is shared and would otherwise reach the calls that follow.
    SAFE.IERR = 0;
}

TEST_F(GridFileTest, ZeroFillCoversTheAreaInWholeBlocks) {
    // 16 steps x 2560 series = exactly one block: two blocks are written.
    const int p = allocate(5, 3 * FWORK_WORDS);
    put(5, p, std::vector<float>(3 * FWORK_WORDS, 1.0f));
    int pointer = p;
    // The area is 16 x 2560 = 40960 words, and the number of blocks is the words divided by 40960,
    // plus one. An exact multiple thus clears one block more, and the file must have room for it.
    CLEAR_KINEMATICS_FILE(5, pointer, 15, 400, 160);   // (15 + 1)(160 + 2400)
    EXPECT_EQ(pointer, p + 2 * FWORK_WORDS);
    const std::vector<float> w = get(5, p, 3 * FWORK_WORDS);
    EXPECT_EQ(std::count(w.begin(), w.begin() + 2 * FWORK_WORDS, 0.0f), 2 * FWORK_WORDS);
    // The third block still holds its ones, so the fill stops at the pointer it returns.
    EXPECT_EQ(w[2 * FWORK_WORDS], 1.0f);
    pointer = p;
    CLEAR_KINEMATICS_FILE(5, pointer, 15, 400, 159);   // one word short of the block: one block
    EXPECT_EQ(pointer, p + FWORK_WORDS);
}

TEST_F(GridFileTest, DumpOfAtMost40960Words) {
    const int p = allocate(5, FWORK_WORDS + 1);
    std::vector<float> w(FWORK_WORDS + 1, 0.0f);
    // Only the first and last words of the dump differ from zero, so the two lines searched for
    // below check the address at both ends.
    w[0] = 2.5f;
    w[FWORK_WORDS - 1] = -3.0f;
    put(5, p, w);
    int status = 0;
    WKNDMP(5, p, FWORK_WORDS, status);
    EXPECT_EQ(status, 0);
    std::string text = take_iw();
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n') >= FWORK_WORDS, true);
    char first[64];
    std::snprintf(first, sizeof first, " WKNDMP WKNBUF:%10d   2.500000E+00\n", p);
    EXPECT_NE(text.find(first), std::string::npos) << text.substr(0, 300);
    std::snprintf(first, sizeof first, " WKNDMP WKNBUF:%10d  -3.000000E+00\n", p + FWORK_WORDS - 1);
    EXPECT_NE(text.find(first), std::string::npos);
    // One word more than the buffer holds is refused with -2 and the message, although the file
    // area itself is large enough.
    WKNDMP(5, p, FWORK_WORDS + 1, status);
    EXPECT_EQ(status, -2);
    text = take_iw();
    EXPECT_NE(text.find(" *** ERROR RETURN FROM WKNDMP\n     ERROR FLAG =    -2\n     PROBLEM TOO BIG FOR COMMON /FWORK/, NWWKIN=     40961 MBUF =     40960"),
              std::string::npos)
        << text;
}

}  // namespace
