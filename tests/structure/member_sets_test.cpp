// Named element sets of a superelement type: the sets kept, their ranges, the card names resolved
// to positions, the membership test and the look-up by name in the model records.
#include "loads/drivers/member_flags.hpp"
#include "structure/member_sets.hpp"

#include <gtest/gtest.h>

#include "frame/geometry_cards.hpp"
#include "frame/hydrodynamic_cards.hpp"
#include "frame/impact_cards.hpp"
#include "state/deck/member_card_counts.hpp"
#include "structure_model_fixture.hpp"

namespace {

using namespace tuvel;
using structure_test::set_name_record;
using structure_test::set_record;
using I = std::vector<int>;

// Each test loads a model made of set and name records, fills the card tables where it needs them,
// and then calls prepare(), which fills MEMBER_SETS and SET_INDEX_LISTS. These are globals, so the
// cards are cleared both before and after a test.
class MemberSets : public structure_test::StructureModel {
protected:
    void SetUp() override {
        StructureModel::SetUp();
        clear_cards();
    }
    void TearDown() override {
        clear_cards();
        StructureModel::TearDown();
    }
    static void clear_cards() {
        SET_NAME_TABLES = SetNameTablesBlock{};
        MEMBER_CARD_COUNTS = MemberCardCountsBlock{};
        HYDRODYNAMIC_CARDS.NCDIR = 0;
        IMPACT_CARDS.NCIMP = 0;
        // An array name left here would make the allocations of a later test fail.
        SET_ALLOCATION_FAILS.clear();
    }
    // ELIM cards naming the sets in order (an empty name: a range card).
    static void elim_cards(const std::vector<std::string>& names) {
        for (std::size_t i = 0; i < names.size(); ++i)
            SET_NAME_TABLES.name(SET_ELIM, static_cast<long>(i + 1)) = names[i];
        // The count decides how many names are resolved and how many entries elim_entries() reads
        // back, so it has to match the names written.
        MEMBER_CARD_COUNTS.ELIM = static_cast<int>(names.size());
    }
    static I elim_entries() {
        I got;
        for (int i = 1; i <= MEMBER_CARD_COUNTS.ELIM; ++i) got.push_back(SET_INDEX_LISTS.entry(SET_ELIM, i));
        return got;
    }
    // Flattens the ranges of set s, counted from 1, into first, last, first, last; the pair count
    // itself is stored from index 0.
    static I ranges(int s) {
        I got;
        for (int k = 1; k <= MEMBER_SETS.SETmem_num_of_member_range_pairs[static_cast<std::size_t>(s - 1)]; ++k) {
            got.push_back(MEMBER_SETS.range_first(s, k));
            got.push_back(MEMBER_SETS.range_last(s, k));
        }
        return got;
    }
    static int prepare() {
        // -99 is no expected status, so a call that never sets it shows up.
        int status = -99;
        PREPARE_SETS(status);
        return status;
    }
};

// The arguments of set_record are the set, the record's index within the set, the kind (2 for
// elements, 1 for nodes) and the members.
TEST_F(MemberSets, RangesAndMembership) {
    load(1, set_record(1, 1, 2, {10, 7, 1, 3, 2, 8, 3}) + set_record(2, 1, 2, {5, 5, 6}) +
                set_record(3, 1, 2, {42}) + set_record(4, 1, 2, {}) + set_record(5, 1, 2, {1, 2, 3}) +
                set_record(5, 2, 2, {7, 8, 10}) + set_name_record(1, "MIXED") + set_name_record(2, "PAIR") +
                set_name_record(3, "ONE") + set_name_record(4, "EMPTY") + set_name_record(5, "TWOREC"));
    EXPECT_EQ(prepare(), 0);
    ASSERT_EQ(MEMBER_SETS.NSETS, 5);
    // Members come unsorted and with 3 twice; in order they are 1 2 3 7 8 10, which gives the
    // ranges 1-3, 7-8 and 10-10.
    EXPECT_EQ(ranges(1), (I{1, 3, 7, 8, 10, 10}));
    EXPECT_EQ(MEMBER_SETS.MIN_MEMBER[0], 1);
    EXPECT_EQ(MEMBER_SETS.MAX_MEMBER[0], 10);
    EXPECT_EQ(ranges(2), (I{5, 6}));
    EXPECT_EQ(ranges(3), (I{42, 42}));
    // An empty set keeps its minimum above its maximum, so no member number can lie between them.
    EXPECT_EQ(MEMBER_SETS.MIN_MEMBER[3], 2147483647);
    EXPECT_EQ(MEMBER_SETS.MAX_MEMBER[3], -2147483648);

    const struct {
        int set;
        I in, out;
    } cases[] = {
        {5, {1, 2, 3, 7, 8, 10}, {0, 4, 5, 6, 9, 11}},
        {1, {2, 8, 10}, {0, 5, 9, 11}},
        {2, {5, 6}, {4, 7, 0, -5}},
        {3, {42}, {41, 43, 0}},
        {4, {}, {0, 1, 42, -1}},
    };
    for (const auto& c : cases) {
        for (int m : c.in) EXPECT_TRUE(MEMBER_IN_SET(c.set, m)) << "set " << c.set << " member " << m;
        for (int m : c.out) EXPECT_FALSE(MEMBER_IN_SET(c.set, m)) << "set " << c.set << " member " << m;
    }
}

// A name has to match in full and in case, while leading blanks of the stored name and trailing
// blanks of the card are ignored. Thus PILES finds set 4, stored with a leading blank, and not
// piles at 3.
TEST_F(MemberSets, NameRules) {
    load(2, set_record(1, 1, 2, {1}) + set_record(2, 1, 2, {2}) + set_record(3, 1, 2, {3}) +
                set_record(4, 1, 2, {4}) + set_record(6, 1, 1, {6}) + set_name_record(1, "PILESA01") +
                set_name_record(2, "PILESA01X") + set_name_record(3, "piles") + set_name_record(4, " PILES") +
                set_name_record(6, "NODES"));
    elim_cards({"PILESA01", "PILES", "piles", "", "NOSUCH", "NODES", "PILES   "});
    SET_NAME_TABLES.name(SET_MEMG, 1) = "PILES";
    MEMBER_CARD_COUNTS.MEMG = 1;
    // Cards that are blank, unknown or name a node set get entry -1, but the status remains 0.
    EXPECT_EQ(prepare(), 0);
    EXPECT_EQ(MEMBER_SETS.NSETS, 4);   // the node set is not kept
    EXPECT_EQ(MEMBER_SETS.SET_NAMES[3].trimmed(), "PILES");
    EXPECT_EQ(elim_entries(), (I{1, 4, 3, -1, -1, -1, 4}));
    EXPECT_EQ(SET_INDEX_LISTS.entry(SET_MEMG, 1), 4);
    EXPECT_EQ(SET_INDEX_LISTS.entry(SET_MEMG, 2), -1);   // no second card: untouched from the start
}

TEST_F(MemberSets, TheDatabaseWalksTheRecordsOfOneSetTogether) {
    // Records typed interleaved in the model file come out of the database by set and index, so
    // each set is one run of records and takes one position.
    load(3, set_record(1, 1, 2, {1, 2}) + set_record(2, 1, 2, {5}) + set_record(1, 2, 2, {3}) +
                set_name_record(1, "FIRST") + set_name_record(2, "SECOND"));
    elim_cards({"FIRST", "SECOND"});
    EXPECT_EQ(prepare(), 0);
    ASSERT_EQ(MEMBER_SETS.NSETS, 2);
    EXPECT_EQ(MEMBER_SETS.SET_IDS, (I{1, 2}));
    EXPECT_EQ(elim_entries(), (I{1, 2}));
    // Members 1 and 2 of the first record and 3 of the second join into one range across the
    // record boundary.
    EXPECT_EQ(ranges(1), (I{1, 3}));
}

TEST_F(MemberSets, AModelWithoutSets) {
    load(4, set_name_record(1, "LONELY"));
    elim_cards({"LONELY", ""});
    // A stale entry is planted to show that the lists are reset to -1 even when there are no sets
    // and the status is 7309.
    SET_INDEX_LISTS.entry(SET_ELIM, 1) = 7;
    EXPECT_EQ(prepare(), 7309);
    EXPECT_EQ(MEMBER_SETS.NSETS, 0);
    EXPECT_EQ(elim_entries(), (I{-1, -1}));
}

TEST_F(MemberSets, EachCallRebuildsTheLists) {
    load(5, set_record(1, 1, 2, {1}) + set_name_record(1, "A"));
    elim_cards({"A"});
    EXPECT_EQ(prepare(), 0);
    EXPECT_EQ(elim_entries(), (I{1}));
    // The first model has to be closed and the file table reset before another is loaded. The
    // temporary int only receives the status and lives until the end of the statement.
    CLOS73(0, *std::make_unique<int>(0));
    RESULT_FILE_TABLE.reset();
    load(6, set_name_record(1, "A"));
    EXPECT_EQ(prepare(), 7309);
    EXPECT_EQ(elim_entries(), (I{-1}));
    EXPECT_EQ(ranges(1), (I{1, 1}));   // the earlier type's ranges stay, unused
}

TEST_F(MemberSets, ALongSetRecordEntersAllItsMembers) {
    std::vector<int> members;
    // Five values precede the members in a record, so this one holds 1100 values, and consecutive
    // members still collapse into a single range.
    for (int m = 1; m <= 1095; ++m) members.push_back(m);
    load(7, set_record(1, 1, 2, members) + set_name_record(1, "LONG"));
    EXPECT_EQ(prepare(), 0);
    EXPECT_EQ(ranges(1), (I{1, 1095}));
    EXPECT_TRUE(MEMBER_IN_SET(1, 1095));
}

TEST_F(MemberSets, FatalReadsEndTheRunWithCode30) {
    std::vector<int> members(1996, 3);   // 2001 values
    load(8, set_record(1, 1, 2, members) + set_name_record(1, "HUGE"));
    // EXPECT_EXIT runs the call in a child process, so the exit does not end the test program;
    // both the exit code and the error text are checked.
    EXPECT_EXIT(prepare(), ::testing::ExitedWithCode(30), "\\*\\*\\* Error\\(30\\) : Error from PREPARE_SETS\\(\\) > GREC73\\(\\)");
}

TEST_F(MemberSets, AKeptSetWithoutNameEndsTheRun) {
    // Set 2 has members but no name record, so the read of its name fails and ends the run.
    load(9, set_record(1, 1, 2, {1}) + set_record(2, 1, 2, {2}) + set_name_record(1, "ONLY"));
    EXPECT_EXIT(prepare(), ::testing::ExitedWithCode(30), "Error from PREPARE_SETS\\(\\) > GTXT73\\(\\)");
}

TEST_F(MemberSets, AllocationFailuresEndTheRunWithCode100) {
    load(1, set_record(1, 1, 2, {1, 3}) + set_name_record(1, "A"));
    for (const char* array : {"SETmem_num_of_member_range_pairs", "elements_in_set", "PAIrs_of_member_ids_ranges",
                              "SET_NAMES", "SET_IDS"}) {
        // The failing array is chosen before the child process starts, which inherits it along
        // with the loaded model; each pass therefore begins from the same state.
        SET_ALLOCATION_FAILS = array;
        EXPECT_EXIT(prepare(), ::testing::ExitedWithCode(100), "Error\\(100\\) : Cannot allocate array") << array;
    }
}

TEST_F(MemberSets, ACardCountAboveTheTableIsRefused) {
    std::vector<FText<64>> names(3);
    std::vector<int> list(3, 5);
    int status = 0;
    // Four cards against a table of three are refused before anything is written, so the list
    // keeps its 5s. With a count of 3 the blank names resolve to -1.
    RESOLVE_SET_NAMES(4, names, list, 64, status);
    EXPECT_EQ(status, -1);
    EXPECT_EQ(list, (I{5, 5, 5}));
    RESOLVE_SET_NAMES(3, names, list, 64, status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(list, (I{-1, -1, -1}));
}

// The result is 1 for a member, 0 when the set exists without that member, and 2 when no element
// set has the name, which includes node sets and a different case. No prepare() is needed, and
// member 9 is found in the second record of LEGS.
TEST_F(MemberSets, LookUpByName) {
    load(2, set_record(1, 1, 2, {1, 2}) + set_record(1, 2, 2, {9}) + set_record(2, 1, 2, {4}) +
                set_record(3, 1, 1, {4}) + set_name_record(1, "LEGS") + set_name_record(2, "BRACES") +
                set_name_record(3, "NODES"));
    const struct {
        const char* name;
        int member, result;
    } cases[] = {
        {"LEGS", 2, 1}, {"LEGS    ", 9, 1}, {"LEGS", 4, 0}, {"BRACES", 4, 1}, {"BRACES", 1, 0},
        {"NODES", 4, 2}, {"legs", 1, 2},    {"NONE", 1, 2},
    };
    for (const auto& c : cases) {
        int result = -9;
        SET_MEMBERSHIP_LOOKUP(c.name, c.member, 2, result, 8);
        EXPECT_EQ(result, c.result) << c.name << " " << c.member;
    }
}

// A model without set records gives 2, like an unknown name. The oversized record that ends the
// run in prepare() only yields -1 here, so the caller has to check for it.
TEST_F(MemberSets, LookUpWithoutSetsOrWithAFailedRead) {
    load(3, set_name_record(1, "LEGS"));
    int result = -9;
    SET_MEMBERSHIP_LOOKUP("LEGS", 1, 2, result, 8);
    EXPECT_EQ(result, 2);
    CLOS73(0, *std::make_unique<int>(0));
    RESULT_FILE_TABLE.reset();
    std::vector<int> members(1996, 3);
    load(4, set_record(1, 1, 2, members) + set_name_record(1, "HUGE"));
    SET_MEMBERSHIP_LOOKUP("HUGE", 3, 2, result, 8);
    EXPECT_EQ(result, -1);
}

}  // namespace
