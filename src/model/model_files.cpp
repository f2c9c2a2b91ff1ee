// Opening superelement model files and copying model, result and load files into the database.
#include "model/model_files.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "database/results/data_groups.hpp"
#include "database/results/record_readers.hpp"
#include "database/results/result_copy.hpp"
#include "database/results/result_files.hpp"
#include "database/results/superelement_directory.hpp"
#include "database/results/pointer_tables.hpp"
#include "model/file_extensions.hpp"
#include "model/hierarchy.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/files.hpp"
#include "runtime/message_module.hpp"
#include "runtime/text_utils.hpp"

namespace {

using Name = tuvel::FText<256>;

std::string ext_of(std::string_view kind) {
    tuvel::FText<20> ext;
    QIFEXT(kind, ext);
    return ext.trimmed();
}

// The I/O status text, "Cannot read" and the name (severity 2).
void cannot_read(int ios, std::string_view full) {
    tuvel::FText<80> text;
    IOSTAT_TEXT(ios, text);
    MSGPUT(text.view());
    MSGPUT("Cannot read");
    MSG_ADD_TEXT(1, full);
    MSGUSE(2);
}

void reading(std::string_view full) {
    MSGPUT("Reading");
    MSG_ADD_TEXT(1, full);
    MSGUSE(0);
}

// A failed close is only reported, at severity 1; callers are not told and carry on.
void close_file(int unit) {
    int ios = 0;
    CLOSE_UNIT(unit, ios);
    if (ios != 0) {
        tuvel::FText<80> text;
        IOSTAT_TEXT(ios, text);
        MSGPUT(text.view());
        MSGUSE(1);
    }
}

// The unit numbers are passed by value, so callers can hand over constants and expressions such as
// -unit while SELECT_RESULT_FILES works on the local copies.
int select(int in, std::string_view kin, int out, std::string_view kout, int iprint) {
    int ierr = 0;
    SELECT_RESULT_FILES(in, kin, out, kout, iprint, ierr);
    return ierr;
}
int select_database(int mdfile, int iprint) { return select(mdfile, "TEBRIX", mdfile, "TEBRIX", iprint); }
// Withdraws a sequential file from the results layer's table.
void withdraw(int unit, std::string_view form, int iprint) { select(-unit, form, 0, "DEFAULT", iprint); }

// The first record read in the form; 0, the end-of-file or the read status.
int read_first_record(int unit, bool formatted) {
    // Only the read status matters; the name and the four values are dropped. A file of the other
    // form is expected to show itself by a read error here.
    tuvel::FText<8> name;
    std::array<float, 4> values{};
    if (formatted) return fio::read_fmt(unit, "(A8,4E16.0)", {fio::Item(name), fio::Item(std::span<float>(values))});
    return fio::read_unf(unit, {fio::Item(name), fio::Item(std::span<float>(values))});
}

bool is_file_type(std::string_view t) { return t == "FEM" || t == "QIF" || t == "QIU"; }

void illegal_type(std::string_view routine, std::string_view type) {
    MSGPUT(std::string(routine) + " called with illegal FILTYP:");
    MSG_ADD_TEXT(1, type);
    MSG_ADD_TEXT(0, ". It must be FEM, QIF or QIU.");
    MSGUSE(5);
}

// Opens a result interface file QIF or QIU of the name; the full name is returned.
int open_result_file(std::string_view prefix, std::string_view name, std::string_view type, int unit,
                     tuvel::TextField full) {
    const std::string ext = ext_of(type);
    const std::string cls = std::string("RESULT-FILE+") + std::string(type);
    JOIN_TEXTS(prefix, name, ext, full);
    PUT_FILE_IDENT("PUT-IDENT", cls, prefix, name);
    int ios = 0;
    // The type alone fixes the form, with no trial read and no second attempt as OPEN_FEM_FILE
    // has.
    OPEN_SEQ_READ(unit, prefix, name, ext, "OLD", type == "QIF" ? "FORMATTED" : "UNFORMATTED", ios);
    PUT_FILE_IDENT("PUT-IDENT", cls, prefix, name);
    return ios;
}

// Opens the input file of a reader: "FEM" through OPEN_FEM_FILE (FEM_NAME + NUMBER), "QIF" and
// "QIU" named RESULT_FILE_NAME(IHA, NUMBER), or GIVEN when NUMBER is below 1. Returns 0, or -1
// (after the I/O status text, "Cannot read" and the name when the open failed).
int open_input(tuvel::TextIn prefix, std::string_view fem_name, std::string_view given, int iha, int number,
               std::string_view type, int unit, tuvel::FText<11>& form, Name& full) {
    // This is only a first guess for "FEM": OPEN_FEM_FILE may replace it with the form that
    // worked. Callers must select the unit with the returned form, not with one derived from the
    // file type.
    form = type == "QIU" ? "UNFORMATTED" : "FORMATTED";
    int ios = 0;
    if (type == "FEM") {
        OPEN_FEM_FILE(prefix, fem_name, number, form, unit, 0, full, ios);
    } else {
        tuvel::FText<40> name;
        // A number below 1 cannot form a result file name, so the given name is used as it stands.
        // A name that RESULT_FILE_NAME cannot form returns -1 without a message.
        if (number < 1) {
            name = given;
        } else {
            int st = 0;
            RESULT_FILE_NAME(iha, number, name, st);
            if (st != 0) return -1;
        }
        ios = open_result_file(prefix.trimmed(), name.trimmed(), type, unit, full);
    }
    if (ios == 0) return 0;
    cannot_read(ios, full.trimmed());
    return -1;
}

// Copies the open sequential file on UNIT into the database under IHA (MRES73 with OPTION), then
// closes and withdraws the file and selects the database as input and output. A negative IERR
// passed in skips the copy. Returns 0 or -1.
int copy_occurrence(int unit, const std::string& kind, int mdfile, int iha, int option, bool print,
                    const std::string& full, int iprs, int ierr) {
    // Errors are carried along in ierr instead of returning early, so that the file is closed and
    // withdrawn on every path through this function.
    if (ierr >= 0) ierr = select(unit, kind, mdfile, "TEBRIX", iprs);
    if (ierr == 0) {
        if (print) reading(full);
        MRES73(option, ierr);
        // PSEL73 gets the index under which the copied data is to be held, so it follows the copy.
        // Positive statuses do not stop the sequence; negative ones do.
        if (ierr >= 0) PSEL73(iha, ierr);
        if (ierr >= 0) RSEL73(ierr);
    }
    int status = ierr < 0 ? -1 : 0;
    close_file(unit);
    withdraw(unit, kind, iprs);
    // Callers go on to query the database, so it is made current again even after a failed copy,
    // and a failure to do so is itself reported as -1.
    if (select_database(mdfile, iprs) != 0) status = -1;
    return status;
}

}  // namespace

void OPEN_FEM_FILE(tuvel::TextIn PREFIX, tuvel::TextIn NAME, int NUMBER, tuvel::TextField FORM, int UNIT, int MSGSW,
                   tuvel::TextField FULLNAME, int& IOS) {
    std::string name(NAME.trimmed());
    // NAME "T" with NUMBER 12 gives "T12"; with NUMBER 0 the name stays as passed, which is how
    // QIFREH opens a file by its full name.
    if (NUMBER >= 1) name += std::to_string(NUMBER);
    const std::string ext = ext_of("FEM");
    JOIN_TEXTS(PREFIX, name, ext, FULLNAME);
    const std::string full(tuvel::TextIn(FULLNAME.view()).trimmed());
    std::string form(tuvel::TextIn(FORM.view()).trimmed());
    // Anything other than "UNFORMATTED", blank included, starts with the formatted read.
    if (form != "UNFORMATTED") form = "FORMATTED";
    // Example: "FORMATTED" is asked for and the file is unformatted. The first read fails, the
    // unit is closed and form switches; the second pass opens and reads the file, and FORM returns
    // "UNFORMATTED".
    for (int attempt = 1; attempt <= 2; ++attempt) {
        OPEN_SEQ_READ(UNIT, PREFIX, name, ext, "OLD", form, IOS);
        // An open that fails returns at once, because the other form is tried only after a read
        // error.
        if (IOS != 0) return;
        IOS = read_first_record(UNIT, form == "FORMATTED");
        if (IOS == 0) {
            // The trial read has used up the first record, so the unit goes back to the start for
            // the copy. FORM is changed only here; after a failure it keeps the caller's text.
            fio::rewind_unit(UNIT);
            FORM.assign(form);
            return;
        }
        // The close status goes to a separate variable so that IOS still holds the read status
        // that is returned.
        int ignored = 0;
        // An empty file has no first record in either form, so the second attempt is skipped.
        if (IOS == fio::IOS_EOF) {
            CLOSE_UNIT(UNIT, ignored);
            return;
        }
        CLOSE_UNIT(UNIT, ignored);
        if (attempt == 2) return;
        const std::string other = form == "FORMATTED" ? "UNFORMATTED" : "FORMATTED";
        if (MSGSW > 0) {
            MSGPUT(full + " is not a " + form + " file.");
            MSGPUT("Trying " + other + " read instead.");
            MSGUSE(0);
        }
        form = other;
    }
}

void RESULT_FILE_NAME(int IHA, int ITYPE, tuvel::TextField NAME, int& IERR) {
    if (IHA < 1) {
        IERR = -2;
        return;
    }
    if (ITYPE < 1) {
        IERR = -3;
        return;
    }
    std::string full = "R" + std::to_string(ITYPE);
    if (IHA > 1) full += "H" + std::to_string(IHA);
    const std::string tail = "H" + std::to_string(IHA);
    IERR = 0;
    // Type 12 with index 3 gives "R12H3". A NAME of four characters cannot hold it and gets "H3";
    // one of a single character gets nothing and IERR is -1. For index 1 the full name is "R12"
    // and the short one "H1".
    if (full.size() <= NAME.size()) {
        NAME.assign(full);
    } else if (tail.size() <= NAME.size()) {
        NAME.assign(tail);
    } else {
        IERR = -1;
    }
}

void QIFREH(tuvel::TextIn PREFIX, tuvel::TextIn FNAME, int ITOP, tuvel::TextIn FILTYP, tuvel::TextIn LOADFORM,
            int MDFILE, int UNIT, int IPRINT, int& IERR) {
    IERR = 0;
    // The results layer prints only from IPRINT 3 on: 1 and 2 give 0, 3 gives 1.
    const int iprs = std::max(IPRINT - 2, 0);
    const std::string_view type = FILTYP.trimmed();
    if (!is_file_type(type)) {
        illegal_type("QIFREH", type);
        IERR = -1;
        return;
    }
    Name full;
    tuvel::FText<11> form;
    // With ITOP 1 or more the name is "T" and its digits; below 1, FNAME is the whole name and no
    // digits are added.
    const std::string_view fem_name = ITOP < 1 ? FNAME.trimmed() : std::string_view("T");
    if (open_input(PREFIX, fem_name, FNAME.trimmed(), 1, ITOP, type, UNIT, form, full) != 0) {
        IERR = -1;
        return;
    }
    const std::string kind = form.trimmed();
    // For use only while UNIT is open. It releases the file and makes the database current again,
    // so that a failed read leaves neither behind; the status of that last selection is not
    // needed, as IERR is already -1.
    const auto fail = [&] {
        IERR = -1;
        close_file(UNIT);
        withdraw(UNIT, kind, iprs);
        select_database(MDFILE, iprs);
    };
    int ierr = select(UNIT, kind, MDFILE, "TEBRIX", iprs);
    if (ierr != 0) return fail();
    if (IPRINT == 1) reading(full.trimmed());
    MRES73(2, ierr);
    if (ierr < 0) return fail();
    PSEL73(1, ierr);
    if (ierr < 0) return fail();

    if (type == "FEM") {
        // The loads file is read on this same UNIT, so the model file must be closed and withdrawn
        // before READ_LOAD_FILE opens it.
        close_file(UNIT);
        withdraw(UNIT, kind, iprs);
        if (select_database(MDFILE, iprs) != 0) {
            IERR = -1;
            return;
        }
        if (LOADFORM.trimmed() != "NONE") {
            int st = 0;
            // The sign is turned so that, with IPRINT above 0, a loads file that cannot be opened
            // passes without the "Cannot read" message. Its status 1 is not an error here, since
            // loads are optional; only negative ones count.
            READ_LOAD_FILE(PREFIX, 1, LOADFORM, MDFILE, UNIT, -IPRINT, st);
            if (st < 0) IERR = -1;
        }
        return;
    }
    // The database has to be the input before its "HIERARCH" records can be counted; until now the
    // input was the sequential file.
    if (select_database(MDFILE, iprs) != 0) return fail();
    int nrec = 0, nref = 0;
    std::array<int, 3> maxref{};
    GNRC73("HIERARCH", nrec, maxref, nref, ierr);
    // Exactly one "HIERARCH" record causes a second pass over the file, this time with MRES73
    // option 1 and a closing RSEL73. No record, several records or a nonzero status go straight to
    // the close.
    if (nrec == 1 && ierr == 0) {
        // The first pass has moved through the file, so it is rewound, then withdrawn and selected
        // anew; the unit itself stays open throughout.
        fio::rewind_unit(UNIT);
        withdraw(UNIT, kind, iprs);
        if (select(UNIT, kind, MDFILE, "TEBRIX", iprs) != 0) return fail();
        MRES73(1, ierr);
        if (ierr < 0) return fail();
        PSEL73(1, ierr);
        if (ierr < 0) return fail();
        RSEL73(ierr);
        if (select_database(MDFILE, iprs) != 0) return fail();
    }
    close_file(UNIT);
    withdraw(UNIT, kind, iprs);
    if (select_database(MDFILE, iprs) != 0) IERR = -1;
}

void QIFRET(tuvel::TextIn PREFIX, int IHA, int ITYPE, tuvel::TextIn FILTYP, int MDFILE, int UNIT, int IPRINT,
            int& IERR) {
    IERR = 0;
    const int iprs = std::max(IPRINT - 2, 0);
    // The hierarchy and "IDENT" records below are read from the current input file, so the
    // database must be selected first.
    if (select_database(MDFILE, iprs) != 0) {
        IERR = -1;
        return;
    }
    int type = ITYPE;
    if (type < 1) {
        HierarchRecord h;
        const int st = READ_HIERARCH_RECORD(IHA, h);
        if (st == 0) {
            // The type comes from the hierarchy record where there is one. For statuses 7305, 7306
            // and 7309, index 1 falls back on word 3 of "IDENT", while a higher index keeps the
            // ITYPE passed in. Any other status ends the call.
            type = h.type;
        } else if ((st == 7305 || st == 7306 || st == 7309) && IHA == 1) {
            std::array<float, 5> buf{};
            const int ref[1] = {1};
            int nw = 0, ist = 0;
            GRES73("IDENT", nw, ref, 1, buf, 5, ist);
            if (ist == 0 || ist == 7304) type = NEAREST_INTEGER(buf[2]);
        } else if (st != 7305 && st != 7306 && st != 7309) {
            IERR = -1;
            return;
        }
    }
    const std::string_view ftype = FILTYP.trimmed();
    if (!is_file_type(ftype)) {
        illegal_type("QIFRET", ftype);
        IERR = -1;
        return;
    }
    Name full;
    tuvel::FText<11> form;
    if (open_input(PREFIX, "T", "", IHA, type, ftype, UNIT, form, full) != 0) {
        IERR = -1;
        return;
    }
    // The form returned by open_input is used here because a "FEM" file may have turned out
    // unformatted.
    IERR = copy_occurrence(UNIT, form.trimmed(), MDFILE, IHA, 1, IPRINT > 0, full.trimmed(), iprs, 0);
}

void READ_LOAD_FILE(tuvel::TextIn PREFIX, int IHA, tuvel::TextIn FORM, int MDFILE, int UNIT, int IPRINT, int& IERR) {
    IERR = 0;
    const int iprs = std::max(IPRINT - 2, 0);
    if (select_database(MDFILE, iprs) != 0) {
        IERR = -1;
        return;
    }
    int type = 0;
    HierarchRecord h;
    const int st = READ_HIERARCH_RECORD(IHA, h);
    // The type is sought in three steps: the hierarchy record, then word 3 of "IDENT", whatever
    // the index, and last IHA itself when "IDENT" gives 7309. With IHA 4 and neither record, the
    // file looked for is "L4".
    if (st == 0) {
        type = h.type;
    } else if (st == 7305 || st == 7306 || st == 7309) {
        std::array<float, 5> buf{};
        const int ref[1] = {1};
        int nw = 0, ist = 0;
        GRES73("IDENT", nw, ref, 1, buf, 5, ist);
        if (ist == 0 || ist == 7304) {
            type = NEAREST_INTEGER(buf[2]);
        } else if (ist == 7309) {
            if (IPRINT != 0) {
                MSGPUT("IDENT record not found");
                MSGUSE(2);
            }
            type = IHA;
        } else {
            IERR = -1;
            return;
        }
    } else {
        IERR = -1;
        return;
    }

    Name full;
    tuvel::FText<11> form(FORM.trimmed() == "UNFORMATTED" ? "UNFORMATTED" : "FORMATTED");
    int ios = 0;
    OPEN_FEM_FILE(PREFIX, "L", type, form, UNIT, IPRINT != 0 ? 1 : 0, full, ios);
    if (ios != 0) {
        if (IPRINT >= 0) cannot_read(ios, full.trimmed());
        // Kept apart from -1 so that a caller can accept a superelement without loads.
        // OPEN_FEM_FILE has closed any unit it opened, so there is nothing to release.
        IERR = 1;
        return;
    }
    int ierr = 0;
    // The occurrence is selected before its loads are copied; index 0 makes no selection.
    if (IHA != 0) {
        int ref = IHA;
        CSEL73(ref, ierr);
    }
    // A failed selection is handed on in ierr and not returned at once, because the loads file is
    // already open and copy_occurrence is what closes and withdraws it. Option 11 sets this copy
    // apart from the option 1 of QIFRET.
    IERR = copy_occurrence(UNIT, form.trimmed(), MDFILE, IHA, 11, IPRINT != 0, full.trimmed(), iprs, ierr);
}
