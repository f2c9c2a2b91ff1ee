// Loading the records of a save file: which records are taken, the load mode handed to the
// loaders, the counts and the faults, with the loaders replaced by scripted fakes.
#include <array>

#include "save_file_fixture.hpp"

using namespace save_test;

namespace {

// One record the fake reader hands out: two identification marks and a mask, which fake_lcon04
// copies to MARK and SAVE_FILE_STATE so that ADDF04 sees them as read from a file.
struct Record {
    int mark1, mark2;
    std::vector<int> mask;
};

// What the fakes are given and what they saw.
struct Script {
    std::vector<Record> records;
    std::size_t next = 0;
    std::vector<int> icons;                 // ICON of each LCON04 call
    std::vector<int> ltyp_status;           // IERR each LTYP04 call leaves (cycled)
    std::vector<std::array<int, 3>> ltyp;   // (IELT, IFILE(1), IFLAG) of each LTYP04 call
    std::vector<int> load_words;            // words LOAD04 hands out, in turn
};
// The fakes are plain functions without an object of their own, so they share this global. SetUp
// clears it for each test, and a test that loads twice must assign a new Script, because next
// would still stand behind the last record.
Script script;

// Logs ICON as the caller set it, before overwriting it with the answer: 0 for a record delivered,
// 1 when the script has run out. In the second case the marks and the mask keep their former
// values.
void fake_lcon04(int& ICON, std::span<int> MARK) {
    script.icons.push_back(ICON);
    if (script.next >= script.records.size()) {
        ICON = 1;
        return;
    }
    const Record& r = script.records[script.next++];
    MARK[0] = r.mark1;
    MARK[1] = r.mark2;
    SAVE_FILE_STATE.NMASK = static_cast<int>(r.mask.size());
    // MASK counts from 1, the vector from 0.
    for (std::size_t k = 0; k < r.mask.size(); ++k) SAVE_FILE_STATE.MASK(static_cast<long>(k + 1)) = r.mask[k];
    ICON = 0;
}

// Logs the call first, so the size less 1 is the index of this call: statuses {-2, -4, 0} go to
// calls 1, 2 and 3, and call 4 would start again at -2. An empty list leaves IERR as it was.
void fake_ltyp04(int IELT, int, std::span<int> IFILE, int IFLAG) {
    script.ltyp.push_back({IELT, IFILE[0], IFLAG});
    if (!script.ltyp_status.empty()) SAFE.IERR = script.ltyp_status[(script.ltyp.size() - 1) % script.ltyp_status.size()];
}

// Takes NW words off the front of load_words, which must hold at least that many. ISTYP 0 puts
// them in ARRAY, ISTYP 1 in CD array IF from position IP.
void fake_load04(int NW, int IF, int IP, std::span<int> ARRAY, int ISTYP) {
    std::vector<int> words(script.load_words.begin(), script.load_words.begin() + NW);
    script.load_words.erase(script.load_words.begin(), script.load_words.begin() + NW);
    if (ISTYP == 0) std::copy(words.begin(), words.end(), ARRAY.begin());
    if (ISTYP == 1) NCDW01(IF, IP, NW, words);
}

class SaveLoading : public SaveFiles {
protected:
    // The base set-up runs first, so that the fakes entered here are the ones in place when the
    // test body starts.
    void SetUp() override {
        SaveFiles::SetUp();
        script = Script{};
        SAVE_LOADER_CALLEES.LCON04 = fake_lcon04;
        SAVE_LOADER_CALLEES.LTYP04 = fake_ltyp04;
        SAVE_LOADER_CALLEES.LOAD04 = fake_load04;
    }

    // ADDF04 on save file 2 with IARR 9, IAF 0, MD-file 3.
    int load(std::vector<int> mp, std::vector<int> mn = {}, int iflag = 2, int ifile = 3, int ldstop = 0) {
        int iafree = 0;
        // The marks lie flat in pairs, so half the vector size is the number of pairs.
        ADDF04(iflag, static_cast<int>(mp.size() / 2), mp, static_cast<int>(mn.size() / 2), mn, 0, ifile, 0, 9, iafree,
               ldstop);
        // ADDF04 changes ldstop, so the caller gets the value left after the load, not the one
        // passed in.
        return ldstop;
    }
};

}  // namespace

TEST_F(SaveLoading, RecordsAreChosenByTheirMarks) {
    start_with_save_files();
    const std::vector<Record> three{{3, 1, {1}}, {5, 1, {1}}, {3, 2, {1}}};
    script.records = three;
    // A 0 matches every mark. {0, 1} accepts (3,1) and (5,1) but not (3,2), and {5, 0} then
    // excludes (5,1), which leaves one record of three.
    load({0, 1}, {5, 0});
    ASSERT_EQ(SAFE.IERR, 0);
    EXPECT_EQ(script.ltyp.size(), 1u);
    EXPECT_EQ(script.ltyp[0][0], 3);
    // ICON is 0 on the first call and after a loaded record, and 1 after an ignored one. The
    // fourth call meets the end of the script.
    EXPECT_EQ(script.icons, (std::vector<int>{0, 0, 1, 1}));
    const auto lines = iw_lines();
    EXPECT_TRUE(has_line(lines, "     NO. OF RECORDS LOADED   :       1"));
    EXPECT_TRUE(has_line(lines, "     NO. OF RECORDS IGNORED  :       2"));
    EXPECT_TRUE(has_line(lines, "     NO. OF RECORDS IN ERROR :       0"));

    script = Script{};
    script.records = three;
    SAFE.IPSWSA = 4;
    load({0, 0});
    EXPECT_EQ(script.ltyp.size(), 3u);
    const auto traced = iw_lines();
    EXPECT_TRUE(has_line(traced, "     NO. OF RECORDS LOADED   :       3"));
    EXPECT_TRUE(has_line(traced, "  ENTERING ADDF04 : IFLAG=   2 IARR=   9 IFILE=   3 IAF=   0 IAFREE=       0 NPMARK=   2 NNMARK=   0"));
    EXPECT_TRUE(has_line(traced, "     SAVE RECORD WITH ID. MARK       5       1 ACCEPTED"));
    EXPECT_TRUE(has_line(traced, "     SAVE RECORD WITH ID. MARK       3       2 LOADED"));
    EXPECT_TRUE(has_text(traced, "  LEAVING ADDF04 : IPFREE="));
}

TEST_F(SaveLoading, LoadModeAndTargetFile) {
    start_with_save_files();
    struct Case {
        int iflag, ldstop, mode, file;
    };
    // A positive flag gives mode 1. Flag -2 gives -4 when LDSTOP is -1 and keeps file 3; with
    // LDSTOP 0 it gives -3 and the target moves from file 3 to 7.
    for (const Case& c : {Case{2, 0, 1, 3}, Case{-2, -1, -4, 3}, Case{-2, 0, -3, 7}}) {
        script = Script{};
        script.records = {{4, 1, {1}}};
        load({0, 0}, {}, c.iflag, 3, c.ldstop);
        ASSERT_EQ(SAFE.IERR, 0);
        ASSERT_EQ(script.ltyp.size(), 1u);
        EXPECT_EQ(script.ltyp[0][1], c.file) << c.iflag << " " << c.ldstop;
        EXPECT_EQ(script.ltyp[0][2], c.mode) << c.iflag << " " << c.ldstop;
    }
}

TEST_F(SaveLoading, LoaderStatusesDecideHowReadingGoesOn) {
    start_with_save_files();
    script.records = {{4, 1, {1}}, {4, 2, {1}}, {4, 3, {1}}};
    script.ltyp_status = {-2, -4, 0};
    load({0, 0});
    ASSERT_EQ(SAFE.IERR, 0);
    // Each status shows in the ICON of the next read: -2 leads to 2, -4 to 1 and 0 to 0. The first
    // two records count as errors, yet IERR ends at 0.
    EXPECT_EQ(script.icons, (std::vector<int>{0, 2, 1, 0}));
    const auto lines = iw_lines();
    EXPECT_TRUE(has_line(lines, " *** WARNING FROM ADDF04 ***"));
    EXPECT_TRUE(has_line(lines, "     ERROR WHEN PROCESSING RECORD WITH ID. MARK       4       2"));
    EXPECT_TRUE(has_line(lines, "     NO. OF RECORDS LOADED   :       1"));
    EXPECT_TRUE(has_line(lines, "     NO. OF RECORDS IN ERROR :       2"));

    // A failure of the loader itself ends the load.
    script = Script{};
    script.records = {{4, 1, {1}}, {4, 2, {1}}};
    script.ltyp_status = {-1};
    load({0, 0});
    EXPECT_EQ(SAFE.IERR, -1);
    // The second record never reaches the loader.
    EXPECT_EQ(script.ltyp.size(), 1u);
}

TEST_F(SaveLoading, TooManyRecordsInError) {
    start_with_save_files();
    // The single status repeats for each call, so all 1001 records fail. Two failures in the test
    // above still ended with IERR 0; this many end with -6.
    script.records.assign(1001, Record{4, 1, {1}});
    script.ltyp_status = {-4};
    load({0, 0});
    EXPECT_EQ(SAFE.IERR, -6);
    EXPECT_EQ(script.ltyp.size(), 1001u);
    EXPECT_TRUE(has_line(iw_lines(), "     ERROR FLAG = -6"));
}

TEST_F(SaveLoading, FreeCdDataAndTheLoadedItemGoToTheArray) {
    start_with_save_files();
    script.records = {{0, 1, {11, 0, 0, 20, 5, 3}}};
    script.load_words = {11, 71, 72, 73};
    // A request for 0 words yields the position where the load will put its first word.
    const int first = IACD03(9, 0);
    const int words = load({0, 1});
    ASSERT_EQ(SAFE.IERR, 0);
    // 3 data words and the 6-word mask group make 9.
    EXPECT_EQ(words, 9);
    std::vector<int> loaded(9, 0);
    int pos = first;
    NCDR01(9, pos, 9, loaded);
    // The data come first, then the record's mask group with its array 20 and position 5 replaced
    // by the new place, array 9 and first.
    EXPECT_EQ(loaded, (std::vector<int>{71, 72, 73, 11, 0, 0, 9, first, 3}));
}

TEST_F(SaveLoading, MdGroupInAModeOfNegativeFlagIsARecordInError) {
    start_with_save_files();
    script.records = {{0, 1, {12, 0, 0, 3, 1, 4}}};
    // Flag -2 with LDSTOP -1 gives mode -4, as in the mode test, and a group of kind 12 is refused
    // there. That costs the record, not the load: IERR stays 0.
    load({0, 0}, {}, -2, 3, -1);
    EXPECT_EQ(SAFE.IERR, 0);
    const auto lines = iw_lines();
    EXPECT_TRUE(has_line(lines, " *** ERROR IN CODE ADDF04, SAVE FILE CONTAINS MD DATA"));
    EXPECT_TRUE(has_line(lines, " IDATYP=   12 IFIL=    3 IFLAG=   -4"));
    EXPECT_TRUE(has_line(lines, "     NO. OF RECORDS IN ERROR :       1"));
}

TEST_F(SaveLoading, WrongArguments) {
    start_with_save_files();
    struct Case {
        const char* what;
        int iflag, npmark, iaf, ifile, iarr;
    };
    const Case cases[] = {
        {"IARR 0", 2, 1, 0, 3, 0},      {"IARR above NCDA", 2, 1, 0, 3, -100}, {"IAF above NCDA", 2, 1, 100, 3, 9},
        {"IAF = |IARR|", 2, 1, 9, 3, -9}, {"NPMARK 0", 2, 0, 0, 3, 9},       {"target above NMDF", -2, 1, 0, 4, 9},
        {"file 3", 3, 1, 0, 3, 9},
    };
    // One valid pair is passed even when NPMARK is 0, so the count alone is wrong in that case.
    const std::vector<int> mp{0, 0};
    for (const Case& c : cases) {
        // IERR and the printed lines outlast a call, so both are cleared to keep one case from
        // passing on the results of another.
        SAFE.IERR = 0;
        take_iw();
        int iafree = 0, ldstop = 0;
        ADDF04(c.iflag, c.npmark, mp, 0, {}, c.iaf, c.ifile, 0, c.iarr, iafree, ldstop);
        EXPECT_EQ(SAFE.IERR, -2) << c.what;
        const auto lines = iw_lines();
        EXPECT_TRUE(has_line(lines, " *** ERROR RETURN FROM ADDF04 ***")) << c.what;
        EXPECT_TRUE(has_text(lines, "  ENTERING ADDF04 : IFLAG=")) << c.what;
    }
    // The script is not reset between cases, so this one check shows that no case got as far as
    // reading a record.
    EXPECT_TRUE(script.icons.empty());
}
