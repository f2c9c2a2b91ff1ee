// Allocation accounts on the scratch MD-files of a started system, and the model-based check of
// the scratch storage end to end.
#include <map>
#include <random>

#include "system_fixture.hpp"
#include "database/vur/pool_flush.hpp"

using namespace vur_test;

namespace {

// Positions within the ten account words of a file, counted from 1, so the order of the names is
// part of the layout and must not change.
enum { STATE = 1, ISAV, IPSL1, IPSL2, IPL1, IPL2, IPLU, IPRFI };

// Overwrites one account word to force a state that would be slow to reach by real requests. The
// accounts lie one behind the other, ten words each: IPL2 is 6, so for file 2 it is word 26.
void set_account(int f, int i, int value) {
    int ip = 10 * f + i;
    SCDW00(10, ip, value);
}

// A stretch of words from s up to but not including e. A hole left by 100 words released at 1125
// is 1125 to 1225. The text in what only serves the failure messages.
struct Interval {
    long long s, e;
    std::string what;
};

// Cached hole and free pairs of file f, read through the CD-array routines.
std::vector<Interval> holes(int f) {
    // The cached hole is kept in the account itself, the other holes in a chain of blocks that
    // starts at IPRFI. In a block, word 0 is the link to the next one, word 1 the number of pairs,
    // and pair j stands at X + 2j and X + 2j + 1, the first at X + 2. The chain ends at a link of
    // 0, and the limit of 100 hops keeps a damaged chain from hanging the test. Pairs without
    // words are left out.
    std::vector<Interval> h;
    if (account(f, IPSL2) > account(f, IPSL1)) h.push_back({account(f, IPSL1), account(f, IPSL2), "cached hole"});
    for (int X = account(f, IPRFI), hops = 0; X > 0 && hops < 100; X = ICDR00(10, X), ++hops) {
        std::vector<int> block(2);
        int ip = X;
        NCDR01(10, ip, 2, block);
        for (int j = 1; j <= block[1]; ++j) {
            const int s = ICDR00(10, X + 2 * j);
            const int e = ICDR00(10, X + 2 * j + 1);
            if (e > s) h.push_back({s, e, "free pair"});
        }
    }
    return h;
}

// Starts a fresh system for each test and throws away its start messages. The tests then follow
// the account words through hand-worked requests and releases on one or two files.
class Accounts : public DataHandling {
protected:
    void SetUp() override {
        DataHandling::SetUp();
        start();
        take_iw();
    }
    // The account words and every pair, to see that nothing changed.
    static std::vector<int> snapshot(int f) {
        std::vector<int> s;
        for (int i = 1; i <= 10; ++i) s.push_back(account(f, i));
        for (const Interval& h : holes(f)) {
            s.push_back(static_cast<int>(h.s));
            s.push_back(static_cast<int>(h.e));
        }
        return s;
    }
    // IAMD03 takes the file number by reference and can change it. This form works on a copy, for
    // the tests where the file stays the same.
    static int alloc(int f, int n) { return IAMD03(f, n); }
};

}  // namespace

// IPL1 is the first word above everything handed out. Releasing the topmost run moves it down,
// from 1225 to 1125 and then to 1025, so no hole is recorded when runs are given back from the
// top.
TEST_F(Accounts, RunsAreReturnedToTheHighWaterMark) {
    EXPECT_EQ(alloc(2, 100), 1025);
    EXPECT_EQ(alloc(2, 100), 1125);
    REMD03(2, 1125, 100);
    EXPECT_EQ(account(2, IPL1), 1125);
    REMD03(2, 1025, 100);
    EXPECT_EQ(account(2, IPL1), 1025);
    EXPECT_TRUE(holes(2).empty());
    EXPECT_EQ(SAFE.IERR, 0);
}

TEST_F(Accounts, ReleasedMiddleRunBecomesTheCachedHole) {
    for (int k = 0; k < 3; ++k) EXPECT_EQ(alloc(2, 100), 1025 + 100 * k);
    // A run is still live above this one, so IPL1 cannot move down and the words become the cached
    // hole 1125 to 1225. The next request of 50 is served from it, which leaves 1175 to 1225.
    REMD03(2, 1125, 100);
    EXPECT_EQ(account(2, IPSL1), 1125);
    EXPECT_EQ(account(2, IPSL2), 1225);
    EXPECT_EQ(alloc(2, 50), 1125);   // from the bottom
    EXPECT_EQ(account(2, IPSL1), 1175);
    EXPECT_EQ(SAFE.IERR, 0);
}

TEST_F(Accounts, WholeFileReleaseStartsAgainAtTheLowestWord) {
    EXPECT_EQ(alloc(2, 100), 1025);
    EXPECT_EQ(alloc(2, 100), 1125);
    // 1224 words from word 1 end exactly at the last word of the second run, so the release
    // reaches the high-water mark and everything falls back to word 1.
    REMD03(2, 1, IFNW03(2, 1) - 0 > 0 ? 1224 : 0);
    EXPECT_EQ(SAFE.IERR, 0);
    EXPECT_EQ(account(2, IPL1), 1);
    // A request never gets a word below 1025, so the words 1 to 1024 are passed over and become
    // the cached hole.
    EXPECT_EQ(alloc(2, 100), 1025);
    EXPECT_EQ(account(2, IPSL1), 1);
    EXPECT_EQ(account(2, IPSL2), 1025);
    // A hole whose bottom lies below the lowest word serves from its top.
    EXPECT_EQ(alloc(2, 100), 1125);
    REMD03(2, 1025, 100);
    EXPECT_EQ(account(2, IPSL2), 1125);
    // The hole now ends at 1125, and its top 50 words start at 1075. Serving it from the bottom
    // would hand out word 1.
    EXPECT_EQ(alloc(2, 50), 1075);
    EXPECT_EQ(SAFE.IERR, 0);

    // With a cached hole above word 1 the same release is refused.
    int f = 3;
    EXPECT_EQ(IAMD03(f, 100), 1025);
    EXPECT_EQ(IAMD03(f, 100), 1125);
    REMD03(3, 1025, 100);
    const std::vector<int> before = snapshot(3);
    // The range covers the hole 1025 to 1125 as well as the live run. It is refused as a whole:
    // the flag becomes 1 and neither run nor hole changes.
    REMD03(3, 1, 1224);
    EXPECT_EQ(SAFE.IERR, 1);
    EXPECT_EQ(snapshot(3), before);
}

TEST_F(Accounts, OverlappingReleasesChangeNothing) {
    for (int k = 0; k < 5; ++k) EXPECT_EQ(alloc(2, 100), 1025 + 100 * k);
    REMD03(2, 1125, 100);
    REMD03(2, 1325, 100);
    ASSERT_EQ(SAFE.IERR, 0);
    ASSERT_EQ(holes(2).size(), 2u);
    const std::vector<int> before = snapshot(2);
    struct Case {
        int ip, nw;
    };
    // With the holes 1125 to 1225 and 1325 to 1425, the cases lie inside a hole, at the start of a
    // hole, at the very end of a hole (1175 to 1225), and across its lower edge, where 1100 to
    // 1150 is half live and half free.
    for (const Case& c : {Case{1350, 10}, Case{1325, 10}, Case{1175, 50}, Case{1100, 50}}) {
        SAFE.IPSWAL = 0;
        REMD03(2, c.ip, c.nw);
        EXPECT_EQ(SAFE.IERR, 1) << c.ip;
        EXPECT_EQ(snapshot(2), before) << c.ip;
        EXPECT_NE(take_iw().find("     Attempt to release area that was not allocated."), std::string::npos);
    }
    // Touching runs merge: the gap between the two holes closes them into one.
    REMD03(2, 1225, 100);
    EXPECT_EQ(SAFE.IERR, 0);
    const std::vector<Interval> h = holes(2);
    ASSERT_EQ(h.size(), 1u);
    EXPECT_EQ(h[0].s, 1125);
    EXPECT_EQ(h[0].e, 1425);
}

TEST_F(Accounts, RequestAboveTheRoomFails) {
    int f = 2;
    // The start 1025 plus this length is 2147484025, more than an int holds, so the request also
    // tests that the comparison with the room does not wrap around. A failed request returns 0,
    // which is never the start of a run.
    EXPECT_EQ(IAMD03(f, 2147483000), 0);
    EXPECT_EQ(SAFE.IERR, -3);
    EXPECT_EQ(take_iw(), "");
    SAFE.IERR = 0;
    // A value of 0 in IPSWAL lets the message and the dump through. The first call, made without
    // it, printed nothing.
    SAFE.IPSWAL = 0;
    f = 2;
    IAMD03(f, 2147483000);
    const std::string out = take_iw();
    EXPECT_NE(out.find("     Allocation not possible or space not available in file    2"), std::string::npos) << out;
    EXPECT_NE(out.find(" Dump of allocation account of file  2"), std::string::npos);
}

TEST_F(Accounts, NegativeFileNumberUsesLaterFilesAndThenTheReserve) {
    set_account(2, IPL2, 10001);
    // Leaves 2076 words in file 2, from 7925 up to the limit 10001.
    EXPECT_EQ(alloc(2, 6900), 1025);
    int f = -2;
    // 200 words would fit into the 2076 left in file 2, yet a negative number treats these as a
    // reserve and moves on to the next file. f returns the file really used, which the caller
    // needs together with the address.
    EXPECT_EQ(IAMD03(f, 200), 1025);
    EXPECT_EQ(f, 3);
    EXPECT_EQ(SAFE.IERR, 0);
    // File 3 is already filled beyond this limit, and files 4 to 7 keep 75 words each, too few for
    // 200. Only the reserve of file 2 is left, and drawing on it gives the flag 3 along with a
    // valid address.
    for (int g = 3; g <= 7; ++g) set_account(g, IPL2, 1100);
    SAFE.IPSWAL = 0;
    take_iw();
    f = -2;
    EXPECT_EQ(IAMD03(f, 200), 7925);
    EXPECT_EQ(f, 2);
    EXPECT_EQ(SAFE.IERR, 3);
    const std::string out = take_iw();
    EXPECT_NE(out.find("\n\n   * WARNING from IAMD03 * \n     Remaining space in MD-file   -2 is small.\n"),
              std::string::npos)
        << out;
    // The reserve goes on serving, 200 words further up. The flag is set each time, but the
    // warning is printed only once.
    f = -2;
    EXPECT_EQ(IAMD03(f, 200), 8125);
    EXPECT_EQ(SAFE.IERR, 3);
    EXPECT_EQ(take_iw().find("WARNING"), std::string::npos);
}

// Forces one account state after the other and expects each routine to refuse in its own way. The
// forced words are not put back, so the cases build on each other and cannot be reordered freely.
TEST_F(Accounts, AccountStatesRefuseWhatTheyCannotDo) {
    set_account(2, STATE, 3);
    int f = 2;
    EXPECT_EQ(IAMD03(f, 10), 0);
    EXPECT_EQ(SAFE.IERR, -319);
    EXPECT_NE(take_iw().find("     File is protected against writing. IFILE=    2"), std::string::npos);
    SAFE.IERR = 0;
    set_account(2, IPRFI, 0);
    REMD03(2, 1025, 10);
    EXPECT_EQ(SAFE.IERR, -2);
    EXPECT_NE(take_iw().find("None"), std::string::npos);
    SAFE.IERR = 0;
    // IPRFI is still 0 here, which alone gave -2 just before. The answer 2 shows that the state is
    // tested ahead of the chain of free pairs.
    set_account(2, STATE, 0);
    REMD03(2, 1025, 10);
    EXPECT_EQ(SAFE.IERR, 2);
    EXPECT_NE(take_iw().find("     Attempt to release area on file without allocation."), std::string::npos);
    MACL02(4);
    SAFE.IERR = 0;
    REMD03(4, 1025, 10);
    // A release on a closed file only leaves a message. There is nothing to give back, so it does
    // not count as an error.
    EXPECT_EQ(SAFE.IERR, 0);
    EXPECT_NE(take_iw().find("     Attempt to release area on file that was not open."), std::string::npos);
    // A file that is not open has no granule: the word-counted variants refuse it.
    f = 4;
    EXPECT_EQ(IAMD03(f, 10), 0);
    EXPECT_EQ(SAFE.IERR, -2);
    SAFE.IERR = 0;
    REMS03(4, 1025, 10);
    EXPECT_EQ(SAFE.IERR, -2);
}

TEST_F(Accounts, ArgumentsOutOfRange) {
    // File numbers just below and just above the range, and a request for no words.
    for (const auto& [file, nw] : {std::pair{0, 10}, std::pair{8, 10}, std::pair{2, 0}}) {
        SAFE.IERR = 0;
        int f = file;
        EXPECT_EQ(IAMD03(f, nw), 0);
        EXPECT_EQ(SAFE.IERR, -2) << file << " " << nw;
        EXPECT_NE(take_iw().find(" *** ERROR RETURN FROM IAMD03 ***"), std::string::npos);
    }
    SAFE.IERR = 0;
    REMD03(2, 1025, 0);
    EXPECT_EQ(SAFE.IERR, -2);
    EXPECT_NE(take_iw().find("     DUMP OF ALLOCATION ACCOUNT OF FILE    2 IS ATTEMPTED"), std::string::npos);
    SAFE.IERR = 0;
    int f = 2;
    IAMD03(f, 77);
    EXPECT_EQ(IFNW03(2, 1), packet(2, 19));
    EXPECT_EQ(IFNW03(3, 3), 3);
    EXPECT_EQ(SAFE.IERR, -1);
    EXPECT_NE(take_iw().find(" *** ERROR RETURN FROM IFNW03 ***"), std::string::npos);
}

// ---- model-based check of the scratch storage -----------------------------------------------

namespace {

// What the model knows of one run that has not been released. The length is the size of values, so
// a partial release must shorten values as well.
struct LiveRun {
    int file;
    long long start;   // first word
    std::vector<float> values;
};

// Carries out random requests, writes, reads and releases on files 2 to 4 and repeats each on
// plain vectors. After every step the accounts must agree with the list of runs, and each read
// must return what the vectors hold. The seed is fixed, so a failing step can be run again.
class ScratchModel : public DataHandling {
protected:
    std::mt19937 rng;
    std::vector<LiveRun> runs;
    bool flushed = false;
    bool disk_before_flush = false;

    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); }

    // Live runs, holes and the room above IPL1 must cover a file from IPLU to IPL2 without gap or
    // overlap. With IPLU at 1025, runs at 1025 and 1225 of 100 words each, a hole at 1125 and IPL1
    // at 1325, the position at moves over 1025, 1125, 1225 and 1325 to IPL2. A lost word shows as
    // a part starting too high, a doubly used one as a part starting too low.
    void check_invariants(const std::string& where) {
        ASSERT_EQ(SAFE.IERR, 0) << where;
        HCHK02();
        ASSERT_EQ(SAFE.IERR, 0) << where;
        for (int f = 2; f <= 4; ++f) {
            std::vector<Interval> parts = holes(f);
            for (const LiveRun& r : runs) {
                if (r.file == f) parts.push_back({r.start, r.start + static_cast<long long>(r.values.size()), "run"});
            }
            parts.push_back({account(f, IPL1), account(f, IPL2), "above IPL1"});
            std::sort(parts.begin(), parts.end(), [](const Interval& a, const Interval& b) { return a.s < b.s; });
            long long at = account(f, IPLU);
            for (const Interval& p : parts) {
                if (p.e <= p.s) continue;
                ASSERT_EQ(p.s, at) << where << ": file " << f << " " << p.what << " at " << p.s;
                at = p.e;
            }
            ASSERT_EQ(at, account(f, IPL2)) << where;
        }
    }

    // The model takes the new values first and the same memory is then written, so both sides hold
    // identical bits. from counts from 0 within the run, while the address in the file counts from
    // 1 and is already contained in r.start.
    void write_part(LiveRun& r, std::size_t from, std::size_t n) {
        std::uniform_real_distribution<float> value(-1e6f, 1e6f);
        for (std::size_t i = from; i < from + n; ++i) r.values[i] = value(rng);
        int ipt = static_cast<int>(r.start + static_cast<long long>(from));
        MAWT02(r.file, ipt, static_cast<int>(n), std::span<const float>(r.values.data() + from, n));
    }

    void step(int k) {
        // Of ten equally likely values, three ask for a run, two rewrite part of one, three read
        // and two release. Without any run only a request is possible. With 24 runs a request
        // turns into a rewrite through the next branch, which bounds the list.
        const int what = runs.empty() ? 0 : pick(0, 9);
        if (what <= 2 && runs.size() < 24) {
            int f = pick(2, 4);
            // One request in eight is for 16000 words or more, at least 15 blocks of 1024 and so
            // far more than the four buffers of this pool can hold.
            const int n = pick(1, 8) == 1 ? pick(16000, 40000) : pick(1, 3000);
            const int ipt = IAMD03(f, n);
            ASSERT_EQ(SAFE.IERR, 0) << "step " << k;
            ASSERT_GE(ipt, 1025);
            ASSERT_LE(static_cast<long long>(ipt) + n, account(f, IPL2));
            for (const LiveRun& r : runs) {
                if (r.file != f) continue;
                const bool apart = ipt + n <= r.start || ipt >= r.start + static_cast<long long>(r.values.size());
                ASSERT_TRUE(apart) << "step " << k << ": new run overlaps a live run";
            }
            runs.push_back({f, ipt, std::vector<float>(static_cast<std::size_t>(n))});
            // A new run is written in full at once, so no later read can meet words that were
            // never written.
            write_part(runs.back(), 0, static_cast<std::size_t>(n));
        } else if (what <= 4) {
            LiveRun& r = runs[static_cast<std::size_t>(pick(0, static_cast<int>(runs.size()) - 1))];
            const std::size_t from = static_cast<std::size_t>(pick(0, static_cast<int>(r.values.size()) - 1));
            write_part(r, from, static_cast<std::size_t>(pick(1, static_cast<int>(r.values.size() - from))));
        } else if (what <= 7) {
            const LiveRun& r = runs[static_cast<std::size_t>(pick(0, static_cast<int>(runs.size()) - 1))];
            const std::size_t from = static_cast<std::size_t>(pick(0, static_cast<int>(r.values.size()) - 1));
            const std::size_t n = static_cast<std::size_t>(pick(1, static_cast<int>(r.values.size() - from)));
            std::vector<float> back(n);
            int ipt = static_cast<int>(r.start + static_cast<long long>(from));
            MARD02(r.file, ipt, static_cast<int>(n), back);
            // Compares the bytes, four to a word, because the storage must return the exact bits
            // and not merely equal numbers.
            ASSERT_EQ(std::memcmp(back.data(), r.values.data() + from, n * 4), 0) << "step " << k << ": read differs";
        } else {
            const std::size_t i = static_cast<std::size_t>(pick(0, static_cast<int>(runs.size()) - 1));
            LiveRun& r = runs[i];
            const int len = static_cast<int>(r.values.size());
            // Releases the whole run, its front or its tail. A run of one word can only go as a
            // whole, and a partial release leaves at least one word.
            const int kind = len > 1 ? pick(0, 2) : 0;
            if (kind == 0) {
                REMD03(r.file, static_cast<int>(r.start), len);
                runs.erase(runs.begin() + static_cast<long>(i));
            } else {
                const int n = pick(1, len - 1);
                if (kind == 1) {
                    // With 100 words at 1025 and n = 30, the front release gives back 1025 to 1054
                    // and the run goes on from 1055. The tail release would start at 1095. The
                    // release needs the old start, so it comes before the model is moved.
                    REMD03(r.file, static_cast<int>(r.start), n);
                    r.start += n;
                    r.values.erase(r.values.begin(), r.values.begin() + n);
                } else {
                    REMD03(r.file, static_cast<int>(r.start) + len - n, n);
                    r.values.resize(static_cast<std::size_t>(len - n));
                }
            }
        }
        // Word 1025 being present on a file before the first flush shows that the pool wrote
        // buffers out by itself to make room. After a flush it would prove nothing, so the
        // question is dropped from then on.
        if (!flushed) {
            disk_before_flush = disk_before_flush || !raw_words(19 * 2, 1024, 1).empty() ||
                                !raw_words(19 * 3, 1024, 1).empty() || !raw_words(19 * 4, 1024, 1).empty();
        }
        if (pick(0, 40) == 0) flush_and_compare(k);
    }

    void flush_and_compare(int k) {
        flushed = true;
        for (int f = 2; f <= 4; ++f) FLSH02(f);
        ASSERT_EQ(SAFE.IERR, 0);
        for (const LiveRun& r : runs) {
            // Reads the file past the pool. Runs count words from 1 and the raw read counts from
            // 0, hence the minus one.
            const std::vector<int32_t> disk = raw_words(19 * r.file, r.start - 1, static_cast<int>(r.values.size()));
            ASSERT_EQ(disk.size(), r.values.size()) << "step " << k;
            ASSERT_EQ(std::memcmp(disk.data(), r.values.data(), disk.size() * 4), 0) << "step " << k << ": disk differs";
        }
    }

    void run_model(unsigned seed, int steps) {
        rng.seed(seed);
        SCOPED_TRACE("seed " + std::to_string(seed));
        start(5000);
        // Fixes the pool at four buffers. With a roomier pool the steps would hardly ever force a
        // buffer out, and the runs would test much less.
        ASSERT_EQ(SAFE(61), 4);
        ASSERT_EQ(SAFE.BUFFER_AREA(SAFE(59) + 1), 17);
        ASSERT_EQ(SAFE(58), 592);
        for (int k = 0; k < steps; ++k) {
            step(k);
            // A fatal assertion only leaves the function it stands in, so the loop must stop
            // itself before it goes on with a broken model.
            if (HasFatalFailure()) return;
            check_invariants("step " + std::to_string(k));
            if (HasFatalFailure()) return;
        }
        EXPECT_GT(packet(9, 19), 0);
        EXPECT_TRUE(disk_before_flush);
        // With all runs gone, the last check must be met by the holes and the free room alone.
        for (const LiveRun& r : runs) REMD03(r.file, static_cast<int>(r.start), static_cast<int>(r.values.size()));
        runs.clear();
        check_invariants("end");
        MACL02(0);
        EXPECT_EQ(SAFE.IERR, 0);
        // The buffers are 1029 words apart, and the word behind the block offset names the owning
        // file. It must be 0 in every buffer after the close.
        for (int j = 0; j < SAFE(61); ++j) EXPECT_EQ(SAFE.BUFFER_AREA(SAFE(58) + j * 1029 + 1), 0);
        EXPECT_TRUE(tmpdir_empty());
    }
};

}  // namespace

TEST_F(ScratchModel, PlainPool) { run_model(20240517u, 300); }

TEST_F(ScratchModel, DirectTransfersFromTwoBlocks) {
    // Must be set before run_model, which starts the system. The checks of the model are the same
    // for every setting, since the way the data travel must not change what is read.
    VUR_BUFFER_PARAMETERS.DIRTRA = 2 * 1024;
    run_model(77u, 300);
}

TEST_F(ScratchModel, WriteBehind) {
    VUR_BUFFER_PARAMETERS.LASY = -1;
    run_model(4242u, 300);
}

TEST_F(Accounts, TraceLinesCarryTheNameOfEachVariant) {
    SAFE.IPSWAL = 3;
    struct Case {
        const char* name;
        int (*allocate)(int&, int);
        const char* entering;
        const char* leaving;
    };
    // The three variants work on one account, so the addresses in the leaving lines depend on the
    // order of this table: each run starts 100 words above the one before.
    const Case cases[] = {
        {"IAMD03", IAMD03, "\n     ENTERING IAMD03 : IFILE=    2 NW=     100\n",
         "\n     LEAVING IAMD03 : IAMD03=           1025 IFILE=   2\n"},
        {"IAMS03", IAMS03, "\n     ENTERING IAMS03 : IFILE=    2 NW=     100\n",
         "\n     LEAVING IAMS03 : IAMS03=           1125 IFILE=   2\n"},
        {"IAMI03", IAMI03, "\n     ENTERING IAMI03 : IFILE=    2 NW=     100\n",
         "\n     LEAVING IAMI03 : IAMI03=           1225 IFILE=   2\n"},
    };
    for (const Case& c : cases) {
        int f = 2;
        c.allocate(f, 100);
        const std::string out = take_iw();
        EXPECT_NE(out.find(c.entering), std::string::npos) << c.name << "\n" << out;
        EXPECT_NE(out.find(c.leaving), std::string::npos) << c.name << "\n" << out;
    }
}
