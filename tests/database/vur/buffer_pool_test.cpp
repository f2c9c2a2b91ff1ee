/*
 * Drives the buffer pool through reads, writes and lookups and compares its inner state with
 * positions worked out by hand. Most tests open a pool of a few buffers, put words on a file
 * directly or through the pool, and then inspect the chains, the hash slots and the words in front
 * of each buffer. A file is named by the position of the last word of its packet, 19, 38 or 57.
 * Everything lies in the one buffer area of SAFE, so the pool must be opened before a packet or
 * chain is touched. Words in a file count from 1, block offsets from 0.
 */
#include "database/vur/buffer_pool.hpp"

#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "database/vur/file_catalogue.hpp"
#include "database/vur/pool_flush.hpp"
#include "library_fixture.hpp"

namespace {

constexpr int NWR = 1024;

// A buffer at position v has the link to the next one at v - 1, its block offset at v, its owner
// at v + 1 and its use stamp at v + 2, with the data behind. The owner is the packet position:
// positive while the block is modified, negative while it matches the file, 0 when the buffer is
// free.
class Pool : public vur_test::Library {
protected:
    static int& area(long pos) { return SAFE.BUFFER_AREA(pos); }
    static int head() { return SAFE(59); }
    static int hash_size() { return area(head() + 1); }
    // The slots start three words behind the head, and the index is the offset plus the packet
    // position, modulo the table size. With the head at 570 and 293 slots, block 0 of file 19 uses
    // word 592.
    static int& slot_of(long block, int p) { return area(head() + 3 + (block + p) % hash_size()); }

    // Follows the links from a chain head until they lead back to it, the most recently used
    // buffer first. The same walk serves the packet of a file and the head of the free buffers.
    // The limit of 1000 ends it on a chain that loops without reaching the head.
    static std::vector<int> chain(int chain_head) {
        std::vector<int> members;
        for (int v = area(chain_head - 1); v != chain_head && members.size() < 1000; v = area(v - 1)) members.push_back(v);
        return members;
    }
    static int free_count() { return static_cast<int>(chain(head()).size()); }

    // The file of packet position p holds n words w(i) = base + i written straight to it.
    void fill_raw(int p, int n, int base) {
        std::vector<int32_t> words(static_cast<std::size_t>(n));
        std::iota(words.begin(), words.end(), base);
        int errnum = 0, done = 0;
        DaFileReadWrite(area(p - 19 + 7), 1, 0, n, words, errnum, done);
        ASSERT_EQ(done, n);
        // Nothing went through the pool, so the packet must be told by hand how far the file is
        // written and where it ends. Without this a read would not find the words.
        area(p - 19 + 1) = n;   // written extent
        area(p) = n;            // end pointer
    }

    int read(int p, int nw, std::vector<int>& out, int ipt) {
        // Filled with -77 first, so that words the read left alone can be told from data. ipt is a
        // copy here, and tests that follow the position call IBRD02 directly.
        out.assign(static_cast<std::size_t>(nw), -77);
        return IBRD02(p, nw, out, ipt);
    }
    int write(int p, std::vector<int> words, int ipt) { return IBWT02(p, static_cast<int>(words.size()), words, ipt); }
};

bool is_prime(int n) {
    for (int d = 2; d * d <= n; ++d)
        if (n % d == 0) return false;
    return n > 1;
}

TEST_F(Pool, SetUpOfTheProgramsLayout) {
    SAFE(58) = 568;
    SAFE.LENGT = 99991;
    SAFE.IPSWAL = 0;
    BUOP01();
    EXPECT_EQ(SAFE.IERR, 0);
    // The estimate, the table size and the buffers, each from its own arithmetic.
    const int q = (99991 - 571 - 199) / (NWR + 8);
    // q is 96 and 3q = 288 is even, so the search starts at 291, which is 3 times 97, and stops at
    // the prime 293. Starting odd and stepping by 2 skips the even numbers.
    int P = 3 * q % 2 == 0 ? 3 * q + 1 + 2 : 3 * q + 2;
    while (!is_prime(P)) P += 2;
    EXPECT_EQ(P, 293);
    EXPECT_EQ(SAFE(59), 570);
    EXPECT_EQ(area(571), 293);
    EXPECT_EQ(area(570), 0);
    // The last slot is word 865, and two link words come before the first buffer, which puts it at
    // 868.
    EXPECT_EQ(SAFE(58), 868);
    EXPECT_EQ(SAFE(61), 96);
    const std::vector<int> free = chain(570);
    ASSERT_EQ(free.size(), 96u);
    for (std::size_t j = 0; j < free.size(); ++j) EXPECT_EQ(free[j], 868 + static_cast<int>(j) * (NWR + 5));
    EXPECT_EQ(free.back() + NWR + 2, 99649);
    EXPECT_EQ(VUR_BUFFER_PARAMETERS(10), 1);
    const std::string iw = take_iw();
    EXPECT_NE(iw.find("     HASHING TABLE WITH    293 ENTRIES AT INDEX  570"), std::string::npos) << iw;
    EXPECT_NE(iw.find("     BUFFER AREA=   99123 BUFFER SIZE=  1024 NUMBER OF BUFFERS=   96"), std::string::npos) << iw;
}

TEST_F(Pool, TooSmallForThreeBuffers) {
    SAFE(58) = 58;
    // One word less than three buffers need: 3095 words remain where 3096 are required, so the
    // estimate drops to 2 and the set-up is refused.
    SAFE.LENGT = 58 + 3 + 199 + 3 * (NWR + 8) - 1;
    BUOP01();
    EXPECT_EQ(SAFE.IERR, -5);
    EXPECT_EQ(SAFE(58), 61);
    EXPECT_EQ(SAFE(61), 2);
    const std::string iw = take_iw();
    EXPECT_NE(iw.find(" *** ERROR RETURN FROM BUOP01 *** ERROR FLAG = -5"), std::string::npos) << iw;
    EXPECT_NE(iw.find("     Insufficient buffer area: LENGTH=  3355 NEXT=   61 LNGTBF= 1029"), std::string::npos) << iw;
}

TEST_F(Pool, ReadsAgainstTheEndPointerAndUnwrittenWords) {
    open_pool(30000);
    VUR_BUFFER_PARAMETERS.IZERO = -5;
    fill_raw(19, 512, 1);
    area(19) = 3000;   // end pointer beyond what the file holds
    std::vector<int> out;
    EXPECT_EQ(read(19, 2 * NWR, out, 1), 2 * NWR);
    for (int i = 0; i < 2 * NWR; ++i) ASSERT_EQ(out[static_cast<std::size_t>(i)], i < 512 ? i + 1 : -5) << i;
    int ipt = 2991;
    out.assign(10, 0);
    EXPECT_EQ(IBRD02(19, 10, out, ipt), 10);   // ends one word past the end pointer
    EXPECT_EQ(ipt, 3001);
    // Ten words from 2993 would end at 3002, behind the end pointer. The read is refused with -20
    // and the position stays where it was.
    ipt = 2993;
    EXPECT_EQ(IBRD02(19, 10, out, ipt), -20);
    EXPECT_EQ(ipt, 2993);
    EXPECT_NE(take_iw().find(" *** ERROR RETURN FROM IBRD02 ***\n     ERROR FLAG =-20"), std::string::npos);
}

TEST_F(Pool, PartialWritesReadTheBlockWholeBlocksDoNot) {
    open_pool(30000);
    fill_raw(19, NWR, 1000);
    START_TRANSFER_COUNT(1);
    // Only three words of the block are given, so the other 1021 must come from the file first, or
    // they would be lost when the block is written back.
    EXPECT_EQ(write(19, {-1, -2, -3}, 101), 3);
    EXPECT_EQ(area(1 + 5), NWR) << "the block was read first";
    START_TRANSFER_COUNT(20);
    std::vector<int> whole(NWR, 42);
    EXPECT_EQ(write(38, whole, 1), NWR);
    EXPECT_EQ(area(20 + 5), 0) << "a whole aligned block is not read";
    EXPECT_EQ(area(38), NWR);
    CLOS02();
    // The counter runs for both directions: nothing was read for this block, and the close adds
    // the 1024 words written.
    EXPECT_EQ(area(20 + 5), NWR);
    const std::vector<int32_t> f1 = raw_words(19, 0, NWR);
    for (int i = 0; i < NWR; ++i) ASSERT_EQ(f1[static_cast<std::size_t>(i)], i >= 100 && i < 103 ? 99 - i : 1000 + i) << i;
    EXPECT_EQ(raw_words(38, 0, NWR), std::vector<int32_t>(NWR, 42));
}

TEST_F(Pool, SkippedBlocksAreClearedOnlyWithLZERO) {
    open_pool(30000);
    VUR_BUFFER_PARAMETERS.IZERO = -9;
    EXPECT_EQ(write(19, {7}, 5 * NWR + 1), 1);
    // Six blocks are asked for, but only the five skipped ones are on the file, filled with IZERO.
    // The sixth still waits in its buffer.
    EXPECT_EQ(raw_words(19, 0, 6 * NWR), std::vector<int32_t>(5 * NWR, -9));
    const std::vector<int> used = chain(19);
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(area(used[0]), 5 * NWR);
    EXPECT_EQ(area(used[0] + 1), 19) << "block 5 stays modified";
    EXPECT_EQ(area(19), 5 * NWR + 1);

    int off = 0;
    IDHS00("LZERO", off, 1);
    EXPECT_EQ(write(38, {7}, 5 * NWR + 1), 1);
    EXPECT_TRUE(raw_words(38, 0, 6 * NWR).empty());
}

TEST_F(Pool, SharedSlotsAndTheirRepairByTheChainSearch) {
    open_pool(5430);   // five buffers
    ASSERT_EQ(SAFE(61), 5);
    const int P = hash_size();
    // Offsets 0 and P * 1024 differ by a multiple of the table size, so both blocks fall on the
    // same slot. The end pointer is set far enough for the second one to be readable.
    area(19) = (P + 1) * NWR;
    std::vector<int> out;
    ASSERT_EQ(read(19, 1, out, 1), 1);
    ASSERT_EQ(read(19, 1, out, P * NWR + 1), 1);
    // A negative slot counts the buffers that share it instead of pointing to one. The lookup must
    // then search the chain of the file.
    EXPECT_EQ(slot_of(0, 19), -2);
    int w = 1;   // a lookup of one word
    const int first = IBTS02(19, 0, 0, w);
    w = 1;
    const int second = IBTS02(19, P * NWR, 0, w);
    EXPECT_GT(first, 0);
    EXPECT_GT(second, 0);
    EXPECT_NE(first, second);
    // Fill the pool from another file until the oldest of the two is stolen.
    area(38) = 10 * NWR;
    // Three buffers are free, so the fourth read has to take one that is in use.
    for (int b = 0; b < 4; ++b) ASSERT_EQ(read(38, 1, out, b * NWR + 1), 1);
    EXPECT_EQ(area(first + 1), -38) << "the older buffer was taken";
    EXPECT_EQ(slot_of(0, 19), -1);
    w = 1;
    // The slot was left at -1, one sharer whose position is not known there. The search finds the
    // buffer and puts its position back into the slot.
    EXPECT_EQ(IBTS02(19, P * NWR, 0, w), second);
    EXPECT_EQ(slot_of(0, 19), second);
    SAFE.IERR = 0;
    HCHK02();
    EXPECT_EQ(SAFE.IERR, 0);
}

TEST_F(Pool, VictimIsTheOldestOfTheFirstBufferAndTheChainTails) {
    open_pool(5430);
    std::vector<int> out;
    area(19) = area(38) = area(57) = 10 * NWR;
    ASSERT_EQ(read(19, 1, out, 1), 1);            // first buffer, file 1
    ASSERT_EQ(write(38, {5, 6}, 1), 2);          // file 2, modified
    ASSERT_EQ(read(57, 1, out, 1), 1);            // file 3
    ASSERT_EQ(read(19, 1, out, NWR + 1), 1);
    ASSERT_EQ(read(38, 1, out, NWR + 1), 1);
    ASSERT_EQ(free_count(), 0);
    const int first = SAFE(58);
    const int tail2 = area(38 - 2);
    const int tail3 = area(57 - 2);
    ASSERT_EQ(area(tail2), 0);
    // Equal stamps keep the earlier candidate (the first buffer).
    area(first + 2) = 3;
    area(tail2 + 2) = 3;
    area(tail3 + 2) = 4;
    EXPECT_EQ(IBGT02(19, 2 * NWR, 0, 0), first);
    // Enters the taken buffer by hand as an unmodified block of file 19, so that the next search
    // for a victim finds the pool in order.
    area(first) = 2 * NWR;
    area(first + 1) = -19;
    slot_of(2 * NWR, 19) = first;
    // Now the modified block 0 of file 2 is the oldest: it is written before it is taken.
    area(first + 2) = 50;
    area(tail2 + 2) = 2;
    EXPECT_TRUE(raw_words(38, 0, 2).empty());
    EXPECT_EQ(IBGT02(57, 3 * NWR, 0, 0), tail2);
    EXPECT_EQ(raw_words(38, 0, 2), (std::vector<int32_t>{5, 6}));
}

TEST_F(Pool, LongAlignedRunsBypassThePool) {
    open_pool(5430);
    fill_raw(19, 20 * NWR, 0);
    // Block 3 modified in the pool, block 5 an unmodified copy.
    ASSERT_EQ(write(19, {-1, -2, -3, -4, -5}, 3 * NWR + 1), 5);
    std::vector<int> out;
    ASSERT_EQ(read(19, 1, out, 5 * NWR + 1), 1);
    // 20000 words are 19 whole blocks and 544 words of the next. The whole blocks go directly to
    // the caller, but block 3 is newer in its buffer than on the file, so its five changed words
    // must appear in the result.
    ASSERT_EQ(read(19, 20000, out, 1), 20000);
    for (int i = 0; i < 20000; ++i) {
        const int expected = i >= 3 * NWR && i < 3 * NWR + 5 ? -(i - 3 * NWR + 1) : i;
        ASSERT_EQ(out[static_cast<std::size_t>(i)], expected) << i;
    }
    EXPECT_EQ(free_count(), SAFE(61) - 3) << "the direct read took one buffer, for the last part block";

    // A direct write drops the later buffered blocks unwritten; a buffered first block takes
    // its words in the buffer.
    ASSERT_EQ(read(19, 1, out, 1), 1);
    std::vector<int> run(20 * NWR, 8);
    ASSERT_EQ(write(19, run, 1), 20 * NWR);
    EXPECT_EQ(free_count(), SAFE(61) - 1);
    const std::vector<int> used = chain(19);
    ASSERT_EQ(used.size(), 1u);
    EXPECT_EQ(area(used[0]), 0);
    EXPECT_EQ(area(used[0] + 1), 19);
    const std::vector<int32_t> on_file = raw_words(19, 0, 20 * NWR);
    EXPECT_EQ(on_file[0], 0) << "block 0 waits in its buffer";
    EXPECT_EQ(on_file[3 * NWR], 8) << "the dropped modified block was not written back";
    EXPECT_EQ(on_file[20 * NWR - 1], 8);
}

TEST_F(Pool, WriteBehindOfTheOldestModifiedBuffer) {
    open_pool(30000);
    int on = 1;
    IDHS00("LASY", on, 1);
    area(19) = 10 * NWR;
    std::vector<int> out;
    ASSERT_EQ(write(19, {10}, 1), 1);
    ASSERT_EQ(write(19, {11}, NWR + 1), 1);        // block 0 goes to the file behind the write
    ASSERT_EQ(write(19, {12}, 2 * NWR + 1), 1);    // which is finished first
    ASSERT_EQ(read(19, 1, out, 1), 1);             // chain: block 0, 2, 1; block 1 goes behind
    const int b1 = -area(12);   // the pending mark in packet word 12
    ASSERT_GT(b1, 0);
    EXPECT_EQ(area(b1), NWR);
    EXPECT_EQ(chain(19).size(), 2u) << "the buffer is out of its chain while its write is pending";
    EXPECT_EQ(raw_words(19, NWR, 1), std::vector<int32_t>{11});
    // The buffer before it in the chain moves to the head before the write is finished.
    ASSERT_EQ(read(19, 1, out, 2 * NWR + 1), 1);
    // The check first finishes the pending write: the mark in word 12 is cleared and the buffer,
    // now unmodified, returns to the end of the chain although its former neighbour has moved to
    // the front.
    HCHK02();
    EXPECT_EQ(SAFE.IERR, 0);
    EXPECT_EQ(area(12), 0);
    EXPECT_EQ(area(b1 + 1), -19);
    const std::vector<int> members = chain(19);
    ASSERT_EQ(members.size(), 3u);
    EXPECT_EQ(area(members[0]), 2 * NWR);
    EXPECT_EQ(area(members[1]), 0);
    EXPECT_EQ(members[2], b1);
}

TEST_F(Pool, UseStampsAreHalvedBeforeTheCounterOverflows) {
    open_pool(5430);
    area(19) = 10 * NWR;
    std::vector<int> out;
    // The first three reads are stamped 2147483645 to 2147483647, the largest int. Before the
    // fourth, all stamps and the counter are halved. Two stamps become equal by the rounding, but
    // none changes its order, so the oldest buffer is still found.
    VUR_BUFFER_PARAMETERS(10) = 2147483645;
    for (int b = 0; b < 4; ++b) ASSERT_EQ(read(19, 1, out, b * NWR + 1), 1);
    std::vector<int> stamps;
    for (int v : chain(19)) stamps.insert(stamps.begin(), area(v + 2));
    EXPECT_EQ(stamps, (std::vector<int>{1073741822, 1073741823, 1073741823, 1073741824}));
    EXPECT_EQ(VUR_BUFFER_PARAMETERS(10), 1073741825);
    // The oldest is still the one taken when the pool is full.
    const int oldest = chain(19).back();
    ASSERT_EQ(read(19, 1, out, 4 * NWR + 1), 1);
    ASSERT_EQ(read(38, 1, out, 1), 1);
    EXPECT_EQ(area(oldest + 1), -38);
}

TEST_F(Pool, ConsistencyCheck) {
    open_pool(5430);
    std::vector<int> out;
    area(19) = area(38) = 10 * NWR;
    ASSERT_EQ(read(19, 1, out, 1), 1);
    ASSERT_EQ(read(38, 1, out, 1), 1);
    take_iw();
    HCHK02();
    EXPECT_EQ(SAFE.IERR, 0);
    const std::string iw = take_iw();
    EXPECT_NE(iw.find("     Active entries         2\n"), std::string::npos) << iw;
    EXPECT_NE(iw.find("     Free Buffers           3\n"), std::string::npos) << iw;

    const int v1 = chain(19)[0];
    const int v2 = chain(38)[0];
    slot_of(0, 19) = v2;
    HCHK02();
    EXPECT_EQ(SAFE.IERR, -255);
    EXPECT_NE(take_iw().find(" HCHK02 Undetected error in hashing table."), std::string::npos);

    // The first damage is repaired and the flag cleared, so that the second result comes from the
    // looped chain alone.
    SAFE.IERR = 0;
    slot_of(0, 19) = v1;
    area(v1 - 1) = v1;   // the chain loops on its buffer
    HCHK02();
    EXPECT_EQ(SAFE.IERR, -204);
    EXPECT_NE(take_iw().find("     CHAIN OF BUFFERS IS LINKED IN LOOP. N:"), std::string::npos);
}

}  // namespace
