#pragma once
// Test fixture of the structure routines on a hand-typed model file: records written in the
// interface file's fixed format, loaded into a model database and selected.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "../model/model_fixture.hpp"
#include "model/hierarchy_building.hpp"
#include "model/element_references.hpp"

namespace structure_test {

// The lines of one record: the name, then the values four to a line (the last line zero-padded).
inline std::string fem_record(const std::string& name, std::vector<float> v) {
    while (v.size() % 4 != 0) v.push_back(0.0f);
    std::string text;
    for (std::size_t i = 0; i < v.size(); i += 4) {
        char line[96];
        std::snprintf(line, sizeof line, "%-8s%16.8E%16.8E%16.8E%16.8E\n", i == 0 ? name.c_str() : "", v[i],
                      v[i + 1], v[i + 2], v[i + 3]);
        text += line;
    }
    return text;
}

// A set record: field count, set reference, record index, set type, 0, the members.
inline std::string set_record(int ref, int index, int type, const std::vector<int>& members) {
    std::vector<float> v = {static_cast<float>(members.size() + 5), static_cast<float>(ref),
                            static_cast<float>(index), static_cast<float>(type), 0.0f};
    for (int m : members) v.push_back(static_cast<float>(m));
    return fem_record("GSETMEMB", v);
}

// A set-name record of one line holding the name.
inline std::string set_name_record(int ref, const std::string& name) {
    return fem_record("TDSETNAM", {4.0f, static_cast<float>(ref), static_cast<float>(100 + name.size()), 0.0f}) +
           "        " + name + "\n";
}

class StructureModel : public model_test::ModelDatabase {
protected:
    // Writes the records as model file T<top>.FEM, builds the database and selects the type.
    void load(int top, const std::string& records) {
        std::ofstream(dir.file("T" + std::to_string(top) + ".FEM"))
            << "IDENT     1.00000000E+00  " << top << ".00000000E+00  0.00000000E+00  0.00000000E+00\n"
            << records << "IEND      0.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00\n";
        open_database();
        int ierr = 0;
        QIFHIR("", "", "UPDATE", prefix, "", top, "NONE", 1, 4, 0, ierr);
        ASSERT_EQ(ierr, 0);
        select_reference(1);
        iw();
        QIFGF1_STATE = Qifgf1StateBlock{};
    }
};

}  // namespace structure_test
