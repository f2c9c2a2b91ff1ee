#pragma once
// Fixture of the non-linear wave theories: a fresh temporary directory with the listing on
// unit 6 in a file there, the listing defaults (print level 0, the huge value 2^127), SI gravity,
// and a helper that enters one wave in row 1 of the wave table and sets it up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "state/run/depth_table.hpp"
#include "frame/listing_control.hpp"
#include "state/deck/unit_factors.hpp"
#include "platform/fortran_io.hpp"
#include "state/sea/sea_state_lists.hpp"
#include "state/sea/wave_theory_coefficients.hpp"

namespace wave_theory_test {

class WaveTheoryTest : public ::testing::Test {
protected:
    std::string old_dir_;
    std::string dir_;

    void SetUp() override {
        using namespace tuvel;
        old_dir_ = std::filesystem::current_path();
        std::string tmpl = (std::filesystem::temp_directory_path() / "wavesXXXXXX").string();
        dir_ = mkdtemp(tmpl.data());
        std::filesystem::current_path(dir_);
        LISTING_CONTROL = ListingControlBlock{};
        LISTING_DEFAULTS();
        INIT_PAGE_CONTROL();
        PHYSICAL_CONSTANTS = PhysicalConstantsBlock{};
        WATER_DEPTH_STATE = WaterDepthStateBlock{};
        fio::OpenOptions o;
        o.file = "listing.lis";
        o.status = "REPLACE";
        ASSERT_EQ(fio::open_unit(6, o), 0);
    }
    void TearDown() override {
        fio::close_unit(6);
        std::filesystem::current_path(old_dir_);
        std::filesystem::remove_all(dir_);
    }

    // The listing written so far (the unit is closed).
    std::vector<std::string> listing() {
        fio::close_unit(6);
        std::vector<std::string> lines;
        std::ifstream in("listing.lis");
        for (std::string l; std::getline(in, l);) lines.push_back(l);
        return lines;
    }

    // Enters wave row iw (theory code, height, period) for the water depth d and runs the set-up.
    template <class Setup>
    static int set_up(Setup setup, float code, float d, float H, float T, int iw = 1) {
        using namespace tuvel;
        WATER_DEPTH_STATE.DEPTH = d;
        auto& wave = DETERMINISTIC_WAVE_TABLE.WAVE;
        for (long j = 1; j <= 13; ++j) wave(iw, j) = 0.0f;
        wave(iw, 1) = code;
        wave(iw, 4) = H;
        wave(iw, 5) = T;
        wave(iw, 6) = T;
        wave(iw, 7) = T;
        int status = 0;
        setup(iw, status);
        return status;
    }
};

inline bool contains(const std::vector<std::string>& lines, const std::string& text) {
    for (const auto& l : lines)
        if (l == text) return true;
    return false;
}

}  // namespace wave_theory_test
