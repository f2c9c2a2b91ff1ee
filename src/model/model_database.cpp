// The model database from the input interface files, and its DATE listing.
#include "model/model_database.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "database/results/data_groups.hpp"
#include "database/results/pointer_tables.hpp"
#include "database/results/record_readers.hpp"
#include "database/results/result_files.hpp"
#include "database/results/sequential_records.hpp"
#include "state/run/data_handling_control.hpp"
#include "model/file_extensions.hpp"
#include "model/hierarchy.hpp"
#include "model/hierarchy_building.hpp"
#include "model/model_access.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/message_module.hpp"

namespace tuvel {

namespace {

// "<routine>: Error from <callee>, IERR = " and the status in an I4 field (severity -1).
void error_from(std::string_view routine, std::string_view callee, int ierr) {
    MSGPUT(std::string(routine) + ": Error from " + std::string(callee) + ", IERR = $$$$");
    MSG_FIELD_INT(ierr);
    MSGUSE(-1);
}

// CSEL73 is given a copy, so the caller's reference keeps its value whatever the call does with
// its argument. The status becomes the function value, so it can be tested inside a condition.
int select_reference(int ref) {
    int r = ref, ierr = 0;
    CSEL73(r, ierr);
    return ierr;
}

// Must not return: superelement_type goes on to use word 3 of its buffer without a further test.
[[noreturn]] void date_failure() {
    MSGPUT("Cannot write DATE information");
    MSG_SYSTEM_ERROR("GEODAT");
}

// The superelement type of a hierarchy reference: "HIERARCH" word 3, or "IDENT" word 3 for a
// reference without a hierarchy record.
int superelement_type(int ref) {
    std::array<float, 3> buf{};
    int nw = 0, st = 0;
    const int key[1] = {ref};
    GRES73("HIERARCH", nw, key, 1, buf, 3, st);
    // GEODAT selects reference 0 before it calls, because the "HIERARCH" record is looked up by
    // ref in whatever is selected. A status above 7304 turns to "IDENT"; 7304 itself keeps the
    // words already read.
    if (st > 7304) {
        buf.fill(0.0f);
        const int one[1] = {1};
        GRES73("IDENT", nw, one, 1, buf, 3, st);
    }
    // Status 7304 passes like 0, but three words must have arrived, since the type is the third.
    if ((st != 0 && st != 7304) || nw < 3) date_failure();
    return NEAREST_INTEGER(buf[2]);
}

void blank_line(int unit) { fio::write(unit, "(1X)"); }

// The lines of the "DATE" records of the selected superelement, after the file's name.
void list_dates(int unit, const std::string& name) {
    constexpr int NBUF = 1024;
    std::vector<float> buf(NBUF);
    bool first = true;
    for (;;) {
        // Name, counts and status are set afresh for each GREC73 call, and the buffer is zeroed so
        // that a short record cannot show words of the one before it.
        FText<8> cname("DATE");
        int nw = 0, nwmax = NBUF, st = 0;
        std::fill(buf.begin(), buf.end(), 0.0f);
        GREC73(cname, nw, buf, nwmax, st);
        // The first nonzero status ends the listing without a message, so the file name is printed
        // only if at least one record was read.
        if (st != 0) return;
        if (first) {
            blank_line(unit);
            fio::write(unit, "(1X,A)", name);
            blank_line(unit);
            first = false;
        }
        // The word count is forced into 0 to 1024 before it bounds the unpacking. The line count
        // is in word 4, so a record shorter than that counts as having no lines.
        const int held = std::clamp(nw, 0, NBUF);
        const int lines = held >= 4 ? NEAREST_INTEGER(buf[3]) : 0;
        int pos = 6;
        bool cut = false;
        for (int k = 1; k <= lines; ++k) {
            // Each text line takes a varying number of words, and 0 means that no further line can
            // be taken from the held words. Lines of 21 words would move the position 6, 27, 48.
            const int n = results::seq::packed_words(buf, pos, held);
            if (n == 0) {
                cut = true;
                break;
            }
            std::string text(80, ' ');
            results::seq::unpack_line(buf, pos, held, text);
            fio::write(unit, "(1X,A)", text);
            pos += n;
        }
        if (cut)
            fio::write(unit, "(A,I0,A)", " *** ERROR: DATE record exceeds its limit of ", held, " words");
        else
            blank_line(unit);
    }
}

}  // namespace

void GEOQIN(const FText<40>& prefix, int top, int mdfile, int unit, int& status) {
    FText<12> ext;
    QIFEXT("QIN", ext);
    const std::string name = "R" + std::to_string(top);

    int ierr = 0;
    // The number of the earlier MD-file is not stored, so mdfile must be the one that database was
    // opened on. It is selected before CLOS73, which is not given its number.
    if (MODEL_DATABASE.opened) {
        int in = -unit, out = unit;
        SELECT_RESULT_FILES(in, "FORMATTED", out, "FORMATTED", 0, ierr);
        in = mdfile;
        out = mdfile;
        SELECT_RESULT_FILES(in, "TEBRIX", out, "TEBRIX", 0, ierr);
        CLOS73(0, ierr);
        MODEL_DATABASE.opened = false;
    }

    FText<8> cstat("SCRATCH");
    OPEN73(mdfile, "", name, ext.trimmed(), cstat);
    // OPEN73 reports failure by writing "ERROR" over the status text it was given, hence the
    // variable instead of a literal.
    if (cstat.trimmed() == "ERROR") {
        MSGPUT("ERROR FROM OPENING SCRATCH QIN FILE");
        MSGUSE(-1);
        status = -1;
        return;
    }
    MODEL_DATABASE.opened = true;
    if (top < 0) return;

    QIFHIR("", "", "UPDATE", prefix, "", top, "NONE", mdfile, unit, 0, ierr);
    if (ierr < 0) {
        error_from("GEOQIN", "QIFHIR", ierr);
        status = -1;
        return;
    }
    // Zero means nothing is left to load; only a positive status continues with the list of
    // superelements.
    if (ierr == 0) return;

    // The top file came with its own hierarchy: read the files of the superelements it lists.
    int n = 0;
    ierr = select_reference(0);
    if (ierr == 0) QIFGLS(1, "ALL", GEOMOD_LOAD_LIST, std::span<int>(GEOMOD.LOAD_LIST.data(), GEOMOD_LOAD_LIST), n, ierr);
    // Status 1 (a longer list) would leave the later superelements unloaded.
    if (ierr != 0) {
        error_from("GEOQIN", "QIFGLS", ierr);
        status = -1;
        return;
    }
    // The first reference is the top, which QIFHIR has already read, so it is skipped. With n = 4,
    // entries 2 to 4 are passed with a count of 3.
    if (n > 1) {
        QIFQIN(std::span<const int>(GEOMOD.LOAD_LIST.data() + 1, static_cast<std::size_t>(n - 1)), n - 1, "ONE", "ALL",
               "KEEP", prefix, "FEM", "NONE", mdfile, unit, 0, ierr);
        if (ierr != 0) {
            error_from("GEOQIN", "QIFQIN", ierr);
            status = -1;
        }
    }
}

void GEOSET(const FText<40>& prefix, int infile, int outfile, int& status) {
    status = 0;
    int in = infile, out = outfile, ierr = 0;
    // Any status leaves the database unselected, and every later query would read another file.
    SELECT_RESULT_FILES(in, "TEBRIX", out, "TEBRIX", 0, ierr);
    if (ierr != 0) {
        error_from("GEOSET", "SRES73", ierr);
        status = -1;
        return;
    }
    // Needs the selection above, and must come before GEODAT, which looks at the tables built
    // here.
    GEOSRF(1, ierr);
    if (ierr != 0) {
        error_from("GEOSET", "GEOSRF", ierr);
        status = -1;
        return;
    }
    int listing = 0;
    GEOLLC("GET", listing);
    if (listing == 1) GEODAT(prefix, SAFE.IW, 1);
}

void GEOLLC(TextIn option, int& value) {
    const std::string_view opt = option.trimmed();
    if (opt == "GET") {
        value = MODEL_DATABASE.date_listing;
    } else if (opt == "PUT") {
        // Any value is stored, but GEOSET lists only when it is exactly 1; 0 and 2 both turn the
        // listing off.
        MODEL_DATABASE.date_listing = value;
    } else {
        MSGPUT("GEOLLC called with illegal value of COPT:");
        MSG_ADD_TEXT(1, opt);
        MSGUSE(5);
    }
}

void GEODAT(const FText<40>& prefix, int unit, int top) {
    constexpr int MAXLST = 1000;
    std::vector<int> list(MAXLST, 0);
    int n = 1;
    // Without a hierarchy reference in entry 1 the list stays at its initial state, the single
    // reference 0. GEOSRF must therefore have filled the tables before this test.
    if (GEOMOD.IHIERA(2) != 0) {
        int ierr = 0;
        QIFGLS(top, "ALL", MAXLST, list, n, ierr);
        if (ierr != 0) date_failure();
    }
    FText<10> ext;
    QIFEXT("FEM", ext);

    std::vector<int> met;
    for (int i = 0; i < n; ++i) {
        const int ref = list[static_cast<std::size_t>(i)];
        if (select_reference(0) != 0) continue;
        const int type = superelement_type(ref);
        // Occurrences of one type share a model file. References 1, 2, 3 with types 10, 5, 5 give
        // T10 and T5 once each, and reference 3 is passed over.
        if (std::find(met.begin(), met.end(), type) != met.end()) continue;
        met.push_back(type);
        std::string name = prefix.trimmed() + "T" + std::to_string(type) + ext.trimmed();
        if (name.size() > 80) name.resize(80);
        // The top's own records are selected through reference 0, not 1.
        if (select_reference(ref == 1 ? 0 : ref) != 0) continue;
        int st = 0;
        // list_dates reads sequentially, so the group must be set to its start first. A
        // superelement where this fails is left out without a message.
        REWIND_DATA_GROUP("DATE", 0, st);
        if (st != 0) continue;
        list_dates(unit, name);
    }
}

}  // namespace tuvel
