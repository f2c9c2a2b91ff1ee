// The structure summary over a model loaded through the model layer: tables, totals, beam flags,
// extent, the summary files and the model without beams; the plan extent along a direction.
#include "structure/structure_summary.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "../frame/listing_lines.hpp"
#include "frame/listing_control.hpp"
#include "state/run/run_control.hpp"
#include "state/deck/superelement_selection.hpp"
#include "impact/plan_extent.hpp"
#include "model/model_database.hpp"
#include "model/model_access.hpp"
#include "platform/fortran_io.hpp"
#include "structure/structure_preparation.hpp"
#include "structure_model_fixture.hpp"

namespace {

using namespace tuvel;
using structure_test::fem_record;
using Lines = std::vector<std::string>;

// Builds small models as record text, loads them through the model layer and compares what
// getStructData leaves in the global blocks, the two summary files and the listing unit. Node and
// element records are tied together by internal numbers, and the fixture writes them to a file
// before GEOQIN and then GEOSET load it. Tests that want summary files set OPTI(13) before the
// call. Results live in globals, so the fixture resets several of them around each test. The plan
// extent test stands apart and needs no model.
std::string node(int ext, int in, float x, float y, float z) {
    return fem_record("GNODE", {static_cast<float>(ext), static_cast<float>(in), 6, 123456}) +
           fem_record("GCOORD", {static_cast<float>(in), x, y, z});
}
// The nodes are internal numbers, and geono has to be the ninth value of the reference record, so
// the zeros before it keep its place. Two nodes make six values in the first record, which
// fem_record pads to eight.
std::string element(int ext, int in, int type, std::vector<float> nodes, int geono) {
    std::vector<float> v = {static_cast<float>(ext), static_cast<float>(in), static_cast<float>(type), 0};
    v.insert(v.end(), nodes.begin(), nodes.end());
    return fem_record("GELMNT1", v) +
           fem_record("GELREF1", {static_cast<float>(in), 1, 0, 0, 0, 0, 0, 0, static_cast<float>(geono), 0, 0, 0});
}

class StructureSummary : public structure_test::StructureModel {
protected:
    static constexpr int LISTING = 79;
    void SetUp() override {
        StructureModel::SetUp();
        GEOMOD = GeomodBlock{};
        MODEL_DATABASE = ModelDatabaseBlock{};
        fio::OpenOptions o;
        o.file = "summary_listing.txt";
        o.status = "REPLACE";
        // Messages go to a real file so that a test can read them back; REPLACE drops what an
        // earlier test wrote.
        ASSERT_EQ(fio::open_unit(LISTING, o), 0);
        LISTING_CONTROL.LU = LISTING;
        RUN_CONTROL.OPTI = {};
        LARGEST_SECTION_DIMENSION = 0.0f;
    }
    void TearDown() override {
        fio::close_unit(LISTING);
        // The unit number must not stay on the closed unit, so it returns to 6.
        LISTING_CONTROL.LU = 6;
        RUN_CONTROL.OPTI = {};
        BEAM_ELEMENT_FLAGS.clear();
        StructureModel::TearDown();
    }
    Lines listing() {
        // The unit is still open here, so pending lines must reach the file before it is read.
        fio::flush_unit(LISTING);
        return listing_lines::read_lines("summary_listing.txt");
    }
    // Writes model file T<top>.FEM and loads it through the model layer.
    void model(int top, const std::string& records) {
        std::ofstream(dir.file("T" + std::to_string(top) + ".FEM"))
            << "IDENT     1.00000000E+00  " << top << ".00000000E+00  0.00000000E+00  0.00000000E+00\n"
            << records << "IEND      0.00000000E+00  0.00000000E+00  0.00000000E+00  0.00000000E+00\n";
        int st = 0;
        GEOQIN(FText<40>(prefix), top, 1, 4, st);
        ASSERT_EQ(st, 0);
        // GEOSET comes after GEOQIN because it selects from the model that GEOQIN has just built.
        GEOSET(FText<40>(prefix), 1, 1, st);
        ASSERT_EQ(st, 0);
    }
    static Lines file(const char* name) {
        Lines l = listing_lines::read_lines(name);
        // On an all-blank line the search gives npos, and npos + 1 wraps to 0, so the whole line
        // is erased and compares as "".
        for (auto& s : l) s.erase(s.find_last_not_of(' ') + 1);
        return l;
    }
    // Two beams (the second with a section no section record holds) and a mass element.
    void two_beams() {
        // The external numbers 11, 17, 15 are out of order, so the largest is not the last. Node 3
        // has coordinates wide enough to test the column limits, and section 5 has no record.
        model(7, node(101, 1, 2, -3, 10) + node(102, 2, 5, 1, 22) + node(103, 3, 100000, 0, -10000) +
                     element(11, 1, 15, {1, 2}, 1) + element(17, 2, 15, {2, 3}, 5) + element(15, 3, 11, {1}, 1) +
                     fem_record("MISOSEL", {1, 2.1e11f, 0.3f, 7850}) + fem_record("GPIPE", {1, 0.75f, 1.0f, 0.125f}));
    }
};

TEST_F(StructureSummary, TablesAndSummaryFiles) {
    two_beams();
    RUN_CONTROL.OPTI(13) = 11;
    int status = 0;
    getStructData(status);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(SELI_LIST.NTYPE, 1);
    const StructureTypeTableBlock& t = STRUCTURE_TYPE_TABLE;
    EXPECT_EQ((std::vector<int>{t.SETYP(1), t.NSEL(1), t.NBELM(1), t.NNODE(1), t.NMEMB(1), t.MNUMMAX(1)}),
              (std::vector<int>{7, 1, 3, 3, 2, 17}));
    EXPECT_EQ(STRUCTURE_TOTALS.NUM_MEMBERS_TOTAL, 2);
    EXPECT_EQ(STRUCTURE_TOTALS.BASIC_ELEMENTS_TOTAL, 3);
    EXPECT_EQ(STRUCTURE_TOTALS.NODES_TOTAL, 3);
    // One flag per element in internal order: -1 for a beam, 0 for the mass element.
    EXPECT_EQ(BEAM_ELEMENT_FLAGS, (std::vector<int>{-1, -1, 0}));
    // The order is the three minima, then the three maxima; x runs over 2, 5 and 100000, which
    // gives 2 and 100000.
    EXPECT_EQ(std::vector<float>(STRUCTURE_EXTENT.v.begin(), STRUCTURE_EXTENT.v.end()),
              (std::vector<float>{2, -3, -10000, 100000, 1, 22}));
    EXPECT_FLOAT_EQ(LARGEST_SECTION_DIMENSION, 1.0f);

    // The extent columns are twelve wide with five decimals, so 100000.00000 just fits and touches
    // the number before it.
    const Lines want_listing = {
        "    NUMBER OF SE-TYPES:    1",
        "    ---------------------------",
        "    SE TYPE NO       :        1",
        "      ISETYP         :        7",
        "      NUM OF SUB-ELS :        1",
        "      NBELM          :        3",
        "      NNOD           :        3",
        "      NBELM(total)   :        3",
        "      NNOD(total)    :        3",
        "    ===========================",
        "    nbelm_total      :        3",
        "    nmemb_total      :        2",
        "    nnode_total      :        3",
        "",
        "    --------------------------------------------",
        "    INFO: Coordinate extent for entire structure",
        "         2.00000100000.00000",
        "        -3.00000     1.00000",
        "    -10000.00000    22.00000",
    };
    EXPECT_EQ(file("TUVEL_STRUCT.LIS"), want_listing);
    // The pipe has diameters 1.0 and 0.75, so its area is pi/4 * (1 - 0.5625) = 0.343612. With six
    // decimals 100000 and -10000 need thirteen characters and print as stars. The beam without a
    // section record gets stars for the diameter, area 0 and an empty section name.
    const Lines want_members = {
        "SEP=;",
        "    SE-type;SE-idx;BE-INT;BE-EXT;N1-INT; N2-INT;XG1;YG1;ZG1;XG2;YG2;ZG2;DIAM;AREA;XSECT",
        "           1;       1;       1;      11;       1;       2;    2.000000;   -3.000000;   10.000000;"
        "    5.000000;    1.000000;   22.000000;    1.000000;    0.343612;GPIPE",
        "           1;       1;       2;      17;       2;       3;    5.000000;    1.000000;   22.000000;"
        "************;    0.000000;************;************;    0.000000;",
    };
    EXPECT_EQ(file("TUVEL_STRUCT_MEMBERS.CSV"), want_members);
    EXPECT_TRUE(listing().empty());
}

TEST_F(StructureSummary, TheOptionDecidesTheFiles) {
    two_beams();
    for (int option : {9, 10}) {
        std::remove("TUVEL_STRUCT.LIS");
        std::remove("TUVEL_STRUCT_MEMBERS.CSV");
        RUN_CONTROL.OPTI(13) = option;
        int status = 0;
        getStructData(status);
        EXPECT_EQ(status, 0);
        EXPECT_EQ(std::ifstream("TUVEL_STRUCT.LIS").good(), option == 10);
        EXPECT_FALSE(std::ifstream("TUVEL_STRUCT_MEMBERS.CSV").good());
        // The size stays 3 after the second call, so the flags are rebuilt and not appended.
        EXPECT_EQ(BEAM_ELEMENT_FLAGS.size(), 3u);
    }
    // Option 12 writes both files and then ends the process with code 0. The exit check runs the
    // call in a child process, whose files stay on disk. The loop removed the members file and did
    // not write it again, so the four lines read below come from the child.
    RUN_CONTROL.OPTI(13) = 12;
    EXPECT_EXIT(
        {
            int status = 0;
            getStructData(status);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(file("TUVEL_STRUCT_MEMBERS.CSV").size(), 4u);
    EXPECT_EQ(file("TUVEL_STRUCT.LIS").back(), "    -10000.00000    22.00000");
}

// A single plate of type 24 has no beam, so the status is -2 and an error goes to the listing. The
// tables, the summary file and the extent are still produced.
TEST_F(StructureSummary, AModelWithoutBeams) {
    model(9, node(1, 1, 1, 2, 2) + node(2, 2, 4, 2, 2) + node(3, 3, 4, 7, 2) + node(4, 4, 1, 7, 2) +
                 element(1, 1, 24, {1, 2, 3, 4}, 1));
    RUN_CONTROL.OPTI(13) = 10;
    int status = 0;
    getStructData(status);
    EXPECT_EQ(status, -2);
    const std::string rule = "     " + std::string(56, '=');
    EXPECT_EQ(listing(), (Lines{" *** ERROR RETURN FROM getStructData()", rule,
                                "       No valid 1st order elements are present in   the model.",
                                "       Please check the input file.", rule}));
    EXPECT_EQ(listing_lines::find_line(file("TUVEL_STRUCT.LIS"), "    nmemb_total      :        0") > 0, true);
    EXPECT_EQ(BEAM_ELEMENT_FLAGS, (std::vector<int>{0}));
    EXPECT_EQ(std::vector<float>(STRUCTURE_EXTENT.v.begin(), STRUCTURE_EXTENT.v.end()),
              (std::vector<float>{1, 2, 2, 4, 7, 2}));
}

TEST_F(StructureSummary, WithoutAModelThereAreNoTypes) {
    SELI_LIST.NTYPE = 1;   // as a structure given on cards leaves it
    int status = 0;
    getStructData(status);
    EXPECT_EQ(status, -2);
    // The stale count of 1 must be overwritten, or the summary would go on with a type that has no
    // model behind it.
    EXPECT_EQ(SELI_LIST.NTYPE, 0);
    EXPECT_EQ(STRUCTURE_TOTALS.NUM_MEMBERS_TOTAL, 0);
    EXPECT_TRUE(BEAM_ELEMENT_FLAGS.empty());
    // With no nodes the extent keeps its start values, a minimum above its maximum, so a reader
    // can't take it for a real range.
    EXPECT_EQ(STRUCTURE_EXTENT(1), 1.0e9f);
    EXPECT_EQ(STRUCTURE_EXTENT(4), -1.0e9f);
    EXPECT_EQ(listing().size(), 5u);
}

// Section number 0 on a beam gives status -1, unlike a number with no matching record, which
// passes in the two-beam model.
TEST_F(StructureSummary, ABeamWithoutSectionNumberOrFlags) {
    model(8, node(1, 1, 0, 0, 0) + node(2, 2, 0, 0, 5) + element(3, 1, 15, {1, 2}, 0));
    int status = 0;
    getStructData(status);
    EXPECT_EQ(status, -1);
    BEAM_FLAGS_ALLOCATION_FAILS = true;
    // The status is cleared so that the second -1 can only come from the failed allocation, which
    // also leaves the flags empty.
    status = 0;
    getStructData(status);
    EXPECT_EQ(status, -1);
    EXPECT_TRUE(BEAM_ELEMENT_FLAGS.empty());
}

// At 45 degrees the corner (10, 5) projects to (10 + 5) / sqrt(2), about 10.607, and the opposite
// corner to its negative. At 90 degrees only the y range of -5 to 5 is left. The heights 0 and 3
// play no part.
TEST(RotatedPlanExtent, ProjectsThePlanCorners) {
    const Table1<float, 6> extent{{-10, -5, 0, 10, 5, 3}};
    const struct {
        float angle, low, high;
    } cases[] = {{0.0f, -10, 10}, {static_cast<float>(M_PI / 2), -5, 5},
                 {static_cast<float>(M_PI / 4), static_cast<float>(-15 / std::sqrt(2.0)),
                  static_cast<float>(15 / std::sqrt(2.0))}};
    for (const auto& c : cases) {
        Table1<float, 2> range{};
        // Starting from 9 shows that the routine sets the status itself.
        int status = 9;
        ROTATED_PLAN_EXTENT(extent, c.angle, range, status);
        EXPECT_EQ(status, 0);
        EXPECT_NEAR(range(1), c.low, 1e-5);
        EXPECT_NEAR(range(2), c.high, 1e-5);
    }
}

TEST_F(StructureSummary, AFileThatCannotBeOpenedStopsTheSummary) {
    two_beams();
    std::filesystem::remove_all("TUVEL_STRUCT.LIS");
    // A directory of the same name makes the open fail. Any earlier file has to go first, because
    // a directory can't be created over it.
    std::filesystem::create_directory("TUVEL_STRUCT.LIS");
    RUN_CONTROL.OPTI(13) = 10;
    int status = 0;
    getStructData(status);
    // Removed before the checks, since a failed ASSERT returns at once and would leave the
    // directory for later tests.
    std::filesystem::remove_all("TUVEL_STRUCT.LIS");
    EXPECT_EQ(status, -1);
    const Lines l = listing();
    ASSERT_EQ(l.size(), 1u);
    // Only the start of the line is compared, as the status number depends on the platform.
    EXPECT_EQ(l[0].rfind(" *** ERROR: cannot open TUVEL_STRUCT.LIS, I/O status ", 0), 0u) << l[0];
}

TEST_F(StructureSummary, OccurrencesOfAHierarchy) {
    copy_files({"T4.FEM", "T1.FEM"});
    int st = 0;
    GEOQIN(FText<40>(prefix), 4, 1, 4, st);
    ASSERT_EQ(st, 0);
    GEOSET(FText<40>(prefix), 1, 1, st);
    ASSERT_EQ(st, 0);
    int status = 0;
    getStructData(status);
    EXPECT_EQ(status, 0);
    // One type (the top level holds no elements) in two occurrences: moved by 10 along x, and
    // turned by 90 degrees about z and moved by 20 along y.
    EXPECT_EQ(SELI_LIST.NTYPE, 1);
    EXPECT_EQ(STRUCTURE_TYPE_TABLE.NSEL(1), 2);
    // Totals count each occurrence: one beam and two nodes, taken twice, give 2 and 4.
    EXPECT_EQ(STRUCTURE_TOTALS.NUM_MEMBERS_TOTAL, 2);
    EXPECT_EQ(STRUCTURE_TOTALS.BASIC_ELEMENTS_TOTAL, 2);
    EXPECT_EQ(STRUCTURE_TOTALS.NODES_TOTAL, 4);
    EXPECT_EQ(BEAM_ELEMENT_FLAGS, (std::vector<int>{-1, -1}));
    // For plan ends (2, -3) and (5, 1), the move gives (12, -3) and (15, 1). The turn maps (x, y)
    // to (-y, x), which gives (3, 22) and (-1, 25) after the shift, so x runs from -1 to 15 and y
    // from -3 to 25.
    EXPECT_EQ(std::vector<float>(STRUCTURE_EXTENT.v.begin(), STRUCTURE_EXTENT.v.end()),
              (std::vector<float>{-1, -3, 10, 15, 25, 22}));
    EXPECT_FLOAT_EQ(LARGEST_SECTION_DIMENSION, 1.0f);
}

}  // namespace
