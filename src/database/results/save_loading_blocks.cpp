// Loading save records: finding the next control block and taking the record's data stream out
// of its data blocks, one block ahead.
#include <algorithm>
#include <cstdlib>

#include "database/results/save_blocks.hpp"
#include "database/results/save_file_state.hpp"
#include "database/results/save_loaders.hpp"
#include "database/results/save_storing.hpp"
#include "database/vur/cd_arrays.hpp"
#include "database/vur/control_block.hpp"
#include "database/vur/md_transfers.hpp"
#include "database/vur/pool_flush.hpp"
#include "database/vur/vur_report.hpp"
#include "database/vur/word_transfers.hpp"

namespace {

int& IERR() { return SAFE.IERR; }
bool traced(int level) { return SAFE.IPSWSA >= level; }

// LCON04 leaves through here unless IERR was negative on entry, so the first data block LOAD04
// meets after a control block is expected to carry number 1.
void lcon04_leaving(int code, std::span<const int> MARK) {
    SAVE_FILE_STATE.NDBR = 1;
    if (traced(3)) vur::print("(5X,A,I3,A,2I10)", "LEAVING LCON04 : ICON =", code, " MARK =", MARK[0], MARK[1]);
}

void lcon04_warning(int code) {
    vur::print_empty(3);
    vur::print("(A)", " *** WARNING FROM LCON04 ***");
    vur::print("(5X,A,I3)", "ERROR FLAG =", code);
}

void load04_entering(int NW, int IF, int IP, int ISTYP) {
    vur::print("(5X,A,I5,A,I3,A,I8,A,I3)", "ENTERING LOAD04 : NW=", NW, " IF=", IF, " IP=", IP, " ISTYP=", ISTYP);
}

void load04_leaving() {
    if (traced(3)) vur::print("(5X,A)", "LEAVING LOAD04");
    PRINT_SAVE_FILE_STATE(0);
}

}  // namespace

void save_limit_error(const char* TABLE, long long LIMIT) {
    vur::print("(A,A,A,I0)", " *** ERROR: ", TABLE, " exceeds its limit of ", LIMIT);
}

// A request for 0 words yields the allocation pointer without taking space. When it fails the
// result is 0 and IERR stays negative, so a room of 0 can also mean an error.
int cd_array_room(int IA) {
    const int p = IACD03(IA, 0);
    return IERR() < 0 ? 0 : CD_FREE_WORDS(IA, std::max(p, 1));
}

void LCON04(int& ICON, std::span<int> MARK) {
    if (IERR() < 0) return;
    SaveFileStateBlock& s = SAVE_FILE_STATE;
    if (traced(3)) vur::print("(5X,A,I3)", "ENTERING LCON04 : ICON =", ICON);
    int code = 0;
    if (ICON > 2 || MARK.size() < 2) {
        IERR() = -1;
        save_error_report("LCON04", -1);
        lcon04_leaving(0, MARK.size() >= 2 ? MARK : std::span<int>());
        ICON = 0;
        return;
    }
    // Counts end blocks in a row: other blocks set it back to 0, and at 2 the search stops with
    // code 1. For ICON 2 an end block already in hand counts as the first.
    int dummies = 0;
    int b = 1;
    bool in_hand = false;  // a control block in the current buffer is taken without reading
    if (ICON == 2) {
        const int kind = save_buffer(s.IPOBUF)[0];
        if (kind == save_block::CONTROL) {
            in_hand = true;
            b = s.IPOBUF;
        } else if (kind == save_block::END) {
            dummies = 1;
        }
    }
    while (true) {
        if (!in_hand) {
            s.IPOBUF = b;
            PRINT_SAVE_FILE_STATE(2);
            std::span<int> block = save_buffer(b);
            TPRD04(s.ISFILE, block);
            if (IERR() >= 0) ICHK04(s.ISFILE);
            // Statuses -1 and -2 stay an error: IERR becomes -1 while code keeps its earlier
            // value, so ICON alone does not show the failure. A lower status is taken as the end
            // of the file, with IERR cleared and code -1.
            if (IERR() < 0) {
                const int status = IERR();
                if (status == -1 || status == -2) {
                    IERR() = -1;
                    save_error_report("LCON04", -1);
                } else {
                    lcon04_warning(-1);
                    vur::print_empty(1);
                    vur::print("(5X,A)", "ERROR INTERPRETED AS END OF SAVE FILE");
                    IERR() = 0;
                    code = -1;
                }
                break;
            }
        }
        in_hand = false;
        std::span<int> block = save_buffer(b);
        const int kind = block[0];
        if (kind == save_block::END) {
            if (++dummies == 2) {
                code = 1;
                break;
            }
            continue;
        }
        if (kind == save_block::CONTROL) {
            MARK[0] = block[1];
            MARK[1] = block[2];
            const int nmask = block[3];
            // The mask must fit in the block behind the 3 header words and NMASK itself: with NWSR
            // 64, at most 60 mask words pass.
            if (nmask >= 1 && nmask <= save_block::MAX_MASK && nmask + 4 <= s.NWSR) {
                s.NMASK = nmask;
                for (int k = 1; k <= nmask; ++k) s.MASK(k) = block[static_cast<std::size_t>(3 + k)];
                break;
            }
            // The data blocks of a record with a bad mask are stepped over with it.
            ICON = 1;
            code = -4;
            lcon04_warning(code);
            dummies = 0;
            continue;
        }
        dummies = 0;
        if (kind == save_block::DATA) {
            // Data blocks pass silently while the rest of a record is skipped, or when they hold
            // no words. Otherwise a filled one is an anomaly, since a new record was expected, and
            // code -2 stays unless a later block changes it.
            if (ICON >= 1 || block[2] < 1) continue;
            code = -2;
        } else if (kind == 3) {
            continue;
        } else {
            code = -3;
        }
        lcon04_warning(code);
    }
    lcon04_leaving(code, MARK);
    ICON = code;
}

void LOAD04(int NW, int IF, int IP, std::span<int> ARRAY, int ISTYP) {
    if (IERR() < 0) {
        PRINT_SAVE_FILE_STATE(0);
        return;
    }
    SaveFileStateBlock& s = SAVE_FILE_STATE;
    if (traced(3)) load04_entering(NW, IF, IP, ISTYP);
    s.NWREM = NW;
    if (NW < 1) return load04_leaving();
    long k = 1;
    int position = IP;
    int mode = ISTYP < 0 ? 0 : ISTYP;
    int factor = 1;
    auto fail = [&](int code) {
        IERR() = code;
        save_error_report("LOAD04", code);
        load04_entering(NW, IF, IP, ISTYP);
        const int kept = SAFE.IPSWSA;
        SAFE.IPSWSA = 4;
        PRINT_SAVE_FILE_STATE(-1);
        SAFE.IPSWSA = kept;
        load04_leaving();
    };
    if (mode > 2) return fail(-3);
    if (mode == 0 && ARRAY.size() < static_cast<std::size_t>(NW)) {
        save_limit_error("ARRAY", static_cast<long long>(ARRAY.size()));
        return fail(-1);
    }
    if (mode == 2) {
        factor = MDPR02(IF);
        if (IERR() < 0 || factor < 1) return fail(-1);
        const long long words = static_cast<long long>(factor) * NW;
        if (words > 2147483647LL) return fail(-1);
        // From here NWREM and position count 4-byte words, not values: with factor 2, NW 10 and IP
        // 5 give 20 words from position 9.
        s.NWREM = static_cast<int>(words);
        position = factor * (IP - 1) + 1;
        if (NWSI02(IF) < 0) {
            // Files that take only whole-sector transfers are staged and written at the end.
            if (NW > SAFE.MAXSUB * SAFE.MAXSUB || words > save_staging_words()) return fail(-2);
            // k now walks the staging area, while position stays at the start for the single
            // MAWS02 at the end.
            k = s.IPAID;
            mode = 3;
        }
    }
    const int staged_from = position;
    // After LCON04 the current buffer holds a control block, and the loop then moves on to the
    // first data block. An end block here means the record has no more data.
    const int kind = save_buffer(s.IPOBUF)[0];
    if (kind != save_block::CONTROL && kind != save_block::DATA) return fail(-3);
    while (true) {
        std::span<int> current = save_buffer(s.IPOBUF);
        int available = 0;
        if (current[0] == save_block::DATA) {
            if (current[2] < 0 || current[2] > s.NWSR - s.NWBLKH) {
                save_limit_error("NDWR", s.NWSR - s.NWBLKH);
                return fail(-1);
            }
            // Words not yet taken from this block. With the buffer starting at word 1, 10 data
            // words and IPPBUF at 10, this is 1 + 10 + 3 - 10 = 4.
            available = s.IPBUF(s.IPOBUF) + current[2] + s.NWBLKH - s.IPPBUF;
            if (available < 0) return fail(-1);
        }
        const int n = std::min(available, s.NWREM);
        const int other = 3 - s.IPOBUF;
        // Reads ahead only if this block cannot meet the request, so a normal return leaves no
        // read open. The other buffer is filled while the words of this one are copied, and it
        // must not be examined before ICHK04 below.
        if (current[0] == save_block::CONTROL || s.NWREM > available) {
            PRINT_SAVE_FILE_STATE(2);
            TPRD04(s.ISFILE, save_buffer(other));
            if (IERR() < 0) return fail(-1);
        }
        if (n > 0) {
            const std::span<int> words(SAVE_LAYER_WORK_ARRAY.at(s.IPPBUF, n), static_cast<std::size_t>(n));
            switch (mode) {
                case 0: std::copy(words.begin(), words.end(), ARRAY.begin() + (k - 1)); break;
                // Only k is advanced in this loop, so CD arrays and MD-files rely on the transfer
                // routine to move position on through its reference from block to block.
                case 1: NCDW01(IF, position, n, words); break;
                case 2: MAWS02(IF, position, n, words); break;
                default: std::copy(words.begin(), words.end(), SAVE_LAYER_WORK_ARRAY.at(k, n)); break;
            }
            if (IERR() < 0) return fail(-1);
            k += n;
            s.IPPBUF += n;
            s.NWREM -= n;
        }
        // The rest of the block stays in the buffer with IPPBUF at its next word, so the following
        // call continues the stream there.
        if (s.NWREM == 0) {
            if (mode == 3) {
                const int words = factor * NW;
                int at = staged_from;
                MAWS02(IF, at, words,
                       std::span<const int>(SAVE_LAYER_WORK_ARRAY.at(s.IPAID, words), static_cast<std::size_t>(words)));
                if (IERR() >= 0) ICHK02(IF);
                if (IERR() < 0) return fail(-1);
            }
            return load04_leaving();
        }
        ICHK04(s.ISFILE);
        if (IERR() < 0) return fail(-1);
        // The buffers are switched before the checks, so a block that ends the record early
        // becomes the current one, and LCON04 with ICON 2 can start from it.
        s.IPOBUF = other;
        s.IPPBUF = s.IPBUF(other) + s.NWBLKH;
        const std::span<int> next = save_buffer(other);
        if (next[0] != save_block::DATA) return fail(-3);
        if (next[1] != s.NDBR) return fail(-4);
        ++s.NDBR;
    }
}
