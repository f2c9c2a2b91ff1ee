// Loading save records back: the control blocks and the data stream (LCON04, LOAD04) and the
// loaders of supermatrices, the matrix control data and triple tables, mostly as round trips
// through files the save side wrote.
#include <array>

#include "save_file_fixture.hpp"
#include "database/vur/allocation_accounts.hpp"
#include "database/vur/cd_storage_control.hpp"
#include "database/vur/supermatrix_areas.hpp"

using namespace save_test;

namespace {

Block control(int m1, int m2, std::vector<int> mask) {
    Block b(NWSR, 0);
    b[0] = 1;
    b[1] = m1;
    b[2] = m2;
    b[3] = static_cast<int>(mask.size());
    for (std::size_t k = 0; k < mask.size() && k + 4 < b.size(); ++k) b[k + 4] = mask[k];
    return b;
}

Block data(int number, std::vector<int> words) {
    Block b(NWSR, 0);
    b[0] = 2;
    b[1] = number;
    b[2] = static_cast<int>(words.size());
    std::copy(words.begin(), words.end(), b.begin() + 3);
    return b;
}

Block kind(int k) {
    Block b(NWSR, 0);
    b[0] = k;
    return b;
}

class SaveLoaders : public SaveFiles {
protected:
    // Writes the blocks as the whole content of save file f and makes it ready to be read.
    void write_blocks(int f, std::vector<Block> all) {
        SADM04(f);
        TPRW04(f);
        for (Block& b : all) TPWT04(f, b);
        ASSERT_EQ(SAFE.IERR, 0);
        open_for_load(f);
    }
    void open_for_load(int f) {
        SADM04(f);
        TPRW04(f);
        ASSERT_EQ(SAFE.IERR, 0);
    }
    int lcon(int icon) {
        LCON04(icon, mark);
        return icon;
    }
    std::vector<int> words(int n) {
        std::vector<int> w(static_cast<std::size_t>(n), 0);
        LOAD04(n, 0, 0, w, 0);
        return w;
    }
    static std::vector<int> cd_read(int ia, int ip, int n) {
        std::vector<int> v(static_cast<std::size_t>(n), 0);
        NCDR01(ia, ip, n, v);
        return v;
    }
    static std::vector<int> md_read(int f, int ip, int n) {
        std::vector<int> v(static_cast<std::size_t>(n), 0);
        MARS02(f, ip, n, v);
        return v;
    }
    std::array<int, 2> mark{};
};

}  // namespace

TEST_F(SaveLoaders, ControlBlocksAndTheEndOfTheFile) {
    start_with_save_files();
    for (int f : {1, 2}) {
        write_blocks(f, {control(0, 7, {11, 0, 0, 20, 1, 2}), data(1, {11, 5, 6}), kind(0), kind(0)});
        SAVE_FILE_STATE.NDBR = 9;
        EXPECT_EQ(lcon(0), 0) << f;
        EXPECT_EQ(mark, (std::array<int, 2>{0, 7}));
        EXPECT_EQ(SAVE_FILE_STATE.NMASK, 6);
        EXPECT_EQ(SAVE_FILE_STATE.MASK(4), 20);
        EXPECT_EQ(SAVE_FILE_STATE.NDBR, 1);
        EXPECT_EQ(words(3), (std::vector<int>{11, 5, 6}));
        EXPECT_EQ(lcon(0), 1);
        EXPECT_EQ(SAFE.IERR, 0);
        EXPECT_EQ(SAVE_FILE_STATE.NDBR, 1);
    }
    // Untaken data is stepped over silently under ICON 1, warned under ICON 0; blocks of kind 3
    // are stepped over, other kinds warned.
    write_blocks(2, {control(0, 1, {13}), data(1, iota(1, 13)), data(2, {1}), kind(0), control(0, 2, {13}), data(1, {4}),
                     kind(0), kind(3), control(0, 3, {13}), kind(0), kind(7), control(0, 4, {13}), kind(0), kind(0)});
    EXPECT_EQ(lcon(0), 0);
    take_iw();
    EXPECT_EQ(lcon(1), 0);
    EXPECT_EQ(mark[1], 2);
    EXPECT_TRUE(iw_lines().empty());
    EXPECT_EQ(lcon(0), -2);
    EXPECT_EQ(mark[1], 3);
    const auto warned = iw_lines();
    EXPECT_TRUE(has_line(warned, " *** WARNING FROM LCON04 ***"));
    EXPECT_TRUE(has_line(warned, "     ERROR FLAG = -2"));
    EXPECT_EQ(lcon(0), -3);
    EXPECT_EQ(mark[1], 4);
    EXPECT_EQ(lcon(0), 1);
    // A control block with a mask of 0 or 101 words is stepped over with its data blocks.
    for (int bad : {0, 101}) {
        Block c = control(5, 5, {1});
        c[3] = bad;
        write_blocks(2, {c, data(1, {1, 2}), kind(0), control(6, 6, {1}), kind(0), kind(0)});
        take_iw();
        EXPECT_EQ(lcon(0), -4) << bad;
        EXPECT_EQ(mark, (std::array<int, 2>{6, 6}));
        EXPECT_TRUE(has_line(iw_lines(), "     ERROR FLAG = -4"));
    }
    // ICON above 2.
    take_iw();
    EXPECT_EQ(lcon(3), 0);
    EXPECT_EQ(SAFE.IERR, -1);
    EXPECT_TRUE(has_line(iw_lines(), " *** ERROR RETURN FROM LCON04 ***"));
}

TEST_F(SaveLoaders, FilesCutShort) {
    start_with_save_files();
    // The direct file ends: taken as the end of the save file.
    write_blocks(2, {control(0, 1, {13})});
    EXPECT_EQ(lcon(0), 0);
    take_iw();
    EXPECT_EQ(lcon(0), -1);
    EXPECT_EQ(SAFE.IERR, 0);
    auto lines = iw_lines();
    EXPECT_TRUE(has_line(lines, " *** WARNING FROM LCON04 ***"));
    EXPECT_TRUE(has_line(lines, "     ERROR INTERPRETED AS END OF SAVE FILE"));
    // The sequential file ends: an error, not the end.
    write_blocks(1, {control(0, 1, {13})});
    EXPECT_EQ(lcon(0), 0);
    take_iw();
    lcon(0);
    EXPECT_EQ(SAFE.IERR, -1);
    EXPECT_TRUE(has_line(iw_lines(), " *** ERROR RETURN FROM LCON04 ***"));
    EXPECT_EQ(SAVE_FILE_STATE.NDBR, 1);
}

TEST_F(SaveLoaders, DataStreamAcrossBlocks) {
    start_with_save_files();
    // 13 data words per block: a first request ending exactly at the block end reads nothing
    // ahead; then 30 words spanning three blocks into an array, a CD array and an MD-file.
    const std::vector<int> all = iota(1, 43);
    write_blocks(1, {control(0, 1, {13}), data(1, std::vector<int>(all.begin(), all.begin() + 13)),
                     data(2, std::vector<int>(all.begin() + 13, all.begin() + 26)),
                     data(3, std::vector<int>(all.begin() + 26, all.begin() + 39)),
                     data(4, std::vector<int>(all.begin() + 39, all.end())), kind(0), kind(0)});
    ASSERT_EQ(lcon(0), 0);
    EXPECT_EQ(words(0), std::vector<int>{});
    EXPECT_EQ(SAFE.IERR, 0);
    EXPECT_EQ(words(13), iota(1, 13));
    EXPECT_EQ(position(1), 2 * NWSR);
    EXPECT_EQ(words(2), iota(14, 2));
    const int p = IACD03(20, 12);
    LOAD04(12, 20, p, {}, 1);
    int f = 3;
    const int m = IAMD03(f, 16);
    LOAD04(16, 3, m, {}, 2);
    ASSERT_EQ(SAFE.IERR, 0);
    EXPECT_EQ(cd_read(20, p, 12), iota(16, 12));
    EXPECT_EQ(md_read(3, m, 16), iota(28, 16));
    EXPECT_EQ(lcon(0), 1);
}

TEST_F(SaveLoaders, MdFileLoadsByPrecisionAndThroughTheStagingArea) {
    start_with_save_files();
    write_blocks(2, {control(0, 1, {13}), data(1, iota(1, 13)), data(2, iota(14, 13)), data(3, iota(27, 13)), kind(0),
                     kind(0)});
    ASSERT_EQ(lcon(0), 0);
    // A double-precision file takes 2 NW words at word 2 (IP - 1) + 1.
    int& level = SAFE.BUFFER_AREA(19 * 4 + io_packet::LEVEL);
    const int kept_level = level;
    level = 1002;
    LOAD04(3, 5, 4, {}, 2);
    level = kept_level;
    ASSERT_EQ(SAFE.IERR, 0);
    EXPECT_EQ(md_read(5, 7, 6), iota(1, 6));
    // A whole-sector file: MAXSUB^2 = 16 values in one transfer, 17 refused before reading.
    int& code = SAFE.BUFFER_AREA(19 * 3 + io_packet::BLOCK_CODE);
    code = -code;
    ASSERT_LT(NWSI02(4), 0);
    LOAD04(16, 4, 1, {}, 2);
    ASSERT_EQ(SAFE.IERR, 0);
    const int at = SAVE_FILE_STATE.IPPBUF;
    take_iw();
    LOAD04(17, 4, 1, {}, 2);
    EXPECT_EQ(SAFE.IERR, -2);
    EXPECT_EQ(SAVE_FILE_STATE.IPPBUF, at);
    EXPECT_TRUE(has_line(iw_lines(), " *** ERROR RETURN FROM LOAD04 ***"));
    SAFE.IERR = 0;
    EXPECT_EQ(md_read(4, 1, 16), iota(7, 16));
    code = -code;
}

TEST_F(SaveLoaders, DataStreamFaults) {
    start_with_save_files();
    write_blocks(2, {control(0, 1, {13}), data(1, iota(1, 13)), data(3, {1}), kind(0), kind(0)});
    ASSERT_EQ(lcon(0), 0);
    take_iw();
    words(1);
    words(1);
    LOAD04(1, 0, 0, {}, 4);
    EXPECT_EQ(SAFE.IERR, -3);
    auto lines = iw_lines();
    for (const char* line : {" *** ERROR RETURN FROM LOAD04 ***", "     ERROR FLAG = -3",
                             "     ENTERING LOAD04 : NW=    1 IF=  0 IP=       0 ISTYP=  4"})
        EXPECT_TRUE(has_line(lines, line)) << line;
    EXPECT_TRUE(has_text(lines, "-1 ISFILE:  2"));
    SAFE.IERR = 0;
    words(11);
    words(1);
    EXPECT_EQ(SAFE.IERR, -4);
    EXPECT_EQ(SAVE_FILE_STATE.IPOBUF, 1);
    SAFE.IERR = 0;
    // The next block a control block: -3, and LCON04(2) takes it without reading.
    write_blocks(2, {control(0, 1, {13}), data(1, {1}), control(0, 2, {13}), kind(0), kind(0)});
    ASSERT_EQ(lcon(0), 0);
    words(2);
    EXPECT_EQ(SAFE.IERR, -3);
    SAFE.IERR = 0;
    const int before = position(2);
    EXPECT_EQ(lcon(2), 0);
    EXPECT_EQ(mark[1], 2);
    EXPECT_EQ(position(2), before);
    EXPECT_EQ(lcon(0), 1);
    // An end block as the current buffer.
    write_blocks(2, {kind(0), kind(0)});
    EXPECT_EQ(lcon(0), 1);
    words(1);
    EXPECT_EQ(SAFE.IERR, -3);
}
