// Benchmark of a time simulation on the FFT sea: a generated four-leg jacket (battered legs and
// X-braced bays from the sea bed to 20 m above still water, horizontal frames at every bay level,
// vertical conductors; 2 000 two-node tubular members by default) in 100 m of water, a
// long-crested JONSWAP sea of Hs 12 m and Tz 11 s simulated over 2 500 s at 0.25 s (2^14 samples),
// 10 000 load steps of 0.25 s, the total load histories asked for (LOACON 3), no loads file.
// Every run is the program's own run in a directory of its own (removed at the end), entered
// through the program's main entry in a child process, so that each run starts from a fresh
// program state and its peak memory is its own. Prints per run the wall and processor seconds of
// the whole run and the processor seconds of its phases (sea-state set-up, load pass, writing the
// histories; on a shared machine the wall seconds grow with the other work, the processor seconds
// much less), the wall seconds of the driver's phases in the load pass (station series, crossing
// steps, the rest of the steps (mostly the member loads): read per member and per crossing step, where
// the processor clock costs too much), the count of surface-crossing member-steps and the peak
// resident memory;
// then the same for a run with Wheeler stretching, one in a sea of five directions, and one that
// writes the loads file (its size too; with fewer steps when the steps are many, as the file holds
// every member-step).
//
//   timesim_jacket [--members M] [--steps S] [--loads-steps L] [--only long|wheeler|directions|loads]
//
// Beside each figure its target: processor seconds of the phases of 2000 members and
// 10 000 steps, 15 s long-crested, 12 s with Wheeler stretching, 30 s in five directions; peak
// memory under 100 MiB; with more than 10 000 steps (--steps 40000 or 80000, with any --members,
// e.g. 500, whose 12 m legs cross the surface) the long-crested run of 10 000 steps is made as
// well, just before and just after the longer run, and the ratio to their mean printed (target at
// most 4.5 for 40 000 steps and 9 for 80 000: 1.125 times the ratio of the steps).
//
// A run that fails keeps its directory (its name is printed); with KEEP set in the environment
// every run keeps it.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "frame/phase_callees.hpp"
#include "loads/drivers/fft_member_driver.hpp"
#include "shell/entry.hpp"

#include "model_records.hpp"

using namespace tuvel;

namespace {

// ---- The model ----------------------------------------------------------------------------------

constexpr int BAYS = 10;              // bays of 12 m from the sea bed (z 0) to 20 m above still water
constexpr double BAY_HEIGHT = 12.0;
constexpr double TOP = BAYS * BAY_HEIGHT;

// Half the distance between the legs at height z: 50 m apart at the sea bed, 24 m at the top.
double half_width(double z) { return 25.0 - 13.0 * z / TOP; }

struct Point {
    double x, y, z;
};

// Pipe sections: outer diameter and wall thickness.
struct Section {
    double d, t;
};
constexpr Section SECTIONS[] = {{2.0, 0.05}, {1.0, 0.025}, {0.8, 0.02}, {0.762, 0.025}};
enum Kind { LEG = 1, BRACE = 2, HORIZONTAL = 3, CONDUCTOR = 4 };

struct Element {
    int n1, n2, kind;
};

class Jacket {
public:
    // Node number of a point, a new node where none is yet.
    int node(const Point& p) {
        const auto key = std::make_tuple(std::lround(p.x * 1000.0), std::lround(p.y * 1000.0), std::lround(p.z * 1000.0));
        const auto it = index_.find(key);
        if (it != index_.end()) return it->second;
        nodes_.push_back(p);
        return index_[key] = static_cast<int>(nodes_.size());
    }
    // A line from a to b in `split` elements of one kind.
    void line(const Point& a, const Point& b, int split, int kind) {
        int from = node(a);
        for (int k = 1; k <= split; ++k) {
            const double f = static_cast<double>(k) / split;
            const int to = node({a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), a.z + f * (b.z - a.z)});
            elements_.push_back({from, to, kind});
            from = to;
        }
    }
    std::vector<Point> nodes_;
    std::vector<Element> elements_;

private:
    std::map<std::tuple<long, long, long>, int> index_;
};

Point corner(int c, double z) {
    constexpr int SX[] = {-1, 1, 1, -1}, SY[] = {-1, -1, 1, 1};
    const double w = half_width(z);
    return {SX[c % 4] * w, SY[c % 4] * w, z};
}

// Legs, X-braces, horizontal frames, then conductors until the count is reached: every line of the
// frame is split into `split` elements, M / 400 of them (at least 1), and the conductors fill up
// (16 of them for 2 000 members); a small count keeps the legs alone.
Jacket make_jacket(int members) {
    Jacket j;
    const int split = std::max(1, members / 400);
    for (int c = 0; c < 4; ++c)
        for (int l = 0; l < BAYS; ++l) j.line(corner(c, l * BAY_HEIGHT), corner(c, (l + 1) * BAY_HEIGHT), split, LEG);
    for (int l = 0; l < BAYS; ++l)
        for (int f = 0; f < 4; ++f) {
            const double zb = l * BAY_HEIGHT, zt = zb + BAY_HEIGHT;
            const Point a = corner(f, zb), b = corner(f + 1, zb), c = corner(f + 1, zt), d = corner(f, zt);
            // The diagonals of the trapezoid cross at the fraction wb / (wb + wt) of their length.
            const double t = half_width(zb) / (half_width(zb) + half_width(zt));
            const Point x{a.x + t * (c.x - a.x), a.y + t * (c.y - a.y), a.z + t * (c.z - a.z)};
            j.line(a, x, split, BRACE);
            j.line(x, c, split, BRACE);
            j.line(b, x, split, BRACE);
            j.line(x, d, split, BRACE);
        }
    for (int l = 1; l <= BAYS; ++l)
        for (int f = 0; f < 4; ++f) j.line(corner(f, l * BAY_HEIGHT), corner(f + 1, l * BAY_HEIGHT), split, HORIZONTAL);
    const int left = members - static_cast<int>(j.elements_.size());
    const int conductors = left > 0 ? (left + BAYS * split - 1) / (BAYS * split) : 0;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(conductors))));
    for (int k = 0; k < conductors; ++k) {
        const double x = 2.5 * (k % side - 0.5 * (side - 1)), y = 2.5 * (k / side - 0.5 * (side - 1));
        j.line({x, y, 0.0}, {x, y, TOP}, BAYS * split, CONDUCTOR);
    }
    j.elements_.resize(std::min<std::size_t>(j.elements_.size(), static_cast<std::size_t>(members)));
    return j;
}

using bench_model::continuation;
using bench_model::record;

// The formatted interface file of the jacket; returns the number of members written.
int write_model(const std::string& path, int members) {
    const Jacket j = make_jacket(members);
    std::ofstream out(path);
    out << record("IDENT", 1, 1, 0, 0);
    for (std::size_t k = 1; k <= j.nodes_.size(); ++k) {
        const double id = static_cast<double>(k);
        out << record("GNODE", id, id, 6, 123456);
    }
    for (std::size_t k = 1; k <= j.nodes_.size(); ++k) {
        const Point& p = j.nodes_[k - 1];
        out << record("GCOORD", static_cast<double>(k), p.x, p.y, p.z);
    }
    for (std::size_t k = 0; k < j.elements_.size(); ++k) {
        const double id = static_cast<double>(k + 1);
        out << record("GELMNT1", id, id, 15, 0) << continuation(j.elements_[k].n1, j.elements_[k].n2, 0, 0);
    }
    for (std::size_t k = 0; k < j.elements_.size(); ++k) {
        const Element& el = j.elements_[k];
        const Point& a = j.nodes_[static_cast<std::size_t>(el.n1 - 1)];
        const Point& b = j.nodes_[static_cast<std::size_t>(el.n2 - 1)];
        const double len = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
        const int vector = std::fabs(b.z - a.z) > 0.9 * len ? 1 : 2;   // (1, 0, 0) for the near-vertical
        const double id = static_cast<double>(k + 1);
        out << record("GELREF1", id, 1, 0, 0) << continuation(0, 0, 0, 0) << continuation(el.kind, 0, 0, vector);
    }
    out << record("MISOSEL", 1, 2.1e11, 0.3, 7850);
    constexpr double PI = 3.14159265358979;
    for (int s = 1; s <= 4; ++s) {
        const Section& c = SECTIONS[s - 1];
        const double ro = 0.5 * c.d, ri = ro - c.t;
        const double area = PI * (ro * ro - ri * ri), iy = PI / 4.0 * (std::pow(ro, 4) - std::pow(ri, 4));
        out << record("GPIPE", s, c.d - 2.0 * c.t, c.d, c.t);
        out << record("GBEAMG", s, 0, area, 2.0 * iy) << continuation(iy, iy, 0, 0);
    }
    out << record("GUNIVEC", 1, 1, 0, 0);
    out << record("GUNIVEC", 2, 0, 0, 1);
    out << record("IEND", 0, 0, 0, 0);
    return static_cast<int>(j.elements_.size());
}

// ---- The deck -----------------------------------------------------------------------------------

struct Variant {
    const char* name;
    bool wheeler, five_directions, loads_file;
};

// A card of a keyword field of `skip` columns (keyword and its own value) and 10-column values.
std::string card(const std::string& head, std::initializer_list<double> values, int decimals = 2) {
    std::string s = head;
    for (double v : values) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%10.*f", decimals, v);
        s += buf;
    }
    return s + "\n";
}

std::string deck(const Variant& v, int members, int steps) {
    const double length = 0.25 * steps;
    const double simulated = std::max(2500.0, length + 1.0);
    std::string d = "TUVEL\n";
    d += "TITL Benchmark: a four-leg jacket of " + std::to_string(members) + " members in a JONSWAP sea\n";
    d += card("MODE      ", {0.0, v.loads_file ? 1.0 : 0.0, 1.0}, 1);
    d += "FMOD      Tuvel-\n";
    d += "LOAD\n";
    d += card("DPTH      ", {100.0}, 1);
    // ISFSAV 0, LISGEN 0, JONSWAP, directions, heading 0, length, seed, cut-off period 2 s, step 0.25 s.
    d += card("SEAS    0.", {0.0, 2.0, v.five_directions ? 5.0 : 1.0, 0.0, simulated, 12345.0, 2.0, 0.25});
    d += card("SPEC     1", {12.0, 11.0, 0.07, 0.09, 0.0, 3.3, 2.0});
    if (v.five_directions) d += card("ERG       ", {0.1, 0.2, 0.4, 0.2, 0.1});
    // Start 0, length, step 0.25 s, no current, no rotation, LOACON 3, MEMCON 0, Wheeler switch.
    d += card("LOAS      ", {0.0, length, 0.25, 0.0, 0.0, 3.0, 0.0, v.wheeler ? 1.0 : 0.0, 0.0});
    d += "END\n";
    return d;
}

// ---- One run in a child process -------------------------------------------------------------------

double now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

// Processor seconds of this process (the phases of a run are timed by it, as the machine is shared).
double processor_now() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// What the child reports to the parent through a pipe.
struct Report {
    double setup = 0.0;        // sea-state set-up: the FFT sea and the simulation set-up
    double pass = 0.0;         // the load pass over the members
    double histories = 0.0;    // the surface series and the load histories written
    double station_series = 0.0, crossing = 0.0, integration = 0.0;
    long long crossing_steps = 0;
};

Report report;
int report_fd = -1;

template <class F>
struct Timed;
template <class... A>
struct Timed<void (*)(A...)> {
    using Fn = void (*)(A...);
    template <Fn* original, double Report::*seconds>
    static void call(A... a) {
        const double t0 = processor_now();
        (*original)(a...);
        report.*seconds += processor_now() - t0;
    }
};

PhaseCallees::Status seas83_fft, sloa84, surorg_new, hisloa;
void (*setsim)(int, int&);

void send_report() {
    if (report_fd < 0) return;
    const FftDriverPhaseTimes& t = FFT_DRIVER_PHASE_TIMES;
    report.station_series = t.station_series;
    report.crossing = t.crossing;
    report.integration = t.integration;
    report.crossing_steps = t.crossing_steps;
    if (write(report_fd, &report, sizeof report) != static_cast<ssize_t>(sizeof report)) std::perror("write");
    close(report_fd);
    report_fd = -1;
}

[[noreturn]] void child(const std::string& dir, int fd) {
    if (chdir(dir.c_str()) != 0) _exit(90);
    const int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (out >= 0) {
        dup2(out, 1);
        dup2(out, 2);
        close(out);
    }
    PhaseCallees& c = PHASE_CALLEES;
    using S = Timed<PhaseCallees::Status>;
    seas83_fft = c.SEAS83_FFT;
    c.SEAS83_FFT = S::call<&seas83_fft, &Report::setup>;
    setsim = c.SETSIM;
    c.SETSIM = Timed<void (*)(int, int&)>::call<&setsim, &Report::setup>;
    sloa84 = c.SLOA84;
    c.SLOA84 = S::call<&sloa84, &Report::pass>;
    surorg_new = c.SURORG_NEW;
    c.SURORG_NEW = S::call<&surorg_new, &Report::histories>;
    hisloa = c.HISLOA;
    c.HISLOA = S::call<&hisloa, &Report::histories>;
    FFT_DRIVER_PHASE_TIMES.enabled = true;
    report_fd = fd;
    std::atexit(send_report);   // the program ends its run through exit()
    const int code = WinMain(nullptr, nullptr, "/INPUT=Tuvel.inp /OUTPUT=Tuvel.lis", 0);
    send_report();
    std::fflush(nullptr);
    _exit(code);
}

struct Result {
    int code = -1;
    double wall = 0.0, cpu = 0.0;
    long peak_mb = 0;
    Report r;
    std::uintmax_t loads_bytes = 0;
    bool series = false;
};

Result run(const Variant& v, int members, int steps) {
    namespace fs = std::filesystem;
    Result res;
    char tmpl[] = "/tmp/tuvel_timesim_XXXXXX";
    if (!mkdtemp(tmpl)) {
        std::perror("mkdtemp");
        return res;
    }
    const std::string dir = tmpl;
    write_model(dir + "/Tuvel-T1.FEM", members);
    std::ofstream(dir + "/Tuvel.inp") << deck(v, members, steps);

    int fds[2];
    if (pipe(fds) != 0) {
        std::perror("pipe");
        return res;
    }
    std::fflush(nullptr);
    const double t0 = now();
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        child(dir, fds[1]);
    }
    close(fds[1]);
    if (pid < 0) {
        std::perror("fork");
        close(fds[0]);
        return res;
    }
    std::size_t got = 0;
    auto* bytes = reinterpret_cast<char*>(&res.r);
    while (got < sizeof res.r) {
        const ssize_t n = read(fds[0], bytes + got, sizeof res.r - got);
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    close(fds[0]);
    int status = 0;
    rusage ru{};
    wait4(pid, &status, 0, &ru);
    res.wall = now() - t0;
    res.cpu = static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
              1e-6 * static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec);
    res.peak_mb = ru.ru_maxrss / 1024;
    res.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (got != sizeof res.r) res.code = res.code == 0 ? -2 : res.code;
    const fs::path loads = dir + "/Tuvel-L1.FEM";
    res.loads_bytes = fs::exists(loads) ? fs::file_size(loads) : 0;
    // The series files carry the loads file's prefix when there is one.
    for (const char* prefix : {"", "Tuvel-"})
        res.series = res.series || (fs::exists(dir + "/" + prefix + "S1031.SER") && fs::exists(dir + "/" + prefix + "S1036.SER"));
    if (res.code != 0) std::printf("  run directory kept for inspection: %s\n", dir.c_str());
    else if (!std::getenv("KEEP")) fs::remove_all(dir);
    return res;
}

void print(const Variant& v, int members, int steps, const Result& x) {
    const double ms = static_cast<double>(members) * steps;
    std::printf("%s: %d members, %d steps, exit code %d, load histories %s\n", v.name, members, steps, x.code,
                x.series ? "written" : "missing");
    std::printf("  wall %.2f s (processor %.2f s); processor seconds: sea-state set-up %.3f s, load pass %.2f s, "
                "histories written %.3f s\n",
                x.wall, x.cpu, x.r.setup, x.r.pass, x.r.histories);
    std::printf("  load pass (wall): station series %.2f s, crossing steps %.2f s, other steps (member loads) %.2f s\n",
                x.r.station_series, x.r.crossing, x.r.integration);
    std::printf("  %lld surface-crossing member-steps (%.1f %%), %.2f us per member-step in the load pass\n",
                x.r.crossing_steps, 100.0 * static_cast<double>(x.r.crossing_steps) / ms, 1e6 * x.r.pass / ms);
    if (v.loads_file)
        std::printf("  loads file %.1f MB (%.0f bytes per member-step)\n", static_cast<double>(x.loads_bytes) / 1e6,
                    static_cast<double>(x.loads_bytes) / ms);
    std::printf("  peak memory %ld MB (target under 100 MiB)\n", x.peak_mb);
}

// The processor seconds of the bench's own phases of a run: set-up, load pass and histories.
double phases(const Result& x) { return x.r.setup + x.r.pass + x.r.histories; }

int arg(int argc, char** argv, const char* name, int fallback) {
    for (int k = 1; k + 1 < argc; ++k)
        if (std::strcmp(argv[k], name) == 0) return std::max(1, std::atoi(argv[k + 1]));
    return fallback;
}

}  // namespace

int main(int argc, char** argv) {
    for (int k = 1; k < argc; k += 2)
        if (std::strcmp(argv[k], "--members") != 0 && std::strcmp(argv[k], "--steps") != 0 &&
            std::strcmp(argv[k], "--loads-steps") != 0 && std::strcmp(argv[k], "--only") != 0) {
            std::fprintf(stderr, "usage: %s [--members M] [--steps S] [--loads-steps L] [--only long|wheeler|directions|loads]\n",
                         argv[0]);
            return 2;
        }
    const int members = arg(argc, argv, "--members", 2000);
    const int steps = arg(argc, argv, "--steps", 10000);
    const int loads_steps = std::min(steps, arg(argc, argv, "--loads-steps", 200));
    // One run only: the one whose name holds the word given.
    std::string only;
    for (int k = 1; k + 1 < argc; ++k)
        if (std::strcmp(argv[k], "--only") == 0) only = argv[k + 1];

    // The targets of the runs of 2000 members and 10000 steps, processor seconds of the phases.
    struct Target {
        Variant v;
        double seconds;   // 0: none
    };
    const Target variants[] = {{{"long-crested", false, false, false}, 15.0},
                               {{"Wheeler stretching", true, false, false}, 12.0},
                               {{"five directions", false, true, false}, 30.0},
                               {{"loads file written", false, false, true}, 0.0}};
    bool ok = true;
    for (const Target& t : variants) {
        const Variant& v = t.v;
        std::string name = v.name;
        for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (!only.empty() && name.find(only) == std::string::npos) continue;
        const int n = v.loads_file ? loads_steps : steps;
        // A longer run of the first jacket is compared with 10000-step runs just before and just
        // after it: the machine's speed drifts over minutes, and their mean is taken at about the
        // longer run's middle.
        const bool longer = &t == &variants[0] && steps > 10000;
        Result before;
        if (longer) {
            before = run(v, members, 10000);
            print(v, members, 10000, before);
            ok = ok && before.code == 0;
        }
        const Result x = run(v, members, n);
        print(v, members, n, x);
        ok = ok && x.code == 0 && x.series && (!v.loads_file || x.loads_bytes > 0);
        if (t.seconds > 0.0)
            std::printf("  %s: %.1f s of processor time in the phases (target %.0f s for 2000 members and 10000 steps)\n",
                        v.name, phases(x), t.seconds);
        if (longer) {
            const Result after = run(v, members, 10000);
            print(v, members, 10000, after);
            ok = ok && after.code == 0;
            const double base = 0.5 * (phases(before) + phases(after));
            std::printf("  %d steps take %.2f times the processor time of 10000 steps (%.1f s against %.1f and %.1f s "
                        "before and after; target at most %.3g)\n",
                        steps, phases(x) / std::max(base, 1e-9), phases(x), phases(before), phases(after),
                        1.125 * steps / 10000.0);
        }
        std::fflush(stdout);
    }
    return ok ? 0 : 1;
}
