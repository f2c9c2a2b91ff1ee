// Benchmark of a deterministic load pass: a generated jacket of 2 000 two-node tubular members
// (legs crossing the surface, braces under water) in 60 m of water, one stretched linear wave of
// 36 phases, 20 segments on every wet part, the formatted loads file written. Runs the program in a
// temporary directory of its own (removed at the end) and prints members, steps, the seconds of the
// whole run (an upper bound of the load pass), microseconds per member-step, the peak memory of
// the run and the target.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int MEMBERS = 2000;
constexpr int STEPS = 36;
constexpr int NX = 20, NY = 10;                               // columns of legs
constexpr float LEVELS[] = {0.0f, 15.0f, 30.0f, 45.0f, 70.0f};   // leg nodes; still water at 60
constexpr int NLEVEL = 5;

struct Element {
    int n1, n2;
};

std::string e(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%16.8E", v);
    return buf;
}

std::string record(const char* name, double a, double b, double c, double d) {
    char head[16];
    std::snprintf(head, sizeof head, "%-8s", name);
    return std::string(head) + e(a) + e(b) + e(c) + e(d) + "\n";
}

std::string continuation(double a, double b, double c, double d) {
    return std::string(8, ' ') + e(a) + e(b) + e(c) + e(d) + "\n";
}

int node(int i, int j, int level) { return (j * NX + i) * NLEVEL + level + 1; }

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

    std::ofstream out(path);
    out << record("IDENT", 1, 1, 0, 0);
    for (int j = 0; j < NY; ++j)
        for (int i = 0; i < NX; ++i)
            for (int l = 0; l < NLEVEL; ++l) out << record("GNODE", 1000 + node(i, j, l), node(i, j, l), 6, 123456);
    for (int j = 0; j < NY; ++j)
        for (int i = 0; i < NX; ++i)
            for (int l = 0; l < NLEVEL; ++l) out << record("GCOORD", node(i, j, l), 12.0 * i, 12.0 * j, LEVELS[l]);
    for (std::size_t k = 0; k < el.size(); ++k) {
        const double id = static_cast<double>(k + 1);
        out << record("GELMNT1", id, id, 15, 0) << continuation(el[k].n1, el[k].n2, 0, 0);
    }
    for (std::size_t k = 0; k < el.size(); ++k) {
        const double id = static_cast<double>(k + 1);
        out << record("GELREF1", id, 1, 0, 0) << continuation(0, 0, 0, 0) << continuation(1, 0, 0, 1);
    }
    out << record("MISOSEL", 1, 2.1e11, 0.3, 7850);
    out << record("GPIPE", 1, 1.9, 2.0, 0.05);
    out << record("GBEAMG", 1, 0, 0.306305284, 0.291372901) << continuation(0.145686451, 0.145686451, 0, 0);
    out << record("GUNIVEC", 1, 1, 0, 0);
    out << record("IEND", 0, 0, 0, 0);
}

const char* const DECK =
    "TUVEL\n"
    "TITL Benchmark jacket of 2000 members\n"
    "MODE      0.0       1.0       1.0\n"
    "FMOD      Tuvel-\n"
    "HYDR\n"
    "SPEC     1 2000    1    1    1       2.0       0.9       0.0       1.9       0.0    0\n"
    "LOAD\n"
    "DPTH            60.0\n"
    "MSEG         10000.0       0.0\n"
    "SEA    1.3  0.0  8.0      11.0       0.0       0.0      10.0     -36.0       0.0\n"
    "END\n";

}  // namespace

int main(int, char** argv) {
    namespace fs = std::filesystem;
    const fs::path program = fs::absolute(fs::path(argv[0])).parent_path().parent_path() / "tuvel";
    char tmpl[] = "/tmp/tuvel_bench_XXXXXX";
    if (!mkdtemp(tmpl)) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string dir = tmpl;
    write_model(dir + "/Tuvel-T1.FEM");
    std::ofstream(dir + "/Tuvel.inp") << DECK;

    const std::string cmd = "cd '" + dir + "' && '" + program.string() +
                            "' /INPUT=Tuvel.inp /OUTPUT=Tuvel.lis >/dev/null 2>&1";
    const auto t0 = std::chrono::steady_clock::now();
    const int rc = std::system(cmd.c_str());
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    rusage ru{};
    getrusage(RUSAGE_CHILDREN, &ru);
    const int code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
    const bool loads = fs::exists(dir + "/Tuvel-L1.FEM");
    const double loads_mb = loads ? static_cast<double>(fs::file_size(dir + "/Tuvel-L1.FEM")) / 1.0e6 : 0.0;

    std::printf("deterministic load pass: %d members, %d steps, exit code %d, loads file %s (%.1f MB)\n", MEMBERS,
                STEPS, code, loads ? "written" : "missing", loads_mb);
    std::printf("  whole run %.3f s, %.2f us per member-step (target: the load pass under 1 s)\n", seconds,
                seconds * 1.0e6 / (static_cast<double>(MEMBERS) * STEPS));
    std::printf("  peak memory of the run %ld MB\n", ru.ru_maxrss / 1024);
    fs::remove_all(dir);
    return code == 0 && loads ? 0 : 1;
}
