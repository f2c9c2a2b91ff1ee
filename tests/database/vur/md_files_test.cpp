// MD-file open and close with the control-record chain, on a started system whose MD-files 2 to
// 7 are still reserved packets.
#include <algorithm>

#include "system_fixture.hpp"

using namespace vur_test;

namespace {

class MdFiles : public DataHandling {
protected:
    std::filesystem::path cwd;

    // The working directory moves to the temporary directory, so the bare file names in the tests,
    // and the .bak copies made from them, land there. The printout of the start is taken off at
    // the end so that a test sees only its own messages.
    void SetUp() override {
        DataHandling::SetUp();
        cwd = std::filesystem::current_path();
        std::filesystem::current_path(dir.file(""));
        start(99991, false);
        take_iw();
    }
    void TearDown() override {
        // The base class cleans up while the temporary directory is still current. The old
        // directory is restored before the fixture's members, dir among them, are destroyed.
        DataHandling::TearDown();
        std::filesystem::current_path(cwd);
    }

    // Opens file f; returns the status it comes back with (trimmed).
    static std::string open(int f, int unit, const std::string& name, const std::string& status, int nws = 1,
                            std::size_t name_length = 80) {
        // Name and status go in as fixed-length, blank-padded character fields, and MAOP02 writes
        // its answer into the status field. nws is a copy here, so a change made to it would not
        // reach the caller.
        std::string n = name;
        n.resize(name_length, ' ');
        std::string s = status;
        s.resize(8, ' ');
        MAOP02(f, nws, unit, std::span<char>(n), std::span<char>(s));
        // An all-blank field gives npos, and npos + 1 wraps to 0, so the result is an empty
        // string.
        return s.substr(0, s.find_last_not_of(' ') + 1);
    }

    // The offset gives values that are mostly not whole numbers: scale 1.5 starts with -0.37,
    // 1.13, 2.63. A wrong word or a conversion on the way to the file then shows in the bitwise
    // comparison.
    static std::vector<float> values(int n, float scale) {
        std::vector<float> v(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = scale * static_cast<float>(i) - 0.37f;
        return v;
    }
};

// The sizes are compared first, so memcmp does not run past the shorter vector.
bool same_bits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * 4) == 0;
}

// The work is done unsigned so that the right shift brings in zeros for negative words. 0x01020304
// becomes 0x04030201.
int32_t reversed(int32_t w) {
    const uint32_t u = static_cast<uint32_t>(w);
    return static_cast<int32_t>((u >> 24) | ((u >> 8) & 0xff00u) | ((u << 8) & 0xff0000u) | (u << 24));
}

}  // namespace

TEST_F(MdFiles, NewFileChainIsWrittenClosedAndReadBack) {
    // A file of this name already exists; opening it as NEW keeps its three words under the name
    // with .bak added.
    write_file_words("t.QIN", {7, 7, 7});
    EXPECT_EQ(open(2, 21, "t.QIN", "NEW"), "EMPTY");
    ASSERT_EQ(SAFE.IERR, 0);
    EXPECT_EQ(read_file_words("t.QIN.bak"), (std::vector<int32_t>{7, 7, 7}));

    const int block = ICDR00(10, 90) - 1021;
    // A record is a header word, two words of name, a length word and its data. The length counts
    // itself, so the next record starts that many words after it: TEBRIX has its length 5 at index
    // 3, and FILENAME begins at index 8.
    const std::vector<int32_t> chain = cat({record("TEBRIX", {0, 1, 1, 0}), name_words("FILENAME")});
    std::vector<int> words = md_words(2, 1, 55);
    EXPECT_EQ(std::vector<int>(words.begin(), words.begin() + 11), std::vector<int>(chain.begin(), chain.end()));
    EXPECT_EQ(words[1], chars4("TEBR"));
    // 22 is the length word itself, one packed word and 20 words for the 80 characters of the
    // name, so the next record starts at index 11 + 22 = 33.
    EXPECT_EQ(words[11], 22);
    // 20501 = 80 * 256 + 21, the length of the padded name and the unit number in one word.
    EXPECT_EQ(words[12], 20501);
    EXPECT_EQ(words[13], chars4("t.QI"));
    EXPECT_EQ(words[14], chars4("N   "));
    const std::vector<int32_t> tail = cat({record("ALLOCATE", {2, 38, 0, 0, 1025, 2147483641, 1025, block, 0, 0}),
                                           record("IEND", {0, 0, 0, 0})});
    EXPECT_EQ(std::vector<int>(words.begin() + 33, words.end()), std::vector<int>(tail.begin(), tail.end()));
    EXPECT_EQ(packet(2, 13), 1001);

    int f = 2;
    const int ipt = IAMD03(f, 300);
    // The first 1024 words are kept for the control records, so data starts at 1025. After 300
    // words the end pointer is 1025 + 300 - 1 = 1324: it names the last word used, not the next
    // free one.
    EXPECT_EQ(ipt, 1025);
    const std::vector<float> data = values(300, 1.5f);
    int at = ipt;
    MAWT02(2, at, 300, data);
    const int end_pointer = packet(2, 19);
    EXPECT_EQ(end_pointer, 1324);
    // The account is copied while the file is open, to be compared with what the close writes into
    // the ALLOCATE record.
    std::vector<int32_t> acc(10);
    for (int i = 1; i <= 10; ++i) acc[static_cast<std::size_t>(i - 1)] = account(2, i);
    MACL02(2);
    EXPECT_EQ(SAFE.IERR, 0);
    const std::vector<int32_t> raw = read_file_words("t.QIN");
    ASSERT_GE(raw.size(), 1324u);
    // Index 4 is the first data word of the TEBRIX record. It was 0 after the open and receives
    // the end pointer at the close.
    EXPECT_EQ(raw[4], end_pointer);
    EXPECT_EQ(std::vector<int32_t>(raw.begin() + 37, raw.begin() + 47), acc);

    EXPECT_EQ(open(2, 21, "t.QIN", "OLD"), "OLD");
    EXPECT_EQ(SAFE.IERR, 0);
    EXPECT_EQ(packet(2, 19), end_pointer);
    std::vector<float> back(300);
    at = ipt;
    MARD02(2, at, 300, back);
    EXPECT_TRUE(same_bits(back, data));
    // The saved account comes back (with a fresh free-list block), and the next allocation
    // starts behind the data already on the file.
    EXPECT_EQ(packet(2, 13), 1001);
    // Word 8 is left out because it refers to the free-list block, which the reopen sets up anew;
    // it only has to be positive.
    for (int i : {1, 2, 3, 4, 5, 6, 7, 9, 10}) EXPECT_EQ(account(2, i), acc[static_cast<std::size_t>(i - 1)]) << i;
    EXPECT_GT(account(2, 8), 0);
    EXPECT_EQ(IAMD03(f, 10), 1325);
    EXPECT_EQ(SAFE.IERR, 0);
}

TEST_F(MdFiles, OldFilesWithoutDataStopAtTheirFirstRecord) {
    EXPECT_EQ(open(2, 21, "n.dat", "NEW"), "EMPTY");
    EXPECT_EQ(open(3, 22, "u.dat", "UNKNOWN"), "EMPTY");
    MACL02(2);
    MACL02(3);
    ASSERT_EQ(SAFE.IERR, 0);
    // Both files were closed without data, yet they reopen differently: the one made as NEW comes
    // back EMPTY, the one made as UNKNOWN comes back OLD with its end pointer at 1024, just before
    // the first data word.
    EXPECT_EQ(open(2, 21, "n.dat", "OLD"), "EMPTY");
    EXPECT_EQ(open(3, 22, "u.dat", "OLD"), "OLD");
    EXPECT_EQ(packet(3, 19), 1024);
    EXPECT_EQ(SAFE.IERR, 0);
}

TEST_F(MdFiles, NegativeSectorSizeWritesNoRecords) {
    int nws = -64;
    std::string name = "d.dat";
    name.resize(20, ' ');
    std::string status = "NEW     ";
    // MAOP02 is called directly because the helper would hide a change to nws. A negative size is
    // kept as it is in the packet, the status comes back unchanged and the file stays empty.
    MAOP02(2, nws, 21, std::span<char>(name), std::span<char>(status));
    EXPECT_EQ(SAFE.IERR, 0);
    EXPECT_EQ(nws, -64);
    EXPECT_EQ(packet(2, 14), -64);
    EXPECT_EQ(status, "NEW     ");
    EXPECT_TRUE(read_file_words("d.dat").empty());
}

TEST_F(MdFiles, FileNumberIsTakenModuloTwoToTheThirtyAndOpenedOnce) {
    EXPECT_EQ(open(2 + (1 << 30), 21, "a.dat", "NEW"), "EMPTY");
    ASSERT_EQ(SAFE.IERR, 0);
    // Word 15 of the packet tells whether a file is open: non-zero after the open, 0 after the
    // close, and negative where the file may only be read.
    EXPECT_NE(packet(2, 15), 0);
    std::vector<int> before(19);
    for (int k = 1; k <= 19; ++k) before[static_cast<std::size_t>(k - 1)] = packet(2, k);
    take_iw();
    // 2 + 2^30 and 2 are the same file, so this is a second open. It fails with the status text
    // unchanged, and all 19 packet words must stay as they were.
    EXPECT_EQ(open(2, 21, "a.dat", "NEW"), "NEW");
    EXPECT_EQ(SAFE.IERR, -208);
    EXPECT_NE(take_iw().find(" *** File is open, IFILE:       2"), std::string::npos);
    for (int k = 1; k <= 19; ++k) EXPECT_EQ(packet(2, k), before[static_cast<std::size_t>(k - 1)]) << k;
    SAFE.IERR = 0;
    MACL02(2 + (1 << 30));
    EXPECT_EQ(SAFE.IERR, 0);
    EXPECT_EQ(packet(2, 15), 0);
}

TEST_F(MdFiles, MagicRecordOfIntegerDataTypeTwo) {
    // The third data word of the TEBRIX record is the integer data type. Type 2 is refused for OLD
    // but accepted for RESTART.
    write_file_words("m.dat", cat({record("TEBRIX", {1500, 2000, 2, 0}), record("IEND", {0, 0, 0, 0})}));
    EXPECT_EQ(open(2, 0, "m.dat", "OLD"), "ERROR");
    EXPECT_EQ(SAFE.IERR, -204);
    const std::string out = take_iw();
    EXPECT_NE(out.find(" *** ERROR RETURN FROM MAOP02 ***\n     ERROR FLAG =    -204\n *** Integer data type in file:       2 "
                       "cannot be processed by this library version."),
              std::string::npos)
        << out;
    EXPECT_NE(packet(2, 15), 0);   // the file stays registered
    SAFE.IERR = 0;
    // The refused open left its packet in use, so the file has to be closed before it can be
    // opened again.
    MACL02(2);
    EXPECT_EQ(open(2, 0, "m.dat", "RESTART"), "RESTART");
    EXPECT_EQ(SAFE.IERR, 0);
    EXPECT_EQ(packet(2, 13), 4000);
    EXPECT_EQ(packet(2, 19), 2000);
}

TEST_F(MdFiles, ResultsAndExtendRecords) {
    write_file_words("r.dat", cat({record("TEBRIX", {2000, 1, 1, 0}), record("RESULTS", {5, 1, 0, 0}),
                                   record("IEND", {0, 0, 0, 0})}));
    // The RESULTS record decides the status returned, whichever of OLD or READ was asked for. READ
    // also marks the packet as read-only.
    EXPECT_EQ(open(2, 0, "r.dat", "OLD"), "RESULTS");
    MACL02(2);
    EXPECT_EQ(open(2, 0, "r.dat", "READ"), "RESULTS");
    EXPECT_LT(packet(2, 15), 0);
    MACL02(2);
    EXPECT_EQ(SAFE.IERR, 0);

    // 5 * 256 + 3 is packed like the word in the FILENAME record: five characters of name and the
    // number 3. The length cuts the padding, so the message ends in x.dat.
    write_file_words("e.dat", cat({record("TEBRIX", {2000, 1, 1, 0}),
                                   record("EXTEND", {1000, 0, 0, 0, 5 * 256 + 3, chars4("x.da"), chars4("t   ")})}));
    take_iw();
    open(3, 0, "e.dat", "OLD");
    EXPECT_EQ(SAFE.IERR, -7);
    const std::string out = take_iw();
    EXPECT_NE(out.find("\n     Extension file control packet not defined.\n     Unable to open Extension file:x.dat"),
              std::string::npos)
        << out;
}

TEST_F(MdFiles, ExtendOpenOfAFileWithAnAccountIsRefused) {
    open(2, 21, "a.dat", "NEW");
    MACL02(2);
    take_iw();
    open(2, 21, "a.dat", "EXTEND");
    EXPECT_EQ(SAFE.IERR, -2);
    EXPECT_NE(take_iw().find("     UNKNOWN FILE STATUS KEYWORD:EXTEND"), std::string::npos);
}

TEST_F(MdFiles, FileOfTheOtherByteOrderIsReadOnly) {
    EXPECT_EQ(open(2, 21, "n.QIN", "NEW"), "EMPTY");
    int f = 2;
    const int ipt = IAMD03(f, 50);
    const std::vector<float> data = values(50, -2.25f);
    int at = ipt;
    MAWT02(2, at, 50, data);
    MACL02(2);
    ASSERT_EQ(SAFE.IERR, 0);
    // The other byte order: integers reversed, the characters of the texts in order.
    std::vector<int32_t> raw = read_file_words("n.QIN");
    // Words that hold characters keep their byte order and must not be reversed. These are the two
    // name words after each of the four record headers, and the file name at indices 13 to 32.
    std::vector<bool> text(raw.size(), false);
    for (int header : {0, 8, 33, 47}) text[header + 1] = text[header + 2] = true;
    for (int w = 13; w <= 32; ++w) text[static_cast<std::size_t>(w)] = true;
    std::vector<int32_t> other = raw;
    for (std::size_t i = 0; i < other.size(); ++i) {
        if (!text[i]) other[i] = reversed(other[i]);
    }
    write_file_words("s.QIN", other);

    // The file in native order is opened again as the reference for the end pointer and level of
    // the reversed copy.
    EXPECT_EQ(open(2, 21, "n.QIN", "OLD"), "OLD");
    take_iw();
    EXPECT_EQ(open(3, 22, "s.QIN", "OLD"), "OLD");
    EXPECT_EQ(SAFE.IERR, 0);
    EXPECT_NE(take_iw().find("Only Reading is allowed from existing file"), std::string::npos);
    EXPECT_EQ(packet(3, 19), packet(2, 19));
    EXPECT_EQ(packet(3, 13), packet(2, 13));
    EXPECT_LT(packet(3, 15), 0);
    std::vector<float> back(50);
    at = ipt;
    MARD02(3, at, 50, back);
    // Values are turned round while reading, so they match bit for bit; writing to such a file is
    // refused with -219.
    EXPECT_TRUE(same_bits(back, data));
    at = ipt;
    MAWT02(3, at, 50, data);
    EXPECT_EQ(SAFE.IERR, -219);
}

TEST_F(MdFiles, CloseOfClosedFilesChangesNothing) {
    MACL02(2);
    // Closing a file that is not open gives the positive code 209, and the message appears only
    // once IPSWMD is 0.
    EXPECT_EQ(SAFE.IERR, 209);
    EXPECT_EQ(take_iw(), "");
    SAFE.IPSWMD = 0;
    MACL02(2);
    EXPECT_NE(take_iw().find(" *** MD-FILE    2 IS NOT OPEN."), std::string::npos);
    SAFE.IERR = 0;
    // File number 0 closes all files. Repeating it with nothing open is no error, unlike closing a
    // single closed file.
    MACL02(0);
    ASSERT_EQ(SAFE.IERR, 0);
    MACL02(0);
    EXPECT_EQ(SAFE.IERR, 0);
    for (int p = 1; p <= 9; ++p) EXPECT_EQ(packet(p, 19), 0);
}

TEST_F(MdFiles, OpenAndCloseRefuseBadArguments) {
    open(8, 21, "x.dat", "NEW");
    EXPECT_EQ(SAFE.IERR, -202);
    EXPECT_NE(take_iw().find(" *** FILE NUMBER IS WRONG       8 MAXIMUM       7"), std::string::npos);
    SAFE.IERR = 0;
    open(2, 21, "x.dat", "NEW", 0);
    EXPECT_EQ(SAFE.IERR, -206);
    EXPECT_NE(take_iw().find("     *** NWS=0 I=       2 ILLEGAL FOR STANDARD VERSION ***"), std::string::npos);
    SAFE.IERR = 0;
    // A directory that is not empty stands where the .bak copy would go, so the existing file
    // cannot be moved out of the way and the open fails with -205.
    std::filesystem::create_directories("busy.dat.bak/inner");
    write_file_words("busy.dat", {1});
    open(2, 21, "busy.dat", "NEW");
    EXPECT_EQ(SAFE.IERR, -205);
    EXPECT_NE(take_iw().find(" *** ERROR RETURN FROM MAOP02 ***\n     ERROR FLAG =    -205"), std::string::npos);
    // The print switch changes only whether the message appears. The error and the cleared packet
    // words 13 to 19 are the same for both settings.
    for (int ipswmd : {0, -1}) {
        SAFE.IERR = 0;
        SAFE.IPSWMD = ipswmd;
        take_iw();
        EXPECT_EQ(open(2, 21, "missing.dat", "OLD"), "ERROR");
        EXPECT_LT(SAFE.IERR, 0);
        for (int k = 13; k <= 19; ++k) EXPECT_EQ(packet(2, k), 0) << k;
        const bool printed = take_iw().find(" *** MD-FILE    2 NOT OPENED. UNIT  21") != std::string::npos;
        EXPECT_EQ(printed, ipswmd == 0);
    }
    SAFE.IPSWMD = -1;
    for (int f : {-1, 8}) {
        SAFE.IERR = 0;
        MACL02(f);
        EXPECT_EQ(SAFE.IERR, -201) << f;
    }
}

TEST_F(MdFiles, ChainsThatCannotBeReadAreRefused) {
    struct Case {
        const char* what;
        std::vector<int32_t> words;
        const char* line;
    };
    // A length of 0 would not move on, 2000 exceeds the 1024-word buffer, and an IEXT record
    // leading back to word 1 would send the reader round in a circle. Each chain must end in an
    // error.
    const std::vector<Case> cases = {
        {"length word 0", cat({record("TEBRIX", {2000, 1, 1, 0}), name_words("FILENAME"), {0}}),
         " *** ERROR: CONTROL_RECORD_BUFFER exceeds its limit of 1024 words"},
        {"record over the buffer", cat({name_words("TEBRIX"), {2000, 2000, 1, 1, 0}}),
         " *** ERROR: CONTROL_RECORD_BUFFER exceeds its limit of 1024 words"},
        {"IEXT back", cat({record("TEBRIX", {2000, 1, 1, 0}), record("IEXT", {0, 1, 0, 0})}),
         " *** ERROR: MD_CONTROL_RECORD_CHAIN IEXT does not lead forward"},
    };
    for (const Case& c : cases) {
        write_file_words("bad.dat", c.words);
        SAFE.IERR = 0;
        take_iw();
        EXPECT_EQ(open(2, 0, "bad.dat", "OLD"), "ERROR") << c.what;
        EXPECT_EQ(SAFE.IERR, -1) << c.what;
        EXPECT_NE(take_iw().find(c.line), std::string::npos) << c.what;
        EXPECT_NE(packet(2, 15), 0) << c.what;
        // The failed open keeps its packet, so each round closes the file before the next one uses
        // number 2 again.
        SAFE.IERR = 0;
        MACL02(2);
    }
}

TEST_F(MdFiles, CloseSkipsAFirstRecordThatCannotBeRead) {
    open(2, 21, "c.dat", "NEW");
    open(3, 22, "d.dat", "NEW");
    ASSERT_EQ(SAFE.IERR, 0);
    for (int f : {2, 3}) {
        // Word 4 is the length word of the first record, after the header and the two name words.
        // 5000 is more than the 1024-word buffer holds, so the close cannot read the record back.
        int at = 4;
        const int huge[1] = {5000};
        MAWS02(f, at, 1, huge);
    }
    MACL02(2);
    EXPECT_EQ(SAFE.IERR, -1);
    EXPECT_EQ(packet(2, 15), 0);
    SAFE.IERR = 0;
    // An error on one file must not stop the close of the others: the code stays -1, but every
    // packet ends up free.
    MACL02(0);
    EXPECT_EQ(SAFE.IERR, -1);
    for (int p = 1; p <= 9; ++p) EXPECT_EQ(packet(p, 15), 0) << p;
}

TEST_F(MdFiles, SavedAccountOfMoreThanTwoSetsIsNotRead) {
    write_file_words("w.dat", cat({record("TEBRIX", {2000, 3001, 1, 0}),
                                   record("ALLOCATE", {2, 12, 0, 0, 1500, 9000, 1025, 0, 0, 0}),
                                   record("IEND", {0, 0, 0, 0})}));
    // The chain does contain an ALLOCATE record, yet the open succeeds without loading it, and all
    // ten account words remain 0.
    EXPECT_EQ(open(2, 21, "w.dat", "OLD"), "OLD");
    EXPECT_EQ(SAFE.IERR, 0);
    for (int i = 1; i <= 10; ++i) EXPECT_EQ(account(2, i), 0) << i;
}
