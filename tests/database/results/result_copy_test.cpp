// Copying results files: an interface-file model into a direct-access database and back out into
// formatted and unformatted interface files, read back record by record and compared bit for bit
// with what the model file itself reads as.
#include "database/results/result_copy.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "database/results/record_readers.hpp"
#include "database/results/superelement_directory.hpp"
#include "database/vur/matrix_routines.hpp"
#include "results_fixture.hpp"

namespace {

using results_test::lines_of;
using results_test::StartedLayer;

// Runs MRES73 copies between a direct-access database and formatted or unformatted sequential
// files, then reads the results back and compares names and float bits. A test opens its units,
// makes them the current input and output with select, picks a superelement with CSEL73 when the
// input is the database, and then calls copy. The units are closed before the output is looked at,
// either as raw text and bytes or record by record through read_all. That order matters because
// the current files and the data groups live in global tables which these calls share instead of
// taking them as arguments.
struct Rec {
    std::string name;
    std::vector<float> w;
};

// Compares bytes, not values, so 0.0 and -0.0 count as different and a NaN equals its own copy.
// The sizes are compared first, which keeps memcmp inside both arrays.
bool same_bits(const std::vector<float>& a, const std::vector<float>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(float)) == 0;
}

// The values of the two long records of the model file, references 1 and 2.
std::vector<float> long_record(int ref, int n) {
    // Word 1 holds the record's own length and word 2 its reference, so n must be at least 2. The
    // rest depends on position and reference, which makes a lost, shifted or swapped part show up:
    // for reference 1, word 3 is (1.11 - 500) / 7, about -71.27, and for reference 2 it is twice
    // that.
    std::vector<float> v(static_cast<std::size_t>(n));
    v[0] = static_cast<float>(n);
    v[1] = static_cast<float>(ref);
    for (int i = 3; i <= n; ++i) v[static_cast<std::size_t>(i - 1)] = (static_cast<float>(i) * 0.37f - 500.0f) / 7.0f * ref;
    return v;
}

// The lines of a length-prefixed record as an interface file holds them, numbers in %16.8E.
std::string record_lines(const char* name, const std::vector<float>& v) {
    std::string out;
    char num[32];
    for (std::size_t i = 0; i < v.size(); ++i) {
        // Four values go on a line behind an eight-character head: the name on the first line,
        // blanks on the others. Five values thus give two lines, the second with eight blanks and
        // one number.
        if (i % 4 == 0) {
            if (i > 0) out += "\n";
            char head[16];
            std::snprintf(head, sizeof head, "%-8s", i == 0 ? name : "");
            out += head;
        }
        // Nine significant digits are enough for a float to go through text and come back with the
        // same bits, which the bit comparisons of the tests rely on.
        std::snprintf(num, sizeof num, "%16.8E", static_cast<double>(v[i]));
        out += num;
    }
    return out + "\n";
}

std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// The records of an unformatted sequential file, each as its bytes.
std::vector<std::string> unformatted_records(const std::string& path) {
    const std::string all = slurp(path);
    std::vector<std::string> recs;
    std::size_t p = 0;
    // Each record is framed by a four-byte length before and after its data, so 24 bytes of data
    // take 32 bytes of file. The closing length is stepped over without being compared.
    while (p + 4 <= all.size()) {
        int32_t n = 0;
        std::memcpy(&n, all.data() + p, 4);
        // A negative length or a frame that runs past the end of the file stops the walk, and the
        // records found up to there are returned.
        if (n < 0 || p + 8 + static_cast<std::size_t>(n) > all.size()) break;
        recs.push_back(all.substr(p + 4, static_cast<std::size_t>(n)));
        p += 8 + static_cast<std::size_t>(n);
    }
    return recs;
}

std::string name_and_values(const char* name, std::vector<float> v) {
    std::string r(name);
    // The name field is exactly eight bytes, blank filled, with the raw floats directly behind it.
    // A name and four values therefore make a record of 24 bytes.
    r.resize(8, ' ');
    r.append(reinterpret_cast<const char*>(v.data()), v.size() * 4);
    return r;
}

class Copy : public StartedLayer {
protected:
    std::string model;   // the model file of the test

    void SetUp() override {
        StartedLayer::SetUp();
        // These two blocks are global, so without the reset a test would start with the copy and
        // split state that the test before it left behind.
        RESULT_COPY_STATE = ResultCopyState{};
        SPLIT_MODE_STATE = SplitModeState{};
        model = dir.file("T1.FEM");
        std::string text = slurp(std::string(TUVEL_TEST_DATA_DIR) + "/database/results/data/copy_model.fem");
        // Both records are longer than the 1200-word buffer of read_all, so reading them back also
        // exercises the continuation reads.
        text += record_lines("AMATRIX", long_record(1, 3000));
        text += record_lines("AMATRIX", long_record(2, 2052));
        text += record_lines("IEND", {0.0f});
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before a test opens it on a unit.
        std::ofstream(model) << text;
    }
    void TearDown() override {
        // Closes what a test left open when an assertion ended it early. The list keeps units that
        // were closed before and may hold one twice, so some are closed here a second time.
        for (int u : units) fio::close_unit(u);
        StartedLayer::TearDown();
    }

    std::vector<int> units;
    int open_file(int unit, const std::string& path, bool formatted, const char* status = "OLD", const char* action = "") {
        fio::OpenOptions o;
        o.file = path;
        o.status = status;
        o.form = formatted ? "FORMATTED" : "UNFORMATTED";
        o.action = action;
        // The unit is noted before the open is tried, so TearDown handles it even when the open
        // fails.
        units.push_back(unit);
        return fio::open_unit(unit, o);
    }

    // The file numbers are taken by value because the call wants variables it can write to. What
    // it writes there stays in this wrapper, and the caller gets just the status.
    static int select(int in, const char* ckin, int out, const char* ckout) {
        int ierr = 0;
        SELECT_RESULT_FILES(in, ckin, out, ckout, 0, ierr);
        return ierr;
    }
    // Returns the status of MRES73. The tests here expect 0 from a complete copy into a sequential
    // file, but 7301 from one into a database.
    static int copy(int iopt) {
        int ierr = 0;
        MRES73(iopt, ierr);
        return ierr;
    }

    // Every record of the current (sequential) input, long ones continued; the end status.
    static std::vector<Rec> read_all(int& status) {
        std::vector<Rec> out;
        std::vector<float> buf(1200);
        // The limit keeps a reader that reports no end from hanging the test. Running into it
        // gives status 0, which fails the callers that expect 7301 or 7302.
        for (int hops = 0; hops < 100000; ++hops) {
            tuvel::FText<8> name;
            int nw = 0, nwmax = static_cast<int>(buf.size()), st = 0;
            GREC73(name, nw, buf, nwmax, st);
            // 7304, 7309 and 7331 still deliver a record. Another nonzero status, the normal end
            // of the file included, finishes the list and is handed to the caller.
            if (st != 0 && st != 7304 && st != 7309 && st != 7331) {
                status = st;
                return out;
            }
            // The word count can be larger than what the buffer took, as for a record cut with
            // 7304, so the smaller of the two limits the copy.
            Rec r{name.trimmed(), std::vector<float>(buf.begin(), buf.begin() + std::min(nw, nwmax))};
            // Fetches the rest of a cut record piece by piece. Start words count from 1, so with
            // full buffers of 1200 words a record of 3000 is read from words 1, 1201 and 2401, the
            // last piece giving 600. The limit is set again before each call because it is passed
            // as a variable.
            while (st == 7304) {
                int nwg = static_cast<int>(r.w.size());
                const int ref[1] = {0};
                nwmax = static_cast<int>(buf.size());
                GREM73(r.name, nwg, ref, 0, static_cast<int>(r.w.size()) + 1, buf, nwmax, st);
                r.w.insert(r.w.end(), buf.begin(), buf.begin() + std::min(nwg, nwmax));
            }
            out.push_back(r);
        }
        status = 0;
        return out;
    }

    // What the model file reads as, grouped by name in the order the names first come.
    std::vector<Rec> model_records_by_group() {
        EXPECT_EQ(open_file(30, model, true), 0);
        EXPECT_EQ(select(30, "FORMATTED", 0, "NONE"), 0);
        int status = 0;
        const std::vector<Rec> recs = read_all(status);
        EXPECT_EQ(status, 7301);
        fio::close_unit(30);
        // A database hands its records out group by group, so the sequential order of the model
        // has to be regrouped before the two can be compared. The map alone would sort the names
        // alphabetically; this list keeps the order of first appearance. GNODE, GCOORD, GNODE
        // becomes GNODE, GNODE, GCOORD.
        std::vector<std::string> order;
        std::map<std::string, std::vector<Rec>> by;
        for (const Rec& r : recs) {
            if (!by.count(r.name)) order.push_back(r.name);
            by[r.name].push_back(r);
        }
        std::vector<Rec> out;
        for (const std::string& n : order) out.insert(out.end(), by[n].begin(), by[n].end());
        return out;
    }

    static void expect_same_records(const std::vector<Rec>& got, const std::vector<Rec>& want) {
        // A different count stops here, before the loop could index past the shorter list. The
        // assertion leaves this helper, while the calling test goes on.
        ASSERT_EQ(got.size(), want.size());
        for (std::size_t i = 0; i < want.size(); ++i) {
            EXPECT_EQ(got[i].name, want[i].name) << i;
            EXPECT_TRUE(same_bits(got[i].w, want[i].w)) << i << " " << want[i].name << " words " << got[i].w.size() << " / "
                                                         << want[i].w.size();
        }
    }

    // The model file copied into a new QIN file on MD-file 1 and saved as superelement 1.
    void model_into_qin(int iopt = 1) {
        // The variable carries the request in and the outcome back: "NEW" becomes "EMPTY" when the
        // file was created and holds no data yet.
        tuvel::FText<8> cstat("NEW");
        OPEN73(1, dir.file(""), "model", ".QIN", cstat);
        ASSERT_EQ(cstat.trimmed(), "EMPTY");
        ASSERT_EQ(open_file(4, model, true), 0);
        // "DEFAULT" leaves the output side alone, so the copy goes to the database that OPEN73 has
        // just made the current output.
        ASSERT_EQ(select(4, "FORMATTED", 0, "DEFAULT"), 0);
        EXPECT_EQ(copy(iopt), 7301);
        int ierr = 0;
        // Saving comes after the copy, when the groups are complete. The tests later choose this
        // superelement again by passing reference 1 to CSEL73.
        PSEL73(1, ierr);
        EXPECT_EQ(ierr, 0);
        fio::close_unit(4);
    }
};

TEST_F(Copy, ModelThroughDatabaseIntoInterfaceFilesAndBack) {
    const std::vector<Rec> want = model_records_by_group();
    // The long records were appended last, so their group must close the list. The two checks
    // below depend on this when they index from the end.
    ASSERT_EQ(want.back().name, "AMATRIX");
    EXPECT_TRUE(same_bits(want[want.size() - 2].w, long_record(1, 3000)));
    EXPECT_TRUE(same_bits(want.back().w, long_record(2, 2052)));

    model_into_qin();
    // The registration stands just before the chain's end.
    {
        // The name takes three words, and the length word behind it counts itself and the four
        // words after it. RESULTS at word 48 therefore ends at word 55, and IEND follows at word
        // 56, which is index 8 here.
        std::vector<int> w = md_words(1, 48, 16);
        EXPECT_EQ(std::vector<int>(w.begin(), w.begin() + 3), name_words("RESULTS"));
        EXPECT_EQ(w[3], 5);
        EXPECT_EQ(w[4], 1);
        EXPECT_GT(w[5], 0);
        EXPECT_EQ(std::vector<int>(w.begin() + 8, w.begin() + 11), name_words("IEND"));
    }
    for (const bool formatted : {false, true}) {
        SCOPED_TRACE(formatted ? "formatted" : "unformatted");
        const std::string path = dir.file(formatted ? "out.qif" : "out.qiu");
        const int unit = formatted ? 41 : 42;
        ASSERT_EQ(open_file(unit, path, formatted, "REPLACE"), 0);
        ASSERT_EQ(select(1, "TEBRIX", unit, formatted ? "FORMATTED" : "UNFORMATTED"), 0);
        int ref = 1, ierr = 0;
        // The superelement is chosen after the files are selected and before the copy, once for
        // each of the two outputs.
        CSEL73(ref, ierr);
        ASSERT_EQ(ierr, 0);
        EXPECT_EQ(copy(1), 0);
        fio::close_unit(unit);
        if (!formatted) {
            const std::vector<std::string> recs = unformatted_records(path);
            // With at least two records, front and back exist and are different ones: the record
            // size header and the end record that the copy wrote itself.
            ASSERT_GE(recs.size(), 2u);
            EXPECT_EQ(recs.front(), name_and_values("IRECSIZE", {2.0f, 1024.0f, 0.0f, 0.0f}));
            EXPECT_EQ(recs.back(), name_and_values("IEND", {1.0f, 0.0f, 0.0f, 0.0f}));
        } else {
            const std::vector<std::string> lines = lines_of(slurp(path));
            EXPECT_EQ(lines.back(), "IEND                1.00            0.00            0.00            0.00");
            for (const std::string& l : lines) EXPECT_NE(l, "") << "no empty line";
        }

        // Read back into a second database (the copy wrote headers for it).
        ASSERT_EQ(open_file(unit, path, formatted), 0);
        ASSERT_EQ(select(unit, formatted ? "FORMATTED" : "UNFORMATTED", 2, "TEBRIX"), 0);
        int status = 0;
        const std::vector<Rec> got = read_all(status);
        // The model file ended with 7301; a file written by the copy ends with 7302. Its IEND
        // record starts with 1, that of the model with 0.
        EXPECT_EQ(status, 7302);
        expect_same_records(got, want);
        fio::close_unit(unit);
        int rst = 0;
        RSEL73(rst);
    }
}


// ---- further copies --------------------------------------------------------------------------

class CopyFiles : public Copy {
protected:
    std::string write_input(const std::string& name, const std::string& text) {
        const std::string path = dir.file(name);
        std::ofstream(path) << text;
        return path;
    }
    // Copies input (a file of the given form on unit 4) to a new file of the given form on
    // unit 5; returns the status.
    int copy_sequential(const std::string& in, bool in_formatted, const std::string& out, bool out_formatted, int iopt = 1) {
        // These are EXPECT checks because an ASSERT cannot be used in a function that returns a
        // value. A failed open therefore shows up as a failure here while the copy is still tried.
        EXPECT_EQ(open_file(4, in, in_formatted), 0);
        EXPECT_EQ(open_file(5, out, out_formatted, "REPLACE"), 0);
        EXPECT_EQ(select(4, in_formatted ? "FORMATTED" : "UNFORMATTED", 5, out_formatted ? "FORMATTED" : "UNFORMATTED"), 0);
        const int st = copy(iopt);
        // Both units are closed before returning, so the output is complete on disk and the next
        // copy can use units 4 and 5 again.
        fio::close_unit(4);
        fio::close_unit(5);
        return st;
    }
    std::vector<Rec> read_file(const std::string& path, bool formatted, int& status) {
        EXPECT_EQ(open_file(6, path, formatted), 0);
        // Reading needs no output, and "NONE" makes sure that no file of an earlier copy stays
        // selected on that side.
        EXPECT_EQ(select(6, formatted ? "FORMATTED" : "UNFORMATTED", 0, "NONE"), 0);
        std::vector<Rec> r = read_all(status);
        fio::close_unit(6);
        return r;
    }
    static std::vector<std::string> names(const std::vector<Rec>& recs) {
        std::vector<std::string> n;
        for (const Rec& r : recs) n.push_back(r.name);
        return n;
    }
};

TEST_F(CopyFiles, LongRecordsBetweenSequentialFiles) {
    // A predefined name (open on neither file) and a name in no table, each long, each followed
    // by another record: formatted -> unformatted -> formatted.
    std::vector<float> user = long_record(3, 1500);
    const std::string in = write_input("long.qif", record_lines("AMATRIX", long_record(2, 2052)) +
                                                       record_lines("GNODE", {101.0f, 1.0f, 6.0f, 123456.0f}) +
                                                       record_lines("USERDATA", user) +
                                                       record_lines("GCOORD", {1.0f, 0.5f, 0.25f, -4.0f}) +
                                                       record_lines("IEND", {0.0f}));
    const std::string mid = dir.file("long.qiu");
    const std::string out = dir.file("long2.qif");
    // The second copy reads what the first one wrote, so a fault in either direction reaches the
    // final comparison with the input.
    EXPECT_EQ(copy_sequential(in, true, mid, false), 0);
    EXPECT_EQ(copy_sequential(mid, false, out, true), 0);
    for (const std::string& rec : unformatted_records(mid)) {
        // Eight bytes would be a name field without data, so a record has to be longer than that.
        EXPECT_GT(rec.size(), 8u) << "no empty record";
        EXPECT_NE(rec, std::string(8, ' ')) << "no empty continuation record";
    }
    const std::vector<std::string> lines = lines_of(slurp(out));
    for (const std::string& l : lines) EXPECT_GT(l.size(), 8u) << "no empty continuation line";
    EXPECT_EQ(lines.back().substr(0, 4), "IEND");

    int s1 = 0, s2 = 0;
    const std::vector<Rec> want = read_file(in, true, s1);
    const std::vector<Rec> got = read_file(out, true, s2);
    EXPECT_EQ(s1, 7301);
    EXPECT_EQ(s2, 7302);
    expect_same_records(got, want);
    // Four and not five: IEND ends the reading and is not returned as a record.
    ASSERT_EQ(got.size(), 4u);
    EXPECT_TRUE(same_bits(got[0].w, long_record(2, 2052)));
    EXPECT_TRUE(same_bits(got[2].w, user));
}

TEST_F(CopyFiles, OptionSelectsTheHierarchyGroupsOfADatabase) {
    const std::string in = write_input("h.fem", record_lines("HIERARCH", {4.0f, 1.0f, 2.0f, 3.0f}) +
                                                    record_lines("HSUPTRAN", {4.0f, 1.0f, 0.5f, 0.25f}) +
                                                    record_lines("GNODE", {101.0f, 1.0f, 6.0f, 123456.0f}) +
                                                    record_lines("IEND", {0.0f}));
    // From a sequential input every record goes, whatever the option.
    for (const int iopt : {1, 2}) {
        int st = 0;
        EXPECT_EQ(copy_sequential(in, true, dir.file("h" + std::to_string(iopt) + ".qif"), true, iopt), 0);
        EXPECT_EQ(names(read_file(dir.file("h" + std::to_string(iopt) + ".qif"), true, st)),
                  (std::vector<std::string>{"HIERARCH", "HSUPTRAN", "GNODE"}));
    }
    // From the database: 2 only the hierarchy groups, 1 all others.
    model = in;
    model_into_qin();
    struct Case { int iopt; std::vector<std::string> names; };
    const Case cases[] = {{2, {"HIERARCH", "HSUPTRAN"}}, {1, {"GNODE"}}, {0, {"HIERARCH", "HSUPTRAN", "GNODE"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iopt);
        const std::string out = dir.file("q" + std::to_string(c.iopt) + ".qif");
        ASSERT_EQ(open_file(5, out, true, "REPLACE"), 0);
        ASSERT_EQ(select(1, "TEBRIX", 5, "FORMATTED"), 0);
        int ref = 1, ierr = 0;
        CSEL73(ref, ierr);
        ASSERT_EQ(ierr, 0);
        EXPECT_EQ(copy(c.iopt), 0);
        fio::close_unit(5);
        int st = 0;
        EXPECT_EQ(names(read_file(out, true, st)), c.names);
    }
}

TEST_F(CopyFiles, OptionElevenKeepsTheOutputEntries) {
    const std::string in = write_input("e.fem", record_lines("GNODE", {101.0f, 1.0f, 6.0f, 123456.0f}) +
                                                    record_lines("IEND", {0.0f}));
    for (const int iopt : {11, 1}) {
        SCOPED_TRACE(iopt);
        // Without the reset, the GSETMEMB entry that option 11 keeps would still be there in the
        // second round, with option 1.
        results_test::reset_results_tables();
        ASSERT_EQ(select_output(2), 0);
        int ierr = 0;
        const int three[1] = {3};
        // The input has no GSETMEMB record, so finding this entry after the copy can only mean
        // that it outlived the copy.
        PTAB73("GSETMEMB", three, 3, ierr);
        ASSERT_EQ(open_file(4, in, true), 0);
        ASSERT_EQ(select(4, "FORMATTED", 0, "DEFAULT"), 0);
        EXPECT_EQ(copy(iopt), 7301);
        fio::close_unit(4);
        bool kept = false;
        for (int k = 1; k <= DATA_GROUP_TABLE.NGROUP; ++k)
            kept = kept || DATA_GROUP_TABLE.name(k) == std::string_view("GSETMEMB");
        EXPECT_EQ(kept, iopt == 11);
        // GNODE must have arrived under both options, which shows that the copy did its work and
        // the options differ in the old entries alone.
        EXPECT_GT(group("GNODE").NWTAB, 0);
    }
}

TEST_F(CopyFiles, WideNumbersReachANarrowOutput) {
    const double values[4] = {1.2345678901234567, -9.8765432109876543e-7, 3.3333333333333333e12, 0.1};
    char line[200];
    std::string text = "FORMAT24        2.00           24.16\n";
    std::snprintf(line, sizeof line, "%-8s%24.16E%24.16E%24.16E%24.16E\n", "GCOORD", 1.0, values[0], values[1], values[2]);
    text += line;
    std::snprintf(line, sizeof line, "%-8s%24.16E%24.16E%24.16E%24.16E\n", "GCOORD", 2.0, values[3], values[0], values[1]);
    text += line;
    text += record_lines("IEND", {0.0f});
    const std::string in = write_input("w24.qif", text);
    const std::string out = dir.file("w16.qif");
    EXPECT_EQ(copy_sequential(in, true, out, true), 0);
    const std::vector<std::string> lines = lines_of(slurp(out));
    // Two data lines and IEND: the FORMAT24 record steers the reading of the input and is not
    // passed on. Each data line shrinks from 8 + 4 * 24 = 104 characters to 8 + 4 * 16 = 72.
    ASSERT_EQ(lines.size(), 3u);
    for (const std::string& l : lines) EXPECT_EQ(l.find("FORMAT"), std::string::npos);
    EXPECT_EQ(lines[0].size(), 8u + 4 * 16);
    int st = 0;
    const std::vector<Rec> got = read_file(out, true, st);
    ASSERT_EQ(got.size(), 2u);
    // The line holds four numbers, and the reader puts the length word in front: 1 + 4 = 5. The
    // doubles come back rounded to float, just as the casts round them.
    const std::vector<float> w1 = {5.0f, 1.0f, static_cast<float>(values[0]), static_cast<float>(values[1]),
                                   static_cast<float>(values[2])};
    const std::vector<float> w2 = {5.0f, 2.0f, static_cast<float>(values[3]), static_cast<float>(values[0]),
                                   static_cast<float>(values[1])};
    EXPECT_TRUE(same_bits(got[0].w, w1));
    EXPECT_TRUE(same_bits(got[1].w, w2));
}

TEST_F(CopyFiles, FailuresOfReaderAndWriterEndTheCopy) {
    // A field the reader cannot take: the records before it stay, no "IEND". (The reader meets
    // the bad line while it looks for continuation lines of the record before it.)
    const std::string bad = write_input("bad.qif", record_lines("GNODE", {101.0f, 1.0f, 6.0f, 123456.0f}) +
                                                       record_lines("GCOORD", {1.0f, 0.5f, 0.25f, -4.0f}) +
                                                       "GNODE                ABC  2.00000000E+00  6.00000000E+00  1.23456000E+05\n" +
                                                       record_lines("IEND", {0.0f}));
    const std::string out = dir.file("bad_out.qif");
    EXPECT_EQ(copy_sequential(bad, true, out, true), -7326);
    EXPECT_EQ(iw_lines().back(), " *** ERROR RETURN FROM MRES73, ERROR FLAG = -7326");
    const std::vector<std::string> lines = lines_of(slurp(out));
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].substr(0, 8), "GNODE   ");

    // An output opened for reading only.
    const std::string in = write_input("ok.qif", record_lines("GNODE", {101.0f, 1.0f, 6.0f, 123456.0f}) +
                                                     record_lines("IEND", {0.0f}));
    for (const bool formatted : {true, false}) {
        SCOPED_TRACE(formatted ? "formatted" : "unformatted");
        const std::string ro = dir.file(formatted ? "ro.qif" : "ro.qiu");
        // Creates an empty file first, because the second open asks for an existing one and allows
        // reading only.
        ASSERT_EQ(open_file(5, ro, formatted, "REPLACE"), 0);
        fio::close_unit(5);
        ASSERT_EQ(open_file(4, in, true), 0);
        ASSERT_EQ(open_file(5, ro, formatted, "OLD", "READ"), 0);
        ASSERT_EQ(select(4, "FORMATTED", 5, formatted ? "FORMATTED" : "UNFORMATTED"), 0);
        // Throws away the lines printed so far, so that the check below sees just those of the
        // copy.
        iw_lines();
        const int code = formatted ? -7316 : -7317;
        EXPECT_EQ(copy(1), code);
        char end[80];
        // The flag is printed right-aligned in six columns, so -7316 gets one blank in front.
        std::snprintf(end, sizeof end, " *** ERROR RETURN FROM MRES73, ERROR FLAG =%6d", code);
        EXPECT_EQ(iw_lines().back(), end);
        fio::close_unit(4);
        fio::close_unit(5);
        EXPECT_EQ(slurp(ro), "");
    }
}

TEST_F(CopyFiles, ReferenceThatIsNoIntegerEndsTheCopy) {
    std::vector<float> v = long_record(1, 1500);
    // Word 2 is the reference. 3.0e10 lies beyond 2147483647, the largest 32-bit int, so it cannot
    // be turned into one.
    v[1] = 3.0e10f;
    const std::string in = write_input("ref.qif", record_lines("AMATRIX", v) + record_lines("IEND", {0.0f}));
    EXPECT_EQ(copy_sequential(in, true, dir.file("ref.qiu"), false), -7356);
    EXPECT_EQ(iw_lines().back(), " *** ERROR RETURN FROM MRES73, ERROR FLAG = -7356");
}

TEST_F(CopyFiles, FileIsNeverCopiedOntoItself) {
    const std::string in = model;
    const std::string before = slurp(in);
    struct Case { const char* what; bool out_formatted; };
    for (const Case c : {Case{"formatted onto unformatted", false}, Case{"formatted onto formatted", true}}) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(open_file(4, in, true), 0);
        ASSERT_EQ(select(4, "FORMATTED", 4, c.out_formatted ? "FORMATTED" : "UNFORMATTED"), 0);
        iw_lines();
        EXPECT_EQ(copy(1), -7308);
        fio::close_unit(4);
        EXPECT_EQ(slurp(in), before);
        // The file kind is printed in eleven columns, the length of UNFORMATTED. FORMATTED is
        // filled up with two blanks, which keeps "Unit" in the same column on both lines.
        const std::vector<std::string> want = {
            " *** Impossible file type for operation.",
            "     Input  file:FORMATTED   Unit   4",
            std::string("     Output file:") + (c.out_formatted ? "FORMATTED  " : "UNFORMATTED") + " Unit   4",
            " *** ERROR RETURN FROM MRES73, ERROR FLAG = -7308"};
        EXPECT_EQ(iw_lines(), want);
    }

    // One database as input and output: nothing written, nothing released.
    model_into_qin();
    ASSERT_EQ(select(1, "TEBRIX", 1, "TEBRIX"), 0);
    int ref = 1, ierr = 0;
    CSEL73(ref, ierr);
    ASSERT_EQ(ierr, 0);
    const int groups = DATA_GROUP_TABLE.NGROUP;
    // The first 64 words take in the RESULTS record and the IEND behind it, so a change to the
    // registration would be noticed as well.
    const std::vector<int> chain = md_words(1, 1, 64);
    iw_lines();
    EXPECT_EQ(copy(1), -7308);
    EXPECT_EQ(DATA_GROUP_TABLE.NGROUP, groups);
    EXPECT_GT(group("GNODE").NWTAB, 0);
    EXPECT_EQ(md_words(1, 1, 64), chain);
    EXPECT_EQ(iw_lines()[1], "     Input  file:TEBRIX      Unit   1");
}


TEST_F(CopyFiles, LongScannedRecordPassesWhole) {
    // A class-2 record of 2000 values after its length word, longer than a copy part, then the
    // next record: formatted -> unformatted -> formatted gives the input's lines back.
    std::string text;
    char num[32];
    for (int i = 1; i <= 2000; ++i) {
        // The name or eight blanks go before values 1, 5, 9 and so on, giving 500 lines. None of
        // them states the record's length, unlike AMATRIX, whose first value does.
        if ((i - 1) % 4 == 0) text += std::string(i == 1 ? "GCOORD  " : "\n        ");
        std::snprintf(num, sizeof num, "%16.8E", static_cast<double>(static_cast<float>(i) * 0.37f + 1.0f));
        text += num;
    }
    text += "\n" + record_lines("GNODE", {101.0f, 1.0f, 6.0f, 123456.0f});
    const std::string in = write_input("scan.qif", text + record_lines("IEND", {0.0f}));
    const std::string mid = dir.file("scan.qiu");
    const std::string out = dir.file("scan2.qif");
    EXPECT_EQ(copy_sequential(in, true, mid, false), 0);
    EXPECT_EQ(copy_sequential(mid, false, out, true), 0);
    std::vector<std::string> got = lines_of(slurp(out));
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().substr(0, 4), "IEND");
    // The copy writes its own IEND, which differs from the input's, so it is taken off and the
    // remaining lines are compared with the text that was built without one.
    got.pop_back();
    EXPECT_EQ(got, lines_of(text));
}


TEST_F(CopyFiles, LongTextRecordPassesWhole) {
    // A text record of 60 lines, longer than a copy part, then the next record.
    std::string text = "TEXT      1.00000000E+00  0.00000000E+00  6.00000000E+01  7.20000000E+01\n";
    for (int i = 1; i <= 60; ++i) {
        char l[80];
        // "line " and a field of 67 make 72 characters, matching the 60 lines of 72 characters
        // that the TEXT line announces.
        std::snprintf(l, sizeof l, "line %-67d", i);
        text += std::string(l) + "\n";
    }
    text += record_lines("GNODE", {101.0f, 1.0f, 6.0f, 123456.0f});
    const std::string in = write_input("t.qif", text + record_lines("IEND", {0.0f}));
    const std::string out = dir.file("t2.qif");
    EXPECT_EQ(copy_sequential(in, true, out, true), 0);
    std::vector<std::string> got = lines_of(slurp(out));
    ASSERT_FALSE(got.empty());
    EXPECT_EQ(got.back().substr(0, 4), "IEND");
    got.pop_back();
    EXPECT_EQ(got, lines_of(text));
}

}  // namespace
