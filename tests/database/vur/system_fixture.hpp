#pragma once
// Test fixture of the started data handling system: the start as the program makes it (the
// frame's words of SAFE, the toolkit's OPEN00 call, MD-files 2 to 7 opened as scratch files),
// TMPDIR on a fresh directory, and helpers for raw words of files and packed record names.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "../../platform/scoped_env.hpp"
#include "library_fixture.hpp"
#include "database/vur/allocation_accounts.hpp"
#include "database/vur/cd_arrays.hpp"
#include "database/vur/cd_storage_control.hpp"
#include "database/vur/md_files.hpp"
#include "database/vur/md_transfers.hpp"
#include "database/vur/system_start.hpp"
#include "runtime/message_module.hpp"
#include "runtime/program_start.hpp"

namespace vur_test {

// Word of four characters as the machine keeps it.
inline int32_t chars4(const char* four) {
    int32_t w = 0;
    std::memcpy(&w, four, 4);
    return w;
}
// The three words of a packed 8-character record name.
inline std::vector<int32_t> name_words(const std::string& name) {
    std::string padded = name;
    padded.resize(8, ' ');
    return {2051, chars4(padded.c_str()), chars4(padded.c_str() + 4)};
}
// A control record: name, length word and values.
inline std::vector<int32_t> record(const std::string& name, const std::vector<int32_t>& values) {
    std::vector<int32_t> r = name_words(name);
    r.push_back(static_cast<int32_t>(values.size()) + 1);
    r.insert(r.end(), values.begin(), values.end());
    return r;
}
inline std::vector<int32_t> cat(std::initializer_list<std::vector<int32_t>> parts) {
    std::vector<int32_t> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

inline void write_file_words(const std::string& path, const std::vector<int32_t>& words) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(words.data()), static_cast<std::streamsize>(words.size() * 4));
}
inline std::vector<int32_t> read_file_words(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::vector<int32_t> words;
    int32_t w = 0;
    while (in.read(reinterpret_cast<char*>(&w), 4)) words.push_back(w);
    return words;
}

// Words 1 to n (from word `from`) of MD-file f read back with MARS02.
inline std::vector<int> md_words(int f, int from, int n) {
    std::vector<int> w(static_cast<std::size_t>(n), 0);
    int ipt = from;
    MARS02(f, ipt, n, w);
    return w;
}
inline int packet(int f, int k) { return SAFE.BUFFER_AREA(19 * (f - 1) + k); }
inline int account(int f, int i) { return ICDR00(10, 10 * f + i); }

class DataHandling : public Library {
protected:
    std::string tmpdir;
    std::optional<fio_test::ScopedEnv> tmpdir_env;   // TMPDIR on tmpdir until the test ends
    std::vector<int> MNWS = std::vector<int>(7, 1);
    std::vector<int> MMDFU = {10, 0, 0, 0, 0, 0, 0};
    std::vector<int> MCDFU = {8, 9};
    std::vector<int> MNWSR;
    std::vector<int> MSFU;
    int NWR_ARG = 0;

    void SetUp() override {
        Library::SetUp();
        tmpdir = dir.file("tmp");
        ::mkdir(tmpdir.c_str(), 0700);
        tmpdir_env.emplace("TMPDIR", tmpdir);
        RESET_SCRATCH_PREFIX();
        MD_OPEN_STATE = MdOpenState{};
        ALLOCATION_WARNING_STATE = AllocationWarningState{};
        CD_STORAGE_CONTROL = CdStorageControl{};
        int nstars = 5;
        int mstaru = 3;
        MESSAG(IW_UNIT, nstars, mstaru);
        for (int i = 1; i <= 50; ++i) SAFE(i) = 0;
        SAFE.IW = IW_UNIT;
    }

    void TearDown() override {
        SAFE.IERR = 0;
        SAFE.IPSWMD = -1;
        MACL02(0);
        Library::TearDown();
        // The test's directory goes with the test: later scratch files go where they went before.
        tmpdir_env.reset();
        RESET_SCRATCH_PREFIX();
    }

    // The frame's words and the toolkit's print switches before OPEN00.
    void frame_words(int lengt = 99991) {
        SAFE.MAXSUB = 40;
        SAFE.NWORK = 1201000;
        SAFE.NCDA = 99;
        SAFE.NMDF = 7;
        SAFE.NIWORK = 500000;
        SAFE(30) = 11;
        SAFE(31) = 19;
        SAFE(33) = 6;
        SAFE.LENGT = lengt;
        SAFE.IPSWCD = SAFE.IPSWMD = SAFE.IPSWAL = SAFE.IPSWSA = -1;
    }

    void open00(int ncda = 99, int nmdf = 7, int nsf = 0) {
        OPEN00(ncda, nmdf, nsf, NWR_ARG, MNWSR, MNWS, MCDFU, MMDFU, MSFU);
    }

    // MD-file i opened as the frame opens it: scratch, blank name, unit i + 9.
    static void open_scratch(int i) {
        int nws = 1;
        char name[8];
        std::memset(name, ' ', sizeof name);
        char status[8] = {'S', 'C', 'R', 'A', 'T', 'C', 'H', ' '};
        MAOP02(i, nws, i + 9, std::span<char>(name), std::span<char>(status));
    }

    // The whole start; files 2 to 7 are opened unless told otherwise.
    void start(int lengt = 99991, bool scratch_files = true) {
        frame_words(lengt);
        open00();
        ASSERT_EQ(SAFE.IERR, 0);
        if (!scratch_files) return;
        for (int i = 2; i <= 7; ++i) {
            open_scratch(i);
            ASSERT_EQ(SAFE.IERR, 0) << "file " << i;
        }
    }

    bool tmpdir_empty() const { return std::filesystem::is_empty(tmpdir); }
};

}  // namespace vur_test
