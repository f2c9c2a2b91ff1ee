// Time simulations on the FFT sea of the main job's jacket (132 members, braces at the still-water
// level of 50 m, so that members cross the surface on every step), run by the program from a deck to
// its loads file: the loads file of each kind of sea stays the one the program writes with the
// crossing steps summed at the instant (a digest: any change of method shows), the member loads of
// a longer run stay within 1e-5 of those of the crossing steps that summed every wave line at the
// two samples of the instant, and special option 14 (the own radix-2 transform) gives the loads of
// the library transform to single-precision rounding.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "../../platform/temp_dir.hpp"
#include "../../structure/deck_run.hpp"
#include "loads/drivers/fft_member_driver.hpp"
#include "shell/entry.hpp"

namespace {

struct Sea {
    const char* name;
    const char* seas;    // the SEAS card
    const char* extra;   // cards between SPEC and LOAS
    const char* loas;    // the LOAS card
};

// JONSWAP Hs 8 m, Tp 9 s, heading 30 degrees, 600 s at 0.25 s; loads from 100 s over four steps
// of 0.25 s with the total load histories.
constexpr const char* LONG_CRESTED = "SEAS    0.       0.0       2.0       1.0      30.0     600.0   12345.0       2.0      0.25";
constexpr const char* LOAS = "LOAS           100.0       1.0      0.25       0.0       0.0       3.0       0.0       0.0       0.0";
// The same sea in five directions (the ERG card's weights) and with an embedded stream-function
// wave at 101 s.
constexpr const char* FIVE_DIRECTIONS = "SEAS    0.       0.0       2.0       5.0      30.0     600.0   12345.0       2.0      0.25";
constexpr const char* DIRECTION_WEIGHTS = "ERG             0.1       0.2       0.4       0.2       0.1\n";
constexpr const char* CONSTRAINED_WAVE = "WAVC   3.     101.0      10.0      12.0       0.0       0.0  4.0  1.0  8.0  1.0\n";

std::string deck(const Sea& s, const char* options = "") {
    std::string d = "TUVEL\nTITL Crossing steps of the jacket\nMODE      0.0       1.0       1.0\nFMOD      jacket\n";
    d += "FWAV      jacket                                   FORMATTED\n";
    d += options;
    d += "HYDR\nCOEF           -10.0      70.0       0.7       0.0       2.0\nLOAD\nDPTH            50.0\n";
    d += std::string(s.seas) + "\n";
    d += "SPEC     1       8.0       9.0      0.07      0.09       0.0       3.3       2.0\n";
    d += s.extra;
    d += std::string(s.loas) + "\nEND\n";
    return d;
}

struct DeckResult {
    int code = -1;
    std::vector<std::string> loads;   // the lines of the loads file
    std::vector<float> histories;     // with RunOptions::histories, the members' loads of the steps
    long windowed_members = -1;       // and the members that kept their elevations in windows,
    long unwindowed_members = -1;     // and that found their windows too many and made blocks
    long whole_members = -1;          // and that kept their elevation stations whole (Wheeler)
};

// How a deck is run: with a crossing method other than 0 (the program's own choice by cost) the
// run is the program's main entry in a child process that sets the method first, and with a value
// limit the floats of station values it keeps at once; with `reversed` every element of the model
// runs from its second node to its first. The model is examples/<model>T1.FEM (or model_text
// where given), the loads file <model>L1.FEM. With `histories` the run keeps each member's loads
// of the steps as the driver hands them on (FftCrossingMethod::histories).
struct RunOptions {
    int crossing_method = 0;
    std::size_t value_limit = 0;
    bool reversed = false;
    std::string model = "jacket";
    std::string model_text = "";
    bool histories = false;
};

DeckResult run(const std::string& text, const RunOptions& o = {}) {
    const int crossing_method = o.crossing_method;
    const std::size_t value_limit = o.value_limit;
    const bool reversed = o.reversed;
    fio_test::TempDir dir;
    const std::string d = dir.file("");
    std::ofstream(d + "/deck.inp") << text;
    if (!o.model_text.empty()) {
        std::ofstream(d + "/" + o.model + "T1.FEM") << o.model_text;
    } else {
        std::ifstream in(std::string(TUVEL_TEST_DATA_DIR) + "/../examples/" + o.model + "T1.FEM");
        std::ofstream out(d + "/" + o.model + "T1.FEM");
        bool nodes_next = false;
        for (std::string line; std::getline(in, line);) {
            if (nodes_next && reversed && line.size() >= 40) line = line.substr(0, 8) + line.substr(24, 16) + line.substr(8, 16) + line.substr(40);
            nodes_next = line.rfind("GELMNT1", 0) == 0;
            out << line << '\n';
        }
    }
    int rc = -1;
    if (crossing_method == 0 && !o.histories) {
        rc = deck_run::run_program(d, "deck.inp", "deck.lis");
    } else {
        std::fflush(nullptr);
        const pid_t pid = fork();
        if (pid == 0) {
            const int out = chdir(d.c_str()) == 0 ? open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644) : -1;
            if (out < 0) _exit(90);
            dup2(out, 1);
            dup2(out, 2);
            close(out);
            tuvel::FFT_CROSSING_METHOD.choice = crossing_method;
            if (value_limit > 0) tuvel::FFT_CROSSING_METHOD.value_limit = value_limit;
            // (The program may end the process itself: the histories are written on exit.)
            static std::vector<float> histories;
            if (o.histories) {
                tuvel::FFT_CROSSING_METHOD.histories = &histories;
                std::atexit([] {
                    std::ofstream out("histories.bin", std::ios::binary);
                    out.write(reinterpret_cast<const char*>(histories.data()),
                              static_cast<std::streamsize>(histories.size() * sizeof(float)));
                    std::ofstream("windowed.txt") << tuvel::FFT_CROSSING_METHOD.windowed_members << ' '
                                                  << tuvel::FFT_CROSSING_METHOD.unwindowed_members << ' '
                                                  << tuvel::FFT_CROSSING_METHOD.whole_members << '\n';
                });
            }
            const int code = WinMain(nullptr, nullptr, "/INPUT=deck.inp /OUTPUT=deck.lis", 0);
            std::fflush(nullptr);
            if (o.histories) std::exit(code);
            _exit(code);
        }
        if (pid > 0) waitpid(pid, &rc, 0);
    }
    DeckResult r;
    r.code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    std::ifstream in(d + "/" + o.model + "L1.FEM");
    for (std::string line; std::getline(in, line);) r.loads.push_back(line);
    if (o.histories) {
        std::ifstream bin(d + "/histories.bin", std::ios::binary | std::ios::ate);
        const auto bytes = static_cast<std::size_t>(std::max<std::streamoff>(bin.tellg(), 0));
        r.histories.resize(bytes / sizeof(float));
        bin.seekg(0);
        bin.read(reinterpret_cast<char*>(r.histories.data()), static_cast<std::streamsize>(r.histories.size() * sizeof(float)));
        std::ifstream(d + "/windowed.txt") >> r.windowed_members >> r.unwindowed_members >> r.whole_members;
    }
    return r;
}

// FNV-1a digest of the lines (each with its newline) other than the run's date, computer and user
// texts, and their count.
std::pair<std::uint64_t, int> digest(const std::vector<std::string>& lines) {
    std::uint64_t h = 0xcbf29ce484222325ull;
    int n = 0;
    for (const std::string& line : lines) {
        if (line.find("DATE:") != std::string::npos || line.find("COMPUTER:") != std::string::npos ||
            line.find("USER:") != std::string::npos)
            continue;
        ++n;
        for (const char c : line + "\n") {
            h ^= static_cast<unsigned char>(c);
            h *= 0x100000001b3ull;
        }
    }
    return {h, n};
}

// The loads files of the long-crested sea, with Wheeler stretching, of five directions and with an
// embedded stream-function wave, against the digests of the files the program writes on the same
// decks with the crossing steps summed at the instant (the constrained wave's crossing steps read
// the whole series, as before; with Wheeler stretching, at a sample, a crossing point at or above
// the surface takes its elevation from the sum on the lines, not from its elevation series, and the
// sums of a stretching level are scaled by the level's weight after summing). A change of digest is
// a change of method: the bound test below must hold for it.
TEST(FftJacketDeck, LoadsFilesAreThoseOfTheSummedKinematics) {
    struct Case {
        Sea sea;
        std::uint64_t digest;
        int lines;
    };
    const Case cases[] = {
        {{"long-crested", LONG_CRESTED, "", LOAS}, 0xaa70f56fb6faaaa2ull, 3966},
        {{"Wheeler stretching", LONG_CRESTED, "",
          "LOAS           100.0       1.0      0.25       0.0       0.0       3.0       0.0       1.0       0.0"},
         0xdeceb660cefe1395ull, 3966},
        {{"five directions", FIVE_DIRECTIONS, DIRECTION_WEIGHTS, LOAS},
         0xbec85e733b20c57aull, 4325},
        {{"constrained wave", LONG_CRESTED, CONSTRAINED_WAVE, LOAS},
         0x0fe89fd917dad691ull, 4226},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sea.name);
        const DeckResult r = run(deck(c.sea));
        EXPECT_EQ(r.code, 0);
        const auto [h, n] = digest(r.loads);
        EXPECT_EQ(n, c.lines);
        EXPECT_EQ(h, c.digest);
    }
}

// The BELOAD1 records of a loads file in the order written, each as its values (the records' text
// read as numbers).
std::vector<std::vector<double>> beam_records(const std::vector<std::string>& lines) {
    std::vector<std::vector<double>> records;
    bool in_record = false;
    for (const std::string& line : lines) {
        const std::string name = line.substr(0, 8);
        if (name.find_first_not_of(' ') != std::string::npos) {
            in_record = name.rfind("BELOAD1", 0) == 0;
            if (in_record) records.emplace_back();
        }
        if (!in_record) continue;
        for (std::size_t at = 8; at + 16 <= line.size(); at += 16) records.back().push_back(std::stod(line.substr(at, 16)));
    }
    return records;
}

// BELOAD1 values of a loads file in the order written.
std::vector<double> beam_loads(const std::vector<std::string>& lines) {
    std::vector<double> v;
    for (const std::vector<double>& r : beam_records(lines)) v.insert(v.end(), r.begin(), r.end());
    return v;
}

// Special option 14 selects the own transform for every series of the run: the loads differ from
// the library transform's, by less than 1e-4 of the largest load value.
TEST(FftJacketDeck, OwnTransformGivesTheLoadsOfTheLibraryTransform) {
    const Sea sea{"long-crested", LONG_CRESTED, "", LOAS};
    const DeckResult library = run(deck(sea));
    const DeckResult own = run(deck(sea, "OPTI      0.0       0.0       0.0       0.0       0.0       0.0       0.0\n"
                                  "OPTI      0.0       0.0       0.0       0.0       0.0       0.0       1.0\n"));
    EXPECT_EQ(library.code, 0);
    EXPECT_EQ(own.code, 0);
    const std::vector<double> a = beam_loads(library.loads), b = beam_loads(own.loads);
    ASSERT_GT(a.size(), 1000u);
    ASSERT_EQ(a.size(), b.size());
    double largest = 0.0, difference = 0.0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        largest = std::max(largest, std::fabs(a[i]));
        difference = std::max(difference, std::fabs(a[i] - b[i]));
    }
    EXPECT_GT(difference, 0.0);
    EXPECT_LT(difference, 1e-4 * largest);
}

// One BELOAD1 record: its load case and element, the distances of its loaded length from member
// ends 1 and 2, and its six intensities (the three load components per unit length at the start
// and at the end of the loaded length).
struct BeamRecord {
    int load_case = 0;
    int element = 0;
    std::array<double, 2> distances{};
    std::array<double, 6> intensities{};
};

std::vector<BeamRecord> beam_records_of_run(const std::vector<std::string>& lines) {
    std::vector<BeamRecord> out;
    for (const std::vector<double>& v : beam_records(lines)) {
        if (v.size() < 15) {
            ADD_FAILURE() << "a BELOAD1 record of " << v.size() << " values";
            continue;
        }
        BeamRecord r;
        r.load_case = static_cast<int>(std::lround(v[0]));
        r.element = static_cast<int>(std::lround(v[4]));
        r.distances = {v[5], v[6]};
        std::copy(v.begin() + 9, v.begin() + 15, r.intensities.begin());
        out.push_back(r);
    }
    return out;
}

// The reference files hold one line per BELOAD1 record: load case, element, the two distances and
// the six intensities.
std::vector<BeamRecord> beam_records_of_reference(const std::string& path) {
    std::vector<BeamRecord> out;
    std::ifstream in(path);
    EXPECT_TRUE(in) << "cannot read " << path;
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        BeamRecord r;
        fields >> r.load_case >> r.element >> r.distances[0] >> r.distances[1];
        for (double& x : r.intensities) fields >> x;
        if (!fields) {
            ADD_FAILURE() << "unreadable line of " << path << ": " << line;
            break;
        }
        out.push_back(r);
    }
    return out;
}

// The records of a run against those of a reference run: the same load cases, members and number
// of records in the same order, the loaded lengths cut where they were to 1 mm (the crossing
// search resolves the surface to 0.2 mm in elevation or 0.5 mm along the member), and on each of
// the `steps` steps (load cases) the largest difference of an intensity below 1e-5 of the step's
// largest reference intensity.
void expect_within_bound(const std::vector<BeamRecord>& now, const std::vector<BeamRecord>& reference,
                         std::size_t step_count) {
    constexpr double RELATIVE_BOUND = 1e-5;
    constexpr double CUT_TOLERANCE = 1e-3;   // metres
    ASSERT_EQ(now.size(), reference.size()) << "number of BELOAD1 records";
    struct Step {
        double largest = 0.0;      // largest |reference intensity|
        double difference = 0.0;   // largest |intensity - reference intensity|
        int element = 0;           // the element of the largest difference
    };
    std::map<int, Step> steps;
    for (std::size_t i = 0; i < now.size(); ++i) {
        const BeamRecord& a = now[i];
        const BeamRecord& b = reference[i];
        ASSERT_TRUE(a.load_case == b.load_case && a.element == b.element)
            << "record " << i + 1 << ": load case " << a.load_case << " element " << a.element
            << ", the reference has load case " << b.load_case << " element " << b.element;
        for (int k = 0; k < 2; ++k)
            EXPECT_LE(std::fabs(a.distances[k] - b.distances[k]), CUT_TOLERANCE)
                << "load case " << a.load_case << " element " << a.element << " distance from end " << k + 1;
        Step& s = steps[a.load_case];
        for (int k = 0; k < 6; ++k) {
            s.largest = std::max(s.largest, std::fabs(b.intensities[k]));
            const double d = std::fabs(a.intensities[k] - b.intensities[k]);
            if (d > s.difference) {
                s.difference = d;
                s.element = a.element;
            }
        }
    }
    EXPECT_EQ(steps.size(), step_count);
    for (const auto& [load_case, s] : steps) {
        EXPECT_GT(s.largest, 0.0) << "load case " << load_case;
        EXPECT_LT(s.difference, RELATIVE_BOUND * s.largest)
            << "load case " << load_case << ": element " << s.element << " differs by " << s.difference
            << " against the step's largest intensity " << s.largest;
    }
}

// The member loads of a time simulation of the jacket, one run of 12 load steps per kind of sea,
// against the loads of the same run made by summing every wave line at every point of the
// surface-crossing steps. The member load is taken as the intensities of the member's BELOAD1
// records; on every step (load case) the largest difference from the reference over all members
// and intensities must stay below 1e-5 of the step's largest reference intensity, and the records
// must be those of the reference: the same load cases, members and number of records in the same
// order, with the loaded lengths cut where they were to 1 mm (the crossing search resolves the
// surface to 0.2 mm in elevation or 0.5 mm along the member).
//
// The decks are those of the digest test above with the LOASIM card below: load steps of 0.625 s
// from 100 s over 7.5 s, so that every other step falls between two samples of the sea's series
// and the steps span most of a wave period; 4 to 16 members cross the surface on each step
// (460 crossing member-steps in all). The reference files tests/loads/drivers/data/
// fft_jacket_bound_<sea>.txt are the loads files that the program (Release build) wrote on these
// decks, its crossing steps summing every wave line and its crossing points polished after the
// search (before the polish the loads were up to 3.4e-4 of the step's largest intensity away, the
// cuts up to 0.8 mm), reduced to one line per
// BELOAD1 record (load case, element, values 6 and 7, values 10 to 15) with each number in the
// shortest decimal text of the value read from the file.
TEST(FftJacketDeck, MemberLoadsStayWithinBoundOfTheSummedKinematics) {
    constexpr const char* BOUND_LOAS =
        "LOAS           100.0       7.5     0.625       0.0       0.0       3.0       0.0       0.0       0.0";
    constexpr const char* BOUND_LOAS_WHEELER =
        "LOAS           100.0       7.5     0.625       0.0       0.0       3.0       0.0       1.0       0.0";
    struct Case {
        Sea sea;
        const char* reference;
        int crossing_method;   // 1: every crossing member takes its kinematics from stations
    };
    const Case cases[] = {
        {{"long-crested", LONG_CRESTED, "", BOUND_LOAS}, "long_crested", 0},
        {{"Wheeler stretching", LONG_CRESTED, "", BOUND_LOAS_WHEELER}, "wheeler", 0},
        {{"five directions", FIVE_DIRECTIONS, DIRECTION_WEIGHTS, BOUND_LOAS}, "directions", 0},
        {{"constrained wave", LONG_CRESTED, CONSTRAINED_WAVE, BOUND_LOAS}, "constrained", 0},
        {{"long-crested, stations", LONG_CRESTED, "", BOUND_LOAS}, "long_crested", 1},
        {{"five directions, stations", FIVE_DIRECTIONS, DIRECTION_WEIGHTS, BOUND_LOAS}, "directions", 1},
    };
    for (const Case& c : cases) [&] {
        SCOPED_TRACE(c.sea.name);
        const std::vector<BeamRecord> reference = beam_records_of_reference(
            std::string(TUVEL_TEST_DATA_DIR) + "/loads/drivers/data/fft_jacket_bound_" + c.reference + ".txt");
        ASSERT_FALSE(reference.empty());
        const DeckResult r = run(deck(c.sea), {c.crossing_method});
        EXPECT_EQ(r.code, 0);
        expect_within_bound(beam_records_of_run(r.loads), reference, 12);
    }();
}

// The crossing search to 1 micron in elevation or 10 microns along the member: two ways of
// taking the kinematics then find the same crossing point but for their own difference, which
// the search's usual tolerances (0.2 mm, 0.5 mm) would blur with where in them each stops.
constexpr const char* SEARCH_TO_10_MICRONS = "MWIA          1.0E-6     200.0    1.0E-5       0.0   0.\n";

// With still water at 47 m the surface cuts the braces and legs between their nodes (at 43.75 and
// 50 m), so that members cross still water, where the kinematics have a kink (above still water
// they are those of still water). The loads of the bound test's steps with every crossing member's
// kinematics from stations along it stay within the bound of those summed on every wave line at
// the points, in one direction and in five, and with every member's ends swapped (end 2 below
// still water).
TEST(FftJacketDeck, StationsAcrossStillWaterStayWithinBoundOfTheSummedKinematics) {
    constexpr const char* BOUND_LOAS =
        "LOAS           100.0       7.5     0.625       0.0       0.0       3.0       0.0       0.0       0.0";
    const Sea seas[] = {{"long-crested", LONG_CRESTED, "", BOUND_LOAS},
                        {"five directions", FIVE_DIRECTIONS, DIRECTION_WEIGHTS, BOUND_LOAS}};
    for (const bool reversed : {false, true}) for (const Sea& sea : seas) [&] {
        SCOPED_TRACE(std::string(sea.name) + (reversed ? ", members reversed" : ""));
        std::string text = deck(sea, SEARCH_TO_10_MICRONS);
        const std::size_t at = text.find("DPTH            50.0");
        ASSERT_NE(at, std::string::npos);
        text.replace(at, 20, "DPTH            47.0");
        const DeckResult summed = run(text, {-1, 0, reversed}), stations = run(text, {1, 0, reversed});
        EXPECT_EQ(summed.code, 0);
        EXPECT_EQ(stations.code, 0);
        const std::vector<BeamRecord> reference = beam_records_of_run(summed.loads);
        ASSERT_GT(reference.size(), 100u);
        expect_within_bound(beam_records_of_run(stations.loads), reference, 12);
    }();
}

// A sea of 4100 s at 0.25 s has series of 2^15 samples, whose transform is made as eight
// transforms of an eighth of it and a radix-8 pass that joins them. On the bound test's steps, with
// and without Wheeler stretching, the member loads stay within the bound of those of the single
// transform of the whole length, and differ from them. The reference files tests/loads/drivers/
// data/fft_jacket_bound_long_series{,_wheeler}.txt are the loads files that the program (Release
// build) with every series made by the single transform (the split switched off in that build
// alone) wrote on these decks, reduced as the bound test's files. The crossing search runs to 1 micron (as above), so that the
// crossing points differ only by the series' own difference.
TEST(FftJacketDeck, SplitTransformOfLongSeriesStaysWithinBoundOfTheSingleTransform) {
    constexpr const char* LONG_SEA =
        "SEAS    0.       0.0       2.0       1.0      30.0    4100.0   12345.0       2.0      0.25";
    const std::pair<const char*, const char*> cases[] = {
        {"long_series",
         "LOAS           100.0       7.5     0.625       0.0       0.0       3.0       0.0       0.0       0.0"},
        {"long_series_wheeler",
         "LOAS           100.0       7.5     0.625       0.0       0.0       3.0       0.0       1.0       0.0"}};
    for (const auto& [name, loas] : cases) [&] {
        SCOPED_TRACE(name);
        const std::vector<BeamRecord> reference = beam_records_of_reference(
            std::string(TUVEL_TEST_DATA_DIR) + "/loads/drivers/data/fft_jacket_bound_" + name + ".txt");
        ASSERT_GT(reference.size(), 1000u);
        const DeckResult r = run(deck({name, LONG_SEA, "", loas}, SEARCH_TO_10_MICRONS));
        EXPECT_EQ(r.code, 0);
        const std::vector<BeamRecord> now = beam_records_of_run(r.loads);
        expect_within_bound(now, reference, 12);
        double difference = 0.0;
        for (std::size_t i = 0; i < std::min(now.size(), reference.size()); ++i)
            for (int k = 0; k < 6; ++k) difference = std::max(difference, std::fabs(now[i].intensities[k] - reference[i].intensities[k]));
        EXPECT_GT(difference, 0.0) << "the loads are those of the single transform";
    }();
}

// A member's elevation stations' values are made again for each block of the samples its
// crossing steps read when they do not fit at once: with blocks of two samples (pairs of samples between which steps
// fall cross block boundaries too) the loads file is the one of the values made at once.
TEST(FftJacketDeck, StationValuesMadeInBlocksGiveTheLoadsOfValuesMadeAtOnce) {
    constexpr const char* BOUND_LOAS =
        "LOAS           100.0       7.5     0.625       0.0       0.0       3.0       0.0       0.0       0.0";
    std::string text = deck({"long-crested", LONG_CRESTED, "", BOUND_LOAS});
    const std::size_t at = text.find("DPTH            50.0");
    ASSERT_NE(at, std::string::npos);
    text.replace(at, 20, "DPTH            47.0");
    const DeckResult once = run(text, {1}), blocks = run(text, {1, 1});
    EXPECT_EQ(once.code, 0);
    EXPECT_EQ(blocks.code, 0);
    ASSERT_GT(beam_records_of_run(once.loads).size(), 100u);
    EXPECT_EQ(digest(blocks.loads), digest(once.loads));
}

// The pile of the pile job (elements of 25 m, nodes at 0, 25, 50, 75 and 100 m) in 73.5 m of
// water, in the long-crested sea of the jacket decks over 1200 load steps of 0.25 s. On so many
// steps the program itself takes the kinematics of the top element's crossing steps (it crosses
// the surface when the crest passes 1.5 m) from stations, two of them, as the element is vertical
// and above still water; and the loads stay within the bound of those summed on every wave line at
// the crossing points.
TEST(FftJacketDeck, ProgramTakesStationsWhereTheyCostLessWithinTheBound) {
    const std::string text =
        "TUVEL\nTITL The pile in a long-crested sea\nMODE      0.0       1.0       1.0\nFMOD      pile\n"
        "FWAV      pile                                     FORMATTED\n"
        "HYDR\nCOEF           -10.0     120.0       0.7       0.0       2.0\nLOAD\nDPTH            73.5\n" +
        std::string(LONG_CRESTED) + "\n" +
        "SPEC     1       8.0       9.0      0.07      0.09       0.0       3.3       2.0\n"
        "LOAS           100.0     300.0      0.25       0.0       0.0       3.0       0.0       0.0       0.0\nEND\n";
    RunOptions pile;
    pile.model = "pile";
    const DeckResult chosen = run(text, pile);
    pile.crossing_method = -1;
    const DeckResult summed = run(text, pile);
    EXPECT_EQ(chosen.code, 0);
    EXPECT_EQ(summed.code, 0);
    const std::vector<BeamRecord> a = beam_records_of_run(chosen.loads), b = beam_records_of_run(summed.loads);
    ASSERT_GT(b.size(), 1200u);
    EXPECT_NE(digest(chosen.loads), digest(summed.loads)) << "no member took its kinematics from stations";
    expect_within_bound(a, b, 1200);
}

// The sample pile (examples/pileT1.FEM: 1.5 m across, 100 m from the sea bed up) in `count` beams
// of equal length, with the sample's material, section and boundary cards.
std::string pile_in_beams(int count) {
    std::ifstream in(std::string(TUVEL_TEST_DATA_DIR) + "/../examples/pileT1.FEM");
    std::vector<std::string> header, section;
    bool nodes_seen = false, in_section = false;
    for (std::string line; std::getline(in, line);) {
        nodes_seen = nodes_seen || line.rfind("GNODE", 0) == 0;
        in_section = (in_section || line.rfind("MISOSEL", 0) == 0) && line.rfind("IEND", 0) != 0;
        if (!nodes_seen) header.push_back(line);
        if (in_section) section.push_back(line);
    }
    EXPECT_EQ(header.size(), 5u);
    EXPECT_GE(section.size(), 5u);
    auto card = [](const char* name, std::array<double, 4> v) {
        char text[81];
        std::snprintf(text, sizeof text, "%-8s%16.8E%16.8E%16.8E%16.8E\n", name, v[0], v[1], v[2], v[3]);
        return std::string(text);
    };
    std::string t;
    for (const std::string& l : header) t += l + "\n";
    for (int i = 1; i <= count + 1; ++i) t += card("GNODE", {1.0 * i, 1.0 * i, 6.0, 123456.0});
    for (int i = 1; i <= count + 1; ++i) t += card("GCOORD", {1.0 * i, 0.0, 0.0, 100.0 * (i - 1) / count});
    for (int i = 1; i <= count; ++i) t += card("GELMNT1", {1.0 * i, 1.0 * i, 15.0, 0.0}) + card("", {1.0 * i, i + 1.0, 0.0, 0.0});
    for (int i = 1; i <= count; ++i)
        t += card("GELREF1", {1.0 * i, 1.0, 0.0, 0.0}) + card("", {0.0, 0.0, 0.0, 0.0}) + card("", {1.0, 0.0, 0.0, 1.0});
    for (const std::string& l : section) t += l + "\n";
    return t + card("IEND", {0.0, 0.0, 0.0, 0.0});
}

// Of two runs' member load histories (FftCrossingMethod::histories) over `steps` steps, on each
// step the largest length of a member's force difference over the step's largest member force
// (and the same of the moments), the largest over the steps; and the number of member-steps
// whose loads differ at all.
struct HistoryDifference {
    double force = 0.0, moment = 0.0;
    long differing = 0;
    std::array<int, 2> worst_step{};       // the step (1-based) of the largest force and moment differences
    std::array<float, 2> worst_member{};   // and the member of the largest difference there
};

HistoryDifference history_difference(const std::vector<float>& now, const std::vector<float>& reference, int steps) {
    HistoryDifference out;
    const std::size_t block = 1 + 6 * static_cast<std::size_t>(steps), n = static_cast<std::size_t>(steps);
    EXPECT_EQ(now.size(), reference.size());
    EXPECT_EQ(reference.size() % block, 0u);
    if (now.size() != reference.size() || reference.empty() || reference.size() % block != 0) return out;
    const std::size_t members = reference.size() / block;
    for (std::size_t s = 0; s < n; ++s) {
        std::array<double, 2> largest{}, difference{};
        std::array<float, 2> member_of_largest{};
        for (std::size_t m = 0; m < members; ++m) {
            const float* a = now.data() + m * block + 1;
            const float* b = reference.data() + m * block + 1;
            if (s == 0) {
                EXPECT_EQ(a[-1], b[-1]) << "member " << m + 1 << " of the run";
            }
            bool differs = false;
            for (std::size_t kind = 0; kind < 2; ++kind) {
                double size = 0.0, change = 0.0;
                for (std::size_t c = 3 * kind; c < 3 * kind + 3; ++c) {
                    const double x = a[c * n + s], y = b[c * n + s];
                    size += y * y;
                    change += (x - y) * (x - y);
                    differs = differs || x != y;
                }
                largest[kind] = std::max(largest[kind], std::sqrt(size));
                if (std::sqrt(change) > difference[kind]) member_of_largest[kind] = a[-1];
                difference[kind] = std::max(difference[kind], std::sqrt(change));
            }
            out.differing += differs;
        }
        for (std::size_t kind = 0; kind < 2; ++kind) {
            const double ratio = largest[kind] > 0.0 ? difference[kind] / largest[kind] : (difference[kind] > 0.0 ? 1.0 : 0.0);
            if (ratio > (kind == 0 ? out.force : out.moment)) {
                out.worst_step[kind] = static_cast<int>(s) + 1;
                out.worst_member[kind] = member_of_largest[kind];
            }
            (kind == 0 ? out.force : out.moment) = std::max(kind == 0 ? out.force : out.moment, ratio);
        }
    }
    return out;
}

// Long runs: 10,000 load steps of 0.06 s over the whole 600 s of the sea of the jacket decks cut off
// at the Nyquist frequency rather than at 2 s (series of 4,096 samples of 0.25 s), of the jacket in 50 m
// of water (braces at still water: 4 to 16 members cross the surface on each step) and of the pile
// in 20 beams of 5 m in 73.5 m of water (still water 3.5 m above a node: three beams cross the
// surface in turn, one of them across still water), in one and in five directions, with and without
// Wheeler stretching. With every crossing member's kinematics from stations (where the program
// takes them) the loads of every member on every step stay within the bound below of the step's
// largest member load (force and moment apart) of the loads summed on every wave line at the
// crossing points, with the crossing search's usual tolerances (its polish takes both runs to the
// same root in the search's last bracket; with Wheeler stretching the stations serve the crossing
// search and, kept whole, give the elevation series from which the crossing points' stretching is
// made, so that the pile, vertical, takes none). Measured: the jacket's forces and moments
// within 4.5e-6 and 5.7e-6 (long-crested), 7.0e-6 and 7.5e-6 (five directions), 4.2e-6 and 5.1e-6
// (long-crested, Wheeler), 6.7e-6 and 8.8e-6 (five directions, Wheeler); the pile's within 1.7e-6
// and 1.7e-5 (long-crested), 1.7e-6 and 3.7e-6 (five directions). With a polish that gave up where
// a secant step left the bracket, the jacket in five directions differed by 3.9e-5 and 9.9e-5.
TEST(FftJacketDeck, LongRunsOnStationsStayWithinBoundOfTheSummedLinesOnEveryStep) {
    constexpr int STEPS = 10000;
    // Room for fewer station values than the jacket's braces at still water need for every one
    // of their 352 elevation stations at every kept sample (449 to 615 of them), more than their
    // windows need (80,000 to 122,000 values).
    constexpr std::size_t WINDOWED_VALUES = 130000;
    constexpr std::size_t BLOCKED_VALUES = 60000;   // fewer than the windows need in five directions
    struct Model {
        const char* name;
        const char* depth;   // the DPTH card
        const char* top;     // the highest level of the COEF card's coefficients
    };
    const Model models[] = {{"jacket", "DPTH            50.0", "70.0"}, {"pile", "DPTH            73.5", "120.0"}};
    const std::string pile = pile_in_beams(20);
    // The sea of the jacket decks with its cut-off period at twice the step (the Nyquist frequency).
    const Sea seas[] = {
        {"long-crested", "SEAS    0.       0.0       2.0       1.0      30.0     600.0   12345.0       0.5      0.25", "", ""},
        {"five directions", "SEAS    0.       0.0       2.0       5.0      30.0     600.0   12345.0       0.5      0.25",
         DIRECTION_WEIGHTS, ""}};
    for (const Model& model : models) for (const Sea& sea : seas) for (const bool wheeler : {false, true}) [&] {
        const std::string name = std::string(model.name) + ", " + sea.name + (wheeler ? ", Wheeler" : "");
        SCOPED_TRACE(name);
        std::string text = "TUVEL\nTITL Long run\nMODE      0.0       0.0       1.0\nFMOD      " + std::string(model.name) +
                           "\nHYDR\nCOEF           -10.0" + std::string(10 - std::strlen(model.top), ' ') + model.top +
                           "       0.7       0.0       2.0\nLOAD\n" + model.depth + "\n" +
                           sea.seas + "\nSPEC     1       8.0       9.0      0.07      0.09       0.0       3.3       2.0\n" +
                           sea.extra + "LOAS             0.0     600.0      0.06       0.0       0.0       3.0       0.0" +
                           (wheeler ? "       1.0" : "       0.0") + "       0.0\nEND\n";
        RunOptions o;
        o.model = model.name;
        if (o.model == "pile") o.model_text = pile;
        o.histories = true;
        o.crossing_method = -1;
        const DeckResult summed = run(text, o);
        o.crossing_method = 1;
        const DeckResult stations = run(text, o);
        EXPECT_EQ(summed.code, 0);
        EXPECT_EQ(stations.code, 0);
        ASSERT_FALSE(summed.histories.empty());
        const HistoryDifference d = history_difference(stations.histories, summed.histories, STEPS);
        std::printf("%s: force %.3g (step %d, member %g), moment %.3g (step %d, member %g) of the step's largest; "
                    "%ld member-steps differ\n",
                    name.c_str(), d.force, d.worst_step[0], d.worst_member[0], d.moment, d.worst_step[1], d.worst_member[1],
                    d.differing);
        // 1e-5 everywhere but on the pile's moments in the long-crested sea, 2e-5 there: the
        // pile stands at the origin, so that its moments come from its horizontal loads alone,
        // and on a calm step (4331, whose largest moment is 1/90 of the run's) its crossing point
        // lies above still water on the element across it, where every station holds the
        // still-water kinematics of the same point: the interpolation is exact, and what is left
        // (its acceleration 0.1609422 against 0.1609436 summed) is the single-precision
        // transform's own rounding against the sums on the lines.
        const bool pile = o.model == "pile", long_crested = sea.extra[0] == '\0';
        EXPECT_LT(d.force, 1e-5);
        EXPECT_LT(d.moment, pile && long_crested ? 2e-5 : 1e-5);
        if (!wheeler || !pile) {
            EXPECT_GT(d.differing, STEPS / 2) << "the crossing steps took no stations";
        }
        // With Wheeler stretching the jacket's braces keep their elevation stations whole (the
        // pile, vertical, takes none).
        if (wheeler && !pile) {
            EXPECT_GT(stations.whole_members, 0) << "no member kept its elevation stations whole";
        }
        // The jacket again with room for WINDOWED_VALUES station values: the braces keep at each
        // sample only the stations around the points their crossing search visits; and (in five
        // directions) with room for BLOCKED_VALUES, too few for their windows, so that after the
        // search that lays them out they make their values in blocks. Both stay within the same
        // bound.
        if (!pile) {
            for (const std::size_t room : {WINDOWED_VALUES, BLOCKED_VALUES}) {
                if (room == BLOCKED_VALUES && long_crested) continue;
                o.value_limit = room;
                const DeckResult r = run(text, o);
                EXPECT_EQ(r.code, 0);
                EXPECT_EQ(r.whole_members, 0);
                if (room == WINDOWED_VALUES) {
                    EXPECT_GT(r.windowed_members, 0) << "no member kept windows";
                } else {
                    EXPECT_EQ(r.windowed_members, 0);
                    EXPECT_GT(r.unwindowed_members, 0) << "no member laid out windows that did not fit";
                }
                const HistoryDifference w = history_difference(r.histories, summed.histories, STEPS);
                std::printf("%s, room for %zu values (%ld members in windows, %ld not): force %.3g (step %d, member %g), "
                            "moment %.3g (step %d, member %g)\n",
                            name.c_str(), room, r.windowed_members, r.unwindowed_members, w.force, w.worst_step[0],
                            w.worst_member[0], w.moment, w.worst_step[1], w.worst_member[1]);
                EXPECT_LT(w.force, 1e-5);
                EXPECT_LT(w.moment, 1e-5);
            }
        }
    }();
}

}  // namespace
