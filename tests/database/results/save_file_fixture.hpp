#pragma once
// Test fixture of the save layer: the library started with two save files (file 1 sequential on
// unit 21, file 2 direct access on unit -22, blocks of 16 words) and a small MAXSUB, and a block
// decoder that reads the files' bytes directly: gfortran record markers around each block of the
// sequential file, 4-byte words at word offsets in the direct file.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../vur/system_fixture.hpp"
#include "results_fixture.hpp"
#include "database/results/save_blocks.hpp"
#include "database/results/save_callees.hpp"
#include "database/results/save_file_state.hpp"
#include "database/results/save_records.hpp"
#include "database/results/save_storing.hpp"
#include "database/vur/cd_arrays.hpp"
#include "database/vur/file_catalogue.hpp"
#include "database/vur/md_transfers.hpp"
#include "platform/fortran_io.hpp"

namespace save_test {

using Block = std::vector<int32_t>;
inline constexpr int NWSR = 16;

using results_test::lines_of;

inline bool has_line(const std::vector<std::string>& lines, const std::string& line) {
    for (const auto& l : lines)
        if (l == line) return true;
    return false;
}

inline bool has_text(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& l : lines)
        if (l.find(text) != std::string::npos) return true;
    return false;
}

class SaveFiles : public vur_test::DataHandling {
protected:
    void SetUp() override {
        DataHandling::SetUp();
        RESET_SAVE_FILE_LAYER();
        SAVE_LOADER_CALLEES = SaveLoaderCallees{};
    }
    void TearDown() override {
        RESET_SAVE_FILE_LAYER();
        SAVE_LOADER_CALLEES = SaveLoaderCallees{};
        DataHandling::TearDown();
    }

    // The start with save files; MAXSUB 4 keeps the staging area small.
    void start_with_save_files(int nsf = 2) {
        frame_words();
        MNWSR = {NWSR, NWSR};
        MSFU = {21, -22};
        open00(99, 7, nsf);
        ASSERT_EQ(SAFE.IERR, 0);
        for (int i = 2; i <= 7; ++i) {
            open_scratch(i);
            ASSERT_EQ(SAFE.IERR, 0) << "file " << i;
        }
        SAFE.MAXSUB = 4;
        SAFE.IPSWSA = -1;
        take_iw();
    }

    static int& save_word(int f, int k) { return save_file_word(f, k); }

    // The save files are scratch files, gone from the directory while open: their bytes are
    // read through the process's open descriptor of the file (the sequential one is the only
    // run-time scratch file of the test, the direct one carries its unit in its name).
    std::string path_of(int unit) const {
        const std::string tag = unit == 21 ? "tuvel_scratch_" : "SCR00" + std::to_string(unit);
        for (const auto& e : std::filesystem::directory_iterator("/proc/self/fd")) {
            std::error_code ec;
            const std::string target = std::filesystem::read_symlink(e.path(), ec).string();
            if (!ec && target.rfind(tmpdir, 0) == 0 && target.find(tag) != std::string::npos) return e.path().string();
        }
        ADD_FAILURE() << "no open file for unit " << unit;
        return "";
    }

    // Every block on save file f, read from its bytes.
    std::vector<Block> blocks(int f) {
        std::vector<Block> out;
        if (f == 1) {
            fio::flush_unit(21);
            std::ifstream in(path_of(21), std::ios::binary);
            int32_t head = 0;
            while (in.read(reinterpret_cast<char*>(&head), 4)) {
                EXPECT_EQ(head, 4 * NWSR);
                Block b(static_cast<std::size_t>(NWSR), 0);
                in.read(reinterpret_cast<char*>(b.data()), 4 * NWSR);
                int32_t tail = 0;
                in.read(reinterpret_cast<char*>(&tail), 4);
                EXPECT_EQ(tail, 4 * NWSR);
                out.push_back(b);
            }
        } else {
            const std::vector<int32_t> words = vur_test::read_file_words(path_of(22));
            for (std::size_t i = 0; i + NWSR <= words.size(); i += NWSR)
                out.emplace_back(words.begin() + static_cast<long>(i), words.begin() + static_cast<long>(i + NWSR));
        }
        return out;
    }

    // Headers of the blocks.
    std::vector<std::array<int, 3>> headers(int f) {
        std::vector<std::array<int, 3>> h;
        for (const Block& b : blocks(f)) h.push_back({b[0], b[1], b[2]});
        return h;
    }

    // The data words of the data blocks from block `from` (counted from 0) to the next end block.
    std::vector<int> stream(int f, std::size_t from) {
        std::vector<int> words;
        const std::vector<Block> all = blocks(f);
        for (std::size_t i = from; i < all.size() && all[i][0] != 0; ++i) {
            if (all[i][0] != 2) continue;
            words.insert(words.end(), all[i].begin() + 3, all[i].begin() + 3 + all[i][2]);
        }
        return words;
    }

    // Position of the next block: the word position of a direct file, or the records before the
    // next one of the sequential file, in words.
    int position(int f) {
        if (f == 2) return save_word(2, io_packet::SAVE_KIND);
        return IO_PACKET{save_word(1, io_packet::INDU)}(io_packet::ISEQP) - 1;
    }

    // n words of CD array ia holding the values; returns their pointer.
    static int cd_values(int ia, const std::vector<int>& values) {
        const int p = IACD03(ia, static_cast<int>(values.size()));
        int ip = p;
        NCDW01(ia, ip, static_cast<int>(values.size()), values);
        return p;
    }

    std::vector<std::string> iw_lines() { return lines_of(take_iw()); }

    // One record written from the start of the direct save file (MARK(1) mark1, this mask and
    // these stream words) and opened again at its control block.
    void record(int mark1, std::vector<int> mask, const std::vector<int>& words) {
        save_word(2, io_packet::SAVE_KIND) = 0;
        SADM04(2);
        SCON04(std::array{mark1, 1}, static_cast<int>(mask.size()), mask);
        if (!words.empty()) STOR04(static_cast<int>(words.size()), 0, 0, words, 0);
        SDUM04();
        SDUM04();
        SADM04(2);
        TPRW04(2);
        std::array<int, 2> mark{};
        int icon = 0;
        LCON04(icon, mark);
        ASSERT_EQ(icon, 0);
        ASSERT_EQ(SAFE.IERR, 0);
    }
};

// n words of CD array ia from ip, and of MD-file f from word ip.
inline std::vector<int> cd_read(int ia, int ip, int n) {
    std::vector<int> v(static_cast<std::size_t>(n), 0);
    NCDR01(ia, ip, n, v);
    return v;
}
inline std::vector<int> md_read(int f, int ip, int n) {
    std::vector<int> v(static_cast<std::size_t>(n), 0);
    MARS02(f, ip, n, v);
    return v;
}

inline std::vector<int> iota(int from, int n) {
    std::vector<int> v(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) v[static_cast<std::size_t>(i)] = from + i;
    return v;
}

}  // namespace save_test
