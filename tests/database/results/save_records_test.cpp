// Saving marked records: the blocks each call leaves on a sequential and a direct-access save
// file, read back from the files' bytes.
#include <array>

#include "save_file_fixture.hpp"

using namespace save_test;
using H = std::array<int, 3>;

TEST_F(SaveFiles, FreeRecordsGiveTheSameBlocksOnBothFileKinds) {
    start_with_save_files();
    const int p1 = cd_values(20, iota(101, 10));
    const int p2 = cd_values(20, iota(201, 30));
    std::vector<std::vector<int>> streams;
    for (int f : {1, 2}) {
        SAVE04(f, std::array{0, 1}, 6, std::array{11, 0, 0, 20, p1, 10});
        ASSERT_EQ(SAFE.IERR, 0);
        EXPECT_EQ(headers(f), (std::vector<H>{{1, 0, 1}, {2, 1, 11}, {0, 0, 0}, {0, 0, 0}})) << f;
        const Block control = blocks(f)[0];
        EXPECT_EQ(control[3], 6);
        EXPECT_EQ(std::vector<int>(control.begin() + 4, control.begin() + 10), (std::vector<int>{11, 0, 0, 20, p1, 10}));
        std::vector<int> first{11};
        for (int v : iota(101, 10)) first.push_back(v);
        EXPECT_EQ(stream(f, 1), first);
        EXPECT_EQ(position(f), 3 * NWSR) << f;

        SAVE04(f, std::array{0, 2}, 6, std::array{11, 0, 0, 20, p2, 30});
        ASSERT_EQ(SAFE.IERR, 0);
        EXPECT_EQ(headers(f), (std::vector<H>{{1, 0, 1}, {2, 1, 11}, {0, 0, 0}, {1, 0, 2}, {2, 1, 13}, {2, 2, 13},
                                              {2, 3, 5}, {0, 0, 0}, {0, 0, 0}}))
            << f;
        std::vector<int> second{11};
        for (int v : iota(201, 30)) second.push_back(v);
        EXPECT_EQ(stream(f, 4), second);
        EXPECT_EQ(position(f), 8 * NWSR) << f;
        streams.push_back(stream(f, 1));
    }
    EXPECT_EQ(streams[0], streams[1]);
}

TEST_F(SaveFiles, SaveEndsWithTheFinishedLine) {
    start_with_save_files();
    const int p = cd_values(20, iota(1, 3));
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
    int& level = SAFE.BUFFER_AREA(19 * 2 + io_packet::LEVEL);
    const int kept = level;

    // A file of double-precision values: 5 values are 10 words from value 2 (word 3) on.
    level = 1002;
    ASSERT_EQ(MDPR02(3), 2);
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
