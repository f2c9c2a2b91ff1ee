// Saving marked records: the blocks each call leaves on a sequential and a direct-access save
// file, read back from the files' bytes.
#include <array>

#include "save_file_fixture.hpp"

using namespace save_test;
using H = std::array<int, 3>;

// Saves two records to each file and checks the block headers, the data and the position after
// each call. A block has 16 words, 3 of them header, which leaves 13 for data; the third header
// word of a data block is the number of words it holds.
TEST_F(SaveFiles, FreeRecordsGiveTheSameBlocksOnBothFileKinds) {
    start_with_save_files();
    const int p1 = cd_values(20, iota(101, 10));
    const int p2 = cd_values(20, iota(201, 30));
    std::vector<std::vector<int>> streams;
    for (int f : {1, 2}) {
        SAVE04(f, std::array{0, 1}, 6, std::array{11, 0, 0, 20, p1, 10});
        ASSERT_EQ(SAFE.IERR, 0);
        // Control block with marks 0 and 1, one data block of 11 words (the kind word and 10
        // values), then two end blocks.
        EXPECT_EQ(headers(f), (std::vector<H>{{1, 0, 1}, {2, 1, 11}, {0, 0, 0}, {0, 0, 0}})) << f;
        const Block control = blocks(f)[0];
        // After the 3 header words the control block holds the mask length and then the mask
        // itself.
        EXPECT_EQ(control[3], 6);
        EXPECT_EQ(std::vector<int>(control.begin() + 4, control.begin() + 10), (std::vector<int>{11, 0, 0, 20, p1, 10}));
        std::vector<int> first{11};
        for (int v : iota(101, 10)) first.push_back(v);
        EXPECT_EQ(stream(f, 1), first);
        // Four blocks are written but the position is after the third, so the next record
        // overwrites the second end block.
        EXPECT_EQ(position(f), 3 * NWSR) << f;

        SAVE04(f, std::array{0, 2}, 6, std::array{11, 0, 0, 20, p2, 30});
        ASSERT_EQ(SAFE.IERR, 0);
        // The new control block stands at index 3, where the second end block was. Its 31 words,
        // the kind word and 30 values, fill blocks of 13, 13 and 5.
        EXPECT_EQ(headers(f), (std::vector<H>{{1, 0, 1}, {2, 1, 11}, {0, 0, 0}, {1, 0, 2}, {2, 1, 13}, {2, 2, 13},
                                              {2, 3, 5}, {0, 0, 0}, {0, 0, 0}}))
            << f;
        std::vector<int> second{11};
        for (int v : iota(201, 30)) second.push_back(v);
        // Index 4 is the first data block of the second record.
        EXPECT_EQ(stream(f, 4), second);
        EXPECT_EQ(position(f), 8 * NWSR) << f;
        streams.push_back(stream(f, 1));
    }
    EXPECT_EQ(streams[0], streams[1]);
}

TEST_F(SaveFiles, SaveEndsWithTheFinishedLine) {
    start_with_save_files();
    const int p = cd_values(20, iota(1, 3));
    // The finished line is expected even with the print switch at 0.
    SAFE.IPSWSA = 0;
    SAVE04(2, std::array{0, 7}, 6, std::array{11, 0, 0, 20, p, 3});
    EXPECT_EQ(SAFE.IERR, 0);
    const auto lines = iw_lines();
    EXPECT_TRUE(has_line(lines, "     FINISHED SAVING OF RECORD WITH MARK(1)=     0 MARK(2)=     7"));
    EXPECT_FALSE(has_text(lines, "RECORD IS IN ERROR"));
}

TEST_F(SaveFiles, MdFileGroups) {
    start_with_save_files();
    // MD-file 3 holds words 1..40.
    int ipt = 1;
    MAWS02(3, ipt, 40, iota(1, 40));
    ASSERT_EQ(SAFE.IERR, 0);
    // The offset 19 * 2 passes over the packets of files 1 and 2 to reach that of file 3. This is
    // a reference, so assigning to it changes the packet itself, and the old value must be put
    // back before the next save.
    int& level = SAFE.BUFFER_AREA(19 * 2 + io_packet::LEVEL);
    const int kept = level;

    // A file of double-precision values: 5 values are 10 words from value 2 (word 3) on.
    level = 1002;
    ASSERT_EQ(MDPR02(3), 2);
    // Value 2 starts at word (2 - 1) * 2 + 1 = 3, and 5 values take 10 words, so words 3 to 12
    // follow the kind word 12.
    SAVE04(1, std::array{0, 1}, 6, std::array{12, 0, 0, 3, 2, 5});
    ASSERT_EQ(SAFE.IERR, 0);
    std::vector<int> expected{12};
    for (int v : iota(3, 10)) expected.push_back(v);
    EXPECT_EQ(stream(1, 1), expected);
    level = kept;

    // A negative file number lists the group in the control block and stores only the kind word.
    SAVE04(-2, std::array{0, 1}, 6, std::array{12, 0, 0, 3, 1, 5});
    ASSERT_EQ(SAFE.IERR, 0);
    const Block control = blocks(2)[0];
    EXPECT_EQ(std::vector<int>(control.begin() + 4, control.begin() + 10), (std::vector<int>{12, 0, 0, 3, 1, 5}));
    EXPECT_EQ(stream(2, 1), std::vector<int>{12});
}

TEST_F(SaveFiles, WrongArgumentsWriteNothing) {
    start_with_save_files();
    SAFE.NELTYP = 2;
    struct Case {
        int isfile, mark1, nmask;
    };
    // Mask lengths just outside 1 to 100, file numbers 0, 3 and -3, and first marks beyond the 2
    // element types set above, with either sign.
    const Case cases[] = {{1, 0, 0}, {1, 0, 101}, {0, 0, 6}, {3, 0, 6}, {-3, 0, 6}, {2, 3, 6}, {2, -3, 6}};
    // Holds 101 words so that the longest NMASK still lies within the vector.
    const std::vector<int> mask(101, 11);
    for (const Case& c : cases) {
        SAFE.IERR = 0;
        take_iw();
        SAVE04(c.isfile, std::array{c.mark1, 1}, c.nmask, mask);
        EXPECT_EQ(SAFE.IERR, -2) << c.isfile << " " << c.mark1 << " " << c.nmask;
        const auto lines = iw_lines();
        EXPECT_TRUE(has_line(lines, " *** ERROR RETURN FROM SAVE04 ***"));
        EXPECT_TRUE(has_line(lines, "     ERROR FLAG = -2"));
        EXPECT_TRUE(has_text(lines, "     ENTERING SAVE04 : ISFILE="));
        // IMASK 0 means that no mask group had been started when the call was refused.
        EXPECT_TRUE(has_line(lines, "     IMASK=   0"));
    }
    EXPECT_TRUE(blocks(1).empty());
    EXPECT_TRUE(blocks(2).empty());
}

TEST_F(SaveFiles, ProgramStartWithoutSaveFilesRefusesTheSeaSave) {
    // Plain start() is used here, without the save files the other tests set up, and the reset
    // puts the layer in its initial state.
    start();
    RESET_SAVE_FILE_LAYER();
    take_iw();
    SAVE04(3, std::array{0, 1}, 6, std::array{12, 0, 0, 5, 1, 100});
    EXPECT_EQ(SAFE.IERR, -2);
    // The whole output is compared, so the blank lines count too, and the text from the start has
    // to be taken away first.
    EXPECT_EQ(iw_lines(), (std::vector<std::string>{"", "", "", " *** ERROR RETURN FROM SAVE04 ***", "     ERROR FLAG = -2",
                                                    "     ENTERING SAVE04 : ISFILE=  3 MARK=       0       1 NMASK=   6 MASK=",
                                                    "        12         0         0         5         1       100",
                                                    "     IMASK=   0"}));
}

TEST_F(SaveFiles, UnknownMaskKindsEndTheRecord) {
    start_with_save_files();
    const int p = cd_values(20, iota(1, 4));
    struct Case {
        std::vector<int> mask;
        // Position, counted from 1, of the first word of the group that is refused: 7 when a
        // complete 6-word group comes before it.
        int imask;
    };
    const Case cases[] = {
        {{9, 0, 0, 20, p, 4}, 1},
        {{14, 0, 0, 20, p, 4}, 1},
        // A 6-word group with only 4 or 5 words left of the mask.
        {{11, 0, 0, 20, p, 4, 11, 0, 0, 20}, 7},
        {{11, 0, 0, 20, p, 4, 11, 0, 0, 20, p}, 7},
    };
    // Index of the control block of the current record, as all four cases write to the same file
    // one after another.
    std::size_t start = 0;
    for (const Case& c : cases) {
        SAFE.IERR = 0;
        take_iw();
        SAVE04(2, std::array{0, 1}, static_cast<int>(c.mask.size()), c.mask);
        EXPECT_EQ(SAFE.IERR, -3);
        const auto lines = iw_lines();
        EXPECT_TRUE(has_line(lines, " *** ERROR RETURN FROM SAVE04 ***"));
        char imask[32];
        std::snprintf(imask, sizeof imask, "     IMASK=%4d", c.imask);
        EXPECT_TRUE(has_line(lines, imask)) << imask;
        const auto h = headers(2);
        // Even a refused record has a control block and two end blocks.
        ASSERT_GE(h.size(), start + 3);
        EXPECT_EQ(h[start][0], 1);
        EXPECT_EQ(h[h.size() - 1], (H{0, 0, 0}));
        EXPECT_EQ(h[h.size() - 2], (H{0, 0, 0}));
        // The next record begins on the last end block, hence size less 1.
        start = h.size() - 1;
    }
}

TEST_F(SaveFiles, ElementTypeTableEntries) {
    start_with_save_files();
    SAFE.NELTYP = 3;
    SAFE.NWTYPE = 14;
    // Entries of types 1 to 3 in CD array 11: 0 (nothing), 5 (a list), -9 (a type out of range).
    std::vector<int> table(42, 0);
    table[14] = 5;
    table[28] = -9;
    cd_values(11, table);
    struct Case {
        int mark1, code;
    };
    // A negative first mark selects the element type by its absolute value. The list entry of type
    // 2 gives -3, the out-of-range entry of type 3 gives -4.
    for (const Case& c : {Case{-2, -3}, Case{-3, -4}}) {
        SAFE.IERR = 0;
        SAVE04(1, std::array{c.mark1, 1}, 1, std::array{1});
        EXPECT_EQ(SAFE.IERR, c.code) << c.mark1;
    }
    SAFE.IERR = 0;
    take_iw();
    // The 0 entry of type 1 is no error: the call is ignored with a warning and IERR is 1.
    SAVE04(1, std::array{-1, 1}, 1, std::array{1});
    EXPECT_EQ(SAFE.IERR, 1);
    const auto lines = iw_lines();
    EXPECT_TRUE(has_line(lines, " *** WARNING FROM SAVE04 ***"));
    EXPECT_TRUE(has_line(lines, "     ERROR FLAG =  1"));
    // No record has data blocks. The end pair shrinks to one block wherever another record
    // follows, and stays whole after the last.
    EXPECT_TRUE(has_line(lines, "     THIS CALL ON SAVE04 IGNORED"));
    // Every record, also the ignored one, is closed by its end blocks.
    EXPECT_EQ(headers(1), (std::vector<H>{{1, -2, 1}, {0, 0, 0}, {1, -3, 1}, {0, 0, 0}, {1, -1, 1}, {0, 0, 0}, {0, 0, 0}}));
}

TEST_F(SaveFiles, TracesAtTheHighestPrintSwitch) {
    start_with_save_files();
    const int p = cd_values(20, iota(1, 20));
    SAFE.IPSWSA = 4;
    // Two groups in one mask: 20 free words of CD array 20, then a group of kind 13.
    SAVE04(2, std::array{0, 3}, 12, std::array{11, 0, 0, 20, p, 20, 13, 0, 0, 0, 0, 0});
    ASSERT_EQ(SAFE.IERR, 0);
    const auto lines = iw_lines();
    // The lines are looked up one by one, so their order is not tested. The mask line expects
    // position 1, which relies on the values being the first in CD array 20.
    for (const char* line : {"     ENTERING SAVE04 : ISFILE=  2 MARK=       0       3 NMASK=  12 MASK=",
                             "     ENTERING TPWT04 : ISFILE=  2", "     LEAVING TPWT04 : ISTAT=   16 IPOS=        16",
                             "     ENTERING CLOS04", "     LEAVING SAVE04",
                             "     SAVED FREE CD OR MD WITH MASK=      11       0       0      20       1      20",
                             "     FINISHED SAVING OF RECORD WITH MARK(1)=     0 MARK(2)=     3"})
        EXPECT_TRUE(has_line(lines, line)) << line;
    EXPECT_TRUE(has_text(lines, "  1 ISFILE:  2 NWSR:   16 NWBLKH: 3"));
}
