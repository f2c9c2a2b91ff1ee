/*
 * Checks how modified buffers get from the pool to the files. FLSH02 writes back one file and
 * leaves its buffers attached to it, while CLOS02 writes back what is pending and returns the
 * buffers to the free ring. The tests write through the MD transfers, flush or close, and then
 * compare raw_words(), the content of the file itself, with a model. Buffers hang in rings that
 * start at a file's packet or at the free head SAFE(59), and chain() walks such a ring to show
 * where they went.
 */
#include "database/vur/pool_flush.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <numeric>
#include <string>
#include <vector>

#include "database/vur/buffer_pool.hpp"
#include "database/vur/md_transfers.hpp"
#include "library_fixture.hpp"

namespace {

constexpr int NWR = 1024;

// Packs the first four characters in memory order, so the text reads correctly in the file
// whatever the byte order. The argument needs at least four characters.
int text_word(const char* four) {
    int w = 0;
    std::memcpy(&w, four, 4);
    return w;
}

class Flush : public vur_test::Library {
protected:
    static int& area(long pos) { return SAFE.BUFFER_AREA(pos); }
    // Collects the ring that starts at chain_head. The link of an element stands in the word
    // before it, and the last one points back to the head, so an empty ring is a head that points
    // to itself. The limit of 1000 ends the walk when a damaged ring never returns.
    static std::vector<int> chain(int chain_head) {
        std::vector<int> members;
        for (int v = area(chain_head - 1); v != chain_head && members.size() < 1000; v = area(v - 1)) members.push_back(v);
        return members;
    }

    // The first control records of a file opened by the start: "SCRATCH" (end pointer in word 5),
    // then "IEND".
    std::vector<int32_t> write_scratch_chain(int f) {
        // Word 5 starts at zero, so the end pointer found there later must come from the flush.
        std::vector<int32_t> chain_words = {2051, text_word("SCRA"), text_word("TCH "), 6, 0, 1001, 1, 0, 0,
                                            2051, text_word("IEND"), text_word("    "), 5, 0};
        int ipt = 1;
        MAWS02(f, ipt, static_cast<int>(chain_words.size()), chain_words);
        EXPECT_EQ(SAFE.IERR, 0);
        return chain_words;
    }
};

TEST_F(Flush, WritesModifiedBuffersBackAndRefreshesTheEndPointer) {
    open_pool(30000);
    std::vector<int32_t> model = write_scratch_chain(1);
    // The 14 control words are followed by a gap up to word 1024 that is never written and must
    // read as zeros.
    model.resize(NWR, 0);
    std::vector<int> data(3000);
    std::iota(data.begin(), data.end(), 500);
    int ipt = NWR + 1;
    MAWI02(1, ipt, 3000, data);
    model.insert(model.end(), data.begin(), data.end());
    ASSERT_EQ(area(19), NWR + 3000);
    EXPECT_TRUE(raw_words(19, 0, 10).empty()) << "nothing on the file before the flush";
    FLSH02(1);
    EXPECT_EQ(SAFE.IERR, 0);
    // The flush itself puts the end pointer, 1024 + 3000 = 4024, into word 5 of the file.
    model[4] = NWR + 3000;
    EXPECT_EQ(raw_words(19, 0, NWR + 3000), model);
    const std::vector<int> buffers = chain(19);
    // 4024 words need four buffers of 1024.
    EXPECT_EQ(buffers.size(), 4u) << "the buffers stay in the pool";
    // After the flush the word behind the link position holds the file's packet position 19 with a
    // minus sign.
    for (int v : buffers) EXPECT_EQ(area(v + 1), -19);
}

TEST_F(Flush, RefusesAControlRecordLongerThanItsBuffer) {
    open_pool(30000);
    // Word 4 announces a record of 5000 words, more than the 1024 the control record buffer takes.
    // The flush must stop before anything reaches the file.
    std::vector<int32_t> chain_words = {2051, text_word("SCRA"), text_word("TCH "), 5000, 0, 1001};
    int ipt = 1;
    MAWS02(1, ipt, 6, chain_words);
    FLSH02(1);
    EXPECT_EQ(SAFE.IERR, -1);
    const std::string iw = take_iw();
    EXPECT_NE(iw.find(" *** ERROR: CONTROL_RECORD_BUFFER exceeds its limit of 1024 words"), std::string::npos) << iw;
    EXPECT_NE(iw.find(" *** ERROR RETURN FROM FLSH02 ***\n     ERROR FLAG = -1"), std::string::npos) << iw;
    EXPECT_TRUE(raw_words(19, 0, 10).empty());

    SAFE.IERR = 0;
    // Number 4 is not in use here, and that is refused with the same flag.
    FLSH02(4);
    EXPECT_EQ(SAFE.IERR, -1);
    EXPECT_NE(take_iw().find(" *** ERROR RETURN FROM FLSH02 ***"), std::string::npos);
}

TEST_F(Flush, AFailedCommitIsAnIncompleteWriteBack) {
    // Writes to this Linux device fail with "no space left", which gives a commit error without
    // filling a disk.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    open_pool(30000);
    int mxphys = 0, istat = 2;
    // The packet starts at word 58, so area(58 + 13) is its word 14, and it ends at 76 = 19 * 4,
    // which makes it file 4.
    ASSERT_EQ(ICAT00(58, 64, mxphys, 14, "/dev/full", istat, 2), 0);
    packets.push_back(58);
    area(58 + 13) = -64;   // a direct-transfer file: only the commit is left to do
    area(58 + 14) = mxphys;
    area(58 + 15) = 58;
    SAFE(62) = 4;
    FLSH02(4);
    EXPECT_EQ(SAFE.IERR, -2);
    EXPECT_NE(take_iw().find(" *** ERROR RETURN FROM FLSH02 ***\n     ERROR FLAG = -2"), std::string::npos);
}

TEST_F(Flush, EmptyingThePool) {
    open_pool(30000);
    // SAFE(61) is the number of buffers and SAFE(59) the head of the free ring. With nothing in
    // use, the ring holds that many members.
    const int buffers = SAFE(61);
    const int head = SAFE(59);
    area(head + 3 + 5) = 123;   // a stale slot
    CLOS02();
    EXPECT_EQ(SAFE.IERR, 0);
    EXPECT_EQ(area(head + 3 + 5), 0);
    EXPECT_EQ(static_cast<int>(chain(head).size()), buffers);

    std::vector<int> data(5000);
    std::iota(data.begin(), data.end(), 1);
    int ipt = 1;
    MAWI02(1, ipt, 5000, data);
    // Starting at 301 leaves words 1 to 300 unwritten but below the end pointer 400, so the read
    // of words 1 to 10 is allowed.
    ipt = 301;
    MAWI02(2, ipt, 100, data);
    std::vector<int> back(10);
    ipt = 1;
    MARI02(2, ipt, 10, back);
    CLOS02();
    EXPECT_EQ(SAFE.IERR, 0);
    EXPECT_EQ(raw_words(19, 0, 5000), std::vector<int32_t>(data.begin(), data.end()));
    const std::vector<int32_t> two = raw_words(38, 0, NWR);
    // Word 301 of the file has index 300 in the vector.
    EXPECT_EQ(std::vector<int32_t>(two.begin() + 300, two.begin() + 400), std::vector<int32_t>(data.begin(), data.begin() + 100));
    EXPECT_EQ(static_cast<int>(chain(head).size()), buffers);
    EXPECT_TRUE(chain(19).empty());
    take_iw();
    HCHK02();
    EXPECT_EQ(SAFE.IERR, 0);
    const std::string iw = take_iw();
    EXPECT_NE(iw.find("     Active entries         0\n"), std::string::npos) << iw;
    // The count is right-aligned in six columns, so the padding depends on its number of digits.
    EXPECT_NE(iw.find("     Free Buffers      " + std::string(6 - std::to_string(buffers).size(), ' ') +
                      std::to_string(buffers) + "\n"),
              std::string::npos)
        << iw;
}

TEST_F(Flush, ExtraTransferPackets) {
    open_pool(30000);
    const int v = ALLOCATE_TRANSFER_PACKET(19);
    // The copy takes the last 19 words of the area, 29982 to 30000, and v is its last word. Word k
    // is therefore at v - 19 + k.
    ASSERT_EQ(v, 30000);
    for (int k = 1; k <= 16; ++k) {
        if (k != 11) {
            EXPECT_EQ(area(v - 19 + k), area(k)) << k;
        }
    }
    // Word 11 is not copied but starts at zero; IARL02 later returns whatever it holds.
    EXPECT_EQ(area(v - 8), 0);
    EXPECT_EQ(area(18), v) << "linked right after the file's packet";
    EXPECT_EQ(area(v - 2), 19);
    EXPECT_EQ(ALLOCATE_TRANSFER_PACKET(19), v - 19) << "the slot is taken";
    area(v - 8) = 77;
    area(v) = 5000;
    // Releasing the copy returns its word 11, hands its end pointer to the file and takes it out
    // of the ring, so the file's packet links straight to the second copy.
    EXPECT_EQ(IARL02(v), 77);
    EXPECT_EQ(area(19), 5000) << "the file's end pointer takes the copy's";
    EXPECT_EQ(area(v - 2), 0);
    EXPECT_EQ(area(v - 1), 0);
    EXPECT_EQ(area(18), v - 19);

    area(v - 19 - 2) = v - 19;   // a copy whose previous link points to itself
    EXPECT_EQ(IARL02(v - 19), -1);
    EXPECT_NE(take_iw().find("     Pointer error in chain of I/O packets. INDX="), std::string::npos);
}

// An extended area carved out of the unused tail of BUFFER_AREA.
constexpr int EXTENDED_FIRST_WORD = 20000;
bool released = false;
// Byte distance from word 1 of BUFFER_AREA: 4 * 19999 = 79996 leads to word 20000, well clear of a
// pool of 8000 words.
int provider_offset = 4 * (EXTENDED_FIRST_WORD - 1);

void tail_allocate(std::int64_t, const int&, int& offset) { offset = provider_offset; }
void tail_release(const int&, int) { released = true; }

TEST_F(Flush, ExtendedAreaBuffersAreUsedAndEmptied) {
    EXTENDED_AREA_PROVIDER = {tail_allocate, tail_release};
    provider_offset = 4 * (EXTENDED_FIRST_WORD - 1);
    VUR_BUFFER_PARAMETERS.NBYIN = 4;
    // Room for five buffers of 1024 words with 5 words of overhead apiece, plus 10 spare words.
    VUR_BUFFER_PARAMETERS.LENEXT = 5 * (NWR + 5) + 10;
    open_pool(8000);
    // The main area of 8000 words gives 7 buffers, since 8 * 1029 = 8232 would not fit, and the
    // extended area gives 5.
    EXPECT_EQ(SAFE(61), 7 + 5);
    EXPECT_EQ(area(SAFE(59)), EXTENDED_FIRST_WORD + 2);

    // Twelve buffers' worth of data forces the whole pool into use, the extended part included.
    std::vector<int> data(12 * NWR);
    std::iota(data.begin(), data.end(), 7);
    int ipt = 1;
    MAWI02(1, ipt, static_cast<int>(data.size()), data);
    ASSERT_EQ(SAFE.IERR, 0);
    int extended = 0;
    for (int v : chain(19)) extended += v > EXTENDED_FIRST_WORD;
    EXPECT_EQ(extended, 5);
    CLOS02();
    EXPECT_EQ(SAFE.IERR, 0);
    EXPECT_EQ(raw_words(19, 0, 12 * NWR), std::vector<int32_t>(data.begin(), data.end()));
    EXPECT_EQ(static_cast<int>(chain(SAFE(59)).size()), 12);
}

TEST_F(Flush, ExtendedAreaRefusals) {
    // A negative offset is refused and the area is given back. In the second case 1025 words, or
    // 4100 bytes, are fewer than the 1029 one buffer needs, and no release is expected.
    struct Case {
        int offset, lenext;
        std::string line;
        bool release;
    } cases[] = {
        {-4096, 5 * (NWR + 5), "     OFFSET IS NEGATIVE.", true},
        {4 * (EXTENDED_FIRST_WORD - 1), NWR + 1, "     REQUESTED BYTES:      4100  GRANTED BYTES:      4100", false},
    };
    for (const Case& c : cases) {
        // The state and the flag are global, so one case would otherwise carry over into the next.
        EXTENDED_AREA_STATE = ExtendedAreaState{};
        EXTENDED_AREA_PROVIDER = {tail_allocate, tail_release};
        released = false;
        provider_offset = c.offset;
        VUR_BUFFER_PARAMETERS.NBYIN = 4;
        VUR_BUFFER_PARAMETERS.LENEXT = c.lenext;
        SAFE(58) = 58;
        SAFE.LENGT = 8000;
        BUOP01();
        // A refusal is a warning, not an error: the pool still opens with the 7 buffers of the
        // main area.
        EXPECT_EQ(SAFE(61), 7);
        EXPECT_EQ(released, c.release);
        const std::string iw = take_iw();
        EXPECT_NE(iw.find("   * WARNING FROM BUOP01 * EXTENDED BUFFER AREA NOT ALLOCATED.\n" + c.line), std::string::npos)
            << iw;
    }
}

}  // namespace
