/*
 * Checks how a file is opened under a packet, a run of words in shared storage. ICAT00 takes a
 * status and an organisation, makes up a name where none is given, fills the packet and returns a
 * changed status. Later calls find the file by the packet's position, and direct reads use the
 * handle in its word 7. A .qin file is also examined for the other byte order. Renaming, commit
 * and close, the entry forms, the transfer count and record transfer follow.
 */
#include "database/vur/file_catalogue.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "../../platform/scoped_env.hpp"
#include "../../runtime/unit_capture.hpp"
#include "library_fixture.hpp"
#include "runtime/program_start.hpp"

namespace {

using vur_test::Library;

// Gives each test a scratch directory of its own. Opened positions are listed in packets; a test
// that closes a file itself takes it off the list, because a second close returns -1.
class Catalogue : public Library {
protected:
    void SetUp() override {
        Library::SetUp();
        // Scratch files go to this test's directory.
        tmpdir_env.emplace("TMPDIR", dir.file(""));
        // The prefix is kept between calls, so it must be reset after TMPDIR has changed.
        RESET_SCRATCH_PREFIX();
    }
    void TearDown() override {
        Library::TearDown();
        // The variable is restored first, so that the reset cannot pick up this test's directory.
        tmpdir_env.reset();
        RESET_SCRATCH_PREFIX();
    }
    std::optional<fio_test::ScopedEnv> tmpdir_env;

    std::string prefix() {
        std::string p(260, ' ');
        SCRATCH_PREFIX(p);
        // A prefix of nothing but blanks gives npos, and npos + 1 is 0, so the result is then
        // empty.
        return p.substr(0, p.find_last_not_of(' ') + 1);
    }

    struct Open {
        int status, istat, mxphys;
    };
    Open open(int indu, int unit, const std::string& name, int istat, int iorg = 2, int nws = 64) {
        // MXPHYS starts at -5, so that a value left alone can be told from one that was set.
        Open o{0, istat, -5};
        o.status = ICAT00(indu, nws, o.mxphys, unit, name, o.istat, iorg);
        if (o.status == 0) packets.push_back(indu);
        return o;
    }
};

TEST_F(Catalogue, GeneratedAndGivenNames) {
    const std::string scratch_dir = dir.file("");
    // Status 5 with a blank name gives SCR and the unit in four digits, 12 as 0012, under the
    // scratch prefix. A full path is used as it is. A backslash does not make a path, so that name
    // gets the prefix.
    struct Case {
        std::string name;
        int istat;
        std::string opened;   // the name on the trace line
    } cases[] = {
        {"", 5, prefix() + "SCR0012"},
        {dir.file("given.dat"), 5, dir.file("given.dat")},
        {"a\\b.dat", 5, prefix() + "a\\b.dat"},
        {dir.file("known.dat"), 3, dir.file("known.dat")},
    };
    int indu = 1;
    for (const Case& c : cases) {
        const Open o = open(indu, 12, c.name, c.istat);
        ASSERT_EQ(o.status, 0) << c.opened;
        EXPECT_NE(take_iw().find(" Direct file opened: " + c.opened + "\n"), std::string::npos) << c.opened;
        // Packets lie 19 words apart, at positions 1, 20, 39 and so on.
        indu += 19;
    }
    // With bit 0 of the start flags the start count follows the name.
    SET_LIBRARY_START_FLAGS(1);
    LIBRARY_START_STATE.count = 3;
    const Open numbered = open(indu, 12, "", 5);
    // Cleared before the assertion, which on failure would leave the function and keep the flag
    // set for later tests.
    SET_LIBRARY_START_FLAGS(0);
    ASSERT_EQ(numbered.status, 0);
    EXPECT_NE(take_iw().find(" Direct file opened: " + prefix() + "SCR00123\n"), std::string::npos);
    indu += 19;
    // A blank name with status UNKNOWN is VUR and the unit, in the working directory.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.file(""));
    const Open o = open(indu, 12, "", 3);
    EXPECT_EQ(o.status, 0);
    EXPECT_NE(take_iw().find(" Direct file opened: VUR0012\n"), std::string::npos);
    // The name is relative, so this must run before the working directory is put back.
    EXPECT_TRUE(std::filesystem::exists("VUR0012"));
    std::filesystem::current_path(cwd);
}

TEST_F(Catalogue, PacketAndStatusAfterOpening) {
    const std::string full = dir.file("full.dat");
    fio_test::spit(full, std::string(40, 'x'));
    const std::string empty = dir.file("empty.dat");
    fio_test::spit(empty, "");
    // Word 1 is the length in words of 4 bytes: 40 bytes give 10. A file with data answers 3 to
    // both 2 and 3. An empty one answers 4 with length 0 to status 3, but 0 with length -1 to 2
    // and 6.
    struct Case {
        std::string name;
        int istat_in, istat_out, word1;
    } cases[] = {
        {"", 5, 5, 0},
        {full, 2, 3, 10},
        {full, 3, 3, 10},
        {empty, 3, 4, 0},
        {empty, 2, 0, -1},
        {empty, 6, 0, -1},
        {dir.file("new.dat"), 1, 4, 0},
    };
    int indu = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " " + std::to_string(c.istat_in));
        const Open o = open(indu, 7, c.name, c.istat_in, 2, 64);
        ASSERT_EQ(o.status, 0);
        EXPECT_EQ(o.istat, c.istat_out);
        EXPECT_EQ(o.mxphys, 2147483640);
        const IO_PACKET packet{indu};
        EXPECT_EQ(packet(1), c.word1);
        EXPECT_EQ(packet(2), 1);
        EXPECT_EQ(packet(3), 7);
        EXPECT_EQ(packet(4), 64);
        EXPECT_EQ(packet(5), 2);
        EXPECT_EQ(packet(6), -1);
        // Direct reads take their handle from this word; a sequential file has its unit number
        // here instead, 31 below.
        EXPECT_GE(packet(7), 1);
        CLOSE_CATALOGUED_FILE(indu);
        packets.pop_back();
    }
    // Sequential files: the run time's unit, the sequential maximum length.
    const Open s = open(1, 31, dir.file("seq.dat"), 1, 1, 1024);
    ASSERT_EQ(s.status, 0);
    EXPECT_EQ(s.istat, 0);
    EXPECT_EQ(s.mxphys, 1000000000);
    EXPECT_EQ(IO_PACKET{1}(7), 31);
    const std::string iw = take_iw();
    EXPECT_NE(iw.find(" Sequential file opened (CNAME,IU,NWS,STATUS) : " + dir.file("seq.dat") +
                      "     31      1024   NEW"),
              std::string::npos)
        << iw;
}

TEST_F(Catalogue, ArgumentAndOpeningErrors) {
    // Each case breaks one argument and keeps the others good, so the return value tells which
    // check answered. Status 4 is something ICAT00 returns but does not accept.
    struct Case {
        int indu, nws, unit, istat, iorg, status;
        std::string line;
    } cases[] = {
        {0, 64, 1, 5, 2, -1, "     INDU less equal 0          0"},
        {1, 0, 1, 5, 2, -2, "     NWS less equal 0          0"},
        {1, 64, 1, 4, 2, -3, "     Illegal ISTAT :         4"},
        {1, 64, 1, 5, 3, -4, "     Illegal IORG :          3"},
        {1, 64, -1, 5, 2, -5, "     Negative unit number :        -1"},
    };
    for (const Case& c : cases) {
        int mxphys = -5, istat = c.istat;
        EXPECT_EQ(ICAT00(c.indu, c.nws, mxphys, c.unit, "", istat, c.iorg), c.status);
        const std::string iw = take_iw();
        EXPECT_NE(iw.find("  ** ERROR **, ICAT00 has detected an error \n ROUTINE CMSG00 CALLED:\n " + c.line),
                  std::string::npos)
            << iw;
        EXPECT_EQ(mxphys, -5);
    }
    // A missing OLD direct file: the packet and MXPHYS stay as they are.
    IO_PACKET packet{1};
    // Marks the word, so that a packet changed by the failed opening would show.
    packet(1) = 1234;
    int mxphys = -5, istat = 2;
    const int status = ICAT00(1, 64, mxphys, 3, dir.file("missing.dat"), istat, 2);
    EXPECT_LT(status, 0);
    EXPECT_EQ(packet(1), 1234);
    EXPECT_EQ(mxphys, -5);
    std::string iw = take_iw();
    EXPECT_NE(iw.find(" *** ERROR ***, ICAT00 has detected CIO I/O  error:"), std::string::npos);
    EXPECT_NE(iw.find("     Direct access CIO OPEN failed, IOSTAT = "), std::string::npos);
    EXPECT_NE(iw.find("      " + std::string(std::strerror(ENOENT))), std::string::npos);
    // A missing OLD sequential file: minus the I/O status.
    istat = 2;
    EXPECT_EQ(ICAT00(1, 64, mxphys, 33, dir.file("missing.seq"), istat, 1), -fio::IOS_MISSING_FILE);
    iw = take_iw();
    EXPECT_NE(iw.find(" *** ERROR *** ICAT00 has detected Fortran I/O  error:"), std::string::npos);
    EXPECT_NE(iw.find("    Seq. FORTRAN OPEN failed, IOSTAT =         29"), std::string::npos);
    EXPECT_EQ(packet(1), 1234);
}

// A QIN file as a machine of the other byte order writes it: integer words with their bytes
// reversed, text words in text order.
std::string other_byte_order_qin() {
    const unsigned char bytes[] = {0x00, 0x00, 0x08, 0x03, 'T', 'E', 'B', 'R', 'I', 'X', ' ', ' ',
                                   0x00, 0x00, 0x00, 0x05, 0x00, 0x00, 0x04, 0x00};
    // The length is given because the bytes contain zeros, at which a string made from the pointer
    // alone would end.
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

TEST_F(Catalogue, FilesOfTheOtherByteOrder) {
    const std::string qin = dir.file("t.qin");
    fio_test::spit(qin, other_byte_order_qin());
    fio_test::spit(dir.file("t.dat"), other_byte_order_qin());
    auto word0 = [](int indu) {
        std::array<int32_t, 5> w{};
        int errnum = 0, done = 0;
        DaFileReadWrite(IO_PACKET{indu}(7), 0, 0, 5, w, errnum, done);
        return w;
    };
    // A swapped .qin opened with status 2 answers 6, and given 6 it answers 3; both set the flag
    // to 2, and its integers then read correctly. The same bytes named .dat are taken as they are,
    // with flag -2.
    struct Case {
        std::string name;
        int istat_in, istat_out, flag;
        bool line;
    } cases[] = {
        {qin, 2, 6, 2, true},
        {qin, 6, 3, 2, false},
        {dir.file("t.dat"), 2, 3, -2, false},
    };
    SAFE.IPSWMD = -1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + " " + std::to_string(c.istat_in));
        const Open o = open(39, 7, c.name, c.istat_in);
        ASSERT_EQ(o.status, 0);
        EXPECT_EQ(o.istat, c.istat_out);
        // Packet 39 is file number (39 - 1) / 19 + 1 = 3.
        EXPECT_EQ(FILE_SWAP_FLAG(0, 3), c.flag);
        const std::string iw = take_iw();
        EXPECT_EQ(iw.find(" File is swapped, only read access is allowed.") != std::string::npos, c.line) << iw;
        const auto w = word0(39);
        // 2051 is 0x00000803; its bytes in reverse order are 0x03080000, which is 50855936.
        if (c.flag == 2) {
            EXPECT_EQ(w[0], 2051);
            EXPECT_EQ(w[3], 5);
            EXPECT_EQ(w[4], 1024);
        } else {
            EXPECT_EQ(w[0], 50855936);
        }
        CLOSE_CATALOGUED_FILE(39);
        packets.pop_back();
    }
    // The name ".qin" has four characters: never checked.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.file(""));
    fio_test::spit(".qin", other_byte_order_qin());
    const Open o = open(39, 7, ".qin", 2);
    // The working directory goes back before the assertion can leave the function. Reading still
    // works, since it goes through the handle and not the name.
    std::filesystem::current_path(cwd);
    ASSERT_EQ(o.status, 0);
    EXPECT_EQ(o.istat, 3);
    EXPECT_EQ(word0(39)[0], 50855936);
}

TEST_F(Catalogue, SwapFlagIsRearmedForTheNextFileOfTheNumber) {
    const std::string qin = dir.file("t.qin");
    fio_test::spit(qin, other_byte_order_qin());
    ASSERT_EQ(open(20, 7, qin, 6).status, 0);
    EXPECT_EQ(FILE_SWAP_FLAG(0, 2), 2);
    CLOSE_CATALOGUED_FILE(20);
    packets.pop_back();
    const std::string native = dir.file("native.qin");
    const int words[2] = {2051, 0x52424554};
    fio_test::spit(native, std::string(reinterpret_cast<const char*>(words), sizeof words));
    ASSERT_EQ(open(20, 7, native, 2).status, 0);
    // A flag of 2 left over from the closed file would turn the words of this one, and 2051 would
    // come back reversed.
    EXPECT_EQ(FILE_SWAP_FLAG(0, 2), -2);
    std::array<int32_t, 1> w{};
    int errnum = 0, done = 0;
    DaFileReadWrite(IO_PACKET{20}(7), 0, 0, 1, w, errnum, done);
    EXPECT_EQ(w[0], 2051);
    // File numbers beyond the table: nothing stored, read as not swapped.
    EXPECT_EQ(FILE_SWAP_FLAG(2, 101), -1);
    EXPECT_EQ(FILE_SWAP_FLAG(0, 0), -1);
    EXPECT_NE(take_iw().find(" *** ERROR: FILE_SWAP_FLAG exceeds its limit of 100 files"), std::string::npos);
}

TEST_F(Catalogue, RenameBeforeCreation) {
    const std::string x = dir.file("x");
    fio_test::spit(x, "new");
    fio_test::spit(x + ".bak", "old");
    // Option 1 moves the file to its .bak name and replaces an older one there.
    EXPECT_EQ(DAOP00(x, 1), 0);
    EXPECT_FALSE(std::filesystem::exists(x));
    EXPECT_EQ(fio_test::slurp(x + ".bak"), "new");
    EXPECT_EQ(DAOP00(x, 1), 0);   // missing: nothing to do
    EXPECT_EQ(DAOP00(x + ".bak", 2), 0);
    EXPECT_TRUE(std::filesystem::exists(x + ".bak"));

    // ".bak" is a directory that cannot be removed.
    const std::string y = dir.file("y");
    fio_test::spit(y, "y");
    std::filesystem::create_directories(y + ".bak/inner");
    tuvel_test::UnitCapture printed(6);
    // A file cannot take the place of a directory, so the rename fails, y stays, and the message
    // goes both to unit 6 and to IW.
    EXPECT_EQ(DAOP00(y, 1), -205);
    const std::vector<std::string> out = printed.lines();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].rfind("  *** ERROR ***, DAOP00 has detected CIO Rename  error:", 0), 0u) << out[0];
    EXPECT_EQ(out[1].rfind("      ", 0), 0u) << out[1];
    EXPECT_GT(out[1].size(), 6u) << "the system's text for the error number";
    EXPECT_NE(take_iw().find(" *** ERROR ***, DAOP00 has detected CIO Rename  error:"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(y));
}

TEST_F(Catalogue, CommitAndCloseReportTheirFailures) {
    SAFE.IPSWMD = -1;
    ASSERT_EQ(open(1, 7, dir.file("c.dat"), 1).status, 0);
    EXPECT_EQ(COMMIT_DIRECT_FILE(1), 0);
    EXPECT_EQ(CLOSE_CATALOGUED_FILE(1), 0);
    EXPECT_EQ(CLOSE_CATALOGUED_FILE(1), -1) << "the handle is closed already";
    packets.pop_back();
    // The device does not exist on every platform, hence the condition. Opening it succeeds, so
    // the failure comes from the commit.
    if (std::filesystem::exists("/dev/full")) {
        ASSERT_EQ(open(1, 7, "/dev/full", 2).status, 0);
        EXPECT_LT(COMMIT_DIRECT_FILE(1), 0);
    }
}

TEST_F(Catalogue, EntryFormsUseTheNextFreePacket) {
    SAFE.IPSWMD = SAFE.IPSWSA = -1;
    // Word 58 holds the position of the next free packet, which the calls return in IU. With 0
    // there is none: the last call fails with -1 and sets IU to 0.
    SAFE(58) = 20;
    int iu = -9, mxphys = 0;
    EXPECT_EQ(CATALOGUE_SCRATCH_FILE(iu, 1024, mxphys), 0);
    EXPECT_EQ(iu, 20);
    packets.push_back(20);
    EXPECT_EQ(IO_PACKET{20}(5), 1) << "a negative unit asks for a sequential file";
    EXPECT_EQ(mxphys, 1000000000);
    SAFE(58) = 39;
    iu = 11;
    EXPECT_EQ(CATALOGUE_NAMED_FILE(iu, 64, mxphys, dir.file("named.dat")), 0);
    EXPECT_EQ(iu, 39);
    packets.push_back(39);
    EXPECT_EQ(IO_PACKET{39}(5), 2);
    SAFE(58) = 0;
    iu = 11;
    EXPECT_EQ(CATALOGUE_SCRATCH_FILE(iu, 64, mxphys), -1);
    EXPECT_EQ(iu, 0);
}

TEST_F(Catalogue, TransferCounterServices) {
    IO_PACKET packet{1};
    packet(6) = -1;
    EXPECT_EQ(ICHK00(1, 1), 0);
    EXPECT_EQ(packet(6), -1);
    START_TRANSFER_COUNT(1);
    // Counting starts from 0, so these 300 are what ICHK00 returns. It also sets the count back to
    // 0, while IWAT00 ends the counting with -1.
    packet(6) += 300;
    EXPECT_EQ(ICHK00(-1, 1), 300);
    EXPECT_EQ(packet(6), 0);
    IWAT00(1);
    EXPECT_EQ(packet(6), -1);
    packet(1) = -300;
    EXPECT_EQ(FILE_WRITTEN_EXTENT(1), 300);
}

TEST_F(Catalogue, DirectRecordTransfer) {
    fio::OpenOptions o;
    o.file = dir.file("records.dat");
    o.status = "NEW";
    o.access = "DIRECT";
    o.form = "UNFORMATTED";
    // One record of 16 bytes holds the four integers of 4 bytes.
    o.recl = 16;
    ASSERT_EQ(fio::open_unit(41, o), 0);
    std::array<int, 4> out{1, 2, 3, 4}, in{};
    EXPECT_EQ(DIRECT_RECORD_TRANSFER(1, 41, 2, out, 4), 0);
    EXPECT_EQ(DIRECT_RECORD_TRANSFER(2, 41, 2, in, 4), 0);
    EXPECT_EQ(in, out);
    // Record 7 was never written, so reading it fails. Option 3 below is neither write (1) nor
    // read (2).
    EXPECT_EQ(DIRECT_RECORD_TRANSFER(2, 41, 7, in, 4), -3);
    EXPECT_EQ(DIRECT_RECORD_TRANSFER(3, 41, 2, in, 4), -999);
    // The unit was opened directly and is not in packets, so it is closed here.
    fio::close_unit(41);
}

}  // namespace
