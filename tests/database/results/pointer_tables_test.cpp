// Pointer tables on a direct-access results file: creation, enlargement, temporary tables and
// their errors.
#include "database/results/pointer_tables.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "results_fixture.hpp"

namespace {

using results_test::StartedLayer;

// The status starts at -99, so a call that leaves it untouched is not taken for success. An empty
// size list is passed on as it is and asks for a temporary table.
int ptab(const char* name, std::vector<int> sizes, int type) {
    int ierr = -99;
    PTAB73(name, sizes, type, ierr);
    return ierr;
}

TEST_F(StartedLayer, TableOnAFreshFileAndCallsAgain) {
    ASSERT_EQ(select_output(2), 0);
    // The trailing blanks do not count: the later calls with "GNODE" find this same group.
    ASSERT_EQ(ptab("GNODE   ", {10}, 31), 0);
    std::vector<int> expected = name_words("GNODE");
    // Header of 8 words: three of name, then 5, the type 31, the table's address, 0 references
    // used and 10 allocated. The table follows at 1025 + 8 = 1033 and takes 1 + 10 words, so 19
    // are booked.
    for (int w : {5, 31, 1033, 0, 10}) expected.push_back(w);
    EXPECT_EQ(md_words(2, 1025, 8), expected);
    EXPECT_EQ(md_words(2, 1033, 11), std::vector<int>(11, 0));
    int f = 2;
    EXPECT_EQ(IAMI03(f, 1), 1025 + 19) << "19 words booked";
    DataGroupEntry g = group("GNODE");
    EXPECT_EQ(g.NRTAB, 131);
    EXPECT_EQ(g.IPHEAD, 1025);
    EXPECT_EQ(g.IPTAB, 1033);
    EXPECT_EQ(g.IFTAB, 2);
    EXPECT_EQ(g.IORSEQ, 1);
    EXPECT_TRUE(iw_lines().empty());

    DATA_GROUP_TABLE.IPRINT = 1;
    EXPECT_EQ(ptab("GNODE", {10}, 31), 7310);
    const std::vector<std::string> same = {" Pointer table already exists. IDGR: GNODE",
                                           "     Pointer table already has requested size. IDGR: GNODE"};
    // Reading the lines also clears them, so the comparison after the next call sees that call's
    // lines alone.
    EXPECT_EQ(iw_lines(), same);
    DATA_GROUP_TABLE.IPRINT = 0;
    // A smaller size leaves header and entry as they were. Its warning is printed even with IPRINT
    // at 0, and its positive status sets it apart from the negative errors.
    EXPECT_EQ(ptab("GNODE", {5}, 31), 7333);
    const std::vector<std::string> smaller = {"     WARNING PTAB73, IDGR: GNODE",
                                              "     Attempt to reduce pointer table size is ignored."};
    EXPECT_EQ(iw_lines(), smaller);
    EXPECT_EQ(group("GNODE").NWALL, 10);
    EXPECT_EQ(md_words(2, 1025, 8), expected);
}

TEST_F(StartedLayer, EnlargingKeepsEveryEntryAtItsReferences) {
    ASSERT_EQ(select_output(2), 0);
    ASSERT_EQ(ptab("MYGRP", {3, 4}, 22), 0);
    DataGroupEntry g = group("MYGRP");
    // Head and table addresses are saved as plain integers because g follows the live entry: after
    // the enlargement it shows the new addresses, and assignments to it reach the table.
    const int old_head = g.IPHEAD;
    const int old_table = g.IPTAB;
    for (int r1 = 1; r1 <= 3; ++r1)
        for (int r2 = 1; r2 <= 4; ++r2) put_md_words(2, old_table + (r1 - 1) * 4 + r2, {100 * r1 + r2});
    g.NWTAB = 3;
    g.NWTAB2 = 4;
    int ierr = 0;
    // Writes the used maxima 3 and 4 set above into the header on file.
    PHED73("MYGRP", data_group_address(1), 2, ierr);
    ASSERT_EQ(ierr, 0);

    // 7310 says that the group already existed, whether or not it was enlarged.
    EXPECT_EQ(ptab("MYGRP", {5, 6}, 22), 7310);
    EXPECT_EQ(g.NWALL, 5);
    EXPECT_EQ(g.NWALL2, 6);
    EXPECT_EQ(g.NWTAB, 3);
    EXPECT_EQ(g.NWTAB2, 4);
    EXPECT_NE(g.IPHEAD, old_head);
    EXPECT_EQ(g.IPTAB, g.IPHEAD + 3 + 5) << "the new table stands behind the new header";
    // Entries move because the row length changes from 4 to 6: the value 203 at (2,3) goes from
    // offset 4 + 3 = 7 to 6 + 3 = 9. A plain block copy would put it under other references. New
    // places must read 0.
    for (int r1 = 1; r1 <= 5; ++r1)
        for (int r2 = 1; r2 <= 6; ++r2)
            EXPECT_EQ(md_words(2, g.IPTAB + (r1 - 1) * 6 + r2, 1)[0], r1 <= 3 && r2 <= 4 ? 100 * r1 + r2 : 0)
                << r1 << "," << r2;
    // The header holds the used maxima and the new sizes; the old area is back in the account.
    EXPECT_EQ(md_words(2, g.IPHEAD + 3, 5), (std::vector<int>{5, 22, g.IPTAB, 300004, 500006}));
    int f = 2;
    // A request for exactly the 21 words of the old header and table gets the old address, which
    // shows that both were released.
    EXPECT_EQ(IAMI03(f, 3 + 5 + 1 + 12), old_head);
}

TEST_F(StartedLayer, TemporaryTablesAndTheirSlots) {
    ASSERT_EQ(select_output(2), 0);
    ASSERT_EQ(ptab("GNODE", {}, 31), 0);
    DataGroupEntry g = group("GNODE");
    // An allocated size of -1 marks a temporary table, whose entries are held in an array slot
    // instead of on the file.
    EXPECT_EQ(g.NWALL, -1);
    EXPECT_EQ(g.IATAB, 1);
    EXPECT_EQ(ARRAY_SLOT_TABLE.owner(1).trimmed(), "PTAB73");
    EXPECT_EQ(ARRAY_SLOT_TABLE.text(1).trimmed(), "POINTER TABLE GNODE");
    // "POINTER TABLE " is 14 characters long, so the group name stands at offset 14 in a field of
    // 8. That text is the link from a slot back to its group.
    EXPECT_EQ(ARRAY_SLOT_TABLE.text(1).view().substr(14, 8), "GNODE   ");
    EXPECT_EQ(ICDR00(1, g.IPTAB), 0);

    // Every other free slot taken by temporary tables: the next table completes the group of the
    // first "PTAB73" slot found, which frees it.
    for (int i = 2; i <= 58; ++i) ASSERT_EQ(ptab(("T" + std::to_string(i)).c_str(), {0}, 1), 0) << i;
    ASSERT_EQ(ARRAY_SLOT_TABLE.state(99), 1);
    ASSERT_EQ(ptab("LAST", {0}, 1), 0);
    EXPECT_GE(group("GNODE").NWALL, 0) << "completed to make room";
    // Slot 1 belonged to GNODE until it was completed, so the new table reuses the very slot that
    // was freed.
    EXPECT_EQ(group("LAST").IATAB, 1);

    // Slots of "PTAB73" whose groups complete nothing: each is tried once, then -7311.
    int st = 0;
    FREE_ARRAY_SLOT(-1, st);
    int slot = 0;
    // Owner and text look like those of a temporary table, but no group is called NOSUCH, so no
    // slot can be won back by completing one. The search has to end instead of trying the same
    // slots forever.
    for (int i = 0; i < 58; ++i) ALLOCATE_ARRAY_SLOT("PTAB73", "POINTER TABLE NOSUCH", slot, st);
    EXPECT_EQ(ptab("ONEMORE", {0}, 1), -7311);
    EXPECT_EQ(iw_lines().back(), " *** ERROR PTAB73, FLAG= -7311 Scratch array not available.");
    EXPECT_EQ(DATA_GROUP_TABLE.name(DATA_GROUP_TABLE.NGROUP).trimmed(), "LAST") << "the failed group is not kept";
}

TEST_F(StartedLayer, TwoReferenceDataGroupsOpenTheChunkSet) {
    ASSERT_EQ(select_output(3), 0);
    ASSERT_EQ(ptab("G2", {3, 4}, 2), 0);
    // The test never sets the chunk state itself; file, name and size have to come from the calls
    // above.
    EXPECT_EQ(CHUNK_STATE.file, 3);
    EXPECT_EQ(CHUNK_STATE.name.trimmed(), "G2");
    EXPECT_EQ(CHUNK_STATE.size, 1024);
}

TEST_F(StartedLayer, CreationErrors) {
    int ierr = 0;
    // This must come before an output file is selected, as the missing file is what it checks.
    EXPECT_EQ(ptab("GNODE", {10}, 31), -7308) << "no output file";
    ASSERT_EQ(select_output(2), 0);
    EXPECT_EQ(ptab("BIG", {50000, 50000}, 2), -7335);
    // Three sizes are given, while the message below reports NTAB 4 for this type.
    EXPECT_EQ(ptab("FOUR", {1, 1, 1}, 4), -7312);
    EXPECT_EQ(DATA_GROUP_TABLE.NGROUP, 0) << "nothing added on failure";
    const std::vector<std::string> lines = iw_lines();
    const std::vector<std::string> expected = {
        " *** ERROR PTAB73, ERROR FLAG= -7308", "     Impossible file type.",
        " *** ERROR PTAB73, ERROR FLAG= -7335", "     Maximum reference value exceeded. IDGR: BIG",
        "     NTAB:     2 ITAB:     50000     50000         0",
        " *** ERROR PTAB73, FLAG= -7312 Failure to create pointer table. IDGR: FOUR",
        "     NTAB:     4 ITAB:         1         1         1"};
    EXPECT_EQ(lines, expected);

    // The failed calls above used no places, so exactly 200 groups fit and the next one is
    // refused.
    for (int i = 1; i <= 200; ++i) ASSERT_EQ(ptab(("G" + std::to_string(i)).c_str(), {1}, 1), 0) << i;
    EXPECT_EQ(ptab("G201", {1}, 1), -7334);
    const std::vector<std::string> full = {" *** ERROR PTAB73, ERROR FLAG= -7334 NGROUP: 200",
                                           "     Too many pointer tables. IDGR: G201"};
    EXPECT_EQ(iw_lines(), full);

    // Allocation refused: the file's limit lowered under the header and table.
    DATA_GROUP_TABLE.reset();
    DATA_GROUP_TABLE.internal_slot = 45;
    ASSERT_EQ(select_output(4), 0);
    int ip = 10 * 4 + 6;
    // Word 10 * 4 + 6 = 46 of array 10 holds the limit of file 4. A header of 8 words and a table
    // of 201 need 209; starting at 1025, as in the first test, they would end at 1233, beyond
    // 1100.
    SCDW00(10, ip, 1100);
    EXPECT_EQ(ptab("GNODE", {200}, 31), -7313);
    EXPECT_LT(SAFE.IERR, 0);
    // Unlike the refused write on a read-only file, a refused allocation leaves this flag
    // negative, so the test clears it.
    SAFE.IERR = 0;
    (void)ierr;
}

TEST_F(StartedLayer, WritingRefusedOnAReadOnlyFile) {
    const std::string path = dir.file("r.QIN");
    MACL02(1);   // opened by the start
    // The file has to exist before it can be opened for reading, so it is created, closed and
    // opened again.
    ASSERT_EQ(open_md_file(1, 10, path, "NEW"), "EMPTY");
    MACL02(1);
    open_md_file(1, 10, path, "READ");
    ASSERT_EQ(SAFE.IERR, 0);
    // Selecting a read-only file as output succeeds; the refusal comes only when the table is
    // created.
    ASSERT_EQ(select_output(1), 0);
    EXPECT_EQ(ptab("GNODE", {10}, 31), -7319);
    EXPECT_EQ(SAFE.IERR, 0) << "flag reset";
    const std::vector<std::string> lines = iw_lines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "     Writing is not allowed on this file."), lines.end());
}

TEST_F(StartedLayer, ReleaseOfTheOldTableFails) {
    ASSERT_EQ(select_output(2), 0);
    ASSERT_EQ(ptab("GNODE", {10}, 31), 0);
    group("GNODE").IPTAB = group("GNODE").IPHEAD - 50;   // a table word count the account refuses
    // The size has to grow: asking for 10 again would return 7310 without releasing anything.
    EXPECT_EQ(ptab("GNODE", {20}, 31), -7322);
    const std::vector<std::string> lines = iw_lines();
    // Stops here if there are fewer than two lines, since the index below would wrap around.
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], " *** ERROR PTAB73, ERROR FLAG= -7322");
    EXPECT_EQ(lines.back(), "     Error releasing pointer table.");
    SAFE.IERR = 0;
}

}  // namespace
