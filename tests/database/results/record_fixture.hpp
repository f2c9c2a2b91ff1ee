#pragma once
// Records for the tests of the record writers and extenders: packed text lines held in real
// words, the record sets the golden files hold, and sequential results files on units.
#include <cstring>
#include <string>
#include <vector>

#include "database/results/packed_text.hpp"
#include "database/results/result_files.hpp"
#include "platform/fortran_io.hpp"
#include "results_fixture.hpp"

namespace results_test {

inline const std::string GOLDEN = std::string(TUVEL_TEST_DATA_DIR) + "/database/results/data/golden/";

// The words of text packed as a packed text record, held in reals.
inline std::vector<float> packed(const std::string& text) {
    std::string t = text;
    int ints[PACKED_TEXT_MAX_WORDS] = {};
    int nchar = 0, nword = 0;
    PACK_TEXT_WORDS(t, nchar, ints, nword, 1);
    std::vector<float> w(static_cast<std::size_t>(nword));
    std::memcpy(w.data(), ints, w.size() * 4);
    return w;
}

inline std::string pad72(const std::string& s) { return s + std::string(72 - s.size(), ' '); }

inline void append(std::vector<float>& r, const std::vector<float>& w) { r.insert(r.end(), w.begin(), w.end()); }

// The values of the golden records (data/golden_records.f90).
inline std::vector<float> r10() {
    float m0 = 0.0f;
    m0 = -m0;
    return {10.0f, 1.0f, 0.1f, -2.5f, 3.0e10f, 7.0f, 8.0f, 9.0f, 1.0e-30f, m0};
}
inline std::vector<float> r5() { return {5.0f, 3.4028235e38f, 1.0e-40f, -1.5f, 0.0f}; }
inline std::vector<float> h11() { return {11.0f, -1.0f, 0.5f, 1.0e10f, 7.0f, 6.0f, 5.0f, 4.0f, 3.0f, 2.0f, 1.0f}; }
inline std::vector<float> c3000() {
    std::vector<float> c(3000);
    c[0] = 3000.0f;
    for (int i = 2; i <= 3000; ++i) c[static_cast<std::size_t>(i - 1)] = static_cast<float>(i) * 0.25f - 100.0f;
    return c;
}
inline std::vector<std::string> date_lines() {
    return {"DATE LINE ONE", "SECOND LINE OF THE DATE", "THIRD",
            "FOURTH LINE, THE LAST ONE OF THE DATE RECORD, WHICH IS SEVENTY-TWO WIDE"};
}
inline std::vector<float> date_record() {
    std::vector<float> r{81.0f, 1.0f, 0.0f, 4.0f, 72.0f};
    for (const auto& l : date_lines()) append(r, packed(pad72(l)));
    return r;
}
inline std::vector<float> td_record() {
    std::vector<float> r{20.0f, 1.0f, 112.0f, 220.0f};
    append(r, packed("NODE NAMES 1"));
    append(r, packed("FIRST TEXT LINE 1234"));
    append(r, packed("SECOND TEXT LINE 567"));
    return r;
}
inline std::string text_line(int i) { return pad72("TEXT LINE " + std::to_string(i)); }
// The packed lines first to last of the five-line text record.
inline std::vector<float> text_lines(int first, int last) {
    std::vector<float> r;
    for (int i = first; i <= last; ++i) append(r, packed(text_line(i)));
    return r;
}
inline std::vector<float> text_record() {
    std::vector<float> r{100.0f, 1.0f, 0.0f, 5.0f, 72.0f};
    append(r, text_lines(1, 5));
    return r;
}

// A unit on a fresh file of the test's directory.
inline int open_sequential(int unit, const std::string& path, bool formatted, const char* action = "") {
    fio::OpenOptions o;
    o.file = path;
    o.status = "REPLACE";
    o.form = formatted ? "FORMATTED" : "UNFORMATTED";
    o.action = action;
    return fio::open_unit(unit, o);
}

// Entry 1 the current output results file (kind, unit), entry 2 a current input file whose
// entry holds the text-line state.
inline void select_sequential_output(const char* kind, int unit) {
    RESULT_FILE_TABLE.first_use = false;
    ResultFileEntry& out = RESULT_FILE_TABLE.entry(1);
    out.kind = kind;
    out.file = unit;
    out.record_size = std::string_view(kind) == "UNFORMATTED" ? 1024 : 0;
    RESULT_FILE_TABLE.output = 1;
    ResultFileEntry& in = RESULT_FILE_TABLE.entry(2);
    in.kind = "FORMATTED";
    in.file = 99;
    RESULT_FILE_TABLE.input = 2;
}

}  // namespace results_test
