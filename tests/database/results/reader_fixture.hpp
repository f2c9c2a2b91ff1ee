#pragma once
// Test fixture of the readers: the started data handling system, the model database opened as
// the output results file, sequential files on units of their own as the input, and one call of
// a reader gathered into a record.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

#include "database/results/record_readers.hpp"
#include "database/results/record_writers.hpp"
#include "record_fixture.hpp"

namespace results_test {

using Reader = void (*)(tuvel::TextField, int&, std::span<float>, int&, int&);
using Remainder = void (*)(std::string_view, int&, std::span<const int>, int, int, std::span<float>, int&, int&);

struct ReaderPair {
    const char* label;
    Reader next;
    Remainder rest;
};
inline const ReaderPair kReaders[] = {{"GREC73", GREC73, GREM73}, {"GREC73_R", GREC73_R, GREM73_R}};

// One record as a reader delivered it.
struct Got {
    std::string name;
    int nw = 0, ierr = 0, nwmax = 0;
    std::vector<float> w;   // RBUF(1..NW)
};

inline int bits_of(float x) {
    int w;
    std::memcpy(&w, &x, 4);
    return w;
}
inline std::vector<int> bits_of(const std::vector<float>& v) {
    std::vector<int> w(v.size());
    std::memcpy(w.data(), v.data(), v.size() * 4);
    return w;
}
inline float real_of_bits(int w) {
    float x;
    std::memcpy(&x, &w, 4);
    return x;
}

class Readers : public StartedLayer {
protected:
    std::vector<int> units;

    void TearDown() override {
        for (int u : units) fio::close_unit(u);
        alarm(0);
        StartedLayer::TearDown();
    }

    std::string path(const std::string& name) const { return dir.file(name); }

    // The model database on MD-file 1 (file "t.QIN"), opened as the output results file.
    void open_qin() {
        tuvel::FText<8> cstat("SCRATCH");
        OPEN73(1, dir.file(""), "t", ".QIN", cstat);
        ASSERT_EQ(SAFE.IERR, 0);
        ASSERT_TRUE(CURRENT_OUTPUT_IS("TEBRIX"));
        iw_lines();
    }

    // A file of the test's directory opened on a unit and made the current input.
    void open_input(int unit, const std::string& file, bool formatted) {
        fio::OpenOptions o;
        o.file = file;
        o.status = "OLD";
        o.form = formatted ? "FORMATTED" : "UNFORMATTED";
        ASSERT_EQ(fio::open_unit(unit, o), 0) << file;
        units.push_back(unit);
        int in = unit, out = 0, ierr = 0;
        SELECT_RESULT_FILES(in, formatted ? "FORMATTED" : "UNFORMATTED", out, "DEFAULT", 0, ierr);
        ASSERT_EQ(ierr, 0);
    }
    void open_text_input(int unit, const std::string& name, const std::string& text) {
        fio_test::spit(path(name), text);
        open_input(unit, path(name), true);
    }

    // A copy of a fixture file, so that each reader has a file of its own.
    void open_copy(int unit, const std::string& fixture, bool formatted) {
        const std::string copy = path("copy" + std::to_string(unit) + "_" + fixture.substr(fixture.rfind('/') + 1));
        fio_test::spit(copy, fio_test::slurp(fixture));
        open_input(unit, copy, formatted);
    }

    static ResultFileEntry& input() { return *RESULT_FILE_TABLE.input_entry(); }

    static Got next(Reader r, int nwmax = 1100, const char* group = "") {
        Got g;
        tuvel::FText<8> name(group);
        std::vector<float> buf(static_cast<std::size_t>(std::max(nwmax, 0)), -7.0f);
        g.nwmax = nwmax;
        r(name, g.nw, buf, g.nwmax, g.ierr);
        g.name = name.trimmed();
        if (g.nw > 0) g.w.assign(buf.begin(), buf.begin() + std::min<int>(g.nw, nwmax));
        return g;
    }
    static Got rest(Remainder r, const char* group, int nwmax, int ipos = 1, std::vector<int> refs = {0}) {
        Got g;
        std::vector<float> buf(static_cast<std::size_t>(std::max(nwmax, 0)), -7.0f);
        g.nwmax = nwmax;
        r(group, g.nw, refs, static_cast<int>(refs.size()), ipos, buf, g.nwmax, g.ierr);
        g.name = group;
        if (g.nw > 0) g.w.assign(buf.begin(), buf.begin() + std::min<int>(g.nw, nwmax));
        return g;
    }

    // Writes a record with the model layer's writer; returns the status.
    static int put(const char* name, std::vector<float> rec, int NWMAX = -1) {
        int nwmax = NWMAX < 0 ? static_cast<int>(rec.size()) : NWMAX;
        int ierr = -99;
        PRES73(name, static_cast<int>(rec.size()), rec, nwmax, ierr);
        return ierr;
    }
};

}  // namespace results_test
