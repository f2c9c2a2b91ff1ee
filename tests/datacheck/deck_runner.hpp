#pragma once
// Deck runner of the data-check tests: runs a deck (a list of card images) through the input phase
// (READ_COMMAND_INPUT with the real processing after reading and the real data-check summaries) in
// a child process, in a fresh temporary working directory, so that every deck starts from the
// program-start state of every block and leaves the test process untouched.
//
//   DeckRun r = run_deck({"TUVEL", "LONO            -5.0", "END"},
//                        [](Probe& p) { p.put("LONO", tuvel::RUN_CONTROL.LONO); });
//   r.status                   reader status (0, or -1 after an input error)
//   r.listing                  listing records, trailing blanks removed
//   r.integer("LONO")          a value the probe recorded from the blocks after the reading
//
// `before` runs in the child before the reading: it sets blocks directly for the cases no card
// reaches (they keep their value unless a card sets them). The child's exit code is 0 when the
// reading and the probe ran to their end, the run's own code when a routine ended the run.
// run_in_child(probe) runs a routine directly in the same setting; run_program(cards) runs the
// built program on a deck (exit code and listing only).
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "frame/command_input.hpp"
#include "frame/listing_control.hpp"
#include "frame/run_options.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/settings.hpp"

namespace deck_test {

// Named values recorded in the child for the test to check.
class Probe {
public:
    void put(const std::string& name, long long v) { values_[name] = std::to_string(v); }
    void put(const std::string& name, int v) { put(name, static_cast<long long>(v)); }
    void put(const std::string& name, double v) {
        char b[64];
        std::snprintf(b, sizeof b, "%.9g", v);
        values_[name] = b;
    }
    void put(const std::string& name, float v) { put(name, static_cast<double>(v)); }
    void put(const std::string& name, std::string_view text) { values_[name] = std::string(text); }
    void put(const std::string& name, const char* text) { put(name, std::string_view(text)); }
    const std::map<std::string, std::string>& values() const { return values_; }

private:
    std::map<std::string, std::string> values_;
};

using ProbeFn = std::function<void(Probe&)>;

struct DeckRun {
    int exit_code = -1;                   // -1 when the child did not exit normally
    int status = 0;                       // status of READ_COMMAND_INPUT
    int data_check = 0;                   // the CHCK flag as the reader left it (true -1)
    std::vector<std::string> listing;     // listing records, trailing blanks removed
    std::vector<std::string> error_text;  // lines of standard error
    std::map<std::string, std::string> values;

    std::string text(const std::string& name) const {
        const auto it = values.find(name);
        return it == values.end() ? std::string("<not recorded: ") + name + ">" : it->second;
    }
    long long integer(const std::string& name) const { return std::stoll(text(name)); }
    double real(const std::string& name) const { return std::stod(text(name)); }
    // Index of the first listing record equal to line at or after from, or -1.
    long find(const std::string& line, long from = 0) const {
        for (long i = from; i < static_cast<long>(listing.size()); ++i)
            if (listing[static_cast<std::size_t>(i)] == line) return i;
        return -1;
    }
    bool has(const std::string& line) const { return find(line) >= 0; }
    int count(const std::string& line) const {
        int n = 0;
        for (const auto& l : listing) n += l == line;
        return n;
    }
    // The listing without its page breaks (each page header record and the empty record after it).
    std::vector<std::string> running_text() const {
        std::vector<std::string> text;
        for (std::size_t i = 0; i < listing.size(); ++i) {
            if (listing[i].rfind("1DATE:", 0) == 0) {
                ++i;
                continue;
            }
            text.push_back(listing[i]);
        }
        return text;
    }
    // True when the lines follow each other in the listing, page breaks aside.
    bool has_sequence(const std::vector<std::string>& lines) const { return sequence_at(lines) >= 0; }
    // Index in running_text() of the first place where the lines follow each other, or -1.
    long sequence_at(const std::vector<std::string>& lines, long from = 0) const {
        const std::vector<std::string> text = running_text();
        const long n = static_cast<long>(text.size()), m = static_cast<long>(lines.size());
        for (long i = from; i + m <= n; ++i) {
            long k = 0;
            while (k < m && text[static_cast<std::size_t>(i + k)] == lines[static_cast<std::size_t>(k)]) ++k;
            if (k == m) return i;
        }
        return -1;
    }
    // Records that contain the text.
    int count_containing(const std::string& text) const {
        int n = 0;
        for (const auto& l : listing) n += l.find(text) != std::string::npos;
        return n;
    }
};

// A card of the common layout (keyword, then numbers in 10-column fields from column 11).
inline std::string card(std::string_view keyword, std::initializer_list<double> values) {
    std::string c(keyword);
    c.resize(10, ' ');
    for (double v : values) {
        char b[32];
        std::snprintf(b, sizeof b, "%.6g", v);
        std::string f = b;
        if (f.find_first_of(".e") == std::string::npos) f += ".";
        c += std::string(f.size() < 10 ? 10 - f.size() : 0, ' ') + f;
    }
    return c;
}

using Field = std::optional<double>;

// A number right-adjusted in a field of width w (blank when not given).
inline std::string field(Field v, int w) {
    std::string f;
    if (v) {
        char b[32];
        std::snprintf(b, sizeof b, "%.7g", *v);
        f = b;
        if (f.find_first_of(".e") == std::string::npos) f += ".";
    }
    return std::string(f.size() < static_cast<std::size_t>(w) ? static_cast<std::size_t>(w) - f.size() : 0, ' ') + f;
}

// A card of the given leading text and numbers in fields of their own widths.
inline std::string fields(std::string card, std::initializer_list<std::pair<Field, int>> values) {
    for (const auto& [v, w] : values) card += field(v, w);
    return card;
}

// A deck of the control data set and, when given, the geometry and hydrodynamic data sets; the
// load data set as given, or, when none is given, one water depth of 100 (every run needs one).
inline std::vector<std::string> deck(const std::vector<std::string>& control,
                                     const std::vector<std::string>& geometry = {},
                                     const std::vector<std::string>& hydrodynamic = {},
                                     const std::vector<std::string>& given_load = {}) {
    const std::vector<std::string> load = given_load.empty() ? std::vector<std::string>{card("DPTH", {100})} : given_load;
    std::vector<std::string> cards{"TUVEL"};
    cards.insert(cards.end(), control.begin(), control.end());
    const auto set = [&](const char* name, const std::vector<std::string>& part) {
        if (part.empty()) return;
        cards.emplace_back(name);
        cards.insert(cards.end(), part.begin(), part.end());
    };
    set("GEOM", geometry);
    set("HYDR", hydrodynamic);
    set("LOAD", load);
    cards.emplace_back("END");
    return cards;
}

// A structure on cards: nodes 1 and 2, member 1 between them in diameter category 1 of 2.0.
inline std::vector<std::string> two_node_structure() {
    return {card("NODE", {1, 0, 0, 0}), card("NODE", {2, 0, 0, 120}), card("MEMB", {1, 1, 2, 1}),
            card("DIAM", {1, 2.0})};
}

// The cards of a and then of b.
inline std::vector<std::string> operator+(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

namespace detail {

inline std::vector<std::string> read_records(const std::string& path, bool trim) {
    std::vector<std::string> records;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        while (trim && !line.empty() && line.back() == ' ') line.pop_back();
        records.push_back(line);
    }
    return records;
}

// Runs body in a child with the working directory dir, the listing on unit 6 (listing.lis),
// standard error in stderr.txt; the probe's values and the two words go to values.txt.
inline DeckRun run_child(const std::function<void(Probe&, int&, int&)>& body) {
    char pattern[] = "/tmp/tuvel_deck_XXXXXX";
    const char* made = mkdtemp(pattern);
    DeckRun run;
    if (made == nullptr) return run;
    const std::string dir = made;
    std::fflush(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) std::_Exit(90);
        const int fe = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(fe, 2);
        tuvel::LISTING_DEFAULTS();
        tuvel::READ_WORKING_DIRECTORY();
        int input_unit = 5, print_unit = 6;
        ::PUTGET_UNITS(1, input_unit, print_unit);
        fio::OpenOptions o;
        o.file = "listing.lis";
        o.status = "REPLACE";
        if (fio::open_unit(6, o) != 0) std::_Exit(91);
        Probe probe;
        int status = 0, data_check = 0;
        body(probe, status, data_check);
        {
            std::ofstream out("values.txt");
            out << status << '\n' << data_check << '\n';
            for (const auto& [name, value] : probe.values()) out << name << '\t' << value << '\n';
        }
        fio::close_all_units();
        std::fflush(nullptr);
        std::_Exit(0);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    run.exit_code = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    run.listing = read_records(dir + "/listing.lis", true);
    run.error_text = read_records(dir + "/stderr.txt", false);
    const std::vector<std::string> values = read_records(dir + "/values.txt", false);
    if (values.size() >= 2) {
        run.status = std::stoi(values[0]);
        run.data_check = std::stoi(values[1]);
        for (std::size_t i = 2; i < values.size(); ++i) {
            const std::size_t tab = values[i].find('\t');
            if (tab != std::string::npos) run.values[values[i].substr(0, tab)] = values[i].substr(tab + 1);
        }
    }
    std::filesystem::remove_all(dir);
    return run;
}

}  // namespace detail

// Runs the deck through the input phase; see the top of this file.
inline DeckRun run_deck(const std::vector<std::string>& cards, const ProbeFn& probe = {},
                        const std::function<void()>& before = {}) {
    return detail::run_child([&](Probe& p, int& status, int& data_check) {
        {
            std::ofstream out("deck.inp");
            for (const std::string& c : cards) out << c << '\n';
        }
        fio::OpenOptions o;
        o.file = "deck.inp";
        o.status = "OLD";
        o.action = "READ";
        if (fio::open_unit(5, o) != 0) std::_Exit(92);
        if (before) before();
        tuvel::READ_COMMAND_INPUT(data_check, status);
        if (probe) probe(p);
    });
}

// Runs the built program on the deck in a fresh working directory, as a user would: only the exit
// code and the listing (trailing blanks removed) are filled.
inline DeckRun run_program(const std::vector<std::string>& cards) {
    char pattern[] = "/tmp/tuvel_program_XXXXXX";
    const char* made = mkdtemp(pattern);
    DeckRun run;
    if (made == nullptr) return run;
    const std::string dir = made;
    {
        std::ofstream out(dir + "/deck.inp");
        for (const std::string& c : cards) out << c << '\n';
    }
    const std::string cmd = "cd '" + dir + "' && '" + std::string(TUVEL_BINARY_DIR) +
                            "/tuvel' /INPUT=deck.inp /OUTPUT=deck.lis >stdout.txt 2>stderr.txt";
    const int rc = std::system(cmd.c_str());
    run.exit_code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    run.listing = detail::read_records(dir + "/deck.lis", true);
    run.error_text = detail::read_records(dir + "/stderr.txt", false);
    std::filesystem::remove_all(dir);
    return run;
}

// Runs body in a child with the listing on unit 6 and every block at its program-start state, for
// routines called directly.
inline DeckRun run_in_child(const ProbeFn& body) {
    return detail::run_child([&](Probe& p, int&, int&) { body(p); });
}

}  // namespace deck_test
