// Loading element-type records: a simple type's definition, its parallel arrays, retrack
// entries and positioned supermatrices saved and loaded back, and the refused records.
#include <array>

#include "save_file_fixture.hpp"
#include "database/vur/supermatrix_areas.hpp"

using namespace save_test;

namespace {

class ElementTypeLoading : public SaveFiles {
protected:
    void SetUp() override {
        SaveFiles::SetUp();
        start_with_save_files();
        SAFE.NWTYPE = 14;
        SAFE.NWMARS = 6;
        SAFE.NWRETR = 4;
    }

    // A supermatrix of two row blocks of 2 rows (type 2: two blocks of 2 words) on MD-file 3,
    // its blocks holding from, from + 1, ...
    static int matrix(int from) {
        const int lp = IACD03(42, 4);
        const int ip = cd_values(41, {from, 0, 2, 42, lp, 2, -1, 1, 3, 5});
        ALSM03(41, ip, 3);
        const std::vector<int> list = cd_read(42, lp, 4);
        for (int k = 0; k < 2; ++k) {
            int ipt = list[static_cast<std::size_t>(k + 2)];
            MAWS02(3, ipt, 2, iota(from + 2 * k, 2));
        }
        return ip;
    }

    // The loaded matrix at ip is the one at old: same description, other list, same blocks.
    static void same_matrix(int old, int ip) {
        ASSERT_GE(ip, 1);
        EXPECT_NE(ip, old);
        const std::vector<int> a = cd_read(41, old, 10), b = cd_read(41, ip, 10);
        EXPECT_EQ(std::vector<int>(a.begin(), a.begin() + 4), std::vector<int>(b.begin(), b.begin() + 4));
        EXPECT_EQ(std::vector<int>(a.begin() + 5, a.end()), std::vector<int>(b.begin() + 5, b.end()));
        const std::vector<int> la = cd_read(42, a[4], 4), lb = cd_read(42, b[4], 4);
        for (int k = 2; k < 4; ++k) {
            EXPECT_EQ(md_read(3, la[static_cast<std::size_t>(k)], 2), md_read(3, lb[static_cast<std::size_t>(k)], 2));
        }
    }

    static int entry(int type, int word) { return ICDR00(11, 14 * (type - 1) + word); }

    // ADDF04 of every record of save file f; the counts' lines.
    std::vector<std::string> load_file(int f, int iflag_sign = 1) {
        int iafree = 0, ldstop = 0;
        const std::array<int, 2> any{0, 0};
        take_iw();
        ADDF04(iflag_sign * f, 1, any, 0, {}, 25, 3, 0, 9, iafree, ldstop);
        return iw_lines();
    }
};

}  // namespace

TEST_F(ElementTypeLoading, SimpleTypeDefinitionAndPositionedMatrices) {
    for (int f : {1, 2}) {
        SAFE.IERR = 0;
        SAFE.NELTYP = 1;
        const int a = matrix(100), b = matrix(200), c = matrix(300);
        const int d = cd_values(20, {55, 56});
        // Header (cn 1, cq 1), one free data word, one free array, one reference word.
        const int area = cd_values(12, {9, 1, 1, 8, 77, 20, d, 2, b});
        cd_values(11, {0, 1, 2, 3, 4, a, 0, 0, c, 0, 0, 0, area, 9});
        SAVE04(f, std::array{1, 1}, 7, std::array{1, -5, 2, 9, 9, 9, 101});
        ASSERT_EQ(SAFE.IERR, 0);
        SAFE.NELTYP = 0;
        const auto lines = load_file(f);
        ASSERT_EQ(SAFE.IERR, 0);
        EXPECT_TRUE(has_line(lines, "     NO. OF RECORDS LOADED   :       1")) << f;
        EXPECT_EQ(SAFE.NELTYP, 1);
        EXPECT_EQ(cd_read(11, 1, 5), (std::vector<int>{0, 1, 2, 3, 4}));
        same_matrix(a, entry(1, 6));
        same_matrix(c, entry(1, 9));
        const int fresh = entry(1, 13);
        EXPECT_NE(fresh, area);
        EXPECT_EQ(entry(1, 14), 9);
        const std::vector<int> loaded = cd_read(12, fresh, 9);
        EXPECT_EQ(std::vector<int>(loaded.begin(), loaded.begin() + 6), (std::vector<int>{9, 1, 1, 8, 77, 25}));
        EXPECT_EQ(loaded[7], 2);
        EXPECT_EQ(cd_read(25, loaded[6], 2), (std::vector<int>{55, 56}));
        same_matrix(b, loaded[8]);
    }
}

TEST_F(ElementTypeLoading, ParallelArraysAndRetrackEntries) {
    SAFE.NELTYP = 2;
    // Type 2: a pointer area of 40 words naming two elements in the parallel arrays; element 1
    // has two retrack blocks (its CD-33 word is -2), element 2 none.
    const int p = IACD03(33, 2);
    std::vector<int> area(40, 0);
    area[32] = p;
    area[33] = 2;
    const int f = cd_values(12, area);
    std::vector<int> e(14, 0);
    e[12] = f;
    e[13] = 40;
    IACD03(11, 14);
    cd_values(11, e);
    for (int a : {33, 32, 34, 35}) {
        const int at = a == 33 ? p : IACD03(a, 2);
        ASSERT_EQ(at, p);
        int pos = at;
        NCDW01(a, pos, 2, a == 33 ? std::vector<int>{-2, 1} : std::vector<int>{a, a + 1});
    }
    const int m = matrix(400), r = matrix(500);
    const int p40 = cd_values(40, {71, r, 0, 0, 72, 0, 0, 0});
    const int p39 = cd_values(39, {p40, 0});
    cd_values(38, {2, m, p39, 44, 5, 6});
    SAFE.NMARS = 1;
    SAVE04(2, std::array{2, 1}, 3, std::array{2, 4, 1});
    ASSERT_EQ(SAFE.IERR, 0);
    // Loaded back: the retrack entry matches (type, ID1, ID2) and is replaced.
    SAFE.IPSWSA = 0;
    auto lines = load_file(2);
    ASSERT_EQ(SAFE.IERR, 0);
    EXPECT_TRUE(has_line(lines, "     NO. OF RECORDS LOADED   :       1"));
    EXPECT_TRUE(has_text(lines, "     RELEASED MARS ARRAY NO. =   1 NMARS=   1"));
    EXPECT_EQ(SAFE.NMARS, 1);
    const int np = ICDR00(12, f + 32);
    EXPECT_NE(np, p);
    EXPECT_EQ(ICDR00(12, f + 33), 2);
    EXPECT_EQ(cd_read(33, np, 2), (std::vector<int>{-2, 1}));
    for (int a : {32, 34, 35}) EXPECT_EQ(cd_read(a, np, 2), (std::vector<int>{a, a + 1}));
    const std::vector<int> ret = cd_read(38, 1, 6);
    EXPECT_EQ(ret[0], 2);
    EXPECT_EQ(std::vector<int>(ret.begin() + 3, ret.end()), (std::vector<int>{44, 5, 6}));
    const std::vector<int> list = cd_read(39, ret[2], 2);
    EXPECT_EQ(list[1], 0);
    const std::vector<int> blocks = cd_read(40, list[0], 8);

    EXPECT_EQ(blocks[0], 71);
    EXPECT_EQ(blocks[4], 72);
    EXPECT_EQ(std::vector<int>(blocks.begin() + 5, blocks.end()), (std::vector<int>{0, 0, 0}));
    // Merged when loading with a negative flag; counted anew without a match.
    lines = load_file(2, -1);
    ASSERT_EQ(SAFE.IERR, 0);
    EXPECT_TRUE(has_text(lines, "     MERGE RETRACK DATA FOR IELT=      2 IMARS=   1 NMARS=   1"));
    EXPECT_EQ(SAFE.NMARS, 1);
    int at = 5;
    SCDW00(38, at, 9);
    load_file(2);
    ASSERT_EQ(SAFE.IERR, 0);
    EXPECT_EQ(SAFE.NMARS, 2);
    EXPECT_EQ(cd_read(38, 7, 6)[4], 5);
}

TEST_F(ElementTypeLoading, ParallelArraysOfANewType) {
    SAFE.NELTYP = 1;
    SADM04(2);
    SCON04(std::array{3, 1}, 1, std::array{2});
    STOR04(3, 0, 0, std::array{1, 7, 8}, 0);
    SDUM04();
    SDUM04();
    ASSERT_EQ(SAFE.IERR, 0);
    const auto lines = load_file(2);
    ASSERT_EQ(SAFE.IERR, 0);
    EXPECT_TRUE(has_line(lines, "     ALLOCATING MPLCD FOR IELT:       3 NELT:       1 ICODE       2"));
    EXPECT_EQ(SAFE.NELTYP, 3);
    EXPECT_EQ(entry(3, 14), 250);
    const int f = entry(3, 13);
    EXPECT_EQ(ICDR00(12, f + 33), 1);
    EXPECT_EQ(ICDR00(33, ICDR00(12, f + 32)), 7);
}

TEST_F(ElementTypeLoading, SubelementsOfASuperelementRecord) {
    // IELT -7 holding types 2 and 5: mask (1, 4, 0) applied twice, then code 1 reads type 0.
    auto definition = [](int k) {
        return std::vector<int>{k, 1, 14, 0, k, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0, 0, 0, 0};
    };
    std::vector<int> s;
    for (int k : {2, 5}) {
        const std::vector<int> d = definition(k);
        s.insert(s.end(), d.begin(), d.end());
        s.push_back(0);
    }
    s.push_back(0);
    SADM04(1);
    SCON04(std::array{-7, 1}, 3, std::array{1, 4, 0});
    STOR04(static_cast<int>(s.size()), 0, 0, s, 0);
    SDUM04();
    SDUM04();
    ASSERT_EQ(SAFE.IERR, 0);
    SAFE.NELTYP = 0;
    const auto lines = load_file(1);
    ASSERT_EQ(SAFE.IERR, 0);
    EXPECT_TRUE(has_line(lines, "     NO. OF RECORDS LOADED   :       1"));
    EXPECT_EQ(SAFE.NELTYP, 5);
    EXPECT_EQ(entry(2, 2), 2);
    EXPECT_EQ(entry(5, 2), 5);
    EXPECT_EQ(entry(5, 14), 4);
}

TEST_F(ElementTypeLoading, RefusedRecords) {
    struct Case {
        int ielt;
        std::vector<int> mask, stream;
        int status;
        const char* line;
    };
    const std::vector<Case> cases{
        {3, {1}, {4, 1, 14}, -8, "     ERROR OCCURRING WHEN IMASK =     1"},
        {3, {1}, {3, 1, 11}, -9, nullptr},
        {3, {2}, {0}, -7, "     ERROR OCCURRING WHEN IMASK =     1"},
        {3, {0}, {0}, -5, "     ERROR OCCURRING WHEN IMASK =     1"},
        {3, {1}, {-1}, -6, nullptr},
        {-4, {1}, {-1}, -6, "     LOADING OF ELEMENT TYPE NO.    -4 BEING SUBELEMENT OF ELEMENT TYPE NO.     4"},
        {1, {1}, {1, 1, 14, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 50, 0}, -7, " *** ERROR: POINTER AREA exceeds its limit of 100"},
        {1, {1}, {1, 1, 14, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6, 0, 0, 3, 0}, -7, nullptr},
        {1, {9, 200}, {1, 1, 10, 2, 3, 1, 1, 0, 0, 0}, -7, " *** ERROR: POINTER AREA exceeds its limit of 6"},
        {1, {9, 20}, {1, 1, 10, 2, 3, 1, 1, 0, 0, 0}, -7, " *** ERROR: ELEMENT-TYPE ENTRY exceeds its limit of 14"},
        {1, {9, 9}, {1, 0}, -6, nullptr},
        {1, {4, 1}, {2}, -8, nullptr},
        {1, {1}, {1, 1}, -2, nullptr},
        {1, {9, 9}, {200000000, 1}, -6, " *** ERROR: ELEMENT-TYPE TABLE exceeds its limit of"},
        {1, {9, 9}, {1, 1}, -9, " *** ERROR: ELEMENT-TYPE ENTRY exceeds its limit of 11"},
    };
    // Type 1: a simple type whose pointer area has 6 words.
    const int area = cd_values(12, {0, 0, 0, 0, 0, 0});
    int first = 1;
    NCDW01(11, first, 14, std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, area, 6});
    for (const Case& c : cases) {
        SAFE.IERR = 0;
        SAFE.NELTYP = 3;
        // An entry shorter than its words 13 and 14 is refused.
        SAFE.NWTYPE = c.status == -9 && c.mask[0] == 9 ? 11 : 14;
        // Type 3 has a zero word 13 and word 14 of 5.
        int at = 14 * 2 + 1;
        CDAC01(11, at, 14, 0);
        at = 14 * 2 + 14;
        SCDW00(11, at, 5);
        record(c.ielt, c.mask, c.stream);
        take_iw();
        std::array<int, 2> files{3, 0};
        LTYP04(c.ielt, 25, files, 1);
        EXPECT_EQ(SAFE.IERR, c.status) << c.ielt << " " << c.mask[0] << " " << c.stream[0];
        const auto lines = iw_lines();
        EXPECT_TRUE(has_line(lines, " *** ERROR RETURN FROM LTYP04 ***"));
        if (c.line != nullptr) {
            EXPECT_TRUE(has_text(lines, c.line)) << c.line;
        }
        SAFE.IERR = 0;
    }
}

TEST_F(ElementTypeLoading, SuperelementTypeDefinition) {
    // Type 1 of two subelements: area of 100 words, words 51 to 100 carried, then the data
    // arrays its control data (CD 13) call for: 13 to 17 always, 19 as C(3) is 1; 18, 20 to 30
    // not (C(2), C(4), C(8), C(9), C(16), C(17..19) are 0).
    std::vector<int> c(19, 0);
    c[2] = 1;
    std::vector<int> s{1, 1, 14, 2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 100};
    const std::vector<int> carried = iota(5001, 50);
    s.insert(s.end(), carried.begin(), carried.end());
    s.push_back(19);
    s.insert(s.end(), c.begin(), c.end());
    for (const std::vector<int>& part : {std::vector<int>{1, 14}, {1, 15}, {0}, {2, 17, 17}, {1, 19}})
        s.insert(s.end(), part.begin(), part.end());
    s.push_back(4242);
    record(1, {1}, s);
    std::array<int, 2> files{3, 0};
    LTYP04(1, 25, files, 1);
    ASSERT_EQ(SAFE.IERR, 0);
    EXPECT_EQ(entry(1, 1), 2);
    const int f = entry(1, 13);
    const std::vector<int> area = cd_read(12, f, 100);
    EXPECT_EQ(std::vector<int>(area.begin() + 50, area.end()), carried);
    EXPECT_EQ(cd_read(13, area[12], 19), c);
    EXPECT_EQ(ICDR00(14, area[13]), 14);
    EXPECT_EQ(ICDR00(15, area[14]), 15);
    EXPECT_EQ(cd_read(17, area[16], 2), (std::vector<int>{17, 17}));
    EXPECT_EQ(ICDR00(19, area[18]), 19);
    EXPECT_EQ(area[17], 0);
    // The stream is taken exactly: the next word is the one after the last part.
    std::array<int, 1> next{0};
    LOAD04(1, 0, 0, next, 0);
    EXPECT_EQ(next[0], 4242);
}
