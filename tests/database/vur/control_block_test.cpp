/*
 * Checks the shared register of numbers with the buffer area behind it, reached by word number or
 * by name, and the routine IDHS00, which sets and gets its values by text name and prints what it
 * did. The register is global, so each test starts from a reset and leaves one behind. Printed
 * lines go to a captured unit and are compared whole. The version texts and the library start
 * counter come last.
 */
#include "database/vur/control_block.hpp"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "../../runtime/unit_capture.hpp"
#include "runtime/text_field.hpp"

using tuvel_test::UnitCapture;
using Lines = std::vector<std::string>;

namespace {

constexpr int IW_UNIT = 71;

class ControlBlock : public ::testing::Test {
protected:
    void SetUp() override {
        RESET_DATA_HANDLING_BLOCKS();
        SAFE.IW = IW_UNIT;
    }
    void TearDown() override { RESET_DATA_HANDLING_BLOCKS(); }
};

TEST_F(ControlBlock, WordsOfTheRegister) {
    // SetUp has already changed IW, so the block is reset once more before its defaults are
    // compared.
    RESET_DATA_HANDLING_BLOCKS();
    // Word number, default: the numbering other parts of the program address the block by.
    const std::array<std::pair<long, int>, 13> defaults{{{1, 0},
                                                         {2, 6},
                                                         {3, 36},
                                                         {4, 1000000},
                                                         {8, 1000000},
                                                         {30, 14},
                                                         {31, 36},
                                                         {33, 15},
                                                         {34, 6},
                                                         {57, 1000000},
                                                         {60, 1024},
                                                         {64, 0},
                                                         {65, 19}}};
    for (const auto& [word, value] : defaults) EXPECT_EQ(SAFE(word), value) << "word " << word;
    // Names and numbers are the same words.
    SAFE(22) = 4;
    EXPECT_EQ(SAFE.IPSWAL, 4);
    SAFE.NCDF = 2;
    EXPECT_EQ(SAFE(64), 2);
    // 65 words come before the buffer area, so element n is word n + 65: word 66 is element 1.
    SAFE(66) = 123;
    EXPECT_EQ(SAFE.BUFFER_AREA(1), 123);
    SAFE.BUFFER_AREA(SafeBlock::BUFFER_WORDS) = 9;
    EXPECT_EQ(SAFE(SafeBlock::NWORDS), 9);
    EXPECT_EQ(SAFE.buffer_area().size(), 1000000u);
    // The statement of EXPECT_DEATH runs in a child process, so the register of this test is not
    // touched by it.
    EXPECT_DEATH(SAFE.BUFFER_AREA(SafeBlock::BUFFER_WORDS + 1) = 1, "BUFFER_AREA");
}

// IOP 1 sets, 2 gets, and 3 is refused. The cases share one register and run in order: the 40 set
// for MAXSUB is what the next case gets. Moving a case can change what later ones find.
TEST_F(ControlBlock, Idhs00GetsAndSetsByName) {
    UnitCapture iw(IW_UNIT);
    ASSERT_TRUE(iw.ok());
    SAFE(62) = 3;  // MD-files opened
    struct Case {
        const char* name;
        int iop;
        int ipar;          // value given
        int expected;      // IPAR afterwards
        Lines printed;     // lines on IW
    } cases[] = {
        {"MAXSUB", 1, 40, 40, {"     Submatrix size:    MAXSUB =    40"}},
        {"MAXSUB  ", 2, 0, 40, {}},  // trailing blanks do not count
        {"NWORK", 1, 1200000, 1200000, {"     Real work area:    NWORK  = 1200000"}},
        {"NIWORK", 1, 500000, 500000, {"     Integer work area: NIWORK =  500000"}},
        {"LENGT", 1, 99991, 99991, {"     Buffer area:       LENGT  =       99991"}},
        {"DIRTRA", 1, 8000, 8000, {"     Direct transfer:   IDRTRA =  8000"}},
        {"NWR", 1, 2048, 2048, {}},     // printed only at IPSWAL 3 and above
        {"NWR", 2, 0, 2048, {}},
        {"NMDF", 2, 0, 3, {}},
        {"NBYIN", 2, 0, 8, {}},
        {"NIPRL", 2, 0, 1, {}},
        {"NWS", 2, 0, 64, {}},
        {"LZERO", 2, 0, 1, {}},
        {"LZERO", 1, 2, 2, {}},         // neither 0 nor 1: nothing changes
        {"LZERO", 2, 0, 1, {}},
        {"LZERO", 1, 0, 0, {"     Files Not cleared: LZERO  =       F"}},
        {"LZERO", 2, 7, 0, {}},
        {"LZERO", 1, 1, 1, {"     Zeroing of files:  IZERO  =     0"}},
        {"LMASY", 1, 1, 1, {}},
        {"LMASY", 2, 0, 1, {}},
        {"LMASY", 1, 5, 5, {}},
        {"LMASY", 2, 0, 1, {}},
        {"IPSW10", 1, 9, 9, {}},        // other print-switch names pass in silence
        {"IPSW10", 2, 7, 7, {}},
        {"MEMV", 1, 11, 11, {}},
        {"MEMV", 2, 0, 11, {}},
        {"NMDF", 1, 5, 5,
         {"", "     Not allowed to change parameter: NMDF", "", "", " *** ERROR return from IDHS00 ***"}},
        {"maxsub", 1, 5, 5,             // names are compared with case
         {"", "     Not allowed to change parameter: maxsub", "", "", " *** ERROR return from IDHS00 ***"}},
        {"BOGUS", 2, 5, 5,
         {"", "     Parameter name not recognized :BOGUS", "", "", " *** ERROR return from IDHS00 ***"}},
        {"MAXSUB", 3, 5, 5, {"", "     Option value not recognized :         3"}},
    };
    std::size_t seen = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " IOP " + std::to_string(c.iop));
        // IDHS00 writes to its argument on a get, so it works on a copy and not on the table.
        int ipar = c.ipar;
        IDHS00(c.name, ipar, c.iop);
        EXPECT_EQ(ipar, c.expected);
        const Lines all = iw.lines();
        // The capture holds the lines of earlier cases too, and those after seen belong to this
        // one. A shorter capture would put the iterator below past the end.
        ASSERT_GE(all.size(), seen);
        EXPECT_EQ(Lines(all.begin() + static_cast<long>(seen), all.end()), c.printed);
        seen = all.size();
        EXPECT_EQ(SAFE.IERR, 0);  // only a set of IERR changes it
    }
    // The refused calls, maxsub in small letters and option 3, have left the 40 alone.
    EXPECT_EQ(SAFE.MAXSUB, 40);
    EXPECT_EQ(SAFE(60), 2048);
    EXPECT_EQ(SAFE(62), 3);
    EXPECT_EQ(VUR_BUFFER_PARAMETERS(18), -1);  // LMASY stored as a logical
    // IDHS00 hands out 1 for true while the block holds -1, so code that reads the block directly
    // must not compare with 1.
    EXPECT_EQ(VUR_BUFFER_PARAMETERS.LZERO, -1);
}

TEST_F(ControlBlock, Idhs00SetsTheErrorFlagAndThePrintUnit) {
    UnitCapture iw(IW_UNIT);
    UnitCapture other(IW_UNIT + 1);
    int ipar = -5;
    IDHS00("IERR", ipar, 1);
    EXPECT_EQ(SAFE.IERR, -5);
    ipar = IW_UNIT + 1;
    // The new unit is stored before the line is printed, so the first capture has the IERR line
    // and the second the IW line.
    IDHS00("IW", ipar, 1);
    EXPECT_EQ(SAFE.IW, IW_UNIT + 1);
    EXPECT_EQ(iw.lines(), Lines{"     Error Flag:        IERR = -5"});
    EXPECT_EQ(other.lines(), Lines{"     Print unit:        IW     =    72"});  // on the new unit
}

TEST_F(ControlBlock, Idhs00RefusesABufferAreaLargerThanTheBlock) {
    UnitCapture iw(IW_UNIT);
    int ipar = 1000001;
    IDHS00("LENGT", ipar, 1);
    EXPECT_EQ(SAFE.LENGT, 1000000);
    ipar = 1000000;
    // The limit itself is allowed. LENGT was 1000000 before the call too, so it is the printed
    // line that shows the value was taken.
    IDHS00("LENGT", ipar, 1);
    EXPECT_EQ(SAFE.LENGT, 1000000);
    EXPECT_EQ(iw.lines(), (Lines{" *** ERROR: BUFFER_AREA exceeds its limit of 1000000",
                                 "     Buffer area:       LENGT  =     1000000"}));
}

TEST_F(ControlBlock, Idhs00TracesAtPrintSwitchThree) {
    UnitCapture iw(IW_UNIT);
    // The entering line depends on the switch at entry and the leaving line on its value at the
    // end, so the first call prints just the latter. From then on a set of NWR is printed as well.
    int ipar = 3;
    IDHS00("IPSWAL", ipar, 1);  // entered at 0, leaves at 3
    ipar = 0;
    IDHS00("NWR", ipar, 2);
    ipar = 512;
    IDHS00("NWR", ipar, 1);
    ipar = 268435456;  // 2 GB of extended area
    IDHS00("LENEXT", ipar, 1);
    // 268435456 numbers of 8 bytes are 2147483648 bytes, and divided by 1024 three times that
    // gives 2.00.
    EXPECT_FLOAT_EQ(IDHS00_KEPT.LENEXT_GB, 2.0f);
    EXPECT_EQ(iw.lines(), (Lines{
                              "     Leaving IDHS00: CPAR=IPSWAL IPAR=         3 IOP=   1",
                              "",
                              "     Entering IDHS00: CPAR=NWR IPAR=         0 IOP=   2",
                              "     Leaving IDHS00: CPAR=NWR IPAR=      1024 IOP=   2",
                              "",
                              "     Entering IDHS00: CPAR=NWR IPAR=       512 IOP=   1",
                              "     Buffer size:       NWR    =   512",
                              "     Leaving IDHS00: CPAR=NWR IPAR=       512 IOP=   1",
                              "",
                              "     Entering IDHS00: CPAR=LENEXT IPAR= 268435456 IOP=   1",
                              "     Extended buffer:   LENEXT =   268435456 Numbers    2.00 GB",
                              "     Leaving IDHS00: CPAR=LENEXT IPAR= 268435456 IOP=   1",
                          }));
}

TEST_F(ControlBlock, VersionTextAndRecord) {
    std::array<char, 30> text;
    VUR_VERSION_TEXT(text);
    // The text fills its 30 characters, with a blank at the end and no terminator, so the string
    // is built with its length.
    EXPECT_EQ(std::string(text.data(), 30), "TEBRIX 8.4-02 /17-OCT-2023/DP ");
    std::array<char, 7> name, version;
    std::array<char, 100> title, blank2;
    std::array<char, 50> blank1;
    std::array<char, 11> date;
    // Filled beforehand, so that the blanks found below must have been written by the call.
    blank1.fill('x');
    VUR_VERSION_RECORD(name, title, version, blank1, blank2, date);
    EXPECT_EQ(std::string(name.data(), 7), "VUDUDEZ");
    EXPECT_EQ(tuvel::trim_right(std::string_view(title.data(), 100)), "General Finite Element Library");
    EXPECT_EQ(std::string(version.data(), 7), "8.4-02 ");
    EXPECT_EQ(std::string(blank1.data(), 50), std::string(50, ' '));
    EXPECT_EQ(std::string(date.data(), 11), "17-OCT-2023");
}

TEST_F(ControlBlock, LibraryStartCounterAndFlags) {
    EXPECT_EQ(LIBRARY_START_COUNT(), 0);
    // Each call adds one, so two calls take the count from 0 to 2.
    COUNT_LIBRARY_START();
    COUNT_LIBRARY_START();
    EXPECT_EQ(LIBRARY_START_COUNT(), 2);
    SET_LIBRARY_START_FLAGS(1);
    EXPECT_EQ(LIBRARY_START_FLAGS(), 1);
}

}  // namespace
