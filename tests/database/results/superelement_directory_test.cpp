// The superelement directory of a direct-access results file and the release of data-group
// entries. The chain and the directory are read back word by word, outside the routines.
#include "database/results/superelement_directory.hpp"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "database/vur/allocation_accounts.hpp"
#include "database/vur/cd_arrays.hpp"
#include "database/results/record_readers.hpp"
#include "database/results/record_writers.hpp"
#include "database/vur/matrix_routines.hpp"
#include "database/vur/md_files.hpp"
#include "database/vur/md_transfers.hpp"
#include "results_fixture.hpp"

namespace {

using results_test::StartedLayer;

struct ChainEntry {
    std::string name;
    std::vector<int> data;   // from the length word on
    int at = 0;              // word of the name
};

class Directory : public StartedLayer {
protected:
    void SetUp() override {
        StartedLayer::SetUp();
        SPLIT_MODE_STATE = SplitModeState{};
    }
    void TearDown() override {
        SPLIT_MODE_STATE = SplitModeState{};
        StartedLayer::TearDown();
    }

    // A fresh QIN file on MD-file 1 as the output.
    void new_qin(const char* name) {
        tuvel::FText<8> cstat("NEW");
        OPEN73(1, dir.file(""), name, ".QIN", cstat);
        ASSERT_EQ(cstat.trimmed(), "EMPTY");
        iw_lines();
    }
    void reopen_qin(const char* name) {
        int ierr = 0;
        CLOS73(0, ierr);
        ASSERT_EQ(ierr, 0);
        tuvel::FText<8> cstat("OLD");
        OPEN73(1, dir.file(""), name, ".QIN", cstat);
        ASSERT_EQ(cstat.trimmed(), "RESULTS");
        iw_lines();
    }

    static std::string name_of(const std::vector<int>& w) {
        std::string s(8, ' ');
        std::memcpy(s.data(), &w[1], 4);
        std::memcpy(s.data() + 4, &w[2], 4);
        while (!s.empty() && s.back() == ' ') s.pop_back();
        return s;
    }

    // The control records of MD-file f, following "IEXT" records (layout 1) to "IEND".
    static std::vector<ChainEntry> chain(int f, int layout = 1) {
        std::vector<ChainEntry> out;
        int p = 1;
        for (int hops = 0; hops < 500; ++hops) {
            const std::vector<int> head = md_words(f, p, 4);
            ChainEntry e{name_of(head), md_words(f, p + 3, head[3]), p};
            out.push_back(e);
            if (e.name == "IEND") break;
            p = e.name == "IEXT" ? (layout >= 2 ? e.data[1] : e.data[2]) : p + 3 + head[3];
        }
        return out;
    }
    static std::vector<ChainEntry> results_records(int f) {
        std::vector<ChainEntry> r;
        for (const ChainEntry& e : chain(f))
            if (e.name == "RESULTS") r.push_back(e);
        return r;
    }

    // Saves a superelement holding one group "GNODE" with a table of `size` slots.
    int save(int ref, int size) {
        int ierr = 0;
        const int sizes[1] = {size};
        PTAB73("GNODE", sizes, 31, ierr);
        EXPECT_EQ(ierr, 0);
        PSEL73(ref, ierr);
        int rst = 0;
        RSEL73(rst);
        EXPECT_EQ(rst, 0);
        return ierr;
    }

    static int restore(int ref) {
        int r = ref, ierr = 0;
        CSEL73(r, ierr);
        return ierr;
    }

    static int account(int f, int i) { return ICDR00(10, 10 * f + i); }

    // A "GNODE" record of internal number n (its reference) and external number x.
    static int write_node(int n, float x) {
        std::vector<float> r = {5.0f, x, static_cast<float>(n), 6.0f, 123456.0f};
        int nwmax = 5, ierr = 0;
        PRES73("GNODE", 5, r, nwmax, ierr);
        return ierr;
    }
    // The external number of node n of the current input's "GNODE" group, -1 when it has none.
    static float read_node(int n) {
        std::vector<float> r(8, 0.0f);
        const int ref[1] = {n};
        int nw = 0, ierr = 0;
        GRES73("GNODE", nw, ref, 1, r, 8, ierr);
        return ierr == 0 && nw == 5 ? r[1] : -1.0f;
    }
};

TEST_F(Directory, TwoSuperelementsSavedRegisteredAndRestored) {
    // A group of MD-file 2 comes first: it is no group of the saved superelement.
    ASSERT_EQ(select_output(2), 0);
    int ierr = 0;
    const int five[1] = {5};
    const int none[1] = {0};
    PTAB73("GELMNT1", five, 31, ierr);
    new_qin("two");
    PTAB73("GNODE", five, 31, ierr);
    PTAB73("GCOORD", none, 21, ierr);      // temporary: completed by the save
    PTAB73("GELREF1", five, 21, ierr);
    group("GELREF1").IDSEL = 9;              // belongs to another superelement
    ASSERT_EQ(write_node(3, 1003.0f), 0);
    ASSERT_EQ(group("GCOORD").NWALL, -1);
    DATA_GROUP_TABLE.IPRINT = 3;

    PSEL73(1, ierr);
    EXPECT_EQ(ierr, 0);
    const std::vector<std::string> trace = {
        "     PSEL73, Data group header saved, IDGR: GCOORD   NREF:   1 IND:  37 NWALL:         0",
        "     PSEL73, Data group header saved, IDGR: GNODE    NREF:   1 IND:  19 NWALL:         5"};
    std::vector<std::string> lines = iw_lines();
    lines.erase(std::remove_if(lines.begin(), lines.end(), [](const std::string& l) { return l.find("PSEL73") == std::string::npos; }),
                lines.end());
    EXPECT_EQ(lines, trace);
    DATA_GROUP_TABLE.IPRINT = 0;

    // The chain: "RESULTS" (5, 1, directory, 0, 0) just before "IEND".
    std::vector<ChainEntry> c = chain(1);
    ASSERT_GE(c.size(), 2u);
    EXPECT_EQ(c.back().name, "IEND");
    EXPECT_EQ(c.back().data, (std::vector<int>{5, 0, 0, 0, 0}));
    ASSERT_EQ(c[c.size() - 2].name, "RESULTS");
    const std::vector<int> reg = c[c.size() - 2].data;
    EXPECT_EQ(reg[0], 5);
    EXPECT_EQ(reg[1], 1);
    EXPECT_EQ(reg[3], 0);
    EXPECT_EQ(reg[4], 0);
    const int directory = reg[2];
    EXPECT_EQ(RESULT_FILE_TABLE.output_entry()->ptab_pointer, directory);
    EXPECT_EQ(RESULT_FILE_TABLE.output_entry()->selected_ref, -1) << "the output's reference is not the saved one";

    // The directory: a "PTAB" header of form 5, slot 0 the reference, the entry count at
    // IPTAB - 2, slot v the header pointer of entry v.
    const std::vector<int> head = md_words(1, directory, 8);
    EXPECT_EQ(std::vector<int>(head.begin(), head.begin() + 3), name_words("PTAB"));
    EXPECT_EQ(head[3], 5);
    EXPECT_EQ(head[4], 1);
    const int iptab = head[5];
    EXPECT_EQ(iptab, directory + 8);
    EXPECT_EQ(md_words(1, iptab - 2, 1)[0], 4);
    const std::vector<int> slots = md_words(1, iptab, 5);
    EXPECT_EQ(slots[0], 1);
    EXPECT_EQ(slots[1], 0) << "group of MD-file 2";
    EXPECT_EQ(slots[2], group("GNODE").IPHEAD);
    EXPECT_EQ(slots[3], group("GCOORD").IPHEAD);
    EXPECT_EQ(slots[4], 0) << "group of superelement 9";
    EXPECT_GT(slots[2], 0);
    EXPECT_GT(slots[3], 0);
    EXPECT_EQ(group("GNODE").IPREG, iptab + 2);
    EXPECT_EQ(group("GCOORD").IPREG, iptab + 3);
    EXPECT_EQ(group("GCOORD").NWALL, 0);
    EXPECT_EQ(group("GNODE").IDSEL, 1);
    EXPECT_EQ(group("GELREF1").IDSEL, 9);
    EXPECT_EQ(group("GELREF1").IPREG, 0);
    EXPECT_EQ(DATA_GROUP_TABLE.NGROUP, 4) << "the directory's own entry is given up";
    const int gnode_table = group("GNODE").IPTAB;

    // Superelement 2 after the release.
    group("GELREF1").IDSEL = 0;
    int rst = 0;
    RSEL73(rst);
    EXPECT_EQ(rst, 0);
    EXPECT_EQ(DATA_GROUP_TABLE.NGROUP, 1) << "only the group of MD-file 2 stays";
    const int seven[1] = {7};
    PTAB73("GNODE", seven, 31, ierr);
    ASSERT_EQ(write_node(6, 2006.0f), 0);
    PSEL73(2, ierr);
    EXPECT_EQ(ierr, 0);
    const std::vector<ChainEntry> r = results_records(1);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].data[1], 1);
    EXPECT_EQ(r[1].data[1], 2);
    EXPECT_EQ(chain(1).back().name, "IEND");
    EXPECT_EQ(chain(1)[chain(1).size() - 2].at, r[1].at);

    // After closing and reopening, each superelement restores its own groups.
    reopen_qin("two");
    EXPECT_EQ(restore(1), 0);
    EXPECT_EQ(group("GNODE").NWALL, 5);
    EXPECT_EQ(group("GNODE").IPTAB, gnode_table);
    EXPECT_EQ(group("GCOORD").NWALL, 0);
    EXPECT_EQ(group("GNODE").IDSEL, 1);
    EXPECT_EQ(read_node(3), 1003.0f);
    EXPECT_EQ(restore(2), 0);
    EXPECT_EQ(group("GNODE").NWALL, 7);
    EXPECT_EQ(read_node(6), 2006.0f);
    EXPECT_EQ(read_node(3), -1.0f) << "no node 3 in superelement 2";
    for (int k = 1; k <= DATA_GROUP_TABLE.NGROUP; ++k)
        EXPECT_FALSE(DATA_GROUP_TABLE.name(k) == std::string_view("GCOORD") && DATA_GROUP_TABLE.word(data_group_address(k), W_IFTAB) == 1);
}

TEST_F(Directory, SavingAgainReplacesTheDirectoryAndReleasesTheOldOne) {
    new_qin("again");
    ASSERT_EQ(save(1, 4), 0);
    const int old_directory = results_records(1)[0].data[2];
    const int old_area = 3 + 5 + 1 + 1;   // name, header, slots 0 and 1

    DATA_GROUP_TABLE.IPRINT = 2;
    EXPECT_EQ(save(1, 6), 7342);
    EXPECT_EQ(iw_lines().back(), "     Superelement reference already exists, IDGR: RESULTS  IREF:       1");
    DATA_GROUP_TABLE.IPRINT = 0;
    const std::vector<ChainEntry> r = results_records(1);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].data[1], 1);
    EXPECT_NE(r[0].data[2], old_directory);
    // The old directory's words are free again: the next allocation of that size takes them.
    int f = 1;
    EXPECT_EQ(IAMI03(f, old_area), old_directory);
    EXPECT_EQ(SAFE.IERR, 0);

    reopen_qin("again");
    EXPECT_EQ(restore(1), 0);
    EXPECT_EQ(group("GNODE").NWALL, 6);
}

TEST_F(Directory, OldDirectoryIsReleasedOnlyWhenItsHeaderIsSound) {
    // A header on file that is not a sound "PTAB" header would give live words to the allocator:
    // the new registration stands, nothing is released, -7324.
    struct Case { const char* what; int offset; int value; };
    const Case cases[] = {{"length word", 3, 6}, {"name", 1, 0x41414141}, {"entry count", 6, 1 << 24}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        new_qin(c.what[0] == 'l' ? "h1" : c.what[0] == 'n' ? "h2" : "h3");
        ASSERT_EQ(save(1, 4), 0);
        const int old_directory = results_records(1)[0].data[2];
        put_md_words(1, old_directory + c.offset, {c.value});
        const int ipl1 = account(1, 5);
        const int hole1 = account(1, 3), hole2 = account(1, 4);
        EXPECT_EQ(save(1, 4), -7324);
        const std::vector<std::string> lines = iw_lines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], "     Error reading pointer table.");
        EXPECT_EQ(lines.back(), " *** ERROR RETURN FROM PSEL73, ERROR FLAG = -7324");
        const std::vector<ChainEntry> r = results_records(1);
        ASSERT_EQ(r.size(), 1u);
        EXPECT_NE(r[0].data[2], old_directory) << "the new registration is kept";
        // Only the new directory and group header were allocated; no hole opened below them.
        EXPECT_GT(account(1, 5), ipl1);
        EXPECT_EQ(account(1, 3), hole1);
        EXPECT_EQ(account(1, 4), hole2);
        SAFE.IERR = 0;
        int ierr = 0;
        CLOS73(0, ierr);
    }
}

TEST_F(Directory, SeventySuperelementsExtendTheChain) {
    new_qin("seventy");
    for (int k = 1; k <= 70; ++k) ASSERT_EQ(save(k, k), 0) << k;
    const std::vector<ChainEntry> c = chain(1);
    int extensions = 0;
    for (const ChainEntry& e : c) {
        if (e.name != "IEXT") continue;
        ++extensions;
        EXPECT_EQ(e.data[0], 5);
        EXPECT_EQ(e.data[1], 0);
        EXPECT_EQ(e.data[3], 1024) << "the size the allocation record gives";
        EXPECT_EQ(e.data[4], 0);
        EXPECT_LE(e.at + 8, 512) << "the extension record stands within the first block";
    }
    EXPECT_EQ(extensions, 1);
    EXPECT_EQ(results_records(1).size(), 70u);

    reopen_qin("seventy");
    for (int k = 1; k <= 70; ++k) {
        EXPECT_EQ(restore(k), 0) << k;
        EXPECT_EQ(group("GNODE").NWALL, k) << k;
    }
}

TEST_F(Directory, NewChainBlockWithoutRoomFails) {
    new_qin("full");
    // 56 registrations fill the first block up to the last pair of records.
    for (int k = 1; k <= 56; ++k) ASSERT_EQ(save(k, 1), 0) << k;
    ASSERT_EQ(chain(1).back().at, 48 + 56 * 8);
    // The file's limit lowered: the next directory still fits, a chain block of 1024 words not.
    int ip = 10 * 1 + 6;
    SCDW00(10, ip, account(1, 5) + 100);
    EXPECT_EQ(save(57, 1), -7318);
    const std::vector<std::string> lines = iw_lines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "     Error in allocation of result file record.");
    EXPECT_EQ(lines.back(), " *** ERROR RETURN FROM PSEL73, ERROR FLAG = -7318");
    SAFE.IERR = 0;
    EXPECT_EQ(results_records(1).size(), 56u);
}

TEST_F(Directory, BadChainsEndTheSave) {
    struct Case {
        const char* what;
        std::vector<int> words;    // written over the "IEND" record at word 48
        int status;
        std::string message;
    };
    const Case cases[] = {
        {"length word 0", record("JUNK", {0, 0, 0}), -7324,
         " *** ERROR: CONTROL_RECORD_BUFFER exceeds its limit of 1024 words"},
        {"length word 1025", record("JUNK", {1025, 0, 0}), -7324,
         " *** ERROR: CONTROL_RECORD_BUFFER exceeds its limit of 1024 words"},
        {"extension to itself", record("IEXT", {5, 0, 48, 512, 0}), -7344, "     Impossible to update file key table."},
        {"short extension", record("IEXT", {3, 0, 48}), -7344, "     Impossible to update file key table."},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        new_qin(("bad" + std::to_string(++n)).c_str());
        put_md_words(1, 48, c.words);
        EXPECT_EQ(save(3, 2), c.status);
        const std::vector<std::string> lines = iw_lines();
        ASSERT_GE(lines.size(), 2u);
        EXPECT_EQ(lines[lines.size() - 2], c.message);
        char end[80];
        std::snprintf(end, sizeof end, " *** ERROR RETURN FROM PSEL73, ERROR FLAG =%6d", c.status);
        EXPECT_EQ(lines.back(), end);
        SAFE.IERR = 0;
        int ierr = 0;
        CLOS73(0, ierr);
    }
}

TEST_F(Directory, KeyLayoutTwoChain) {
    // A chain the test writes in layout 2: the "IEXT" record keeps the next block in words 2
    // and 5, a new "RESULTS" record holds the directory in words 2 and 3.
    new_qin("layout2");
    put_md_words(1, 7, {2});   // data word 4 of the "TEBRIX" record
    int f = 1;
    const int block = IAMS03(f, 64);
    put_md_words(1, block, record("IEND", {5, 0, 0, 0, 0}));
    put_md_words(1, 48, record("IEXT", {5, block, 0, 0, 64}));
    EXPECT_EQ(save(4, 2), 0);
    const std::vector<int> results = md_words(1, block, 8);
    EXPECT_EQ(std::vector<int>(results.begin(), results.begin() + 3), name_words("RESULTS"));
    const int directory = results[4];
    EXPECT_GT(directory, 48);
    EXPECT_EQ(md_words(1, directory, 3), name_words("PTAB"));
    EXPECT_EQ(std::vector<int>(results.begin() + 3, results.end()), (std::vector<int>{5, directory, directory, 0, 0}));
    EXPECT_EQ(md_words(1, block + 8, 8), record("IEND", {5, 0, 0, 0, 0}));
}

TEST_F(Directory, ReferenceZeroAndOtherOutputs) {
    new_qin("zero");
    EXPECT_EQ(save(0, 3), 0);
    EXPECT_EQ(iw_lines(), (std::vector<std::string>{
                              "  ** Superelement reference   0 should not be used.     it may not be uniquely restored."}));
    const std::vector<ChainEntry> r = results_records(1);
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0].data[1], 0);

    // A formatted output: nothing done, nothing printed.
    int in = 0, out = 44, ierr = 0;
    SELECT_RESULT_FILES(in, "DEFAULT", out, "FORMATTED", 0, ierr);
    const int groups = DATA_GROUP_TABLE.NGROUP;
    PSEL73(0, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_TRUE(iw_lines().empty());
    EXPECT_EQ(DATA_GROUP_TABLE.NGROUP, groups);
}

TEST_F(Directory, SavedReferenceMarksTheInputItCameFrom) {
    // A formatted input copied into the QIN: the input stands at the saved superelement.
    new_qin("marks");
    int in = 44, out = CURRENT_OUTPUT_FILE_NUMBER(), ierr = 0;
    SELECT_RESULT_FILES(in, "FORMATTED", out, "TEBRIX", 0, ierr);
    ASSERT_EQ(ierr, 0);
    ASSERT_NE(RESULT_FILE_TABLE.input_entry(), RESULT_FILE_TABLE.output_entry());
    EXPECT_EQ(save(3, 2), 0);
    EXPECT_EQ(RESULT_FILE_TABLE.input_entry()->selected_ref, 3);
    EXPECT_EQ(RESULT_FILE_TABLE.output_entry()->selected_ref, -1);

    // Without a current input nothing is marked, and the save still registers the reference.
    RESULT_FILE_TABLE.input = 0;
    EXPECT_EQ(save(4, 2), 0);
    EXPECT_EQ(results_records(1).size(), 2u);
}

TEST_F(Directory, FailuresOfTheDirectoryGroupEndTheSave) {
    // No room for the directory's entry: the status of its creation ends the save.
    new_qin("nogroup");
    while (DATA_GROUP_TABLE.NGROUP < MAX_DATA_GROUPS) add_group("GSETMEMB", 2, 3);
    int ierr = 0;
    PSEL73(1, ierr);
    EXPECT_EQ(ierr, -7334);
    EXPECT_EQ(iw_lines().back(), " *** ERROR RETURN FROM PSEL73, ERROR FLAG = -7334");
    EXPECT_TRUE(results_records(1).empty());
    DATA_GROUP_TABLE.reset();

    // A group table that cannot be completed (its in-core array cannot be read): the
    // completion's status ends the save.
    const int none[1] = {0};
    PTAB73("GCOORD", none, 21, ierr);
    group("GCOORD").IATAB = 45;   // the layer's internal slot
    PSEL73(1, ierr);
    EXPECT_EQ(ierr, -7314);
    const std::vector<std::string> lines1 = iw_lines();
    ASSERT_GE(lines1.size(), 3u);
    EXPECT_EQ(lines1[lines1.size() - 3], " *** ERROR FROM PTCL73, ERROR FLAG= -7314");
    EXPECT_EQ(lines1.back(), " *** ERROR RETURN FROM PSEL73, ERROR FLAG = -7314");
    SAFE.IERR = 0;
    EXPECT_TRUE(results_records(1).empty());
    EXPECT_EQ(chain(1).back().name, "IEND");
    DATA_GROUP_TABLE.reset();

    // A directory that cannot be written: -7314.
    const int two[1] = {4};
    PTAB73("GNODE", two, 31, ierr);
    PTAB73("PTAB", two, 1, ierr);    // left by a save that never finished
    SAFE.BUFFER_AREA(19 * 1 - 19 + 15) = -std::abs(SAFE.BUFFER_AREA(19 * 1 - 19 + 15));   // read only
    iw_lines();
    PSEL73(1, ierr);
    EXPECT_EQ(ierr, -7314);
    const std::vector<std::string> lines = iw_lines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[lines.size() - 3], "     Error writing to pointer table.IDGR: PTAB");
    EXPECT_EQ(lines.back(), " *** ERROR RETURN FROM PSEL73, ERROR FLAG = -7314");
    SAFE.BUFFER_AREA(19 * 1 - 19 + 15) = std::abs(SAFE.BUFFER_AREA(19 * 1 - 19 + 15));
    SAFE.IERR = 0;
}

TEST_F(Directory, ChainThatCannotBeWrittenOut) {
    // The file refuses every physical write (a full disk): the registration cannot be flushed.
    new_qin("flush");
    const int handle = SAFE.BUFFER_AREA(19 * 1 - 19 + 7);
    const int saved = ::dup(handle);
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(full, 0);
    ASSERT_GE(::dup2(full, handle), 0);
    EXPECT_EQ(save(1, 2), -7315);
    const std::vector<std::string> lines = iw_lines();
    ::dup2(saved, handle);
    ::close(saved);
    ::close(full);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2], "     Error writing to addressable results file.CTEXT: RESULTS  FILE:   1");
    EXPECT_EQ(lines.back(), " *** ERROR RETURN FROM PSEL73, ERROR FLAG = -7315");
    SAFE.IERR = 0;
}

// ---- RSEL73 ----------------------------------------------------------------------------------

TEST_F(Directory, ReleaseKeepsTheHierarchyUnlessSplit) {
    for (const bool split : {false, true}) {
        SCOPED_TRACE(split ? "split" : "not split");
        DATA_GROUP_TABLE.reset();
        RESULT_FILE_TABLE.reset();
        ASSERT_EQ(select_input(3), 7341);
        ASSERT_EQ(select_output(2), 0);
        RESULT_FILE_TABLE.input_entry()->ptab_pointer = 77;
        RESULT_FILE_TABLE.input_entry()->selected_ref = 4;
        RESULT_FILE_TABLE.output_entry()->ptab_pointer = 88;
        RESULT_FILE_TABLE.output_entry()->selected_ref = 5;
        int ierr = 0;
        const int four[1] = {4};
        const int none[1] = {0};
        PTAB73("HIERARCH", four, 1, ierr);
        PTAB73("GNODE", none, 31, ierr);       // temporary: its slot is given back
        PTAB73("GCOORD", four, 21, ierr);
        const int slot = group("GNODE").IATAB;
        ASSERT_GT(slot, 0);
        add_group("GELMNT1", 4, 31);            // a group of a third file stays
        int mode = split ? 1 : 0;
        SPLIT_MODE_SWITCH("PUT", "SPLIT", mode);
        DATA_GROUP_TABLE.current_input = 19;
        DATA_GROUP_TABLE.IPRINT = 3;
        RSEL73(ierr);
        EXPECT_EQ(ierr, 0);
        DATA_GROUP_TABLE.IPRINT = 0;
        std::vector<std::string> expect = {
            "     RSEL73, Release of data group, IDGR: GCOORD         1      37       4",
            "     RSEL73, Release of data group, IDGR: GNODE          1      19      -1"};
        if (split) expect.push_back("     RSEL73, Release of data group, IDGR: HIERARCH       1       1       4");
        EXPECT_EQ(iw_lines(), expect);
        EXPECT_EQ(ARRAY_SLOT_TABLE.state(slot), 0);
        EXPECT_EQ(DATA_GROUP_TABLE.NGROUP, 4) << "a hole in the middle stays";
        EXPECT_EQ(DATA_GROUP_TABLE.name(1) == std::string_view("HIERARCH"), !split);
        for (int k = 2; k <= 3; ++k) {
            EXPECT_TRUE(DATA_GROUP_TABLE.name(k) == std::string_view("")) << k;
            for (int w = W_IATAB; w <= W_IDSEL; ++w)
                EXPECT_EQ(DATA_GROUP_TABLE.word(data_group_address(k), static_cast<DataGroupWord>(w)), 0) << k << " " << w;
        }
        EXPECT_EQ(DATA_GROUP_TABLE.current_input, 0);
        EXPECT_EQ(RESULT_FILE_TABLE.input_entry()->ptab_pointer, 0);
        EXPECT_EQ(RESULT_FILE_TABLE.input_entry()->selected_ref, -1);
        EXPECT_EQ(RESULT_FILE_TABLE.output_entry()->ptab_pointer, 0);
        EXPECT_EQ(RESULT_FILE_TABLE.output_entry()->selected_ref, -1);

    }
}

// A file written, closed and reopened "OLD" takes new groups and records behind the old ones:
// its saved allocation account comes back, so nothing already on the file is handed out again.
TEST_F(Directory, ReopenedFileTakesNewGroupsAndRecords) {
    auto put_coord = [](int n, float x) {
        std::vector<float> r = {5.0f, static_cast<float>(n), x, -x, 0.5f * x};
        int nwmax = 5, ierr = 0;
        PRES73("GCOORD", 5, r, nwmax, ierr);
        return ierr;
    };
    auto coord = [](int n) {
        std::vector<float> r(8, 0.0f);
        const int ref[1] = {n};
        int nw = 0, ierr = 0;
        GRES73("GCOORD", nw, ref, 1, r, 8, ierr);
        return ierr == 0 && nw == 5 && r[1] == static_cast<float>(n) && r[3] == -r[2] ? r[2] : -1.0f;
    };

    // One superelement: "GNODE" with a table of `size` slots, "GCOORD" in a temporary table.
    auto write_superelement = [&](int ref, int size, float base) {
        int ierr = 0;
        const int sizes[1] = {size};
        PTAB73("GNODE", sizes, 31, ierr);
        ASSERT_EQ(ierr, 0);
        for (int n = 1; n <= size; ++n) ASSERT_EQ(write_node(n, base + n), 0);
        for (int n = 1; n < size; ++n) ASSERT_EQ(put_coord(n, base / 100.0f + n), 0);
        PSEL73(ref, ierr);
        ASSERT_EQ(ierr, 0);
        RSEL73(ierr);
        ASSERT_EQ(ierr, 0);
    };

    new_qin("reopen");
    write_superelement(1, 4, 1000.0f);
    const int high_water = account(1, 5);

    reopen_qin("reopen");
    EXPECT_EQ(account(1, 1), 2) << "the saved account is taken over";
    EXPECT_EQ(account(1, 5), high_water);
    ASSERT_EQ(select_output(1), 0);
    write_superelement(2, 3, 2000.0f);
    EXPECT_GT(account(1, 5), high_water);

    // Read back in this run and after a second close and reopen.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        if (pass == 1) reopen_qin("reopen");
        EXPECT_EQ(restore(1), 0);
        for (int n = 1; n <= 4; ++n) EXPECT_EQ(read_node(n), 1000.0f + n) << n;
        for (int n = 1; n <= 3; ++n) EXPECT_EQ(coord(n), 10.0f + n) << n;
        EXPECT_EQ(coord(4), -1.0f);
        EXPECT_EQ(restore(2), 0);
        for (int n = 1; n <= 3; ++n) EXPECT_EQ(read_node(n), 2000.0f + n) << n;
        EXPECT_EQ(read_node(4), -1.0f);
        for (int n = 1; n <= 2; ++n) EXPECT_EQ(coord(n), 20.0f + n) << n;
        EXPECT_EQ(coord(3), -1.0f);
    }
    EXPECT_EQ(SAFE.IERR, 0);
}

TEST_F(Directory, ReleaseStopsAtAnArraySlotItCannotFree) {
    ASSERT_EQ(select_output(2), 0);
    int ierr = 0;
    const int none[1] = {0};
    PTAB73("GNODE", none, 31, ierr);
    PTAB73("GCOORD", none, 21, ierr);
    group("GNODE").IATAB = 45;    // the layer's internal slot
    RSEL73(ierr);
    EXPECT_EQ(ierr, -7311);
    EXPECT_EQ(iw_lines().back(), " *** ERROR RSEL73, FLAG= -7311 Scratch array not located.");
    EXPECT_EQ(DATA_GROUP_TABLE.NGROUP, 1) << "GCOORD released before";
    EXPECT_EQ(group("GNODE").IATAB, 45);
    EXPECT_EQ(RESULT_FILE_TABLE.output_entry()->selected_ref, -1) << "not reached: still as selected";
    group("GNODE").IATAB = 0;
    group("GNODE").NWALL = 0;
}

}  // namespace
