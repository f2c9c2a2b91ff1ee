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
    // One record with the stream split into data blocks, then the two end blocks, opened at its
    // control block.
    void write_record(int f, std::vector<int> mask, const std::vector<int>& stream_words) {
        std::vector<Block> all{control(0, 1, std::move(mask))};
        for (std::size_t i = 0, n = 1; i < stream_words.size(); i += NWSR - 3, ++n) {
            const std::size_t e = std::min(stream_words.size(), i + NWSR - 3);
            all.push_back(data(static_cast<int>(n), std::vector<int>(stream_words.begin() + static_cast<long>(i),
                                                                     stream_words.begin() + static_cast<long>(e))));
        }
        all.push_back(kind(0));
        all.push_back(kind(0));
        write_blocks(f, all);
        ASSERT_EQ(lcon(0), 0);
    }
    // ADDF04 of save file f into CD array 9 (the loaded items), MD-file 3; returns the items.
    std::vector<int> load_all(int f, int iflag_sign = 1, int ldstop = 0) {
        int iafree = 0;
        const std::array<int, 2> any{0, 0};
        ADDF04(iflag_sign * f, 1, any, 0, {}, 0, 3, 0, 9, iafree, ldstop);
        EXPECT_EQ(SAFE.IERR, 0);
        return cd_read(9, iafree, ldstop);
    }
    std::array<int, 2> mark{};
};

std::vector<int> cat(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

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

TEST_F(SaveLoaders, TripleTablesRoundTrip) {
    start_with_save_files();
    const int d = cd_values(20, iota(501, 3));
    const int t = cd_values(30, {20, d, 3, 20, d, 0});
    for (int f : {1, 2}) {
        SAVE04(f, std::array{0, 1}, 6, std::array{111, 0, 0, 30, t, 6});
        ASSERT_EQ(SAFE.IERR, 0);
        const std::vector<int> items = load_all(f);
        ASSERT_EQ(items.size(), 6u);
        EXPECT_EQ(items[0], 111);
        EXPECT_EQ(items[3], 30);
        EXPECT_EQ(items[5], 6);
        const std::vector<int> table = cd_read(30, items[4], 6);
        EXPECT_EQ(table[0], 20);
        EXPECT_NE(table[1], d);
        EXPECT_EQ(std::vector<int>(table.begin() + 2, table.end()), (std::vector<int>{3, 20, 0, 0}));
        EXPECT_EQ(cd_read(20, table[1], 3), iota(501, 3));
        EXPECT_TRUE(has_line(iw_lines(), "     NO. OF RECORDS LOADED   :       1"));
    }
}

TEST_F(SaveLoaders, TripleTablesOnMdFiles) {
    start_with_save_files();
    // NWA 0: nothing allocated or read.
    write_record(2, {111}, {0, 77});
    int ipa = -1, nwa = -1;
    const int free30 = IACD03(30, 0);
    LCMD09(30, 1, ipa, nwa, 1);
    EXPECT_EQ(nwa, 0);
    EXPECT_EQ(ipa, free30);
    EXPECT_EQ(words(1), std::vector<int>{77});
    // ISTYP 2: space on the MD-file, or under IFLAG -3 the old pointers on file + 4 and no data.
    const std::vector<int> stream_words{6, 2, 3, 40, 7, 8, 9, 3, 0, 41};
    write_record(2, {111}, stream_words);
    LCMD09(30, 2, ipa, nwa, 1);
    ASSERT_EQ(SAFE.IERR, 0);
    const std::vector<int> table = cd_read(30, ipa, 6);
    EXPECT_EQ(table[0], 2);
    EXPECT_EQ(table[2], 3);
    EXPECT_EQ(md_read(2, table[1], 3), (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(std::vector<int>(table.begin() + 3, table.end()), (std::vector<int>{3, 0, 0}));
    write_record(2, {111}, {6, 2, 3, 40, 3, 0, 41, 55});
    LCMD09(30, 2, ipa, nwa, -3);
    ASSERT_EQ(SAFE.IERR, 0);
    EXPECT_EQ(cd_read(30, ipa, 6), (std::vector<int>{6, 40, 3, 7, 0, 0}));
    EXPECT_EQ(words(1), std::vector<int>{55});
    // Refusals: arguments, a length that is no multiple of 3, files out of range.
    struct Case {
        int ia, istyp;
        std::vector<int> stream;
    };
    for (const Case& c : {Case{0, 1, {}}, Case{30, 3, {}}, Case{30, 1, {4, 0, 0, 0, 0}}, Case{30, 1, {3, 100, 1, 1, 5}},
                          Case{30, 2, {3, 8, 1, 1, 5}}, Case{30, 2, {3, 0, 1, 1, 5}}}) {
        SAFE.IERR = 0;
        write_record(2, {111}, c.stream.empty() ? std::vector<int>{0} : c.stream);
        take_iw();
        LCMD09(c.ia, c.istyp, ipa, nwa, 1);
        EXPECT_EQ(SAFE.IERR, -2) << c.ia << " " << c.istyp;
        const auto lines = iw_lines();
        EXPECT_TRUE(has_line(lines, " *** ERROR RETURN FROM LCMD09")) << c.ia;
        if (c.stream.empty()) {
            EXPECT_TRUE(has_line(lines, "     INPUT ARGUMENT IN ERROR"));
            EXPECT_TRUE(has_line(lines, "     ISTYP =" + std::string(c.istyp == 3 ? "    3" : "    1")));
        } else {
            EXPECT_TRUE(has_text(lines, " *** ERROR: ")) << c.stream[0];
        }
    }
}

TEST_F(SaveLoaders, SupermatricesRoundTrip) {
    start_with_save_files();
    // A symmetric supermatrix of two row blocks of 2: three blocks of 4 words, the middle one empty.
    const int lp = IACD03(42, 5);
    const int ip = cd_values(41, {7, 8, 4, 42, lp, 2, -1, 1, 3, 5});
    ALSM03(41, ip, 3);
    ASSERT_EQ(SAFE.IERR, 0);
    std::vector<int> list = cd_read(42, lp, 5);
    int at = lp + 3;
    SCDW00(42, at, 0);
    for (int k : {0, 2}) {
        int ipt = list[static_cast<std::size_t>(k + 2)];
        MAWS02(3, ipt, 4, iota(100 * (k + 1), 4));
    }
    for (int f : {1, 2}) {
        SAVE04(f, std::array{0, 1}, 5, std::array{10, 0, 0, 41, ip});
        ASSERT_EQ(SAFE.IERR, 0);
        const std::vector<int> items = load_all(f);
        ASSERT_EQ(items.size(), 5u);
        EXPECT_EQ(items[3], 41);
        const int mdi = items[4];
        EXPECT_NE(mdi, ip);
        const std::vector<int> d = cd_read(41, mdi, 10);
        EXPECT_EQ(d[3], 42);
        EXPECT_EQ(cat({{d[0], d[1], d[2]}, std::vector<int>(d.begin() + 5, d.end())}), (std::vector<int>{7, 8, 4, 2, -1, 1, 3, 5}));
        const std::vector<int> fresh = cd_read(42, d[4], 5);
        EXPECT_EQ(fresh[0], 3);
        EXPECT_EQ(fresh[1], 0);
        EXPECT_EQ(fresh[3], 0);
        EXPECT_NE(fresh[2], list[2]);
        EXPECT_EQ(md_read(3, fresh[2], 4), iota(100, 4));
        EXPECT_EQ(md_read(3, fresh[4], 4), iota(300, 4));
    }
    // Description only: MDI and list rebuilt, the blocks keep the record's pointers, nothing read.
    SAVE04(-2, std::array{0, 1}, 5, std::array{10, 0, 0, 41, ip});
    ASSERT_EQ(SAFE.IERR, 0);
    // The file holds the earlier record too: the last item is this one.
    const std::vector<int> items = load_all(2);
    ASSERT_EQ(items.size(), 10u);
    const std::vector<int> d = cd_read(41, items[9], 5);
    EXPECT_EQ(cd_read(42, d[4], 5), (std::vector<int>{3, 0, list[2], 0, list[4]}));
}

TEST_F(SaveLoaders, SupermatrixRecordsOfOtherKinds) {
    start_with_save_files();
    // An unpartitioned matrix goes to the MD-file of its record, which the caller receives.
    write_record(2, {10}, cat({{10, 1, 2, 105, 4, 9, 2, 3}, iota(61, 6)}));
    int ia = 0, ip = 0, ifile = 5;
    LSPM04(ia, ip, ifile);
    ASSERT_EQ(SAFE.IERR, 0);
    EXPECT_EQ(ia, 41);
    EXPECT_EQ(ifile, 4);
    const std::vector<int> d = cd_read(41, ip, 7);
    EXPECT_EQ(d[3], 4);
    EXPECT_EQ(md_read(4, d[4], 6), iota(61, 6));
    // Refused: kind, type, type 5 without column blocks (before its partition is read), counts.
    for (const std::vector<int>& bad : {std::vector<int>{11, 1, 2, 0}, std::vector<int>{10, 1, 2, 7},
                                        std::vector<int>{10, 1, 2, 5, 42, 1, 1, 0, 1, 3},
                                        std::vector<int>{10, 1, 2, 3, 42, 1, 1, -1, 2, 3},
                                        std::vector<int>{10, 1, 2, 105, 8, 1, 1, 1, 5},
                                        std::vector<int>{10, 1, 2, 3, 42, 1, 0, -1}}) {
        SAFE.IERR = 0;
        write_record(2, {10}, cat({bad, {0, 0, 0, 0}}));
        LSPM04(ia, ip, ifile);
        EXPECT_EQ(SAFE.IERR, -5) << bad[0] << " " << bad[3];
    }
    // A record cut off after its MDI: a non-data block.
    SAFE.IERR = 0;
    write_blocks(2, {control(0, 1, {10}), data(1, {10, 1, 2, 1}), control(0, 2, {10})});
    ASSERT_EQ(lcon(0), 0);
    LSPM04(ia, ip, ifile);
    EXPECT_EQ(SAFE.IERR, 0);
    LSPM04(ia, ip, ifile);
    EXPECT_EQ(SAFE.IERR, -3);
}

TEST_F(SaveLoaders, MatrixControlDataRestore) {
    start_with_save_files();
    SAFE.NELTYP = 4;
    SAFE(38) = 17;
    const int nwtype = SAFE.NWTYPE;
    SAVE04(2, std::array{0, 1}, 6, std::array{13, 0, 0, 0, 0, 0});
    ASSERT_EQ(SAFE.IERR, 0);
    const std::vector<int> saved = stream(2, 1);
    const int extent1 = vur_test::packet(1, 1);
    const std::vector<int> cd10 = cd_read(10, 1, saved[15]);
    // Restore mode brings the marks and the element-layer words back.
    SAFE.NELTYP = 1;
    SAFE(38) = 0;
    SAFE.NWTYPE = 3;
    SAFE.BUFFER_AREA(io_packet::NWEXT) = extent1 + 50;
    const std::vector<int> items = load_all(2, -1, -1);
    EXPECT_EQ(items.size(), 6u);
    EXPECT_EQ(SAFE.NELTYP, 4);
    EXPECT_EQ(SAFE(38), 17);
    EXPECT_EQ(SAFE.NWTYPE, nwtype);
    EXPECT_EQ(vur_test::packet(1, 1), extent1);
    // The MD-file accounts come back; the CD arrays' allocation pointers stay the current ones.
    const std::vector<int> restored = cd_read(10, 1, saved[15]);
    EXPECT_EQ(std::vector<int>(restored.begin(), restored.begin() + 80), std::vector<int>(cd10.begin(), cd10.begin() + 80));
    EXPECT_EQ(restored[80 + 9], SAFE.BUFFER_AREA(CD_DESCRIPTOR(10)));
    // Outside the restore mode the words go to CD array 8 at its allocation pointer.
    write_record(2, {13}, saved);
    const int p8 = IACD03(8, 0);
    LMAC04(1);
    ASSERT_EQ(SAFE.IERR, 0);
    EXPECT_EQ(cd_read(8, p8, saved[15]), cd10);
    // A record of another NCDA refused before anything changes; the first mismatch counts.
    struct Case {
        int word, value, status;
    };
    for (const Case& c : {Case{14, 98, -10}, Case{13, 6, -11}, Case{12, 3, -12}, Case{11, 18, -13}}) {
        std::vector<int> bad = saved;
        bad[static_cast<std::size_t>(c.word)] = c.value;
        if (c.status != -10) bad[14] = 98;
        SAFE.IERR = 0;
        write_record(2, {13}, bad);
        SAFE.NELTYP = 2;
        SAFE.BUFFER_AREA(io_packet::NWEXT) = extent1 + 50;
        take_iw();
        LMAC04(-4);
        EXPECT_EQ(SAFE.IERR, c.status);
        EXPECT_EQ(SAFE.NELTYP, 2);
        EXPECT_EQ(SAFE.NWTYPE, nwtype);
        EXPECT_EQ(vur_test::packet(1, 1), extent1 + 50);
        const auto lines = iw_lines();
        EXPECT_TRUE(has_line(lines, " *** ERROR IN DATA FROM SAVE FILE ***"));
        EXPECT_TRUE(has_line(lines, " *** ERROR RETURN FROM LMAC04"));
    }
    SAFE.BUFFER_AREA(io_packet::NWEXT) = extent1;
    // A count above the work area, and a record cut short.
    SAFE.IERR = 0;
    write_record(2, {13}, {97});
    take_iw();
    LMAC04(-4);
    EXPECT_EQ(SAFE.IERR, -10);
    EXPECT_TRUE(has_line(iw_lines(), " *** ERROR: MATRIX CONTROL DATA exceeds its limit of 96"));
    // A length of CD array 10 it cannot hold.
    SAFE.IERR = 0;
    std::vector<int> negative = saved;
    negative[15] = -1;
    write_record(2, {13}, negative);
    take_iw();
    LMAC04(-4);
    EXPECT_EQ(SAFE.IERR, -1);
    EXPECT_TRUE(has_text(iw_lines(), " *** ERROR: CD-ARRAY 10 exceeds its limit of "));
    SAFE.IERR = 0;
    write_blocks(2, {control(0, 1, {13}), data(1, {14, 1}), control(0, 2, {13})});
    ASSERT_EQ(lcon(0), 0);
    take_iw();
    LMAC04(-4);
    EXPECT_EQ(SAFE.IERR, -3);
    EXPECT_TRUE(has_line(iw_lines(), "     A NON-DATA BLOCK ENCOUNTERED, OR DATA BLOCK NUMBER OUT OF SEQUENCE."));
}

TEST_F(SaveLoaders, FreeDataAndPartitionedMatricesRoundTrip) {
    start_with_save_files();
    // CD data, MD data, and a type 5 supermatrix of 2 x 1 blocks (rows 1, 3, 4; columns 1, 3).
    const int p = cd_values(20, iota(1, 20));
    int f = 3;
    const int mp = IAMD03(f, 15);
    int ipt = mp;
    MAWS02(3, ipt, 15, iota(41, 15));
    const int lp = IACD03(42, 4);
    const int ip = cd_values(41, {3, 4, 5, 42, lp, 2, 1, 1, 3, 4, 1, 3});
    ALSM03(41, ip, 3);
    ASSERT_EQ(SAFE.IERR, 0);
    const std::vector<int> list = cd_read(42, lp, 4);
    ipt = list[2];
    MAWS02(3, ipt, 4, iota(71, 4));
    ipt = list[3];
    MAWS02(3, ipt, 2, iota(81, 2));
    for (int file : {1, 2}) {
        SAVE04(file, std::array{0, 1}, 12, std::array{11, 0, 0, 20, p, 20, 12, 0, 0, 3, mp, 15});
        SAVE04(file, std::array{0, 2}, 5, std::array{10, 0, 0, 41, ip});
        ASSERT_EQ(SAFE.IERR, 0);
        const std::vector<int> items = load_all(file);
        EXPECT_TRUE(has_line(iw_lines(), "     NO. OF RECORDS LOADED   :       2")) << file;
        // The CD data are loaded into the item array itself, ahead of the items.
        ASSERT_EQ(items.size(), 37u);
        EXPECT_EQ(std::vector<int>(items.begin(), items.begin() + 20), iota(1, 20));
        EXPECT_EQ(items[20 + 3], 9);
        EXPECT_EQ(items[20 + 5], 20);
        EXPECT_EQ(cd_read(9, items[20 + 4], 20), iota(1, 20));
        EXPECT_EQ(items[26 + 3], 3);
        EXPECT_NE(items[26 + 4], mp);
        EXPECT_EQ(md_read(3, items[26 + 4], 15), iota(41, 15));
        const std::vector<int> d = cd_read(41, items[32 + 4], 12);
        EXPECT_EQ(std::vector<int>(d.begin() + 5, d.end()), (std::vector<int>{2, 1, 1, 3, 4, 1, 3}));
        const std::vector<int> fresh = cd_read(42, d[4], 4);
        EXPECT_EQ(md_read(3, fresh[2], 4), iota(71, 4));
        EXPECT_EQ(md_read(3, fresh[3], 2), iota(81, 2));
    }
}

TEST_F(SaveLoaders, SaveFileCutShortWhileLoading) {
    start_with_save_files();
    // Data block 1 of a two-block record, then nothing.
    for (int file : {2, 1}) {
        write_blocks(file, {control(0, 1, {11, 0, 0, 20, 1, 20}), data(1, cat({{11}, iota(1, 12)}))});
        int iafree = 0, ldstop = 0;
        const std::array<int, 2> any{0, 0};
        take_iw();
        ADDF04(file, 1, any, 0, {}, 0, 3, 0, 9, iafree, ldstop);
        const auto lines = iw_lines();
        EXPECT_TRUE(has_line(lines, " *** WARNING FROM ADDF04 ***")) << file;
        if (file == 2) {
            EXPECT_EQ(SAFE.IERR, 0);
            EXPECT_TRUE(has_line(lines, "     NO. OF RECORDS IN ERROR :       1"));
            EXPECT_TRUE(has_line(lines, "     NO. OF RECORDS LOADED   :       0"));
        } else {
            EXPECT_EQ(SAFE.IERR, -1);
            EXPECT_TRUE(has_line(lines, " *** ERROR RETURN FROM ADDF04 ***"));
            EXPECT_FALSE(has_text(lines, "NO. OF RECORDS LOADED"));
        }
        SAFE.IERR = 0;
    }
}
