// Superelement data saved and loaded back, the superelement table's entries as they are loaded,
// its lookup and its print.
#include <array>

#include "save_file_fixture.hpp"
#include "database/results/save_loaders.hpp"
#include "database/results/superelement_table.hpp"

using namespace save_test;

namespace {

class Superelements : public SaveFiles {
protected:
    void SetUp() override {
        SaveFiles::SetUp();
        start_with_save_files();
        SAFE.NWTYPE = 14;
        SUPERELEMENT_TABLE_COUNTS = SuperelementTableCounts{0, 6, 70};
    }
    void TearDown() override {
        SUPERELEMENT_TABLE_COUNTS = SuperelementTableCounts{};
        SaveFiles::TearDown();
    }

    // Type 2, a superelement of two subelements, with its table entry (SELTYP 5) and data: a
    // triple table in CD 60 (data in CD 20) and one in CD 57 (data on MD-file 2), none in CD 67,
    // and the array parts, CD 53 without space.
    void superelement() {
        SAFE.NELTYP = 2;
        std::vector<int> c(35, 0);
        c[0] = 2;                       // CD-77 length
        c[12] = c[13] = c[14] = 1;      // CD-55 length 3
        c[23] = 2;                      // CD-82 length
        c[30] = 3;                      // table of CD 60
        c[31] = 3;                      // table of CD 57
        c[33] = 2;                      // CD-61 length
        c[34] = 0;                      // CD-53 length
        std::vector<int> area(100, 0);
        area[12] = cd_values(13, c);
        area[59] = cd_values(60, {20, cd_values(20, {21, 22}), 2});
        int md = 2;
        const int mp = IAMD03(md, 3);
        int ipt = mp;
        MAWS02(2, ipt, 3, std::vector<int>{31, 32, 33});
        area[56] = cd_values(57, {2, mp, 3});
        for (const auto& [a, n] : std::vector<std::pair<int, int>>{{69, 2}, {55, 3}, {77, 2}, {61, 2}, {54, 2}, {76, 2},
                                                                   {82, 2}, {85, 4}}) {
            area[static_cast<std::size_t>(a - 1)] = cd_values(a, iota(100 * a, n));
        }
        area[83] = cd_values(84, {1, 9, 1});
        area[52] = 0;
        f = cd_values(12, area);
        old_area = area;
        IACD03(11, 14);
        cd_values(11, {2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, f, 100});
        cd_values(70, {5, 2, 1, 0, 0, 0});
        SUPERELEMENT_TABLE_COUNTS.NIASE = 1;
    }

    std::vector<std::string> load_file(int f_) {
        int iafree = 0, ldstop = 0;
        const std::array<int, 2> any{0, 0};
        take_iw();
        ADDF04(f_, 1, any, 0, {}, 25, 3, 0, 9, iafree, ldstop);
        return iw_lines();
    }

    int f = 0;
    std::vector<int> old_area;
};

}  // namespace

TEST_F(Superelements, RoundTripOfTheWholeData) {
    superelement();
    for (int file : {1, 2}) {
        SAFE.IERR = 0;
        SAVE04(file, std::array{2, 1}, 2, std::array{107, 101});
        ASSERT_EQ(SAFE.IERR, 0);
        const auto lines = load_file(file);
        ASSERT_EQ(SAFE.IERR, 0);
        EXPECT_TRUE(has_line(lines, "     NO. OF RECORDS LOADED   :       1")) << file;
        EXPECT_TRUE(has_text(lines, "ALREADY EXISTS. THE OLD ONE IS REPLACED BY ELEMENT WITH TEBRIX NO.    2."));
        // The table entry stays in its place, marked loaded.
        EXPECT_EQ(SUPERELEMENT_TABLE_COUNTS.NIASE, 1);
        EXPECT_EQ(cd_read(70, 1, 6), (std::vector<int>{5, 2, 1, 0, -1, 0}));
        const std::vector<int> area = cd_read(12, f, 100);
        const std::vector<int> t60 = cd_read(60, area[59], 3);
        EXPECT_EQ(t60[0], 20);
        EXPECT_EQ(t60[2], 2);
        EXPECT_EQ(cd_read(20, t60[1], 2), (std::vector<int>{21, 22}));
        const std::vector<int> t57 = cd_read(57, area[56], 3);
        EXPECT_EQ(t57[0], 2);
        EXPECT_EQ(md_read(2, t57[1], 3), (std::vector<int>{31, 32, 33}));
        for (const auto& [a, n] : std::vector<std::pair<int, int>>{{69, 2}, {55, 3}, {77, 2}, {61, 2}, {54, 2}, {76, 2},
                                                                   {82, 2}, {85, 4}}) {
            const int p = area[static_cast<std::size_t>(a - 1)];
            EXPECT_NE(p, old_area[static_cast<std::size_t>(a - 1)]) << a;
            EXPECT_EQ(cd_read(a, p, n), iota(100 * a, n)) << a;
        }
        EXPECT_EQ(cd_read(84, area[83], 3), (std::vector<int>{1, 9, 1}));
        // A part of count 0 keeps its pointer and gets no space.
        EXPECT_EQ(area[52], 0);
        old_area = area;
    }
}

TEST_F(Superelements, StoredItemsAndTheirFaults) {
    superelement();
    // Items 102 to 106 stored and loaded back one by one.
    SAVE04(2, std::array{2, 1}, 6, std::array{102, 60, 3, 104, 69, 2});
    SAVE04(2, std::array{2, 2}, 8, std::array{105, 11, 2, 1, 106, 20, 1, 2});
    ASSERT_EQ(SAFE.IERR, 0);
    // Words changed after the save come back from the record.
    int w = 16;
    SCDW00(11, w, 0);
    w = 1;
    SCDW00(20, w, 0);
    const auto lines = load_file(2);
    ASSERT_EQ(SAFE.IERR, 0);
    EXPECT_TRUE(has_line(lines, "     NO. OF RECORDS LOADED   :       2"));
    EXPECT_EQ(ICDR00(11, 16), 1);
    EXPECT_EQ(cd_read(20, 1, 2), (std::vector<int>{21, 22}));
    EXPECT_NE(ICDR00(12, f + 59), old_area[59]);
    EXPECT_EQ(cd_read(69, ICDR00(12, f + 68), 2), iota(6900, 2));
    // A pointer below 1, an unknown code.
    take_iw();
    SADM04(2);
    int iamask = 0;
    SSES09(2, std::array{104, 88, 2}, iamask, 1);
    EXPECT_EQ(SAFE.IERR, -2);
    auto out = iw_lines();
    EXPECT_TRUE(has_line(out, " *** ERROR RETRUN FROM SSES09 ***"));
    EXPECT_TRUE(has_line(out, "     ERROR IN THE DATA OF THE ELEMENT TYPE. POINTER TO ARRAY NO.   88 EQUAL TO ZERO OR NEGATIVE."));
    SAFE.IERR = 0;
    SSES09(2, std::array{109}, iamask, 1);
    EXPECT_EQ(SAFE.IERR, -3);
    EXPECT_TRUE(has_line(iw_lines(), "     ERROR IN INPUT ARGUMENT. ICODE =  109"));
    // The loader: an unknown code, and a count that disagrees with the control data.
    SAFE.IERR = 0;
    record(2, {108}, {0});
    LSES09(2, std::array{108}, iamask, 1);
    EXPECT_EQ(SAFE.IERR, -1);
    EXPECT_TRUE(has_line(iw_lines(), "     DATA TYPE NOT RECOGNIZED, ICODE=  108"));
    SAFE.IERR = 0;
    record(2, {107}, {3, 1, 2, 3});
    LSES09(2, std::array{107}, iamask, 1);
    EXPECT_EQ(SAFE.IERR, 0);
    record(2, {101}, {6, 5, 2, 1, 0, 0, 0, 0, 0, 0, 2, 1, 2, 2, 1, 2});
    LSES09(2, std::array{101}, iamask, 1);
    EXPECT_EQ(SAFE.IERR, -4);
    EXPECT_TRUE(has_line(iw_lines(), "     LENGTH OF CD-ARRAY NO.   55 ON SAVE-FILE IS WRONG."));
    // An absolute word below 1.
    SAFE.IERR = 0;
    record(2, {106}, {1, 2});
    take_iw();
    LSES09(2, std::array{106, 20, 0, 2}, iamask, 1);
    EXPECT_EQ(SAFE.IERR, -4);
    EXPECT_TRUE(has_line(iw_lines(), "     LENGTH OF CD-ARRAY NO.   20 ON SAVE-FILE IS WRONG."));
    // A record cut short: a non-data block.
    SAFE.IERR = 0;
    record(2, {107}, {});
    LSES09(2, std::array{107}, iamask, 1);
    EXPECT_EQ(SAFE.IERR, -2);
    EXPECT_TRUE(has_line(iw_lines(), "     A NON-DATA BLOCK ENCOUNTERED."));
}

TEST_F(Superelements, TableEntriesAsTheyAreLoaded) {
    SAFE.NELTYP = 9;
    auto entries = [] { return cd_read(70, 1, 6 * SUPERELEMENT_TABLE_COUNTS.NIASE); };
    auto lias = [&](int ielt, std::vector<int> e, int& ipos) {
        std::vector<int> s{6};
        s.insert(s.end(), e.begin(), e.end());
        record(ielt, {101}, s);
        int istat = 0;
        take_iw();
        LIAS09(ielt, ipos, istat);
        return istat;
    };
    int ipos = 0;
    // Appended: superelement 5 of type 2, then 6 of type 3.
    EXPECT_EQ(lias(2, {5, 2, 1, 0, 0, 7}, ipos), 0);
    EXPECT_EQ(ipos, 1);
    EXPECT_EQ(lias(3, {6, 3, 1, 0, 0, 0}, ipos), 0);
    EXPECT_EQ(ipos, 7);
    // A trans-element whose parent (type 8) is absent: warned, the table unchanged.
    EXPECT_EQ(lias(4, {-6, 4, 1, -8, 0, 0}, ipos), 1);
    auto lines = iw_lines();
    EXPECT_TRUE(has_line(lines, " *** WARNING FROM LIAS09 ***"));
    EXPECT_TRUE(has_line(lines, "     TRANS ELEMENT (IELT =    4) IGNORED AS THE PARENT ELEMENT (IELT=    8) HAS NOT BEEN LOADED."));
    EXPECT_EQ(SUPERELEMENT_TABLE_COUNTS.NIASE, 2);
    // With its parent (type 2) present it is appended.
    EXPECT_EQ(lias(4, {-6, 4, 1, -2, 0, 0}, ipos), 0);
    EXPECT_EQ(ipos, 13);
    EXPECT_EQ(entries(), (std::vector<int>{5, 2, 1, 0, -1, 7, 6, 3, 1, 0, -1, 0, -6, 4, 1, -2, -1, 0}));
    // Superelement 6 loaded again: its removed trans-element is squeezed out and the old entry
    // replaced.
    EXPECT_EQ(lias(5, {6, 5, 2, 0, 0, 0}, ipos), 0);
    lines = iw_lines();
    EXPECT_TRUE(has_text(lines, "     SUPERELEMENT NO.    6     ALREADY EXISTS."));
    EXPECT_EQ(SUPERELEMENT_TABLE_COUNTS.NIASE, 2);
    EXPECT_EQ(ipos, 7);
    EXPECT_EQ(entries(), (std::vector<int>{5, 2, 1, 0, -1, 7, 6, 5, 2, 0, -1, 0}));
    // The type of superelement 5 given to another superelement.
    EXPECT_EQ(lias(2, {9, 2, 1, 0, 0, 0}, ipos), -6);
    EXPECT_TRUE(has_line(iw_lines(), "     TEBRIX ELEMENT NO.    2 IS ALREADY USED WITH SUPERELEMENT     5. (LOADING SUPERELEMENT    9)"));
    // Refused entries.
    EXPECT_EQ(lias(2, {9, 3, 1, 0, 0, 0}, ipos), -4);
    record(2, {101}, {5, 9, 2, 1, 0, 0});
    int istat = 0;
    take_iw();
    LIAS09(2, ipos, istat);
    EXPECT_EQ(istat, -3);
    EXPECT_TRUE(has_line(iw_lines(), "     LENGTH OF IAS ON SAVE FILE DIFFERS FROM NIAS IN COMMON/ISELTY/."));
    SUPERELEMENT_TABLE_COUNTS.NIAS = 11;
    const int at = SAVE_FILE_STATE.IPPBUF;
    LIAS09(2, ipos, istat);
    EXPECT_EQ(istat, -5);
    EXPECT_EQ(SAVE_FILE_STATE.IPPBUF, at);
    EXPECT_TRUE(has_line(iw_lines(), "     LOCAL SCRATCH ARRAY IS TOO SMALL. SHOULD BE   11"));
    SUPERELEMENT_TABLE_COUNTS.NIAS = 6;
    // Lookup.
    EXPECT_EQ(FIND_SUPERELEMENT_ENTRY(0), 0);
    EXPECT_EQ(FIND_SUPERELEMENT_ENTRY(2), 1);
    EXPECT_EQ(FIND_SUPERELEMENT_ENTRY(5), 7);
    EXPECT_EQ(FIND_SUPERELEMENT_ENTRY(7), 0);
}

TEST_F(Superelements, TablePrint) {
    SAFE.NELTYP = 4;
    cd_values(11, {2, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    cd_values(11, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    cd_values(11, {-1, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    cd_values(70, {5, 1, 1, 0, -1, 0, -5, 3, 2, -1, -1, 0, 0, 0, 0, 0, 0, 0});
    SUPERELEMENT_TABLE_COUNTS.NIASE = 3;
    SAFE.IPSW08 = 2;
    take_iw();
    int istat = 9;
    PIAS05(istat);
    EXPECT_EQ(istat, 0);
    const auto lines = iw_lines();
    for (const char* line : {"1", " TABLE OF SUPERELEMENTS AND TRANS-ELEMENTS INCLUDED IN THIS RUN",
                             " TYPE     SELTYP      IELT     LEVEL    NLEVEL       NSE",
                             " BUILT         5         1         1         1         2",
                             " TRANS        -5         3         2         2        -1",
                             " EMPTY         0         0         0", " ENTERING PIAS05", " LEAVING  PIAS05"})
        EXPECT_TRUE(has_line(lines, line)) << line;
    // A trans-element whose word 4 disagrees with its type's NSE.
    int at = 10;
    SCDW00(70, at, -3);
    take_iw();
    PIAS05(istat);
    EXPECT_EQ(istat, -2);
    EXPECT_TRUE(has_line(iw_lines(), " ERROR FLAG =   -2"));
}
