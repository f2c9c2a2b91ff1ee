// The model database built from hand-typed model files, the model-access queries on it, the DATE
// listing and the section sizes.
#include "model/model_database.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <numbers>
#include <string>
#include <vector>

#include "database/results/packed_text.hpp"
#include "database/results/record_writers.hpp"
#include "database/results/superelement_directory.hpp"
#include "model/element_references.hpp"
#include "model/hierarchy.hpp"
#include "model/hierarchy_building.hpp"
#include "model/model_access.hpp"
#include "model/record_finders.hpp"
#include "model/section_sizes.hpp"
#include "model_fixture.hpp"
#include "runtime/message_module.hpp"

namespace {

using tuvel::GEOMOD;
using V3 = std::array<float, 3>;

// Base of the tests on loaded models. load fills the tables of GEOMOD, GEOCUR then selects one
// occurrence, and the static helpers read that selection, so a test must call GEOCUR before node,
// origin or rotation.
class ModelLayer : public model_test::ModelDatabase {
protected:
    // GEOMOD and MODEL_DATABASE are globals that outlive a test, so both go back to their default
    // state here; otherwise a test would start with the tables and the opened flag of the one
    // before it.
    void SetUp() override {
        ModelDatabase::SetUp();
        GEOMOD = tuvel::GeomodBlock{};
        tuvel::MODEL_DATABASE = tuvel::ModelDatabaseBlock{};
    }
    tuvel::FText<40> pre() const { return tuvel::FText<40>(prefix); }
    // GEOQIN then GEOSET on the copied files; both statuses 0 or a failure of the test.
    void load(int top) {
        // The ASSERT lines leave only load, not the calling test. The streamed iw() runs only on a
        // failure, so after a good load the listing is still there for the caller to read.
        int st = 0;
        tuvel::GEOQIN(pre(), top, 1, 4, st);
        ASSERT_EQ(st, 0) << ::testing::PrintToString(iw());
        tuvel::GEOSET(pre(), 1, 1, st);
        ASSERT_EQ(st, 0) << ::testing::PrintToString(iw());
    }
    // Asks for node i by its internal number and returns its coordinates in the global system of
    // the occurrence last given to GEOCUR; ext receives the external number, such as 101 for node
    // 1 of T7.FEM.
    static V3 node(int i, int& ext) {
        V3 x{};
        tuvel::GEONOD(i, ext, x);
        return x;
    }
    static V3 origin() {
        V3 o{};
        tuvel::GEO_OCCURRENCE_ORIGIN(o);
        return o;
    }
    // Copies the table, which counts from 1, row by row, so that row i of the result is r(i, 1..3)
    // and a whole matrix can be compared at once.
    static std::vector<std::vector<float>> rotation() {
        tuvel::Table2<float, 3, 3> r{};
        tuvel::GEOTRA(r);
        return {{r(1, 1), r(1, 2), r(1, 3)}, {r(2, 1), r(2, 2), r(2, 3)}, {r(3, 1), r(3, 2), r(3, 3)}};
    }
    // Slot 1 of the tables belongs to the top, so entry j is read from slot j + 1. A value is 1000
    // times the index plus the occurrence: 2002 is the second occurrence of index 2.
    static std::vector<int> indocc() {
        std::vector<int> v;
        for (int j = 1; j <= GEOMOD.NHIERA; ++j) v.push_back(GEOMOD.INDOCC(j + 1));
        return v;
    }
    // The lines of the DATE listing naming a file.
    static int names(const std::vector<std::string>& lines, const std::string& name) {
        // Only a whole line made of one blank and the name counts, so a message such as "Cannot
        // read" followed by the same path is not taken for a listing line.
        int n = 0;
        for (const auto& l : lines) n += l == " " + name;
        return n;
    }
    const std::vector<std::vector<float>> identity = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
};

// Needs a text of at most 80 characters: with a longer one the unsigned difference wraps round to
// a huge count and the string constructor throws.
std::string pad80(const std::string& s) { return s + std::string(80 - s.size(), ' '); }

// One first-level model taken through the queries in the order a program needs them: load, counts,
// selection, then nodes, elements, sections and materials. With no placement above it, local and
// global coordinates must agree.
TEST_F(ModelLayer, MinimalModelEndToEnd) {
    copy_as("T7.FEM", "T7.FEM");
    int st = 0;
    // GEOQIN and GEOSET are called one by one instead of through load, so that the opened flag can
    // be checked between them.
    tuvel::GEOQIN(pre(), 7, 1, 4, st);
    ASSERT_EQ(st, 0);
    EXPECT_TRUE(tuvel::MODEL_DATABASE.opened);
    tuvel::GEOSET(pre(), 1, 1, st);
    ASSERT_EQ(st, 0);
    // The listing, with its trailing blanks.
    const std::string raw = take_iw();
    // The blank lines are written by (1X): empty records, as Fortran writes them.
    const std::string expected = "\n " + prefix + "T7.FEM\n\n" +
                                 " " + pad80("DATE:      01-JAN-2026         TIME:          00:00:00") + "\n" +
                                 " " + pad80("PROGRAM:   HAND-TYPED FIXTURE") + "\n" + " " + pad80("COMPUTER:  NONE") +
                                 "\n" + " " + pad80("USER:      TUVEL TESTS") + "\n\n";
    // The whole text is compared, not its trimmed lines, so a lost blank line or missing padding
    // to 80 characters fails the test.
    EXPECT_EQ(raw, expected);

    int count = -1;
    // The count comes back both as the function's value and through the argument; the start value
    // of -1 shows whether the argument was written at all.
    EXPECT_EQ(tuvel::GEO_SUPERELEMENT_COUNT(count), 1);
    EXPECT_EQ(count, 1);
    // maxlc starts at -5 because the expected answer is 0, which an untouched zero would imitate.
    int type = 0, nocc = 0, nel = 0, nnod = 0, maxlc = -5;
    tuvel::GEOSEL(1, type, nocc, nel, nnod, maxlc);
    EXPECT_EQ(std::vector<int>({type, nocc, nel, nnod, maxlc}), std::vector<int>({7, 1, 1, 2, 0}));

    tuvel::GEOCUR(1, 1);
    // The model stands alone, so the 4 by 4 placement matrix set by GEOCUR has to be the unit
    // matrix exactly, without rounding.
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 4; ++j) EXPECT_EQ(GEOMOD.TRANSG(i, j), i == j ? 1.0f : 0.0f);
    EXPECT_EQ(rotation(), identity);
    EXPECT_EQ(origin(), (V3{0, 0, 0}));
    int ext = 0;
    EXPECT_EQ(node(1, ext), (V3{2, -3, 10}));
    EXPECT_EQ(ext, 101);
    EXPECT_EQ(node(2, ext), (V3{5, 1, 22}));
    EXPECT_EQ(ext, 102);
    V3 local{};
    tuvel::GEONOD_LOCAL(2, ext, local);
    EXPECT_EQ(local, (V3{5, 1, 22}));

    int iext = 0, itype = 0, nn = 0;
    std::array<int, tuvel::GEOELE_MAX_NODES> nodes{};
    tuvel::GEOELE(1, iext, itype, nn, nodes);
    // The element is asked for by internal number 1 and answers with external number 11, while its
    // nodes come back as internal numbers 1 and 2, not as the external 101 and 102.
    EXPECT_EQ(std::vector<int>({iext, itype, nn, nodes[0], nodes[1]}), std::vector<int>({11, 15, 2, 1, 2}));

    struct Ref { const char* option; int count; int value; };
    // "ECCNO" stands for the case of a reference the element lacks: the count is 0 and the status
    // still 0, so absence is not an error.
    for (const Ref& r : {Ref{"GEONO", 1, 1}, Ref{"MATNO", 1, 1}, Ref{"TRANSNO", 1, 1}, Ref{"ECCNO", 0, 0}}) {
        std::array<int, 4> v{};
        int n = 0, ierr = 0;
        // The option is compared as a std::string because == on two const char pointers would
        // compare addresses. The 4 is the room in v.
        QIFGF1(r.option, r.option == std::string("GEONO") ? 1 : 0, 4, n, v, ierr);
        EXPECT_EQ(ierr, 0) << r.option;
        EXPECT_EQ(n, r.count) << r.option;
        if (r.count > 0) {
            EXPECT_EQ(v[0], r.value) << r.option;
        }
    }

    float dim = 0, area = 0;
    tuvel::FText<8> name;
    tuvel::GEO_SECTION_SIZE(1, dim, area, name);
    EXPECT_EQ(name.view(), "GPIPE   ");
    EXPECT_EQ(dim, 1.0f);
    // Area of a ring with diameters 1.0 and 0.75: pi/4 (1 - 0.5625) = 0.3436117. The tolerance is
    // one millionth of that value.
    EXPECT_NEAR(area, std::numbers::pi / 4 * (1.0 - 0.5625), 1e-6 * 0.3436117);
    // The same ring as (D + d) times pi/2 times the wall 0.125. The comparison is exact, so it
    // also pins the order of the float operations; a rearranged formula could differ in the last
    // bit.
    EXPECT_EQ(area, (1.0f + 0.75f) * 1.5707963f * 0.125f);

    std::array<float, 32> buf{};
    int nw = 0;
    tuvel::FText<8> kind;
    QIFSEC("GBEAMG", 1, kind, nw, buf, 32);
    // The subscripts below go up to 6, and buf would hold plain zeros beyond nw, so a short record
    // must stop the test here.
    ASSERT_GT(nw, 7);
    EXPECT_EQ(buf[3], 0.3436117f);
    // Words 5 and 6 are equal, as they must be for a round pipe: pi/64 (1 - 0.75^4) = 0.0335558.
    EXPECT_EQ(buf[5], 0.0335558f);
    EXPECT_EQ(buf[6], 0.0335558f);

    float length = 0;
    tuvel::Table2<float, 2, 3> ends{};
    int ierr = 0;
    QIF_BEAM_LENGTH(1, length, ends, ierr);
    EXPECT_EQ(ierr, 0);
    // The ends differ by (3, 4, 12), and 9 + 16 + 144 = 169, so the length is exactly 13 even in
    // float.
    EXPECT_EQ(length, 13.0f);
    EXPECT_EQ((V3{ends(1, 1), ends(1, 2), ends(1, 3)}), (V3{2, -3, 10}));
    EXPECT_EQ((V3{ends(2, 1), ends(2, 2), ends(2, 3)}), (V3{5, 1, 22}));

    const std::vector<float> univec = record("GUNIVEC", 1);
    // Word 0 is the number of the record and the three components follow, hence at least four
    // words before the subscripts are used.
    ASSERT_GE(univec.size(), 4u);
    EXPECT_EQ((V3{univec[1], univec[2], univec[3]}), (V3{1, 0, 0}));

    QIFMAT("ANY", 1, kind, nw, buf, 32);
    EXPECT_EQ(kind.trimmed(), "MISOSEL");
    // Words 0 and 1 hold the word count and the material number, so the material values start at
    // word 2.
    EXPECT_EQ((V3{buf[2], buf[3], buf[4]}), (V3{2.1E11f, 0.3f, 7850.0f}));
}

// T2.FEM places the model of T1.FEM twice: the first occurrence is only shifted by (10, 0, 0), the
// second is turned a quarter about z and shifted by (0, 20, 0). The local coordinates are the same
// for both.
TEST_F(ModelLayer, TwoOccurrencesPlacedByTheirTransformations) {
    copy_files({"T1.FEM", "T2.FEM"});
    load(2);
    int count = 0;
    EXPECT_EQ(tuvel::GEO_SUPERELEMENT_COUNT(count), 1);
    EXPECT_EQ(indocc(), (std::vector<int>{1001, 1002}));
    // Here each entry has data under its own reference, unlike the model of T4.FEM, where the
    // second entry borrows from the first.
    for (int j = 1; j <= 2; ++j) EXPECT_EQ(GEOMOD.IDATA1(j + 1), GEOMOD.IHIERA(j + 1));
    int type = 0, nocc = 0, nel = 0, nnod = 0, maxlc = 0;
    tuvel::GEOSEL(1, type, nocc, nel, nnod, maxlc);
    EXPECT_EQ(std::vector<int>({type, nocc, nel, nnod}), std::vector<int>({1, 2, 1, 2}));

    int ext = 0;
    tuvel::GEOCUR(1, 1);
    EXPECT_EQ(origin(), (V3{10, 0, 0}));
    EXPECT_EQ(rotation(), identity);
    // Local (2, -3, 10) plus the shift (10, 0, 0).
    EXPECT_EQ(node(1, ext), (V3{12, -3, 10}));
    EXPECT_EQ(node(2, ext), (V3{15, 1, 22}));
    V3 p{};
    tuvel::GEONOD_LOCAL(1, ext, p);
    EXPECT_EQ(p, (V3{2, -3, 10}));
    p = {1, 0, 0};
    tuvel::GEO_POINT_TO_GLOBAL(p);
    // The point is changed in place; it goes through the occurrence selected last, so it is
    // shifted by 10 and not turned.
    EXPECT_EQ(p, (V3{11, 0, 0}));

    tuvel::GEOCUR(1, 2);
    EXPECT_EQ(origin(), (V3{0, 20, 0}));
    // The quarter turn takes (x, y, z) to (-y, x, z), then 20 is added to y: (2, -3, 10) becomes
    // (3, 2, 10) and then (3, 22, 10).
    EXPECT_EQ(node(1, ext), (V3{3, 22, 10}));
    EXPECT_EQ(node(2, ext), (V3{-1, 25, 22}));
    // GEOTRA gives the matrix from global to local, the transpose of the turn applied to the
    // nodes. Row 1 is the local x axis in global terms, (0, 1, 0); a swap of the two directions
    // would show as changed signs.
    EXPECT_EQ(rotation(), (std::vector<std::vector<float>>{{0, 1, 0}, {-1, 0, 0}, {0, 0, 1}}));
}

// Two occurrences of type 1 share one model file, which must be listed once; the top, which only
// places them, is not listed although its file was read.
TEST_F(ModelLayer, DateListingNamesEachTypeOnce) {
    copy_files({"T1.FEM", "T2.FEM"});
    load(2);
    const auto l = iw();
    EXPECT_EQ(names(l, prefix + "T1.FEM"), 1) << ::testing::PrintToString(l);
    EXPECT_EQ(names(l, prefix + "T2.FEM"), 0);
}

TEST_F(ModelLayer, TopWithItsOwnHierarchy) {
    copy_files({"T1.FEM", "T4.FEM"});
    load(4);
    // The load list of the copy: the top and its two occurrences.
    EXPECT_EQ((std::vector<int>{GEOMOD.LOAD_LIST(1), GEOMOD.LOAD_LIST(2), GEOMOD.LOAD_LIST(3)}), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(indocc(), (std::vector<int>{1001, 1002}));
    // Entry 2 has no data of its own and takes entry 1's.
    EXPECT_EQ(GEOMOD.IDATA1(2), GEOMOD.IHIERA(2));
    // Both checks compare slot 3, the second entry, with slot 2: the data reference and the
    // highest load case are taken over together, so that GEOSEL and the node queries agree.
    EXPECT_EQ(GEOMOD.IDATA1(3), GEOMOD.IDATA1(2));
    EXPECT_EQ(GEOMOD.IMAXLC(3), GEOMOD.IMAXLC(2));
    int ext = 0;
    tuvel::GEOCUR(1, 2);
    // Sharing data must not mean sharing the placement: the second occurrence reads the first
    // one's nodes but is still turned and shifted by its own transformation.
    EXPECT_EQ(node(1, ext), (V3{3, 22, 10}));
    EXPECT_EQ(node(2, ext), (V3{-1, 25, 22}));
    EXPECT_EQ(names(iw(), prefix + "T1.FEM"), 1);
}

TEST_F(ModelLayer, IndicesNumberTypesInOrderOfFirstAppearance) {
    copy_files({"T7.FEM", "T8.FEM", "T9.FEM"});
    load(9);
    // The entries alternate between types 7 and 8. Type 7 is met first and gets index 1, type 8
    // gets index 2, and each index counts its own occurrences: 7, 8, 7, 8, 7 gives 1001, 2001,
    // 1002, 2002, 1003.
    EXPECT_EQ(indocc(), (std::vector<int>{1001, 2001, 1002, 2002, 1003}));
    int count = 0;
    EXPECT_EQ(tuvel::GEO_SUPERELEMENT_COUNT(count), 2);
    int type = 0, nocc = 0, nel = 0, nnod = 0, maxlc = 0;
    tuvel::GEOSEL(1, type, nocc, nel, nnod, maxlc);
    EXPECT_EQ(std::vector<int>({type, nocc, nnod, maxlc}), std::vector<int>({7, 3, 2, 0}));
    // T8.FEM holds a gravity load of load case 3.
    tuvel::GEOSEL(2, type, nocc, nel, nnod, maxlc);
    EXPECT_EQ(std::vector<int>({type, nocc, nnod, maxlc}), std::vector<int>({8, 2, 3, 3}));
    // Slot 5 is entry 4, the second occurrence of type 8, so the load case is known for every
    // occurrence of the type and not for the first alone.
    EXPECT_EQ(GEOMOD.IMAXLC(5), 3);
    maxlc = 42;
    tuvel::GEOSEL(3, type, nocc, nel, nnod, maxlc);
    // Index 3 is one past the last. That is not fatal: the four other outputs become 0 and maxlc
    // keeps the 42 it came with.
    EXPECT_EQ(std::vector<int>({type, nocc, nel, nnod, maxlc}), std::vector<int>({0, 0, 0, 0, 42}));
    int ext = 0;
    tuvel::GEOCUR(2, 2);
    EXPECT_EQ(node(3, ext), (V3{7, 8, 9}));
    EXPECT_EQ(ext, 103);
}

}  // namespace

namespace {

// T31.FEM holds one section of each kind in the field order of its record; "GPGBOX" and "GPGDOW"
// carry their own word count as their first field, as the database stores those two kinds.
TEST_F(ModelLayer, SectionSizesOfEveryKind) {
    copy_files({"T31.FEM"});
    load(31);
    int type = 0, nocc = 0, nel = 0, nnod = 0, maxlc = 0;
    tuvel::GEOSEL(1, type, nocc, nel, nnod, maxlc);
    ASSERT_EQ(type, 31);
    // Returned as the dimension where none can be given: for "GBEAMG", which still has an area,
    // and for a section number that is not in the model.
    const float unknown = -999999.0f;
    struct Case { int section; const char* name; double dim; double area; };
    // Wanted values are formed in double from the dimensions, for instance the box as 2 x 1
    // outside less 0.8 x 1.8 inside. Section 99 does not exist and must give a blank name and area
    // 0; pipe 23 must come out as a full disc, pi/4.
    const Case cases[] = {
        {1, "GBARM", 3, 4},
        {2, "GIORH", std::sqrt(125.0), 21},
        {3, "GUSYI", std::sqrt(125.0), 21},
        {4, "GCHAN", 10, 34},
        {5, "GBOX", std::sqrt(5.0), 2 * 1 - 0.8 * 1.8},
        {6, "GPIPE", 1.0, std::numbers::pi / 4 * (1.0 - 0.81)},
        {7, "GLSEC", 5, 6},
        {8, "GIORHR", std::sqrt(125.0), 21},
        {9, "GCHANR", 10, 34},
        {10, "GLSECR", 5, 6},
        {11, "GPGBOX", 10, 36},
        {12, "GPGDOW", 10, 38},
        {21, "GBEAMG", unknown, 0.5},
        {20, "GIORH", std::sqrt(125.0), 21},
        {99, "", unknown, 0},
        // A pipe without its thickness: the wall is half the difference of the diameters.
        {22, "GPIPE", 1.0, std::numbers::pi / 4 * (1.0 - 0.5625)},
        {23, "GPIPE", 1.0, std::numbers::pi / 4},
    };
    for (const Case& c : cases) {
        // The outputs start with values no case expects together, so a query that leaves one of
        // them untouched is noticed, above all for section 99.
        float dim = 1, area = 1;
        tuvel::FText<8> name("XXXXXXXX");
        tuvel::GEO_SECTION_SIZE(c.section, dim, area, name);
        EXPECT_EQ(name.trimmed(), c.name) << c.section;
        // Whole numbers must be met exactly, since floats hold them without rounding; this covers
        // -999999 too. Others may be off by one millionth of their size, about 0.000011 for the
        // root of 125.
        const auto close = [](double got, double want) {
            return want == std::floor(want) ? got == want : std::abs(got - want) <= 1e-6 * std::abs(want);
        };
        EXPECT_TRUE(close(dim, c.dim)) << c.section << ": " << dim << " vs " << c.dim;
        EXPECT_TRUE(close(area, c.area)) << c.section << ": " << area << " vs " << c.area;
    }
}

TEST_F(ModelLayer, SectionWordsPastTheRecordCountAsZero) {
    copy_files({"T31.FEM"});
    load(31);
    int type = 0, nocc = 0, nel = 0, nnod = 0, maxlc = 0;
    tuvel::GEOSEL(1, type, nocc, nel, nnod, maxlc);
    // A long record first fills the buffer; the short "GBARM" record after it must not see its words.
    float dim = 0, area = 0;
    tuvel::FText<8> name;
    tuvel::GEO_SECTION_SIZE(3, dim, area, name);
    // Overwrites the shared buffer with a value far from any in the "GBARM" record, so that a
    // stale word would change the 3 and 4 expected below.
    for (int k = 1; k <= 20; ++k) GEOMOD.GEOBUF(k) = 100.0f;
    tuvel::GEO_SECTION_SIZE(1, dim, area, name);
    EXPECT_EQ(dim, 3.0f);
    EXPECT_EQ(area, 4.0f);
}

}  // namespace

namespace {

// A model database on MD-file 1 that the test fills record by record.
class HandModel : public ModelLayer {
protected:
    // Puts the word count, which includes itself, in front of the values: six values make a record
    // of seven words starting with 7. The record goes to the database and reference selected at
    // that moment, so open_database must come first.
    static void put(const char* name, std::vector<float> words) {
        words.insert(words.begin(), static_cast<float>(words.size() + 1));
        int nwmax = static_cast<int>(words.size()), ierr = 0;
        PRES73(name, nwmax, words, nwmax, ierr);
        ASSERT_EQ(ierr, 0) << name;
    }
    // One entry of index 1 whose data is the top level's.
    static void one_entry() {
        // Fills by hand what GEOSET would have found: slot 1 is the top, slot 2 the only entry,
        // and both refer to reference 1. Queries that need only these tables can then run on a
        // database without model files.
        GEOMOD.NHIERA = 1;
        GEOMOD.IHIERA(1) = 1;
        GEOMOD.IHIERA(2) = 1;
        GEOMOD.INDOCC(2) = 1001;
    }
};

TEST_F(ModelLayer, FailuresOfGeoqinReportAndReturnMinusOne) {
    struct Case { std::vector<std::string> files; int top; int mdfile; std::vector<std::string> lines; };
    // One case for each stage at which GEOQIN can stop: the database cannot be opened, the top
    // file is missing, or the top is read but the file of its first-level type is missing.
    const std::vector<Case> cases = {
        {{"T7.FEM"}, 7, 8,
         {" Error from OPEN73: Could not open file.", " File name: R7.QIN", " Illegal MD-file number=    8",
          "ERROR FROM OPENING SCRATCH QIN FILE"}},
        {{}, 7, 1, {"Cannot read " + prefix + "T7.FEM", "GEOQIN: Error from QIFHIR, IERR =   -1"}},
        {{"T4.FEM"}, 4, 1, {"Cannot read " + prefix + "T1.FEM", "GEOQIN: Error from QIFQIN, IERR =   -1"}},
    };
    for (const Case& c : cases) {
        GEOMOD = tuvel::GeomodBlock{};
        tuvel::MODEL_DATABASE = tuvel::ModelDatabaseBlock{};
        // Model files of the case before are removed, else the T7.FEM of the first case would let
        // the second one succeed.
        for (const auto& f : std::filesystem::directory_iterator(dir.file("")))
            if (f.path().extension() == ".FEM") std::filesystem::remove(f.path());
        copy_files(c.files);
        int st = 0;
        tuvel::GEOQIN(pre(), c.top, c.mdfile, 4, st);
        EXPECT_EQ(st, -1) << c.top;
        const auto l = iw();
        for (const auto& line : c.lines) EXPECT_TRUE(printed(l, line)) << line << "\n" << ::testing::PrintToString(l);
        int ierr = 0;
        // A case that got past the opening leaves the database open; closing it lets the next
        // round start afresh. The status is of no interest, as the first case never opened one.
        CLOS73(0, ierr);
    }
}

TEST_F(ModelLayer, NegativeTopOpensAnEmptyDatabase) {
    copy_files({"T7.FEM"});
    int st = 5;
    tuvel::GEOQIN(pre(), -3, 1, 4, st);
    // The 5 survives, so with a negative top GEOQIN opens the database but does not write the
    // status; a caller has to set it beforehand.
    EXPECT_EQ(st, 5);
    EXPECT_TRUE(tuvel::MODEL_DATABASE.opened);
    int in = 1, out = 1, ierr = 0;
    // The database must be selected as input and output before its records can be counted.
    SELECT_RESULT_FILES(in, "TEBRIX", out, "TEBRIX", 0, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(count("HIERARCH"), 0);
    EXPECT_EQ(count("GNODE"), 0);
}

TEST_F(ModelLayer, SecondGeoqinReplacesTheDatabase) {
    copy_files({"T7.FEM", "T8.FEM"});
    load(7);
    load(8);
    int type = 0, nocc = 0, nel = 0, nnod = 0, maxlc = 0;
    tuvel::GEOSEL(1, type, nocc, nel, nnod, maxlc);
    // Index 1 is now type 8 with one occurrence and three nodes; had the second load added to the
    // first, type 7 would still stand at index 1.
    EXPECT_EQ(std::vector<int>({type, nocc, nnod}), std::vector<int>({8, 1, 3}));
}

TEST_F(ModelLayer, GeosetFailsWhenTheDatabaseCannotBeSelected) {
    copy_files({"T7.FEM"});
    int st = 0;
    tuvel::GEOQIN(pre(), 7, 1, 4, st);
    ASSERT_EQ(st, 0);
    // Entries 1 to 10 of the file table are given to other files, 101 to 110, which makes the
    // selection in GEOSET fail with 7399 although the database itself is good.
    for (int i = 1; i <= 10; ++i) {
        ResultFileEntry& e = RESULT_FILE_TABLE.entry(i);
        e.kind = "FORMATTED";
        e.file = 100 + i;
    }
    iw();
    tuvel::GEOSET(pre(), 1, 1, st);
    EXPECT_EQ(st, -1);
    EXPECT_TRUE(printed(iw(), "GEOSET: Error from SRES73, IERR = 7399"));
    // The table is global, and the invented entries must not reach the clean-up or the next test.
    RESULT_FILE_TABLE.reset();
}

TEST_F(ModelLayer, AnEntryWithoutDataIsAFailure) {
    // The database as QIFHIR alone leaves it: the top file with its hierarchy, no T1.FEM read.
    copy_files({"T4.FEM"});
    int st = 0;
    // GEOQIN fails on the missing T1.FEM but leaves the hierarchy records it has already stored,
    // and GEOSET is then run on that half-filled database.
    tuvel::GEOQIN(pre(), 4, 1, 4, st);
    ASSERT_EQ(st, -1);
    iw();
    tuvel::GEOSET(pre(), 1, 1, st);
    EXPECT_EQ(st, -1);
    const auto l = iw();
    EXPECT_TRUE(printed(l, "No model data found for superelement type 1 at hierarchy reference 2")) << ::testing::PrintToString(l);
    EXPECT_TRUE(printed(l, "GEOSET: Error from GEOSRF, IERR =   -1"));
}

TEST_F(ModelLayer, DateListingSwitch) {
    int v = 7;
    tuvel::GEOLLC("SET", v);
    EXPECT_TRUE(printed(iw(), "GEOLLC called with illegal value of COPT: SET"));
    tuvel::GEOLLC("GET", v);
    // The 7 is replaced by 1, which shows both that "GET" writes its argument and that the refused
    // "SET" did not store the 7.
    EXPECT_EQ(v, 1);
    v = 0;
    tuvel::GEOLLC("PUT", v);
    // Set to a value other than the stored 0, so the next check proves that "GET" wrote it.
    v = 9;
    tuvel::GEOLLC("GET", v);
    EXPECT_EQ(v, 0);
    copy_files({"T7.FEM"});
    load(7);
    const auto l = iw();
    EXPECT_EQ(names(l, prefix + "T7.FEM"), 0);
    EXPECT_FALSE(printed(l, "HAND-TYPED FIXTURE"));
}

TEST_F(HandModel, MoreEntriesThanTheTablesHold) {
    open_database();
    // A top of two level-2 occurrences with 500 first-level occurrences each.
    put("HIERARCH", {1, 3, 1, 3, 1, 0, 2, 2, 3});
    // Words 6 and 7 are the parent and the number of children, followed by the children's
    // references: 4 to 503 under reference 2 and 504 to 1003 under reference 3. The 1000
    // first-level occurrences are one more than the tables hold.
    for (int p = 2; p <= 3; ++p) {
        std::vector<float> w = {static_cast<float>(p), 2, 1, 2, static_cast<float>(p), 1, 500};
        for (int c = 1; c <= 500; ++c) w.push_back(static_cast<float>(4 + (p - 2) * 500 + c - 1));
        put("HIERARCH", w);
    }
    // The parent named here must match the lists above: r = 503 is the last child of reference 2,
    // r = 504 the first of reference 3.
    for (int r = 4; r < 1004; ++r) put("HIERARCH", {static_cast<float>(r), 1, 1, 1, static_cast<float>(r), r < 504 ? 2.0f : 3.0f, 0});
    iw();
    int ierr = 0;
    tuvel::GEOSRF(1, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_TRUE(printed(iw(), " *** ERROR: IHIERA exceeds its limit of 999 entries"));
}

}  // namespace

namespace {

// Runs a query that must end the run; the child's lines on IW must hold `lines` in order, after
// " SYSTEM ERROR IN ROUTINE: " and the routine.
class FatalQueries : public HandModel {
protected:
    template <class F>
    void expect_fatal(F f, const std::string& routine, const std::vector<std::string>& lines) {
        // Earlier output is read away first, so that the lines examined below come from the query
        // alone.
        iw();
        // The query runs in a child process, so whatever it changes in the globals is lost and the
        // parent can go on to the next one. The empty pattern accepts any text on the error
        // stream.
        EXPECT_EXIT(f(), ::testing::ExitedWithCode(1), "");
        const auto l = iw();
        // The position is kept from one wanted line to the next, which enforces their order. It is
        // not moved past a match, so two wanted texts may stand on the same line; after a missing
        // one it stays at the end and the rest fail as well.
        std::size_t at = 0;
        for (const auto& want : lines) {
            while (at < l.size() && l[at].find(want) == std::string::npos) ++at;
            EXPECT_LT(at, l.size()) << "missing: " << want << "\n" << ::testing::PrintToString(l);
        }
        EXPECT_TRUE(printed(l, "SYSTEM ERROR IN ROUTINE: ")) << ::testing::PrintToString(l);
        EXPECT_TRUE(printed(l, routine)) << ::testing::PrintToString(l);
    }
};

TEST_F(FatalQueries, UnknownOccurrenceDumpsTheTables) {
    copy_files({"T1.FEM", "T2.FEM"});
    load(2);
    // The model has occurrences 1 and 2 only, so 5 is in no entry. The dumped columns are the
    // entry number, IHIERA, IDATA1 and INDOCC.
    expect_fatal([] { tuvel::GEOCUR(1, 5); }, "GEOCUR",
                 {"Cannot find reference to superelement in INDOCC", "Dump of IHIERA, IDATA1 and INDOCC from GEOMOD",
                  "       1           2           2        1001", "       2           3           3        1002",
                  "Cannot select superelement with index 1 and occurrence 5"});
}

TEST_F(FatalQueries, SingularTransformation) {
    copy_files({"T7.FEM", "T10.FEM"});
    load(10);
    // The load itself succeeds; the matrix is inverted only when the occurrence is selected, so
    // the failure belongs to GEOCUR.
    expect_fatal([] { tuvel::GEOCUR(1, 1); }, "GEOCUR",
                 {"Transformation from global to local coordinates cannot be inverted.",
                  "Cannot select superelement with index 1 and occurrence 1"});
}

TEST_F(FatalQueries, QueriesOfTheLoadedModel) {
    copy_files({"T7.FEM"});
    load(7);
    // Must come before the GEOCUR below: once an occurrence is selected, each later child process
    // starts with that selection.
    expect_fatal([] { tuvel::Table2<float, 3, 3> r{}; tuvel::GEOTRA(r); }, "GEOTRA",
                 {"No superelement has been selected. Please call GEOCUR first."});
    tuvel::GEOCUR(1, 1);
    expect_fatal([] { int e, t, n; std::array<int, 27> nodes{}; tuvel::GEOELE(99, e, t, n, nodes); }, "GEOELE",
                 {"Cannot access information for element with internal number 99"});
    expect_fatal([] { int e; V3 x; tuvel::GEONOD(99, e, x); }, "GEONOD",
                 {"Cannot access information for node with internal number 99"});
    // The local query reports under the name GEONOD as well, so the expected routine is not a
    // slip.
    expect_fatal([] { int e; V3 x; tuvel::GEONOD_LOCAL(99, e, x); }, "GEONOD",
                 {"Cannot access information for node with internal number 99"});
}

TEST_F(FatalQueries, ElementsOfABadTypeOrAShortRecord) {
    open_database();
    put("GELMNT1", {1, 1, 71, 0, 1, 2});
    // A two-node beam whose record stops after its first node.
    put("GELMNT1", {2, 2, 15, 0, 1});
    expect_fatal([] { int e, t, n; std::array<int, 27> nodes{}; tuvel::GEOELE(1, e, t, n, nodes); }, "GEOELE",
                 {"Illegal element type: 71 stored with element with internal number 1"});
    // A record that ends before the last node its type needs gets the same message as an element
    // that is not there.
    expect_fatal([] { int e, t, n; std::array<int, 27> nodes{}; tuvel::GEOELE(2, e, t, n, nodes); }, "GEOELE",
                 {"Cannot access information for element with internal number 2"});
}

TEST_F(FatalQueries, UnreadableSuperelementTypes) {
    open_database();
    one_entry();
    // Replaces the good reference of one_entry by 0, for which there is no data, so GEOSEL finds
    // the entry but cannot read its type.
    GEOMOD.IHIERA(2) = 0;
    expect_fatal([] { int a, b, c, d, e; tuvel::GEOSEL(1, a, b, c, d, e); }, "GEOSEL",
                 {"Cannot access information on superelement with index 1"});
    // A top level without "HIERARCH" and "IDENT" records.
    int ierr = 0;
    PSEL73(0, ierr);
    expect_fatal([] { tuvel::GEODAT(tuvel::FText<40>("x/"), SAFE.IW, 1); }, "GEODAT",
                 {"Cannot write DATE information"});
    // A hierarchy whose walk fails: the child of the top has no record.
    put("HIERARCH", {1, 3, 1, 2, 1, 0, 1, 2});
    // With the reference valid again, the second GEODAT failure comes from the hierarchy alone.
    GEOMOD.IHIERA(2) = 1;
    expect_fatal([] { tuvel::GEODAT(tuvel::FText<40>("x/"), SAFE.IW, 1); }, "GEODAT",
                 {"Cannot write DATE information"});
}

}  // namespace

namespace {

// The words of a packed text line, as the record holds them.
std::vector<float> packed(const std::string& line) {
    std::string text = line;
    int nchar = 0, nword = 0;
    std::array<int, PACKED_TEXT_MAX_WORDS> w{};
    PACK_TEXT_WORDS(text, nchar, w, nword, 1);
    std::vector<float> out(static_cast<std::size_t>(nword));
    // The packed characters are copied as bit patterns; a conversion from int to float would turn
    // them into other numbers and lose the text.
    std::memcpy(out.data(), w.data(), out.size() * 4);
    return out;
}

TEST_F(HandModel, DateRecordPromisingMoreLinesThanItHolds) {
    open_database();
    put("HIERARCH", {1, 5, 1, 1, 1, 0, 0});
    put("IDENT", {1, 5, 0});
    // Announces 3 lines of 72 characters while only one short line follows.
    std::vector<float> date = {1, 0, 3, 72};
    const std::vector<float> line = packed("ONLY LINE");
    date.insert(date.end(), line.begin(), line.end());
    put("DATE", date);
    int ierr = 0;
    PSEL73(0, ierr);
    ASSERT_EQ(ierr, 0);
    iw();
    tuvel::GEODAT(pre(), SAFE.IW, 1);
    const auto l = iw();
    ASSERT_GE(l.size(), 5u) << ::testing::PrintToString(l);
    EXPECT_EQ(l[1], " " + prefix + "T5.FEM");
    EXPECT_EQ(l[3], " ONLY LINE");
    // The length named is that of the record: its count word, the four values in front and the
    // packed words of the one line. The line that is there is still printed before the error.
    EXPECT_EQ(l[4], " *** ERROR: DATE record exceeds its limit of " + std::to_string(5 + line.size()) + " words");
}

}  // namespace

namespace {

// A model-file record in the formatted layout: the name and four values a line.
std::string fem_record(const std::string& name, const std::vector<float>& values) {
    std::string out;
    char field[32];
    // The second condition gives a record without values its one line all the same. Seven values
    // take two lines, the last filled up with one zero.
    for (std::size_t k = 0; k < values.size() || k == 0; k += 4) {
        std::string line = k == 0 ? (name + std::string(8 - name.size(), ' ')) : std::string(8, ' ');
        for (std::size_t i = k; i < k + 4; ++i) {
            // Each value takes 16 columns after the 8 of the name, 72 in all; the columns have to
            // keep their width for a formatted read.
            std::snprintf(field, sizeof field, "%16.8E", i < values.size() ? values[i] : 0.0f);
            line += field;
        }
        out += line + "\n";
    }
    return out;
}

TEST_F(ModelLayer, MoreOccurrencesThanTheLoadListHoldsAreAFailure) {
    // A top of two level-2 occurrences with 512 first-level occurrences each: 1027 in all.
    std::string fem = fem_record("IDENT", {3, 40, 0});
    // Unlike with put, the word count is written out as the first value: 10 for the ten values of
    // the top, 8 + 512 for each level-2 record.
    fem += fem_record("HIERARCH", {10, 1, 40, 1, 3, 1, 1, 2, 2, 3});
    for (int p = 2; p <= 3; ++p) {
        std::vector<float> w = {8 + 512, static_cast<float>(p), 41, static_cast<float>(p - 1), 2, static_cast<float>(p), 1, 512};
        for (int c = 0; c < 512; ++c) w.push_back(static_cast<float>(4 + (p - 2) * 512 + c));
        fem += fem_record("HIERARCH", w);
    }
    for (int r = 4; r < 4 + 1024; ++r)
        fem += fem_record("HIERARCH", {8, static_cast<float>(r), 1, static_cast<float>(r - 3), 1, static_cast<float>(r),
                                       r < 4 + 512 ? 2.0f : 3.0f, 0});
    fem += fem_record("IEND", {0});
    // The temporary stream is closed at the end of the statement, so the file is complete on disk
    // before GEOQIN opens it.
    std::ofstream(dir.file("T40.FEM")) << fem;
    int st = 0;
    tuvel::GEOQIN(pre(), 40, 1, 4, st);
    EXPECT_EQ(st, -1);
    // QIFGLS reports the full list with status 1, which GEOQIN turns into -1. No T1.FEM is
    // provided, as the run stops before any first-level file is read.
    EXPECT_TRUE(printed(iw(), "GEOQIN: Error from QIFGLS, IERR =    1"));
}

}  // namespace
