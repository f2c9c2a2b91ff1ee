// Records written by the writers and read back by the readers, on each kind of results file:
// every word comes back bit for bit.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "database/results/pointer_tables.hpp"
#include "database/results/record_extenders.hpp"
#include "reader_fixture.hpp"

using namespace results_test;

namespace {

// Finite normal values of every sign and magnitude, and both zeros.
class Values {
public:
    // Steps a 64-bit linear congruential state and cuts the value from its bits, so one call uses
    // one step. Of the 23 outcomes of pick, 0 gives +0 and 1 gives -0; the other 21 build mantissa
    // times power of ten, negated when the top bit is set.
    float next() {
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        const int pick = static_cast<int>((state_ >> 33) % 23);
        if (pick == 0) return 0.0f;
        if (pick == 1) return -0.0f;
        // Twenty bits over 2^20 give a mantissa from 1.0 to just under 2.0; bits 0x80000, for
        // example, give 1.5.
        const double mant = 1.0 + static_cast<double>((state_ >> 11) & 0xFFFFF) / 1048576.0;
        // The remainder 0 to 60 less 30 gives exponents from -30 to 30. Magnitudes therefore run
        // from about 1e-30 to 2e30, inside the normal range of a float, with no denormal or
        // infinity.
        const int ex = static_cast<int>((state_ >> 40) % 61) - 30;
        const float v = static_cast<float>(mant * std::pow(10.0, ex));
        return (state_ >> 63) ? -v : v;
    }
    // Keeps the given leading words and appends generated ones up to n words: {5, 1} with n = 5
    // gets three. A head that already has n words or more comes back uncut.
    std::vector<float> fill(std::vector<float> head, int n) {
        while (static_cast<int>(head.size()) < n) head.push_back(next());
        return head;
    }

private:
    // The fixed seed makes every run use the same values. Each new object starts the sequence
    // again, so record_set() returns equal records on every call.
    std::uint64_t state_ = 20261216;
};

struct Rec {
    // Null in the records read back; expect_same takes their names from names_ instead.
    const char* name;
    std::vector<float> w;
    // References handed to the extender and to GRES73. The sequential tests leave them empty in
    // entries they only compare.
    std::vector<int> refs;
};

// The record set of every round trip; AMATRIX (3000 words) is written in two parts.
std::vector<Rec> record_set() {
    Values v;
    std::vector<Rec> set = {
        {"DATE", date_record(), {1}},
        {"TDNODE", td_record(), {1}},
        {"GNODE", {5, 1001, 1, 6, 123456}, {1}},
        {"GCOORD", v.fill({5, 1}, 5), {1}},
    };
    // These three records share the references 1, 1, so they form one chain. They land at indices
    // 4, 5 and 6, which ModelDatabase uses as fixed numbers; an entry added before them shifts
    // those.
    for (int k = 0; k < 3; ++k) set.push_back({"BELOAD1", v.fill({9, 1, 0, 0, 0, 1}, 9), {1, 1}});
    set.push_back({"IDENT", {5, 1, 1, 1, 0}, {1}});
    set.push_back({"AMATRIX", v.fill({3000, 1}, 3000), {1}});
    return set;
}

using Writer = void (*)(std::string_view, int, std::span<float>, int&, int&);
using Extender = void (*)(std::string_view, int, std::span<const int>, int, int, std::span<const float>, int&, int&);

// Ties a writer and its extender to the reader pair that must read their output, so each
// sequential test runs once per implementation.
struct Kind {
    const char* label;
    Writer write;
    Extender extend;
    ReaderPair read;
};
const Kind kKinds[] = {{"model layer", PRES73, PREM73, kReaders[0]}, {"copy routine", PRES73_R, PREM73_R, kReaders[1]}};

class RoundTrips : public Readers {
protected:
    // Takes the record by value because the writers want a mutable span. A negative NW or NWMAX
    // stands for the record's own size, and ierr starts at -99 so that a status left unset cannot
    // pass for 0.
    static int write(Writer w, const char* name, std::vector<float> rec, int NW = -1, int NWMAX = -1) {
        if (NW < 0) NW = static_cast<int>(rec.size());
        int nwmax = NWMAX < 0 ? static_cast<int>(rec.size()) : NWMAX;
        int ierr = -99;
        w(name, NW, rec, nwmax, ierr);
        return ierr;
    }

    // The record set on the current output file; the long record cut at 1028 words and extended.
    static void write_set(const Kind& k, const std::vector<Rec>& set, bool direct) {
        // A failed ASSERT here leaves only this helper; the calling test goes on and reports the
        // later mismatches too.
        for (const auto& r : set) {
            SCOPED_TRACE(r.name);
            if (std::string_view(r.name) != "AMATRIX") {
                ASSERT_EQ(write(k.write, r.name, r.w), 0);
                continue;
            }
            // Announces 3000 words but hands over 1028, so the writer must answer 7304, the status
            // of a cut record.
            ASSERT_EQ(write(k.write, r.name, r.w, 3000, 1028), 7304);
            const std::vector<float> tail(r.w.begin() + 1028, r.w.end());
            int nwmax = static_cast<int>(tail.size()), ierr = -99;
            // On the direct file the extender gets the full length 3000 and the start word 1029.
            // On a sequential file it gets the 1972 words still to come, starting at 1.
            if (direct) k.extend(r.name, 3000, r.refs, 1, 1029, tail, nwmax, ierr);
            else k.extend(r.name, static_cast<int>(tail.size()), r.refs, 1, 1, tail, nwmax, ierr);
            ASSERT_GE(ierr, 0);
            ASSERT_EQ(nwmax, static_cast<int>(tail.size()));
        }
    }

    // Names of the records read, in order.
    static inline std::vector<std::string> names_;

    // The sizes must agree before the loop, which indexes got by want's length. Comparing bits
    // rather than floats tells -0 from +0, which compare equal as numbers.
    static void expect_same(const std::vector<Rec>& want, const std::vector<Rec>& got) {
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(names_[i], want[i].name) << i;
            EXPECT_EQ(bits_of(got[i].w), bits_of(want[i].w)) << want[i].name;
        }
    }

    // A long record followed by another, read at 1028 and continued at 1024.
    void long_then_next(const ReaderPair& rd, const std::vector<float>& longrec, const std::vector<float>& after) {
        // Expects longrec to hold 2052 words: 1028 here plus 1024 from the first continuation use
        // it up exactly, which gives 7309 instead of 7304.
        const Got a = next(rd.next, 1028);
        EXPECT_EQ(a.name, "AMATRIX");
        EXPECT_EQ(a.ierr, 7304);
        EXPECT_EQ(a.nw, 1028);
        const Got b = rest(rd.rest, "AMATRIX", 1024);
        EXPECT_EQ(b.nw, 1024);
        EXPECT_EQ(b.ierr, 7309);
        // Asking again after the end must give 7332 and no words, and must not eat into the GCOORD
        // record that is read next.
        const Got c = rest(rd.rest, "AMATRIX", 1024);
        EXPECT_EQ(c.ierr, 7332);
        EXPECT_EQ(c.nw, 0);
        std::vector<float> all = a.w;
        all.insert(all.end(), b.w.begin(), b.w.end());
        EXPECT_EQ(bits_of(all), bits_of(longrec));
        const Got n = next(rd.next, 1028);
        EXPECT_EQ(n.name, "GCOORD");
        EXPECT_EQ(bits_of(n.w), bits_of(after));
    }
};

TEST_F(RoundTrips, ModelDatabase) {
    open_qin();
    const std::vector<Rec> set = record_set();
    write_set(kKinds[0], set, true);
    int in = 1, out = 1, ierr = 0;
    // Input and output are both number 1, so the readers work on the file just written.
    SELECT_RESULT_FILES(in, "TEBRIX", out, "TEBRIX", 0, ierr);
    for (const auto& r : set) {
        SCOPED_TRACE(r.name);
        // The three load records have equal references, so a lookup by reference reaches just the
        // first; they are checked as a chain below.
        if (std::string_view(r.name) == "BELOAD1") continue;
        if (std::string_view(r.name) == "AMATRIX") {
            // The first 1028 words come from GREC73 with 7304, the rest from GREM73 starting at
            // word 1029.
            const Got a = next(GREC73, 1028, "AMATRIX");
            EXPECT_EQ(a.ierr, 7304);
            const Got b = rest(GREM73, "AMATRIX", 3000, 1029, r.refs);
            std::vector<float> all = a.w;
            all.insert(all.end(), b.w.begin(), b.w.end());
            EXPECT_EQ(bits_of(all), bits_of(r.w));
            continue;
        }
        std::vector<float> buf(200);
        int nwg = 0;
        GRES73(r.name, nwg, r.refs, static_cast<int>(r.refs.size()), buf, 200, ierr);
        EXPECT_EQ(ierr, 0);
        // Cuts the 200-word buffer to the words read; the lower bound 0 keeps a negative count
        // from turning into a huge size.
        buf.resize(static_cast<std::size_t>(std::max(nwg, 0)));
        EXPECT_EQ(bits_of(buf), bits_of(r.w));
    }
    // The chained load records: the first by references, the others by the walk.
    const Got first = [&] {
        Got g;
        std::vector<float> buf(20);
        GRES73("BELOAD1", g.nw, std::vector<int>{1, 1}, 2, buf, 20, g.ierr);
        g.w.assign(buf.begin(), buf.begin() + g.nw);
        return g;
    }();
    // 7351 marks a record with another behind it in the chain, 7352 the last. The GRES73 call has
    // to come first, since the two GREC73 calls carry on from the record it found.
    EXPECT_EQ(first.ierr, 7351);
    EXPECT_EQ(bits_of(first.w), bits_of(set[4].w));
    const Got second = next(GREC73, 20, "BELOAD1");
    const Got third = next(GREC73, 20, "BELOAD1");
    EXPECT_EQ(second.ierr, 7351);
    EXPECT_EQ(third.ierr, 7352);
    EXPECT_EQ(bits_of(second.w), bits_of(set[5].w));
    EXPECT_EQ(bits_of(third.w), bits_of(set[6].w));
}

TEST_F(RoundTrips, FormattedFile) {
    Values v;
    const std::vector<float> wide1 = v.fill({6, 1, 1}, 6), wide2 = v.fill({6, 2, 3}, 6);
    const std::vector<float> longrec = v.fill({2052, 1}, 2052), after = v.fill({5, 7}, 5);
    int unit = 41;
    for (const auto& k : kKinds) {
        SCOPED_TRACE(k.label);
        // Drops the groups and file entries of the previous kind, so each implementation starts
        // from empty tables.
        reset_results_tables();
        const std::string file = path("round" + std::to_string(unit) + ".qif");
        ASSERT_EQ(open_sequential(unit, file, true), 0);
        select_sequential_output("FORMATTED", unit);
        const std::vector<Rec> set = record_set();
        write_set(k, set, false);
        int ierr = 0;
        PTAB73("WIDEGRP", std::vector<int>{2, 3, 0}, 202, ierr);
        ASSERT_EQ(ierr, 0);
        ASSERT_EQ(write(k.write, "WIDEGRP", wide1), 0);
        ASSERT_EQ(write(k.write, "WIDEGRP", wide2), 0);
        ASSERT_EQ(write(k.write, "FORMAT16", {2, 16}), 0);
        // PRES73_R leaves the width of a formatted file alone on a FORMAT record, so 16 is set by
        // hand for both writers.
        RESULT_FILE_TABLE.output_entry()->width = 16;   // the copy routine sets the width itself
        ASSERT_EQ(write(k.write, "AMATRIX", longrec), 0);
        ASSERT_EQ(write(k.write, "GCOORD", after), 0);
        ASSERT_EQ(write(k.write, "IEND", {1}), 0);
        fio::close_unit(unit);

        reset_results_tables();
        SET_UP_ARRAY_SLOTS(99);
        open_qin();
        open_input(unit, file, true);
        ++unit;
        names_.clear();
        std::vector<Rec> want = set;
        want.push_back({"WIDEGRP", wide1, {}});
        want.push_back({"WIDEGRP", wide2, {}});
        const std::vector<Rec> got = [&] {
            std::vector<Rec> all;
            for (int n = 0; n < static_cast<int>(want.size()); ++n) {
                // Reads that end with 7354 are skipped and do not count towards the expected
                // records.
                Got g = next(k.read.next, 1028);
                while (g.ierr == 7354) g = next(k.read.next, 1028);
                // Joins a long record until the status is no longer 7304. The 3000 words of
                // AMATRIX arrive as 1028, 1024 and 948.
                while (g.ierr == 7304) {
                    const Got r = rest(k.read.rest, g.name.c_str(), 1024);
                    g.w.insert(g.w.end(), r.w.begin(), r.w.end());
                    g.ierr = r.ierr;
                }
                // The name is kept as a string of its own, because a pointer into g would dangle
                // once g is gone.
                names_.push_back(g.name);
                all.push_back({nullptr, g.w, {}});
            }
            return all;
        }();
        expect_same(want, got);
        // The tables were emptied before reading, so the type 202 can only have come from the
        // file.
        EXPECT_EQ(group("WIDEGRP").NRTAB, 202);
        long_then_next(k.read, longrec, after);
        EXPECT_EQ(next(k.read.next).ierr, 7302);
    }
}

TEST_F(RoundTrips, UnformattedFile) {
    Values v;
    const std::vector<float> longrec = v.fill({2052, 1}, 2052), after = v.fill({5, 7}, 5);
    int unit = 41;
    for (const auto& k : kKinds) {
        SCOPED_TRACE(k.label);
        reset_results_tables();
        const std::string file = path("round" + std::to_string(unit) + ".qiu");
        ASSERT_EQ(open_sequential(unit, file, false), 0);
        select_sequential_output("UNFORMATTED", unit);
        // Comes first because the writer takes the record size, 1024 words, from it. The first
        // read below must still return DATE.
        ASSERT_EQ(write(k.write, "IRECSIZE", {2, 1024, 0, 0}), 0);
        const std::vector<Rec> set = record_set();
        write_set(k, set, false);
        ASSERT_EQ(write(k.write, "AMATRIX", longrec), 0);
        ASSERT_EQ(write(k.write, "GCOORD", after), 0);
        ASSERT_EQ(write(k.write, "IEND", {1, 0, 0, 0}), 0);
        fio::close_unit(unit);

        reset_results_tables();
        open_input(unit, file, false);
        ++unit;
        names_.clear();
        std::vector<Rec> got;
        for (std::size_t n = 0; n < set.size(); ++n) {
            Got g = next(k.read.next, 1028);
            while (g.ierr == 7304) {
                const Got r = rest(k.read.rest, g.name.c_str(), 1024);
                g.w.insert(g.w.end(), r.w.begin(), r.w.end());
                g.ierr = r.ierr;
            }
            names_.push_back(g.name);
            got.push_back({nullptr, g.w, {}});
        }
        expect_same(set, got);
        long_then_next(k.read, longrec, after);
        EXPECT_EQ(next(k.read.next).ierr, 7302);
    }
}

}  // namespace
