// The record extenders: records grown and rewritten on a direct-access results file, and
// continuations on sequential files against the records gfortran writes.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "database/results/pointer_tables.hpp"
#include "database/results/record_extenders.hpp"
#include "database/results/record_writers.hpp"
#include "database/vur/cd_arrays.hpp"
#include "record_fixture.hpp"

using namespace results_test;

namespace {

using Extender = void (*)(std::string_view, int, std::span<const int>, int, int, std::span<const float>, int&, int&);

std::vector<int> bits(const std::vector<float>& v) {
    std::vector<int> w(v.size());
    std::memcpy(w.data(), v.data(), v.size() * 4);
    return w;
}

int extend(Extender e, const char* name, int NW, std::vector<int> refs, int IPREC, const std::vector<float>& buf,
           int* NWMAX = nullptr) {
    int nwmax = NWMAX ? *NWMAX : static_cast<int>(buf.size()), ierr = -99;
    e(name, NW, refs, static_cast<int>(refs.size()), IPREC, buf, nwmax, ierr);
    if (NWMAX) *NWMAX = nwmax;
    return ierr;
}

int put(const char* name, std::vector<float> rec, int NWMAX = -1) {
    int nwmax = NWMAX < 0 ? static_cast<int>(rec.size()) : NWMAX, ierr = -99;
    PRES73(name, static_cast<int>(rec.size()), rec, nwmax, ierr);
    return ierr;
}

class DirectExtenders : public StartedLayer {
protected:
    static constexpr int F = 2;
    void SetUp() override {
        StartedLayer::SetUp();
        ASSERT_EQ(select_output(F), 0);
    }
    static int md_word(int at) { return md_words(F, at, 1)[0]; }
    // A one-reference group "GNODE" sized 10 with a 10-word record at reference 5.
    static std::vector<float> gnode_record() {
        std::vector<float> r(10);
        for (int i = 0; i < 10; ++i) r[static_cast<std::size_t>(i)] = 0.5f * static_cast<float>(i);
        r[0] = 10.0f;
        r[2] = 5.0f;
        return r;
    }
    void sized_gnode() {
        int ierr = 0;
        const int s[3] = {10, 0, 0};
        PTAB73("GNODE", s, 31, ierr);
        ASSERT_EQ(ierr, 0);
        ASSERT_EQ(put("GNODE", gnode_record()), 0);
    }
};

// A 10-word record grown to 14 words: new space, word 1 the new length, the old words copied,
// the new words from RBUF; the old space goes back to the account.
TEST_F(DirectExtenders, GrowingARecordMovesIt) {
    for (Extender e : {PREM73, PREM73_R}) {
        DATA_GROUP_TABLE.reset();
        sized_gnode();
        const DataGroupEntry g = group("GNODE");
        const int old = md_word(g.IPTAB + 5);
        const std::vector<float> more{21.0f, 22.0f, 23.0f, -0.0f};
        ASSERT_EQ(extend(e, "GNODE", 14, {5}, 11, more), 0);
        const int moved = md_word(g.IPTAB + 5);
        EXPECT_NE(moved, old);
        std::vector<float> want = gnode_record();
        want[0] = 14.0f;
        want.insert(want.end(), more.begin(), more.end());
        EXPECT_EQ(md_words(F, moved, 14), bits(want));
        // The old words are free again: a record of their size takes them.
        ASSERT_EQ(put("GNODE", {10.0f, 0.0f, 6.0f, 0, 0, 0, 0, 0, 0, 0}), 0);
        EXPECT_EQ(md_word(g.IPTAB + 6), old);
    }
}

// Rewriting in place, cut by the buffer; positions outside the record; loads cannot grow.
TEST_F(DirectExtenders, RewriteCutAndRefusals) {
    std::vector<float> rec(12, 1.0f);
    rec[0] = 12.0f;
    rec[2] = 3.0f;
    ASSERT_EQ(put("GNODE", rec), 0);
    const DataGroupEntry g = group("GNODE");
    std::vector<float> buf(8);
    for (int i = 0; i < 8; ++i) buf[static_cast<std::size_t>(i)] = 100.0f + static_cast<float>(i);
    buf[0] = 12.0f;   // the length word rewritten as it stands
    int nwmax = 8;
    EXPECT_EQ(extend(PREM73, "GNODE", 12, {3}, 1, buf, &nwmax), 7304);
    EXPECT_EQ(nwmax, 8);
    int ip = g.IPTAB + 3;
    int p[1];
    NCDR01(g.IATAB, ip, 1, p);
    std::vector<float> want = buf;
    want.insert(want.end(), rec.begin() + 8, rec.end());
    EXPECT_EQ(md_words(F, p[0], 12), bits(want));

    DATA_GROUP_TABLE.IPRINT = 1;
    iw_lines();
    EXPECT_EQ(extend(PREM73, "GNODE", 12, {3}, 13, buf), 7332);
    auto lines = iw_lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "     Pointer is outside record size. IDGR:GNODE    NIREF:       1 IREF:       3");
    EXPECT_EQ(lines[1], std::string(36, ' ') + " IPREC:      13 NREC:       8 NWR:       12");
    EXPECT_EQ(extend(PREM73, "GNODE", 12, {3}, 0, buf), 7332);
    DATA_GROUP_TABLE.IPRINT = 0;

    ASSERT_EQ(put("BNLOAD", {6.0f, 1.0f, 0, 0, 0, 4.0f}), 0);
    iw_lines();
    EXPECT_EQ(extend(PREM73, "BNLOAD", 9, {1, 4}, 1, buf), -7353);
    lines = iw_lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "     Data group type 5. IDGR: BNLOAD   cannot be extended by PREM73");
    EXPECT_EQ(lines[1], std::string(24, ' ') + "NWR:        6 NWG:        9");
    EXPECT_EQ(lines[2], " *** ERROR RETURN FROM PREM73, ERROR FLAG = -7353");
    const DataGroupEntry l = group("BNLOAD");
    int lp = l.IPSEQ, load[1];
    NCDR01(l.IATAB, lp, 1, load);
    EXPECT_EQ(md_words(F, load[0], 6), bits({6.0f, 1.0f, 0, 0, 0, 4.0f})) << "nothing changed";

    EXPECT_EQ(extend(PREM73, "NOGROUP", 4, {1}, 1, buf), 7309);
    EXPECT_EQ(iw_lines()[0], "     Pointer table does not exist, IDGR:NOGROUP");
    int n = 8, ierr = 0;
    const int r4[4] = {1, 1, 1, 1};
    PREM73("GNODE", 4, r4, 4, 1, buf, n, ierr);
    EXPECT_EQ(ierr, -7338);
    EXPECT_EQ(iw_lines()[0], "     Wrong number of Reference values.");
}

// Temporary tables: without references the record at IDSEQ, with two or three the record last
// written.
TEST_F(DirectExtenders, TemporaryTablesReachTheLastRecord) {
    ASSERT_EQ(put("CPDATA", {3.0f, 1.0f, 1.0f}), 0);
    ASSERT_EQ(put("CPDATA", {3.0f, 2.0f, 2.0f}), 0);
    ASSERT_EQ(put("BSELL", {5.0f, 1.0f, 1.0f, 0, 0}), 0);
    ASSERT_EQ(put("BSELL", {5.0f, 2.0f, 7.0f, 0, 0}), 0);
    const std::vector<float> one{-9.0f};
    ASSERT_EQ(extend(PREM73, "CPDATA", 3, {}, 3, one), 0);
    ASSERT_EQ(extend(PREM73, "BSELL", 5, {1, 1}, 5, one), 0);
    const DataGroupEntry c = group("CPDATA");
    const DataGroupEntry b = group("BSELL");
    int ip = c.IPTAB + 2, pc[1], pb[2];
    NCDR01(c.IATAB, ip, 1, pc);
    ip = b.IPTAB + 1;
    NCDR01(b.IATAB, ip, 2, pb);
    EXPECT_EQ(md_words(F, pc[0], 3), bits({3.0f, 2.0f, -9.0f}));
    EXPECT_EQ(md_words(F, pb[1], 5), bits({5.0f, 2.0f, 7.0f, 0.0f, -9.0f}));
    EXPECT_EQ(md_words(F, pb[0], 5), bits({5.0f, 1.0f, 1.0f, 0.0f, 0.0f}));
}

// Where the two extenders part: references below 1 or outside a table of two references, and
// an empty slot.
TEST_F(DirectExtenders, WhereTheTwoExtendersDiffer) {
    int ierr = 0;
    const int s2[3] = {2, 2, 0};
    PTAB73("BSELL", s2, 22, ierr);
    ASSERT_EQ(ierr, 0);
    const std::vector<float> buf{5.0f, 3.0f, 4.0f, 0.25f, 0.5f};

    EXPECT_EQ(extend(PREM73_R, "BSELL", 5, {3, 4}, 1, buf), 7305);
    EXPECT_EQ(group("BSELL").NWALL, 2) << "not extended";
    EXPECT_EQ(extend(PREM73, "BSELL", 5, {3, 4}, 1, buf), 7305);
    const DataGroupEntry g = group("BSELL");
    EXPECT_EQ(g.NWALL, 3);
    EXPECT_EQ(g.NWALL2, 4);
    const int p = md_word(g.IPTAB + (3 - 1) * 4 + 4);
    ASSERT_GT(p, 0);
    EXPECT_EQ(md_words(F, p, 5), bits(buf)) << "a new record of NW words in the empty slot";

    EXPECT_EQ(extend(PREM73_R, "BSELL", 5, {1, 1}, 1, buf), 7306);
    EXPECT_EQ(md_word(g.IPTAB + 1), 0);

    iw_lines();
    EXPECT_EQ(extend(PREM73_R, "BSELL", 5, {0, 1}, 1, buf), 7305);
    EXPECT_EQ(extend(PREM73, "BSELL", 5, {0, 1}, 1, buf), -7336);
    const auto lines = iw_lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "     Reference is zero or negative. IDGR:BSELL     NREF:       2  IREF:       0       1");
}

class SequentialExtenders : public ResultsLayer {};

// Continuations on a formatted file: numbers cut to whole lines when the buffer is not larger
// than NW, and a cut text record continued line by line from the kept state.
TEST_F(SequentialExtenders, FormattedContinuationsAreGfortransLines) {
    for (Extender e : {PREM73, PREM73_R}) {
        const std::string path = dir.file("e.qif");
        ASSERT_EQ(open_sequential(44, path, true), 0);
        RESULT_FILE_TABLE.reset();
        select_sequential_output("FORMATTED", 44);
        int nwmax = 6;
        const std::vector<float> r = r10();
        const std::vector<float> six(r.begin(), r.begin() + 6);
        EXPECT_EQ(extend(e, "GCOORD", 6, {}, 1, six, &nwmax), 7304);
        EXPECT_EQ(nwmax, 4);
        ASSERT_EQ(put("TEXT", text_record(), 30), 7304);
        nwmax = 40;
        EXPECT_EQ(extend(e, "TEXT", 76, {}, 1, text_lines(2, 5), &nwmax), 7304);
        EXPECT_EQ(nwmax, 38);
        EXPECT_EQ(RESULT_FILE_TABLE.entry(2).held(3), 4.0f);
        EXPECT_EQ(RESULT_FILE_TABLE.entry(2).held(4), 5.0f);
        EXPECT_EQ(extend(e, "TEXT", 38, {}, 1, text_lines(4, 5)), 0);
        EXPECT_EQ(extend(e, "TEXT", 38, {}, 1, text_lines(4, 5)), 0) << "nothing left";
        nwmax = 4;
        EXPECT_EQ(extend(e, "GCOORD", 0, {}, 1, six, &nwmax), 0) << "no empty line";
        fio::close_unit(44);
        EXPECT_EQ(fio_test::slurp(path), fio_test::slurp(GOLDEN + "extend.qif"));
    }
}

TEST_F(SequentialExtenders, UnformattedContinuationsAreGfortransRecords) {
    std::vector<float> e2500(2500);
    for (int i = 1; i <= 2500; ++i) e2500[static_cast<std::size_t>(i - 1)] = 0.5f * static_cast<float>(i);
    for (Extender e : {PREM73, PREM73_R}) {
        const std::string path = dir.file("e.qiu");
        ASSERT_EQ(open_sequential(45, path, false), 0);
        RESULT_FILE_TABLE.reset();
        select_sequential_output("UNFORMATTED", 45);
        RESULT_FILE_TABLE.entry(1).record_size = 0;
        ASSERT_EQ(put("IRECSIZE", {2.0f, 1024.0f, 0.0f, 0.0f}), 0);
        // Six words of a class-2 record from an array of exactly six: the last group is padded
        // in a buffer of the writer's own.
        const std::vector<float> r = r10();
        const std::vector<float> six(r.begin(), r.begin() + 6);
        EXPECT_EQ(extend(e, "GCOORD", 6, {}, 1, six), 0);
        EXPECT_EQ(extend(e, "CPDATA", 2500, {}, 1, e2500), 0);
        int nwmax = 2000;
        EXPECT_EQ(extend(e, "CPDATA", 2500, {}, 1, e2500, &nwmax), 7304);
        EXPECT_EQ(nwmax, 1024);
        ASSERT_EQ(put("TEXT", text_record(), 30), 7304);
        nwmax = 40;
        EXPECT_EQ(extend(e, "TEXT", 76, {}, 1, text_lines(2, 5), &nwmax), 7304);
        EXPECT_EQ(nwmax, 38);
        EXPECT_EQ(extend(e, "TEXT", 38, {}, 1, text_lines(4, 5)), 0);
        EXPECT_EQ(extend(e, "TEXT", 38, {}, 1, text_lines(4, 5)), 0);
        EXPECT_EQ(extend(e, "CPDATA", 0, {}, 1, e2500), 0) << "no empty record";
        fio::close_unit(45);
        EXPECT_EQ(fio_test::slurp(path), fio_test::slurp(GOLDEN + "extend.qiu"));
    }
}

// Continuations refused: a width without a number edit, "IRECSIZE", no record size, a failed
// write, and a file of no known kind.
TEST_F(SequentialExtenders, RefusedContinuations) {
    const std::vector<float> buf{1.0f, 2.0f, 3.0f, 4.0f, 5.0f};
    struct Case {
        const char* label;
        const char* kind;
        const char* name;
        int width, record_size;
        const char* action;
        int status;
        const char* message;
    } cases[] = {
        {"width 20", "FORMATTED", "GCOORD", 20, 0, "", -7316, "     Error writing to formatted results file."},
        {"IRECSIZE", "UNFORMATTED", "IRECSIZE", 0, 1024, "", -7339, "     Impossible data group type. IDGR: IRECSIZE"},
        {"no record size", "UNFORMATTED", "CPDATA", 0, 0, "", -7317, "     Error writing to unformatted results file."},
        {"formatted READ unit", "FORMATTED", "GCOORD", 0, 0, "READ", -7316, "     Error writing to formatted results file."},
        {"unknown kind", "ODD", "GCOORD", 0, 0, "", -7308, "     Impossible file type for operation. ODD"},
    };
    int unit = 80;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        ++unit;
        const bool formatted = std::string_view(c.kind) != "UNFORMATTED";
        const std::string path = dir.file("x" + std::to_string(unit));
        ASSERT_EQ(open_sequential(unit, path, formatted), 0);
        if (*c.action) {
            fio::close_unit(unit);
            fio::OpenOptions o;
            o.file = path;
            o.status = "OLD";
            o.action = c.action;
            ASSERT_EQ(fio::open_unit(unit, o), 0);
        }
        RESULT_FILE_TABLE.reset();
        select_sequential_output(c.kind, unit);
        RESULT_FILE_TABLE.entry(1).width = c.width;
        RESULT_FILE_TABLE.entry(1).record_size = c.record_size;
        iw_lines();
        EXPECT_EQ(extend(PREM73, c.name, 5, {}, 1, buf), c.status);
        fio::close_unit(unit);
        EXPECT_EQ(fio_test::slurp(path), "");
        const auto lines = iw_lines();
        ASSERT_FALSE(lines.empty());
        EXPECT_EQ(lines[0], c.message);
        if (*c.action) {
            EXPECT_EQ(lines[1], "     Fortran I/O Status value:    47");
        }
        EXPECT_EQ(lines.back().substr(0, 43), " *** ERROR RETURN FROM PREM73, ERROR FLAG =");
    }
}

}  // namespace

namespace {

// One unformatted record as gfortran frames it: the byte count before and after the bytes.
std::string framed(const std::string& bytes) {
    const int n = static_cast<int>(bytes.size());
    std::string count(4, '\0');
    std::memcpy(count.data(), &n, 4);
    return count + bytes + count;
}

// A TD record cut on an unformatted file keeps its characters per text line, and the
// continuation writes its further lines as records of that many characters.
TEST_F(SequentialExtenders, CutTdRecordContinuesWithItsLineLength) {
    const std::string path = dir.file("td.qiu");
    ASSERT_EQ(open_sequential(46, path, false), 0);
    select_sequential_output("UNFORMATTED", 46);
    std::vector<float> td = td_record();   // name line at 5-8, text lines at 9-14 and 15-20
    int nwmax = 16, ierr = 0;
    PRES73("TDNODE", 20, td, nwmax, ierr);
    EXPECT_EQ(ierr, 7304);
    EXPECT_EQ(nwmax, 14);
    EXPECT_EQ(RESULT_FILE_TABLE.entry(2).held(2), 20.0f);
    EXPECT_EQ(RESULT_FILE_TABLE.entry(2).held(3), 2.0f);
    EXPECT_EQ(RESULT_FILE_TABLE.entry(2).held(4), 2.0f);
    const std::vector<float> rest(td.begin() + 14, td.end());
    EXPECT_EQ(extend(PREM73, "TDNODE", 6, {}, 1, rest), 0);
    fio::close_unit(46);
    const std::string all = fio_test::slurp(path);
    const std::string tail = framed("NODE NAMES 1") + framed("FIRST TEXT LINE 1234") + framed("SECOND TEXT LINE 567");
    ASSERT_GE(all.size(), tail.size());
    EXPECT_EQ(all.substr(all.size() - tail.size()), tail);
}

// A chain of load records that leads back on itself is caught by counting its links.
TEST_F(DirectExtenders, LoadChainThatLoopsIsAnError) {
    int ierr = 0;
    const int s[3] = {2, 5, 0};
    PTAB73("BNLOAD", s, 52, ierr);
    ASSERT_EQ(ierr, 0);
    const std::vector<float> load{6.0f, 1.0f, 0, 0, 0, 2.0f};
    ASSERT_EQ(put("BNLOAD", load), 0);
    ASSERT_EQ(put("BNLOAD", load), 0);
    const DataGroupEntry g = group("BNLOAD");
    const int first = md_word(g.IPTAB + 2);
    const int second = md_word(first - 1);
    put_md_words(F, second - 1, {first});   // the last link back to the first record
    iw_lines();
    EXPECT_EQ(put("BNLOAD", load), -7399);
    EXPECT_EQ(iw_lines()[0], "     Error in chaining of records. IDGR:BNLOAD");
}

}  // namespace
