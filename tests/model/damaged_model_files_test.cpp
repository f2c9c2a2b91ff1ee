// The model-file readers on damaged files: a fixed-seed loop of a few thousand copies of a small
// model, formatted (FEM) and unformatted (QIU), each with digits flipped, values replaced by huge,
// negative, not-a-number and infinite ones, records cut short, lines dropped or doubled. Each copy
// is read into the model database and walked as the structure phase walks it, in a child process
// of its own: it must end within a time bound with one of the program's exit codes (0 read, 3 a
// failure reported by a status, 1 a fatal error of the library), never by a signal or a hang.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "database/results/record_readers.hpp"
#include "database/results/result_copy.hpp"
#include "database/vur/control_block.hpp"
#include "model/element_references.hpp"
#include "model/model_access.hpp"
#include "model/model_database.hpp"
#include "model/model_files.hpp"
#include "model/section_sizes.hpp"
#include "model_fixture.hpp"

namespace {

// Time bound of one case: the undamaged model reads in milliseconds; a key up to the largest a
// record may carry costs seconds more (tens on a loaded machine), a hang never ends.
constexpr double CASE_SECONDS = 120.0;
constexpr unsigned SEED = 20261217u;
constexpr int FEM_CASES = 2000;
constexpr int QIU_CASES = 1000;

const std::string MODEL = std::string(TUVEL_TEST_DATA_DIR) + "/../examples/T1.FEM";

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}
void spit(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Values that damaged numbers take: huge, negative, not a number, infinite, at the limits of the
// integers the readers round them to.
const std::array<const char*, 14> SPECIAL_TEXTS = {
    "  1.00000000E+09", "  2.14748365E+09", "  3.00000000E+15", "  1.00000000E+30", "  3.40000000E+38",
    " -1.00000000E+00", " -2.14748365E+09", " -1.00000000E+30", "             NaN", "        Infinity",
    "       -Infinity", "  0.00000000E+00", "  1.00000000E+99", "  4.90000000E+27"};

using Rng = std::mt19937;
int below(Rng& rng, int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); }

std::vector<std::string> split_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t nl = text.find('\n', at);
        lines.push_back(text.substr(at, nl == std::string::npos ? std::string::npos : nl - at));
        if (nl == std::string::npos) break;
        at = nl + 1;
    }
    return lines;
}

// One to three damages to the lines of a formatted model file.
std::string damage_formatted(const std::string& text, Rng& rng) {
    std::vector<std::string> lines = split_lines(text);
    const int damages = 1 + below(rng, 3);
    bool cut = false;
    for (int d = 0; d < damages && !lines.empty(); ++d) {
        std::string& l = lines[static_cast<std::size_t>(below(rng, static_cast<int>(lines.size())))];
        const bool numbers =
            l.size() >= 24 && (l.find("E+") != std::string::npos || l.find("E-") != std::string::npos);
        const int field = below(rng, 4);
        const std::size_t at = 8 + 16 * static_cast<std::size_t>(field);
        switch (below(rng, 6)) {
            case 0:   // a digit of a value's mantissa flipped
            case 1:
                if (numbers && l.size() >= at + 16) {
                    const std::size_t pos = at + 3 + static_cast<std::size_t>(below(rng, 9));
                    if (l[pos] >= '0' && l[pos] <= '9') l[pos] = static_cast<char>('0' + below(rng, 10));
                }
                break;
            case 2:   // a value replaced
                if (numbers && l.size() >= at + 16)
                    l.replace(at, 16, SPECIAL_TEXTS[static_cast<std::size_t>(below(rng, SPECIAL_TEXTS.size()))]);
                break;
            case 3:   // a value's sign turned
                if (numbers && l.size() >= at + 16 && l[at + 1] == ' ') l[at + 1] = '-';
                break;
            case 4:   // a line dropped or doubled
                if (below(rng, 2) == 0) l.clear();
                else l += "\n" + l;
                break;
            default:   // the file cut short, mid-record
                cut = true;
                break;
        }
    }
    std::string out;
    for (const auto& l : lines)
        if (!l.empty()) out += l + "\n";
    if (cut && !out.empty()) out.resize(static_cast<std::size_t>(below(rng, static_cast<int>(out.size()))));
    return out;
}

// One to three damages to the bytes of an unformatted model file: a bit flipped, an aligned word
// (record markers among them) replaced, the file cut short.
std::string damage_unformatted(const std::string& bytes, Rng& rng) {
    std::string out = bytes;
    const int damages = 1 + below(rng, 3);
    for (int d = 0; d < damages && out.size() >= 4; ++d) {
        const std::size_t word = 4 * static_cast<std::size_t>(below(rng, static_cast<int>(out.size() / 4)));
        switch (below(rng, 4)) {
            case 0:
                out[word + static_cast<std::size_t>(below(rng, 4))] ^= static_cast<char>(1 << below(rng, 8));
                break;
            case 1: {
                const std::array<float, 9> values = {1.0e9f, 2.1474836e9f, 3.0e15f, 1.0e30f, -1.0f, -1.0e30f,
                                                     std::numeric_limits<float>::quiet_NaN(),
                                                     std::numeric_limits<float>::infinity(),
                                                     -std::numeric_limits<float>::infinity()};
                const float v = values[static_cast<std::size_t>(below(rng, values.size()))];
                std::memcpy(&out[word], &v, 4);
                break;
            }
            case 2: {
                const std::array<int32_t, 6> values = {-1, 0, 0x7fffffff, static_cast<int32_t>(0x80000000u), 1 << 30,
                                                       4097};
                const int32_t v = values[static_cast<std::size_t>(below(rng, values.size()))];
                std::memcpy(&out[word], &v, 4);
                break;
            }
            default:
                out.resize(static_cast<std::size_t>(below(rng, static_cast<int>(out.size()))));
                break;
        }
    }
    return out;
}

// What a case ended with.
struct Outcome {
    bool timed_out = false;
    int status = 0;   // waitpid status
    double seconds = 0;
};

class DamagedModelFiles : public model_test::ModelDatabase {
protected:
    // The fixture's start runs in each child: the parent only forks.
    void SetUp() override {}
    void TearDown() override {}

    // Walks the model as the structure summary and the superelement loop do; the exit code of
    // the child: 0 read, 3 a status reported a failure.
    static int walk() {
        int count = 0;
        tuvel::GEO_SUPERELEMENT_COUNT(count);
        for (int i = 1; i <= count; ++i) {
            int type = 0, nocc = 0, nel = 0, nnod = 0, maxlc = 0;
            tuvel::GEOSEL(i, type, nocc, nel, nnod, maxlc);
            if (SAFE.IERR < 0) return 3;
            for (int occ = 1; occ <= nocc; ++occ) {
                tuvel::GEOCUR(i, occ);
                std::array<int, tuvel::GEOELE_MAX_NODES> nodes{};
                for (int e = 1; e <= nel; ++e) {
                    int ext = 0, etype = 0, nn = 0;
                    tuvel::GEOELE(e, ext, etype, nn, nodes);
                    if (SAFE.IERR < 0) return 3;
                    if (etype != 15) continue;
                    std::array<int, 20> geo{};
                    int nval = 0, ierr = 0;
                    QIFGF1("GEONO", e, static_cast<int>(geo.size()), nval, geo, ierr);
                    if (ierr < 0 || geo[0] < 1) return 3;
                    float dim = 0, area = 0;
                    tuvel::FText<8> section;
                    tuvel::GEO_SECTION_SIZE(geo[0], dim, area, section);
                    float length = 0;
                    tuvel::Table2<float, 2, 3> ends{};
                    QIF_BEAM_LENGTH(e, length, ends, ierr);
                    if (ierr < 0) return 3;
                }
                for (int n = 1; n <= nnod; ++n) {
                    int ext = 0;
                    std::array<float, 3> xyz{};
                    tuvel::GEONOD(n, ext, xyz);
                }
            }
        }
        return SAFE.IERR < 0 ? 3 : 0;
    }

    // Reads the file (FEM: as the program builds its model database; QIU: as a result interface
    // file) and walks it; runs in the child.
    int read_and_walk(bool formatted, const std::string& bytes) {
        ModelDatabase::SetUp();
        tuvel::GEOMOD = tuvel::GeomodBlock{};
        tuvel::MODEL_DATABASE = tuvel::ModelDatabaseBlock{};
        QIFGF1_STATE = Qifgf1StateBlock{};
        int st = 0;
        const tuvel::FText<40> pre(prefix);
        if (formatted) {
            spit(dir.file("T1.FEM"), bytes);
            tuvel::GEOQIN(pre, 1, 1, 4, st);
            if (st < 0) return 3;
        } else {
            spit(dir.file("R1.QIU"), bytes);
            open_database("Q");
            QIFREH(prefix, "", 1, "QIU", "NONE", 1, 4, 0, st);
            if (st < 0) return 3;
            int off = 0;
            tuvel::GEOLLC("PUT", off);
        }
        tuvel::GEOSET(pre, 1, 1, st);
        if (st < 0) return 3;
        return walk();
    }

    // Runs fn in a child process, its output on files of the directory, within the time bound.
    template <class Fn>
    Outcome in_child(Fn fn) {
        std::fflush(nullptr);
        const auto t0 = std::chrono::steady_clock::now();
        const pid_t pid = ::fork();
        if (pid == 0) {
            std::freopen(dir.file("child.out").c_str(), "w", stdout);
            std::freopen(dir.file("child.err").c_str(), "w", stderr);
            const int code = fn();
            std::fflush(nullptr);
            ::_exit(code);
        }
        Outcome o;
        for (;;) {
            const pid_t done = ::waitpid(pid, &o.status, WNOHANG);
            o.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            if (done == pid) break;
            if (o.seconds > CASE_SECONDS) {
                ::kill(pid, SIGKILL);
                ::waitpid(pid, &o.status, 0);
                o.timed_out = true;
                break;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return o;
    }

    // The undamaged model copied out as an unformatted interface file (in a child).
    std::string unformatted_model() {
        const Outcome o = in_child([&] {
            ModelDatabase::SetUp();
            spit(dir.file("T1.FEM"), slurp(MODEL));
            int st = 0;
            tuvel::GEOQIN(tuvel::FText<40>(prefix), 1, 1, 4, st);
            if (st < 0) return 3;
            fio::OpenOptions o;
            o.file = dir.file("base.qiu");
            o.status = "REPLACE";
            o.form = "UNFORMATTED";
            if (fio::open_unit(41, o) != 0) return 4;
            int in = 1, out = 41, ierr = 0;
            SELECT_RESULT_FILES(in, "TEBRIX", out, "UNFORMATTED", 0, ierr);
            if (ierr != 0) return 5;
            int ref = 1;
            CSEL73(ref, ierr);
            MRES73(0, ierr);
            if (ierr < 0) return 6;
            fio::close_unit(41);
            return 0;
        });
        EXPECT_TRUE(!o.timed_out && WIFEXITED(o.status) && WEXITSTATUS(o.status) == 0);
        return slurp(dir.file("base.qiu"));
    }

    // Runs the cases, many in one child process, one after the other with the fixture's start and
    // end around each (the pages of the started system are copied once per child, not per case).
    // The child reports the end of each case on a pipe; a case that ends the child (a fatal end,
    // a signal) or reports nothing within the bound is the child's last, and the next child goes
    // on after it. A failing case is kept as damaged-<kind>-<case> for a look.
    void run_cases(bool formatted, const std::string& model, int cases, unsigned seed) {
        Rng rng(seed);
        std::vector<std::string> files;
        for (int k = 0; k < cases; ++k) files.push_back(formatted ? damage_formatted(model, rng) : damage_unformatted(model, rng));
        int codes[4] = {0, 0, 0, 0};
        const auto failed = [&](int k, const std::string& why) {
            const std::string kept = std::string(formatted ? "damaged-fem-" : "damaged-qiu-") + std::to_string(k + 1);
            spit(kept, files[static_cast<std::size_t>(k)]);
            ADD_FAILURE() << "case " << k + 1 << " kept as " << kept << ": " << why << "\n"
                          << slurp(dir.file("child.err")).substr(0, 2000);
        };
        for (int next = 0; next < cases;) {
            int fds[2];
            ASSERT_EQ(::pipe(fds), 0);
            std::fflush(nullptr);
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(fds[0]);
                std::freopen(dir.file("child.out").c_str(), "w", stdout);
                std::freopen(dir.file("child.err").c_str(), "w", stderr);
                for (int k = next; k < cases; ++k) {
                    const unsigned char code = static_cast<unsigned char>(read_and_walk(formatted, files[static_cast<std::size_t>(k)]));
                    ModelDatabase::TearDown();
                    if (::write(fds[1], &code, 1) != 1) ::_exit(90);
                }
                std::fflush(nullptr);
                ::_exit(0);
            }
            ::close(fds[1]);
            // The case the child is on: next; each byte read ends one.
            auto since = std::chrono::steady_clock::now();
            bool child_ended = false;
            while (!child_ended) {
                pollfd p{fds[0], POLLIN, 0};
                const int ready = ::poll(&p, 1, 100);
                unsigned char code = 0;
                if (ready > 0 && ::read(fds[0], &code, 1) == 1) {
                    if (code <= 3) ++codes[code];
                    else failed(next, "exit code " + std::to_string(code));
                    ++next;
                    since = std::chrono::steady_clock::now();
                    continue;
                }
                if (ready > 0) {   // the pipe closed: the child has ended
                    int status = 0;
                    ::waitpid(pid, &status, 0);
                    child_ended = true;
                    if (next >= cases) break;
                    const bool exited = WIFEXITED(status);
                    const int code = exited ? WEXITSTATUS(status) : -1;
                    if (exited && code >= 0 && code <= 3) ++codes[code];
                    else failed(next, exited ? "exit code " + std::to_string(code) : "signal " + std::to_string(WTERMSIG(status)));
                    ++next;
                    break;
                }
                if (std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count() > CASE_SECONDS) {
                    ::kill(pid, SIGKILL);
                    int status = 0;
                    ::waitpid(pid, &status, 0);
                    failed(next, "no end within " + std::to_string(CASE_SECONDS) + " s");
                    ++next;
                    break;
                }
            }
            ::close(fds[0]);
        }
        std::printf("damaged %s files: %d read, %d fatal ends, %d failures\n", formatted ? "formatted" : "unformatted",
                    codes[0], codes[1], codes[3]);
        // Both kinds of end occur: the loop reaches the readers' failure paths and their success.
        EXPECT_GT(codes[0], 0);
        EXPECT_GT(codes[1] + codes[3], 0);
    }
};

TEST_F(DamagedModelFiles, FormattedFilesEndWithinTheBoundWithAProgramExitCode) {
    // The undamaged model reads and walks without a failure.
    const Outcome o = in_child([&] { return read_and_walk(true, slurp(MODEL)); });
    ASSERT_TRUE(WIFEXITED(o.status) && WEXITSTATUS(o.status) == 0) << slurp(dir.file("child.err"));
    run_cases(true, slurp(MODEL), FEM_CASES, SEED);
}

TEST_F(DamagedModelFiles, UnformattedFilesEndWithinTheBoundWithAProgramExitCode) {
    const std::string model = unformatted_model();
    ASSERT_FALSE(model.empty());
    const Outcome o = in_child([&] { return read_and_walk(false, model); });
    ASSERT_TRUE(WIFEXITED(o.status) && WEXITSTATUS(o.status) == 0) << slurp(dir.file("child.err"));
    run_cases(false, model, QIU_CASES, SEED + 1);
}

}  // namespace
