// CD arrays of a started system: blocks on the CD-file, the index on the master file, the
// allocation pointers in array 10.
#include <map>
#include <random>

#include "system_fixture.hpp"
#include "database/vur/pool_flush.hpp"

using namespace vur_test;

namespace {

// Checks arrays both through the store and read calls and through raw descriptor words and file
// blocks. SAFE.IERR keeps an error, so a test clears it before provoking the next.
class CdArrays : public DataHandling {
protected:
    void SetUp() override {
        DataHandling::SetUp();
        start();
        take_iw();
    }
    static int length(int a) { return SAFE.BUFFER_AREA(CD_DESCRIPTOR(a)); }
    // The word before the length gives the position of the array's first buffer.
    static int first_buffer(int a) { return SAFE.BUFFER_AREA(CD_DESCRIPTOR(a) - 1); }
    // SCDW00 advances the position it is given; taking ip by value keeps that from the caller.
    static void put(int a, int ip, int value) { SCDW00(a, ip, value); }
};

}  // namespace

TEST_F(CdArrays, BlocksHoldNwrLessThreeElements) {
    const int blocks = CD_STORAGE_CONTROL.word(2);
    put(20, 1021, 11);
    // This word is the number of the block's first element. With 3 head words, 1021 of 1024 are
    // left, so element 1022 opens a new block.
    EXPECT_EQ(SAFE.BUFFER_AREA(first_buffer(20) + 3), 1);
    put(20, 1022, 12);
    EXPECT_EQ(SAFE.BUFFER_AREA(first_buffer(20) + 3), 1022);
    EXPECT_EQ(CD_STORAGE_CONTROL.word(2), blocks + 2);
    EXPECT_EQ(ICDR00(20, 1021), 11);
    EXPECT_EQ(ICDR00(20, 1022), 12);
    EXPECT_EQ(SAFE.IERR, 0);
}

TEST_F(CdArrays, WritingFarCreatesTheBlocksBeforeInOrder) {
    const int b0 = CD_STORAGE_CONTROL.word(2);
    put(21, 5000, 77);
    EXPECT_EQ(length(21), 5000);
    // 4 * 1021 = 4084, so element 5000 is in the fifth block and the four before it are made too.
    EXPECT_EQ(CD_STORAGE_CONTROL.word(2), b0 + 5);
    EXPECT_EQ(ICDR00(21, 4999), 0);
    EXPECT_EQ(ICDR00(21, 5000), 77);
    CLOS02();
    ASSERT_EQ(SAFE.IERR, 0);
    for (int k = 0; k < 5; ++k) {
        const std::vector<int32_t> head = raw_words(171, static_cast<int64_t>(b0 + k) * 1024, 3);
        // Links count words from 1, hence the + 1, and 0 ends the chain; raw_words counts from 0.
        const int prev = k == 0 ? 0 : (b0 + k - 1) * 1024 + 1;
        const int next = k == 4 ? 0 : (b0 + k + 1) * 1024 + 1;
        EXPECT_EQ(head, (std::vector<int32_t>{k * 1021 + 1, prev, next})) << "block " << k;
    }
    EXPECT_EQ(raw_words(171, static_cast<int64_t>(b0 + 4) * 1024 + 3 + (5000 - 4085), 1),
              (std::vector<int32_t>{77}));
}

TEST_F(CdArrays, ReadsStopAtTheLengthAndWritesRaiseIt) {
    std::vector<int> v = {1, 2, 3};
    int ip = 1;
    NCDW01(22, ip, 3, v);
    EXPECT_EQ(ip, 4);
    EXPECT_EQ(ICDR00(22, 4), 0);
    EXPECT_EQ(SAFE.IERR, -3);
    EXPECT_NE(take_iw().find(" *** ERROR RETURN FROM ICDR00 ***\n     ERROR FLAG = -3\n     ENTERING ICDR00 : IA=  22 IP=              4"),
              std::string::npos);
    SAFE.IERR = 0;
    put(22, 4, 9);
    EXPECT_EQ(length(22), 4);
    EXPECT_EQ(ICDR00(22, 4), 9);
    EXPECT_EQ(ICDR00(100, 1), 0);
    EXPECT_EQ(SAFE.IERR, -2);
    SAFE.IERR = 0;
    ip = 3;
    std::vector<int> back(3);
    // Elements 3 to 5 are asked for at length 4: a run that is partly outside is refused.
    NCDR01(22, ip, 3, back);
    EXPECT_EQ(SAFE.IERR, -3);
    EXPECT_NE(take_iw().find(" *** Attempt to read outside written data."), std::string::npos);
    SAFE.IERR = 0;
    NCDR01(22, ip, -1, back);
    EXPECT_EQ(SAFE.IERR, -2);
    EXPECT_NE(take_iw().find(" *** Input argument in error."), std::string::npos);
}

TEST_F(CdArrays, SecondIndexBlockIsAppendedToTheMasterFile) {
    EXPECT_EQ(CD_STORAGE_CONTROL.word(1), 99);
    // One index block reaches 1021 blocks of 1021 elements, which is 1042441. The next element
    // needs a second index block.
    put(23, 1042441, 5);
    EXPECT_EQ(CD_STORAGE_CONTROL.word(1), 99);
    put(23, 1042442, 6);
    EXPECT_EQ(CD_STORAGE_CONTROL.word(1), 100);
    EXPECT_EQ(ICDR00(23, 1042442), 6);
    EXPECT_EQ(ICDR00(23, 1042441), 5);
    CLOS02();
    ASSERT_EQ(SAFE.IERR, 0);
    // The third word of array 23's first index block links to the first word of block 100.
    EXPECT_EQ(raw_words(152, 22 * 1024 + 2, 1), (std::vector<int32_t>{99 * 1024 + 1}));
}

TEST_F(CdArrays, AllocationPointers) {
    // A count of 0 returns the first free element and takes nothing; other counts return where the
    // new piece starts.
    EXPECT_EQ(IACD03(30, 0), 1);
    EXPECT_EQ(IACD03(30, 10), 1);
    EXPECT_EQ(IACD03(30, 5), 11);
    EXPECT_EQ(IACD03(30, 0), 16);
    RECD03(30, 1, 10);   // not the last allocation
    EXPECT_EQ(IACD03(30, 0), 16);
    RECD03(30, 11, 5);   // the last one
    EXPECT_EQ(IACD03(30, 0), 11);
    EXPECT_EQ(SAFE.IERR, 0);
    // 11 + 6 ends beyond the free pointer of 11, so this release is refused.
    RECD03(30, 11, 6);
    EXPECT_EQ(SAFE.IERR, -3);
    EXPECT_NE(take_iw().find("     FIRST FREE ELEMENT IN CD-ARRAY:    11"), std::string::npos);
    SAFE.IERR = 0;
    // Element 10 of array 10 gives the start of the pointers, one for each array. A negative
    // pointer brings a warning and a new start at 1.
    put(10, ICDR00(10, 10) + 30 - 1, -4);
    EXPECT_EQ(IACD03(30, 3), 1);
    EXPECT_EQ(SAFE.IERR, 0);
    const std::string out = take_iw();
    EXPECT_NE(out.find(" *** WARNING FROM IACD03 ***"), std::string::npos) << out;
    EXPECT_NE(out.find("ALLOCATION POINTER IS NEGATIVE."), std::string::npos);
    EXPECT_EQ(IACD03(30, 0), 4);
}

TEST_F(CdArrays, StoreOnArrayZeroAdvancesThePosition) {
    int ip = 7;
    SCDW00(0, ip, 1);
    EXPECT_EQ(SAFE.IERR, -2);
    EXPECT_EQ(ip, 8);
    // IERR is still -2 here, and the position moves on all the same.
    SCDW00(1, ip, 1);
    EXPECT_EQ(ip, 9);
}

TEST_F(CdArrays, FillsOfArraysAndMdFiles) {
    int ip = 5;
    CDAC01(24, ip, 700, -31);
    EXPECT_EQ(ip, 705);
    std::vector<int> back(700);
    ip = 5;
    NCDR01(24, ip, 700, back);
    EXPECT_TRUE(std::all_of(back.begin(), back.end(), [](int v) { return v == -31; }));
    int f = 2;
    const int at = IAMD03(f, 2500);
    ip = at;
    MDCI02(2, ip, 2500, 424242);
    EXPECT_EQ(ip, at + 2500);
    std::vector<int> md(2500);
    ip = at;
    MARI02(2, ip, 2500, md);
    EXPECT_TRUE(std::all_of(md.begin(), md.end(), [](int v) { return v == 424242; }));
    EXPECT_EQ(SAFE.IERR, 0);
}

TEST_F(CdArrays, RandomRunsUnderASmallPoolEqualPlainVectors) {
    SAFE.IERR = 0;
    MACL02(0);
    // Four buffers for five arrays force blocks out of the pool and back in during the run.
    start(5000);
    ASSERT_EQ(SAFE(61), 4);
    const unsigned seed = 97531u;
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 rng(seed);
    auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
    const std::vector<int> arrays = {11, 12, 13, 40, 99};
    std::map<int, std::vector<int>> model;
    for (int k = 0; k < 400; ++k) {
        const int a = arrays[static_cast<std::size_t>(pick(0, static_cast<int>(arrays.size()) - 1))];
        std::vector<int>& m = model[a];
        // An empty array must be written first, since a read needs at least one element to pick
        // from.
        const bool write = m.empty() || pick(0, 1) == 0;
        if (write) {
            const int from = pick(1, static_cast<int>(m.size()) + 3000);
            const int n = pick(1, 2500);
            // A start beyond the end leaves a gap, at most 2999 elements, that must read as 0, as
            // in the model.
            if (static_cast<int>(m.size()) < from + n - 1) m.resize(static_cast<std::size_t>(from + n - 1), 0);
            std::vector<int> v(static_cast<std::size_t>(n));
            for (int& x : v) x = pick(-1000000, 1000000);
            std::copy(v.begin(), v.end(), m.begin() + from - 1);
            int ip = from;
            NCDW01(a, ip, n, v);
            ASSERT_EQ(ip, from + n);
        } else {
            const int from = pick(1, static_cast<int>(m.size()));
            // The end from + n - 1 never passes the length, so IERR must stay 0.
            const int n = pick(1, static_cast<int>(m.size()) - from + 1);
            std::vector<int> back(static_cast<std::size_t>(n));
            int ip = from;
            NCDR01(a, ip, n, back);
            ASSERT_TRUE(std::equal(back.begin(), back.end(), m.begin() + from - 1)) << "step " << k;
        }
        ASSERT_EQ(SAFE.IERR, 0) << "step " << k;
        ASSERT_EQ(SAFE.BUFFER_AREA(CD_DESCRIPTOR(a)), static_cast<int>(m.size()));
    }
    HCHK02();
    EXPECT_EQ(SAFE.IERR, 0);
}
