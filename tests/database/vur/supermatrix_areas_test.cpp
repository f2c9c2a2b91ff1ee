// Supermatrix areas: positions of submatrices, allocation and release of their MD-file space,
// the release of a retrack entry, the copy of a matrix directory entry and the print.
#include <array>

#include "system_fixture.hpp"
#include "database/vur/supermatrix_areas.hpp"

using namespace vur_test;

namespace {

// Compares whole lines, so the blanks that pad the printed columns must match too.
bool has_line(const std::vector<std::string>& lines, const std::string& line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

// Reserves space in CD array ia, stores the values and returns the position of the first. The
// write gets its own copy of that position, so p stays the start even if the call moves its
// argument.
int cd_values(int ia, const std::vector<int>& values) {
    const int p = IACD03(ia, static_cast<int>(values.size()));
    int ip = p;
    NCDW01(ia, ip, static_cast<int>(values.size()), values);
    return p;
}

std::vector<int> cd_read(int ia, int ip, int n) {
    std::vector<int> v(static_cast<std::size_t>(n), 0);
    NCDR01(ia, ip, n, v);
    return v;
}

// The work area is global; resetting it before and after keeps one test's entries away from the
// next.
class Supermatrices : public DataHandling {
protected:
    void SetUp() override {
        DataHandling::SetUp();
        INTEGER_WORK_AREA = IntegerWorkArea{};
    }
    void TearDown() override {
        INTEGER_WORK_AREA = IntegerWorkArea{};
        DataHandling::TearDown();
    }
    // A type 5 supermatrix of row blocks 2, 1 and column blocks 1, 2; returns its MDI pointer.
    int type5(int& lp) {
        // Two header words and one file pointer for each of the 2 * 2 submatrices.
        lp = IACD03(42, 6);
        // Word 3 is the type, words 4 and 5 say where the pointer list is, and words 6 and 7 count
        // the row and column blocks. Then come the row boundaries 1, 3, 4 and the column
        // boundaries 1, 2, 4; differences of neighbours give the block sizes, 3 - 1 = 2 rows and 4
        // - 3 = 1 row.
        return cd_values(41, {7, 8, 5, 42, lp, 2, 2, 1, 3, 4, 1, 2, 4});
    }
};

}  // namespace

TEST(SubmatrixPositions, ByType) {
    // Submatrix positions in a 3 by 3 grid. Type 5 is full: (2,3) is 2 * 3 + 2 = 8 by columns
    // (order 1) and 1 * 3 + 3 = 6 by rows (order 2). Type 4 keeps one triangle, so (1,3) and (3,1)
    // share position 3 + 1 = 4 and (3,3) is the last, 6. For types 2 and 3 the diagonal block
    // (2,2) is at 2.
    struct Case {
        int i, k, type, order, expected;
    };
    const Case cases[] = {
        {2, 3, 5, 1, 8}, {2, 3, 5, 2, 6}, {1, 3, 4, 1, 4}, {3, 3, 4, 1, 6}, {3, 1, 4, 1, 4}, {2, 2, 3, 1, 2}, {2, 2, 2, 1, 2},
    };
    for (const Case& c : cases) {
        // Starts at a value other than zero, so that a call which leaves the status unset is
        // noticed.
        int status = 9;
        EXPECT_EQ(INDX29(c.i, c.k, 3, 3, c.type, c.order, status), c.expected) << c.i << c.k << c.type << c.order;
        EXPECT_EQ(status, 0);
    }
}

TEST_F(Supermatrices, PositionsOutsideTheGridFail) {
    SAFE.IW = IW_UNIT;
    take_iw();
    int status = 0;
    // Row 4 does not exist in a grid of 3 rows; the result is 0, which is no valid position.
    EXPECT_EQ(INDX29(4, 1, 3, 3, 5, 1, status), 0);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(lines_of(take_iw()), (std::vector<std::string>{" *** ERROR RETURN FROM INDX29 ***", "     ERROR FLAG = -1",
                                                              "     I =  4   K =  1   M =  3   N =  3"}));
    // The block is inside the grid, but type 3 has no place for an off-diagonal one.
    EXPECT_EQ(INDX29(1, 2, 3, 3, 3, 1, status), 0);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(has_line(lines_of(take_iw()), "     I =  1   K =  2   ITYP =  3"));
}

TEST_F(Supermatrices, AllocationReleaseAndAllocationAgain) {
    start();
    int lp = 0;
    const int ip = type5(lp);
    ALSM03(41, ip, 3);
    ASSERT_EQ(SAFE.IERR, 0);
    const std::vector<int> list = cd_read(42, lp, 6);
    // The first header word receives the number of the file that holds the blocks.
    EXPECT_EQ(list[0], 3);
    EXPECT_EQ(list[1], 0);
    // Blocks of 2, 1, 4 and 2 words in list order, one after the other on the file.
    EXPECT_EQ(list[3] - list[2], 2);
    // The list runs down the columns: block (1,1) takes 2 * 1 = 2 words, (2,1) takes 1 * 1 = 1,
    // (1,2) takes 2 * 2 = 4 and (2,2) takes 1 * 2 = 2. Each difference is the size of the earlier
    // block.
    EXPECT_EQ(list[4] - list[3], 1);
    EXPECT_EQ(list[5] - list[4], 4);

    RESM03(41, ip);
    ASSERT_EQ(SAFE.IERR, 0);
    int lp2 = 0;
    // The release frees space on the MD-file. The second matrix has its own directory entry and
    // list, so only the file pointers, from index 2 on, are compared.
    const int ip2 = type5(lp2);
    ALSM03(41, ip2, 3);
    ASSERT_EQ(SAFE.IERR, 0);
    const std::vector<int> again = cd_read(42, lp2, 6);
    EXPECT_EQ(std::vector<int>(again.begin() + 2, again.end()), std::vector<int>(list.begin() + 2, list.end()));
}

TEST_F(Supermatrices, AllocationRefusals) {
    start();
    int lp = 0;
    const int ip = type5(lp);
    // One argument is wrong in each case: array 0, entry position 0, file 0 and file 8. They share
    // the flag -2.
    for (const auto& [mdi, ipmdi, file] : {std::array{0, ip, 3}, std::array{41, 0, 3}, std::array{41, ip, 0},
                                          std::array{41, ip, 8}}) {
        SAFE.IERR = 0;
        ALSM03(mdi, ipmdi, file);
        EXPECT_EQ(SAFE.IERR, -2) << mdi << " " << ipmdi << " " << file;
    }
    SAFE.IERR = 0;
    // The zero in word 7 is a column block count that no supermatrix can have. The arguments
    // themselves are valid, so the error is -3 and a dump of the entry follows.
    const int bad = cd_values(41, {1, 2, 5, 42, lp, 2, 0, 1, 3, 4});
    take_iw();
    ALSM03(41, bad, 3);
    EXPECT_EQ(SAFE.IERR, -3);
    const auto lines = lines_of(take_iw());
    EXPECT_TRUE(has_line(lines, " *** ERROR RETURN FROM ALSM03 ***"));
    EXPECT_TRUE(has_line(lines, "     DUMP OF MDI OF THE SUPERMATRIX IS ATTEMPTED"));
    EXPECT_TRUE(has_line(lines, "     DUMP OF MATRIX CONTROL DATA"));
    EXPECT_TRUE(has_line(lines, "     VALUES OF ELEMENTS MAXSUB AND NCDA OF COMMON/SAFE/ :  40  99"));
}

TEST_F(Supermatrices, EntryCopyAndItsBounds) {
    start();
    int lp = 0;
    const int ip = type5(lp);
    int next = 0;
    MDIR29(41, ip, 5, next);
    ASSERT_EQ(SAFE.IERR, 0);
    // The entry has 7 leading words and two sets of 3 boundaries, 13 in all, so the next free
    // position after 5 is 18.
    EXPECT_EQ(next, 5 + 13);
    // Work area positions count from 1, so position 5 is index 4.
    EXPECT_EQ(std::vector<int>(INTEGER_WORK_AREA.words.begin() + 4, INTEGER_WORK_AREA.words.begin() + 17),
              (std::vector<int>{7, 8, 5, 42, lp, 2, 2, 1, 3, 4, 1, 2, 4}));
    // Placed at the end of the work area.
    MDIR29(41, ip, SAFE.NIWORK, next);
    // The 13 words end exactly at NIWORK: this position value means that the entry is placed from
    // NIWORK - 12 on, not started at the last word.
    EXPECT_EQ(next, SAFE.NIWORK + 1);
    // An entry that would run past the work area is refused whole, before anything is copied.
    INTEGER_WORK_AREA.words.assign(INTEGER_WORK_AREA.words.size(), 0);
    // Thirteen words from here would end at NIWORK + 1, one word too far.
    const int tail = SAFE.NIWORK - 11;
    take_iw();
    MDIR29(41, ip, tail, next);
    EXPECT_EQ(SAFE.IERR, 2906);
    EXPECT_EQ(INTEGER_WORK_AREA.words[static_cast<std::size_t>(tail - 1)], 0);
    EXPECT_TRUE(has_line(lines_of(take_iw()), "     Array pointer outside IWORK. Error flag = 2906"));
    SAFE.IERR = 0;
    // Positions start at 1, so 0 is refused with the same flag.
    MDIR29(41, ip, 0, next);
    EXPECT_EQ(SAFE.IERR, 2906);
    SAFE.IERR = 0;
    // A huge partition count cannot make it copy.
    const int huge = cd_values(41, {1, 2, 3, 42, lp, 2000000000, -1});
    // The length derived from 2000000000 partitions must be found too large before any boundary is
    // read into the work area.
    MDIR29(41, huge, 1, next);
    EXPECT_EQ(SAFE.IERR, 2906);
}

TEST_F(Supermatrices, PrintShowsHeaderAndEverySubmatrix) {
    start();
    int lp = 0;
    const int ip = type5(lp);
    ALSM03(41, ip, 3);
    ASSERT_EQ(SAFE.IERR, 0);
    const std::vector<int> list = cd_read(42, lp, 6);
    // Each block holds one word other than zero.
    const int sizes[] = {2, 1, 4, 2};
    for (int k = 0; k < 4; ++k) {
        std::vector<int> block(static_cast<std::size_t>(sizes[k]), 0);
        block[0] = k + 1;
        // A copy, because the write moves its pointer past the block.
        int ipt = list[static_cast<std::size_t>(k + 2)];
        MAWS02(3, ipt, sizes[k], block);
    }
    take_iw();
    int stored = 0, allocated = 0;
    PSMS05(41, ip, 2, stored, allocated);
    ASSERT_EQ(SAFE.IERR, 0);
    // 2 + 1 + 4 + 2 = 9 words are allocated, and 4 of them, one in each block, are not zero.
    EXPECT_EQ(allocated, 9);
    EXPECT_EQ(stored, 4);
    const auto lines = lines_of(take_iw());
    EXPECT_TRUE(has_line(lines, "     CD ARRAY CONTAINING MDI    :                 41"));
    EXPECT_TRUE(has_line(lines, "     SUPERMATRIX TYPE           :     5"));
    EXPECT_TRUE(has_line(lines, "     ROWWISE POINTERS           :     1     3     4"));
    EXPECT_TRUE(has_line(lines, "     COLUMNWISE POINTERS        :     1     2     4"));
    // Finding the text at position 0 tests for a prefix, which gives one heading for each of the
    // four submatrices.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.rfind("     SUBMATRIX :", 0) == 0; }),
              4);
}

TEST_F(Supermatrices, RetrackEntryReleaseKeepsAnEarlierError) {
    start();
    // Sets the entry lengths the release works with: 14 words for a type in array 11 and 6 for a
    // retrack entry in array 38.
    SAFE.NWTYPE = 14;
    SAFE.NWMARS = 6;
    // Type 1 has no elements; its retrack entry 1 refers to one supermatrix.
    std::vector<int> entry(14, 0);
    cd_values(11, entry);
    int lp = 0;
    const int ip = type5(lp);
    ALSM03(41, ip, 3);
    ASSERT_EQ(SAFE.IERR, 0);
    // The second word of the retrack entry refers to the supermatrix by its position in array 41.
    cd_values(38, {1, ip, 0, 5, 6, 7});
    SAFE.NMARS = 1;
    // An earlier error stays and nothing is released.
    SAFE.IERR = -7;
    RMAR03(1);
    EXPECT_EQ(SAFE.IERR, -7);
    SAFE.IERR = 0;
    EXPECT_EQ(cd_read(38, 1, 6), (std::vector<int>{1, ip, 0, 5, 6, 7}));
    SAFE.IERR = 0;
    // Entry numbers start at 1, so 0 is refused as an argument error.
    RMAR03(0);
    EXPECT_EQ(SAFE.IERR, -2);
    SAFE.IERR = 0;
    RMAR03(1);
    EXPECT_EQ(SAFE.IERR, 0);
    // A completed release clears the whole entry, not just its reference to the supermatrix.
    EXPECT_EQ(cd_read(38, 1, 6), (std::vector<int>(6, 0)));
    // The blocks went back: a new allocation of the same shape takes the same places.
    int lp2 = 0;
    const int ip2 = type5(lp2);
    ALSM03(41, ip2, 3);
    // Skips the two header words and compares the four file pointers.
    EXPECT_EQ(cd_read(42, lp2 + 2, 4), cd_read(42, lp + 2, 4));
}
