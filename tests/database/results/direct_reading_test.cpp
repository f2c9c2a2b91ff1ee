// The readers on the model database: records by references, walks through pointer tables in both
// orders, chains of load records, counts, rewinds, text records, long and double-precision
// records, and damaged tables and records.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "database/results/pointer_tables.hpp"
#include "database/vur/file_catalogue.hpp"
#include "database/vur/md_transfers.hpp"
#include "reader_fixture.hpp"

using namespace results_test;

namespace {

class DirectReaders : public Readers {
protected:
    void SetUp() override {
        Readers::SetUp();
        open_qin();
    }

    // The model database becomes the input as well (pending tables are completed).
    static void select_qin_input() {
        int in = 1, out = 1, ierr = 0;
        SELECT_RESULT_FILES(in, "TEBRIX", out, "TEBRIX", 0, ierr);
        ASSERT_TRUE(CURRENT_INPUT_IS("TEBRIX"));
    }
    static void declare(const char* name, std::vector<int> sizes, int type) {
        sizes.resize(3, 0);
        int ierr = 0;
        PTAB73(name, sizes, type, ierr);
        ASSERT_EQ(ierr, 0) << name;
    }
    static Got res(const char* name, std::vector<int> refs, int nwmax = 1100, int nref = -1) {
        Got g;
        std::vector<float> buf(static_cast<std::size_t>(std::max(nwmax, 0)), -7.0f);
        GRES73(name, g.nw, refs, nref < 0 ? static_cast<int>(refs.size()) : nref, buf, nwmax, g.ierr);
        g.name = name;
        if (g.nw > 0) g.w.assign(buf.begin(), buf.begin() + std::min(g.nw, nwmax));
        return g;
    }
    // Pointer of the record in slot pos of a group's table on the file.
    static int slot(const char* name, int pos) { return md_words(1, group(name).IPTAB + pos, 1)[0]; }
    static void overwrite(int at, float value) { put_md_words(1, at, {bits_of(value)}); }
};

std::vector<std::pair<int, int>> walk(Reader r, const char* name, int n, int& last_status) {
    std::vector<std::pair<int, int>> seen;
    for (int k = 0; k < n; ++k) {
        tuvel::FText<8> cname(name);
        std::vector<float> buf(20);
        int nw = 0, nwmax = 20, ierr = 0;
        r(cname, nw, buf, nwmax, ierr);
        last_status = ierr;
        if (ierr != 0) break;
        seen.emplace_back(static_cast<int>(buf[1]), static_cast<int>(buf[2]));
    }
    return seen;
}

// A 2 x 3 table walked by rows and by columns, its empty slot passed over; after the end 7303,
// then the first record again.
TEST_F(DirectReaders, WalkOrdersOfATwoReferenceTable) {
    declare("BSELL", {2, 3}, 22);
    for (auto [a, b] : std::vector<std::pair<int, int>>{{1, 1}, {1, 3}, {2, 1}, {2, 2}, {2, 3}})
        ASSERT_EQ(put("BSELL", {5, static_cast<float>(a), static_cast<float>(b), 7, 0}), 0);
    select_qin_input();
    using P = std::vector<std::pair<int, int>>;
    for (const auto& reader : kReaders) {
        SCOPED_TRACE(reader.label);
        int ierr = 0, last = 0;
        REWIND_DATA_GROUP("BSELL", 1, ierr);
        ASSERT_EQ(ierr, 0);
        EXPECT_EQ(walk(reader.next, "BSELL", 6, last), (P{{1, 1}, {1, 3}, {2, 1}, {2, 2}, {2, 3}}));
        EXPECT_EQ(last, 7303);
        EXPECT_EQ(walk(reader.next, "BSELL", 1, last), (P{{1, 1}}));
        REWIND_DATA_GROUP("BSELL", 2, ierr);
        EXPECT_EQ(DATA_GROUP_TABLE.default_order, 2);
        EXPECT_EQ(walk(reader.next, "BSELL", 6, last), (P{{1, 1}, {2, 1}, {2, 2}, {1, 3}, {2, 3}}));
        EXPECT_EQ(last, 7303);
        EXPECT_EQ(walk(reader.next, "BSELL", 1, last), (P{{1, 1}}));
    }
}

// Three load records of one identification come as a chain: 7351, 7351, 7352; then the walk goes
// on at the next slot. The count follows the chains.
TEST_F(DirectReaders, ChainedLoadRecords) {
    declare("BNLOAD", {2, 5}, 52);
    for (float v : {1.5f, 2.5f, 3.5f}) ASSERT_EQ(put("BNLOAD", {7, 1, 0, 0, 0, 3, v}), 0);
    ASSERT_EQ(put("BNLOAD", {7, 1, 0, 0, 0, 4, 9.0f}), 0);
    ASSERT_EQ(put("BNLOAD", {7, 2, 0, 0, 0, 1, 8.0f}), 0);
    select_qin_input();
    const Got first = res("BNLOAD", {1, 3});
    EXPECT_EQ(first.ierr, 7351);
    EXPECT_EQ(first.w[6], 1.5f);
    const struct {
        int ierr;
        float v;
    } chain[] = {{7351, 2.5f}, {7352, 3.5f}, {7352, 9.0f}, {7352, 8.0f}};
    for (const auto& c : chain) {
        const Got g = next(GREC73, 100, "BNLOAD");
        EXPECT_EQ(g.ierr, c.ierr);
        ASSERT_EQ(g.nw, 7);
        EXPECT_EQ(g.w[6], c.v);
    }
    EXPECT_EQ(next(GREC73, 100, "BNLOAD").ierr, 7303);
    int nrec = 0, nref = 0, ierr = 0;
    std::vector<int> maxref(3, -1);
    GNRC73("BNLOAD", nrec, maxref, nref, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(nrec, 5);
    EXPECT_EQ(nref, 2);
    EXPECT_EQ(maxref, (std::vector<int>{2, 4, -1}));
}

// One-reference groups: the walk goes on after the record read by its reference; references
// outside, empty slots, missing groups and cut buffers; the trace of the call.
TEST_F(DirectReaders, RecordsByReference) {
    declare("GNODE", {20}, 31);
    for (int n : {2, 5, 9, 17}) ASSERT_EQ(put("GNODE", {5, 100.0f + n, static_cast<float>(n), 6, 0}), 0);
    select_qin_input();
    Got g = res("GNODE", {5});
    EXPECT_EQ(g.ierr, 0);
    EXPECT_EQ(bits_of(g.w), bits_of({5, 105, 5, 6, 0}));
    EXPECT_EQ(next(GREC73, 100, "GNODE").w[2], 9.0f);
    EXPECT_EQ(next(GREC73, 100, "GNODE").w[2], 17.0f);
    EXPECT_EQ(next(GREC73, 100, "GNODE").ierr, 7303);
    EXPECT_EQ(next(GREC73, 100, "GNODE").w[2], 2.0f);

    DATA_GROUP_TABLE.IPRINT = 1;
    iw_lines();
    const struct {
        const char* name;
        std::vector<int> refs;
        int nwmax, nref, ierr;
        std::vector<std::string> lines;
    } cases[] = {
        {"GNODE", {21}, 10, 1, 7305, {"     Reference outside pointer table. IDGR:GNODE    NREF:   1 IREF:      21"}},
        {"GNODE", {0}, 10, 1, 7305, {"     Reference outside pointer table. IDGR:GNODE    NREF:   1 IREF:       0"}},
        {"GNODE", {3}, 10, 1, 7306, {"     Record does not exist. IDGR:GNODE    NREF:   1 IREF:       3"}},
        {"GELMNT1", {1}, 10, 1, 7309, {"     Pointer table does not exist, IDGR:GELMNT1"}},
        {"GNODE", {9, 1}, 10, 2, 0, {"     Wrong number of Reference values. IDGR:GNODE    NIREF:   2 NREF:   1"}},
        {"GNODE", {9}, 3, 1, 7304, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name + std::to_string(c.refs[0]));
        const Got r = res(c.name, c.refs, c.nwmax, c.nref);
        EXPECT_EQ(r.ierr, c.ierr);
        EXPECT_EQ(iw_lines(), c.lines);
    }
    EXPECT_EQ(res("GNODE", {9}, 3).nw, 3);

    DATA_GROUP_TABLE.IPRINT = 4;
    res("GNODE", {17});
    EXPECT_EQ(iw_lines()[0], "     GRES73, IDGR: GNODE         17");
}

// A record found but delivered with no words, and a record whose stored reference is not the
// one asked for, are damaged: -7356 with the pointer, the references and the record's words.
TEST_F(DirectReaders, DamagedRecords) {
    declare("GNODE", {20}, 31);
    ASSERT_EQ(put("GNODE", {5, 117, 17, 6, 0}), 0);
    ASSERT_EQ(put("GNODE", {5, 118, 18, 6, 0}), 0);
    select_qin_input();
    EXPECT_EQ(res("GNODE", {17}, 0).ierr, -7356);
    iw_lines();
    const int p = slot("GNODE", 17);
    overwrite(p + 2, 16.0f);
    EXPECT_EQ(res("GNODE", {17}).ierr, -7356);
    char pointer[64];
    std::snprintf(pointer, sizeof pointer, "     POINTER:%12d NWG:       5", p);
    const std::vector<std::string> lines = {"     Record is empty or destroyed. IDGR:GNODE",
                                            pointer,
                                            "     NREF:   1 IREF:      17",
                                            "     RECORD:  5.0000E+00  1.1700E+02  1.6000E+01  6.0000E+00  0.0000E+00",
                                            " *** ERROR RETURN FROM GRES73, ERROR FLAG = -7356"};
    EXPECT_EQ(iw_lines(), lines);
    // A length word beyond the integers.
    overwrite(slot("GNODE", 18), 3.0e38f);
    EXPECT_EQ(res("GNODE", {18}).ierr, -7356);
}

// GREM73 picks words out of a record by references and position.
TEST_F(DirectReaders, PartsOfRecords) {
    declare("GNODE", {20}, 31);
    ASSERT_EQ(put("GNODE", {5, 1017, 17, 6, 123456}), 0);
    select_qin_input();
    const struct {
        std::vector<int> refs;
        int ipos, nwmax;
        int ierr, nwg;
        std::vector<float> w;
    } cases[] = {{{17}, 2, 1, 7304, 1, {1017}},     {{17}, 4, 10, 0, 2, {6, 123456}},
                 {{17}, 6, 10, 7332, 5, {}},        {{0}, 1, 10, 7305, 0, {}},
                 {{16}, 1, 10, 7306, 0, {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refs[0] * 100 + c.ipos);
        const Got g = rest(GREM73, "GNODE", c.nwmax, c.ipos, c.refs);
        EXPECT_EQ(g.ierr, c.ierr);
        EXPECT_EQ(g.nw, c.nwg);
        if (!c.w.empty()) {
            EXPECT_EQ(bits_of(g.w), bits_of(c.w));
        }
    }
}

// Counts, rewinds and the text records.
TEST_F(DirectReaders, CountsRewindsAndTexts) {
    declare("GCOORD", {5}, 21);
    ASSERT_EQ(put("DATE", date_record()), 0);
    ASSERT_EQ(put("TDNODE", td_record()), 0);
    ASSERT_EQ(put("GNODE", {5, 1, 1, 6, 0}), 0);
    select_qin_input();
    int nrec = -1, nref = -1, ierr = 0;
    std::vector<int> maxref(3, -1);
    GNRC73("GELMNT1", nrec, maxref, nref, ierr);
    EXPECT_EQ(ierr, 7309);
    EXPECT_EQ(nrec, 0);
    EXPECT_EQ(maxref[0], 0);
    GNRC73("DATE", nrec, maxref, nref, ierr);
    EXPECT_EQ(nrec, 1);
    REWIND_DATA_GROUP("GCOORD", 0, ierr);
    EXPECT_EQ(ierr, 7303);

    tuvel::FText<12> tname;
    std::vector<tuvel::FText<72>> text(3);
    int nname = -1, nlin = -1;
    GTXT73("DATE", std::vector<int>{1}, 0, tname, nname, 2, tuvel::TextFields(text), nlin, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(nname, 0);
    ASSERT_EQ(nlin, 2);
    EXPECT_EQ(text[0].trimmed(), date_lines()[0]);
    EXPECT_EQ(text[1].trimmed(), date_lines()[1]);

    GTXT73("TDNODE", std::vector<int>{1}, 1, tname, nname, 3, tuvel::TextFields(text), nlin, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(nname, 1);
    EXPECT_EQ(tname.trimmed(), "NODE NAMES 1");
    ASSERT_EQ(nlin, 2);
    EXPECT_EQ(text[0].trimmed(), "FIRST TEXT LINE 1234");
    EXPECT_EQ(text[1].trimmed(), "SECOND TEXT LINE 567");

    iw_lines();
    GTXT73("GNODE", std::vector<int>{1}, 1, tname, nname, 3, tuvel::TextFields(text), nlin, ierr);
    EXPECT_EQ(ierr, -7301);
    EXPECT_EQ(iw_lines(), (std::vector<std::string>{"     Impossible data group type.",
                                                    " *** ERROR RETURN FROM GTXT73, ERROR FLAG = -7301"}));
}

// A text whose header announces words beyond the record is not unpacked.
TEST_F(DirectReaders, TextBeyondTheRecord) {
    std::vector<float> r = date_record();
    r[0] = 40.0f;   // the record ends inside its second line
    r.resize(40);
    ASSERT_EQ(put("DATE", r), 0);
    select_qin_input();
    tuvel::FText<8> tname;
    std::vector<tuvel::FText<72>> text(4);
    int nname = 0, nlin = 0, ierr = 0;
    GTXT73("DATE", std::vector<int>{1}, 0, tname, nname, 4, tuvel::TextFields(text), nlin, ierr);
    EXPECT_EQ(ierr, -7335);
    EXPECT_EQ(text[0].trimmed(), date_lines()[0]);
    EXPECT_EQ(iw_lines()[0], "     Error decoding Text record, IDGR:DATE");
}

// A record of precision class 2 of 3000 words comes whole through every reader.
TEST_F(DirectReaders, DoublePrecisionRecordInParts) {
    declare("WIDE", {2}, 201);
    std::vector<float> rec(3000);
    rec[0] = 3000.0f;
    rec[1] = 1.0f;
    for (int i = 3; i <= 3000; ++i) rec[static_cast<std::size_t>(i - 1)] = 1.0f / static_cast<float>(i);
    ASSERT_EQ(put("WIDE", rec), 0);
    select_qin_input();
    EXPECT_EQ(bits_of(res("WIDE", {1}, 3000).w), bits_of(rec));
    int ierr = 0;
    REWIND_DATA_GROUP("WIDE", 0, ierr);
    const Got g = next(GREC73_R, 3000, "WIDE");
    EXPECT_EQ(g.ierr, 0);
    EXPECT_EQ(bits_of(g.w), bits_of(rec));
    const Got a = res("WIDE", {1}, 1028);
    EXPECT_EQ(a.ierr, 7304);
    EXPECT_EQ(a.nw, 1028);
    const Got b = rest(GREM73, "WIDE", 3000, 1029, {1});
    EXPECT_EQ(b.nw, 1972);
    std::vector<float> all = a.w;
    all.insert(all.end(), b.w.begin(), b.w.end());
    EXPECT_EQ(bits_of(all), bits_of(rec));
}

// A trace line of each routine at print switch 4.
TEST_F(DirectReaders, TraceLines) {
    declare("GNODE", {20}, 31);
    ASSERT_EQ(put("GNODE", {5, 1017, 17, 6, 0}), 0);
    select_qin_input();
    DATA_GROUP_TABLE.IPRINT = 4;
    iw_lines();
    const auto has = [](const std::vector<std::string>& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    };
    rest(GREM73, "GNODE", 1, 2, {17});
    EXPECT_TRUE(has(iw_lines(), "     GREM73, IDGR: GNODE         17"));
    int nrec = 0, nref = 0, ierr = 0;
    std::vector<int> maxref(3);
    GNRC73("GNODE", nrec, maxref, nref, ierr);
    EXPECT_TRUE(has(iw_lines(), "     GNRC73, IDGR: GNODE    NREC:       1 IREF:      17"));
    next(GREC73, 100, "GNODE");
    EXPECT_TRUE(has(iw_lines(), "     GREC73, IDGR: GNODE"));
    tuvel::FText<8> tname;
    std::vector<tuvel::FText<72>> text(1);
    int nname = 0, nlin = 0;
    GTXT73("DATE", std::vector<int>{1}, 0, tname, nname, 1, tuvel::TextFields(text), nlin, ierr);
    EXPECT_EQ(ierr, 7309);
    EXPECT_TRUE(has(iw_lines(), "     GTXT73, IDGR: DATE           1"));
}

// A chain whose last link leads back to its first record is broken, not endless.
TEST_F(DirectReaders, ChainLinkingBack) {
    declare("BNLOAD", {1, 3}, 52);
    ASSERT_EQ(put("BNLOAD", {7, 1, 0, 0, 0, 3, 1.0f}), 0);
    ASSERT_EQ(put("BNLOAD", {7, 1, 0, 0, 0, 3, 2.0f}), 0);
    select_qin_input();
    const DataGroupEntry g = group("BNLOAD");
    const int first = md_words(1, g.IPTAB + 3, 1)[0];
    const int second = md_words(1, first - 1, 1)[0];
    ASSERT_GT(second, 0);
    put_md_words(1, second - 1, {first});
    alarm(20);
    int nrec = 0, nref = 0, ierr = 0;
    std::vector<int> maxref(3);
    GNRC73("BNLOAD", nrec, maxref, nref, ierr);
    EXPECT_EQ(ierr, -7324);
    EXPECT_EQ(res("BNLOAD", {1, 3}).ierr, 7351);
    EXPECT_EQ(next(GREC73, 100, "BNLOAD").ierr, 7351);
    EXPECT_EQ(next(GREC73, 100, "BNLOAD").ierr, -7324);
}

}  // namespace

namespace {

// A word of a hand-made results data base: an integer, a real or four characters of a text.
struct Word {
    enum Tag { Int, Real, Text } tag;
    std::int32_t bits;
};
Word I(int v) { return {Word::Int, v}; }
Word R(float v) { return {Word::Real, bits_of(v)}; }
std::vector<Word> packed_name(const std::string& text) {
    std::vector<float> p = packed(text);
    std::vector<Word> w{I(bits_of(p[0]))};
    for (std::size_t k = 1; k < p.size(); ++k) w.push_back({Word::Text, bits_of(p[k])});
    return w;
}
void add(std::vector<Word>& list, std::initializer_list<std::vector<Word>> parts) {
    for (const auto& p : parts) list.insert(list.end(), p.begin(), p.end());
}

// The words in the machine's byte order or in the other one: numbers byte-reversed, texts kept
// in text order.
void write_words(const std::string& file, const std::vector<Word>& list, bool swapped) {
    std::string bytes;
    for (const Word& w : list) {
        char b[4];
        std::memcpy(b, &w.bits, 4);
        if (swapped && w.tag != Word::Text) std::swap(b[0], b[3]), std::swap(b[1], b[2]);
        bytes.append(b, 4);
    }
    fio_test::spit(file, bytes);
}

// Superelement 1 with "DATE" (two lines), "GNODE" (two records) and "BNLOAD" (a chain of two):
// the control records from word 1, the directory and the groups from word 1025.
std::vector<Word> superelement_words(int second_line_header) {
    std::vector<Word> w;
    add(w, {packed_name("TEBRIX"), {I(5), I(1136), I(1), I(1), I(0)}});
    add(w, {packed_name("RESULTS"), {I(5), I(1), I(1025), I(0), I(0)}});
    add(w, {packed_name("IEND"), {I(5), I(0), I(0), I(0), I(0)}});
    w.resize(1024, I(0));
    add(w, {packed_name("PTAB"), {I(5), I(1), I(1032), I(3), I(3)}, {I(1), I(1036), I(1088), I(1109)}});
    add(w, {packed_name("DATE"), {I(5), I(40), I(1043), I(1), I(1)}, {I(0), I(1045)}});
    add(w, {{R(43), R(1), R(0), R(2), R(72)}});
    for (const char* line : {"FIRST LINE OF A DATE ON A FILE OF THE OTHER BYTE ORDER", "SECOND LINE"}) {
        std::vector<Word> p = packed_name(pad72(line));
        if (std::string(line) == "SECOND LINE") p[0] = I(second_line_header);
        add(w, {p});
    }
    add(w, {packed_name("GNODE"), {I(5), I(31), I(1096), I(2), I(2)}, {I(0), I(1099), I(1104)}});
    add(w, {{R(5), R(101), R(1), R(6), R(0)}, {R(5), R(102), R(2), R(6), R(123456)}});
    add(w, {packed_name("BNLOAD"), {I(5), I(52), I(1117), I(100002), I(100002)}, {I(0), I(0), I(1121)}});
    add(w, {{I(1129)}, {R(7), R(1), R(0), R(0), R(0), R(2), R(3.5f)}});
    add(w, {{I(0)}, {R(7), R(1), R(0), R(0), R(0), R(2), R(4.5f)}});
    return w;
}

class ByteOrder : public DirectReaders {
protected:
    // Opens file name as MD-file 1 with the status and selects its superelement.
    void open_superelement(const std::string& name, const char* status) {
        reset_results_tables();
        SET_UP_ARRAY_SLOTS(99);
        tuvel::FText<8> cstat(status);
        OPEN73(1, dir.file(""), name, ".QIN", cstat);
        ASSERT_EQ(cstat.trimmed(), "RESULTS");
        int iref = 0, ierr = 0;
        CSEL73(iref, ierr);
        ASSERT_EQ(ierr, 0);
        ASSERT_EQ(iref, 1);
    }
    // What the readers give of the superelement, as words and texts.
    std::vector<std::string> readings() {
        std::vector<std::string> out;
        const auto show = [&](const Got& g) {
            std::string s = g.name + " " + std::to_string(g.ierr) + ":";
            for (int b : bits_of(g.w)) s += " " + std::to_string(b);
            out.push_back(s);
        };
        show(res("DATE", {1}));
        show(res("GNODE", {2}));
        show(res("BNLOAD", {1, 2}));
        show(next(GREC73, 100, "BNLOAD"));
        int ierr = 0;
        REWIND_DATA_GROUP("GNODE", 0, ierr);
        show(next(GREC73, 100, "GNODE"));
        for (const char* g : {"DATE", "GNODE", "BNLOAD"}) {
            int nrec = 0, nref = 0;
            std::vector<int> maxref(3);
            GNRC73(g, nrec, maxref, nref, ierr);
            out.push_back(std::string(g) + " " + std::to_string(nrec) + " " + std::to_string(maxref[0]) + " " +
                          std::to_string(maxref[1]));
        }
        tuvel::FText<8> tname;
        std::vector<tuvel::FText<72>> text(2);
        int nname = 0, nlin = 0;
        GTXT73("DATE", std::vector<int>{1}, 0, tname, nname, 2, tuvel::TextFields(text), nlin, ierr);
        out.push_back(std::to_string(ierr) + " " + text[0].trimmed() + "|" + text[1].trimmed());
        return out;
    }
};

// A data base written in the other byte order reads as the same data base in the machine's.
TEST_F(ByteOrder, SwappedFileReadsAsTheNativeOne) {
    write_words(path("native.QIN"), superelement_words(18451), false);
    write_words(path("swapped.QIN"), superelement_words(18451), true);
    open_superelement("native", "READ");
    const std::vector<std::string> native = readings();
    EXPECT_EQ(native[2].substr(0, 12), "BNLOAD 7351:");
    EXPECT_EQ(native[3].substr(0, 12), "BNLOAD 7352:");
    EXPECT_EQ(native[8], "0 FIRST LINE OF A DATE ON A FILE OF THE OTHER BYTE ORDER|SECOND LINE");
    EXPECT_EQ(native[7], "BNLOAD 2 1 2");

    for (const char* status : {"READ", "OLD"}) {
        SCOPED_TRACE(status);
        iw_lines();
        open_superelement("swapped", status);
        EXPECT_EQ(FILE_SWAP_FLAG(0, 1), 2);
        if (std::string(status) == "OLD") {
            const std::string log = take_iw();
            EXPECT_NE(log.find("Only Reading is allowed from existing file"), std::string::npos);
        }
        EXPECT_EQ(readings(), native);
    }
}

// A text that counts no words ends the repair of the record's texts; the record comes whole.
TEST_F(ByteOrder, TextCountingNoWordsEndsTheRepair) {
    write_words(path("broken.QIN"), superelement_words(0), true);
    open_superelement("broken", "READ");
    const Got g = res("DATE", {1});
    EXPECT_EQ(g.ierr, 0);
    ASSERT_EQ(g.nw, 43);
    std::string first(72, ' ');
    int nchar = 0, nword = 0;
    std::vector<int> words = bits_of(std::vector<float>(g.w.begin() + 5, g.w.begin() + 24));
    PACK_TEXT_WORDS(first, nchar, words, nword, 2);
    EXPECT_EQ(tuvel::FText<72>(first).trimmed(), "FIRST LINE OF A DATE ON A FILE OF THE OTHER BYTE ORDER");
    EXPECT_EQ(bits_of(g.w[24]), 0);
}

}  // namespace
