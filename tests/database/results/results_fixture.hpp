#pragma once
// Test fixture of the results layer: fresh tables of the layer and the library, the library's
// print unit IW on a file of its own, and helpers to lay out the tables by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <sys/stat.h>

#include <cstring>
#include <cstdlib>
#include <span>

#include "../vur/library_fixture.hpp"
#include "database/vur/allocation_accounts.hpp"
#include "database/vur/cd_arrays.hpp"
#include "database/vur/cd_storage_control.hpp"
#include "database/vur/md_files.hpp"
#include "database/vur/md_transfers.hpp"
#include "database/vur/system_start.hpp"
#include "model/toolkit_files.hpp"
#include "runtime/message_module.hpp"
#include "runtime/program_start.hpp"
#include "database/results/data_groups.hpp"
#include "database/results/pointer_tables.hpp"
#include "database/results/result_files.hpp"
#include "database/vur/control_block.hpp"
#include "model/array_slots.hpp"
#include "platform/fortran_io.hpp"

namespace results_test {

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

class ResultsLayer : public vur_test::Library {
protected:
    void SetUp() override {
        Library::SetUp();
        DATA_GROUP_TABLE.reset();
        RESULT_FILE_TABLE.reset();
        POINTER_TABLE_SLOTS = PointerTableSlotsBlock{};
        CHUNK_STATE.reset();
        ARRAY_SLOT_TABLE = ArraySlotTableBlock{};
    }

    // Lines printed on IW since the last call, trailing blanks removed.
    std::vector<std::string> iw_lines() { return lines_of(take_iw()); }

    // Results-file entry i made current input and/or output by hand.
    static void set_file(int i, const char* kind, int number, bool input, bool output) {
        ResultFileEntry& e = RESULT_FILE_TABLE.entry(i);
        e.kind = kind;
        e.file = number;
        RESULT_FILE_TABLE.first_use = false;
        if (input) RESULT_FILE_TABLE.input = i;
        if (output) RESULT_FILE_TABLE.output = i;
    }

    // A group entry appended by hand; returns its address IND.
    static int add_group(const char* name, int file, int type) {
        auto& t = DATA_GROUP_TABLE;
        const int k = ++t.NGROUP;
        t.name(k) = name;
        const int ind = data_group_address(k);
        t.word(ind, W_IFTAB) = file;
        t.word(ind, W_NRTAB) = type;
        return ind;
    }
};

// The data handling system started as the program starts it: the frame's words of SAFE, the
// toolkit's OPEN00 call and slot layout, and MD-files 2 to 7 opened as scratch files. TMPDIR
// names a fresh directory.
class StartedLayer : public ResultsLayer {
protected:
    std::string tmpdir;

    void SetUp() override {
        ResultsLayer::SetUp();
        tmpdir = dir.file("tmp");
        ::mkdir(tmpdir.c_str(), 0700);
        ::setenv("TMPDIR", tmpdir.c_str(), 1);
        RESET_SCRATCH_PREFIX();
        MD_OPEN_STATE = MdOpenState{};
        ALLOCATION_WARNING_STATE = AllocationWarningState{};
        CD_STORAGE_CONTROL = CdStorageControl{};
        int nstars = 5, mstaru = 3;
        MESSAG(vur_test::IW_UNIT, nstars, mstaru);
        for (int i = 1; i <= 50; ++i) SAFE(i) = 0;
        SAFE.IW = vur_test::IW_UNIT;
        SAFE.MAXSUB = 40;
        SAFE.NWORK = 1201000;
        SAFE.NCDA = 99;
        SAFE.NMDF = 7;
        SAFE.NIWORK = 500000;
        SAFE(30) = 11;
        SAFE(31) = 19;
        SAFE(33) = 6;
        SAFE.LENGT = 99991;
        SAFE.IPSWCD = SAFE.IPSWMD = SAFE.IPSWAL = SAFE.IPSWSA = -1;
        int ncda = 99, nmdf = 7, nsf = 0, nwr = 0;
        std::vector<int> mnwsr, msfu, mnws(7, 1), mcdfu = {8, 9}, mmdfu = {10, 0, 0, 0, 0, 0, 0};
        OPEN00(ncda, nmdf, nsf, nwr, mnwsr, mnws, mcdfu, mmdfu, msfu);
        ASSERT_EQ(SAFE.IERR, 0);
        SET_UP_ARRAY_SLOTS(99);
        const int units[7] = {10, -11, -12, -13, -14, -15, -16};
        SET_TOOLKIT_MD_FILE_LIST(7, units);
        for (int i = 2; i <= 7; ++i) {
            open_md_file(i, i + 9, "", "SCRATCH");
            ASSERT_EQ(SAFE.IERR, 0) << "file " << i;
        }
        iw_lines();
    }

    void TearDown() override {
        SAFE.IERR = 0;
        SAFE.IPSWMD = -1;
        MACL02(0);
        ResultsLayer::TearDown();
    }

    // MAOP02 of MD-file f on unit u with the name and status; returns the status it leaves.
    static std::string open_md_file(int f, int u, const std::string& name, const std::string& status) {
        int nws = 1;
        std::string n = name.empty() ? std::string(8, ' ') : name;
        std::string st = status;
        st.resize(8, ' ');
        MAOP02(f, nws, u, std::span<char>(n), std::span<char>(st));
        return tuvel::FText<8>(st).trimmed();
    }

    // Words from..from+n-1 of MD-file f.
    static std::vector<int> md_words(int f, int from, int n) {
        std::vector<int> w(static_cast<std::size_t>(n), 0);
        int ipt = from;
        MARS02(f, ipt, n, w);
        return w;
    }
    static void put_md_words(int f, int from, const std::vector<int>& w) {
        int ipt = from;
        MAWS02(f, ipt, static_cast<int>(w.size()), w);
    }
    static int chars4(const char* four) {
        int w = 0;
        std::memcpy(&w, four, 4);
        return w;
    }
    // The words of a packed 8-character name.
    static std::vector<int> name_words(const std::string& name) {
        std::string p = name;
        p.resize(8, ' ');
        return {2051, chars4(p.c_str()), chars4(p.c_str() + 4)};
    }
    // A control record or header: name, then the words from the length word on.
    static std::vector<int> record(const std::string& name, const std::vector<int>& words) {
        std::vector<int> r = name_words(name);
        r.insert(r.end(), words.begin(), words.end());
        return r;
    }

    // Selects MD-file f as the output (and, when asked, the input) results file.
    static int select_output(int f, int iprint = 0) {
        int in = 0, out = f, ierr = 0;
        SELECT_RESULT_FILES(in, "DEFAULT", out, "TEBRIX", iprint, ierr);
        return ierr;
    }
    static int select_input(int f, int iprint = 0) {
        int in = f, out = 0, ierr = 0;
        SELECT_RESULT_FILES(in, "TEBRIX", out, "DEFAULT", iprint, ierr);
        return ierr;
    }
    static DataGroupEntry group(const char* name) {
        for (int k = 1; k <= DATA_GROUP_TABLE.NGROUP; ++k)
            if (DATA_GROUP_TABLE.name(k) == std::string_view(name)) return DATA_GROUP_TABLE.entry(data_group_address(k));
        ADD_FAILURE() << "no group " << name;
        return DATA_GROUP_TABLE.entry(data_group_address(MAX_DATA_GROUPS));
    }
};

}  // namespace results_test
