// Extending records of data groups: growing and rewriting records on direct-access results
// files, continuation lines and records on sequential interface files.
#include "database/results/record_extenders.hpp"

#include <algorithm>
#include <array>
#include <vector>

#include "database/results/data_groups.hpp"
#include "database/results/pointer_tables.hpp"
#include "database/results/record_storage.hpp"
#include "database/results/result_files.hpp"
#include "database/results/results_layer.hpp"
#include "database/results/sequential_records.hpp"
#include "database/vur/vur_report.hpp"

using namespace results;

namespace {

constexpr int PIECE = 300;   // old record words move to the new space in pieces of this size

// The arguments of one call, passed through the helpers together. References that the caller did
// not give stay 0, and buffer is a view of the caller's array, valid during the call.
struct Call {
    std::string_view name;
    int NW;
    int NIREF;
    std::array<int, 3> ref{0, 0, 0};
    int IPREC;
    std::span<const float> buffer;
    int limit;               // min(NWMAX, length of RBUF)
    bool model;              // PREM73 (else PREM73_R)

    std::span<const int> refs() const {
        // Clamped because the messages print the references before or without a check of NIREF,
        // and ref holds three.
        return std::span<const int>(ref.data(), static_cast<std::size_t>(std::clamp(NIREF, 0, 3)));
    }
};

// "<text> IDGR:<name> NIREF:<n> IREF:<references>" (the references left out when asked).
void reference_line(const Call& c, std::string_view text, bool values) {
    if (values) vur::print("(A,A,A8,A,I8,A,3I8)", text, " IDGR:", name8(c.name), " NIREF:", c.NIREF, " IREF:", c.refs());
    else vur::print("(A,A,A8,A,I8,A)", text, " IDGR:", name8(c.name), " NIREF:", c.NIREF, " IREF:");
}

// A positive status: the call ends without a write, and the message depends on the print level.
int outside_table(const Call& c) {
    if (DATA_GROUP_TABLE.IPRINT > 0) reference_line(c, "     Reference outside pointer table.", true);
    return 7305;
}

// A reference below 1: an error in PREM73, outside the table in PREM73_R.
int below_one(const Call& c) {
    if (!c.model) return outside_table(c);
    vur::print("(A,A8,A,I8,A,3I8)", "     Reference is zero or negative. IDGR:", name8(c.name), "  NREF:", c.NIREF,
               "  IREF:", c.refs());
    return -7336;
}

int failed_write(int code, const char* text) {
    // write_failure may turn the code into another status; the general text is printed only when
    // it did not.
    const int status = write_failure(code);
    if (status == code) vur::print("(A)", text);
    return status;
}

// The table position of the record; 0 when the call ends here with IERR set.
int slot_position(Call& c, int IND, DataGroupEntry& g, int& IERR) {
    const auto& r = c.ref;
    // NWALL decides how the slot is found: 0 means no table, -1 a temporary one, below -1 a
    // damaged entry that is dumped, and a positive value gives the first dimension of a completed
    // table.
    if (g.NWALL == 0) { IERR = outside_table(c); return 0; }
    if (g.NWALL < -1) {
        dump_pointer_table_entry(c.name, IND);
        IERR = -7337;
        return 0;
    }
    int POS = 0;
    if (g.NWALL == -1) {
        if (c.NIREF == 1) {
            if (g.NWTAB == 0 || r[0] > g.NWTAB || r[0] < 1) { IERR = outside_table(c); return 0; }
            POS = g.IPTAB + r[0];
            g.IDSEQ = r[0];
        } else {
            // Without a single reference the temporary table offers only the record last written:
            // through the sequence number IDSEQ for NIREF 0, through the position IPSEQ for two or
            // three references, whose values are not looked at.
            POS = c.NIREF == 0 ? g.IPTAB + g.IDSEQ : g.IPSEQ;
        }
    } else if (c.NIREF <= 1) {
        // With NIREF 0 the first reference is still looked at: 0 selects the record last written
        // and a positive value selects that record. With NIREF 1 a 0 is an error.
        const int lowest = c.NIREF == 0 ? 0 : 1;
        if (g.NWTAB == 0 || r[0] > g.NWTAB) { IERR = outside_table(c); return 0; }
        if (r[0] < lowest) { IERR = below_one(c); return 0; }
        if (r[0] > 0) {
            POS = g.IPTAB + r[0];
            g.IDSEQ = r[0];
        } else {
            POS = g.IPTAB + g.IDSEQ;
        }
    } else if (c.NIREF == 2) {
        if (r[0] < 1 || r[1] < 1) { IERR = below_one(c); return 0; }
        if (r[0] > g.NWALL || r[1] > g.NWALL2) {
            if (!c.model) { IERR = outside_table(c); return 0; }
            // Neither dimension may shrink when the table grows. With NWALL 10, NWALL2 5 and
            // references 12 and 3, the request is 12 by 5.
            const std::array<int, 3> want{std::max(g.NWALL, r[0]), std::max(g.NWALL2, r[1]), 0};
            int ist = 0;
            PTAB73(c.name, want, g.NRTAB, ist);
            if (ist < 0 || flag() < 0) { IERR = ist < 0 ? ist : -7312; return 0; }
            // Information for the caller that the references lay outside the table; the work goes
            // on, and this status remains at the end unless a later step replaces it.
            IERR = 7305;
            if (DATA_GROUP_TABLE.IPRINT > 0) reference_line(c, "     Reference outside pointer table.", false);
        }
        // NWTAB and NWTAB2 are the highest references in use. They only rise here, and PHED73 is
        // called just when one of them changes.
        if (r[0] > g.NWTAB || r[1] > g.NWTAB2) {
            g.NWTAB = std::max(g.NWTAB, r[0]);
            g.NWTAB2 = std::max(g.NWTAB2, r[1]);
            int ist = 0;
            PHED73(c.name, IND, 2, ist);
            if (ist < 0) { IERR = ist; return 0; }
        }
        // The second reference runs fastest and slots are counted from 1 behind IPTAB. With IPTAB
        // 1000 and NWALL2 5, references 3 and 2 give 1000 + 2 * 5 + 2 = 1012.
        POS = g.IPTAB + (r[0] - 1) * g.NWALL2 + r[1];
        g.IDSEQ = r[0];
        g.LREF2 = r[1];
    } else {
        if (r[0] < 1 || r[1] < 1 || r[2] < 1) { IERR = below_one(c); return 0; }
        // A table of three references is not grown, not even for PREM73.
        if (r[0] > g.NWALL || r[1] > g.NWALL2 || r[2] > g.NWALL3) { IERR = outside_table(c); return 0; }
        // The third reference runs fastest. With NWALL2 5 and NWALL3 4, references 2, 3 and 1 give
        // IPTAB + (5 + 2) * 4 + 1 = IPTAB + 29.
        POS = g.IPTAB + ((r[0] - 1) * g.NWALL2 + r[1] - 1) * g.NWALL3 + r[2];
        g.IDSEQ = r[0];
        g.LREF2 = r[1];
        g.LREF3 = r[2];
    }
    // No record written yet to stand for "the record last written".
    if (POS <= g.IPTAB) { IERR = outside_table(c); return 0; }
    return POS;
}

// Moves the record of L words at P to new space of NW words at P2: word 1 = NW, words 2 to L
// copied. Status 0 or negative.
int move_record(int file, int precision, int P, int L, int P2, int NW) {
    // Word 1 is written anew instead of copied, because the old word still holds the old length L.
    const float head[1] = {static_cast<float>(NW)};
    if (!write_record_words(file, precision, P2, head)) return failed_write(-7315, "     Error writing to addressable results file.");
    std::vector<float> piece(PIECE);
    // Word k of the old record goes to word k of the new one. For L 650 the pieces are words 2 to
    // 301, 302 to 601 and 602 to 650; for L 1 the loop does not run. Words behind L are not
    // written here.
    for (int k = 2; k <= L; k += PIECE) {
        const int n = std::min(PIECE, L - k + 1);
        const auto part = std::span<float>(piece).first(static_cast<std::size_t>(n));
        if (!read_record_words(file, precision, P + k - 1, part)) {
            vur::print("(A)", "     Error reading from results file.");
            return -7325;
        }
        if (!write_record_words(file, precision, P2 + k - 1, part))
            return failed_write(-7315, "     Error writing to addressable results file.");
    }
    // The old space is released last, since the loop still reads from it.
    release_record(file, precision, P, L);
    return 0;
}

// Finds the group and the table slot, reads the pointer and the present length, moves the record
// to longer space if NW asks for it, and then writes the buffer. IERR may already hold 7305 from a
// grown table when the write begins.
void extend_direct(Call& c, int& NWMAX, int& IERR) {
    int IND = 0, NREF = 0, IREC = 0, ist = 0;
    DEFINE_DATA_GROUP(c.name, IND, NREF, IREC, ist);
    if (IND == 0) {
        vur::print("(A,A8)", "     Pointer table does not exist, IDGR:", name8(c.name));
        IERR = 7309;
        return;
    }
    DataGroupEntry g = DATA_GROUP_TABLE.entry(IND);
    // The hundreds of NRTAB give the precision: 205 gives 2, and values below 200 give 1.
    const int precision = std::max(1, g.NRTAB / 100);
    const int POS = slot_position(c, IND, g, IERR);
    // slot_position has already set IERR and printed what is to be said.
    if (POS == 0) return;

    int P = 0;
    if (!read_table_slot(g, POS, P)) {
        vur::print("(A)", "     Error reading from pointer table.");
        IERR = -7324;
        return;
    }
    // An empty slot ends the call for PREM73_R. PREM73 goes on with length 0, so that the growth
    // step below makes the record.
    if (P < 0 || (P == 0 && !c.model)) {
        IERR = 7306;
        if (DATA_GROUP_TABLE.IPRINT > 0) reference_line(c, "     Record does not exist.", true);
        return;
    }
    const int file = g.IFTAB;
    int L = 0;
    if (P > 0) {
        float w1[1] = {0};
        if (!read_record_words(file, precision, P, w1)) {
            vur::print("(A)", "     Error reading from results file.");
            IERR = -7325;
            return;
        }
        // The length is stored as a real, hence the rounding to the nearest integer.
        L = NEAREST_INTEGER(w1[0]);
    }
    // Records only grow: an NW at or below the present length leaves the record where it is.
    if (L < c.NW) {
        // This type is refused before space is taken, also when the slot is empty and a new record
        // would be made.
        if (IREC == 5) {
            vur::print("(A,A8,A)", "     Data group type 5. IDGR: ", name8(c.name), " cannot be extended by PREM73");
            vur::print("(24X,A,I8,A,I8)", "NWR: ", L, " NWG: ", c.NW);
            IERR = -7353;
            return;
        }
        int P2 = 0;
        const int st = allocate_record(file, precision, c.NW, P2);
        if (st < 0) { IERR = st; return; }
        if (!write_table_slot(g, POS, P2)) {
            IERR = failed_write(-7314, "     Error writing to pointer table.");
            return;
        }
        // A record new in an empty slot has no old words to move.
        if (P >= 1 && L >= 1) {
            const int mst = move_record(file, precision, P, L, P2, c.NW);
            if (mst < 0) { IERR = mst; return; }
        }
        L = c.NW;
        P = P2;
    }
    // Tested against the length after any growth. It also stops an empty slot with NW 0, where L
    // is still 0 and there is no space to write to.
    if (c.IPREC > L || c.IPREC < 1) {
        IERR = 7332;
        if (DATA_GROUP_TABLE.IPRINT > 0) {
            reference_line(c, "     Pointer is outside record size.", true);
            vur::print("(36X,A,I8,A,I8,A,I8)", " IPREC:", c.IPREC, " NREC:", NWMAX, " NWR: ", L);
        }
        return;
    }
    // The write runs to the end of the record, not to word NW. With L 120 and IPREC 101 that is 20
    // words; a buffer of 15 gives 7304 and NWMAX 15. With IPREC 1 the first buffer word lands on
    // the length word.
    int n = L - c.IPREC + 1;
    if (c.limit < n) {
        n = c.limit;
        IERR = 7304;
        NWMAX = n;
    }
    if (!write_record_words(file, precision, P + c.IPREC - 1, c.buffer.first(static_cast<std::size_t>(n))))
        IERR = failed_write(-7315, "     Error writing to addressable results file.");
}

// The text lines of a cut text record that follow, from the line state of the current input
// file's entry. Returns the I/O status.
int continue_text(ResultFileEntry& file, const Call& c, int NREF, bool formatted, int& NWMAX, int& IERR) {
    int next = 0, lines = 0, chars = 72;
    // Without a kept state, or with the last line already written, there is nothing to continue
    // and the call ends with status 0.
    if (!seq::text_state(next, lines, chars) || next > lines) return 0;
    const bool td = NREF == 1 && !formatted;
    // The kept line length counts just for groups of one reference on an unformatted file; other
    // text lines have 72 characters.
    if (!td) chars = 72;
    if (td && (chars < 0 || chars > seq::TD_LINE_LIMIT)) {
        vur::print("(A,I0,A)", " *** ERROR: TD line buffer exceeds its limit of ", seq::TD_LINE_LIMIT, " characters");
        IERR = -1;
        return 0;
    }
    seq::TextRun run;
    // The lines go on at the kept number, but the buffer is read from its first word, as it holds
    // only the continuation.
    run.next = next;
    run.pos = 1;
    seq::write_text_lines(file.file, c.buffer, c.limit, lines, chars,
                          formatted ? seq::LineForm::A72 : seq::LineForm::Record, true, run);
    // Stored before the outcome is examined, so that after another cut the next call goes on at
    // run.next.
    seq::keep_text_state(run.next, lines, -1);
    if (run.ios != 0) return run.ios;
    if (run.cut) {
        IERR = 7304;
        // run.pos is the next unused buffer word, so 58 means that 57 words were written.
        NWMAX = run.pos - 1;
    }
    return 0;
}

// Chooses the layout of the continuation from the group's type and the file's format. Reference
// values play no part, since the data simply follow what was written last on the unit.
void extend_sequential(ResultFileEntry& file, Call& c, int& NWMAX, int& IERR, bool formatted) {
    const int unit = file.file;
    if (!formatted && tuvel::ftext_equal(c.name, "IRECSIZE")) {
        vur::print("(A,A8)", "     Impossible data group type. IDGR: ", name8(c.name));
        IERR = -7339;
        return;
    }
    int IND = 0, NREF = 0, IREC = 0, ist = 0;
    FIND_DATA_GROUP(c.name, IND, NREF, IREC, ist);
    if (!formatted) file.record_name = "";
    if (NREF < 0 || NREF > 3 || IREC < 0 || IREC > 5 || (formatted && IREC == 4 && NREF >= 2)) {
        vur::print("(A,A8)", "     Impossible data group type. IDGR: ", name8(c.name));
        IERR = -7339;
        return;
    }
    int ios = 0;
    // Texts with two or more references do not come here: a formatted file refused them above, and
    // an unformatted one writes them as groups of four in the last branch.
    if (IREC == 4 && NREF <= 1) {
        ios = continue_text(file, c, NREF, formatted, NWMAX, IERR);
    } else if (formatted) {
        int n = std::max(c.NW, 0);
        if (c.limit <= c.NW) {
            // A cut falls between groups of four, so that the next call starts with a full group:
            // a limit of 10 gives 8 words.
            n = (c.limit / 4) * 4;
            IERR = 7304;
            NWMAX = n;
        }
        const int width = seq::number_width(file);
        if (width == 0) {
            vur::print("(A)", "     Error writing to formatted results file.");
            IERR = -7316;
            return;
        }
        ios = seq::write_groups(unit, true, c.buffer, 1, n, width);
    } else if (IREC <= 1) {
        const int size = file.record_size;
        // The size is a divisor below. With NW 0 or less the division is not reached, because the
        // limit is never negative.
        if (size <= 0 && c.NW > 0) {
            vur::print("(A)", "     Error writing to unformatted results file.");
            IERR = -7317;
            return;
        }
        int n = std::max(c.NW, 0);
        if (c.limit < c.NW) {
            // Only whole records are written at a cut: size 20 and a limit of 50 with NW 70 give
            // 40 words.
            n = (c.limit / size) * size;
            IERR = 7304;
            NWMAX = n;
        }
        ios = seq::write_value_records(unit, c.buffer, 1, n, size, "PREM73, IDGR: ", c.name);
    } else {
        int n = std::max(c.NW, 0);
        if (c.limit < c.NW) {
            n = (c.limit / 4) * 4;
            IERR = 7304;
            NWMAX = n;
        }
        if (DATA_GROUP_TABLE.IPRINT > 2)
            for (int k = 1; k <= n; k += 4)
                vur::print("(A,A8,3I8)", "     PREM73, IDGR: ", name8(c.name), k, k + 3, 4);
        ios = seq::write_groups(unit, false, c.buffer, 1, n, 16);
    }
    // A failed write replaces the 7304 of a cut buffer.
    if (ios != 0) IERR = seq::write_error(formatted, ios);
}

void extend(std::string_view CNAME, int NW, std::span<const int> IREF, int NIREF, int IPREC,
            std::span<const float> RBUF, int& NWMAX, int& IERR, bool model) {
    IERR = 0;
    // The limit is the smaller of NWMAX and the real length of RBUF, and 0 for a negative NWMAX,
    // so later writes cannot run past the span.
    Call c{CNAME, NW, NIREF, {0, 0, 0}, IPREC, RBUF, std::clamp<int>(NWMAX, 0, static_cast<int>(RBUF.size())), model};
    // At least one reference is taken when IREF has one, even for NIREF 0, because slot_position
    // must see whether it is 0.
    for (std::size_t k = 0; k < 3 && k < IREF.size() && static_cast<int>(k) < std::max(NIREF, 1); ++k) c.ref[k] = IREF[k];
    ResultFileEntry* out = RESULT_FILE_TABLE.output_entry();
    // Without an output file the kind stays blank and the call ends in the last branch with -7308.
    const tuvel::FText<11> kind = out != nullptr ? out->kind : tuvel::FText<11>();
    if (out != nullptr && out->file != 0 && kind == std::string_view("TEBRIX")) {
        if (NIREF < 0 || NIREF > 3) {
            vur::print("(A)", "     Wrong number of Reference values.");
            IERR = -7338;
        } else {
            extend_direct(c, NWMAX, IERR);
        }
    } else if (out != nullptr && out->file != 0 && kind == std::string_view("FORMATTED")) {
        extend_sequential(*out, c, NWMAX, IERR, true);
    } else if (out != nullptr && out->file != 0 && kind == std::string_view("UNFORMATTED")) {
        extend_sequential(*out, c, NWMAX, IERR, false);
    } else {
        vur::print("(A,1X,A)", "     Impossible file type for operation.", kind);
        IERR = -7308;
    }
    // Positive statuses are information and go back to the caller without the error return.
    if (IERR < 0) error_return("PREM73", IERR);
}

}  // namespace

void PREM73(std::string_view CNAME, int NW, std::span<const int> IREF, int NIREF, int IPREC,
            std::span<const float> RBUF, int& NWMAX, int& IERR) {
    extend(CNAME, NW, IREF, NIREF, IPREC, RBUF, NWMAX, IERR, true);
}

// With model false, references below 1 count as outside the table, and the call stops at an empty
// slot before space is allocated.
void PREM73_R(std::string_view CNAME, int NW, std::span<const int> IREF, int NIREF, int IPREC,
              std::span<const float> RBUF, int& NWMAX, int& IERR) {
    extend(CNAME, NW, IREF, NIREF, IPREC, RBUF, NWMAX, IERR, false);
}
