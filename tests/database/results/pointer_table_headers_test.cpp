// Pointer-table headers on the file, the completion of temporary tables and the record chunks.
#include "database/results/pointer_tables.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "database/results/results_layer.hpp"
#include "results_fixture.hpp"

namespace {

using results_test::StartedLayer;

// Each case writes a new header with PHED73, reads it back from the file, then lowers the used
// maxima and calls PHED73 again on the same entry. The second call finds IPHEAD set and must
// rewrite the header in place.
TEST_F(StartedLayer, HeaderFormsAndTheirUpdates) {
    DATA_GROUP_TABLE.internal_slot = 45;
    const struct {
        const char* what;
        int file, nref, n1, n2, n3;
        // The form number is also the header's length in words: three fixed words (form, reference
        // count, IPTAB) plus the maxima, so 5 = 3 + 2, 7 = 3 + 4 and 9 = 3 + 6.
        int form;
        // Form 5 packs the used sizes into one word and the allocated sizes into the next: two
        // references as n1 * 100000 + n2, three as n1 * 1000000 + n2 * 1000 + n3. Forms 7 and 9
        // hold a used/allocated pair per reference instead. With two references, 21474 is expanded
        // even though 21474 * 100000 + 1 would fit in 32 bits, because a second size of 99999
        // would not. With three, 2147, 483, 647 gives exactly 2147483647 and still fits; 648 does
        // not.
        std::vector<int> maxima;   // the header words after IPTAB
    } cases[] = {
        {"one reference", 2, 1, 10, 0, 0, 5, {4, 10}},
        {"two, largest compatible", 3, 2, 21473, 99999, 0, 5, {4 * 100000 + 2, 2147399999}},
        {"two, expanded", 2, 2, 21474, 1, 0, 7, {4, 21474, 2, 1}},
        {"three, compatible", 4, 3, 2146, 999, 999, 5, {4002003, 2146999999}},
        {"three, at the 32-bit limit", 5, 3, 2147, 483, 647, 5, {4002003, 2147483647}},
        {"three, above the limit", 6, 3, 2147, 483, 648, 9, {4, 2147, 2, 483, 3, 648}},
        {"three, largest sizes", 7, 3, 2147, 999, 999, 9, {4, 2147, 2, 999, 3, 999}},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(select_output(c.file), 0);
        const int type = 100 + c.nref;
        // The trailing 4, 2, 3 are the used maxima, so the first maxima word becomes 400002 for
        // two references and 4002003 for three in form 5.
        const int ind = hand_entry(c.what, c.file, type, c.n1, c.n2, c.n3, 4, 2, 3);
        int ierr = 0;
        PHED73(c.what, ind, c.nref, ierr);
        ASSERT_EQ(ierr, 0) << c.what;
        // The entry is a view of the shared table, not a snapshot: values assigned through g below
        // are what the next PHED73 call writes.
        DataGroupEntry g = DATA_GROUP_TABLE.entry(ind);
        // A packed name starts with characters * 256 + words, so the remainder is the length of
        // the name record: 2051 gives 3. The header form follows directly behind it.
        const int nw = md_words(c.file, g.IPHEAD, 1)[0] % 256;
        std::vector<int> expected = {c.form, c.nref, g.IPTAB};
        expected.insert(expected.end(), c.maxima.begin(), c.maxima.end());
        EXPECT_EQ(md_words(c.file, g.IPHEAD + nw, c.form), expected) << c.what;
        // The table begins right after the header, so a change of form moves IPTAB by the same
        // number of words.
        EXPECT_EQ(g.IPTAB, g.IPHEAD + nw + c.form) << c.what;

        // An update rewrites only the used maxima.
        g.NWTAB = 1;
        g.NWTAB2 = 1;
        g.NWTAB3 = 1;
        // This in-core change must not reach the file: the allocated size written at creation
        // stays, for instance 10 and not 7 in the first case.
        g.NWALL = 7;
        PHED73(c.what, ind, c.nref, ierr);
        ASSERT_EQ(ierr, 0) << c.what;
        const std::vector<int> after = md_words(c.file, g.IPHEAD + nw, c.form);
        // The used sizes are now all 1, packed as 1, 100001 or 1001001 according to the reference
        // count. Index 4, the allocated sizes, keeps its old value.
        if (c.form == 5 && c.nref == 1) expected[3] = 1;
        if (c.form == 5 && c.nref == 2) expected[3] = 100001;
        if (c.form == 5 && c.nref == 3) expected[3] = 1001001;
        // In the expanded forms the used sizes sit at the odd indices 3, 5 and 7, and the
        // allocated sizes beside them at 4, 6 and 8 stay as they were.
        if (c.form >= 7) expected[3] = expected[5] = 1;
        if (c.form == 9) expected[7] = 1;
        EXPECT_EQ(after, expected) << c.what;
    }
    // The lines of the forms follow the print switch: expanded three-reference headers from -1.
    const std::vector<std::string> expanded = {"     Pointer table for three, a in expanded format on file.",
                                               "     Pointer table for three, l in expanded format on file."};
    // Two form 9 cases made four PHED73 calls but two lines, so an update prints nothing. Names
    // appear cut to eight characters.
    EXPECT_EQ(iw_lines(), expanded);
    DATA_GROUP_TABLE.IPRINT = -1;
    ASSERT_EQ(select_output(2), 0);
    int ierr = 0;
    // 3000 as the first of three sizes goes past the packed limit, so E3 is expanded and reported
    // at -1. C3 packs to 3001001, and its compatible header stays silent at this print level.
    PHED73("E3", hand_entry("E3", 2, 103, 3000, 1, 1, 0, 0, 0), 3, ierr);
    PHED73("C3", hand_entry("C3", 2, 103, 3, 1, 1, 0, 0, 0), 3, ierr);
    EXPECT_EQ(iw_lines(), std::vector<std::string>{"     Pointer table for E3       in expanded format on file."});
    DATA_GROUP_TABLE.IPRINT = 1;
    PHED73("C2", hand_entry("C2", 2, 102, 3, 1, 0, 0, 0, 0), 2, ierr);
    EXPECT_EQ(iw_lines(), std::vector<std::string>{"     Pointer table for C2       in compatible form on file."});
}

TEST_F(StartedLayer, HeaderErrors) {
    DATA_GROUP_TABLE.internal_slot = 45;
    int ierr = 0;
    // No direct-access output.
    int in = 0, out = 31;
    SELECT_RESULT_FILES(in, "DEFAULT", out, "FORMATTED", 0, ierr);
    PHED73("GNODE", 1, 1, ierr);
    EXPECT_EQ(ierr, -7308);
    const std::vector<std::string> type_lines = {"     Impossible file type.",
                                                 " *** ERROR RETURN FROM PHED73, ERROR FLAG = -7308"};
    EXPECT_EQ(iw_lines(), type_lines);

    ASSERT_EQ(select_output(2), 0);
    // An entry with a blank name counts as empty. The sizes given here come back in the dump:
    // NWALL 5, IFTAB 2 and NRTAB 101, with zeros elsewhere.
    const int blank = hand_entry("", 2, 101, 5, 0, 0, 0, 0, 0);
    PHED73("", blank, 1, ierr);
    EXPECT_EQ(ierr, -7337);
    std::vector<std::string> dump = {"     Pointer table is empty or corrupted, IDGR:"};
    for (const char* n : {"IATAB", "IPTAB", "NWTAB", "NWALL", "IDSEQ", "IFTAB", "NRTAB", "IPSEQ"}) {
        const int v = std::string(n) == "NWALL" ? 5 : std::string(n) == "IFTAB" ? 2 : std::string(n) == "NRTAB" ? 101 : 0;
        // Ten columns plus the terminating null; a shorter buffer would cut the last digit.
        char value[11];
        std::snprintf(value, sizeof value, "%10d", v);
        dump.push_back(std::string("         ") + n + value);
    }
    dump.push_back(" *** ERROR RETURN FROM PHED73, ERROR FLAG = -7337");
    EXPECT_EQ(iw_lines(), dump);

    // A header of another name at IPHEAD; a one-reference header not of form 5.
    const int a = hand_entry("AAA", 2, 101, 5, 0, 0, 0, 0, 0);
    PHED73("AAA", a, 1, ierr);
    ASSERT_EQ(ierr, 0);
    const int b = hand_entry("BBB", 2, 101, 5, 0, 0, 0, 0, 0);
    // BBB now points at the header of AAA, so PHED73 takes the update path and must notice that
    // the name on file differs before it overwrites another group's header.
    DATA_GROUP_TABLE.word(b, W_IPHEAD) = DATA_GROUP_TABLE.word(a, W_IPHEAD);
    PHED73("BBB", b, 1, ierr);
    EXPECT_EQ(ierr, -7337);
    // Reading the lines also empties them, so the comparison below sees just the messages of the
    // next call.
    iw_lines();
    // The name record takes three words, so offset 3 is the form word. A 7 there contradicts a
    // one-reference table.
    put_md_words(2, DATA_GROUP_TABLE.word(a, W_IPHEAD) + 3, {7});
    PHED73("AAA", a, 1, ierr);
    EXPECT_EQ(ierr, -7399);
    const std::vector<std::string> form = {"     Error in pointer table header on file.",
                                           " *** ERROR RETURN FROM PHED73, ERROR FLAG = -7399"};
    EXPECT_EQ(iw_lines(), form);
    // A failed read of the header.
    SAFE.IERR = -1;
    PHED73("AAA", a, 1, ierr);
    // The form word on file is still wrong from the step above, but the failed read is reported
    // first.
    EXPECT_EQ(ierr, -7324);
    EXPECT_EQ(iw_lines().front(), "     Error reading from to pointer table.");
    SAFE.IERR = 0;
}

// A record of L reals written on file f behind a link word of 0; returns its pointer.
int write_record(int f, std::vector<float> words) {
    int file = f;
    // One word more than the record needs, for the link that precedes it.
    const int area = IAMS03(file, static_cast<int>(words.size()) + 1);
    std::vector<int> w = {0};
    for (float x : words) w.push_back(results::word_of(x));
    int ipt = area;
    MAWS02(f, ipt, static_cast<int>(w.size()), w);
    // Record pointers address the first data word, so the link of record p is found at p - 1.
    return area + 1;
}

// Appends a record pointer to the in-core list of a temporary two- or three-reference table.
void list_record(DataGroupEntry g, int p, int r1, int r2, int r3 = 0) {
    // The counter is raised before use, so the first pointer goes to IPTAB + 1 and the leading
    // word at IPTAB stays as it was.
    ++g.IDSEQ;
    int ip = g.IPTAB + g.IDSEQ;
    const int v[1] = {p};
    NCDW01(g.IATAB, ip, 1, v);
    // The running maxima decide the size of the table that PTCL73 allocates. They come from the
    // arguments, not from the record's own words, so a caller can make the two disagree.
    g.NWTAB = std::max(g.NWTAB, r1);
    g.NWTAB2 = std::max(g.NWTAB2, r2);
    g.NWTAB3 = std::max(g.NWTAB3, r3);
}

TEST_F(StartedLayer, CompletionOfOneReferenceTables) {
    ASSERT_EQ(select_output(2), 0);
    int ierr = 0;
    const int none[1] = {0};
    PTAB73("GNODE", none, 31, ierr);
    DataGroupEntry g = group("GNODE");
    // The slot number is saved because completion sets IATAB to 0, and the state of the slot is
    // checked afterwards.
    const int slot = g.IATAB;
    int reg_file = 2;
    const int reg = IAMI03(reg_file, 1);
    // IPREG names a word on the file into which completion writes the header's address.
    g.IPREG = reg;
    PTCL73("GNODE", ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(g.NWALL, 0);
    EXPECT_EQ(g.IATAB, 0);
    EXPECT_EQ(ARRAY_SLOT_TABLE.state(slot), 0);
    EXPECT_EQ(md_words(2, g.IPHEAD + 3, 5), (std::vector<int>{5, 31, g.IPTAB, 0, 0}));
    // Even an empty table occupies its leading zero word on the file.
    EXPECT_EQ(md_words(2, g.IPTAB, 1)[0], 0);
    EXPECT_EQ(md_words(2, reg, 1)[0], g.IPHEAD) << "registered in the directory";

    // A table with entries: the in-core words reach the file.
    PTAB73("GELMNT1", none, 31, ierr);
    DataGroupEntry e = group("GELMNT1");
    // Entries start one word behind IPTAB. Entry 2 is deliberately 0 to show that a gap within the
    // used length is copied as it stands.
    int ip = e.IPTAB + 1;
    const int words[3] = {5001, 0, 5003};
    NCDW01(e.IATAB, ip, 3, words);
    e.NWTAB = 3;
    DATA_GROUP_TABLE.IPRINT = 2;
    PTCL73("GELMNT1", ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(md_words(2, e.IPTAB, 4), (std::vector<int>{0, 5001, 0, 5003}));
    EXPECT_EQ(iw_lines(), std::vector<std::string>{"     Pointer table completed. IDGR: GELMNT1          3"});
}

TEST_F(StartedLayer, CompletionChainsLoadRecordsAndRefusesDuplicates) {
    ASSERT_EQ(select_output(2), 0);
    int ierr = 0;
    const int none[1] = {0};
    PTAB73("BNLOAD", none, 52, ierr);
    DataGroupEntry g = group("BNLOAD");
    std::vector<int> p;
    for (int i = 0; i < 3; ++i) p.push_back(write_record(2, {6, 1, 0, 0, 0, 4}));   // load case 1, node 4
    const int other = write_record(2, {6, 2, 0, 0, 0, 1});
    // The listed maxima are 2 and 4, which gives a 2 by 4 table. References (r1, r2) land at IPTAB
    // + (r1 - 1) * 4 + r2: (1, 4) at offset 4 and (2, 1) at offset 5.
    list_record(g, p[0], 1, 4);
    list_record(g, other, 2, 1);
    list_record(g, p[1], 1, 4);
    list_record(g, p[2], 1, 4);
    PTCL73("BNLOAD", ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(g.NWALL, 2);
    EXPECT_EQ(g.NWALL2, 4);
    EXPECT_EQ(md_words(2, g.IPTAB + 4, 1)[0], p[0]);
    EXPECT_EQ(md_words(2, g.IPTAB + 4 + 1, 1)[0], other);
    // The three records of equal references are linked in list order through the word before each,
    // p[0] to p[1] to p[2], ending in 0. The unrelated record listed between them does not break
    // the chain.
    EXPECT_EQ(md_words(2, p[0] - 1, 1)[0], p[1]);
    EXPECT_EQ(md_words(2, p[1] - 1, 1)[0], p[2]);
    EXPECT_EQ(md_words(2, p[2] - 1, 1)[0], 0);
    EXPECT_EQ(g.IDSEQ, 0);

    // Class 2: the second record of equal references is not entered.
    PTAB73("MYGRP", none, 22, ierr);
    DataGroupEntry m = group("MYGRP");
    const int first = write_record(2, {3, 2, 3});
    const int second = write_record(2, {3, 2, 3});
    list_record(m, first, 2, 3);
    list_record(m, second, 2, 3);
    DATA_GROUP_TABLE.IPRINT = 1;
    // Taken before completion, since the duplicate message prints the temporary slot number and
    // IATAB does not survive the call.
    const int slot = m.IATAB;
    PTCL73("MYGRP", ierr);
    // The status is positive: completion carries on and the table keeps the first record.
    EXPECT_EQ(ierr, 7307);
    EXPECT_EQ(md_words(2, m.IPTAB + 3 + 3, 1)[0], first);
    // With sizes 2 by 3, references (2, 3) give offset (2 - 1) * 3 + 3 = 6.
    const int pos = m.IPTAB + 3 + 3;
    char detail[120];
    std::snprintf(detail, sizeof detail, "%20s%16d%16d%16d%16d%16d", "", data_group_address(2), slot, 2, pos, first);
    const std::vector<std::string> lines = {"     Pointer table for MYGRP    in compatible form on file.",
                                            "     Record is already established. IDGR:MYGRP            2         2         3",
                                            detail};
    EXPECT_EQ(iw_lines(), lines);

    // Three references: always refused.
    DATA_GROUP_TABLE.IPRINT = 0;
    PTAB73("AMDSTIFF", none, 3, ierr);
    DataGroupEntry s = group("AMDSTIFF");
    list_record(s, write_record(2, {4, 1, 2, 2}), 1, 2, 2);
    list_record(s, write_record(2, {4, 1, 2, 2}), 1, 2, 2);
    PTCL73("AMDSTIFF", ierr);
    EXPECT_EQ(ierr, 7307);
    EXPECT_EQ(s.NWALL3, 2);
}

TEST_F(StartedLayer, CompletionErrors) {
    ASSERT_EQ(select_output(2), 0);
    int ierr = 0;
    const int none[1] = {0};
    // A chain that loops back on itself.
    PTAB73("BNLOAD", none, 52, ierr);
    DataGroupEntry g = group("BNLOAD");
    const int a = write_record(2, {6, 1, 0, 0, 0, 1});
    const int b = write_record(2, {6, 1, 0, 0, 0, 1});
    // The link of a points to a itself, so following the chain to append b never meets the closing
    // 0. PTCL73 has to detect this and stop with a status.
    put_md_words(2, a - 1, {a});
    list_record(g, a, 1, 1);
    list_record(g, b, 1, 1);
    PTCL73("BNLOAD", ierr);
    EXPECT_EQ(ierr, -7399);
    std::vector<std::string> lines = iw_lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], " *** ERROR FROM PTCL73, ERROR FLAG= -7399");
    EXPECT_EQ(lines[1], "     Error in chaining of records. IDGR:BNLOAD");

    // A listed record whose references lie outside the sizes: not entered, status -1.
    PTAB73("MYGRP", none, 22, ierr);
    DataGroupEntry m = group("MYGRP");
    // The record itself says (9, 9) while the list arguments make a 1 by 1 table. The refusal
    // shows that PTCL73 places a record by the references read from the file.
    list_record(m, write_record(2, {3, 9, 9}), 1, 1);
    PTCL73("MYGRP", ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_EQ(iw_lines().back(), " *** ERROR: pointer table of MYGRP exceeds its limit of 1 slots");

    // A temporary table in an internal slot cannot be given back.
    PTAB73("GNODE", none, 31, ierr);
    ARRAY_SLOT_TABLE.state(group("GNODE").IATAB) = 2;
    PTCL73("GNODE", ierr);
    EXPECT_EQ(ierr, -7311);
    EXPECT_EQ(iw_lines().back(), " *** ERROR PTCL73, FLAG= -7311 Scratch array not available.");

    // The header's failure ends the completion with its status.
    PTAB73("GCOORD", none, 21, ierr);
    int ip = 10 * 2 + 6;
    // Word 10 * 2 + 6 = 26 of array 10 bounds the room on file 2. Set to 100, it leaves none for
    // the header, so the allocation inside PHED73 fails.
    SCDW00(10, ip, 100);
    PTCL73("GCOORD", ierr);
    EXPECT_EQ(ierr, -7313);
    SAFE.IERR = 0;

    // Nothing happens without a direct-access output file.
    RESULT_FILE_TABLE.output = 0;
    // A nonzero start value proves that PTCL73 itself sets the status to 0 when it has nothing to
    // do.
    ierr = 5;
    PTCL73("GCOORD", ierr);
    EXPECT_EQ(ierr, 0);
}

TEST_F(StartedLayer, CompletionGivesAPooledSlotBack) {
    ASSERT_EQ(select_output(2), 0);
    int ierr = 0;
    const int none[1] = {0};
    PTAB73("GNODE", none, 31, ierr);
    DataGroupEntry g = group("GNODE");
    // The table moved by hand into a pooled slot's array.
    int st = 0;
    // The slot that PTAB73 took must be released by hand, because the entry is about to stop
    // referring to it.
    FREE_ARRAY_SLOT(g.IATAB, st);
    POINTER_TABLE_SLOTS.count = 2;
    // A negative number marks a pooled slot as free and a positive one as taken. Slot 61 is
    // already free and serves as a control that must stay unchanged.
    POINTER_TABLE_SLOTS.number(1) = -61;
    POINTER_TABLE_SLOTS.number(2) = 60;
    POINTER_TABLE_SLOTS.flag(2) = 7;
    // The minus sign in IATAB tells PTCL73 that the table lives in a pooled array; the array calls
    // below use the plain number 60.
    g.IATAB = -60;
    g.IPTAB = IACD03(60, 2);
    int ip = g.IPTAB;
    const int words[2] = {0, 4321};
    NCDW01(60, ip, 2, words);
    g.NWTAB = 1;
    PTCL73("GNODE", ierr);
    EXPECT_EQ(ierr, 0);
    // Giving the slot back means negating its number and clearing its flag, not releasing the
    // array slot.
    EXPECT_EQ(POINTER_TABLE_SLOTS.number(2), -60);
    EXPECT_EQ(POINTER_TABLE_SLOTS.flag(2), 0);
    EXPECT_EQ(POINTER_TABLE_SLOTS.number(1), -61);
    EXPECT_EQ(md_words(2, g.IPTAB, 2), (std::vector<int>{0, 4321}));
}

TEST_F(StartedLayer, RecordChunks) {
    int ipt = 0, ierr = 0;
    int f = 2;
    ASSERT_EQ(IAMS03(f, 99), 1025);   // the next allocation starts at 1124
    // The chunk runs from 1124 to the block end at 2048, which is 2048 - 1124 + 1 = 925 words.
    // Taking 10 leaves 915, with the next free word at 1134.
    CHNK73("G2", 1, 2, 2, ipt, 10, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(ipt, 1124);
    EXPECT_EQ(CHUNK_STATE.next(1), 1134);
    EXPECT_EQ(CHUNK_STATE.left(1), 915) << "the chunk keeps 925 words and ends at 2048";
    // A request for exactly the remaining words is still served from the chunk and leaves it with
    // 0.
    CHNK73("G2", 1, 2, 2, ipt, 915, ierr);
    EXPECT_EQ(ipt, 1134);
    EXPECT_EQ(CHUNK_STATE.left(1), 0);

    // Slot choice with 120 slots counted.
    CHNK73("G2", 120, 2, 2, ipt, 0, ierr);
    EXPECT_EQ(CHUNK_STATE.count, 120);
    // The 120 numbers share 50 slots in proportion. The pairs agree with (ICHNK - 1) * 50 / 120 +
    // 1 in whole numbers: 60 * 50 / 120 + 1 = 26 and 3 * 50 / 120 + 1 = 2.
    for (auto [ichnk, slot] : {std::pair{120, 50}, {61, 26}, {4, 2}}) {
        const int expected = CHUNK_STATE.next(slot);
        CHNK73("G2", ichnk, 2, 2, ipt, 8, ierr);
        EXPECT_EQ(ipt, expected) << ichnk;
    }
    // NW of a whole chunk, other files and ICHNK below 1 are allocated directly.
    int g3 = 3;
    // A one-word allocation reveals the next free address on file 3, which a direct allocation
    // must then return.
    const int next3 = IAMS03(g3, 1) + 1;
    CHNK73("G2", 5, 2, 3, ipt, 40, ierr);
    EXPECT_EQ(ipt, next3);
    const int before = CHUNK_STATE.next(5);
    CHNK73("G2", 5, 2, 2, ipt, 1024, ierr);
    EXPECT_EQ(CHUNK_STATE.next(5), before);
    // Blocks of 1024 words start at 1, 1025, 2049 and so on, so a remainder of 1 means the area
    // begins on a block boundary.
    EXPECT_EQ(ipt % 1024, 1) << "a fresh area";
    CHNK73("G2", 0, 2, 2, ipt, 4, ierr);
    EXPECT_EQ(ierr, 0);

    // File 0 gives the rests back and closes the set; a negative file does nothing.
    CHNK73("", 0, 0, -1, ipt, 0, ierr);
    EXPECT_EQ(CHUNK_STATE.file, 2);
    const int rest_start = CHUNK_STATE.next(2);
    // The rest is read before the set is closed, because closing clears the state. The later check
    // that it exceeds 100 ensures there really were words to give back.
    const int rest = CHUNK_STATE.left(2);
    CHNK73("", 0, 0, 0, ipt, 0, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(CHUNK_STATE.file, 0);
    EXPECT_EQ(CHUNK_STATE.count, 0);
    EXPECT_EQ(SAFE.IERR, 0);
    EXPECT_GT(rest, 100);
    (void)rest_start;
}

TEST_F(StartedLayer, RecordChunkErrors) {
    int ipt = 0, ierr = 0;
    int ip = 10 * 2 + 6;
    SCDW00(10, ip, 1500);   // room for no second chunk
    CHNK73("G2", 2, 2, 2, ipt, 10, ierr);
    EXPECT_EQ(ierr, -7318);
    const std::vector<std::string> lines = iw_lines();
    ASSERT_GE(lines.size(), 2u);
    // Just the fixed start of the line is compared, since the text after it depends on the
    // underlying error.
    EXPECT_EQ(lines[lines.size() - 2].substr(0, 40), " *** ERROR CHNK73, FLAG= -7318 VUR ERROR");
    EXPECT_EQ(lines.back().substr(0, 55), "     Error in allocation of result file record.G2      ");
    SAFE.IERR = 0;

    // Drops the chunk set left by the failed call, so the next request starts from an empty state.
    CHUNK_STATE.reset();
    const std::string path = dir.file("r.QIN");
    // File 1 must be created and closed before it can be opened again with READ. Chunks need a
    // writable file, so the request below is refused.
    MACL02(1);
    ASSERT_EQ(open_md_file(1, 10, path, "NEW"), "EMPTY");
    MACL02(1);
    open_md_file(1, 10, path, "READ");
    CHNK73("G2", 1, 2, 1, ipt, 10, ierr);
    EXPECT_EQ(ierr, -7319);
    // The refusal comes without a file error: SAFE.IERR stays 0 and the status is reported through
    // ierr alone.
    EXPECT_EQ(SAFE.IERR, 0);
}

}  // namespace
