// Benchmark of a frequency-domain load pass: a generated jacket of 2 000 two-node tubular members
// (13 x 13 legs of 12 m bays, top legs crossing still water, horizontal braces of 12 m) in 50 m
// of water, 4 headings x 196 frequencies (the most the frequency input takes), spectral drag
// linearisation (LINMET 1), 10 segments (11 load points) on every 12 m member, the loads file
// unformatted. The program runs in this process, in a temporary directory of its own (removed at
// the end); the member driver and the record writer are timed through their callee tables. Prints
// the seconds of the member loads and of the record writing, the whole run, the peak memory and
// the target.
#include <sys/resource.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

#include "loads/integration/frequency_member_loads.hpp"
#include "shell/entry.hpp"

#include "model_records.hpp"
#include "structure/load_pass_callees.hpp"

namespace {

constexpr int MEMBERS = 2000;
constexpr int HEADINGS = 4;
constexpr int FREQUENCIES = 196;
constexpr int NX = 13, NY = 13;                                         // columns of legs
constexpr float LEVELS[] = {0.0f, 12.0f, 24.0f, 36.0f, 48.0f, 60.0f};   // still water at 50
constexpr int NLEVEL = 6;

using Clock = std::chrono::steady_clock;

struct Figures {
    double driver = 0.0;    // seconds in the frequency-domain member driver (loads and records)
    double records = 0.0;   // seconds in the record writer
    long members = 0;       // member driver calls
    long vectors = 0;       // load vectors written
    Clock::time_point start;
    std::string dir;
};
Figures FIG;

void (*real_frql84)(int&) = nullptr;
decltype(tuvel::FrequencyMemberLoadCallees::WRITE_BELOAD1) real_writer = nullptr;

void timed_frql84(int& status) {
    const auto t0 = Clock::now();
    real_frql84(status);
    FIG.driver += std::chrono::duration<double>(Clock::now() - t0).count();
    ++FIG.members;
}

void timed_writer(const int& iopt8, const int& unit, const int& iform, std::span<const float> vector, int& status,
                  const int& pairing, const int& kind) {
    const auto t0 = Clock::now();
    real_writer(iopt8, unit, iform, vector, status, pairing, kind);
    FIG.records += std::chrono::duration<double>(Clock::now() - t0).count();
    ++FIG.vectors;
}

using bench_model::Element;

int node(int i, int j, int level) { return bench_model::grid_node(NX, NLEVEL, i, j, level); }

void write_model(const std::string& path) {
    std::vector<Element> el;
    for (int j = 0; j < NY; ++j)
        for (int i = 0; i < NX; ++i)
            for (int l = 0; l + 1 < NLEVEL; ++l) el.push_back({node(i, j, l), node(i, j, l + 1)});
    for (int l = 1; l <= 4; ++l)
        for (int j = 0; j < NY; ++j)
            for (int i = 0; i < NX; ++i) {
                if (i + 1 < NX) el.push_back({node(i, j, l), node(i + 1, j, l)});
                if (j + 1 < NY) el.push_back({node(i, j, l), node(i, j + 1, l)});
            }
    el.resize(MEMBERS);

    bench_model::write_grid_model(path, NX, NY, LEVELS, el);
}

// Four headings, 196 periods from 25 s to 3 s, a JONSWAP spectrum; one segmentation band over the
// whole structure whose shortest segment, 1.2 m, gives a 12 m member 10 segments.
const char* const DECK =
    "TUVEL\n"
    "TITL Frequency-domain benchmark jacket of 2000 members\n"
    "MODE      0.0       1.0       1.0\n"
    "FMOD      Tuvel-\n"
    "HYDR\n"
    "SPEC     1 2000    1    1    1       2.0       0.9       0.0       1.9       0.0    0\n"
    "LOAD\n"
    "DPTH            50.0\n"
    "SEGM           -10.0     100.0    1000.0       1.2       0.0       0.0\n"
    "SEAF   1.0       0.0       0.0\n"
    "SEAF   1.0       0.0      30.0\n"
    "SEAF   1.0       0.0      60.0\n"
    "SEAF   1.0       0.0      90.0\n"
    "FRQ            196.0      25.0       3.0\n"
    "SPEC     1       6.0      10.0       0.0       0.0       0.0       3.3       2.0\n"
    "END\n";

// The figures, printed when the run ends the process.
void report() {
    namespace fs = std::filesystem;
    const double whole = std::chrono::duration<double>(Clock::now() - FIG.start).count();
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    const std::string loads = FIG.dir + "/Tuvel-L1.FEM";
    const bool written = fs::exists(loads);
    const double mb = written ? static_cast<double>(fs::file_size(loads)) / 1.0e6 : 0.0;
    bool normal = false;
    {
        std::ifstream lis(FIG.dir + "/Tuvel.lis");
        for (std::string l; std::getline(lis, l);) normal = normal || l.find("N O R M A L   E N D") != std::string::npos;
    }
    const int cases = HEADINGS * FREQUENCIES;
    std::printf("frequency_domain_bench: %d members, %d headings x %d frequencies (%d load cases), LINMET 1, "
                "run %s, loads file %s (%.1f MB, unformatted)\n",
                MEMBERS, HEADINGS, FREQUENCIES, cases, normal ? "ended normally" : "FAILED",
                written ? "written" : "missing", mb);
    std::printf("  load pass %.2f s: loads %.2f s, record writing %.2f s (%ld members, %ld load vectors) "
                "(target: under 60 s)\n",
                FIG.driver, FIG.driver - FIG.records, FIG.records, FIG.members, FIG.vectors);
    std::printf("  %.2f s scaled to 800 load cases; whole run %.2f s; peak memory %ld MB (no targets named)\n",
                FIG.driver * 800.0 / cases, whole, ru.ru_maxrss / 1024);
    std::fflush(stdout);
    fs::remove_all(FIG.dir);
}

}  // namespace

int main() {
    char tmpl[] = "/tmp/tuvel_frq_bench_XXXXXX";
    if (!mkdtemp(tmpl)) {
        std::perror("mkdtemp");
        return 1;
    }
    FIG.dir = tmpl;
    write_model(FIG.dir + "/Tuvel-T1.FEM");
    std::ofstream(FIG.dir + "/Tuvel.inp") << DECK;
    if (chdir(FIG.dir.c_str()) != 0) {
        std::perror("chdir");
        return 1;
    }
    real_frql84 = tuvel::LOAD_PASS_CALLEES.FRQL84;
    tuvel::LOAD_PASS_CALLEES.FRQL84 = timed_frql84;
    real_writer = tuvel::FREQUENCY_MEMBER_LOAD_CALLEES.WRITE_BELOAD1;
    tuvel::FREQUENCY_MEMBER_LOAD_CALLEES.WRITE_BELOAD1 = timed_writer;
    std::atexit(report);
    FIG.start = Clock::now();
    // The run ends the process; the figures are printed on the way out.
    return WinMain(nullptr, nullptr, "/INPUT=Tuvel.inp /OUTPUT=Tuvel.lis", 0);
}
