// The streams of the library data a save record holds: triple tables, supermatrices, the
// matrix control data and element-type data, and the refusals of the layer set-up and the masks.
#include <array>

#include "save_file_fixture.hpp"
#include "database/vur/allocation_accounts.hpp"
#include "database/vur/cd_storage_control.hpp"
#include "database/vur/supermatrix_areas.hpp"

using namespace save_test;

namespace {
std::vector<int> cat(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}
}  // namespace

TEST_F(SaveFiles, TripleTableStoresEachTripleAndItsData) {
    start_with_save_files();
    const int d = cd_values(20, iota(501, 3));
    const int t = cd_values(30, {20, d, 3, 20, d, 0});
    SAVE04(1, std::array{0, 1}, 6, std::array{111, 0, 0, 30, t, 6});
    ASSERT_EQ(SAFE.IERR, 0);
    EXPECT_EQ(stream(1, 1), cat({{6, 20, 3, d}, iota(501, 3), {20, 0, d}}));

    take_iw();
    SCMD09(30, t, 4, 1, 1);
    EXPECT_EQ(SAFE.IERR, -2);
    const auto lines = iw_lines();
    for (const char* line : {"     INPUT ARGUMENT IN ERROR", "     IA    =        30", "     NW    =         4",
                             "     ISTYP =         1"})
        EXPECT_TRUE(has_line(lines, line)) << line;
}

TEST_F(SaveFiles, SupermatrixStreams) {
    start_with_save_files();
    // A symmetric supermatrix of two row blocks of 2 (boundaries 1, 3, 5): three blocks of 4.
    const int lp = IACD03(42, 5);
    const int ip = cd_values(41, {7, 8, 4, 42, lp, 2, -1, 1, 3, 5});
    ALSM03(41, ip, 3);
    ASSERT_EQ(SAFE.IERR, 0);
    std::vector<int> list(5, 0);
    int pos = lp;
    NCDR01(42, pos, 5, list);
    EXPECT_EQ(list[0], 3);
    for (int k = 0; k < 3; ++k) {
        int ipt = list[static_cast<std::size_t>(k + 2)];
        MAWS02(3, ipt, 4, iota(100 * (k + 1), 4));
    }
    const std::vector<int> descriptor{7, 8, 4, 42, lp, 2, -1, 1, 3, 5};
    SAVE04(1, std::array{0, 1}, 5, std::array{10, 0, 0, 41, ip});
    ASSERT_EQ(SAFE.IERR, 0);
    EXPECT_EQ(stream(1, 1), cat({{10}, descriptor, list, iota(100, 4), iota(200, 4), iota(300, 4)}));
    // Description only: kind 20, no block data.
    SADM04(2);
    SCON04(std::array{0, 1}, 1, std::array{10});
    SSPM04(41, ip, -1);
    SDUM04();
    ASSERT_EQ(SAFE.IERR, 0);
    EXPECT_EQ(stream(2, 1), cat({{20}, descriptor, list}));
    // An unpartitioned matrix of 2 x 3 words.
    int f = 3;
    const int at = IAMD03(f, 6);
    int ipt = at;
    MAWS02(3, ipt, 6, iota(61, 6));
    const int ip105 = cd_values(41, {1, 2, 105, 3, at, 2, 3});
    SADM04(2);
    SCON04(std::array{0, 2}, 1, std::array{10});
    SSPM04(41, ip105, 1);
    SDUM04();
    ASSERT_EQ(SAFE.IERR, 0);
    EXPECT_EQ(stream(2, 4), cat({{10, 1, 2, 105, 3, at, 2, 3}, iota(61, 6)}));
    // Descriptors whose counts cannot hold are refused before any list is read.
    for (const std::vector<int>& bad : {std::vector<int>{1, 2, 4, 42, lp, 0, -1, 1},
                                        std::vector<int>{1, 2, 5, 42, lp, 1, 0, 1, 3},
                                        std::vector<int>{1, 2, 3, 42, lp, 2, -1, 1, 3, 2},
                                        std::vector<int>{1, 2, 3, 42, lp, 1, -1, 1, 18}}) {
        SAFE.IERR = 0;
        const int b = cd_values(41, bad);
        SADM04(2);
        SSPM04(41, b, 1);
        EXPECT_EQ(SAFE.IERR, -3) << bad[2] << " " << bad[5];
    }
}

TEST_F(SaveFiles, MatrixControlStreamIsWhatItsRestoreChecks) {
    start_with_save_files();
    SAFE.NELTYP = 4;
    SAFE(38) = 17;
    SAVE04(2, std::array{0, 1}, 6, std::array{13, 0, 0, 0, 0, 0});
    ASSERT_EQ(SAFE.IERR, 0);
    const std::vector<int> s = stream(2, 1);
    ASSERT_GE(s.size(), 16u);
    EXPECT_EQ(s[0], 7 + 7);
    for (int f = 1; f <= 7; ++f) EXPECT_EQ(s[static_cast<std::size_t>(f)], vur_test::packet(f, 1)) << f;
    EXPECT_EQ(std::vector<int>(s.begin() + 8, s.begin() + 15), (std::vector<int>{SAFE.NWTYPE, 17, 4, 19, 4, 7, 99}));
    const int m = IFNW03(10, 4);
    EXPECT_EQ(s[15], m);
    std::vector<int> array10(static_cast<std::size_t>(m), 0);
    int pos = 1;
    NCDR01(10, pos, m, array10);
    EXPECT_EQ(std::vector<int>(s.begin() + 16, s.end()), array10);
}

TEST_F(SaveFiles, LayerSetUpRefusesTooSmallWorkAreas) {
    start_with_save_files();
    // Two blocks and the staging area of 2 x 4 x 4 words, plus one.
    SAFE.NWORK = 2 * NWSR + 32;
    SADM04(1);
    EXPECT_EQ(SAFE.IERR, -3);
    SAFE.IERR = 0;
    SAFE.NWORK = 2 * NWSR + 33;
    SADM04(1);
    EXPECT_EQ(SAFE.IERR, 0);
    SAFE.NIWORK = 110;
    SADM04(1);
    EXPECT_EQ(SAFE.IERR, -4);
    EXPECT_TRUE(blocks(1).empty());
    // A block too short for its header and a data word would never fill.
    SAFE.IERR = 0;
    SAFE.NIWORK = 500000;
    save_word(1, io_packet::BLOCK_CODE) = 4;
    SADM04(1);
    EXPECT_EQ(SAFE.IERR, -2);
    save_word(1, io_packet::BLOCK_CODE) = NWSR;
}

TEST_F(SaveFiles, ElementTypeMasks) {
    start_with_save_files();
    SAFE.NELTYP = 1;
    SAFE.NWTYPE = 14;
    // Type 1: pointer area of 40 words in CD array 12 whose words 33 and 34 name two elements of
    // the parallel arrays.
    std::vector<int> area(40, 0);
    const int ptr = IACD03(33, 2);
    area[32] = ptr;
    area[33] = 2;
    const int f = cd_values(12, area);
    std::vector<int> entry(14, 0);
    entry[12] = f;
    entry[13] = 40;
    cd_values(11, entry);
    int pos = ptr;
    NCDW01(33, pos, 2, std::vector<int>{33, 33});
    for (int a : {32, 34, 35}) {
        ASSERT_EQ(IACD03(a, 2), ptr);
        pos = ptr;
        NCDW01(a, pos, 2, std::vector<int>{a, a});
    }
    SAVE04(1, std::array{1, 1}, 1, std::array{2});
    ASSERT_EQ(SAFE.IERR, 0);
    EXPECT_EQ(stream(1, 1), (std::vector<int>{2, 33, 33, 32, 32, 34, 34, 35, 35}));

    struct Case {
        std::vector<int> mask;
        const char* position;
    };
    const Case cases[] = {
        {{3, 1}, "     CURRENTLY PROCESSING ELEMENT NO.   2 OF MASK. MASK ="},
        {{1, 1}, "     CURRENTLY PROCESSING ELEMENT NO.   2 OF MASK. MASK ="},
        {{4, 0}, "     CURRENTLY PROCESSING ELEMENT NO.   1 OF MASK. MASK ="},
        {{0}, "     CURRENTLY PROCESSING ELEMENT NO.   1 OF MASK. MASK ="},
    };
    for (const Case& c : cases) {
        SAFE.IERR = 0;
        SADM04(2);
        take_iw();
        STYP04(1, static_cast<int>(c.mask.size()), c.mask, 2);
        EXPECT_EQ(SAFE.IERR, -3);
        const auto lines = iw_lines();
        EXPECT_TRUE(has_line(lines, "     ELEMENT TYPE IS     1"));
        EXPECT_TRUE(has_line(lines, c.position)) << c.position;
    }
    // Through SAVE04 a refused mask is its -3, and the record is still ended.
    SAFE.IERR = 0;
    SAVE04(2, std::array{1, 1}, 2, std::array{3, 1});
    EXPECT_EQ(SAFE.IERR, -3);
    EXPECT_EQ(headers(2).back(), (std::array<int, 3>{0, 0, 0}));
}

TEST_F(SaveFiles, SimpleElementTypeDefinition) {
    start_with_save_files();
    SAFE.NELTYP = 1;
    SAFE.NWTYPE = 14;
    const int d = cd_values(20, {55, 56});
    // Pointer area: header with one free data word and one free array, then one reference word.
    const int f = cd_values(12, {0, 1, 1, 0, 77, 20, d, 2, 0});
    std::vector<int> entry{0, 1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, f, 9};
    cd_values(11, entry);
    SAVE04(1, std::array{1, 1}, 3, std::array{1, -5, 2});
    ASSERT_EQ(SAFE.IERR, 0);
    EXPECT_EQ(stream(1, 1), (std::vector<int>{1, 1, 14, 0, 1, 2, 3, 4, 0, 0, 0, 0, 0, 0, 0, f, 9, 0, 1, 1, 0, 77, 2, 55,
                                              56, 0}));
}
