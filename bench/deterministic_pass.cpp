// Benchmark of a deterministic load pass: a generated jacket of 2 000 two-node tubular members
// (legs crossing the surface, braces under water) in 60 m of water, one stretched linear wave of
// 36 phases, 20 segments on every wet part, the loads file written.
//
// The bench writes the model and the deck into a directory of its own (removed at the end, kept
// when a directory is given as argument), and runs the program there in a child process on one
// BLAS thread. The child is this bench itself, started again: it runs the program's entry in
// process with the load pass (SLOA84, the member loop with the loads file records) timed through
// the phase driver's table of callees (elapsed and the thread's CPU time: on a busy machine the
// first exceeds the second), and hands the seconds to the parent through a pipe. The bench prints
// members, steps, the seconds of the load pass and of the whole run, microseconds per member-step,
// the peak memory of the run and whether the targets (the load pass in at most 1 s of processor
// time, the peak memory under 100 MiB) are met.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frame/phase_callees.hpp"
#include "shell/entry.hpp"

#include "model_records.hpp"

namespace {

constexpr int MEMBERS = 2000;
constexpr int STEPS = 36;
constexpr int NX = 20, NY = 10;                               // columns of legs
constexpr float LEVELS[] = {0.0f, 15.0f, 30.0f, 45.0f, 70.0f};   // leg nodes; still water at 60
constexpr int NLEVEL = 5;
constexpr double TARGET_SECONDS = 1.0;                        // the load pass, processor time of one core
constexpr long TARGET_PEAK_MIB = 100;                         // the peak memory of the run

using bench_model::Element;

int node(int i, int j, int level) { return bench_model::grid_node(NX, NLEVEL, i, j, level); }

void write_model(const std::string& path) {
    std::vector<Element> el;
    for (int j = 0; j < NY; ++j)
        for (int i = 0; i < NX; ++i)
            for (int l = 0; l + 1 < NLEVEL; ++l) el.push_back({node(i, j, l), node(i, j, l + 1)});
    for (int l = 1; l <= 3 && static_cast<int>(el.size()) < MEMBERS; ++l)
        for (int j = 0; j < NY; ++j)
            for (int i = 0; i < NX; ++i) {
                if (i + 1 < NX) el.push_back({node(i, j, l), node(i + 1, j, l)});
                if (j + 1 < NY) el.push_back({node(i, j, l), node(i, j + 1, l)});
            }
    for (int j = 0; j + 1 < NY && static_cast<int>(el.size()) < MEMBERS; ++j)
        for (int i = 0; i + 1 < NX && static_cast<int>(el.size()) < MEMBERS; ++i)
            el.push_back({node(i, j, 2), node(i + 1, j + 1, 2)});
    el.resize(MEMBERS);

    bench_model::write_grid_model(path, NX, NY, LEVELS, el);
}

const char* const DECK =
    "TUVEL\n"
    "TITL Benchmark jacket of 2000 members\n"
    "MODE      0.0       1.0       1.0\n"
    "FMOD      Tuvel-\n"
    "FWAV      Tuvel-                                   FORMATTED\n"
    "HYDR\n"
    "SPEC     1 2000    1    1    1       2.0       0.9       0.0       1.9       0.0    0\n"
    "LOAD\n"
    "DPTH            60.0\n"
    "MSEG         10000.0       0.0\n"
    "SEA    1.3  0.0  8.0      11.0       0.0       0.0      10.0     -36.0       0.0\n"
    "END\n";

// The child: the program's run in dir with the load pass timed; the seconds go to the pipe fd.
int TIMING_FD = -1;
double LOAD_PASS_SECONDS = 0.0;
double LOAD_PASS_CPU_SECONDS = 0.0;

double thread_cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1.0e-9 * static_cast<double>(t.tv_nsec);
}

void timed_load_pass(int& status) {
    const auto t0 = std::chrono::steady_clock::now();
    const double c0 = thread_cpu_seconds();
    tuvel::SLOA84(status);
    LOAD_PASS_CPU_SECONDS += thread_cpu_seconds() - c0;
    LOAD_PASS_SECONDS += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    char line[64];
    const int n = std::snprintf(line, sizeof line, "%.6f %.6f\n", LOAD_PASS_SECONDS, LOAD_PASS_CPU_SECONDS);
    if (write(TIMING_FD, line, static_cast<std::size_t>(n)) != n) std::perror("timing pipe");
}

int child(const char* dir, int fd) {
    TIMING_FD = fd;
    if (chdir(dir) != 0) {
        std::perror("chdir");
        return 1;
    }
    const int null = open("/dev/null", O_WRONLY);
    if (null >= 0) {
        dup2(null, 1);
        dup2(null, 2);
    }
    tuvel::PHASE_CALLEES.SLOA84 = timed_load_pass;
    const char* args[] = {"/INPUT=Tuvel.inp", "/OUTPUT=Tuvel.lis"};
    const std::string command_line = JoinCommandLine(std::span<const char* const>(args, 2));
    return WinMain(nullptr, nullptr, command_line.c_str(), 0);
}

}  // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc == 4 && std::strcmp(argv[1], "--child") == 0) return child(argv[2], std::atoi(argv[3]));

    char tmpl[] = "/tmp/tuvel_bench_XXXXXX";
    // With a directory argument the run is made there and its files are kept (to compare them).
    const bool keep = argc > 1;
    if (keep) fs::create_directories(argv[1]);
    if (!keep && !mkdtemp(tmpl)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string dir = fs::absolute(keep ? std::string(argv[1]) : std::string(tmpl)).string();
    write_model(dir + "/Tuvel-T1.FEM");
    std::ofstream(dir + "/Tuvel.inp") << DECK;

    int fds[2];
    if (pipe(fds) != 0) {
        std::perror("pipe");
        return 1;
    }
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid < 0) {
        std::perror("fork");
        return 1;
    }
    if (pid == 0) {
        close(fds[0]);
        // One BLAS thread: the figure is that of one core, without idle BLAS threads spinning beside it.
        setenv("OPENBLAS_NUM_THREADS", "1", 1);
        // The pipe on a high descriptor, so that the run's own files get the descriptors they would
        // get in a run of the program (the listing shows one).
        constexpr int PIPE_FD = 200;
        if (dup2(fds[1], PIPE_FD) < 0) _exit(127);
        close(fds[1]);
        const std::string fd = std::to_string(PIPE_FD);
        execl("/proc/self/exe", argv[0], "--child", dir.c_str(), fd.c_str(), static_cast<char*>(nullptr));
        std::perror("exec");
        _exit(127);
    }
    close(fds[1]);
    std::string timing;
    char buf[256];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) timing.append(buf, static_cast<std::size_t>(n));
    close(fds[0]);
    int rc = 0;
    waitpid(pid, &rc, 0);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    rusage ru{};
    getrusage(RUSAGE_CHILDREN, &ru);
    const int code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    const bool loads = fs::exists(dir + "/Tuvel-L1.FEM");
    const double loads_mb = loads ? static_cast<double>(fs::file_size(dir + "/Tuvel-L1.FEM")) / 1.0e6 : 0.0;
    // The last line the child wrote holds the seconds of all its load passes.
    const std::size_t last = timing.find_last_of('\n', timing.empty() ? 0 : timing.size() - 2);
    const bool timed = !timing.empty();
    double pass = 0.0, cpu = 0.0;
    if (timed) std::sscanf(timing.c_str() + (last == std::string::npos ? 0 : last + 1), "%lf %lf", &pass, &cpu);
    const bool ok = code == 0 && loads && timed;

    std::printf("deterministic load pass: %d members, %d steps, exit code %d, loads file %s (%.1f MB)\n", MEMBERS,
                STEPS, code, loads ? "written" : "missing", loads_mb);
    std::printf("  load pass %.3f s (its thread's CPU time %.3f s), %.2f us per member-step; whole run %.3f s\n",
                pass, cpu, pass * 1.0e6 / (static_cast<double>(MEMBERS) * STEPS), seconds);
    const long peak_mib = ru.ru_maxrss / 1024;
    std::printf("  peak memory of the run %ld MiB (target under %ld MiB: %s)\n", peak_mib, TARGET_PEAK_MIB,
                peak_mib < TARGET_PEAK_MIB ? "met" : "NOT met");
    std::printf("  target: the load pass in at most %.1f s of processor time on one core (here %.3f s): %s\n",
                TARGET_SECONDS, cpu, !ok ? "not measured (the run failed)" : cpu <= TARGET_SECONDS ? "met" : "NOT met");
    if (!keep) fs::remove_all(dir);
    return ok ? 0 : 1;
}
