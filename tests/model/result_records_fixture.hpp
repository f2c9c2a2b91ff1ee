#pragma once
// A model database holding result records written by the record writer: groups declared with
// their reference counts, records put, the file then selected as input.
#include <cmath>
#include <vector>

#include "database/results/pointer_tables.hpp"
#include "database/results/record_writers.hpp"
#include "model_fixture.hpp"

namespace model_test {

class ResultRecords : public ModelDatabase {
protected:
    void SetUp() override {
        ModelDatabase::SetUp();
        open_database();
    }
    // Group `name` with nref reference values (its type code), each up to 20.
    static void declare(const char* name, int nref) {
        std::vector<int> sizes(3, 0);
        for (int i = 0; i < nref; ++i) sizes[static_cast<std::size_t>(i)] = 20;
        int ierr = 0;
        PTAB73(name, sizes, nref, ierr);
        ASSERT_TRUE(ierr == 0 || ierr == 7310) << name << " " << ierr;
    }
    // A record from its fields 2 onward; the length word is put in front.
    static void put(const char* name, std::vector<float> fields) {
        fields.insert(fields.begin(), static_cast<float>(fields.size() + 1));
        int nwmax = static_cast<int>(fields.size()), ierr = -99;
        PRES73(name, static_cast<int>(fields.size()), fields, nwmax, ierr);
        ASSERT_EQ(ierr, 0) << name;
    }
    static void as_input() {
        int in = 1, out = 1, ierr = 0;
        SELECT_RESULT_FILES(in, "TEBRIX", out, "TEBRIX", 0, ierr);
        ASSERT_EQ(ierr, 0);
    }
};

}  // namespace model_test
