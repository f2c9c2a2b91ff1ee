// Opening, closing and renaming files, and the I/O status texts.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "../platform/temp_dir.hpp"
#include "listing_file.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/files.hpp"
#include "runtime/settings.hpp"

namespace fs = std::filesystem;
using fio_test::slurp;
using fio_test::spit;
using tuvel::FText;

namespace {

// Number under test in this suite. It stays clear of 99, which unformatted_file opens and closes
// by itself, and of 42, which carries the listing in OverlongFullNameIsRefused.
constexpr int UNIT = 41;

class Files : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test opens files
        // without its directory.
        ASSERT_TRUE(dir.ok());
        // Both blocks are global and outlive a test. FailedBakRenameEndsTheRun sets the batch
        // switch and OverlongFullNameIsRefused changes the print unit, so they are reset before
        // the next test.
        BATCH_QUERY = BatchQueryBlock{};
        UNIT_NUMBERS = UnitNumbersBlock{};
    }
    // Runs before the member dir is destroyed, so a test may end with its unit still open and the
    // file is closed while its directory is still there.
    void TearDown() override { fio::close_all_units(); }

    std::string path(const std::string& name) const { return dir.file(name); }
    // OPEN_FILE gets the prefix and the name as separate pieces, while the checks use path(name).
    // Both must lead to the same file, so the prefix has to end with the separator.
    std::string dir_prefix() const { return path(""); }

    // An unformatted file of the given records (one integer each).
    void unformatted_file(const std::string& name, std::vector<int> values) {
        // An ASSERT that fails here leaves this helper but not the calling test, which goes on and
        // fails at its own checks. REPLACE is a status of fio::open_unit itself; OPEN_FILE refuses
        // that word with 45.
        fio::OpenOptions o;
        o.file = path(name);
        o.status = "REPLACE";
        o.form = "UNFORMATTED";
        ASSERT_EQ(fio::open_unit(99, o), 0);
        // One write makes one record, so {11, 22} gives two records and a read of one integer
        // steps from one value to the next.
        for (int v : values) ASSERT_EQ(fio::write_unf(99, {fio::Item(v)}), 0);
        ASSERT_EQ(fio::close_unit(99), 0);
    }

    fio_test::TempDir dir;
};

}  // namespace

TEST_F(Files, PrintKeepsOneEarlierVersion) {
    spit(path("out.lis"), "current\n");
    spit(path("out.lis.bak"), "older\n");
    // A value that no check here expects. A later 0 therefore shows that the routine really set
    // the argument.
    int iostat = -5;
    // The padding of the FText and the blanks after .lis must not get into the file name: the
    // pieces join to out.lis.
    OPEN_FILE(UNIT, dir_prefix(), FText<20>("out"), ".lis  ", "PRINT", "FORMATTED", iostat);
    EXPECT_EQ(iostat, 0);
    EXPECT_EQ(slurp(path("out.lis.bak")), "current\n");  // the older .bak is replaced
    EXPECT_TRUE(fs::exists(path("out.lis")));
    // The old content moved to the .bak, so what stands at out.lis is a new, empty file and not
    // the earlier one opened again.
    EXPECT_EQ(fs::file_size(path("out.lis")), 0u);

    // OPEN_PRINT_FILE turns "NEW" into "PRINT".
    fio::close_all_units();
    spit(path("p.lis"), "earlier\n");
    OPEN_PRINT_FILE(UNIT, dir_prefix(), "p", ".lis", "NEW", iostat);
    EXPECT_EQ(iostat, 0);
    EXPECT_EQ(slurp(path("p.lis.bak")), "earlier\n");
}

// Only a regular file is moved aside: whatever else stands at the path keeps its kind.
TEST_F(Files, NewMovesOnlyARegularFileAside) {
    int iostat = -5;
    // A directory is never renamed; the open fails.
    fs::create_directory(path("dir.lis"));
    // A blank extension adds nothing, so the whole name can be passed as the name piece: the path
    // is dir.lis.
    OPEN_FILE(UNIT, dir_prefix(), "dir.lis", " ", "NEW", "FORMATTED", iostat);
    // The number of the row OPEN FAILURE in the IOSTAT_TEXT table.
    EXPECT_EQ(iostat, 30);
    EXPECT_TRUE(fs::is_directory(path("dir.lis")));
    EXPECT_FALSE(fs::exists(path("dir.lis.bak")));

    // A link to nothing is neither moved nor followed: nothing is created at its target.
    fs::create_symlink(path("nowhere.lis"), path("dangling.lis"));
    OPEN_FILE(UNIT, dir_prefix(), "dangling.lis", " ", "PRINT", "FORMATTED", iostat);
    EXPECT_NE(iostat, 0);
    // symlink_status looks at the link itself. A plain exists would follow a moved link to its
    // missing target and report false even if the link had been renamed.
    EXPECT_FALSE(fs::exists(fs::symlink_status(path("dangling.lis.bak"))));
    EXPECT_FALSE(fs::exists(path("nowhere.lis")));

    // A character device is written to as it stands.
    if (::geteuid() != 0) GTEST_SKIP() << "making a device with mknod needs root";
    // Device 1, 3 is the null device on Linux. The node stands in the test's own directory, so a
    // wrong rename would hit this copy and not the system's device.
    ASSERT_EQ(::mknod(path("null.lis").c_str(), S_IFCHR | 0666, makedev(1, 3)), 0);
    OPEN_FILE(UNIT, dir_prefix(), "null.lis", " ", "PRINT", "FORMATTED", iostat);
    EXPECT_EQ(iostat, 0);
    EXPECT_EQ(fio::write(UNIT, "(A)", "RECORD"), 0);
    CLOSE_UNIT(UNIT, iostat);
    EXPECT_EQ(iostat, 0);
    // Checked after the write and the close: a regular file in this place would mean that the
    // device had been replaced on the way.
    EXPECT_EQ(fs::status(path("null.lis")).type(), fs::file_type::character);
    EXPECT_FALSE(fs::exists(path("null.lis.bak")));
}

TEST_F(Files, NewWithoutEarlierFileAndTheFullName) {
    int iostat = -5;
    // All the text arguments come as blank-padded FText of different lengths here. Each piece
    // loses its padding before joining, which gives NAME.FEM behind the prefix.
    OPEN_FILE(UNIT, FText<80>(dir_prefix()), FText<8>("NAME"), FText<6>(".FEM"), FText<10>("NEW"),
              FText<20>("FORMATTED"), iostat);
    EXPECT_EQ(iostat, 0);
    EXPECT_TRUE(fs::exists(path("NAME.FEM")));
    // With nothing at the path beforehand there is nothing to move aside, so NEW must leave no
    // .bak.
    EXPECT_FALSE(fs::exists(path("NAME.FEM.bak")));
    fio::InquireInfo info;
    ASSERT_EQ(fio::inquire_unit(UNIT, info), 0);
    EXPECT_TRUE(info.opened);
    EXPECT_EQ(info.form, "FORMATTED");
}

TEST_F(Files, PositionReadOnlyAndForms) {
    unformatted_file("data.bin", {11, 22});
    int iostat = -5, value = 0;

    // Every successful open but APPEND starts at the first record.
    for (const char* word : {"OLD", "READ", "UNKNOWN"}) {
        SCOPED_TRACE(word);
        OPEN_FILE(UNIT, dir_prefix(), "data", ".bin", word, "UNFORMATTED", iostat);
        // A fatal check, because the read below would mean nothing on a unit that did not open.
        ASSERT_EQ(iostat, 0);
        EXPECT_EQ(fio::read_unf(UNIT, {fio::Item(value)}), 0);
        EXPECT_EQ(value, 11);
        // Closing ends the position reached by this read. The next word has to find the first
        // record through its own open.
        fio::close_unit(UNIT);
    }
    // APPEND leaves the unit after the last record: a new record follows the old ones.
    OPEN_FILE(UNIT, dir_prefix(), "data", ".bin", "APPEND", "UNFORMATTED", iostat);
    ASSERT_EQ(iostat, 0);
    // End of file on the first read shows that the position is behind 22, the last record.
    EXPECT_EQ(fio::read_unf(UNIT, {fio::Item(value)}), fio::IOS_EOF);
    fio::close_unit(UNIT);
    // Opened afresh so that the write depends on the position set by APPEND and not on the one
    // left by the failed read above.
    OPEN_FILE(UNIT, dir_prefix(), "data", ".bin", "APPEND", "UNFORMATTED", iostat);
    EXPECT_EQ(fio::write_unf(UNIT, {fio::Item(33)}), 0);
    fio::close_unit(UNIT);
    OPEN_FILE(UNIT, dir_prefix(), "data", ".bin", "OLD", "UNFORMATTED", iostat);
    std::vector<int> seen;
    while (fio::read_unf(UNIT, {fio::Item(value)}) == 0) seen.push_back(value);
    // The loop stops at the first status other than 0. Comparing the whole list shows both that 33
    // came last and that neither old record was overwritten.
    EXPECT_EQ(seen, (std::vector<int>{11, 22, 33}));
    fio::close_unit(UNIT);

    // READ opens read-only: a write fails with 47. OPEN_SEQ_READ makes "OLD" a "READ".
    OPEN_FILE(UNIT, dir_prefix(), "data", ".bin", "READ", "UNFORMATTED", iostat);
    EXPECT_EQ(fio::write_unf(UNIT, {fio::Item(1)}), 47);
    fio::close_unit(UNIT);
    // The same word, OLD, goes to OPEN_SEQ_FILE further down, where the write succeeds. The pair
    // shows that the read-only access comes from the routine and not from the word.
    OPEN_SEQ_READ(UNIT, dir_prefix(), "data", ".bin", "OLD", "UNFORMATTED", iostat);
    ASSERT_EQ(iostat, 0);
    EXPECT_EQ(fio::write_unf(UNIT, {fio::Item(1)}), 47);
    fio::close_unit(UNIT);
    OPEN_SEQ_FILE(UNIT, dir_prefix(), "data", ".bin", "OLD", "UNFORMATTED", iostat);
    // Writing at the first record changes data.bin, so this step stands after the checks that read
    // its content.
    EXPECT_EQ(fio::write_unf(UNIT, {fio::Item(1)}), 0);
    fio::close_unit(UNIT);

    // The forms with a record length and the IEEE form open unformatted files.
    for (const char* form : {"UNFORMATTED=512", "IEEE-UNFORMATTED", "IEEE-UNFORMATTED=1024", "UNFORMATTED= 64"}) {
        SCOPED_TRACE(form);
        // The first pass creates f.bin and the later ones open it again, which UNKNOWN allows in
        // both cases.
        OPEN_FILE(UNIT, dir_prefix(), "f", ".bin", "UNKNOWN", FText<20>(form), iostat);
        ASSERT_EQ(iostat, 0);
        fio::InquireInfo info;
        fio::inquire_unit(UNIT, info);
        // The unit reports the plain form: neither the IEEE prefix nor the record length shows up
        // in the inquiry.
        EXPECT_EQ(info.form, "UNFORMATTED");
        fio::close_unit(UNIT);
    }
}

TEST_F(Files, ScratchIgnoresTheNameAndGoesAtClose) {
    int iostat = -5;
    // The directory does not exist, so an open that used the name would fail. Status 0 therefore
    // proves that SCRATCH leaves the name aside.
    OPEN_FILE(UNIT, "/no/such/directory/", "ignored", ".tmp", "SCRATCH", "UNFORMATTED", iostat);
    ASSERT_EQ(iostat, 0);
    EXPECT_EQ(fio::write_unf(UNIT, {fio::Item(5)}), 0);
    EXPECT_FALSE(fs::exists("/no/such/directory/ignored.tmp"));
    CLOSE_UNIT(UNIT, iostat);
    EXPECT_EQ(iostat, 0);

    // A named file stays after every close routine; an unconnected unit is no error.
    for (auto close : {CLOSE_UNIT, CLOSE_FILE_UNIT, CLOSE_UNIT_2, CLOSE_UNIT_3}) {
        // UNKNOWN creates kept.txt in the first pass and reopens it later, so one name serves for
        // all four close routines.
        OPEN_FILE(UNIT, dir_prefix(), "kept", ".txt", "UNKNOWN", "FORMATTED", iostat);
        ASSERT_EQ(iostat, 0);
        // Set back before each close, as the open has just left 0 and a close routine that never
        // touched the argument would otherwise pass.
        iostat = -5;
        close(UNIT, iostat);
        EXPECT_EQ(iostat, 0);
        EXPECT_TRUE(fs::exists(path("kept.txt")));
        iostat = -5;
        // The unit is no longer connected at this second call, which must still report 0.
        close(UNIT, iostat);
        EXPECT_EQ(iostat, 0);
    }
}

TEST_F(Files, FailedOpensReturnTheirStatus) {
    int iostat = 0;
    OPEN_FILE(UNIT, dir_prefix(), "missing", ".inp", "OLD", "FORMATTED", iostat);
    EXPECT_EQ(iostat, fio::IOS_MISSING_FILE);
    // OLD must not create the file it fails to find.
    EXPECT_FALSE(fs::exists(path("missing.inp")));

    // A status word outside the table (letter case counts) opens nothing and says so.
    for (const char* word : {"new", "REPLACE", "", "OLDER"}) {
        SCOPED_TRACE(word);
        // Starts from success, so a refused word has to change it. Otherwise a caller that tests
        // for 0 would go on with a unit that was never opened.
        iostat = 0;
        OPEN_FILE(UNIT, dir_prefix(), "never", ".txt", word, "FORMATTED", iostat);
        // The number of the row for a wrong keyword value in the open statement.
        EXPECT_EQ(iostat, 45);
        EXPECT_FALSE(fs::exists(path("never.txt")));
        fio::InquireInfo info;
        fio::inquire_unit(UNIT, info);
        EXPECT_FALSE(info.opened);
    }
}

TEST_F(Files, OverlongFullNameIsRefused) {
    runtime_test::UnitOnFile listing(42);
    int in = 5, print = 42;
    // Makes 42 the print unit, so the message about the name lands in the listing file, where it
    // can be read back.
    PUTGET_UNITS(1, in, print);
    // The whole name has 256 characters. With a prefix of 30, name has 255 - 30 - 4 + 1 = 222, and
    // 30 + 222 + 4 = 256. Dropping one character, as the second open does, gives exactly 255.
    const std::string name(255 - dir_prefix().size() - 4 + 1, 'n');  // one character too many
    int iostat = 0;
    OPEN_FILE(UNIT, dir_prefix(), name, ".dat", "UNKNOWN", "FORMATTED", iostat);
    EXPECT_EQ(iostat, 43);
    // The name one character shorter, 255 in all, must not exist either: the refusal does not fall
    // back to a shortened name. The open at the limit below creates this very file, so the check
    // has to come first.
    EXPECT_FALSE(fs::exists(path(name.substr(0, name.size() - 1) + ".dat")));
    // lines() closes unit 42 before reading, so it comes after the refused open, and the message
    // must be the only line.
    EXPECT_EQ(listing.lines(), std::vector<std::string>{" *** ERROR: FULL FILE NAME exceeds its limit of 255"});

    // At the limit the open goes on.
    OPEN_FILE(UNIT, dir_prefix(), name.substr(1), ".dat", "UNKNOWN", "FORMATTED", iostat);
    EXPECT_EQ(iostat, 0);
}

TEST_F(Files, FailedBakRenameEndsTheRun) {
    // A non-empty directory named out.lis.bak cannot be replaced by the old listing.
    spit(path("out.lis"), "x\n");
    fs::create_directory(path("out.lis.bak"));
    spit(path("out.lis.bak/inside"), "y\n");
    // The whole name and the system's reason, in batch runs too.
    const std::string message = "RENAME FILE as .BAK FAILED: " + path("out.lis") + ": Is a directory";
    // The expected text is matched as a regular expression, and the path holds dots. Each special
    // character gets a backslash, so out.lis becomes out\.lis and stands for itself.
    std::string pattern;
    for (char c : message) {
        if (std::string_view(".[]()*+?{}|^$\\").find(c) != std::string_view::npos) pattern += '\\';
        pattern += c;
    }
    int iostat = 0;
    // The statement runs in a child process, so the exit does not end the test program. The
    // pattern is anchored at both ends: the message must be all that the child writes to the error
    // stream.
    EXPECT_EXIT(OPEN_FILE(UNIT, dir_prefix(), "out", ".lis", "PRINT", "FORMATTED", iostat),
                ::testing::ExitedWithCode(1), "^Error: " + pattern + "\n$");
    // Set in the test process, so the child of the next check sees it too. The first attempt
    // changed no file, so both runs start from the same directory.
    BATCH_QUERY.cache = 1;
    EXPECT_EXIT(OPEN_FILE(UNIT, dir_prefix(), "out", ".lis", "NEW", "FORMATTED", iostat),
                ::testing::ExitedWithCode(1), "^Error: " + pattern + "\n$");
    // A failed rename must not cost the old listing: it keeps its name and content after both
    // attempts.
    EXPECT_EQ(slurp(path("out.lis")), "x\n");
}

TEST_F(Files, RenameStatuses) {
    // None of the results expected below is 9, so a status left unset would be noticed.
    int status = 9;
    spit(path("a"), "A");
    spit(path("b"), "B");
    // Blanks behind both names are dropped, whether from the padding of the FText or written out.
    RENAME_FILE(FText<300>(path("a")), path("b") + "   ", status);
    EXPECT_EQ(status, 0);
    EXPECT_FALSE(fs::exists(path("a")));
    EXPECT_EQ(slurp(path("b")), "A");  // the file of the new name is replaced

    // The rename above has taken a away, so the old name no longer exists. That is status 1.
    RENAME_FILE(path("a"), path("c"), status);
    EXPECT_EQ(status, 1);
    RENAME_FILE(path("b/a"), path("c"), status);  // a plain file as directory: no such file
    EXPECT_EQ(status, 1);

    fs::create_directory(path("d"));
    spit(path("d/inside"), "");
    // A directory with something in it cannot give way to a file. This failure is not a missing
    // file, so the status is -1, and the source stays.
    RENAME_FILE(path("b"), path("d"), status);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(fs::exists(path("b")));

    // The slash brings the name to 256 characters, one more than the limit of 255. Either argument
    // being too long gives -2, and the second call shows that a valid source is then left alone.
    const std::string long_name = "/" + std::string(255, 'x');
    RENAME_FILE(long_name, path("e"), status);
    EXPECT_EQ(status, -2);
    RENAME_FILE(path("b"), long_name, status);
    EXPECT_EQ(status, -2);
    EXPECT_TRUE(fs::exists(path("b")));
}

TEST(IostatText, EveryRow) {
    // Each row is the number right-aligned in six columns, a colon and the text. Numbers 58 and 65
    // are among those without a row.
    const std::vector<std::string> rows = {
        "    21:DUPLICATE FILE SPECIFICATIONS", "    22:INPUT RECORD TOO LONG", "    23:BACKSPACE ERROR",
        "    24:END-OF-FILE DURING READ", "    25:RECORD NUMBER OUTSIDE RANGE",
        "    26:OPEN OR DEFINE FILE REQUIRED", "    27:TOO MANY RECORDS IN I/O STATEMEMT",
        "    28:CLOSE ERROR", "    29:FILE NOT FOUND", "    30:OPEN FAILURE", "    31:MIXED FILE ACCESS MODE",
        "    32:INVALID LOGICAL UNIT NUMBER", "    33:ENDFILE ERROR", "    34:UNIT ALREADY OPEN",
        "    35:SEGMENTED RECORD FORMAT ERROR", "    36:ATTEMPT TO ACCESS NON-EXISTENT RECORD",
        "    37:INCONSISTENT RECORD LENGTH", "    38:ERROR DURING WRITE", "    39:ERROR DURING READ",
        "    40:RECURSIVE I/O OPERATION", "    41:INSUFFICIENT VIRTUAL MEMORY", "    42:NO SUCH DEVICE",
        "    43:FILE NAME SPECIFICATION ERROR", "    44:INCONSISTENT RECORD TYPE",
        "    45:KEYWORD VALUE ERROR IN OPEN STATEMENT", "    46:INCONSISTENT OPEN/CLOSE PARAMETERS",
        "    47:WRITE TO READONLY FILE", "    48:INVALID ARGUMENT TO FORTRAN RUN-TIME LIBRARY",
        "    49:INVALID KEY SPECIFICATION", "    50:INCONSISTENT KEY CHANGE OR DUPLICATE KEY",
        "    51:INCONSISTENT FILE ORGANIZATION", "    52:SPECIFIED RECORD LOCKED", "    53:NO CURRENT RECORD",
        "    54:REWRITE ERROR", "    55:DELETE ERROR", "    56:UNLOCK ERROR", "    57:FIND ERROR",
        "    59:LIST-DIRECTED I/O SYNTAX ERROR", "    60:INFINITE FORMAT LOOP",
        "    61:FORMAT/VARIABLE-TYPE MISMATCH", "    62:SYNTAX ERROR IN FORMAT", "    63:OUTPUT CONVERSION ERROR",
        "    64:INPUT CONVERSION ERROR", "    66:OUTPUT STATEMENT OVERFLOWS RECORD",
        "    67:INPUT STATEMENT REQUIRES TOO MUCH DATA", "    68:VARIABLE FORMAT EXPRESSION VALUE ERROR",
        "   600:ACCESS NOT ALLOWED", "   601:FILE ALREADY EXISTS", "   602:FILE NOT FOUND",
        "   603:TOO MANY OPEN FILES", "   605:ILLEGAL STRUCTURE FOR UNFORMATTED FILE",
        "   607:FILE READ-ONLY OR LOCKED AGAINST WRITING", "   608:NO SPACE LEFT ON DEVICE",
        "   612:FILE NOT OPEN FOR READING OR FILE LOCKED", "   613:END OF FILE ENCOUNTERED",
        "   616:INVALID NUMBER IN INPUT",
    };
    // Guards the list itself: a row dropped by mistake would otherwise go unnoticed, since the
    // loop checks just what is listed.
    ASSERT_EQ(rows.size(), 56u);
    for (const std::string& row : rows) {
        // The first six columns hold the number, and stoi skips the leading blanks: "    21" gives
        // 21.
        const int number = std::stoi(row.substr(0, 6));
        // Old content must vanish completely, including behind a short text.
        FText<72> text("junk");
        IOSTAT_TEXT(number, text);
        EXPECT_EQ(text.str(), FText<72>(row).str());
    }
}

TEST(IostatText, NumbersWithoutARowAndShortTexts) {
    struct Case {
        int number;
        std::size_t length;
        std::string expected;
    };
    // The fixed part takes 30 characters with its blank and the number six, so 36 is the shortest
    // text that shows a number. At 35 the number is left out altogether rather than cut, while a
    // table row is simply cut at the end.
    const Case cases[] = {
        {58, 72, "OPERATING SYSTEM MESSAGE NO.:     58"},
        {-1, 40, "OPERATING SYSTEM MESSAGE NO.:     -1"},
        {981, 36, "OPERATING SYSTEM MESSAGE NO.:    981"},
        {1234567, 36, "OPERATING SYSTEM MESSAGE NO.: ******"},  // as I6 writes it
        {58, 35, "OPERATING SYSTEM MESSAGE NO.:"},           // no room for the number
        {58, 30, "OPERATING SYSTEM MESSAGE NO.:"},
        {58, 10, "OPERATING "},
        {29, 10, "    29:FIL"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.number) + " into " + std::to_string(c.length));
        // Any position the routine fails to fill would remain as # and show up in the comparison.
        std::string text(c.length, '#');
        IOSTAT_TEXT(c.number, text);
        std::string expected = c.expected;
        expected.resize(c.length, ' ');
        EXPECT_EQ(text, expected);
    }
}

TEST(IostatText, EveryPlatformStatusHasARow) {
    // 981 (floating overflow on input) is the platform's own number and has no row.
    for (int status : {fio::IOS_DUPLICATE_FILE, fio::IOS_BACKSPACE, fio::IOS_RECORD_RANGE, fio::IOS_NOT_CONNECTED, fio::IOS_CLOSE,
                       fio::IOS_MISSING_FILE, fio::IOS_OPEN_FAILED, fio::IOS_MIXED_ACCESS, fio::IOS_NEGATIVE_UNIT, fio::IOS_ENDFILE, fio::IOS_NO_RECORD,
                       fio::IOS_WRITE, fio::IOS_READ, fio::IOS_KEYWORD, fio::IOS_WRITE_READONLY,
                       fio::IOS_LIST_SYNTAX, fio::IOS_FORMAT_TYPE, fio::IOS_FORMAT_SYNTAX, fio::IOS_CONVERSION,
                       fio::IOS_RECORD_OVERFLOW, fio::IOS_UNF_SHORT, fio::IOS_ACCESS_DENIED, fio::IOS_NEW_EXISTS,
                       fio::IOS_TOO_MANY_FILES, fio::IOS_UNF_MARKERS, fio::IOS_NO_SPACE}) {
        FText<72> text;
        IOSTAT_TEXT(status, text);
        // The table rows start with a number, so these nine letters mark the general message for a
        // status without a row.
        EXPECT_NE(text.view().substr(0, 9), "OPERATING") << status;
    }
}
