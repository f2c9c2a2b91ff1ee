#pragma once
// Test fixture of the data handling system: fresh blocks, a temporary directory, the print unit
// IW on a file of its own, and MD-files catalogued as the MD-file open leaves them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../../platform/temp_dir.hpp"
#include "database/vur/buffer_pool.hpp"
#include "database/vur/control_block.hpp"
#include "database/vur/file_catalogue.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/settings.hpp"
#include "shell/word_file_layer.hpp"

namespace vur_test {

inline constexpr int IW_UNIT = 77;

// The lines of a text, without their trailing blanks.
inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        while (!line.empty() && line.back() == ' ') line.pop_back();
        out.push_back(line);
        start = end + 1;
    }
    return out;
}


class Library : public ::testing::Test {
protected:
    fio_test::TempDir dir;
    std::vector<int> packets;   // packet indices of the catalogued files
    std::size_t iw_seen = 0;

    void SetUp() override {
        ASSERT_TRUE(dir.ok());
        RESET_DATA_HANDLING_BLOCKS();
        FILE_SWAP_FLAGS = FileSwapFlags{};
        EXTENDED_AREA_STATE = ExtendedAreaState{};
        EXTENDED_AREA_PROVIDER = ExtendedAreaProvider{};
        fio::OpenOptions o;
        o.file = dir.file("iw.txt");
        o.status = "REPLACE";
        o.form = "FORMATTED";
        ASSERT_EQ(fio::open_unit(IW_UNIT, o), 0);
        SAFE.IW = IW_UNIT;
    }

    void TearDown() override {
        for (int indu : packets) CLOSE_CATALOGUED_FILE(indu);
        fio::close_unit(IW_UNIT);
        SAFE.IW = 6;
        // The toolkit start and the model fixtures point the run-time print unit at IW, which
        // is closed now: later tests write their messages to the listing unit again.
        UNIT_NUMBERS = UnitNumbersBlock{};
    }

    // Everything printed on IW since the last call.
    std::string take_iw() {
        fio::flush_unit(IW_UNIT);
        const std::string all = fio_test::slurp(dir.file("iw.txt"));
        std::string fresh = all.substr(std::min(iw_seen, all.size()));
        iw_seen = all.size();
        return fresh;
    }

    // A direct-access scratch file catalogued at packet index indu with sector size nws, its
    // MD-file words as the MD-file open writes them (block-size code as given).
    int catalogue_md_file(int indu, int nws, int block_code, const std::string& name) {
        int mxphys = 0;
        int istat = 5;
        const int status = ICAT00(indu, nws, mxphys, 10 + (indu + 18) / 19, dir.file(name), istat, 2);
        EXPECT_EQ(status, 0);
        if (status != 0) return 0;
        packets.push_back(indu);
        const IO_PACKET packet{indu};
        const int f = packet.file_number();
        packet(io_packet::MD_STATUS) = -1;
        packet(io_packet::LEVEL) = 1001;
        packet(io_packet::BLOCK_CODE) = block_code;
        packet(io_packet::MXPHYS) = mxphys;
        packet(io_packet::INDU) = indu;
        packet(io_packet::PREV) = 19 * f;
        packet(io_packet::NEXT) = 19 * f;
        packet(io_packet::END_POINTER) = 0;
        return 19 * f;
    }

    // Three MD-files at packet indices 1, 20 and 39 behind which the pool is set up.
    void open_pool(int lengt, int nwr = 1024, int files = 3) {
        SAFE.NWR = nwr;
        SAFE.LENGT = lengt;
        SAFE.IPSWMD = -1;
        SAFE.IPSWAL = -1;
        for (int f = 1; f <= files; ++f) {
            catalogue_md_file(19 * (f - 1) + 1, nwr, 1, "md" + std::to_string(f) + ".dat");
        }
        SAFE(58) = 19 * files + 1;
        SAFE(62) = files;
        SAFE(64) = 0;
        BUOP01();
        ASSERT_EQ(SAFE.IERR, 0);
    }

    // Raw words of a catalogued file through the word file layer.
    static std::vector<int32_t> raw_words(int p, int64_t from, int count) {
        std::vector<int32_t> words(static_cast<std::size_t>(count), 0);
        int errnum = 0;
        int done = 0;
        DaFileReadWrite(SAFE.BUFFER_AREA(p - 19 + 7), 0, from, count, words, errnum, done);
        words.resize(static_cast<std::size_t>(std::max(done, 0)));
        return words;
    }
};

}  // namespace vur_test
