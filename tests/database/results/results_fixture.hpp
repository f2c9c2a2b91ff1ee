#pragma once
// Test fixture of the results layer: fresh tables of the layer and the library, the library's
// print unit IW on a file of its own, and helpers to lay out the tables by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <span>

#include "../vur/library_fixture.hpp"
#include "../vur/system_fixture.hpp"
#include "database/results/toolkit_files.hpp"
#include "database/results/data_groups.hpp"
#include "database/results/pointer_tables.hpp"
#include "database/results/result_files.hpp"
#include "database/vur/control_block.hpp"
#include "database/results/array_slots.hpp"
#include "platform/fortran_io.hpp"

namespace results_test {

using vur_test::lines_of;

// Program-start state of the results layer's tables and the toolkit's slots.
inline void reset_results_tables() {
    DATA_GROUP_TABLE.reset();
    RESULT_FILE_TABLE.reset();
    POINTER_TABLE_SLOTS = PointerTableSlotsBlock{};
    CHUNK_STATE.reset();
    ARRAY_SLOT_TABLE = ArraySlotTableBlock{};
}

// A group entry appended by hand; returns its address IND.
inline int add_group_entry(const char* name, int file, int type) {
    auto& t = DATA_GROUP_TABLE;
    const int k = ++t.NGROUP;
    t.name(k) = name;
    const int ind = data_group_address(k);
    t.word(ind, W_IFTAB) = file;
    t.word(ind, W_NRTAB) = type;
    return ind;
}

class ResultsLayer : public vur_test::Library {
protected:
    void SetUp() override {
        Library::SetUp();
        reset_results_tables();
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

    static int add_group(const char* name, int file, int type) { return add_group_entry(name, file, type); }
};

// The data handling system started as the program starts it (the frame's words of SAFE, the
// toolkit's OPEN00 call, MD-files 2 to 7 opened as scratch files), with the toolkit's slot layout
// and MD-file list, and fresh tables of the results layer.
class StartedLayer : public vur_test::DataHandling {
protected:
    void SetUp() override {
        DataHandling::SetUp();
        reset_results_tables();
        start();
        SET_UP_ARRAY_SLOTS(99);
        const int units[7] = {10, -11, -12, -13, -14, -15, -16};
        SET_TOOLKIT_MD_FILE_LIST(7, units);
        iw_lines();
    }

    std::vector<std::string> iw_lines() { return lines_of(take_iw()); }
    static int add_group(const char* name, int file, int type) { return add_group_entry(name, file, type); }

    // MAOP02 of MD-file f on unit u with the name and status; returns the status it leaves.
    static std::string open_md_file(int f, int u, const std::string& name, const std::string& status) {
        int nws = 1;
        std::string n = name.empty() ? std::string(8, ' ') : name;
        std::string st = status;
        st.resize(8, ' ');
        MAOP02(f, nws, u, std::span<char>(n), std::span<char>(st));
        return tuvel::FText<8>(st).trimmed();
    }

    static std::vector<int> md_words(int f, int from, int n) { return vur_test::md_words(f, from, n); }
    static std::vector<int> name_words(const std::string& name) { return vur_test::name_words(name); }
    static void put_md_words(int f, int from, const std::vector<int>& w) {
        int ipt = from;
        MAWS02(f, ipt, static_cast<int>(w.size()), w);
    }
    // A control record or header as the words say it: the packed name, then the words from the
    // length word on (any length word, also one a chain cannot hold).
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
    // An entry set by hand on a file, ready for its first header; returns its address.
    static int hand_entry(const char* name, int file, int type, int n1, int n2, int n3, int u1, int u2, int u3) {
        auto& t = DATA_GROUP_TABLE;
        const int k = ++t.NGROUP;
        t.name(k) = name;
        const int ind = data_group_address(k);
        DataGroupEntry g = t.entry(ind);
        g.IFTAB = file;
        g.NRTAB = type;
        g.NWALL = n1;
        g.NWALL2 = n2;
        g.NWALL3 = n3;
        g.NWTAB = u1;
        g.NWTAB2 = u2;
        g.NWTAB3 = u3;
        return ind;
    }
    static DataGroupEntry group(const char* name) {
        for (int k = 1; k <= DATA_GROUP_TABLE.NGROUP; ++k)
            if (DATA_GROUP_TABLE.name(k) == std::string_view(name)) return DATA_GROUP_TABLE.entry(data_group_address(k));
        ADD_FAILURE() << "no group " << name;
        return DATA_GROUP_TABLE.entry(data_group_address(MAX_DATA_GROUPS));
    }
};

}  // namespace results_test
