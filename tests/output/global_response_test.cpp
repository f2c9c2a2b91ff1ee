// The global response interface file of frequency-domain loading, read back record by record.
#include "output/global_response.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "frame/frequency_sea_data.hpp"
#include "frame/load_cards.hpp"
#include "frame/sea_state_layout.hpp"
#include "frame/simulation_control.hpp"
#include "loads_fixture.hpp"
#include "output/load_writers.hpp"
#include "runtime/files.hpp"
#include "structure/load_totals.hpp"

using namespace tuvel;
using loads_test::read_lines;
using loads_test::text_records;

namespace {

int failing_write_calls = 0;
int writes_before_failure = 0;

void failing_write(int unit, int form, TextIn name, std::span<const float> values, int n, const TextList& text,
                   int& nlines, int& iostat) {
    if (++failing_write_calls > writes_before_failure) {
        iostat = 28;   // no space left on the device
        return;
    }
    WRITE_INTERFACE_RECORD(unit, form, name, values, n, text, nlines, iostat);
}

void failing_close(int unit, int& iostat) {
    CLOSE_UNIT(unit, iostat);
    iostat = 5;
}

class GlobalResponse : public loads_test::LoadsFileTest {
protected:
    void SetUp() override {
        LoadsFileTest::SetUp();
        GLOBAL_RESPONSE_CALLEES = GlobalResponseCallees{};
        HARMONIC_LOAD_TOTALS = HarmonicLoadTotalsBlock{};
        PHYSICAL_CONSTANTS = PhysicalConstantsBlock{};
        LISTING_CONTROL.LINES_PER_PAGE = 100000;
        RUN_CONTROL.LOADFS = 2;
        WATER_DEPTH_STATE.DEPTH = 70.0f;
        set_sea(2, 3);
    }
    void TearDown() override {
        GLOBAL_RESPONSE_CALLEES = GlobalResponseCallees{};
        HARMONIC_LOAD_TOTALS = HarmonicLoadTotalsBlock{};
        NUMBER_OF_SEA_STATES = 0;
        FREQUENCY_SEA_PARAMETERS = FrequencySeaParametersBlock{};
        LoadsFileTest::TearDown();
    }
    // nseast headings of 30 j degrees, nomg frequencies 0.4 k rad/s with amplitude 0.5 k; the
    // totals of entry e are (e + i c, -2 e) in component c (force z of entry 2 is a negative zero).
    static void set_sea(int nseast, int nomg) {
        NUMBER_OF_SEA_STATES = nseast;
        FREQUENCY_SEA_PARAMETERS.FRQ(1) = static_cast<float>(nomg);
        for (int j = 1; j <= nseast; ++j) SEASTF(j, 8) = 30.0f * static_cast<float>(j);
        for (int k = 1; k <= nomg; ++k) {
            WAVFRQ(3 + k) = 0.4f * static_cast<float>(k);
            WAVAMP(k) = 0.5f * static_cast<float>(k);
        }
        for (int e = 1; e <= nseast * nomg; ++e)
            for (int c = 1; c <= 6; ++c)
                HARMONIC_LOAD_TOTALS.F(e, c) = {static_cast<float>(e * 1000 * c), -2.0f * static_cast<float>(e)};
        if (nseast * nomg >= 2) HARMONIC_LOAD_TOTALS.F(2, 3) = {-0.0f, -0.0f};
    }
    static std::vector<std::string> names(const std::string& file) {
        std::vector<std::string> n;
        for (const auto& r : text_records(file)) n.push_back(r.name);
        return n;
    }
};

}  // namespace

TEST_F(GlobalResponse, TwoHeadingsThreeFrequencies) {
    int status = 0;
    GF1436(status);
    EXPECT_EQ(status, 0);
    const std::vector<std::string> order = {"DATE",  "PBODCAR", "RWAEX", "RWAEX", "RWAEX",
                                            "RWAEX", "RWAEX",   "RWAEX", "IEND"};
    EXPECT_EQ(names("G1.FEM"), order);
    const auto recs = text_records("G1.FEM");
    const std::vector<float> body = {9.81f, 1025, 0, 0, 1, 1, 1436, 0, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0,
                                     0,     0,    0, 0, 0, 0, 0,    0, 0, 0, 0, 0};
    EXPECT_EQ(recs[1].v, body);   // 30 values and two zeros filling the last line
    const double rg = 1025.0f * 9.81f;
    for (int j = 1; j <= 2; ++j) {
        for (int k = 1; k <= 3; ++k) {
            const int e = (j - 1) * 3 + k;
            const auto& v = recs[static_cast<std::size_t>(1 + e)].v;
            ASSERT_EQ(v.size(), 24u);
            EXPECT_EQ(v[0], e);
            EXPECT_EQ(v[1], 0.0f);
            EXPECT_EQ(v[2], 1.0f);
            EXPECT_EQ(v[5], 1.0f);
            EXPECT_EQ(v[6], 1436.0f);
            EXPECT_FLOAT_EQ(v[7], 0.5f * k);
            EXPECT_FLOAT_EQ(v[8], 30.0f * j * 0.017453292f);
            EXPECT_FLOAT_EQ(v[10], 2 * M_PI / (0.4 * k));
            EXPECT_EQ(v[11], 70.0f);
            for (int c = 1; c <= 6; ++c) {
                const std::complex<float> f = HARMONIC_LOAD_TOTALS.F(e, c);
                EXPECT_NEAR(v[11 + c], f.real() / rg, 1e-7 * std::abs(f.real() / rg) + 1e-12) << e << " " << c;
                EXPECT_NEAR(v[17 + c], f.imag() / rg, 1e-7 * std::abs(f.imag() / rg) + 1e-12) << e << " " << c;
            }
        }
    }
    // A zero (here a negative zero of the totals) is written without a sign.
    for (const auto& line : read_lines("G1.FEM")) EXPECT_EQ(line.find("-0.00000000E+00"), std::string::npos) << line;
    const auto l = listing();
    const std::vector<std::string> expected = {"",
                                               " WRITING GLOBAL RESPONSE INTERFACE FILE",
                                               " ======================================",
                                               "    FILE NAME               : G1.FEM" + std::string(44, ' '),
                                               "    BODY IDENTIFICATION     :    1",
                                               "    DATA SET IDENTIFICATION :    1",
                                               "    PROGRAM IDENTIFICATION  : 1436"};
    ASSERT_GE(l.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(l.end() - static_cast<long>(expected.size()), l.end()), expected);
}

TEST_F(GlobalResponse, NoStepsPrefixBackupAndOtherLoadTypes) {
    set_sea(0, 3);
    int status = 0;
    GF1436(status);
    EXPECT_EQ(names("G1.FEM"), (std::vector<std::string>{"DATE", "PBODCAR", "IEND"}));

    // A second call moves the file aside; a prefix goes before "G1".
    set_sea(2, 0);
    GF1436(status);
    EXPECT_TRUE(std::filesystem::exists("G1.FEM.bak"));
    EXPECT_EQ(names("G1.FEM"), (std::vector<std::string>{"DATE", "PBODCAR", "IEND"}));
    FILE_PREFIXES.FWAV = "RUN7";
    set_sea(1, 1);
    GF1436(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(names("RUN7G1.FEM").size(), 4u);

    // Not the frequency domain: no file and nothing on the listing below print level 3.
    std::filesystem::remove("RUN7G1.FEM");
    RUN_CONTROL.LOADFS = 1;
    listing();
    open_listing();
    GF1436(status);
    EXPECT_FALSE(std::filesystem::exists("RUN7G1.FEM"));
    const auto l = listing();
    EXPECT_TRUE(l.empty());
}

TEST_F(GlobalResponse, OpenWriteAndCloseFailures) {
    struct Case {
        int writes_ok;   // writes before the failing one; -1 none fails
        bool close_fails, open_fails;
        int status;
        std::string message, status_text;
    };
    const std::vector<Case> cases = {
        {1, false, false, -3, " *** ERROR WRITING TO GLOBAL RESPONSE INTERFACE FILE", "28"},
        {4, false, false, -3, " *** ERROR WRITING TO GLOBAL RESPONSE INTERFACE FILE", "28"},
        {-1, true, false, -4, " *** ERROR CLOSING GLOBAL RESPONSE INTERFACE FILE", ""},
        {-1, false, true, -2, " *** ERROR OPENING GLOBAL RESPONSE INTERFACE FILE", ""},
    };
    for (const Case& c : cases) {
        std::filesystem::remove_all("G1.FEM");
        GLOBAL_RESPONSE_CALLEES = GlobalResponseCallees{};
        failing_write_calls = 0;
        writes_before_failure = c.writes_ok;
        if (c.writes_ok >= 0) GLOBAL_RESPONSE_CALLEES.WRITE_INTERFACE_RECORD = failing_write;
        if (c.close_fails) GLOBAL_RESPONSE_CALLEES.CLOSE_UNIT = failing_close;
        if (c.open_fails) std::filesystem::create_directory("G1.FEM");   // a directory is not opened
        listing();
        open_listing();
        int status = 0;
        GF1436(status);
        fio::close_unit(4);
        EXPECT_EQ(status, c.status) << c.message;
        const auto l = listing();
        ASSERT_GE(l.size(), 5u);
        const std::size_t n = l.size();
        EXPECT_EQ(l[n - 5], c.message);
        EXPECT_EQ(l[n - 4], "     G1.FEM" + std::string(44, ' '));
        EXPECT_EQ(l[n - 3].size(), 77u);
        if (!c.status_text.empty()) {
            EXPECT_NE(l[n - 3].find(c.status_text), std::string::npos) << l[n - 3];
        }
        EXPECT_EQ(l[n - 2], " *** ERROR RETURN FROM SUBROUTINE GF1436");
        EXPECT_EQ(l[n - 1], "     IERR=" + std::string(c.status == -2 ? "   -2" : c.status == -3 ? "   -3" : "   -4"));
        if (c.status == -3) {   // the records written before the failure stay
            EXPECT_EQ(names("G1.FEM").size(), static_cast<std::size_t>(c.writes_ok + 1));
        }
    }
}
