// The block layer of the save files: positioning, the flush of the current buffer, the state
// line, the full file and the checks of the file number.
#include <array>

#include "save_file_fixture.hpp"

using namespace save_test;
using H = std::array<int, 3>;

namespace {

// Starts a record on file f with a one-word mask.
void start_record(int f, int mark2) {
    // The file must be made current before the mask goes out, because SCON04 takes no file number.
    // Nothing here is checked, so a caller that relies on the record having started tests
    // SAFE.IERR itself.
    SADM04(f);
    SCON04(std::array{0, mark2}, 1, std::array{13});
}

}  // namespace

// A block is NWSR = 16 words with a header of 3, which leaves 13 for data, so a store of exactly
// 13 words reaches the file without SDUM04. The headers read as kind, block number and words in
// use: 1 is a control block, 2 a data block and 0 an end block.
TEST_F(SaveFiles, StoreThatFillsTheBlockWritesItAtOnce) {
    start_with_save_files();
    for (int f : {1, 2}) {
        start_record(f, 1);
        STOR04(13, 0, 0, iota(1, 13), 0);
        ASSERT_EQ(SAFE.IERR, 0);
        EXPECT_EQ(headers(f), (std::vector<H>{{1, 0, 1}, {2, 1, 13}})) << f;
        // NDBR has already moved on to the block being filled, so the single word stored next
        // lands in data block 2. SDUM04 then writes that block part full, as {2, 2, 1}, and puts
        // the end block behind it.
        EXPECT_EQ(SAVE_FILE_STATE.NDBR, 2);
        STOR04(1, 0, 0, std::array{99}, 0);
        SDUM04();
        EXPECT_EQ(headers(f), (std::vector<H>{{1, 0, 1}, {2, 1, 13}, {2, 2, 1}, {0, 0, 0}})) << f;
        EXPECT_EQ(blocks(f)[2][3], 99);
    }
}

TEST_F(SaveFiles, StagedMdFileStoreIsBoundedByTheStagingArea) {
    start_with_save_files();
    // A file that takes only whole-sector transfers.
    int& code = SAFE.BUFFER_AREA(19 * 3 + io_packet::BLOCK_CODE);
    // The reference negates the word in the live packet of MD-file 4 (packets are 19 words long,
    // so three are skipped). NWSI02 then gives a negative size, and the last line of the test
    // turns the sign back.
    code = -code;
    ASSERT_LT(NWSI02(4), 0);
    int ipt = 1;
    MAWS02(4, ipt, 20, iota(1, 20));
    ASSERT_EQ(SAFE.IERR, 0);
    start_record(2, 1);
    // Sixteen words are the most this path takes. They exceed the 13 data words of one block, so
    // the record continues in a second one, and the stream must join both parts without a gap.
    STOR04(16, 4, 1, {}, 2);
    ASSERT_EQ(SAFE.IERR, 0);
    SDUM04();
    EXPECT_EQ(stream(2, 1), iota(1, 16));
    start_record(2, 2);
    take_iw();
    // One word more fails with -2. The MD-file holds 20 words, so the request does not run past
    // its data; only the staging limit can stop it.
    STOR04(17, 4, 1, {}, 2);
    EXPECT_EQ(SAFE.IERR, -2);
    EXPECT_TRUE(has_line(iw_lines(), " *** ERROR RETURN FROM STOR04 ***"));
    code = -code;
}

TEST_F(SaveFiles, MovingBackAndRewinding) {
    start_with_save_files();
    for (int f : {1, 2}) {
        start_record(f, 1);
        SDUM04();
        // A record without data leaves just its control block and end block, since the empty data
        // block between them is not written: 2 * 16 = 32 words. Moving back one block gives 16.
        ASSERT_EQ(position(f), 2 * NWSR) << f;
        TPMB04(f);
        EXPECT_EQ(SAFE.IERR, 0);
        EXPECT_EQ(position(f), NWSR) << f;
    }
    // A direct file is rewound by its position word; its high-water mark stays.
    const int hw = save_word(2, io_packet::SAVE_HIGH_WATER);
    EXPECT_EQ(hw, 2 * NWSR);
    TPRW04(2);
    EXPECT_EQ(save_word(2, io_packet::SAVE_KIND), 0);
    EXPECT_EQ(save_word(2, io_packet::SAVE_HIGH_WATER), hw);
    TPRW04(1);
    EXPECT_EQ(SAFE.IERR, 0);
    EXPECT_EQ(position(1), 0);
    // Both files read back the control block first.
    std::vector<int> buffer(NWSR, 0);
    for (int f : {1, 2}) {
        TPRD04(f, buffer);
        EXPECT_EQ(SAFE.IERR, 0);
        EXPECT_EQ((H{buffer[0], buffer[1], buffer[2]}), (H{1, 0, 1})) << f;
    }
}

// The cases run on one file and one buffer, so the expected block counts add up from row to row. A
// zero word count alone does not suppress the write: {2, 0, 0} is skipped but {0, 0, 0} goes out.
// Only a data block that holds words raises NDBR.
TEST_F(SaveFiles, FlushWritesOnlyWhatHoldsSomething) {
    start_with_save_files();
    SADM04(2);
    std::span<int> buffer = save_buffer(1);
    struct Case {
        H header;
        int blocks_after;
        int ndbr_after;
    };
    // An empty data block, a control block, a data block with data, an end block.
    const Case cases[] = {{{2, 0, 0}, 0, 0}, {{1, 0, 5}, 1, 0}, {{2, 1, 2}, 2, 1}, {{0, 0, 0}, 3, 1}};
    for (const Case& c : cases) {
        buffer[0] = c.header[0];
        buffer[1] = c.header[1];
        buffer[2] = c.header[2];
        CLOS04();
        ASSERT_EQ(SAFE.IERR, 0);
        EXPECT_EQ(static_cast<int>(blocks(2).size()), c.blocks_after);
        EXPECT_EQ(SAVE_FILE_STATE.NDBR, c.ndbr_after);
        // After each flush, even a skipped one, the buffer is again an empty data block carrying
        // the current NDBR, and IPPBUF points at word 4, the first after the header.
        EXPECT_EQ((H{buffer[0], buffer[1], buffer[2]}), (H{2, c.ndbr_after, 0}));
        EXPECT_EQ(SAVE_FILE_STATE.IPPBUF, 4);
    }
}

TEST_F(SaveFiles, StateLineOnlyFromPrintSwitchFour) {
    start_with_save_files();
    SADM04(1);
    SAFE.IPSWSA = 3;
    PRINT_SAVE_FILE_STATE(1);
    EXPECT_TRUE(take_iw().empty());
    SAFE.IPSWSA = 4;
    PRINT_SAVE_FILE_STATE(1);
    // The leading number is the argument of the call. The two buffers of 16 words start at 1 and
    // 17, and IPAID = 33 is the word just after them.
    EXPECT_EQ(iw_lines(), (std::vector<std::string>{"  1 ISFILE:  1 NWSR:   16 NWBLKH: 3 IPAID:   33 NDBR:   0 IPOBUF: 1 "
                                                    "IPPBUF:    4 IPBUF1:     1 NDWR1:    0 IPBUF2:    17 NDWR2:    0"}));
}

TEST_F(SaveFiles, DirectFileTakesItsAssignedBlocksAndNoMore) {
    start_with_save_files();
    // The limit counts words: 3 * 16 = 48. A fourth block would end at word 64, so it is refused
    // with -5 and neither the position nor the stored blocks change.
    save_word(2, io_packet::MXPHYS) = 3 * NWSR;
    SADM04(2);
    std::vector<int> block(NWSR, 7);
    for (int k = 1; k <= 3; ++k) {
        TPWT04(2, block);
        ASSERT_EQ(SAFE.IERR, 0) << k;
    }
    take_iw();
    TPWT04(2, block);
    EXPECT_EQ(SAFE.IERR, -5);
    EXPECT_EQ(position(2), 3 * NWSR);
    EXPECT_EQ(blocks(2).size(), 3u);
    const auto lines = iw_lines();
    const int indu = save_word(2, io_packet::INDU);
    char size_line[120];
    std::snprintf(size_line, sizeof size_line, "     SAVE FILE NO.   2   ON UNIT NO.%4d  IS TOO SMALL ( ASSIGNED WITH          48  WORDS)", indu);
    EXPECT_EQ(lines, (std::vector<std::string>{"", "", "", " *** ERROR RETURN FROM TPWT04 ***", "     ERROR FLAG = -5", "",
                                               "     ENTERING TPWT04 : ISFILE=  2", "", size_line, "",
                                               "            3  BLOCKS (          48  WORDS ) HAVE BEEN STORED ON THE FILE"}));
}

TEST_F(SaveFiles, FullFileLosesTheBlockAndMakesRoomForTheEndBlocks) {
    start_with_save_files();
    const int p = cd_values(20, iota(1, 30));
    struct Case {
        int assigned_blocks, words;
        const char* kind_line;
    };
    // With 13 data words per block, 10 words need one data block and 30 need three (13 + 13 + 4).
    // Two assigned blocks therefore hold the control block and the first data block, and the
    // overflow comes at the end block in the first case but at the second data block in the
    // second.
    const Case cases[] = {
        // The record's end block does not fit after its control and data block.
        {2, 10, "     THE ONE OR TWO LAST DATA BLOCKS OF THE PRESENT RECORD HAVE BEEN DESTROYED"},
        // The second data block does not fit: the record's end blocks take the places of the
        // control block and the first data block.
        {2, 30, "            0  DATA BLOCKS HAVE BEEN SAVED FOR THE PRESENT RECORD"},
        // Not even the control block fits.
        {0, 30, "     THE LAST DATA BLOCK OF THE PREVIOUS SAVED RECORD HAVE ALSO BEEN DESTROYED"},
    };
    for (const Case& c : cases) {
        SAFE.IERR = 0;
        // Clearing the position word starts each case at the beginning of the file; otherwise the
        // room left would depend on the case before it.
        save_word(2, io_packet::SAVE_KIND) = 0;
        save_word(2, io_packet::MXPHYS) = c.assigned_blocks * NWSR;
        SAFE.IPSWSA = 0;
        take_iw();
        SAVE04(2, std::array{0, 1}, 6, std::array{11, 0, 0, 20, p, c.words});
        EXPECT_EQ(SAFE.IERR, -1) << c.assigned_blocks;
        const auto lines = iw_lines();
        EXPECT_TRUE(has_line(lines, "     SAVE FILE IS TOO SMALL")) << c.assigned_blocks;
        EXPECT_TRUE(has_line(lines, c.kind_line)) << c.assigned_blocks;
        EXPECT_TRUE(has_line(lines, "     RECORD IS IN ERROR"));
    }
    // Checked once, after the case with no assigned space: two blocks are still expected on the
    // file.
    EXPECT_EQ(headers(2).size(), 2u);
}

TEST_F(SaveFiles, FlushFailurePrintsTheForcedStateLine) {
    start_with_save_files();
    save_word(2, io_packet::MXPHYS) = 0;
    SADM04(2);
    // Switch 1 is below the 4 at which the state line normally appears, so the line found below
    // was printed regardless of it. The switch must come back as 1 afterwards.
    SAFE.IPSWSA = 1;
    take_iw();
    SCON04(std::array{0, 1}, 1, std::array{13});
    EXPECT_EQ(SAFE.IERR, -1);
    EXPECT_EQ(SAFE.IPSWSA, 1);
    const auto lines = iw_lines();
    EXPECT_TRUE(has_line(lines, " *** ERROR RETURN FROM CLOS04 ***"));
    EXPECT_TRUE(has_line(lines, "     ERROR FLAG = -1"));
    // The leading -1 sets this line apart from an ordinary state print. NDWR1 = 1 is the mask
    // word, still counted in the buffer whose write failed.
    EXPECT_TRUE(has_line(lines, " -1 ISFILE:  2 NWSR:   16 NWBLKH: 3 IPAID:   33 NDBR:   0 IPOBUF: 1 IPPBUF:    4 "
                                "IPBUF1:     1 NDWR1:    1 IPBUF2:    17 NDWR2:    0"));
    EXPECT_TRUE(has_line(lines, "     THE LAST DATA BLOCK OF THE PREVIOUS SAVED RECORD HAVE ALSO BEEN DESTROYED"));
}

TEST_F(SaveFiles, FileNumbersOutsideTheSaveFilesFail) {
    start_with_save_files();
    std::vector<int> buffer(NWSR, 0);
    struct Case {
        const char* name;
        // The four routines differ in their arguments, so lambdas without captures bring them to
        // one pointer type; the rewind and the move back ignore the buffer.
        void (*call)(int, std::span<int>);
    };
    const Case cases[] = {
        {"TPWT04", [](int f, std::span<int> b) { TPWT04(f, b); }},
        {"TPRD04", [](int f, std::span<int> b) { TPRD04(f, b); }},
        {"TPRW04", [](int f, std::span<int>) { TPRW04(f); }},
        {"TPMB04", [](int f, std::span<int>) { TPMB04(f); }},
    };
    for (const Case& c : cases) {
        // The valid numbers are 1 and 2, so 0 and 3 test the nearest value on either side.
        for (int f : {0, 3}) {
            SAFE.IERR = 0;
            take_iw();
            c.call(f, buffer);
            EXPECT_EQ(SAFE.IERR, -1) << c.name << f;
            const auto lines = iw_lines();
            EXPECT_TRUE(has_line(lines, std::string(" *** ERROR RETURN FROM ") + c.name + " ***")) << c.name;
            EXPECT_TRUE(has_line(lines, "     ERROR FLAG = -1")) << c.name;
            char entering[64];
            std::snprintf(entering, sizeof entering, "     ENTERING %s : ISFILE=%3d", c.name, f);
            EXPECT_TRUE(has_line(lines, entering)) << c.name;
        }
    }
    SAFE.IERR = 0;
    take_iw();
    ICHK04(3);
    EXPECT_EQ(SAFE.IERR, -1);
    EXPECT_EQ(iw_lines(), (std::vector<std::string>{"", "", "", " *** ERROR RETURN FROM ICHK04 ***",
                                                    "     ISTAT = -1 ISFILE =  3"}));
}

namespace {
// Reports one word fewer than asked, 15 for a block of 16: a count that is positive and yet not a
// full transfer. The function below reports failure by a negative value instead.
int short_direct_write(int, int NW, std::span<int>, int, int) { return NW - 1; }
int failed_sequential_write(int, std::span<int>) { return -5002; }
}  // namespace

TEST_F(SaveFiles, ShortOrFailedWriteIsNeverSuccess) {
    start_with_save_files();
    const int p = cd_values(20, iota(1, 5));
    // File 2 is written through the direct routine and file 1 through the sequential one, so the
    // loop meets both kinds of failure.
    SAVE_FILE_TRANSFERS.IOUT00 = short_direct_write;
    SAVE_FILE_TRANSFERS.ITPO00 = failed_sequential_write;
    for (int f : {1, 2}) {
        SAFE.IERR = 0;
        SADM04(f);
        std::vector<int> block(NWSR, 0);
        TPWT04(f, block);
        EXPECT_LT(SAFE.IERR, 0) << f;
        // The position may advance only after a complete write, or later blocks would follow one
        // that was never stored.
        EXPECT_EQ(position(f), 0) << f;
        SAFE.IERR = 0;
        // The same failure must also come through SAVE04, which writes a whole record in one call.
        SAVE04(f, std::array{0, 1}, 6, std::array{11, 0, 0, 20, p, 5});
        EXPECT_LT(SAFE.IERR, 0) << f;
    }
}
