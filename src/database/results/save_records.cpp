// Saving one marked record on a save file and loading the records of a save file.
#include "database/results/save_records.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <vector>

#include "database/results/save_blocks.hpp"
#include "database/results/save_callees.hpp"
#include "database/results/save_file_state.hpp"
#include "database/results/save_storing.hpp"
#include "database/vur/allocation_accounts.hpp"
#include "database/vur/cd_arrays.hpp"
#include "database/vur/control_block.hpp"
#include "database/vur/vur_report.hpp"
#include "runtime/timing.hpp"

namespace {

// Writes one marked record to a save file and reads back those records whose marks are asked for.
// SAVE04 sets up the buffers, writes the control block with mark and mask, stores the data the
// mark calls for and closes the record with end blocks. ADDF04 walks through a file from control
// block to control block, tests each mark and hands accepted records to the loaders. Both
// directions step through the mask of a free-data record by the same group lengths. IERR in SAFE
// carries errors, and SAVE_FILE_STATE holds the buffers and the current mask.
int& IERR() { return SAFE.IERR; }
bool traced(int level) { return SAFE.IPSWSA >= level; }

// Readings of the timing report of SAVE04.
struct SaveTiming {
    float clock = 0.0f, cpu = 0.0f, channel = 0.0f;
};
// Kept at file level so that the entry and exit readings of a call go to the same variables.
SaveTiming save_timing;

// The load gives up when the count exceeds this value, so record 1001 in error ends it.
constexpr int MAX_RECORDS_IN_ERROR = 1000;

// Mask groups of free data: kind and length.
int free_group_length(int kind) {
    // The length includes the kind word itself. Saving and loading both step by it, so a new kind
    // must be given its length here and a branch in both loops; 0 stands for an unknown kind.
    if (kind == 10) return 5;
    if (kind == 11 || kind == 12 || kind == 13 || kind == 111) return 6;
    return 0;
}

void save04_entry_line(int ISFILE, std::span<const int> MARK, int NMASK, std::span<const int> MASK) {
    vur::print("(5X,A,I3,A,2I8,A,I4,A)", "ENTERING SAVE04 : ISFILE=", std::abs(ISFILE), " MARK=", MARK[0], MARK[1],
               " NMASK=", NMASK, " MASK=");
    // This line is also printed for calls with bad arguments, so the count is limited both by 100
    // and by the words really present in MASK.
    const std::size_t n = std::min<std::size_t>(MASK.size(), static_cast<std::size_t>(std::clamp(NMASK, 0, 100)));
    if (n > 0) vur::print("(10I10)", MASK.first(n));
}

void group_line(const char* text, std::span<const int> group) {
    vur::print("(5X,A,A,6I8)", text, " WITH MASK=", group);
}

// The two end blocks of a record, and the file moved back over the second.
void end_record(int file) {
    SDUM04();
    SDUM04();
    TPMB04(file);
}

// Stores the free-data groups of the mask; returns 0, -1 or -3 (unknown kind or a group running
// past the mask) and sets imask to the group reached.
int save_free_groups(int ISFILE, int NMASK, std::span<const int> MASK, int& imask) {
    const int file_sign = ISFILE < 0 ? -1 : 1;
    // A group starts only while at least four mask words are left. With NMASK = 11 and groups of
    // kind 10 and 11, imask goes 1, 6, 12 and the loop ends; up to three words at the end are
    // passed over.
    for (imask = 1; imask <= NMASK - 3; ) {
        const int kind = MASK[static_cast<std::size_t>(imask - 1)];
        const int length = free_group_length(kind);
        // This test comes before the subspan, which would otherwise reach past the mask.
        if (length == 0 || imask + length - 1 > NMASK) return -3;
        const std::span<const int> g = MASK.subspan(static_cast<std::size_t>(imask - 1), static_cast<std::size_t>(length));
        if (kind == 111) {
            SCMD09(g[3], g[4], g[5], 1, ISFILE);
            if (traced(2) && IERR() >= 0) group_line("SAVED FREE DATA TYPE 111", g);
        } else if (kind == 10) {
            SSPM04(g[3], g[4], file_sign);
            if (traced(2) && IERR() >= 0) group_line("SAVED FREE SUPERMATRIX", g);
        } else if (kind == 13) {
            SMAC04(std::abs(ISFILE));
            if (traced(2) && IERR() >= 0) group_line("SAVED FREE DATA TYPE 111", g);
        } else {
            // The kind word leads the data, and load_free_groups compares it with the mask to
            // detect a stream that is out of step. Groups of kind 10, 13 and 111 leave their
            // leading words to their own routines.
            const int word[1] = {kind};
            STOR04(1, 0, 0, word, 0);
            // The words of an MD-file array stay off a save made with a negative file number.
            if (!(kind == 12 && ISFILE < 0)) STOR04(g[5], g[3], g[4], {}, kind == 11 ? 1 : 2);
            if (traced(2) && IERR() >= 0) group_line("SAVED FREE CD OR MD", g);
        }
        if (IERR() < 0) return -1;
        imask += length;
    }
    return 0;
}

}  // namespace

// Saves one record; MARK[0] selects what goes into it. Zero stores the free-data groups of the
// mask, a positive value an element type, and a negative one is looked up in CD array 11. Code -2
// returns with no record ended, while other failures still write the end blocks. A negative ISFILE
// has the size |ISFILE| as file number and keeps MD words off the record.
void SAVE04(int ISFILE, std::span<const int> MARK, int NMASK, std::span<const int> MASK) {
    if (IERR() < 0) return;
    const int mark1 = MARK[0];
    const int file = std::abs(ISFILE);
    if (traced(1)) {
        save04_entry_line(ISFILE, MARK, NMASK, MASK);
        PRINT_TIME_USED(save_timing.clock, save_timing.cpu, save_timing.channel, 2);
    }
    int code = 0;
    int imask = 0;
    bool ignored = false;
    // All arguments are tested before SADM04 touches the buffers. The element type must lie within
    // NELTYP in either sign.
    if (file < 1 || file > SAFE.NSF || NMASK < 1 || NMASK > save_block::MAX_MASK ||
        MASK.size() < static_cast<std::size_t>(std::max(NMASK, 0)) || (mark1 != 0 && std::abs(mark1) > SAFE.NELTYP)) {
        code = -2;
    } else {
        SADM04(file);
        if (IERR() < 0) code = -2;
    }
    if (code == 0) {
        SCON04(MARK, NMASK, MASK);
        // Only a refused mask keeps -2, as then SCON04 has written nothing. A failed write becomes
        // -1, and the record is still ended below.
        if (IERR() < 0) code = IERR() == -2 ? -2 : -1;
    }
    if (code == 0) {
        if (mark1 == 0) {
            code = save_free_groups(ISFILE, NMASK, MASK, imask);
        } else if (mark1 > 0) {
            STYP04(mark1, NMASK, MASK, ISFILE);
            if (IERR() < 0) code = -3;
        } else {
            // The table in array 11 has NWTYPE words per type and the first one is wanted: with
            // NWTYPE = 20 and a mark of -3 the position is 20 * 2 + 1 = 41.
            const int entry = ICDR00(11, SAFE.NWTYPE * (-mark1 - 1) + 1);
            if (IERR() < 0) {
                code = -1;
            } else if (entry < 0) {
                // A negative entry names another element type, which is stored in place of the
                // marked one; it must lie within NELTYP as well.
                if (-entry > SAFE.NELTYP) code = -4;
                else {
                    STYP04(-entry, NMASK, MASK, ISFILE);
                    if (IERR() < 0) code = -3;
                }
            } else if (entry > 0) {
                // The table does not say where the n subelement types of such an entry are listed.
                code = -3;
            } else {
                // A zero entry is only a warning: IERR becomes 1 and code stays 0, so the record
                // is closed with its control block but no data.
                IERR() = 1;
                vur::print_empty(3);
                vur::print("(A)", " *** WARNING FROM SAVE04 ***");
                vur::print("(5X,A,I3)", "ERROR FLAG =", 1);
                vur::print("(5X,A)", "THIS CALL ON SAVE04 IGNORED");
                save04_entry_line(ISFILE, MARK, NMASK, MASK);
                ignored = true;
            }
        }
    }
    if (code != 0) {
        IERR() = code;
        save_error_report("SAVE04", code);
        save04_entry_line(ISFILE, MARK, NMASK, MASK);
        vur::print("(5X,A,I4)", "IMASK=", imask);
        // With -2 there is no record to close, so end blocks here would be written after nothing.
        if (code == -2) return;
        // The end-block routines return at once while IERR is negative, so it is cleared for them
        // and set again afterwards.
        IERR() = 0;
    }
    // The record is ended also after a failure or an ignored call, so that the file stays readable.
    const int kept = IERR();
    // The warning value is put aside so that afterwards a nonzero IERR can only come from ending
    // the record.
    if (kept > 0) IERR() = 0;
    end_record(file);
    if (IERR() == 0 && kept > 0) IERR() = kept;
    // A failure while ending the record takes precedence over the earlier code.
    if (code != 0) IERR() = IERR() < 0 ? IERR() : code;
    if (ignored) return;
    if (SAFE.IPSWSA >= 0) {
        if (traced(1)) {
            vur::print("(5X,A)", "LEAVING SAVE04");
            PRINT_TIME_USED(save_timing.clock, save_timing.cpu, save_timing.channel, 3);
        }
        vur::print("(5X,A,I6,A,I6)", "FINISHED SAVING OF RECORD WITH MARK(1)=", mark1, " MARK(2)=", MARK[1]);
        if (IERR() < 0) vur::print("(5X,A)", "RECORD IS IN ERROR");
    }
}

namespace {

// The arguments of ADDF04 as they were at entry. IAFREE and LDSTOP are overwritten during the
// load, and error reports still have to show the incoming values. The spans refer to the caller's
// words.
struct LoadCall {
    int IFLAG, NPMARK, NNMARK, IAF, IFILE, IARR, IAFREE, LDSTOP;
    std::span<const int> MPMARK, MNMARK;
};

void addf04_entry_lines(const LoadCall& c) {
    vur::print("(A,I4,A,I4,A,I4,A,I4,A,I8,A,I4,A,I4)", "  ENTERING ADDF04 : IFLAG=", c.IFLAG, " IARR=", c.IARR, " IFILE=",
               c.IFILE, " IAF=", c.IAF, " IAFREE=", c.IAFREE, " NPMARK=", 2 * c.NPMARK, " NNMARK=", 2 * c.NNMARK);
    vur::print("(A,I8)", "  -LDSTOP", c.LDSTOP);
    // The counts are in pairs, hence the factor 2. They may not have been checked yet, so the
    // spans limit what is printed.
    const std::size_t np = std::min<std::size_t>(c.MPMARK.size(), static_cast<std::size_t>(std::max(0, 2 * c.NPMARK)));
    const std::size_t nn = std::min<std::size_t>(c.MNMARK.size(), static_cast<std::size_t>(std::max(0, 2 * c.NNMARK)));
    vur::print("(A)", " MPMARK=");
    if (np > 0) vur::print("(10I8)", c.MPMARK.first(np));
    vur::print("(A)", " MNMARK=");
    if (nn > 0) vur::print("(10I8)", c.MNMARK.first(nn));
}

// Ends a load: sets IERR, reports the code and repeats the entry values so that the faulty call
// can be recognised.
void addf04_error(const LoadCall& c, int code) {
    IERR() = code;
    save_error_report("ADDF04", code);
    addf04_entry_lines(c);
}

// Each pair holds two mark components and 0 matches anything: (5, 0) accepts the mark (5, 12), and
// (0, 0) accepts every mark. A count of 0 gives false, so an empty exclusion list excludes
// nothing.
bool pair_matches(std::span<const int> pairs, int count, std::span<const int> mark) {
    for (int j = 0; j < count; ++j) {
        const int a = pairs[static_cast<std::size_t>(2 * j)], b = pairs[static_cast<std::size_t>(2 * j + 1)];
        if ((a == 0 || a == mark[0]) && (b == 0 || b == mark[1])) return true;
    }
    return false;
}

// Loads the free-data groups of the current record; returns 0 or a negative status.
int load_free_groups(const LoadCall& c, int mode, int target) {
    SaveFileStateBlock& s = SAVE_FILE_STATE;
    const int iarr = std::abs(c.IARR);
    const SaveLoaderCallees& call = SAVE_LOADER_CALLEES;
    // The mask is that of the control block last read into SAVE_FILE_STATE, so LCON04 must have
    // accepted the record before this runs.
    for (int h = 1; h <= s.NMASK - 3;) {
        const int kind = s.MASK(h);
        const int length = free_group_length(kind);
        if (length == 0 || h + length - 1 > s.NMASK) return -3;
        std::array<int, 6> item{};
        // The group is copied so that its location words can be replaced by the new ones while the
        // mask stays as read.
        for (int k = 0; k < length; ++k) item[static_cast<std::size_t>(k)] = s.MASK(h + k);
        const char* text = "LOADED FREE CD OR MD";
        if (kind == 111) {
            int ipa = 0, nwa = 0;
            call.LCMD09(item[3], 1, ipa, nwa, mode);
            item[4] = ipa;
            item[5] = nwa;
            text = "LOADED FREE DATA TYPE 111";
        } else if (kind == 10) {
            // The file is handed over as a copy because LSPM04 can change it, and later groups
            // must still start from target.
            int ia = 0, ip = 0, f = target;
            call.LSPM04(ia, ip, f);
            item[3] = ia;
            item[4] = ip;
            text = "LOADED FREE SUPERMATRIX";
        } else if (kind == 13) {
            call.LMAC04(mode);
            text = "LOADED FREE DATA TYPE 111";
        } else {
            // In the restore modes MD words are not loaded, so a group of this kind is refused
            // before the stream is read.
            if (kind == 12 && mode < 0) {
                vur::print("(A)", " *** ERROR IN CODE ADDF04, SAVE FILE CONTAINS MD DATA");
                vur::print("(A,I5,A,I5,A,I5)", " IDATYP=", kind, " IFIL=", c.IFILE, " IFLAG=", mode);
                addf04_entry_lines(c);
                return -3;
            }
            int word[1] = {0};
            call.LOAD04(1, 0, 0, std::span<int>(word, 1), 0);
            if (IERR() < 0) return IERR();
            if (word[0] != kind) return -3;
            const int n = item[5];
            if (kind == 11) {
                // CD data goes to array iarr, not to the array it was saved from; the item then
                // records the new array and pointer.
                const int ptr = IACD03(iarr, n);
                if (IERR() >= 0) call.LOAD04(n, iarr, ptr, {}, 1);
                item[3] = iarr;
                item[4] = ptr;
            } else {
                // IAMD03 takes the file by reference, so the item records f as it stands after the
                // call rather than target.
                int f = target;
                const int ptr = IAMD03(f, n);
                if (IERR() >= 0) call.LOAD04(n, f, ptr, {}, 2);
                item[3] = f;
                item[4] = ptr;
            }
        }
        if (IERR() < 0) return IERR();
        if (traced(3)) group_line(text, std::span<const int>(item.data(), static_cast<std::size_t>(length)));
        // A positive IARR also receives the updated group, after the data just loaded. For 100
        // words of kind 11 placed at 1 to 100, the six item words follow at 101 if space is given
        // out in sequence. With a negative IARR the data is loaded but no item is listed.
        if (c.IARR > 0) {
            int p = IACD03(c.IARR, length);
            if (IERR() >= 0) NCDW01(c.IARR, p, length, std::span<const int>(item.data(), static_cast<std::size_t>(length)));
            if (IERR() < 0) return IERR();
        }
        h += length;
    }
    return 0;
}

}  // namespace

// Loads the chosen records. A positive IFLAG adds them to the data base, a negative one restores
// in mode -4 or -3. A record that fails is counted and skipped, while errors of the file itself or
// of the library end the load through addf04_error.
void ADDF04(int IFLAG, int NPMARK, std::span<const int> MPMARK, int NNMARK, std::span<const int> MNMARK, int IAF,
            int IFILE, int IAREA, int IARR, int& IAFREE, int& LDSTOP) {
    if (IERR() < 0) return;
    (void)IAREA;  // the element-type loader of this library takes no area argument
    // The initialisers follow the member order of LoadCall, in which IAF comes before IFILE and
    // IARR.
    LoadCall c{IFLAG, NPMARK, NNMARK, IAF, IFILE, IARR, IAFREE, LDSTOP, MPMARK, MNMARK};
    if (traced(1)) addf04_entry_lines(c);
    int mode = 1;
    int target = std::abs(IFILE);
    if (IFLAG < 0) {
        // LDSTOP has to be read here, before it is cleared for its second use as the result.
        mode = LDSTOP < 0 ? -4 : -3;
        // Only mode -3 moves the target file up by four, and the test against NMDF below is made
        // with the moved number.
        if (mode == -3) target += 4;
    }
    LDSTOP = 0;
    const int file = std::abs(IFLAG);
    if (file < 1 || file > SAFE.NSF || NPMARK <= 0 || NNMARK < 0 || IARR == 0 || std::abs(IARR) > SAFE.NCDA ||
        IAF > SAFE.NCDA || IAF == std::abs(IARR) || target > SAFE.NMDF ||
        MPMARK.size() < 2 * static_cast<std::size_t>(NPMARK) || MNMARK.size() < 2 * static_cast<std::size_t>(NNMARK)) {
        return addf04_error(c, -2);
    }
    // The free position at the start is taken before anything is loaded; the word count at the end
    // is measured from it.
    if (IARR > 0) IAFREE = IACD03(IARR, 0);
    SADM04(file);
    TPRW04(file);
    if (IERR() < 0) return addf04_error(c, -1);
    const SaveLoaderCallees& call = SAVE_LOADER_CALLEES;
    int loaded = 0, ignored = 0, in_error = 0;
    std::array<int, 2> mark{0, 0};
    int icon = 0;
    call.LCON04(icon, mark);
    // Reports a bad record and clears a negative IERR, since the routines that read the next
    // control block would otherwise do nothing.
    auto record_in_error = [&]() {
        vur::print_empty(3);
        vur::print("(A)", " *** WARNING FROM ADDF04 ***");
        vur::print("(5X,A,I5)", "ERROR FLAG =", IERR());
        vur::print("(5X,A,2I8)", "ERROR WHEN PROCESSING RECORD WITH ID. MARK", mark[0], mark[1]);
        ++in_error;
        if (IERR() < 0) IERR() = 0;
    };
    while (true) {
        if (IERR() < 0) return addf04_error(c, -1);
        // After LCON04 both values end the walk normally; an error in IERR has already been dealt
        // with above.
        if (icon == 1 || icon == -1) break;
        // The unusable record is counted, but mark is still tested below, and the walk goes on
        // from there.
        if (icon < -1) record_in_error();
        if (in_error > MAX_RECORDS_IN_ERROR) return addf04_error(c, -6);
        // Exclusion wins: a mark matched by both lists is ignored.
        const bool accepted = pair_matches(MPMARK, NPMARK, mark) && !pair_matches(MNMARK, NNMARK, mark);
        if (!accepted) {
            if (traced(2)) vur::print("(5X,A,2I8,A)", "SAVE RECORD WITH ID. MARK", mark[0], mark[1], " IGNORED");
            ++ignored;
            // Before the call icon tells LCON04 how the last record was left: 0 when it was
            // loaded, 1 or 2 when it was not. On return the same variable carries the result.
            icon = 1;
            call.LCON04(icon, mark);
            continue;
        }
        if (traced(2)) vur::print("(5X,A,2I8,A)", "SAVE RECORD WITH ID. MARK", mark[0], mark[1], " ACCEPTED");
        int status = 0;
        int next = 0;
        if (mark[0] == 0) {
            status = load_free_groups(c, mode, target);
            next = 1;
        } else {
            std::array<int, 2> files{target, 0};
            call.LTYP04(mark[0], IAF, files, mode);
            status = IERR() < 0 ? IERR() : 0;
            // A failure of the loader itself or a record that disagrees with the library ends the load.
            if (status == -1 || status <= -8) return addf04_error(c, -1);
            // Statuses -2 to -7 concern this record only. Of these, -2 is passed on to LCON04 as 2
            // and the others as 1.
            next = status == -2 ? 2 : 1;
        }
        if (status != 0) {
            // A status found without an error flag, such as a mask mismatch, is put into IERR so
            // that the warning shows it; record_in_error then clears it.
            if (IERR() >= 0) IERR() = status;
            record_in_error();
            if (in_error > MAX_RECORDS_IN_ERROR) return addf04_error(c, -6);
            icon = next;
        } else {
            if (traced(2)) vur::print("(5X,A,2I8,A)", "SAVE RECORD WITH ID. MARK", mark[0], mark[1], " LOADED");
            ++loaded;
            icon = 0;
        }
        call.LCON04(icon, mark);
    }
    // The file is moved back one block, the same step end_record makes after saving.
    TPMB04(file);
    if (IERR() < 0) return addf04_error(c, -1);
    // The result is the growth of the array: a free position of 101 before and 351 after gives 250
    // words.
    if (IARR > 0) LDSTOP = IACD03(IARR, 0) - IAFREE;
    vur::print("(5X,A,I4)", "FINISHED LOADING OF FILE", file);
    vur::print("(5X,A,I8)", "NO. OF RECORDS LOADED   :", loaded);
    vur::print("(5X,A,I8)", "NO. OF RECORDS IGNORED  :", ignored);
    vur::print("(5X,A,I8)", "NO. OF RECORDS IN ERROR :", in_error);
    if (traced(1)) vur::print("(A,I8,A,I8)", "  LEAVING ADDF04 : IPFREE=", IAFREE, " NFREE=", LDSTOP);
}
