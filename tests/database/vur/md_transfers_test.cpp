/*
 * Writes and reads words of MD-files through a buffer pool and checks three results of a call: the
 * data, the caller's pointer ipt and SAFE.IERR. SetUp opens the pool, packet() exposes the control
 * words of a file so that a test can put it into a wanted state, and take_iw() drains the printed
 * messages. A successful transfer moves ipt past the words taken, while a refused one leaves it
 * alone. A negative IERR blocks later transfers, so a test sets it back to zero before it tries
 * the next case.
 */
#include "database/vur/md_transfers.hpp"

#include <gtest/gtest.h>

#include <bit>
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "database/vur/file_catalogue.hpp"
#include "library_fixture.hpp"

namespace {

constexpr int NWR = 1024;

class MdTransfers : public vur_test::Library {
protected:
    void SetUp() override {
        Library::SetUp();
        open_pool(30000);
    }
    // Word k, counted from 1, of the 19-word packet of file f. Packets lie one after the other
    // from word 1, so packet(2, 19) is word 38. Word 19 is the end pointer, the last word written.
    static int& packet(int f, int k) { return SAFE.BUFFER_AREA(19 * f - 19 + k); }
};

TEST_F(MdTransfers, ValuesComeBackBitForBit) {
    const std::vector<float> values = {1.5f, -0.0f, std::bit_cast<float>(0x7fc12345), std::numeric_limits<float>::infinity(),
                                       std::bit_cast<float>(0x00000001), 3.0e38f};
    int ipt = NWR + 1;
    MAWT02(1, ipt, static_cast<int>(values.size()), values);
    EXPECT_EQ(SAFE.IERR, 0);
    EXPECT_EQ(ipt, NWR + 1 + static_cast<int>(values.size()));
    // The filler 9.0 is not among the values, so an element the read skipped would show.
    std::vector<float> back(values.size(), 9.0f);
    ipt = NWR + 1;
    MARD02(1, ipt, static_cast<int>(back.size()), back);
    EXPECT_EQ(SAFE.IERR, 0);
    EXPECT_EQ(ipt, NWR + 1 + static_cast<int>(values.size()));
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Compared as bits: a NaN is unequal to itself and -0.0f equals 0.0f, so a float
        // comparison would fail on one and miss a lost sign on the other.
        EXPECT_EQ(std::bit_cast<int>(back[i]), std::bit_cast<int>(values[i])) << i;
    }
}

TEST_F(MdTransfers, ReadsEndAtTheEndPointerAndFailuresStopLaterCalls) {
    std::vector<int> words(100, 3);
    int ipt = NWR + 1;
    MAWI02(2, ipt, 100, words);
    ASSERT_EQ(packet(2, 19), NWR + 100);
    ipt = NWR + 1;
    MARI02(2, ipt, 100, words);
    EXPECT_EQ(SAFE.IERR, 0);
    ipt = NWR + 1;
    MARI02(2, ipt, 0, words);   // nothing to do
    EXPECT_EQ(ipt, NWR + 1);
    EXPECT_EQ(SAFE.IERR, 0);
    take_iw();
    std::vector<int> more(101);
    // 101 words from 1025 would end at 1125, one past the end pointer 1124. The read is refused
    // whole and ipt stays.
    MARI02(2, ipt, 101, more);
    EXPECT_EQ(SAFE.IERR, -3);
    EXPECT_EQ(ipt, NWR + 1);
    const std::string iw = take_iw();
    EXPECT_NE(iw.find(" *** ERROR RETURN FROM MARI02 ***\n     Attempt to read outside written data.\n     ERROR FLAG = -3\n"
                      "     ENTERING MARI02 : IFILE=   2 IPT=           1025 NW=     101\n"),
              std::string::npos)
        << iw;
    // While IERR is negative every call returns at once.
    MAWI02(2, ipt, 100, words);
    EXPECT_EQ(ipt, NWR + 1);
    EXPECT_EQ(SAFE.IERR, -3);
    EXPECT_EQ(take_iw(), "");
}

TEST_F(MdTransfers, DirectTransferFiles) {
    const int p = catalogue_md_file(58, 64, -64, "direct.dat");
    // A packet whose last word is 76 = 19 * 4 is the one packet(4, k) addresses.
    ASSERT_EQ(p, 76);
    // Makes 4 a valid file number; without this, calls for file 4 are refused with -2, as in
    // ArgumentAndFileErrors.
    SAFE(62) = 4;
    std::vector<int> words(64);
    for (int i = 0; i < 64; ++i) words[static_cast<std::size_t>(i)] = i;
    int ipt = 1;
    MAWS02(4, ipt, 10, words);
    EXPECT_EQ(SAFE.IERR, 0);
    // Ten words are rounded up to one sector of 64, so the pointer goes from 1 to 65.
    EXPECT_EQ(ipt, 65);
    EXPECT_EQ(packet(4, 19), 64) << "the end pointer covers the whole sector written";
    std::vector<int> back(10, -1);
    ipt = 1;
    MARI02(4, ipt, 10, back);
    EXPECT_EQ(SAFE.IERR, 0);
    EXPECT_EQ(ipt, 65);
    EXPECT_EQ(back, std::vector<int>(words.begin(), words.begin() + 10));
    // With 64-word sectors a transfer may start at 1, 65, 129 and so on, but not at 11.
    ipt = 11;
    MARI02(4, ipt, 10, back);
    EXPECT_EQ(SAFE.IERR, -5);
    EXPECT_NE(take_iw().find("     Pointer is not a sector boundary on direct transfer."), std::string::npos);
}

TEST_F(MdTransfers, ArgumentAndFileErrors) {
    std::vector<int> words(16, 1);
    // Word 15 acts as the size limit: three words from 4999 would end at 5001, one too far.
    packet(1, 15) = 5000;
    struct Case {
        int file, ipt, nw;
        int mxphys;   // packet word 15 of file 3 for the case
        int ierr;
        std::string line;
    } cases[] = {
        {1, 4999, 3, 5000, -4, "     Attempt to write outside file limit."},
        {1, 0, 3, 5000, -2, "     Error in input argument."},
        {0, 1, 3, 5000, -2, "     Error in input argument."},
        {4, 1, 3, 5000, -2, "     Error in input argument."},
        {1, 1, -1, 5000, -2, "     Error in input argument."},
        {3, 1, 3, 0, -218, "     File is not open. IFILE   3"},
        {3, 1, 3, -2147483640, -219, "     File is protected against writing. IFILE=   3"},
        {1, INT_MAX, 16, 5000, -4, "     Attempt to write outside file limit."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        SAFE.IERR = 0;
        // For file 3, zero means not open and a negative value means write-protected.
        packet(3, 15) = c.mxphys;
        int ipt = c.ipt;
        MAWS02(c.file, ipt, c.nw, words);
        EXPECT_EQ(SAFE.IERR, c.ierr);
        EXPECT_EQ(ipt, c.ipt);
        EXPECT_NE(take_iw().find(c.line + "\n"), std::string::npos);
    }
    EXPECT_EQ(packet(1, 19), 0) << "nothing was written";
    EXPECT_TRUE(raw_words(19, 0, 8).empty());

    // Pointer and count in units of two words: a run beyond 31 bits is refused, not wrapped.
    SAFE.IERR = 0;
    packet(1, 13) = 1002;
    // Twice this pointer is 2147483658, just above the largest int, 2147483647.
    int ipt = (1 << 30) + 5;
    MAWI02(1, ipt, 2, words);
    EXPECT_EQ(SAFE.IERR, -2);
    SAFE.IERR = 0;
    ipt = INT_MAX;
    MARI02(2, ipt, 4, words);
    EXPECT_EQ(SAFE.IERR, -3);
    // Block-size code 0 (a store in core) is not a file of this library.
    SAFE.IERR = 0;
    packet(2, 14) = 0;
    ipt = 1;
    MAWI02(2, ipt, 2, words);
    EXPECT_EQ(SAFE.IERR, -8);
}

TEST_F(MdTransfers, FileQueries) {
    EXPECT_EQ(MDPR02(1), 1);
    EXPECT_EQ(MDIP02(1), 1);
    EXPECT_EQ(NWSI02(1), 1);
    packet(2, 14) = -64;
    EXPECT_EQ(NWSI02(2), -64);
    // A zero in word 15 closes the file, so the answer is 0 although word 14 still holds -64.
    packet(2, 15) = 0;
    EXPECT_EQ(NWSI02(2), 0);
    take_iw();
    EXPECT_EQ(MDPR02(63), 0);
    EXPECT_EQ(SAFE.IERR, -1);
    EXPECT_NE(take_iw().find(" *** ERROR RETURN FROM MDPR02 ***\n     ERROR FLAG = -1"), std::string::npos);
    SAFE.IERR = 0;
    EXPECT_EQ(NWSI02(0), 0);
    EXPECT_EQ(SAFE.IERR, -1);
    EXPECT_NE(take_iw().find("      IFILE=    0"), std::string::npos);
}

}  // namespace
