#pragma once
// Test fixture of the results layer: fresh tables of the layer and the library, the library's
// print unit IW on a file of its own, and helpers to lay out the tables by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../vur/library_fixture.hpp"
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

}  // namespace results_test
