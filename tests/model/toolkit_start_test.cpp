// Start of the toolkit on the data handling system: slot layout, MD-file list, print switches,
// the banner, refusals and the windup of a results file opened on the started system.
#include "model/toolkit_start.hpp"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>
#include <vector>

#include "../database/results/results_fixture.hpp"
#include "database/results/result_files.hpp"
#include "frame/phase_driver.hpp"
#include "database/vur/md_files.hpp"
#include "database/results/array_slots.hpp"
#include "database/results/toolkit_files.hpp"
#include "model/windup.hpp"
#include "runtime/message_module.hpp"
#include "runtime/settings.hpp"

namespace {

using Lines = std::vector<std::string>;

// Fixture for tests that start the toolkit through QIFTOL, or OPNDHS, and then look at the shared
// tables it fills. The start happens once only, a later call being a no-op, so the start state and
// file list must be put back to their defaults before each test; otherwise start() would do
// nothing and the checks would see old values.
class ToolkitStart : public vur_test::DataHandling {
protected:
    void SetUp() override {
        DataHandling::SetUp();
        results_test::reset_results_tables();
        TOOLKIT_START_STATE = ToolkitStartStateBlock{};
        TOOLKIT_MD_FILE_LIST = ToolkitMdFileListBlock{};
        frame_words();
        // The silent start sets these switches to -1; beginning from 0 makes that change visible.
        SAFE.IPSWCD = SAFE.IPSWMD = SAFE.IPSWAL = SAFE.IPSWSA = 0;
    }
    void TearDown() override {
        RESULT_FILE_TABLE.reset();
        DataHandling::TearDown();
    }
    // Takes the output printed since the last call, so each check covers only what came after the
    // one before.
    Lines lines() { return results_test::lines_of(take_iw()); }

    // The phase driver's call with the given library unit, NCDA and NMD.
    int start(int libunit = -1, int ncda = 99, int nmd = 7, std::vector<int> units = {10, -11, -12, -13, -14, -15, -16}) {
        tuvel::Table1<int, 2> cd;
        cd(1) = 8;
        cd(2) = 9;
        int status = 0;
        // QIFTOL may change the number of arrays it is given, so the member is passed and keeps
        // the result for the test.
        ncda_after = ncda;
        tuvel::QIFTOL(vur_test::IW_UNIT, libunit, ncda_after, cd, nmd, units, status);
        return status;
    }
    int ncda_after = 0;

    static std::string owner(int k) { return ARRAY_SLOT_TABLE.owner(k).trimmed(); }
    static std::string text(int k) { return ARRAY_SLOT_TABLE.text(k).trimmed(); }
    // Checks an inclusive range of slots, numbered from 1.
    static void expect_slots(int from, int to, int state, const std::string& own, const std::string& txt) {
        for (int k = from; k <= to; ++k) {
            EXPECT_EQ(ARRAY_SLOT_TABLE.state(k), state) << k;
            EXPECT_EQ(owner(k), own) << k;
            EXPECT_EQ(text(k), txt) << k;
        }
    }
};

TEST_F(ToolkitStart, ThePhaseDriversCallStartsTheLibrarySilently) {
    ASSERT_EQ(start(), 0);
    EXPECT_EQ(SAFE.IERR, 0);
    EXPECT_EQ(ncda_after, 99);
    expect_slots(1, 9, 0, "<NONE>", "FREE");
    expect_slots(10, 10, 2, "QIFTOL", "INTERNAL QIFTOOL ARRAY");
    expect_slots(11, 44, 2, "TEBRIX", "INTERNAL TEBRIX ARRAY");
    expect_slots(45, 50, 2, "QIFTOL", "INTERNAL QIFTOOL ARRAY");
    expect_slots(51, 99, 0, "<NONE>", "FREE");
    EXPECT_EQ(TOOLKIT_MD_FILE_LIST.NMD, 7);
    // The units passed are 10, -11 to -16; the list keeps them without their sign, as 10 to 16.
    for (int i = 1; i <= 7; ++i) EXPECT_EQ(TOOLKIT_MD_FILE_LIST.unit(i), 9 + i);
    EXPECT_EQ(SAFE.IW, vur_test::IW_UNIT);
    // A library unit of -1 turns all four print switches off, in keeping with the empty output
    // checked below.
    EXPECT_EQ(SAFE.IPSWCD, -1);
    EXPECT_EQ(SAFE.IPSWMD, -1);
    EXPECT_EQ(SAFE.IPSWAL, -1);
    EXPECT_EQ(SAFE.IPSWSA, -1);
    EXPECT_EQ(TOOLKIT_START_STATE.layer_count, -1);
    int in = 0, out = 0;
    PUTGET_UNITS(2, in, out);
    EXPECT_EQ(in, 5);
    EXPECT_EQ(out, vur_test::IW_UNIT);
    EXPECT_EQ(lines(), Lines{});

    // The slots hand out 1 to 9, then 51.
    std::vector<int> got;
    for (int i = 0; i < 10; ++i) {
        int slot = 0, st = 0;
        ALLOCATE_ARRAY_SLOT("PTAB73", "POINTER TABLE GNODE", slot, st);
        EXPECT_EQ(st, 0);
        got.push_back(slot);
    }
    EXPECT_EQ(got, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 51}));

    // A second call changes nothing and reports a status passed in.
    ARRAY_SLOT_TABLE.text(60) = "MARK";
    int status = 5;
    tuvel::Table1<int, 2> cd;
    // A first call would raise 10 to 30, as TenArraysAreRaisedToThirty shows; here it must stay
    // 10.
    int ncda = 10;
    const std::vector<int> units = {1};
    tuvel::QIFTOL(vur_test::IW_UNIT, 6, ncda, cd, 1, units, status);
    EXPECT_EQ(status, 5);
    EXPECT_EQ(ncda, 10);
    EXPECT_EQ(text(60), "MARK");
    EXPECT_EQ(TOOLKIT_MD_FILE_LIST.NMD, 7);
    const Lines l = lines();
    ASSERT_FALSE(l.empty());
    // The status of 5 was already set by the caller, yet it is reported as an error return and
    // handed back unchanged.
    EXPECT_NE(l.front().find("ERROR RETURN FROM QIFTOL, ERROR FLAG =      5"), std::string::npos) << l.front();
}

TEST_F(ToolkitStart, TenArraysAreRaisedToThirty) {
    ASSERT_EQ(start(-1, 10), 0);
    EXPECT_EQ(ncda_after, 30);
    expect_slots(1, 6, 0, "<NONE>", "FREE");
    // With 10 arrays asked for, slots 7 to 10 are reserved. The 20 added by the raise, 11 to 30,
    // are free, and the rest up to 99 count as not opened.
    expect_slots(7, 10, 2, "QIFTOL", "INTERNAL QIFTOOL ARRAY");
    expect_slots(11, 30, 0, "<NONE>", "FREE");
    expect_slots(31, 99, -2, "<NONE>", "NOT OPENED");
}

TEST_F(ToolkitStart, MoreThan99ArraysAreLaidOutAs99AndPassedOn) {
    ASSERT_EQ(start(-1, 150), 0);
    EXPECT_EQ(ncda_after, 150);
    // The slot table ends at 99, but the data handling system is given the full 150.
    EXPECT_EQ(SAFE.NCDA, 150);
    expect_slots(51, 99, 0, "<NONE>", "FREE");
    expect_slots(45, 50, 2, "QIFTOL", "INTERNAL QIFTOOL ARRAY");
}

TEST_F(ToolkitStart, TheModelOpeningOfARunStartsTheDataHandlingSystem) {
    SAFE(1) = 0;
    // Starts at 9 so that the 0 checked below must have been written by the call.
    int status = 9;
    tuvel::OPNDHS(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(SAFE.IERR, 0);
    EXPECT_TRUE(TOOLKIT_START_STATE.set_up);
    // This way of starting reserves eight MD-files, one more than the seven of start().
    EXPECT_EQ(TOOLKIT_MD_FILE_LIST.NMD, 8);
    EXPECT_EQ(ARRAY_SLOT_TABLE.state(10), 2);
    tuvel::FText<8> cstat("SCRATCH");
    // The status word goes in as the kind of file wanted and comes back as ERROR when the opening
    // fails.
    OPEN73(1, "", "R1", ".QIN", cstat);
    EXPECT_NE(cstat.trimmed(), "ERROR");
    // MD-file 8, reserved at the start, takes the database form of the global response file.
    tuvel::FText<8> response("NEW");
    OPEN73(8, "", "G1", ".QIN", response);
    EXPECT_NE(response.trimmed(), "ERROR");
}

TEST_F(ToolkitStart, ALibraryUnitOfItsOwnGetsTheBanner) {
    // With the output unit as library unit the start prints its banner, and IPSWCD stays 0 where
    // the silent start has -1.
    ASSERT_EQ(start(vur_test::IW_UNIT), 0);
    const Lines l = lines();
    ASSERT_GE(l.size(), 2u);
    EXPECT_EQ(l[0], "       Qiftool    version 8.3-10   17-OCT-2023");
    EXPECT_EQ(l[1], "");
    EXPECT_EQ(SAFE.IPSWCD, 0);
}

TEST_F(ToolkitStart, RefusalsLeaveNothingSetUp) {
    // The first case goes over the maximum of 99 MD-files; the second names eight files but lists
    // only seven units.
    const struct {
        int nmd;
        std::vector<int> units;
        Lines want;
    } cases[] = {
        {100, {10}, {"       *****    QIFTOOL ACCESS IS REFUSED      *****", "       *****   TOO MANY MD-FILES SPECIFIED     *****",
                     "       *****      NMD=     100, MAX=    99     *****"}},
        {8, {10, 11, 12, 13, 14, 15, 16}, {" *** ERROR: MD-file unit list exceeds its limit of 7"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nmd);
        TOOLKIT_START_STATE = ToolkitStartStateBlock{};
        // A fresh table has blank owners. After a layout slot 10 would belong to QIFTOL, so the
        // empty owner checked below proves that the refusal came before any slot was set.
        ARRAY_SLOT_TABLE = ArraySlotTableBlock{};
        EXPECT_EQ(start(-1, 99, c.nmd, c.units), -1);
        EXPECT_EQ(TOOLKIT_MD_FILE_LIST.NMD, 0);
        EXPECT_EQ(ARRAY_SLOT_TABLE.state(1), 0);
        EXPECT_EQ(owner(10), "");
        const Lines l = lines();
        // One line more than the expected text, for the error flag line that is looked for after
        // it.
        ASSERT_GE(l.size(), c.want.size() + 1);
        for (std::size_t i = 0; i < c.want.size(); ++i) EXPECT_EQ(l[i], c.want[i]);
        bool flag_line = false;
        for (const auto& s : l) flag_line |= s.find("ERROR RETURN FROM QIFTOL, ERROR FLAG =     -1") != std::string::npos;
        EXPECT_TRUE(flag_line);
    }
}

TEST_F(ToolkitStart, AFailingLibraryStartIsRefused) {
    // TMPDIR names a plain file, so that no scratch file can be made below it.
    const std::string blocked = dir.file("blocked");
    std::ofstream(blocked) << "x";
    ::setenv("TMPDIR", blocked.c_str(), 1);
    // Called after TMPDIR is changed, so that the scratch prefix is not kept from the earlier
    // directory.
    RESET_SCRATCH_PREFIX();
    const int status = start();
    ::setenv("TMPDIR", tmpdir.c_str(), 1);
    EXPECT_LT(status, 0);
    // The failure of the library is passed on: its own error number is returned, not a fixed -1.
    EXPECT_EQ(status, SAFE.IERR);
    const Lines l = lines();
    // The refusal lines may stand among other output, so they are looked for anywhere in it.
    auto has = [&](const std::string& s) {
        for (const auto& x : l)
            if (x.find(s) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("*****    QIFTOOL ACCESS IS REFUSED      *****"));
    EXPECT_TRUE(has("*****    CANNOT INITIATE I/O SYSTEM     *****"));
    EXPECT_TRUE(has("*****        (  TEBRIX/VUR  )           *****"));
    EXPECT_TRUE(has("ERROR RETURN FROM QIFTOL, ERROR FLAG ="));
    // The error number is shared state and is cleared so that it does not outlast this test.
    SAFE.IERR = 0;
}

TEST_F(ToolkitStart, WindupClosesAModelDatabase) {
    ASSERT_EQ(start(), 0);
    int nws = 1;
    // Units 2 to 7 become scratch files; MD-file 1 is kept for the results file opened next.
    for (int i = 2; i <= 7; ++i) open_scratch(i);
    (void)nws;
    tuvel::FText<8> cstat("NEW");
    OPEN73(1, dir.file(""), "w", ".QIN", cstat);
    ASSERT_NE(cstat.trimmed(), "ERROR");
    bool held = false;
    for (int i = 1; i <= MAX_RESULT_FILES; ++i) held |= !RESULT_FILE_TABLE.entry(i).is_free();
    // At least one table entry must be in use before the windup, or the check for free entries
    // afterwards would pass without anything having been closed.
    ASSERT_TRUE(held);
    // Cleared before the call and again at the end, so that neither this windup nor a later one
    // meets a flag left from before.
    CLEAR_WINDUP_FLAG();
    WINDUP();
    for (int i = 1; i <= MAX_RESULT_FILES; ++i) EXPECT_TRUE(RESULT_FILE_TABLE.entry(i).is_free()) << i;
    CLEAR_WINDUP_FLAG();
}

}  // namespace
