// Model, result and load files: names, the formatted/unformatted fall-back, the readers, and the
// record finders on a model read from them.
#include "model/model_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "database/results/result_copy.hpp"
#include "database/results/superelement_directory.hpp"
#include "model/file_extensions.hpp"
#include "model/hierarchy.hpp"
#include "model/hierarchy_building.hpp"
#include "model/interface_records.hpp"
#include "model/record_finders.hpp"
#include "model_fixture.hpp"
#include "platform/fortran_io.hpp"

namespace {

using V = std::vector<float>;
using Lines = std::vector<std::string>;

// Base of the tests that work on model files directly, below GEOQIN and GEOSET. Tests open a
// database, build its hierarchy with build, and choose the reference whose records they then
// compare.
class ModelFiles : public model_test::ModelDatabase {
protected:
    int build(int top, const std::string& pre, const char* update = "UPDATE") {
        // Hands back the status of QIFHIR as it is: 0 when the hierarchy was put together from
        // plain model files, 1 when the top file already carried its own hierarchy records.
        // Callers must expect the right one of the two.
        int ierr = 0;
        QIFHIR("", "", update, pre, "", top, "NONE", 1, 4, 0, ierr);
        return ierr;
    }
    // The current database's ref-1 data with its hierarchy copied out to a sequential file.
    void copy_out(const std::string& path, bool formatted) {
        // Opens unit 41 for the copy, makes it the output beside the database as input, copies
        // from reference 1, and finally makes the database both input and output again, so that
        // record reads the database afterwards.
        fio::OpenOptions o;
        o.file = path;
        o.status = "REPLACE";
        o.form = formatted ? "FORMATTED" : "UNFORMATTED";
        ASSERT_EQ(fio::open_unit(41, o), 0);
        int in = 1, out = 41, ierr = 0;
        SELECT_RESULT_FILES(in, "TEBRIX", out, formatted ? "FORMATTED" : "UNFORMATTED", 0, ierr);
        ASSERT_EQ(ierr, 0);
        select_reference(1);
        MRES73(0, ierr);
        // Only a negative status counts as a failure of the copy.
        EXPECT_GE(ierr, 0);
        fio::close_unit(41);
        out = -41;
        in = 1;
        SELECT_RESULT_FILES(in, "TEBRIX", out, formatted ? "FORMATTED" : "UNFORMATTED", 0, ierr);
        in = 1;
        out = 1;
        SELECT_RESULT_FILES(in, "TEBRIX", out, "TEBRIX", 0, ierr);
    }
    std::string sub(const std::string& name) {
        // Makes a directory below the test's own and returns it as a prefix ending in a slash,
        // ready to have a file name added.
        std::filesystem::create_directory(dir.file(name));
        return prefix + name + "/";
    }
};

TEST_F(ModelFiles, ResultFileNames) {
    // The suffix H appears from hierarchy number 2 on: number 3 of type 12 gives "R12H3". In 4
    // characters that does not fit and "H3" alone is returned; in 1 character even this fails.
    // Numbers below 1 have statuses of their own.
    const struct {
        int iha, type, length;
        const char* name;
        int status;
    } cases[] = {{1, 12, 12, "R12", 0}, {3, 12, 12, "R12H3", 0}, {3, 12, 4, "H3", 0},
                 {3, 12, 1, "", -1},    {0, 12, 12, "", -2},     {1, 0, 12, "", -3}};
    for (const auto& c : cases) {
        // The length of the string is the room offered to the routine, so it has to be set before
        // the call.
        std::string name(static_cast<std::size_t>(c.length), ' ');
        int st = 9;
        RESULT_FILE_NAME(c.iha, c.type, name, st);
        EXPECT_EQ(st, c.status) << c.iha << " " << c.type << " " << c.length;
        if (st == 0) {
            EXPECT_EQ(tuvel::FText<12>(name).trimmed(), c.name);
        }
    }
}

TEST_F(ModelFiles, AnUnformattedModelFileIsReadAfterTheFormattedAttemptFails) {
    // T1's records written unformatted by the record writer.
    fio::OpenOptions o;
    o.file = dir.file("T1.FEM");
    o.status = "REPLACE";
    o.form = "UNFORMATTED";
    ASSERT_EQ(fio::open_unit(42, o), 0);
    const struct {
        const char* name;
        V values;
    } recs[] = {{"IDENT", {1, 1, 0}},          {"GNODE", {101, 1, 6, 123456}}, {"GNODE", {102, 2, 6, 123456}},
                {"GCOORD", {1, 2, -3, 10}},    {"GCOORD", {2, 5, 1, 22}},     {"GELMNT1", {11, 1, 15, 0, 1, 2}},
                {"GELREF1", {1, 1, 0, 0, 0, 0, 0, 0, 1, 0, 0, 1}}, {"IEND", {0}}};
    for (const auto& r : recs) {
        int nlines = 0, ios = 0;
        // The second argument 0 selects the unformatted layout, and the text list is empty because
        // none of these records carries text.
        WRITE_INTERFACE_RECORD(42, 0, r.name, r.values, static_cast<int>(r.values.size()), tuvel::TextList(std::vector<std::string>{}), nlines, ios);
        ASSERT_EQ(ios, 0);
    }
    fio::close_unit(42);

    // Goes in as the form to try first and comes out as the form that worked, so the caller knows
    // how to read the file.
    tuvel::FText<11> form("FORMATTED");
    tuvel::FText<80> full;
    int ios = 9;
    OPEN_FEM_FILE(prefix, "T", 1, form, 4, 1, full, ios);
    EXPECT_EQ(ios, 0);
    EXPECT_EQ(form.trimmed(), "UNFORMATTED");
    EXPECT_EQ(full.trimmed(), prefix + "T1.FEM");
    // build opens the same file on the same unit 4, which must be free by then.
    fio::close_unit(4);
    const Lines l = iw();
    EXPECT_TRUE(printed(l, prefix + "T1.FEM is not a FORMATTED file.")) << ::testing::PrintToString(l);
    EXPECT_TRUE(printed(l, "Trying UNFORMATTED read instead."));

    open_database();
    ASSERT_EQ(build(1, prefix), 0);
    select_reference(1);
    EXPECT_EQ(record("GCOORD", 2), (V{2, 5, 1, 22}));
    // The file has no hierarchy record; this one was made by the build: one level, and a last word
    // of 0 for no children.
    EXPECT_EQ(record("HIERARCH", 1), (V{1, 1, 1, 1, 1, 1, 0}));
}

TEST_F(ModelFiles, AnEmptyModelFileIsNotRead) {
    std::ofstream(dir.file("T1.FEM")).close();
    tuvel::FText<11> form("FORMATTED");
    tuvel::FText<80> full;
    int ios = 0;
    OPEN_FEM_FILE(prefix, "T", 1, form, 4, 1, full, ios);
    // The file can be opened but ends before its first record, so the status is end of file and
    // not a failed open.
    EXPECT_EQ(ios, fio::IOS_EOF);
    open_database();
    int ierr = 0;
    QIFRET(prefix, 1, 1, "FEM", 1, 4, 0, ierr);
    EXPECT_EQ(ierr, -1);
    EXPECT_TRUE(printed(iw(), "Cannot read " + prefix + "T1.FEM"));
    QIFREH(prefix, "", 1, "FEM", "NONE", 1, 4, 0, ierr);
    // Both readers must treat the empty file like a missing one, with the same status and message.
    EXPECT_EQ(ierr, -1);
    EXPECT_TRUE(printed(iw(), "Cannot read " + prefix + "T1.FEM"));
}

TEST_F(ModelFiles, IllegalFileTypesOpenNothing) {
    // A good T1.FEM is present, so the type "XYZ" is the only possible cause of the failures.
    copy_files({"T1.FEM"});
    open_database();
    int ierr = 0;
    QIFREH(prefix, "", 1, "XYZ", "NONE", 1, 4, 0, ierr);
    EXPECT_EQ(ierr, -1);
    QIFRET(prefix, 1, 1, "XYZ", 1, 4, 0, ierr);
    EXPECT_EQ(ierr, -1);
    const Lines l = iw();
    EXPECT_TRUE(printed(l, "QIFREH called with illegal FILTYP: XYZ. It must be FEM, QIF or QIU.")) << ::testing::PrintToString(l);
    EXPECT_TRUE(printed(l, "QIFRET called with illegal FILTYP: XYZ. It must be FEM, QIF or QIU."));
    fio::InquireInfo info;
    fio::inquire_unit(4, info);
    // The type is checked before anything is opened; a unit left open here would get in the way of
    // the next read on it.
    EXPECT_FALSE(info.opened);
}

TEST_F(ModelFiles, FindersAndLoadCasesOnAFirstLevelModel) {
    copy_files({"T1.FEM", "L1.FEM"});
    open_database();
    ASSERT_EQ(build(1, prefix), 0);
    select_reference(1);
    V buf(100);
    tuvel::FText<8> name("X");
    int nw = -1;
    const struct {
        const char* option;
        int number;
        const char* kind;
        V words;
    } cases[] = {{"SECTION", 1, "GPIPE", {5, 1, 0.75f, 1.0f, 0.125f}},
                 {"GBEAMG", 1, "GBEAMG", {9, 1, 0, 0.3436117f, 0, 0.0335558f, 0.0335558f, 0, 0}},   // two full lines
                 {"SECTION", 0, "", {}},
                 {"SECTION", 9, "", {}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " " + std::to_string(c.number));
        QIFSEC(c.option, c.number, name, nw, buf, 100);
        EXPECT_EQ(name.trimmed(), c.kind);
        EXPECT_EQ(nw, static_cast<int>(c.words.size()));
        // Compares just the nw words returned, as the rest of buf may hold words of the case
        // before.
        EXPECT_EQ(V(buf.begin(), buf.begin() + nw), c.words);
    }
    QIFMAT("ANY", 1, name, nw, buf, 100);
    EXPECT_EQ(name.trimmed(), "MISOSEL");
    EXPECT_EQ(V(buf.begin(), buf.begin() + nw), (V{5, 1, 2.1e11f, 0.3f, 7850}));
    iw();
    QIFSEC("FOO", 1, name, nw, buf, 100);
    EXPECT_EQ(nw, 0);
    QIFMAT("FOO", 1, name, nw, buf, 100);
    const Lines l = iw();
    EXPECT_TRUE(printed(l, "QIFSEC called with illegal value of OPTION: FOO"));
    EXPECT_TRUE(printed(l, "QIFMAT called with illegal value of OPTION: FOO"));

    int maxlc = -1, ierr = 9;
    HIGHEST_LOAD_CASE(maxlc, ierr);
    // No loads have been read yet, and that is 0 with a good status, not an error. After L1.FEM is
    // added the answer is 7.
    EXPECT_EQ(maxlc, 0);
    EXPECT_EQ(ierr, 0);
    READ_LOAD_FILE(prefix, 1, "FORMATTED", 1, 4, 0, ierr);
    EXPECT_EQ(ierr, 0);
    // The reference is selected again after the load file has been read, so the queries below do
    // not depend on where the reader left off.
    select_reference(1);
    HIGHEST_LOAD_CASE(maxlc, ierr);
    EXPECT_EQ(maxlc, 7);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(record("GCOORD", 1), (V{1, 2, -3, 10})) << "the model data stays";
}

TEST_F(ModelFiles, LoadFilesAreNamedByTheTypeAndMayBeMissing) {
    open_database();
    std::filesystem::create_directories("run");
    // The content of L1.FEM is stored under the name L7.FEM, since the reader is asked for type 7
    // and forms the name from that. An old copy from a broken run is overwritten.
    std::filesystem::copy_file(model_test::data_file("L1.FEM"), "run/L7.FEM",
                               std::filesystem::copy_options::overwrite_existing);
    int ierr = 9;
    READ_LOAD_FILE("run/", 7, "FORMATTED", 1, 4, 1, ierr);
    EXPECT_EQ(ierr, 0);
    Lines l = iw();
    EXPECT_TRUE(printed(l, "IDENT record not found"));
    EXPECT_TRUE(printed(l, "Reading run/L7.FEM"));
    std::filesystem::remove_all("run");

    READ_LOAD_FILE(prefix, 7, "FORMATTED", 1, 4, 0, ierr);
    // A missing load file gives 1, not the -1 of a missing model file. The argument before ierr is
    // the print level: 1 prints both messages, 0 drops the one on IDENT, and -1 prints neither.
    EXPECT_EQ(ierr, 1);
    l = iw();
    EXPECT_TRUE(printed(l, "Cannot read " + prefix + "L7.FEM"));
    EXPECT_FALSE(printed(l, "IDENT record not found")) << "not at print level 0";
    READ_LOAD_FILE(prefix, 7, "FORMATTED", 1, 4, -1, ierr);
    EXPECT_EQ(ierr, 1);
    EXPECT_FALSE(printed(iw(), "Cannot read"));
}

TEST_F(ModelFiles, ACopiedHierarchyIsReadBackWithItsOwnRecords) {
    copy_files({"T1.FEM", "T2.FEM"});
    open_database();
    ASSERT_EQ(build(2, prefix), 0);
    select_reference(1);
    // These records of the first database are the yardstick: the copies, read into new databases,
    // must give back the same words.
    const V h1 = record("HIERARCH", 1), h2 = record("HIERARCH", 2), h3 = record("HIERARCH", 3);
    const V s2 = record("HSUPTRAN", 2), s3 = record("HSUPTRAN", 3);
    select_reference(2);
    const V r2 = record("RSUPTRAN", 1);
    select_reference(3);
    const V r3 = record("RSUPTRAN", 1);
    // If no transformation were stored, the comparisons at the end would only match empty with
    // empty and prove nothing.
    ASSERT_FALSE(r3.empty());

    // The second round copies from the database that the first round read back, so the records
    // pass through both file forms one after the other.
    for (const bool formatted : {false, true}) {
        SCOPED_TRACE(formatted ? "formatted" : "unformatted");
        const std::string pre = sub(formatted ? "f" : "u");
        // dir.file adds the directory itself, so the prefix is cut off first: what remains is "u/"
        // or "f/" and the file name.
        copy_out(dir.file(pre.substr(prefix.size()) + "T2.FEM"), formatted);
        std::filesystem::copy_file(model_test::data_file("T1.FEM"), dir.file(pre.substr(prefix.size()) + "T1.FEM"));
        int ierr = 0;
        CLOS73(0, ierr);
        RESULT_FILE_TABLE.reset();
        open_database(formatted ? "F" : "U");
        // Status 1 shows that the hierarchy was taken from the copied file and not built anew.
        ASSERT_EQ(build(2, pre), 1);
        select_reference(1);
        EXPECT_EQ(record("HIERARCH", 1), h1);
        EXPECT_EQ(record("HIERARCH", 2), h2);
        EXPECT_EQ(record("HIERARCH", 3), h3);
        EXPECT_EQ(record("HSUPTRAN", 2), s2);
        EXPECT_EQ(record("HSUPTRAN", 3), s3);
        std::vector<int> list(10);
        int n = 0;
        QIFGLS(1, "ALL", 10, list, n, ierr);
        ASSERT_EQ(n, 3);
        iw();
        // The span skips the first of the three references, the top, and passes the two
        // first-level ones. With "ONE" their common T1.FEM must be read a single time.
        QIFQIN(std::span<const int>(list.data() + 1, 2), 2, "ONE", "ALL", "KEEP", pre, "FEM", "NONE", 1, 4, 1, ierr);
        EXPECT_EQ(ierr, 0);
        const Lines l = iw();
        int reading = 0;
        for (const auto& s : l) reading += s.find("Reading " + pre + "T1.FEM") != std::string::npos;
        EXPECT_EQ(reading, 1) << ::testing::PrintToString(l);
        select_reference(2);
        // Reading the model data must leave each occurrence with the transformation it had;
        // writing one over the other would go unnoticed without both checks.
        EXPECT_EQ(record("RSUPTRAN", 1), r2);
        select_reference(3);
        EXPECT_EQ(record("RSUPTRAN", 1), r3);
        EXPECT_EQ(record("IDENT", 1), (V{1, 1, 0}));
    }
}

TEST_F(ModelFiles, ResultInterfaceFilesAreReadByTheirResultNames) {
    copy_files({"T1.FEM"});
    open_database();
    ASSERT_EQ(build(1, prefix), 0);
    // Both copies hold the same data but differ in form and name: R1 for reference 1 and R1H2 for
    // reference 2.
    copy_out(dir.file("R1.QIU"), false);
    copy_out(dir.file("R1H2.QIF"), true);
    int ierr = 0;
    CLOS73(0, ierr);
    RESULT_FILE_TABLE.reset();

    // A new, empty database, so the records checked below can only have come from the two files.
    open_database("Q");
    QIFREH(prefix, "", 1, "QIU", "NONE", 1, 4, 1, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_TRUE(printed(iw(), "Reading " + prefix + "R1.QIU"));
    select_reference(1);
    EXPECT_EQ(record("GCOORD", 2), (V{2, 5, 1, 22}));
    EXPECT_EQ(record("HIERARCH", 1), (V{1, 1, 1, 1, 1, 1, 0}));

    // Reference 2 and type 1 lead to the name R1H2.QIF, and the data is stored under reference 2,
    // which is selected before the check.
    QIFRET(prefix, 2, 1, "QIF", 1, 4, 1, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_TRUE(printed(iw(), "Reading " + prefix + "R1H2.QIF"));
    select_reference(2);
    EXPECT_EQ(record("GCOORD", 1), (V{1, 2, -3, 10}));
}

}  // namespace
