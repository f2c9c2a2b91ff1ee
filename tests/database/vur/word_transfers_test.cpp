/*
 * Checks the transfer of words between memory and files, both at direct addresses and as
 * sequential records, through one file at packet index 1. Each test opens a file, moves words, and
 * then compares the returned count with the packet's words and the file's content. Packet word 1
 * carries the written extent, word 2 the sequential position and word 6 the transfer count, so the
 * order of calls within a test matters. Failures are checked by result code and by the text on the
 * print unit. The last test sets up a looped buffer chain by hand and traces it.
 */
#include "database/vur/word_transfers.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <numeric>
#include <sstream>
#include <string>
#include <vector>

#include "database/vur/file_catalogue.hpp"
#include "../../runtime/unit_capture.hpp"
#include "library_fixture.hpp"

namespace {

class WordTransfers : public vur_test::Library {
protected:
    void SetUp() override {
        Library::SetUp();
        SAFE.IPSWMD = -1;
        SAFE.IPSWSA = -1;
    }
    // A direct-access file at packet index 1 with sector size nws.
    int open_direct(const std::string& name, int istat, int nws) {
        // The tests pass istat 2 for a file that exists and 1 for one to be created. The closing
        // argument 2 selects direct access, where the save file test passes 1.
        int mxphys = 0;
        const int status = ICAT00(1, nws, mxphys, 8, name, istat, 2);
        EXPECT_EQ(status, 0) << name;
        if (status == 0) packets.push_back(1);
        return status;
    }
    std::string words_file(int n) {
        std::vector<int32_t> w(static_cast<std::size_t>(n));
        // Word k, counted from 0, holds k + 1, so a value read back tells where in the file it
        // came from.
        std::iota(w.begin(), w.end(), 1);
        const std::string name = dir.file("w" + std::to_string(n) + ".dat");
        fio_test::spit(name, std::string(reinterpret_cast<const char*>(w.data()), w.size() * 4));
        return name;
    }
};

TEST_F(WordTransfers, ReadsStopAtTheWrittenExtent) {
    ASSERT_EQ(open_direct(words_file(60), 2, 10), 0);
    IO_PACKET packet{1};
    // The extent is set below the file's real 60 words. The read must stop at 50 because of the
    // packet, not because the file ends, and buf[50] stays 0 although the file holds 51 there.
    packet(1) = 50;
    std::vector<int> buf(100, 0);
    EXPECT_EQ(IINP00(1, 100, buf, 0, 1), 50);
    EXPECT_EQ(buf[49], 50);
    EXPECT_EQ(buf[50], 0);
    EXPECT_EQ(packet(1), 50);
    // Starting exactly at the extent leaves nothing to read, which gives -3 instead of a count of
    // 0.
    EXPECT_EQ(IINP00(1, 100, buf, 50, 1), -3);
    EXPECT_EQ(take_iw(), "");
    // A negative index of IOUT00 reads as well, and the transfer counter counts.
    packet(6) = 0;
    EXPECT_EQ(IOUT00(-1, 20, buf, 10, 1), 20);
    EXPECT_EQ(buf[0], 11);
    EXPECT_EQ(packet(6), 20);
}

TEST_F(WordTransfers, UnknownExtentGrowsWithWritesAndDoesNotCutReads) {
    const std::string name = dir.file("empty.dat");
    fio_test::spit(name, "");
    ASSERT_EQ(open_direct(name, 2, 64), 0);
    IO_PACKET packet{1};
    EXPECT_EQ(packet(1), -1);
    std::vector<int> buf(128, 7);
    EXPECT_EQ(IINP00(-1, 64, buf, 0, 1), 64);   // a negative index of IINP00 writes
    // The extent stays negative while it is unknown, and its size follows the words written. The
    // next read asks for 128 and gets the 64 that the file really has.
    EXPECT_EQ(packet(1), -64);
    EXPECT_EQ(IINP00(1, 128, buf, 0, 1), 64);
}

TEST_F(WordTransfers, WritesCoverWholeSectorsWithZerosBeyondTheRun) {
    const std::string name = dir.file("sector.dat");
    ASSERT_EQ(open_direct(name, 1, 64), 0);
    std::vector<int> caller(64, 99);
    std::iota(caller.begin(), caller.begin() + 10, 1);
    // The span ends after 10 words, but the caller's memory goes on with 99s. Zeros in words 11 to
    // 64 of the file prove that the sector was filled up without reading past the span.
    EXPECT_EQ(IOUT00(1, 10, std::span<int>(caller.data(), 10), 0, 1), 64);
    EXPECT_EQ(IO_PACKET{1}(1), 64);
    const std::vector<int32_t> on_file = raw_words(19, 0, 100);
    ASSERT_EQ(on_file.size(), 64u);
    for (int i = 0; i < 64; ++i) EXPECT_EQ(on_file[static_cast<std::size_t>(i)], i < 10 ? i + 1 : 0) << i;
}

TEST_F(WordTransfers, ArgumentErrorsAndZeroWords) {
    ASSERT_EQ(open_direct(dir.file("args.dat"), 1, 64), 0);
    std::vector<int> buf(64, 0);
    struct Case {
        // With sectors of 64 words, address 100 is not a multiple and gives -1. Zero words is only
        // a warning and returns 0.
        int indu, nw, ipt, result;
        std::string header, line;
    } cases[] = {
        {1, 10, 100, -1, " ** ERROR ** : Error detected in IOUT00 ", " *** Transfer address not at start of sector :        100"},
        {0, 10, 0, -1, " ** ERROR ** : Error detected in IOUT00( module IINP00) ", " *** INDU equal 0          0"},
        {1, 0, 0, 0, " ** ERROR ** : Error detected in IOUT00 ", " *** Warning: Called with zero words"},
    };
    for (const Case& c : cases) {
        tuvel_test::UnitCapture printed(6);
        EXPECT_EQ(IOUT00(c.indu, c.nw, buf, c.ipt, 1), c.result);
        const std::vector<std::string> out = printed.lines();
        ASSERT_EQ(out.size(), 1u);
        EXPECT_EQ(out[0].rfind(" " + c.line, 0), 0u) << out[0];
        const std::string iw = take_iw();
        EXPECT_EQ(iw.rfind(c.header + "\n ROUTINE CMSG00 CALLED:\n", 0), 0u) << iw;
    }
}

TEST_F(WordTransfers, FullDeviceSetsTheErrorFlag) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    ASSERT_EQ(open_direct("/dev/full", 2, 64), 0);
    std::vector<int> buf(64, 1);
    // Linux's /dev/full refuses every write with errno 28, no space left, so the failure needs no
    // full disk. The code -7 must come back both as the result and in SAFE.IERR.
    EXPECT_EQ(IOUT00(1, 64, buf, 0, 1), -7);
    EXPECT_EQ(SAFE.IERR, -7);
    const std::string iw = take_iw();
    EXPECT_NE(iw.find(" *** ERROR ***  Error detected in IOUT00 \n"), std::string::npos) << iw;
    EXPECT_NE(iw.find("     Error status from direct access CIO write:   -1 File"), std::string::npos) << iw;
    EXPECT_NE(iw.find(" Errno:        28"), std::string::npos) << iw;
}

TEST_F(WordTransfers, SequentialSaveFileRecords) {
    int mxphys = 0, istat = 1;
    ASSERT_EQ(ICAT00(1, 1024, mxphys, 32, dir.file("save.dat"), istat, 1), 0);
    packets.push_back(1);
    IO_PACKET packet{1};
    std::vector<int> record(1024);
    for (int r = 1; r <= 3; ++r) {
        std::fill(record.begin(), record.end(), r);
        EXPECT_EQ(ITPO00(1, record), 1024);
    }
    // Word 2 is the next word to transfer, counted from 1: three records of 1024 give 3073.
    // Stepping back one record gives 2049, so the next read returns record 3 again.
    EXPECT_EQ(packet(2), 3073);
    EXPECT_EQ(packet(1), 3072);
    EXPECT_EQ(ITPB00(1), 0);
    EXPECT_EQ(packet(2), 2049);
    EXPECT_EQ(ITPI00(1, record), 1024);
    EXPECT_EQ(record[0], 3);
    EXPECT_EQ(ITPR00(1), 0);
    EXPECT_EQ(packet(2), 1);
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(ITPI00(1, record), 1024);
        EXPECT_EQ(record[1023], r);
    }
    take_iw();
    // Reading past the last record fails and leaves the position at 3073.
    EXPECT_EQ(ITPI00(1, record), -1);
    EXPECT_EQ(packet(2), 3073);
    const std::string iw = take_iw();
    EXPECT_NE(iw.find(" *** ERROR ***  Error detected in ITPI00\n"), std::string::npos) << iw;
    EXPECT_NE(iw.find("     Error reading on unit:        32. Status is:        -1"), std::string::npos) << iw;
}

TEST_F(WordTransfers, TraceListsADamagedChainOnlyOnce) {
    // File 1's chain: two buffers linked in a loop that never returns to the packet.
    SAFE(58) = 100;
    SAFE(61) = 4;
    SAFE(62) = 1;
    // Packet 1 points to buffer 100, and the word before each buffer's address links to the next
    // one, so the chain runs 100, 200, 100 without end.
    SAFE.BUFFER_AREA(18) = 100;
    SAFE.BUFFER_AREA(99) = 200;
    SAFE.BUFFER_AREA(199) = 100;
    VUR_BUFFER_PARAMETERS(3) = 19;
    VUR_BUFFER_PARAMETERS(9) = 3;
    TRACE_MD_OPERATION(5);
    std::istringstream lines(take_iw());
    std::string line;
    int header = 0, trace = 0, listed = 0;
    while (std::getline(lines, line)) {
        if (line.rfind(" TEXT OP UNIT", 0) == 0) ++header;
        else if (line.rfind(" IERR  5", 0) == 0) ++trace;
        else if (line.rfind(std::string(61, ' '), 0) == 0) ++listed;
    }
    EXPECT_EQ(header, 1);
    EXPECT_EQ(trace, 1);
    // The walk must stop after four lines, as many as the buffers in SAFE(61), although the loop
    // holds only two different ones.
    EXPECT_EQ(listed, 4);
    EXPECT_EQ(VUR_BUFFER_PARAMETERS(2), 1);
}

}  // namespace
