// Results files: the table of files, their selection, the open of a direct-access results file and
// the close of all results files.
#include "database/results/result_files.hpp"

#include <cstdlib>
#include <string>

#include "database/results/data_groups.hpp"
#include "database/results/pointer_tables.hpp"
#include "database/results/results_layer.hpp"
#include "database/vur/md_files.hpp"
#include "database/vur/md_transfers.hpp"
#include "database/vur/vur_words.hpp"
#include "database/results/toolkit_files.hpp"
#include "database/results/toolkit_identification.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/program_start.hpp"
#include "runtime/text_utils.hpp"

using namespace results;

namespace {

using Kind = tuvel::FText<11>;

// Chooses the current input and output results files, opens direct-access files and closes what is
// current. A selection handles the input side first, then completes pending pointer tables if the
// new input is also the current output, and last handles the output side. Opening a file ends in
// such a selection, with the other side left as it is. Closing empties the data-group table before
// it closes the files and clears their entries. All of this works on the shared file table, the
// shared data-group table and the transfer library's status flag, which has to be reset after a
// failure that was dealt with.
bool kind_is(const Kind& k, std::string_view s) { return k == s; }

// Sets IERR unless it already holds a failure.
void set_status(int& IERR, int value) {
    // The first negative status stays. A positive one such as 7341 can still be replaced, for
    // example by -7325 when a later transfer fails.
    if (IERR >= 0) IERR = value;
}

// The layer's table of data groups is set up once, with the first direct-access file.
void set_up_data_group_table() {
    auto& t = DATA_GROUP_TABLE;
    // The slot number doubles as the mark that the set-up is done: both values it can receive, 7
    // and 45, are nonzero, and clearing the groups at a close does not touch it.
    if (t.internal_slot != 0) return;
    t.NGROUP = 0;
    t.default_order = 1;
    t.current_input = 0;
    t.current_output = 0;
    t.name(0) = "";
    t.internal_slot = SAFE.NCDA < 50 ? 7 : 45;
}

// Walks the control-record chain of MD-file ifile. On the input side a file without "RESULTS"
// gives 7341; a transfer error gives -7325; the library's flag is reset where the walk gives up.
void walk_chain(int ifile, bool input, int IPRINT, int& IERR) {
    // Reports and sets the status but does not end the walk; a caller that wants to stop has to
    // return itself.
    const auto empty = [&] {
        if (IPRINT >= 1) vur::print("(A,I5,A)", "     MD-file:", ifile, " is empty.");
        reset_flag();
        set_status(IERR, 7341);
    };
    int version = 1;
    long p = 1;
    // The position is advanced by the record just read: with p = 1, nword = 5 and a length of 10
    // the next record starts at 16. The hop limit ends a chain that is too long to follow.
    for (int hops = 0;; ++hops) {
        if (hops >= CHAIN_HOP_LIMIT) {
            if (input) empty();
            return;
        }
        ChainRecord rec;
        if (!read_chain_record(ifile, static_cast<int>(p), rec)) {
            reset_flag();
            set_status(IERR, -7325);
            return;
        }
        const int L = rec.length;
        if (input && (L < 1 || L > 100)) empty();
        if (rec.nword + static_cast<long>(L) < 1) {   // the chain would not move forward
            // A length below 1 has already been reported by the test above, so it is not reported
            // a second time here.
            if (input && L >= 1) empty();
            return;
        }
        const std::string& n = rec.name;
        if (n == "TEBRIX  ") {
            if (L >= 4) {
                // The data words follow the nword leading words, so this addresses the fourth of
                // them: with p = 1 and nword = 5 it is word 9. The length test guarantees that the
                // word belongs to the record.
                int ipt = static_cast<int>(p) + rec.nword + 3;
                MARS02(ifile, ipt, 1, crb_from(1));
                if (flag() < 0) {
                    reset_flag();
                    set_status(IERR, -7325);
                    return;
                }
                version = crb(1);
            } else {
                version = 1;
            }
            p += rec.nword + L;
        } else if (n == "SCRATCH " || n == "ALLOCATE") {
            p += rec.nword + L;
        } else if (n == "FILENAME" || n == "EXTEND  ") {
            // On the output side the walk ends here without a status; an input has to be followed
            // further until "RESULTS" is found.
            if (!input) return;
            p += rec.nword + L;
        } else if (n == "IEXT    ") {
            if (L < 3 || !read_chain_words(ifile, static_cast<int>(p), rec)) {
                // The condition above also holds for a record that is merely too short, so the
                // flag tells a failed transfer (-7325) from a bad record (7341, input only).
                if (flag() < 0) {
                    reset_flag();
                    set_status(IERR, -7325);
                } else if (input) {
                    empty();
                }
                return;
            }
            // The version read from the "TEBRIX" record decides which word holds the address of
            // the extension: the third below version 2, the second from version 2 on. Without such
            // a record version 1 applies.
            const int next = version < 2 ? crb(3) : crb(2);
            if (next <= p) {   // an extension must lead forward
                if (input) empty();
                return;
            }
            p = next;
        } else if (n == "RESULTS ") {
            if (IPRINT >= 1) vur::print("(A,I5,A)", "     MD-file:", ifile, " is direct access Results file.");
            return;
        } else if (n == "IEND    ") {
            if (input) empty();
            return;
        } else {
            // An unknown record name ends the walk. For an output this is no failure, so just the
            // library's flag is reset and the status stays as it was.
            if (input) empty();
            else reset_flag();
            return;
        }
    }
}

enum class Side { Input, Output };

// Clears the entry of a released file.
void free_entry(ResultFileEntry& e) { e.release(); }

// One side of the selection. Returns false when the call ends here.
bool select_side(Side side, int& IFN, tuvel::TextIn CK, int IPRINT, int& IERR, bool& new_input) {
    auto& rt = RESULT_FILE_TABLE;
    int& current = side == Side::Input ? rt.input : rt.output;
    const Kind kind(CK.view());
    // The file is already current on this side. new_input stays false, so the caller does not
    // complete pending tables again, and the chain is not walked a second time.
    if (ResultFileEntry* cur = side == Side::Input ? rt.input_entry() : rt.output_entry();
        cur && cur->kind == kind && cur->file == IFN)
        return true;

    int found = 0;
    int free_slot = 0;
    for (int i = 1; i <= MAX_RESULT_FILES; ++i) {
        ResultFileEntry& e = rt.entry(i);
        // The absolute value lets a release request, such as -12, find the entry of file 12. The
        // same pass notes the first free slot in case nothing matches.
        if (found == 0 && e.kind == kind && e.file == std::abs(IFN) && !e.is_free()) found = i;
        if (free_slot == 0 && e.is_free()) free_slot = i;
    }
    // A file known from an earlier selection keeps its entry with the state held there, so reading
    // or writing can go on where it stood.
    if (found != 0 && IFN >= 0) {
        current = found;
        if (side == Side::Input) new_input = true;
        else if (kind_is(kind, "UNFORMATTED")) rt.entry(found).record_size = 1024;
        return true;
    }
    if (found != 0) {   // a negative number releases the entry
        free_entry(rt.entry(found));
        current = 0;
        // After an input release the output side is still to be handled; after an output release
        // nothing is left to do.
        return side == Side::Input;
    }
    if (free_slot == 0) {
        // This status is positive, so a test for negative values alone misses it. The slot is
        // checked before the kind, so a full table gives 7399 for "DEFAULT" as well.
        IERR = 7399;
        return false;
    }
    // A release request for a file that has no entry is ignored without a status.
    if (IFN < 0) return true;

    const char* label = side == Side::Input ? "     Input  result file is " : "     Output result file is ";
    const bool sequential = kind_is(kind, "FORMATTED") || kind_is(kind, "UNFORMATTED");
    const bool direct = kind_is(kind, "TEBRIX");
    if (sequential || direct) {
        ResultFileEntry& e = rt.entry(free_slot);
        e.take(IFN, kind, side == Side::Input);   // nothing of an earlier file's state carries over
        // Has to follow take(), which sets the record size to 0.
        if (side == Side::Output && kind_is(kind, "UNFORMATTED")) e.record_size = 1024;
        // The entry becomes current before the chain is walked, so a walk that ends with 7341 or
        // -7325 leaves the file selected.
        current = free_slot;
        if (side == Side::Input) new_input = true;
        if (sequential) {
            if (IPRINT >= 1) vur::print("(A,A11,A,I4)", label, kind, " Fortran unit", IFN);
        } else {
            set_up_data_group_table();
            walk_chain(IFN, side == Side::Input, IPRINT, IERR);
            if (IPRINT >= 1) vur::print("(A,A11,A,I4)", label, kind, " MD-file", IFN);
        }
        return true;
    }
    if (kind_is(kind, "DEFAULT")) return true;
    // The caller's number is an output here: it receives the current file's number, or 0 when the
    // side has none.
    if (kind_is(kind, "CURRENT")) {
        const ResultFileEntry* cur = side == Side::Input ? rt.input_entry() : rt.output_entry();
        IFN = cur ? cur->file : 0;
        return true;
    }
    if (ResultFileEntry* cur = side == Side::Input ? rt.input_entry() : rt.output_entry()) {
        cur->file = 0;   // forgotten: the index stays and no longer matches
        cur->kind = "";
    }
    return true;
}

}  // namespace

// Both numbers are passed by reference because the kind "CURRENT" writes the number found back
// into them. The print level is stored in the data-group table, where later calls of the layer
// read it.
void SELECT_RESULT_FILES(int& IFIN, tuvel::TextIn CKIN, int& IFOUT, tuvel::TextIn CKOUT, int IPRINT, int& IERR) {
    IERR = 0;
    DATA_GROUP_TABLE.IPRINT = IPRINT;
    if (IPRINT >= 3) {
        vur::print("(A,I4,A,I4)", "     Maintenance file is fortran unit", SAFE.IW, " Printswitch", IPRINT);
        vur::print("(A,A11,A,I4)", "     Input  result file is ", Kind(CKIN.view()), " Fortran unit", IFIN);
        vur::print("(A,A11,A,I4)", "     Output result file is ", Kind(CKOUT.view()), " Fortran unit", IFOUT);
    }
    auto& rt = RESULT_FILE_TABLE;
    if (rt.first_use) {
        for (int i = 1; i <= MAX_RESULT_FILES; ++i) rt.entry(i).release();
        rt.first_use = false;
    }

    bool new_input = false;
    if (!select_side(Side::Input, IFIN, CKIN, IPRINT, IERR, new_input)) return;

    // A file that is read while it is written: its pending tables are completed first.
    const ResultFileEntry* out = rt.output_entry();
    // The output pointer was taken before the output side is handled, so this compares the new
    // input with the output that was current until now.
    if (new_input && out && out->kind == Kind(CKIN.view()) && out->file == IFIN) {
        auto& t = DATA_GROUP_TABLE;
        for (int k = 1; k <= t.NGROUP; ++k) {
            const int ind = data_group_address(k);
            const int file = t.word(ind, W_IFTAB);
            // A negative NWALL marks a pending table. With IFIN = 5 and IFOUT = 8 the tables of
            // both files are completed; with IFOUT = 0 those of file 5 alone.
            if (t.word(ind, W_NWALL) >= 0 || (file != IFIN && (IFOUT <= 0 || file != IFOUT))) continue;
            int ist = 0;
            PTCL73(t.name(k).view(), ist);
            // Positive statuses are passed over. A failure returns with the input already switched
            // and the output side untouched.
            if (ist < 0) {
                IERR = ist;
                return;
            }
        }
    }

    select_side(Side::Output, IFOUT, CKOUT, IPRINT, IERR, new_input);
}

void OPEN73(int IFILE, tuvel::TextIn CDIR, tuvel::TextIn CNAME, tuvel::TextIn CEXT, tuvel::TextField CSTAT) {
    std::string name(512, ' ');
    JOIN_TEXTS(CDIR, CNAME, CEXT, name);
    const std::string trimmed(tuvel::TextIn(name).trimmed());
    const auto could_not_open = [&] {
        vur::print("(A)", " Error from OPEN73: Could not open file.");
        vur::print("(A,A)", " File name: ", trimmed);
    };
    // Checked before the number is used to address the file words and the unit list.
    if (IFILE < 1 || IFILE > TOOLKIT_MD_FILE_LIST.NMD) {
        could_not_open();
        vur::print("(A,I5)", " Illegal MD-file number=", IFILE);
        CSTAT.assign("ERROR");
        return;
    }
    if (vur::file_word(19L * IFILE, 15) != 0) MACL02(IFILE);   // open: closed first
    if (SAFE.IERR > 0) SAFE.IERR = 0;
    // The request is saved first because CSTAT is overwritten with the status that the open
    // returns, and the choice between reading and writing still depends on the request.
    const std::string requested(CSTAT.view().substr(0, std::min<std::size_t>(7, CSTAT.size())));
    const tuvel::FText<7> req(requested);
    std::string status(CSTAT.view());
    int nws = 1;
    MAOP02(IFILE, nws, TOOLKIT_MD_FILE_LIST.unit(IFILE), std::span<char>(name), std::span<char>(status));
    CSTAT.assign(status);
    if (SAFE.IERR < 0) {
        CSTAT.assign("ERROR");
        could_not_open();
        // The failure is handed to the caller through CSTAT, so the shared flag is cleared and
        // later calls do not take it for their own.
        reset_flag();
        return;
    }
    const bool reading = req == std::string_view("OLD") || req == std::string_view("READ");
    // An empty file gives a warning and the open goes on: the file is still selected as input and
    // CSTAT ends as "RESULTS", unless the selection fails.
    if (reading && tuvel::ftext_equal(CSTAT.view(), "EMPTY")) {
        vur::print("(A)", " Warning from OPEN73: Old file is empty.");
        vur::print("(A,A)", " File name: ", trimmed);
    }
    int ist = 0;
    int zero = 0;
    int file = IFILE;
    if (reading) {
        // "DEFAULT" leaves the other side's selection alone, so a file can be opened for reading
        // while another stays the output.
        SELECT_RESULT_FILES(file, "TEBRIX", zero, "DEFAULT", 0, ist);
        CSTAT.assign("RESULTS");
    } else {
        SELECT_RESULT_FILES(zero, "DEFAULT", file, "TEBRIX", 0, ist);
    }
    const bool current = reading ? CURRENT_INPUT_IS("TEBRIX") && CURRENT_INPUT_FILE_NUMBER() == IFILE
                                 : CURRENT_OUTPUT_IS("TEBRIX") && CURRENT_OUTPUT_FILE_NUMBER() == IFILE;
    // The status alone does not decide: when reading, 7399 can come from the "DEFAULT" output side
    // although the input was selected. When writing, the same status from the input side ends the
    // call before the output is reached.
    if ((ist == 7399 || ist < 0) && !current) {   // no later transfer may silently reach another file
        CSTAT.assign("ERROR");
        vur::print("(A)", " Error from OPEN73: Could not open file.");
        vur::print("(A,A)", " File name: ", trimmed);
    }
}

void CLOS73(int IOPT, int& IERR) {
    IERR = 0;
    auto& rt = RESULT_FILE_TABLE;
    auto& t = DATA_GROUP_TABLE;
    ResultFileEntry* in = rt.input_entry();
    ResultFileEntry* out = rt.output_entry();
    const bool in_direct = CURRENT_INPUT_IS("TEBRIX");
    const bool out_direct = CURRENT_OUTPUT_IS("TEBRIX");
    if (in_direct || out_direct) {
        int ipt = 0;
        CHNK73(" ", 0, 0, 0, ipt, 0, IERR);
        // Runs from the last group down so that NGROUP can shrink with each step. If the release
        // fails at group 2 of 3, NGROUP is 2 and the entries 1 and 2 are still intact.
        for (int k = t.NGROUP; k >= 1; --k) {
            const int ind = data_group_address(k);
            DataGroupEntry g = t.entry(ind);
            if (t.IPRINT >= 3)
                vur::print("(A,A8,3I8)", "     CLOS73, Release of data group, IDGR: ", t.name(k), g.NRTAB % 10, ind, g.NWALL);
            if (g.NWALL < 0) {
                // A pending table is released here, not completed through PTCL73 as in the
                // selection. A failure is returned as -7311 before a file is closed.
                IERR = RELEASE_TEMPORARY_TABLE(g.IATAB);
                if (IERR < 0) {
                    IERR = -7311;
                    vur::print("(A,I6,A)", " *** ERROR CLOS73, FLAG=", IERR, " Scratch array not located.");
                    return;
                }
            }
            for (int w = 0; w < DATA_GROUP_ENTRY_WORDS; ++w) t.word(ind, static_cast<DataGroupWord>(w)) = 0;
            t.name(k) = "";
            t.current_input = 0;
            t.current_output = 0;
            t.NGROUP = k - 1;
        }
        // One file current on both sides is closed once. Releasing its entry twice does no harm,
        // since release() just sets fixed values.
        if (in_direct && out_direct && in->file == out->file) {
            MACL02(out->file);
            in->release();
            out->release();
        } else {
            if (out_direct) {
                MACL02(out->file);
                out->release();
            }
            if (in_direct) {
                MACL02(in->file);
                in->release();
            }
        }
        // One test covers the closes above, because a failed close is seen in the shared flag. On
        // failure the formatted files below are not reached.
        if (IERR < 0 || flag() < 0) {
            IERR = -7349;
            vur::print("(A,I6,A)", " *** ERROR CLOS73, FLAG=", IERR, " Error closing result file.");
            return;
        }
    }
    // A formatted file whose records did not all reach it fails the close like an MD-file.
    bool close_failed = false;
    if (out && out->file != 0 && out->kind == std::string_view("FORMATTED")) {
        if (fio::close_unit(out->file) != fio::IOS_OK) close_failed = true;
        // Two entries can name the same unit. Clearing the input entry here stops the block below
        // from closing that unit a second time.
        if (in && in != out && in->file == out->file && in->kind == std::string_view("FORMATTED")) {
            in->file = 0;
            in->kind = "";
        }
        out->file = 0;
        out->kind = "";
    }
    if (in && in->file != 0 && in->kind == std::string_view("FORMATTED")) {
        // Failures are collected instead of returned at once, so that a failed output close does
        // not keep the input from being closed.
        if (fio::close_unit(in->file) != fio::IOS_OK) close_failed = true;
        in->file = 0;
        in->kind = "";
    }
    if (close_failed) {
        IERR = -7349;
        vur::print("(A,I6,A)", " *** ERROR CLOS73, FLAG=", IERR, " Error closing result file.");
        return;
    }
    // A negative IOPT also ends the program, but just after a close without failure: the error
    // returns above come first and leave the decision to the caller.
    if (IOPT < 0) {
        tuvel::FText<8> name;
        tuvel::FText<60> title, version, b1, b2, date;
        QIFTOOL_IDENTIFICATION(name, title, version, b1, b2, date);
        PROGRAM_STOP(name.view().substr(0, 7));
    }
}
