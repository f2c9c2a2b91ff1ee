// Copying results data between results files (MRES73).
#include "database/results/result_copy.hpp"

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>

#include "database/results/data_groups.hpp"
#include "database/results/pointer_tables.hpp"
#include "database/results/record_extenders.hpp"
#include "database/results/record_readers.hpp"
#include "database/results/record_writers.hpp"
#include "database/results/result_files.hpp"
#include "database/results/results_layer.hpp"
#include "database/results/superelement_directory.hpp"

using namespace results;

namespace {

constexpr int READ_SIZE_PLAIN = 1028;     // words read of a record of class 0, 1 (and undeclared)
constexpr int READ_SIZE_SCANNED = 1025;   // words read of a record of class 2 to 5
constexpr int PART_SIZE = 1024;           // words of each further part of a long record

enum class Step { Next, EndOfInput, Fail };

struct Copy {
    ResultCopyState& s = RESULT_COPY_STATE;
    int& IERR;
    int IOPT;

    bool output_sequential() const {
        return CURRENT_OUTPUT_IS("FORMATTED") || CURRENT_OUTPUT_IS("UNFORMATTED");
    }
    ResultFileEntry* output() const { return RESULT_FILE_TABLE.output_entry(); }
    int output_width() const {
        const ResultFileEntry* out = output();
        return out ? out->width : 0;
    }
    std::span<float> buffer() { return s.wide_mode ? std::span<float>(s.wide) : std::span<float>(s.normal); }

    Step fail(int code) {
        IERR = code;
        error_return("MRES73", IERR);
        return Step::Fail;
    }

    // A control record of up to four values built in the normal mode's buffer.
    int write_control(std::string_view name, std::initializer_list<float> values, int nw) {
        std::fill(s.normal.begin(), s.normal.begin() + 4, 0.0f);
        std::copy(values.begin(), values.end(), s.normal.begin());
        // "IEND" takes the words the buffer offered last; the other control records all four.
        int nwmax = name == "IEND" && s.NWMAX > 0 ? s.NWMAX : READ_SIZE_PLAIN;
        int st = 0;
        PRES73_R(name, nw, s.normal, nwmax, st);
        return st;
    }

    // "FORMAT16" before the records of a group or after those of a wide group: the output's
    // numbers go back to 16 characters.
    bool narrow_output(std::initializer_list<float> values, int nw) {
        if (output_sequential() && output_width() > 16) {
            IERR = write_control("FORMAT16", values, nw);
            if (IERR < 0) {
                fail(IERR);
                return false;
            }
        }
        return true;
    }

    // The reference of a record word, or false when the word holds no integer reference.
    static bool reference_of(float word, int& ref) {
        if (std::isnan(word) || std::fabs(static_cast<double>(word)) > 2147483647.0) return false;
        ref = NEAREST_INTEGER(word);
        return true;
    }

    // The parts after the first of a record the reader cut (status 7304).
    Step continue_record() {
        s.IPOS = std::min(s.NW, s.NWMAX) + 1;
        int IND = 0, NREF = 0, IREC = 0;
        FIND_DATA_GROUP(s.name.view(), IND, NREF, IREC, IERR);
        if (IERR < 0) return fail(IERR);
        const std::span<float> buf = buffer();
        int first_word = 2;
        if (IERR == 7331) {
            NREF = 1;
            IERR = 0;
        }
        s.IND = IND;
        s.IREC = IREC;
        s.NREF = NREF;
        s.IREF = {0, 0, 0};
        if (NREF == 0) {
            s.IREF[0] = IND >= 1 ? DATA_GROUP_TABLE.word(IND, W_IDSEQ) : 0;
        } else {
            for (int i = 1; i <= std::min(NREF, 3); ++i) {
                int word = first_word + i - 1;
                if (IREC == 3 && i == 1) word = 3;
                if (IREC == 5 && NREF == 2 && i == 2) word = 6;
                if (!reference_of(buf[static_cast<std::size_t>(word - 1)], s.IREF[static_cast<std::size_t>(i - 1)])) {
                    vur::print("(A,A8,A,I4)", "     Record is empty or destroyed. IDGR: ", s.name, " WORD:", word);
                    return fail(-7356);
                }
            }
        }
        const std::span<const int> refs(s.IREF.data(), static_cast<std::size_t>(std::clamp(NREF, 1, 3)));
        for (;;) {
            s.NWMAX = PART_SIZE;
            int rst = 0;
            // Reader and writer keep their text-line state in the same input entry: the writer
            // goes on from the line the reader went on from.
            ResultFileEntry* in = RESULT_FILE_TABLE.input_entry();
            const float text_state[2] = {in ? in->held(3) : 0.0f, in ? in->held(4) : 0.0f};
            GREM73_R(s.name.view(), s.NW, refs, s.NREF, s.IPOS, buf, s.NWMAX, rst);
            if (in && s.IREC == 4 && output_sequential()) {
                in->held(3) = text_state[0];
                in->held(4) = text_state[1];
            }
            if (rst == 7332) return Step::Next;
            // No group open on either sequential file: the lookup's status travels with the part.
            if (rst == 7309 || rst == 7331) rst = 0;
            if (rst != 0 && rst != 7304) return fail(rst);
            // The reader counts a scanned record's words up to the last one read (a position in
            // the record); a sequential output appends only the words of this part.
            if (output_sequential() && s.IREC != 0 && s.IREC != 1 && s.IREC != 4) s.NW -= s.IPOS - 1;
            PREM73_R(s.name.view(), s.NW, refs, s.NREF, s.IPOS, buf, s.NWMAX, IERR);
            if (IERR < 0) return fail(IERR);
            if (IERR == 7304 || rst == 7304) {
                s.IPOS += std::min(s.NW, s.NWMAX);
                continue;
            }
            if (IERR == 0) return Step::Next;
            return fail(IERR);
        }
    }

    // The records of a group (direct-access input) or of the whole file (sequential input).
    Step record_loop() {
        s.wide_mode = output_width() > 20 || s.precision == 2;
        for (;;) {
            s.NWMAX = s.IREC >= 2 && s.IREC <= 5 ? READ_SIZE_SCANNED : READ_SIZE_PLAIN;
            const std::span<float> buf = buffer();
            int rst = 0;
            GREC73_R(s.name, s.NW, buf, s.NWMAX, rst);
            switch (rst) {
                case 0:
                case 7304:
                case 7309:
                case 7331:
                case 7351:
                case 7352: {
                    PRES73_R(s.name.view(), s.NW, buf, s.NWMAX, IERR);
                    if (rst == 7304) {
                        if (IERR < 0) return fail(IERR);
                        const Step step = continue_record();
                        if (step != Step::Next) return step;
                    } else if (IERR != 0 && IERR != 7305 && IERR != 7307) {
                        return fail(IERR);
                    }
                    break;
                }
                case 7301:
                case 7302:
                    IERR = rst;
                    return Step::EndOfInput;
                case 7303:
                    if (s.wide_mode) {
                        if (!narrow_output({2.0f, 16.8f}, 2)) return Step::Fail;
                        if (output()) output()->width = 16;
                    }
                    return Step::Next;
                case 7354:
                    s.wide_mode = !s.wide_mode;
                    break;
                default:
                    return fail(rst);
            }
        }
    }

    bool selected_by_option(const tuvel::FText<8>& name) const {
        const bool hierarchy = name == std::string_view("HIERARCH") || name == std::string_view("HSUPTRAN");
        const int digit = IOPT % 10;
        if (digit == 1) return !hierarchy;
        if (digit == 2) return hierarchy;
        return true;
    }

    // The data groups of a direct-access input, one after the other.
    Step copy_groups() {
        auto& t = DATA_GROUP_TABLE;
        const int in_file = CURRENT_INPUT_FILE_NUMBER();
        for (int k = 1; k <= std::min(t.NGROUP, MAX_DATA_GROUPS); ++k) {
            const int ind = data_group_address(k);
            DataGroupEntry g = t.entry(ind);
            const tuvel::FText<8> name = t.name(k);
            int type = g.NRTAB;
            s.name = name;
            s.IND = ind;
            s.precision = std::max(1, type / 100);
            s.IREC = type % 100 / 10;
            s.NREF = type % 10;
            if (name == std::string_view("RVNODDIS")) {
                type = std::max(1, type / 100) * 100 + type % 100;
            } else {
                if (!narrow_output({16.8f}, 1)) return Step::Fail;
                if (output()) output()->width = 16;
            }
            if (g.IFTAB != in_file || !selected_by_option(name) || g.NWTAB == 0) continue;
            if (g.NWALL < 0) {
                int st = 0;
                PTCL73(name.view(), st);
                if (st < 0) return fail(st);
            }
            const int sizes[3] = {g.NWTAB, g.NWTAB2, g.NWTAB3};
            g.IDSEQ = 0;
            g.IPSEQ = 0;
            g.LREF2 = 0;
            g.LREF3 = 0;
            const bool table_on_output = !output_sequential() || !(s.NREF == 1 && s.IREC != 4 && type / 100 != 2);
            if (table_on_output) {
                PTAB73(name.view(), sizes, type, IERR);
                if (IERR < 0) return fail(IERR);
            }
            const Step step = record_loop();
            if (step != Step::Next) return step;
        }
        return Step::Next;
    }

    void run() {
        IERR = 0;
        ResultFileEntry* in = RESULT_FILE_TABLE.input_entry();
        ResultFileEntry* out = output();
        const tuvel::FText<11> in_kind = in ? in->kind : tuvel::FText<11>("");
        const tuvel::FText<11> out_kind = out ? out->kind : tuvel::FText<11>("");
        const int in_file = in ? in->file : 0;
        const int out_file = out ? out->file : 0;
        if (DATA_GROUP_TABLE.IPRINT >= 3)
            vur::print("(A,I4,A,A,I4,A,A,I4)", "     MRES73 opt", IOPT, " from ", in_kind, in_file, " to ", out_kind, out_file);

        // A file is never copied onto itself: refused before anything is written or released.
        const bool in_direct = in_kind == std::string_view("TEBRIX");
        const bool out_direct = out_kind == std::string_view("TEBRIX");
        if (in_direct == out_direct && in_file == out_file) {
            vur::print("(A)", " *** Impossible file type for operation.");
            vur::print("(A,A,A,I4)", "     Input  file:", in_kind, " Unit", in_file);
            vur::print("(A,A,A,I4)", "     Output file:", out_kind, " Unit", out_file);
            fail(-7308);
            return;
        }

        if (CURRENT_OUTPUT_IS("UNFORMATTED")) {
            out->record_size = 1024;
            IERR = write_control("IRECSIZE", {2.0f, 1024.0f, 0.0f, 0.0f}, 4);
        } else if (out_direct && IOPT < 10) {
            RSEL73(IERR);
        }
        if (IERR < 0) {
            fail(IERR);
            return;
        }

        const Step step = in_direct ? copy_groups() : record_loop();
        if (step == Step::Fail) return;

        if (output_sequential()) {
            IERR = write_control("IEND", {1.0f, 0.0f, 0.0f, 0.0f}, 4);
            if (IERR < 0) fail(IERR);
        }
    }
};

}  // namespace

void MRES73(int IOPT, int& IERR) { Copy{RESULT_COPY_STATE, IERR, IOPT}.run(); }
