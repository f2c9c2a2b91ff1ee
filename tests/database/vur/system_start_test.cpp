// Start and close of the data handling system as the program makes them.
#include "system_fixture.hpp"

using namespace vur_test;

namespace {

// Every buffer of the pool free (no owner) and the hashing table consistent.
void expect_empty_pool() {
    // Buffers lie NWR + 5 words apart, 1029 with blocks of 1024, and the owner word stands one
    // past the buffer's address. In the standard pool buffer 1 is thus checked at 868 + 1029 + 1 =
    // 1898.
    const int step = SAFE.NWR + 5;
    for (int j = 0; j < SAFE(61); ++j) EXPECT_EQ(SAFE.BUFFER_AREA(SAFE(58) + j * step + 1), 0) << "buffer " << j;
    HCHK02();
    EXPECT_EQ(SAFE.IERR, 0);
}

}  // namespace

TEST_F(DataHandling, StartLaysOutFilesPoolAndAccounts) {
    start();
    // frame_words sets the print switches to -1, so a good start has to leave the print unit
    // empty.
    EXPECT_EQ(take_iw(), "");
    EXPECT_EQ(NWR_ARG, 1024);
    EXPECT_EQ(SAFE(34), 3);
    EXPECT_EQ(SAFE(62), 7);
    EXPECT_EQ(SAFE(63), 0);
    EXPECT_EQ(SAFE(64), 2);

    // Packets 1-7 the MD-files, 8 the master file, 9 the CD-file; descriptors behind them.
    for (int p = 1; p <= 9; ++p) EXPECT_EQ(packet(p, 16), 19 * (p - 1) + 1) << "packet " << p;
    // Packet 9 follows 19 * 8 = 152 words and the descriptors follow 19 * 9 = 171. At four words
    // an array, the index for array 99 is 567, just before S.
    EXPECT_EQ(CD_STORAGE_CONTROL.word(3), 152);
    EXPECT_EQ(CD_STORAGE_CONTROL.word(4), 171);
    for (int j : {1, 10, 99}) EXPECT_EQ(CD_DESCRIPTOR(j), 171 + 4 * j);
    // The pool: S = 568, P = 293, head 570, first buffer 868, 96 buffers ending at 99,649.
    EXPECT_EQ(SAFE(59), 570);
    EXPECT_EQ(SAFE.BUFFER_AREA(571), 293);
    EXPECT_EQ(SAFE(58), 868);
    EXPECT_EQ(SAFE(61), 96);
    // One more buffer would end at 99649 + 1029 = 100678, beyond the LENGT of 99991, so 96 is the
    // most that fits.
    EXPECT_EQ(868 + 95 * 1029 + 1024 + 2, 99649);
    EXPECT_EQ(packet(8, 19), 101376);
    // The master file holds 99 blocks of 1024 words, one for each CD array. Ten words more are
    // asked for, so the size check also proves that the file ends there.
    const std::vector<int32_t> master = raw_words(152, 0, 101376 + 10);
    ASSERT_EQ(master.size(), 101376u);
    EXPECT_TRUE(std::all_of(master.begin(), master.end(), [](int32_t w) { return w == 0; }));

    // MD-file 1: the start's records.
    const std::vector<int32_t> chain1 = cat({record("SCRATCH", {0, 1001, 1, 0, 0}),
                                             record("ALLOCATE", {1, 0, 0, 0, 1025, 2147483641, 1025, 1022, 0, 0}),
                                             record("IEND", {0, 0, 0, 0})});
    EXPECT_EQ(md_words(1, 1, static_cast<int>(chain1.size())), std::vector<int>(chain1.begin(), chain1.end()));
    // MD-files 2-7: the scratch chain with the account each open set up.
    for (int f = 2; f <= 7; ++f) {
        // OPEN00 has already handed out seven blocks of 1021 from 1022 on, so the scratch opens
        // continue at 1022 + 7 * 1021 = 8169. File 2 gets that block and file 7 gets 13274.
        const int block = 8169 + (f - 2) * 1021;
        const std::vector<int32_t> chain = cat({record("SCRATCH", {0, 1}),
                                                record("ALLOCATE", {1, 0, 0, 0, 1025, 2147483641, 1025, block, 0, 0}),
                                                record("IEND", {0, 0, 0, 0})});
        ASSERT_EQ(chain.size(), 28u);
        EXPECT_EQ(md_words(f, 1, 28), std::vector<int>(chain.begin(), chain.end())) << "file " << f;
        EXPECT_EQ(packet(f, 13), 1001);
    }

    // CD array 10: header, the CD arrays' pointers and the next free-list block.
    std::vector<int> head(10);
    int ip = 1;
    NCDR01(10, ip, 10, head);
    EXPECT_EQ(head, (std::vector<int>{1024, 1021, 0, 0, 0, 0, 0, 0, 0, 81}));
    // Elements 81 to 179 are one pointer for each of the 99 arrays, so array 10's own is element
    // 90. After the six scratch opens it has moved on to 8169 + 6 * 1021 = 14295.
    for (int e = 81; e <= 179; ++e) EXPECT_EQ(ICDR00(10, e), e == 90 ? 14295 : 1) << "element " << e;
    EXPECT_EQ(ICDR00(10, 28), 8169);
    EXPECT_EQ(SAFE.IERR, 0);

    int f = 2;
    // The first request begins at the account's 1025, and the second where those 100 words end.
    EXPECT_EQ(IAMD03(f, 100), 1025);
    EXPECT_EQ(IAMD03(f, 100), 1125);

    MACL02(0);
    EXPECT_EQ(SAFE.IERR, 0);
    for (int p = 1; p <= 9; ++p) {
        EXPECT_EQ(packet(p, 15), 0) << "packet " << p;
        EXPECT_EQ(packet(p, 19), 0) << "packet " << p;
    }
    expect_empty_pool();
    // This has to be checked here, after MACL02 and before TearDown: the close itself must have
    // removed the scratch files.
    EXPECT_TRUE(tmpdir_empty());
}

TEST_F(DataHandling, AllocationOpenLeavesTheNextFreeListBlock) {
    frame_words();
    open00();
    ASSERT_EQ(SAFE.IERR, 0);
    // No scratch file is open yet, so this shows the state between the two steps of a start. File
    // 2 still has block 2043 here and gets 8169 only when open_scratch runs.
    EXPECT_EQ(ICDR00(10, 90), 8169);
    for (int f = 1; f <= 7; ++f) EXPECT_EQ(account(f, 8), 1022 + (f - 1) * 1021);
}

TEST_F(DataHandling, TracesNameTheScratchFilesAndTheLibrary) {
    frame_words();
    SAFE.IPSWAL = 0;
    open00();
    ASSERT_EQ(SAFE.IERR, 0);
    const std::string heading = take_iw();
    EXPECT_NE(heading.find("1    CONTROL INFORMATION FROM TEBRIX DATA HANDLING SYSTEM.\n     " + std::string(53, '*') +
                           "\n\n     Subroutine library version : TEBRIX 8.4-02 /17-OCT-2023/DP"),
              std::string::npos)
        << heading;
    // The allocation trace goes off and the MD-file trace on, so that the second text holds only
    // what the opens print. A switch of 0 prints and -1 is silent.
    SAFE.IPSWAL = -1;
    SAFE.IPSWMD = 0;
    for (int i = 2; i <= 7; ++i) open_scratch(i);
    ASSERT_EQ(SAFE.IERR, 0);
    const std::string opens = take_iw();
    std::array<char, 255> prefix{};
    SCRATCH_PREFIX(prefix);
    const std::string trimmed = tuvel::FText<255>(std::string_view(prefix.data(), prefix.size())).trimmed();
    EXPECT_EQ(trimmed.rfind(tmpdir + "/", 0), 0u);
    // open_scratch uses unit i + 9, so files 2 to 7 are on units 11 to 16, and the unit number
    // ends each file name.
    for (int unit = 11; unit <= 16; ++unit) {
        EXPECT_NE(opens.find(trimmed + "SCR00" + std::to_string(unit)), std::string::npos) << unit;
    }
    EXPECT_NE(opens.find("     MD-FILE    2 OPENED ON UNIT  11 WITH INDEX  20 MAX LENGTH=     2147483640 WORDS AND "
                         "BLOCKSIZE=  1024\n"),
              std::string::npos)
        << opens;
}

TEST_F(DataHandling, BufferSizeArgumentBelowTwoTakesTheBlocks) {
    for (int given : {0, 1}) {
        frame_words();
        // OPEN00 writes the size it took back into this argument, so it must be set again in each
        // round; otherwise the second round would start from 1024.
        NWR_ARG = given;
        open00();
        EXPECT_EQ(SAFE.IERR, 0);
        EXPECT_EQ(NWR_ARG, 1024);
        MACL02(0);
    }
}

TEST_F(DataHandling, MdFileUnitNeedsTenCdArrays) {
    frame_words();
    // The allocation accounts are kept in CD array 10. Nine arrays are refused with -2, while ten
    // are just enough.
    open00(9);
    EXPECT_EQ(SAFE.IERR, -2);
    MACL02(0);
    SAFE.IERR = 0;
    frame_words();
    open00(10);
    EXPECT_EQ(SAFE.IERR, 0);
}

TEST_F(DataHandling, SaveFileBlockSizeIsBoundedByTheIntegerWorkArea) {
    MSFU = {0};
    // Two neighbouring sizes fix the limit from both sides for the NIWORK of 500000 that
    // frame_words sets: the first must pass and the next one up must fail.
    for (const auto& [block, expected] : {std::pair{249944, 0}, std::pair{249945, -6}}) {
        frame_words();
        MNWSR = {block};
        open00(99, 7, 1);
        EXPECT_EQ(SAFE.IERR, expected) << block;
        SAFE.IERR = 0;
        MACL02(0);
    }
}

TEST_F(DataHandling, ReopeningModifiesTheAccountsAndWritesNoRecords) {
    start();
    MACL02(0);
    ASSERT_EQ(SAFE.IERR, 0);
    take_iw();
    MNWSR = {1024, 1024, 1024};
    MSFU = {0, 0, 0};
    SAFE.IPSWAL = 0;
    int ncda = 99;
    int nmdf = 7;
    int nsf = -3;
    // Called directly because the open00 helper takes nsf by value and would hide the change of
    // sign. The negative count asks for the reopening and comes back as 3.
    OPEN00(ncda, nmdf, nsf, NWR_ARG, MNWSR, MNWS, MCDFU, MMDFU, MSFU);
    EXPECT_EQ(SAFE.IERR, 0);
    EXPECT_EQ(nsf, 3);
    const std::string out = take_iw();
    EXPECT_NE(out.find("     ALLOCATION ACCOUNT MODIFIED FOR MD-FILE NO.   1"), std::string::npos) << out;
    EXPECT_EQ(out.find("ALLOCATION ACCOUNT OPENED"), std::string::npos);
    // Packets 1-7 MD-files, 8-10 save files, 11 master, 12 CD-file: neither the master blocks nor
    // the initial records reached a file.
    EXPECT_EQ(packet(11, 1), 0);
    EXPECT_EQ(packet(1, 1), 0);
    // Value 6 of the account is the same 2147483641 that a first start puts in the ALLOCATE
    // record, so the reopening kept it.
    EXPECT_EQ(account(1, 6), 2147483641);
}

TEST_F(DataHandling, StartRefusesBadArgumentsWithItsListing) {
    struct Case {
        const char* what;
        int ncda, nmdf, nsf, lengt;
        std::vector<int> mcdfu, mnws;
        int expected;
        const char* line;
    };
    // Each row spoils one argument of an otherwise good start. Two rows share the flag -1 and are
    // told apart by their printed line; nullptr means that no such line is checked.
    const std::vector<Case> cases = {
        {"NCDA 201", 201, 7, 0, 99991, {8, 9}, std::vector<int>(7, 1), -2, nullptr},
        {"NMDF 26", 99, 26, 0, 99991, {8, 9}, std::vector<int>(7, 1), -3, nullptr},
        {"NSF 26", 99, 7, 26, 99991, {8, 9}, std::vector<int>(7, 1), -4, nullptr},
        {"NWR = LENGT", 99, 7, 0, 1024, {8, 9}, std::vector<int>(7, 1), -5, nullptr},
        {"negative CD unit", 99, 7, 0, 99991, {-8, 9}, std::vector<int>(7, 1), -8, nullptr},
        {"MNWS 0", 99, 7, 0, 99991, {8, 9}, {0, 1, 1, 1, 1, 1, 1}, -1,
         "     *** MNWS(I)=0 I=       1 ILLEGAL FOR STANDARD VERSION ***"},
        {"LENGT above the block", 99, 7, 0, 1000001, {8, 9}, std::vector<int>(7, 1), -1,
         " *** ERROR: BUFFER_AREA exceeds its limit of 1000000 words"},
    };
    for (const Case& c : cases) {
        frame_words(c.lengt);
        MCDFU = c.mcdfu;
        MNWS = c.mnws;
        open00(c.ncda, c.nmdf, c.nsf);
        EXPECT_EQ(SAFE.IERR, c.expected) << c.what;
        const std::string out = take_iw();
        char flag[40];
        // The flag is printed three wide, so -2 must appear as "ERROR FLAG = -2" with one blank
        // after the equals sign.
        std::snprintf(flag, sizeof flag, "     ERROR FLAG =%3d\n", c.expected);
        EXPECT_NE(out.find(std::string(" *** ERROR RETURN FROM OPEN00 ***\n") + flag),
                  std::string::npos)
            << c.what << "\n" << out;
        EXPECT_NE(out.find("     ENTERING OPEN00 : NCDA="), std::string::npos) << c.what;
        if (c.line) {
            EXPECT_NE(out.find(c.line), std::string::npos) << c.what << "\n" << out;
        }
        // The next row needs a closed system and a clear flag, which frame_words does not reset.
        // The last take_iw drops what the close printed, so it cannot satisfy the next row's
        // searches.
        SAFE.IERR = 0;
        MACL02(0);
        take_iw();
    }
}
