// The buffer pool against a plain in-memory model: random writes and reads of three MD-files
// through a pool of five buffers, with flushes, compared bit for bit with the files.
#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "database/vur/buffer_pool.hpp"
#include "database/vur/md_transfers.hpp"
#include "database/vur/pool_flush.hpp"
#include "library_fixture.hpp"

namespace {

constexpr int NWR = 1024;
constexpr int FILES = 3;

int text_word(const char* four) {
    int w = 0;
    std::memcpy(&w, four, 4);
    return w;
}

// One setting of the pool options under which the same random run is repeated.
struct Variant {
    const char* name;
    int dirtra;   // -1: keep the default
    bool lasy;
};

class PoolModel : public vur_test::Library, public ::testing::WithParamInterface<Variant> {
protected:
    // Indexed by file number, so element 0 is unused. Element i of a file's vector is word i + 1,
    // and the vector's size is the expected end pointer.
    std::vector<std::vector<int32_t>> model{FILES + 1};

    // Compares one file with its model. Call it after a flush or a close, since modified words may
    // otherwise still be in the pool and not on the file.
    void check_file(int f) {
        const int p = 19 * f;
        const int end_pointer = SAFE.BUFFER_AREA(p);
        ASSERT_EQ(end_pointer, static_cast<int>(model[f].size())) << "file " << f;
        std::vector<int32_t> on_file = raw_words(p, 0, end_pointer);
        on_file.resize(static_cast<std::size_t>(end_pointer), 0);   // a short file ends in unwritten zeros
        ASSERT_EQ(on_file, model[f]) << "file " << f;
    }

    void run(unsigned seed) {
        std::mt19937 rng(seed);
        // Bounds are inclusive. The sequence for a seed can differ between standard libraries,
        // because the distribution's algorithm is not fixed by the language.
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        // Room for exactly five buffers, 5120 words in total, while a file can grow to about 30000
        // words. Buffers must therefore be taken over again and again.
        open_pool(5430);
        ASSERT_EQ(SAFE(61), 5);
        if (GetParam().dirtra >= 0) {
            int v = GetParam().dirtra;
            IDHS00("DIRTRA", v, 1);
        }
        if (GetParam().lasy) {
            int v = 1;
            IDHS00("LASY", v, 1);
        }
        // The files need a control chain before the random steps, because the flush looks for it
        // to store the end pointer in word 5.
        for (int f = 1; f <= FILES; ++f) {
            std::vector<int32_t> chain = {2051, text_word("SCRA"), text_word("TCH "), 6, 0, 1001, 1, 0, 0,
                                          2051, text_word("IEND"), text_word("    "), 5, 0};
            int ipt = 1;
            MAWS02(f, ipt, static_cast<int>(chain.size()), chain);
            model[f] = chain;
        }
        bool on_disk_before_flush = false;
        bool flushed = false;
        for (int step = 0; step < 400; ++step) {
            SCOPED_TRACE("step " + std::to_string(step));
            const int f = pick(1, FILES);
            std::vector<int32_t>& m = model[static_cast<std::size_t>(f)];
            // Of 20 values, 0 to 9 write, 10 to 17 read, and 18 and 19 flush. Even values use the
            // real routines and odd ones the integer routines.
            const int kind = pick(0, 19);
            if (kind < 10) {
                // One write in four is long, 2048 to 5120 words, so that the "direct" variant also
                // meets runs that reach its DIRTRA value of 2048.
                const int nw = pick(0, 3) == 0 ? pick(2 * NWR, 5 * NWR) : pick(1, 1500);
                // Starting past word 1024 keeps random data out of the control chain.
                const int start = pick(NWR + 1, NWR + 24000);
                std::vector<int32_t> words(static_cast<std::size_t>(nw));
                for (auto& w : words) w = static_cast<int32_t>(rng());
                int ipt = start;
                if (kind % 2 == 0) {
                    std::vector<float> reals(words.size());
                    // Copied as bytes, because random bit patterns include NaNs that a numeric
                    // conversion would change.
                    std::memcpy(reals.data(), words.data(), words.size() * 4);
                    MAWT02(f, ipt, nw, reals);
                } else {
                    MAWS02(f, ipt, nw, words);
                }
                ASSERT_EQ(SAFE.IERR, 0);
                ASSERT_EQ(ipt, start + nw);
                // A write may begin beyond the old end; the gap then counts as zeros. With 14
                // words so far, 10 words from 1025 give a size of 1034. Writes inside the file
                // never shrink it.
                if (m.size() < static_cast<std::size_t>(start - 1 + nw)) m.resize(static_cast<std::size_t>(start - 1 + nw), 0);
                std::copy(words.begin(), words.end(), m.begin() + (start - 1));
            } else if (kind < 18) {
                const int end = static_cast<int>(m.size());
                const int start = pick(1, end);
                // Reads stay within written data, since reading past the end is an error. They may
                // ask for 6000 words, more than the pool can hold at once.
                const int nw = pick(1, std::min(end - start + 1, 6000));
                std::vector<int32_t> words(static_cast<std::size_t>(nw), -1);
                int ipt = start;
                if (kind % 2 == 0) {
                    std::vector<float> reals(words.size());
                    MARD02(f, ipt, nw, reals);
                    std::memcpy(words.data(), reals.data(), words.size() * 4);
                } else {
                    MARS02(f, ipt, nw, words);
                }
                ASSERT_EQ(SAFE.IERR, 0);
                ASSERT_EQ(ipt, start + nw);
                ASSERT_TRUE(std::equal(words.begin(), words.end(), m.begin() + (start - 1)));
            } else if (step > 40) {
                if (!flushed) {
                    // Before the first flush, a word found on a file can have come only from the
                    // pool making room.
                    for (int g = 1; g <= FILES; ++g) on_disk_before_flush |= !raw_words(19 * g, 0, 1).empty();
                }
                FLSH02(f);
                ASSERT_EQ(SAFE.IERR, 0);
                flushed = true;
                // Mirrors the flush, which stores the current end pointer in word 5. It must
                // precede the comparison.
                m[4] = static_cast<int32_t>(m.size());
                check_file(f);
            }
            // The pool's own consistency check runs after each step, so a broken ring is reported
            // at the step that caused it.
            HCHK02();
            ASSERT_EQ(SAFE.IERR, 0);
        }
        EXPECT_TRUE(on_disk_before_flush) << "modified buffers were stolen and written back";
        // Word 5 of the model is left as the last flush set it: closing writes the buffers back
        // but is not expected to refresh the end pointer.
        CLOS02();
        ASSERT_EQ(SAFE.IERR, 0);
        for (int f = 1; f <= FILES; ++f) check_file(f);
    }
};

TEST_P(PoolModel, RandomTransfersMatchThePlainModel) {
    for (unsigned seed : {1u, 2u, 3u, 20261216u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        // The framework has already run SetUp for the first seed. Later seeds need a new pool, and
        // the packet list and the read position of the messages must start over with it.
        if (seed != 1u) {
            TearDown();
            packets.clear();
            iw_seen = 0;
            SetUp();
        }
        for (auto& m : model) m.clear();
        run(seed);
        // A failed ASSERT leaves only run(), so the loop has to stop here itself.
        if (HasFatalFailure()) return;
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, PoolModel,
                         ::testing::Values(Variant{"default", -1, false}, Variant{"direct", 2 * NWR, false},
                                           Variant{"writebehind", -1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
