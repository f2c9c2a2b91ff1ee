// The format engine against gfortran: the case tables in data/ hold formats and values, and the
// records (or bits) gfortran's run time makes of them, written by data/format_reference.f90.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "platform/format_engine.hpp"

namespace {

// Directory of the case tables and their expected results, taken from the source tree by an
// absolute or build-given prefix in TUVEL_TEST_DATA_DIR.
const std::string kData = std::string(TUVEL_TEST_DATA_DIR) + "/platform/data/";

// A file that cannot be opened gives no lines, just as an empty one does, and a last line counts
// whether or not a newline ends it.
std::vector<std::string> read_lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lines of a case table without comments and empty lines.
std::vector<std::string> case_lines(const std::string& path) {
    std::vector<std::string> out;
    // Only a # in the first column makes a comment, so a # further along stays part of the format
    // or the data. A line holding nothing but blanks is not empty and is kept.
    for (auto& l : read_lines(path))
        if (!l.empty() && l[0] != '#') out.push_back(l);
    return out;
}

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string s; in >> s;) w.push_back(s);
    return w;
}

// Quoted texts of a line, as a list-directed read takes them ('' inside stands for ').
std::vector<std::string> quoted_texts(const std::string& line) {
    // Text outside quotes is skipped, so blanks or commas may separate the items: 'it''s' "b"
    // gives it's and b. A text whose closing quote is absent runs to the end of the line and still
    // counts.
    std::vector<std::string> out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        char q = line[i];
        if (q != '\'' && q != '"') continue;
        std::string t;
        for (++i; i < line.size(); ++i) {
            if (line[i] == q) {
                // A doubled quote adds one quote character. This step and the loop's own step
                // together pass both of them, so the second is not taken for the closing quote.
                if (i + 1 < line.size() && line[i + 1] == q) {
                    t += q;
                    ++i;
                    continue;
                }
                break;
            }
            t += line[i];
        }
        out.push_back(t);
    }
    return out;
}

// The expected results: per case gfortran's status and its lines (records or values).
struct Expected {
    int ios = 0;
    std::vector<std::string> lines;
};

// Splits a result file at its CASE lines, whose third word is the status: "CASE 7 0" opens a case
// with status 0. Lines before the first CASE are dropped. Result lines cannot be mistaken for a
// CASE line, because they are bracketed texts or hex digits.
std::vector<Expected> expected_cases(const std::string& path) {
    std::vector<Expected> out;
    for (auto& l : read_lines(path)) {
        if (l.rfind("CASE ", 0) == 0) {
            out.push_back({});
            out.back().ios = std::atoi(words(l)[2].c_str());
        } else if (!out.empty()) {
            out.back().lines.push_back(l);
        }
    }
    return out;
}

// The closing bracket makes trailing blanks count in a comparison and tells an empty record, [],
// from no record at all.
std::string bracket(const std::string& s) { return "[" + s + "]"; }

// Values of one case, kept alive for the transfer.
struct Values {
    char kind = 'I';
    std::string texts;  // nt texts of tlen, back to back
    std::size_t nt = 0, tlen = 0;
    std::vector<int> i;
    std::vector<long long> j;
    std::vector<float> r;
    std::vector<double> d;

    // The item is made from a span over the chosen vector, so the vector must be filled first: a
    // later push_back could move its storage. With no numbers in the case the span is empty.
    fio::Item numbers() const {
        switch (kind) {
            case 'J': return fio::Item(std::span<const long long>(j));
            case 'R': return fio::Item(std::span<const float>(r));
            case 'D': return fio::Item(std::span<const double>(d));
            case 'L': return fio::Item::logical(std::span<const int>(i));
            default: return fio::Item(std::span<const int>(i));
        }
    }
    fio::Item text_item() const { return fio::Item::text(texts.data(), tlen, nt); }
};

}  // namespace

// A write case is a format line, a header of kind, text count, text length and number count, then
// a line of quoted texts if there are any and a line of numbers if there are any. With the header
// "I 2 3 4", two texts of length 3 and four integers follow. Cases and expected results are
// matched by order alone.
TEST(FormatReference, WritesAsGfortran) {
    auto lines = case_lines(kData + "format_write_cases.txt");
    auto expected = expected_cases(kData + "format_write_expected.txt");
    std::size_t at = 0, c = 0;
    while (at < lines.size()) {
        std::string fmt = lines[at++];
        auto head = words(lines[at++]);
        Values v;
        v.kind = head[0][0];
        v.nt = std::stoul(head[1]);
        v.tlen = std::stoul(head[2]);
        std::size_t n = std::stoul(head[3]);
        if (v.nt > 0) {
            for (auto& t : quoted_texts(lines[at++])) {
                // Texts lie back to back without separators, so each must take exactly tlen
                // characters: with tlen 4, "ab" gets two blanks and "abcdef" becomes "abcd".
                std::string p = t.substr(0, v.tlen);
                p.resize(v.tlen, ' ');
                v.texts += p;
            }
        }
        if (n > 0) {
            for (auto& w : words(lines[at++])) {
                switch (v.kind) {
                    case 'I': v.i.push_back(std::stoi(w)); break;
                    case 'L': v.i.push_back(w == "T" ? -1 : 0); break;
                    case 'J': v.j.push_back(std::stoll(w)); break;
                    // Parsed straight to float, since going through double would round twice and
                    // could change the last bit.
                    case 'R': v.r.push_back(std::strtof(w.c_str(), nullptr)); break;
                    case 'D': v.d.push_back(std::strtod(w.c_str(), nullptr)); break;
                }
            }
        }
        // Guards the index below when there are more cases than results. The check after the loop
        // catches the opposite, results left without a case.
        ASSERT_LT(c, expected.size());
        const Expected& e = expected[c++];
        std::vector<std::string> recs;
        // A lone * selects list-directed output. In both branches the texts come before the
        // numbers in the transfer list.
        int st = fmt == "*" ? fio::list_write_records({v.text_item(), v.numbers()}, recs)
                            : fio::format_write_records(fmt, {v.text_item(), v.numbers()}, recs);
        SCOPED_TRACE("case " + std::to_string(c) + " " + fmt);
        // Where gfortran failed, only the failure itself must agree. The error number and any
        // records made before it are not compared.
        if (e.ios != 0) {
            EXPECT_NE(st, 0);
            continue;
        }
        EXPECT_EQ(st, 0);
        std::vector<std::string> got;
        for (auto& r : recs) got.push_back(bracket(r));
        EXPECT_EQ(got, e.lines);
    }
    EXPECT_EQ(c, expected.size());
}

namespace {

// Fixed width with leading zeros, to match the reference text. Comparing bits also tells -0.0 from
// 0.0, which == does not.
std::string hex32(std::uint32_t x) {
    char b[16];
    std::snprintf(b, sizeof b, "%08X", x);
    return b;
}
std::string hex64(std::uint64_t x) {
    char b[24];
    std::snprintf(b, sizeof b, "%016llX", static_cast<unsigned long long>(x));
    return b;
}

}  // namespace

// A read case is a format line, a header of kind, item count, record count and text length, then
// that many bracketed records. Results are compared as bit patterns or bracketed texts, so a value
// one bit off fails.
TEST(FormatReference, ReadsAsGfortran) {
    auto lines = case_lines(kData + "format_read_cases.txt");
    auto expected = expected_cases(kData + "format_read_expected.txt");
    std::size_t at = 0, c = 0;
    while (at < lines.size()) {
        std::string fmt = lines[at++];
        auto head = words(lines[at++]);
        char kind = head[0][0];
        std::size_t n = std::stoul(head[1]), nrec = std::stoul(head[2]), tlen = std::stoul(head[3]);
        std::vector<std::string> recs;
        for (std::size_t k = 0; k < nrec; ++k) {
            const std::string& l = lines[at++];
            // The last ] ends the record, so the record may itself contain one: "[a]b]" has it at
            // index 4, and the 3 characters from index 1 give "a]b".
            recs.push_back(l.substr(1, l.rfind(']') - 1));
        }
        // Buffers for all kinds are sized before the item is made, because the item refers to the
        // one chosen by kind and its storage must stay put during the read.
        std::vector<int> iv(n, 0);
        std::vector<long long> jv(n, 0);
        std::vector<float> rv(n, 0.0f);
        std::vector<double> dv(n, 0.0);
        std::string tv(n * tlen, ' ');
        fio::Item item = kind == 'J' ? fio::Item(std::span<const long long>(jv))
                  : kind == 'R' ? fio::Item(std::span<float>(rv))
                  : kind == 'D' ? fio::Item(std::span<double>(dv))
                  : kind == 'A' ? fio::Item::text(tv.data(), tlen, n)
                                : fio::Item(std::span<int>(iv));
        // The list-directed read fetches records through this callback as it needs them. The
        // counter lives inside the mutable lambda, and -1 reports that no records are left.
        int st = fmt == "*" ? fio::list_read_records({item}, [&, k = std::size_t{0}](std::string& r) mutable {
                                 if (k >= recs.size()) return -1;
                                 r = recs[k++];
                                 return 0;
                             })
                            : fio::read_internal(std::span<const std::string>(recs), fmt, {item});
        ASSERT_LT(c, expected.size());
        const Expected& e = expected[c++];
        SCOPED_TRACE("case " + std::to_string(c) + " " + fmt + " " + recs[0]);
        if (e.ios != 0) {
            // End of file (-1) must match in both directions. For other errors any non-zero status
            // will do.
            EXPECT_EQ(st == -1, e.ios == -1) << st;
            EXPECT_NE(st, 0);
            continue;
        }
        std::vector<std::string> got;
        bool range = false;  // an infinity or zero that came from a finite non-zero field
        for (std::size_t k = 0; k < n; ++k) {
            std::uint32_t u32 = 0;
            std::uint64_t u64 = 0;
            switch (kind) {
                case 'I': got.push_back(hex32(static_cast<std::uint32_t>(iv[k]))); break;
                case 'J': got.push_back(hex64(static_cast<std::uint64_t>(jv[k]))); break;
                case 'R':
                    std::memcpy(&u32, &rv[k], 4);
                    got.push_back(hex32(u32));
                    range = range || std::isinf(rv[k]) || rv[k] == 0;
                    break;
                case 'D':
                    std::memcpy(&u64, &dv[k], 8);
                    got.push_back(hex64(u64));
                    range = range || std::isinf(dv[k]) || dv[k] == 0;
                    break;
                case 'A': got.push_back(bracket(tv.substr(k * tlen, tlen))); break;
            }
        }
        // Our reader may report a range status where gfortran reports success, but only if some
        // result is infinite or zero. The bits must still equal gfortran's below.
        if (st == fio::IOS_FLOAT_RANGE) EXPECT_TRUE(range);
        else EXPECT_EQ(st, 0);
        EXPECT_EQ(got, e.lines);
    }
    EXPECT_EQ(c, expected.size());
}

// The committed references are what gfortran makes of the case tables (run where it exists).
TEST(FormatReference, CommittedReferencesAreGfortrans) {
    std::string gfortran = TUVEL_GFORTRAN;
    if (gfortran.empty()) GTEST_SKIP() << "gfortran not found";
    // mkdtemp writes the unique name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char dir[] = "/tmp/tuvel_fref_XXXXXX";
    ASSERT_NE(mkdtemp(dir), nullptr);
    std::string d = dir, exe = d + "/format_reference";
    std::string cmd = gfortran + " -o " + exe + " " + kData + "format_reference.f90 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    for (const char* mode : {"write", "read"}) {
        std::string out = d + "/" + mode + ".txt";
        std::string run = exe + " " + mode + " " + kData + "format_" + mode + "_cases.txt " + out;
        ASSERT_EQ(std::system(run.c_str()), 0);
        // A difference does not stop the loop, so both modes are checked in one run.
        EXPECT_EQ(read_lines(out), read_lines(kData + "format_" + mode + "_expected.txt")) << mode;
        std::remove(out.c_str());
    }
    std::remove(exe.c_str());
    // rmdir removes only an empty directory, hence the removal of each output and of the program
    // before it.
    rmdir(dir);
}
