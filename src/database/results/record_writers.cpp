// Writing records of data groups: direct-access results files (pointer tables, chained load
// records) and sequential interface files.
#include "database/results/record_writers.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "database/results/data_groups.hpp"
#include "database/results/pointer_tables.hpp"
#include "database/results/record_storage.hpp"
#include "database/results/result_files.hpp"
#include "database/results/results_layer.hpp"
#include "database/results/sequential_records.hpp"
#include "database/vur/cd_arrays.hpp"
#include "database/vur/vur_report.hpp"

using namespace results;

namespace {

// What sets the two writers apart.
struct Variant {
    bool skip_negative_length;   // referenced records whose word 1 is negative are not written
    bool fixed_lines_8x;         // "IEND"/"FORMAT" lines as 8 blanks and F8.2 per value
    bool blank_after_iend;       // the file's name slot is blanked after "IEND"
    bool width_rounded;          // "FORMAT..." width: word 2 rounded on both kinds (else truncated,
                                 // unformatted files only)
};
// The initialisers are positional: a field added to Variant needs its value at the same place in
// both constants.
constexpr Variant kModel{false, false, false, true};
constexpr Variant kCopy{true, true, true, false};

// One call's record and what the messages show of it.
struct Call {
    std::string_view name;
    int NW;
    std::span<float> record;
    int limit;                   // words of the caller's array: min(NWMAX, array length)
    int NREF = 0;
    // Unused references stay 0; messages print all three.
    std::array<int, 3> ref{0, 0, 0};

    // Numbers words from 1 and gives 0 for a word outside the caller's array, so a short record
    // can be examined without a check at each use.
    float word(int i) const { return i >= 1 && i <= limit ? record[static_cast<std::size_t>(i - 1)] : 0.0f; }
    int nearest(int i) const { return NEAREST_INTEGER(word(i)); }
};

// Shows the references collected up to the failure; they are still 0 when the error arose before
// they were read from the record.
void error_end(const Call& c, int IERR) {
    vur::print("(A,2I6)", " *** ERROR RETURN FROM PRES73, ERROR FLAG =", IERR, flag());
    if (DATA_GROUP_TABLE.IPRINT >= 0)
        vur::print("(A,A8,4I8)", "     Pointer table error. IDGR:", name8(c.name), c.NREF, std::span<const int>(c.ref));
}

int impossible_type(std::string_view name) {
    vur::print("(A,A8)", "     Impossible data group type. IDGR: ", name8(name));
    return -7339;
}

// The upper bound on NREF also keeps the loops over references inside the three-element arrays.
bool type_handled(int NREF, int IREC) { return NREF >= 0 && NREF <= 3 && IREC >= 0 && IREC <= 5; }

// ---- direct access ----------------------------------------------------------------------------

// Extends a permanent table to the sizes s (7305 and its line) and raises the used maxima to
// the references r (header rewritten). Returns the status (0, 7305 or negative).
int fit_table(const Call& c, int IND, int NREF, const std::array<int, 3>& r) {
    DataGroupEntry g = DATA_GROUP_TABLE.entry(IND);
    int status = 0;
    const int sizes[3] = {g.NWALL, g.NWALL2, g.NWALL3};
    const int* used[3] = {&g.NWTAB, &g.NWTAB2, &g.NWTAB3};
    bool grow = false, raise = false;
    std::array<int, 3> want{0, 0, 0};
    // A group without references still has one dimension, its running number, so one pass is
    // needed. With NWALL 5 and number 6 the table grows to 6.
    const int n = std::max(NREF, 1);
    for (int k = 0; k < n; ++k) {
        // No dimension is asked for below its present size. Sizes 10 and 20 with references 12 and
        // 5 give 12 and 20.
        want[static_cast<std::size_t>(k)] = std::max(sizes[k], r[static_cast<std::size_t>(k)]);
        grow = grow || sizes[k] < r[static_cast<std::size_t>(k)];
        raise = raise || *used[k] < r[static_cast<std::size_t>(k)];
    }
    if (grow) {
        int ist = 0;
        PTAB73(c.name, want, g.NRTAB, ist);
        if (ist < 0) return ist;
        if (flag() < 0) return -7312;
        status = 7305;
        if (DATA_GROUP_TABLE.IPRINT > 0)
            vur::print("(A,A8,A,I2)", "     Pointer table extended. IDGR: ", name8(c.name), "  NREF:", NREF);
    }
    if (raise) {
        // The entry is fetched after a possible extension, so the maxima are raised on what PTAB73
        // left behind, and PHED73 runs only after they are raised.
        DataGroupEntry h = DATA_GROUP_TABLE.entry(IND);
        int* hu[3] = {&h.NWTAB, &h.NWTAB2, &h.NWTAB3};
        for (int k = 0; k < n; ++k) *hu[k] = std::max(*hu[k], r[static_cast<std::size_t>(k)]);
        int ist = 0;
        PHED73(c.name, IND, NREF, ist);
        if (ist < 0) return ist;
    }
    return status;
}

void write_direct(Call& c, int& NWMAX, int& IERR, const Variant& v) {
    int IND = 0, NREF = 0, IREC = 0, ist = 0;
    DEFINE_DATA_GROUP(c.name, IND, NREF, IREC, ist);
    // Both statuses lead to a new table for the group; for 7331 it is set up with one reference
    // and record class 0.
    if (ist == 7309 || ist == 7331) {
        if (ist == 7331) { NREF = 1; IREC = 0; }
        if (!type_handled(NREF, IREC)) { IERR = impossible_type(c.name); return; }
        // Packs class and reference count into one number: class 3 gives 30, class 4 with one
        // reference 41, class 0 with two references 2. Class 1 is coded like class 0.
        const int type = (IREC == 2 || IREC == 3 || IREC == 5) ? 10 * IREC : IREC == 4 ? 40 + NREF : NREF;
        // The first size of -1 is the value by which NWALL marks a temporary table further down.
        const std::array<int, 3> missing{-1, 0, 0};
        int pst = 0;
        PTAB73(c.name, missing, type, pst);
        // The lookup is repeated because IND has to refer to the entry just created; an IND still
        // 0 ends in -7312.
        DEFINE_DATA_GROUP(c.name, IND, NREF, IREC, ist);
        if (pst < 0 || flag() < 0 || IND == 0) { IERR = pst < 0 ? pst : -7312; return; }
    }
    c.NREF = NREF;
    DataGroupEntry g = DATA_GROUP_TABLE.entry(IND);
    if (!type_handled(NREF, IREC)) { IERR = impossible_type(c.name); return; }
    // The hundreds of NRTAB hold the precision class: 230 gives 2, while 41 gives 0 and is raised
    // to 1.
    const int precision = std::max(1, g.NRTAB / 100);
    const int L = c.nearest(1);
    // Leaves with IERR 0 and no record stored; a table created above remains.
    if (v.skip_negative_length && NREF >= 1 && c.word(1) < 0.0f) return;

    // References.
    if (NREF >= 1) {
        // A reference word beyond the caller's array reads as 0 and is then refused with -7336.
        // The checks come before any table arithmetic because positions are formed from reference
        // minus 1.
        c.ref[0] = c.nearest(NREF == 1 && IREC == 3 ? 3 : 2);
        if (NREF >= 2) c.ref[1] = c.nearest(IREC == 5 ? 6 : 3);
        if (NREF >= 3) c.ref[2] = c.nearest(4);
        if (DATA_GROUP_TABLE.IPRINT > 3)
            vur::print("(A,A8,4I8)", "     PRES73, IDGR: ", name8(c.name), NREF,
                       std::span<const int>(c.ref.data(), static_cast<std::size_t>(NREF)));
        for (int k = 0; k < NREF; ++k) {
            if (c.ref[static_cast<std::size_t>(k)] < 1) {
                vur::print("(A,A8,A,I8,A,3I8)", "     Reference is zero or negative. IDGR:", name8(c.name), "  NREF:", NREF,
                           "  IREF:", std::span<const int>(c.ref));
                IERR = -7336;
                return;
            }
            // A reference is a single-precision word of the record: above 2^24 it is no longer an
            // exact integer, and a table indexed by it would be cleared word by word up to it.
            if (c.ref[static_cast<std::size_t>(k)] > MAX_REFERENCE_VALUE) {
                vur::print("(A,A8,A,I8,A,3I11)", "     Maximum reference value exceeded. IDGR: ", name8(c.name),
                           "  NREF:", NREF, "  IREF:", std::span<const int>(c.ref));
                IERR = -7335;
                return;
            }
        }
    } else if (DATA_GROUP_TABLE.IPRINT > 1) {
        vur::print("(A,A8)", "     PRES73, IDGR: ", name8(c.name));
    }

    // Table position.
    const bool temporary = g.NWALL == -1;
    // An NWALL of 0 is refused only for groups without references; the others go on to fit_table,
    // which can extend the table.
    if (g.NWALL < -1 || (NREF == 0 && g.NWALL == 0)) {
        dump_pointer_table_entry(c.name, IND);
        IERR = -7337;
        return;
    }
    int POS = 0;
    int slot = 0;
    bool slot_known = false;   // the slot is taken as empty without reading it
    if (NREF == 0) {
        // Records without references are numbered in order of writing: with NWTAB 7 the new one
        // gets number 8 and slot IPTAB + 8.
        const int number = g.NWTAB + 1;
        if (!temporary) {
            const int st = fit_table(c, IND, 0, {number, 0, 0});
            if (st < 0) { IERR = st; return; }
            if (st > 0) IERR = st;
        }
        g.NWTAB = std::max(g.NWTAB, number);
        g.IDSEQ = number;
        POS = g.IPTAB + number;
        if (temporary) { slot_known = true; g.IPSEQ = POS; }
    } else if (NREF == 1) {
        const int r = c.ref[0];
        POS = g.IPTAB + r;
        if (temporary) {
            // Slots skipped over are set to 0, otherwise a later reference to one of them would
            // read leftover contents as a pointer. With NWTAB 3 and reference 7, the three slots
            // 4, 5 and 6 are cleared; slot 7 is filled below.
            if (r > g.NWTAB) {
                int ip = g.IPTAB + g.NWTAB + 1;
                CDAC01(g.IATAB, ip, r - g.NWTAB - 1, 0);
                slot_known = true;
            }
        } else {
            const int st = fit_table(c, IND, 1, {r, 0, 0});
            if (st < 0) { IERR = st; return; }
            if (st > 0) IERR = st;
            // The position is formed again after fit_table has had its chance to extend the table.
            POS = g.IPTAB + r;
        }
        g.NWTAB = std::max(g.NWTAB, r);
        g.IDSEQ = r;
    } else {
        const auto& r = c.ref;
        if (temporary) {
            // A temporary table with two or three references is filled in order of writing, not by
            // reference. Each record gets a fresh slot, so equal references are not detected here;
            // the references only raise the maxima.
            g.IDSEQ += 1;
            POS = g.IPTAB + g.IDSEQ;
            g.NWTAB = std::max(g.NWTAB, r[0]);
            g.NWTAB2 = std::max(g.NWTAB2, r[1]);
            if (NREF == 3) g.NWTAB3 = std::max(g.NWTAB3, r[2]);
            slot_known = true;
            g.IPSEQ = POS;
        } else {
            const int st = fit_table(c, IND, NREF, r);
            if (st < 0) { IERR = st; return; }
            if (st > 0) IERR = st;
            // The last reference varies fastest. With NWALL2 10 and NWALL3 4, references 3, 2 give
            // offset 22 and references 3, 2, 1 give 85. The sizes must be those after fit_table,
            // or the slot would belong to other references.
            POS = NREF == 2 ? g.IPTAB + (r[0] - 1) * g.NWALL2 + r[1]
                            : g.IPTAB + ((r[0] - 1) * g.NWALL2 + r[1] - 1) * g.NWALL3 + r[2];
            g.IDSEQ = r[0];
            g.LREF2 = r[1];
            if (NREF == 3) g.LREF3 = r[2];
        }
    }
    // Catches a failure left by the table steps above before POS is used.
    if (flag() < 0) { IERR = write_failure(-7314); return; }

    // The slot.
    if (!slot_known) {
        if (!read_table_slot(g, POS, slot)) {
            vur::print("(A)", "     Error reading from pointer table.");
            IERR = -7324;
            return;
        }
        // A slot is either 0 for empty or a positive pointer; a negative value counts as a
        // corrupted table.
        if (slot < 0) {
            dump_pointer_table_entry(c.name, IND);
            IERR = -7337;
            return;
        }
    }

    const int file = g.IFTAB;
    // Space is taken for the announced length even if fewer words are handed over now: word 1 of
    // 20 with NW 12 reserves 20 words.
    const int space = std::max({L, c.NW, 0});
    int P = 0;
    if (IREC == 5) {
        const int W = link_words(file, precision);
        // Appended slots of a temporary table are new each time, so such a record starts its own
        // chain, as does one whose slot is empty.
        if ((temporary && NREF != 1) || slot == 0) {
            const int st = allocate_record(file, precision, space + W, P);
            if (st < 0) { IERR = st; return; }
            // P moves from the start of the space to the first record word. With W 2 and space at
            // 101, the link stands at 101 and P becomes 103.
            P += W;
            // The link of 0 ends the chain and is written before the slot, so the table does not
            // point to a record whose link is not yet set.
            if (!write_link(file, precision, P - W, 0) || !write_table_slot(g, POS, P)) {
                IERR = write_failure(-7314);
                if (IERR == -7314) vur::print("(A)", "     Error writing to pointer table.");
                return;
            }
        } else {
            int last = 0;
            // The end of the chain is sought before space is taken, so a broken chain costs no
            // allocation.
            const int st = last_in_chain(c.name, file, precision, slot, last);
            if (st < 0) { IERR = st; return; }
            const int ast = allocate_record(file, precision, space + W, P);
            if (ast < 0) { IERR = ast; return; }
            P += W;
            // Only links change here; the table slot keeps pointing to the first record of the
            // chain.
            if (!write_link(file, precision, last - W, P) || !write_link(file, precision, P - W, 0)) {
                IERR = write_failure(-7314);
                if (IERR == -7314) vur::print("(A)", "     Error writing to pointer table.");
                return;
            }
            // IPSEQ is the position of the word that points to the new record: here the
            // predecessor's link, for an appended temporary slot the slot itself.
            g.IPSEQ = last - W;
        }
    } else {
        // Classes other than 5 hold one record per slot. The test comes before allocation, so a
        // repeated reference takes no space, and 7307 replaces a 7305 set earlier.
        if (slot > 0) {
            IERR = 7307;
            if (DATA_GROUP_TABLE.IPRINT >= 0) {
                vur::print("(A,A8,4I8)", "     Record is already established. IDGR:", name8(c.name), NREF,
                           std::span<const int>(c.ref));
                vur::print("(20X,5I16)", IND, g.IATAB, g.IFTAB, POS, slot);
            }
            return;
        }
        int st = 0;
        // For this case CHNK73 supplies P and is also given the first reference; other records get
        // an allocation of their own.
        if (NREF == 2 && precision < 2) {
            CHNK73(c.name, c.ref[0], NREF, file, P, space, st);
            if (st < 0) { IERR = st; return; }
        } else {
            st = allocate_record(file, precision, space, P);
            if (st < 0) { IERR = st; return; }
        }
        if (!write_table_slot(g, POS, P)) {
            IERR = write_failure(-7314);
            if (IERR == -7314) vur::print("(A)", "     Error writing to pointer table.");
            return;
        }
    }

    // The record.
    int n = std::min(c.NW, c.limit);
    // With NW 100 and an array of 60 words, 60 are written and NWMAX becomes 60, while space for
    // at least 100 is already reserved. 7304 replaces a 7305 set earlier.
    if (c.limit < c.NW) {
        IERR = 7304;
        NWMAX = n;
    }
    // A negative NW would otherwise become a huge size in the conversion below.
    n = std::max(n, 0);
    if (!write_record_words(file, precision, P, c.record.first(static_cast<std::size_t>(n)))) {
        IERR = write_failure(-7315);
        if (IERR == -7315) vur::print("(A)", "     Error writing to addressable results file.");
    }
}

// ---- sequential files -------------------------------------------------------------------------

// Largest 4k + 1 not above n (n itself below 1).
int cut_after_word1(int n) { return n < 1 ? n : ((n - 1) / 4) * 4 + 1; }

// Words 2 to n of a record of classes 2, 3 and 5 (and class 4 with two or more references on
// unformatted files). Returns the I/O status; a first record whose values stop at n.
int write_plain(ResultFileEntry& file, const Call& c, int n, bool formatted, int width) {
    const int unit = file.file;
    const seq::Four first = seq::four_words(c.record, 2, c.limit);
    int ios = 0;
    if (formatted) {
        // A formatted line carries only the values present: n of 3 gives words 2 and 3. The
        // unformatted branch passes all four.
        const int count = std::clamp(n - 1, 0, 4);
        ios = seq::write_line(unit, c.name, first.all().first(static_cast<std::size_t>(count)), width);
    } else {
        ios = seq::write_record(unit, c.name, first.all());
        file.record_name = "";
        if (ios == 0 && DATA_GROUP_TABLE.IPRINT > 3) vur::print("(A8,1P,4E16.8)", name8(c.name), first.all());
    }
    if (ios != 0) return ios;
    // The first line or record took words 2 to 5, so the groups go on at word 6; word 1 is not
    // written in this form.
    return seq::write_groups(unit, formatted, c.record, 6, n, width);
}

// A record of classes 0 and 1 on a formatted file: the cut to a multiple of 4 words, the fixed
// line of "IEND" and "FORMAT..." records.
int write_formatted_plain0(ResultFileEntry& file, const Call& c, int n, const Variant& v, int& IERR) {
    const int unit = file.file;
    // Such a record with more than four words falls through to the ordinary number lines.
    if (n <= 4 && (tuvel::ftext_equal(c.name, "IEND") || seq::is_format_name(c.name))) {
        const auto values = c.record.first(static_cast<std::size_t>(std::max(n, 0)));
        return v.fixed_lines_8x ? fio::write_fmt(unit, "(A8,4(8X,F8.2))", {name8(c.name), std::span<const float>(values)})
                                : fio::write_fmt(unit, "(A8,4F16.2)", {name8(c.name), std::span<const float>(values)});
    }
    const int width = seq::number_width(file);
    if (width == 0) {
        IERR = -7316;
        vur::print("(A)", "     Error writing to formatted results file.");
        // The I/O status stays 0 because the failure is already in IERR; a nonzero return would
        // make write_sequential replace it.
        return 0;
    }
    // Unlike write_plain, this form includes word 1, so the first line holds words 1 to 4 and the
    // groups start at 5.
    const seq::Four first = seq::four_words(c.record, 1, n);
    const int ios = seq::write_line(unit, c.name, first.all().first(static_cast<std::size_t>(std::clamp(n, 0, 4))), width);
    if (ios != 0) return ios;
    return seq::write_groups(unit, true, c.record, 5, n, width);
}

// A text record of one reference (TD records): word 3 = name lines x 100 + characters per name
// line, word 4 = text lines x 100 + characters per text line; the packed lines from word 5.
int write_td(ResultFileEntry& file, Call& c, bool formatted, int& NWMAX, int& IERR) {
    const int unit = file.file;
    // A word 3 of 315 means 3 name lines of 15 characters. Negative codes give no lines.
    const int code3 = c.nearest(3), code4 = c.nearest(4);
    const int name_lines = std::max(code3 / 100, 0), name_chars = code3 % 100;
    const int text_lines = std::max(code4 / 100, 0), text_chars = code4 % 100;
    if (name_chars > seq::TD_LINE_LIMIT || text_chars > seq::TD_LINE_LIMIT) {
        vur::print("(A,I0,A)", " *** ERROR: TD line buffer exceeds its limit of ", seq::TD_LINE_LIMIT, " characters");
        IERR = -1;
        return 0;
    }
    int end = 5;
    // The check precedes all output, so a refused record leaves nothing on the file. On an
    // unformatted file only the name lines have to fit; text lines may be cut and end in 7304.
    const bool fits = seq::texts_fit(c.record, end, c.limit, name_lines) &&
                      (!formatted || seq::texts_fit(c.record, end, c.limit, text_lines));
    if (!fits) {
        vur::print("(A,I0,A)", " *** ERROR: RECORD exceeds its limit of ", c.limit, " words");
        IERR = -1;
        return 0;
    }
    // This changes the caller's array, not a copy: on return from a formatted write, word 1 of
    // RECORD is 4.
    if (formatted && !c.record.empty()) c.record[0] = 4.0f;
    const seq::Four head = seq::four_words(c.record, 1, c.limit);
    int ios = formatted ? seq::write_line(unit, c.name, head.all(), 16) : seq::write_record(unit, c.name, head.all());
    if (ios != 0) return ios;
    const seq::LineForm form = formatted ? seq::LineForm::Indented : seq::LineForm::Record;
    seq::TextRun run;
    run.pos = 5;
    seq::write_text_lines(unit, c.record, c.limit, name_lines, name_chars, form, false, run);
    if (run.ios != 0) return run.ios;
    const int after_names = run.last_size;
    // Line counting starts again for the text lines, while run.pos carries on behind the name
    // lines.
    run.next = 1;
    run.last_size = after_names;
    seq::write_text_lines(unit, c.record, c.limit, text_lines, text_chars, form, !formatted, run);
    if (run.ios != 0) return run.ios;
    // run.pos is the next word to write, so a stop at 21 reports 20 words. The next line number
    // and the line layout are kept for the continuation.
    if (run.cut) {
        IERR = 7304;
        NWMAX = run.pos - 1;
        seq::keep_text_state(run.next, text_lines, text_chars);
    }
    return 0;
}

// A text record without references ("TEXT", "DATE"): header values in words 2 to 5 (word 4 the
// number of lines), the packed lines from word 6.
int write_text(ResultFileEntry& file, const Call& c, bool formatted, int& NWMAX, int& IERR) {
    const int unit = file.file;
    const seq::Four head = seq::four_words(c.record, 2, c.limit);
    const int ios = formatted ? seq::write_line(unit, c.name, head.all(), 16) : seq::write_record(unit, c.name, head.all());
    if (ios != 0) return ios;
    const int lines = c.nearest(4);
    seq::TextRun run;
    run.pos = 6;
    // Lines have a fixed length of 72 characters here, and the run may be cut on both kinds of
    // file, unlike the formatted case of write_td.
    seq::write_text_lines(unit, c.record, c.limit, lines, 72, formatted ? seq::LineForm::A72 : seq::LineForm::Record,
                          true, run);
    if (run.ios != 0) return run.ios;
    if (run.cut) {
        IERR = 7304;
        NWMAX = run.pos - 1;
        // The -1 takes the place of the characters per line that write_td passes.
        seq::keep_text_state(run.next, lines, -1);
    }
    return 0;
}

void write_sequential(ResultFileEntry& file, Call& c, int& NWMAX, int& IERR, const Variant& v, bool formatted) {
    const int unit = file.file;
    file.record_name = c.name;
    const bool iend = tuvel::ftext_equal(c.name, "IEND");
    const bool format = seq::is_format_name(c.name);
    const bool recsize = tuvel::ftext_equal(c.name, "IRECSIZE");
    int NREF = 0, IREC = 0, L = 0;
    // On unformatted files these three names bypass the group lookup and keep NREF and IREC at 0.
    // The record size from IRECSIZE is stored before anything is written and governs the value
    // records from then on.
    if (!formatted && (iend || format || recsize)) {
        L = recsize ? c.nearest(1) : 4;
        if (recsize) file.record_size = c.nearest(2);
    } else {
        int IND = 0, ist = 0;
        FIND_DATA_GROUP(c.name, IND, NREF, IREC, ist);
        L = c.nearest(1);
    }
    c.NREF = NREF;
    // Class 4 with two or more references is accepted only on unformatted files, where it is
    // written by write_plain.
    if (!type_handled(NREF, IREC) || (formatted && IREC == 4 && NREF >= 2)) {
        IERR = impossible_type(c.name);
        return;
    }
    if (!formatted && DATA_GROUP_TABLE.IPRINT > 2) vur::print("(A,A8,I8)", "     PRES73, IDGR: ", name8(c.name), c.NW);

    int ios = 0;
    if (IREC == 4 && NREF == 1) {
        ios = write_td(file, c, formatted, NWMAX, IERR);
    } else if (IREC == 4 && NREF == 0) {
        ios = write_text(file, c, formatted, NWMAX, IERR);
    } else if (IREC >= 2) {
        int n = std::max(std::min(c.NW, c.limit), 0);
        // The cut depends on the announced length L, not on NW. With L 20 and NW and limit 11, n
        // becomes 9: words 2 to 5 and 6 to 9 are written, so the rest can start on a full group.
        if (c.limit < L) {
            n = cut_after_word1(n);
            IERR = 7304;
            NWMAX = n;
        }
        const int width = formatted ? seq::number_width(file) : 16;
        if (width == 0) {
            IERR = -7316;
            vur::print("(A)", "     Error writing to formatted results file.");
        } else {
            ios = write_plain(file, c, n, formatted, width);
        }
    } else if (formatted) {
        int n = std::max(std::min(c.NW, c.limit), 0);
        if (c.limit < L) {
            // These classes begin their lines at word 1, so the cut falls on a multiple of 4: 11
            // words become 8.
            n = (n / 4) * 4;
            IERR = 7304;
            NWMAX = n;
        }
        ios = write_formatted_plain0(file, c, n, v, IERR);
    } else {
        const int m = std::min(L, c.limit);
        const int size = file.record_size;
        // Up to four words fit in the first record; beyond that the record size must be known, and
        // the division below needs it to be positive.
        if (m > 4 && size <= 0) {
            IERR = -7317;
            vur::print("(A)", "     Error writing to unformatted results file.");
        } else {
            const seq::Four head = seq::four_words(c.record, 1, c.limit);
            ios = seq::write_record(unit, c.name, head.all());
            if (ios == 0 && DATA_GROUP_TABLE.IPRINT > 3) vur::print("(A8,1P,4E16.8)", name8(c.name), head.all());
            int last = m;
            if (c.limit < c.NW) {
                // Only full records follow the first; the rest waits for the extender.
                if (m > 4) last = 4 + ((m - 4) / size) * size;
                IERR = 7304;
                NWMAX = std::max(std::min(last, c.limit), 0);
            }
            // The head record covers words 1 to 4, so the value records start at word 5.
            if (ios == 0) ios = seq::write_value_records(unit, c.record, 5, last, size, "PRES73, IDGR: ", c.name);
        }
    }
    // An I/O failure takes precedence over a status set earlier, such as 7304.
    if (ios != 0) {
        IERR = seq::write_error(formatted, ios);
        return;
    }
    // Errors raised with an I/O status of 0 end here, so a failed record leaves the width as it
    // was.
    if (IERR < 0) return;
    // A word 2 of 15.6 gives width 16 when rounded and 15 when truncated. The limit test keeps a
    // record without word 2 from setting the width to 0.
    if (format && c.limit >= 2 && (v.width_rounded || !formatted))
        file.width = v.width_rounded ? c.nearest(2) : static_cast<int>(c.word(2));
    if (v.blank_after_iend && file.record_name == std::string_view("IEND")) file.record_name = "";
}

// Common path of both entry points: it clears IERR, finds the current output file and branches on
// its kind. Direct-access files go through table position, space, slot and record words;
// sequential files get lines or records at once. The chosen branch reports through IERR, and NWMAX
// changes only when a record is cut.
void write(std::string_view CNAME, int NW, std::span<float> RECORD, int& NWMAX, int& IERR, const Variant& v) {
    IERR = 0;
    // NWMAX comes in as the caller's array size; clamping it to the span keeps every word access
    // inside RECORD, and a negative value counts as an empty array.
    Call c{CNAME, NW, RECORD, std::clamp<int>(NWMAX, 0, static_cast<int>(RECORD.size()))};
    ResultFileEntry* out = RESULT_FILE_TABLE.output_entry();
    if (out == nullptr || out->file == 0) {
        IERR = -7308;
    } else if (out->kind == std::string_view("TEBRIX")) {
        write_direct(c, NWMAX, IERR, v);
    } else if (out->kind == std::string_view("FORMATTED")) {
        write_sequential(*out, c, NWMAX, IERR, v, true);
    } else if (out->kind == std::string_view("UNFORMATTED")) {
        write_sequential(*out, c, NWMAX, IERR, v, false);
    } else {
        IERR = -7308;
    }
    if (IERR == -7308) vur::print("(A)", "     Impossible file type.");
    // Only negative statuses produce the error lines; 7304, 7305 and 7307 are passed back for the
    // caller to act on.
    if (IERR < 0) error_end(c, IERR);
}

}  // namespace

void PRES73(std::string_view CNAME, int NW, std::span<float> RECORD, int& NWMAX, int& IERR) {
    write(CNAME, NW, RECORD, NWMAX, IERR, kModel);
}

void PRES73_R(std::string_view CNAME, int NW, std::span<float> RECORD, int& NWMAX, int& IERR) {
    write(CNAME, NW, RECORD, NWMAX, IERR, kCopy);
}
