#pragma once
// Test fixture of the loads interface files: the started results layer (to read the files back), a
// clean working directory of the test's own, the listing on unit 6 in a file there, and the shared
// blocks the loads-file routines read at their program-start state.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "../database/results/reader_fixture.hpp"
#include "../frame/listing_lines.hpp"
#include "datacheck/data_check_summaries.hpp"
#include "state/deck/card_counts.hpp"
#include "state/run/depth_table.hpp"
#include "state/run/file_prefixes.hpp"
#include "frame/listing_control.hpp"
#include "state/run/load_switches.hpp"
#include "state/run/run_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "output/beam_load_records.hpp"
#include "output/loads_file.hpp"
#include "platform/fortran_io.hpp"
#include "state/run/load_pass_state.hpp"

namespace loads_test {

using namespace tuvel;

using listing_lines::read_lines;

// One record of a formatted loads file, read with plain stream parsing: its name and values.
struct TextRecord {
    std::string name;
    std::vector<float> v;
};

// The records of a formatted interface file (the text lines of DATE skipped).
inline std::vector<TextRecord> text_records(const std::string& path) {
    std::vector<TextRecord> out;
    const std::vector<std::string> lines = read_lines(path);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string& l = lines[i];
        const std::string name = l.substr(0, 8);
        std::istringstream in(l.size() > 8 ? l.substr(8) : "");
        std::vector<float> v;
        for (float x; in >> x;) v.push_back(x);
        if (name != "        ") out.push_back({name.substr(0, name.find_last_not_of(' ') + 1), v});
        else if (!out.empty()) out.back().v.insert(out.back().v.end(), v.begin(), v.end());
        if (out.back().name == "DATE") i += 4;
    }
    return out;
}

// The split setting of the execution summary: 0 one file "L", 1 "WL" and "BL", 2 also "GL".
inline void set_split(int mode) {
    LoadsFileTableBlock& lf = LOADS_FILE_TABLE;
    lf = LoadsFileTableBlock{};
    lf.SPLIT = mode;
    lf.NFILES = mode + 1;
    if (mode > 0) {
        lf.LETTER(1) = "W";
        lf.LETTER(2) = "B";
        lf.LETTER(3) = "G";
        lf.UNIT(BUOYANCY_UNIT_ENTRY) = 1004;
        lf.UNIT(GROWTH_WEIGHT_UNIT_ENTRY) = mode == 1 ? 1004 : 2004;
    }
}

// NEWTYP and ENDTYP with IFLOAD 4; the status they leave.
inline int newtyp(int type, int nlc = 0, int nnod = 0, int ndof = 6, int icmplx = 0) {
    int status = 0;
    NEWTYP(type, nlc, nnod, ndof, icmplx, 4, status);
    return status;
}
inline int endtyp(int type, int first = 1, int nlc = 0, int nnod = 0, int ndof = 6, int icmplx = 0) {
    int status = 0;
    ENDTYP(type, first, nlc, nnod, ndof, icmplx, 4, status);
    return status;
}

class LoadsFileTest : public results_test::Readers {
protected:
    std::string old_dir_;
    std::string run_dir_;

    void SetUp() override {
        Readers::SetUp();
        old_dir_ = std::filesystem::current_path();
        std::string tmpl = (std::filesystem::temp_directory_path() / "loadsXXXXXX").string();
        run_dir_ = mkdtemp(tmpl.data());
        std::filesystem::current_path(run_dir_);
        RUN_CONTROL = RunControlBlock{};
        CARD_COUNTS = CardCountsBlock{};
        DPTH = DepthTableBlock{};
        DPTH.LAST_COMPUTED_DEPTH = 1;
        IDPTH = 1;
        FILE_PREFIXES = FilePrefixesBlock{};
        FILE_SETTINGS.FORMATTED_LOADS = 0;
        LOAD_LOGICALS = LoadLogicalsBlock{};
        UNIT_FACTORS = UnitFactorsBlock{};
        SEA_STEP_STATE = SeaStepStateBlock{};
        NODe_loads_data = NodeLoadsDataBlock{};
        LOADS_FILE_CALLEES = LoadsFileCallees{};
        set_split(0);
        LISTING_DEFAULTS();
        INIT_PAGE_CONTROL();
        LISTING_CONTROL.PRINT_LEVEL = 0;
        open_listing();
    }
    void TearDown() override {
        for (int u : {4, 1004, 2004, 6}) fio::close_unit(u);
        LOADS_FILE_CALLEES = LoadsFileCallees{};
        NODe_loads_data = NodeLoadsDataBlock{};
        set_split(0);
        std::filesystem::current_path(old_dir_);
        std::filesystem::remove_all(run_dir_);
        Readers::TearDown();
    }
    void open_listing() {
        fio::OpenOptions o;
        o.file = "listing.lis";
        o.status = "REPLACE";
        ASSERT_EQ(fio::open_unit(6, o), 0);
    }
    // The listing written so far (the unit is closed; open_listing starts a new one).
    std::vector<std::string> listing() {
        fio::close_unit(6);
        return read_lines("listing.lis");
    }
    // The names in the working directory, the listing left out.
    std::vector<std::string> files() const {
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(".")) {
            const std::string n = e.path().filename().string();
            if (n != "listing.lis") names.push_back(n);
        }
        std::sort(names.begin(), names.end());
        return names;
    }
};

}  // namespace loads_test
