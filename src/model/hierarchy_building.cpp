// Building the superelement hierarchy records in the model database.
#include "model/hierarchy_building.hpp"

#include <algorithm>
#include <array>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "database/results/data_groups.hpp"
#include "database/results/pointer_tables.hpp"
#include "database/results/record_extenders.hpp"
#include "database/results/record_readers.hpp"
#include "database/results/record_writers.hpp"
#include "database/results/superelement_directory.hpp"
#include "model/hierarchy.hpp"
#include "numerics/integer_vectors.hpp"
#include "model/model_files.hpp"
#include "runtime/listing_messages.hpp"
#include "runtime/message_module.hpp"

namespace {

constexpr int GELMNT2_WORDS = 18;
// Ends a sequential scan even if the results layer does not report the end of the data.
constexpr int RECORD_WALK_LIMIT = 100000000;

// A failure message with a number after it (severity -1).
void fail_with(std::string_view text, int value) {
    MSGPUT(text);
    MSG_ADD_INT(1, value);
    MSGUSE(-1);
}
// A failure message with the status in its "$" field (severity -1).
void fail_field(std::string_view text, int value) {
    MSGPUT(text);
    MSG_FIELD_INT(value);
    MSGUSE(-1);
}

int select_reference(int ref) {
    int r = ref, ierr = 0;
    CSEL73(r, ierr);
    return ierr;
}

int record_count(std::string_view name) {
    int nrec = 0, nref = 0, st = 0;
    std::array<int, 3> maxref{};
    GNRC73(name, nrec, maxref, nref, st);
    // A failed count reads as 0, so callers treat it like an absent data group.
    return st == 0 ? nrec : 0;
}

// Reads the next "GELMNT2" record of the selected data (after a rewind).
int next_gelmnt2(std::array<float, GELMNT2_WORDS>& buf) {
    tuvel::FText<8> name("GELMNT2");
    int nw = 0, nwmax = GELMNT2_WORDS, st = 0;
    GREC73(name, nw, buf, nwmax, st);
    return st == 7304 ? 0 : st;
}
int word(const std::array<float, GELMNT2_WORDS>& buf, int k) { return NEAREST_INTEGER(buf[static_cast<std::size_t>(k - 1)]); }

// One child superelement waiting in QIFHIR's queue; its hierarchy index is fixed when it is
// queued, before its own data are read.
struct Pending {
    int parent = 0;
    int index = 0;
    int type = 0;
    int depth = 0;   // levels below the top
};

}  // namespace

// Writes the "HIERARCH" record of IHA from the "IDENT" and "GELMNT2" data selected under that
// reference, numbering its children from NEXT upwards. The caller must raise its next free index
// by NCHILD. IERR is -1 on failure, and 1, with nothing written, for level 1 data under IHA 0.
void CREHIR(int IPAR, int IHA, int NEXT, int& NCHILD, int NBUF, std::span<float> RBUF, int& IERR) {
    IERR = 0;
    NCHILD = 0;
    const int nbuf = std::min<int>(NBUF, static_cast<int>(RBUF.size()));
    const auto too_small = [&] {
        MSGPUT("ERROR FROM CREHIR, SIZE OF RBUF TOO SMALL.");
        MSGUSE(-1);
        IERR = -1;
    };
    if (nbuf < 8) return too_small();
    int st = 0;
    RSEL73(st);
    st = select_reference(IHA);
    if (st != 0) return fail_field("ERROR FROM CSEL73, IERR= $$$$$", st), void(IERR = -1);
    REWIND_DATA_GROUP("IDENT", 0, st);
    std::array<float, 5> ident{};
    tuvel::FText<8> name("IDENT");
    int nw = 0, nwmax = 5;
    if (st == 0) GREC73(name, nw, ident, nwmax, st);
    if (st != 0 && st != 7304) return fail_field("ERROR FROM GREC73, IERR= $$$$$", st), void(IERR = -1);
    const int level = NEAREST_INTEGER(ident[1]);
    const int type = NEAREST_INTEGER(ident[2]);
    int n = 0;
    if (level == 1 && IHA == 0) {
        IERR = 1;
        return;
    }
    // Superelement references count as children from level 2 up; a level 1 record keeps n = 0 and
    // is 8 words long.
    if (level >= 2) {
        int nref = 0;
        std::array<int, 3> maxref{};
        GNRC73("GELMNT2", n, maxref, nref, st);
        if (st != 0) return fail_field("ERROR FROM GNRC73, IERR= $$$$$", st), void(IERR = -1);
        if (nbuf < n + 8) return too_small();
    }
    // IHA 0 selects the data to read, but the record calls that superelement index 1.
    const int iha = std::max(IHA, 1);
    std::fill(RBUF.begin(), RBUF.begin() + (n + 8), 0.0f);
    RBUF[0] = static_cast<float>(n + 8);
    RBUF[1] = static_cast<float>(iha);
    RBUF[2] = static_cast<float>(type);
    // Occurrence 0 marks the record as not yet numbered; UPDATE_OCCURRENCE_INDEX fills in such a
    // record and leaves a positive value alone.
    RBUF[3] = 0.0f;
    RBUF[4] = static_cast<float>(level);
    // The transformation reference equals the index itself, the key under which CREHSU writes
    // "HSUPTRAN".
    RBUF[5] = static_cast<float>(iha);
    RBUF[6] = static_cast<float>(IPAR);
    RBUF[7] = static_cast<float>(n);
    // With NEXT = 5 and n = 3, words 9 to 11 become 5, 6 and 7. QIFHIR queues the children under
    // the same numbers, so both formulas must stay alike.
    for (int i = 1; i <= n; ++i) RBUF[static_cast<std::size_t>(7 + i)] = static_cast<float>(NEXT + i - 1);

    st = select_reference(1);
    if (st != 0) return fail_field("ERROR FROM CSEL73, IERR= $$$$$", st), void(IERR = -1);
    int nwm = n + 8;
    PRES73("HIERARCH", n + 8, RBUF.first(static_cast<std::size_t>(n + 8)), nwm, st);
    if (st < 0 || st == 7307) return fail_field("ERROR FROM PRES73, IERR= $$$$$", st), void(IERR = -1);
    PSEL73(1, st);
    if (st < 0) return fail_field("ERROR FROM PSEL73, IERR= $$$$$", st), void(IERR = -1);
    st = select_reference(iha);
    if (st != 0) return fail_field("ERROR FROM CSEL73, IERR= $$$$$", st), void(IERR = -1);
    NCHILD = n;
}

// Writes the "HSUPTRAN" record of IHA by finding entry IPOS in the parent's "GELMNT2" data and
// widening its 3 x 4 matrix to 4 x 4. IERR is -1 until the last step, so an early return reports
// failure. On success IHA's data are selected, which QIFHIR relies on when it rewinds "GELMNT2" to
// queue the children.
void CREHSU(int IPAR, int IHA, int ITYPE, int IPOS, int& IERR) {
    IERR = -1;
    if (select_reference(IPAR == 1 ? 0 : IPAR) != 0) return;
    int st = 0;
    REWIND_DATA_GROUP("GELMNT2", 0, st);
    if (st != 0) return;
    std::array<float, GELMNT2_WORDS> g{};
    bool found = false;
    for (int hops = 0; hops < RECORD_WALK_LIMIT && !found; ++hops) {
        st = next_gelmnt2(g);
        if (st != 0) return fail_field("ERROR FROM GREC73, IERR= $$$$$", st);
        const int pos = word(g, 2);
        // The scan relies on ascending positions in word 2: a smaller one is passed over, a larger
        // one means IPOS is absent.
        if (pos < IPOS) continue;
        if (pos > IPOS) return;
        if (word(g, 4) != ITYPE) {
            MSGPUT("ERROR FROM CREHSU");
            return;
        }
        found = true;
    }
    if (!found) return;
    std::array<float, 18> h{};
    h[0] = 18.0f;
    h[1] = static_cast<float>(IHA);
    for (int c = 0; c < 4; ++c) {
        // Column c moves from g[5 + 3c] to h[2 + 4c]; for c = 3 that is g[14] to g[16] into h[14]
        // to h[16]. The added fourth row is 0, 0, 0, 1.
        for (int r = 0; r < 3; ++r) h[static_cast<std::size_t>(2 + 4 * c + r)] = g[static_cast<std::size_t>(5 + 3 * c + r)];
        h[static_cast<std::size_t>(2 + 4 * c + 3)] = c == 3 ? 1.0f : 0.0f;
    }
    int ref = 0;
    CSEL73(ref, st);
    if (st != 0) return;
    int nwm = 18;
    PRES73("HSUPTRAN", 18, h, nwm, st);
    if (st < 0 || st == 7307) return;
    PSEL73(ref, st);
    if (st < 0) return;
    st = select_reference(IHA);
    if (st != 0) return fail_field("ERROR FROM CSEL73, IERR= $$$$$", st);
    IERR = 0;
}

// Stores the transformation of IHA up to the top, index 1, as "RSUPTRAN". CONDITION "IFDATA" skips
// an occurrence without data, "IFEMPTY" one with data, and other texts skip neither. A record
// already there is kept.
void CREATE_RSUPTRAN(int IHA, tuvel::TextIn CONDITION, int& IERR) {
    IERR = 0;
    int st = select_reference(IHA);
    // 7345 counts as an occurrence without data, not as a failure.
    if (st != 0 && st != 7345) {
        IERR = -1;
        return;
    }
    const bool data = st == 0;
    const std::string_view cond = CONDITION.trimmed();
    if ((cond == "IFDATA" && !data) || (cond == "IFEMPTY" && data)) return;
    if (data && record_count("RSUPTRAN") > 0) return;
    tuvel::Table2<float, 4, 4> T;
    TRANSFORMATION_CHAIN(IHA, 1, T, st);
    if (st != 0) {
        IERR = -1;
        return;
    }
    // An occurrence without data first gets a four-word "IDENT" record, its level and type taken
    // from its "HIERARCH" record.
    if (!data) {
        RSEL73(st);
        HierarchRecord h;
        if (READ_HIERARCH_RECORD(IHA, h) != 0) {
            IERR = -1;
            return;
        }
        std::array<float, 4> ident{4.0f, static_cast<float>(h.level), static_cast<float>(h.type), 0.0f};
        int nwm = 4;
        PRES73("IDENT", 4, ident, nwm, st);
        if (st < 0) {
            IERR = -1;
            return;
        }
    }
    std::array<float, 18> r{};
    r[0] = 18.0f;
    r[1] = 1.0f;
    std::copy_n(T.data(), 16, r.begin() + 2);
    int nwm = 18;
    PRES73("RSUPTRAN", 18, r, nwm, st);
    if (st < 0) {
        IERR = -1;
        return;
    }
    PSEL73(IHA, st);
    if (st < 0) {
        IERR = -1;
        return;
    }
    RSEL73(st);
    if (st < 0) IERR = -1;
}

// Numbers IHA among the records of the same type: one more than the highest occurrence found in
// the others. With others at 1 and 2 it becomes 3; with none numbered, 1. An index already above 0
// is returned unchanged.
void UPDATE_OCCURRENCE_INDEX(int IHA, int& IOCC, int& IERR) {
    IOCC = 0;
    HierarchRecord own;
    IERR = READ_HIERARCH_RECORD(IHA, own);
    if (IERR != 0) return;
    if (own.occurrence > 0) {
        IOCC = own.occurrence;
        return;
    }
    REWIND_DATA_GROUP("HIERARCH", 0, IERR);
    if (IERR != 0) return;
    int highest = 0;
    std::vector<float> buf(HIERARCH_BUFFER_WORDS);
    for (int hops = 0;; ++hops) {
        if (hops >= RECORD_WALK_LIMIT) {
            IERR = -1;
            return;
        }
        tuvel::FText<8> name("HIERARCH");
        int nw = 0, nwmax = HIERARCH_BUFFER_WORDS, st = 0;
        GREC73(name, nw, buf, nwmax, st);
        if (st == 7303 || st == 7301 || st == 7302) break;
        if (st != 0 && st != 7304) {
            IERR = st;
            return;
        }
        if (nw < 4) continue;
        if (NEAREST_INTEGER(buf[1]) == IHA || NEAREST_INTEGER(buf[2]) != own.type) continue;
        highest = std::max(highest, NEAREST_INTEGER(buf[3]));
    }
    IOCC = highest + 1;
    // The record from word 4 to its end, word 4 replaced, so that the whole rest is written.
    const int ref[1] = {IHA};
    int nw = 0;
    // The scan has overwritten buf, so the record of IHA is read again. Here a nonzero status,
    // 7304 included, stops before the rewrite.
    GRES73("HIERARCH", nw, ref, 1, buf, HIERARCH_BUFFER_WORDS, IERR);
    if (IERR != 0) return;
    buf[3] = static_cast<float>(IOCC);
    // From word 4 to the end there are nw - 3 words: 8 for a record of 11.
    int nwmax = nw - 3;
    PREM73("HIERARCH", nw, ref, 1, 4, std::span<const float>(buf.data() + 3, static_cast<std::size_t>(nwmax)), nwmax,
           IERR);
}

// Reads the top superelement ITOP and works through its descendants breadth first: one of positive
// type has its file read, its "HIERARCH" and "HSUPTRAN" records written and its children queued.
// The "RSUPTRAN" records and, on request, the occurrence indices follow once the queue is empty.
// IERR is 0 on success, 1 when hierarchy records already exist, and -1 otherwise.
void QIFHIR(tuvel::TextIn TEXT1, tuvel::TextIn TEXT2, tuvel::TextIn UPDATE, tuvel::TextIn PREFIX, tuvel::TextIn FNAME,
            int ITOP, tuvel::TextIn LOADOPT, int MDFILE, int UNIT, int IPRINT, int& IERR) {
    (void)TEXT1;
    (void)TEXT2;
    IERR = -1;
    int st = 0;
    QIFREH(PREFIX, FNAME, ITOP, "FEM", LOADOPT, MDFILE, UNIT, IPRINT, st);
    if (st != 0) return fail_with("ERROR FROM TRANSFERRING SUPERELEMENT", ITOP);

    select_reference(1);
    if (record_count("HIERARCH") >= 1) {
        IERR = 1;
        return;
    }

    std::vector<float> buf(HIERARCH_BUFFER_WORDS);
    int nchild = 0;
    // The top is index 1 and its own parent, so its children start at 2.
    CREHIR(1, 1, 2, nchild, HIERARCH_BUFFER_WORDS, buf, st);
    if (st != 0) {
        MSGPUT("ERROR CREATING TOP LEVEL HIERARCH CARD");
        MSGUSE(-1);
        return;
    }
    std::deque<Pending> queue;
    for (int i = 1; i <= nchild; ++i) {
        std::array<float, GELMNT2_WORDS> g{};
        const int ref[1] = {i};
        int nw = 0;
        GRES73("GELMNT2", nw, ref, 1, g, GELMNT2_WORDS, st);
        if (st != 0 && st != 7304) return fail_with("ERROR FROM GREM73, IERR =", st);
        queue.push_back({1, i + 1, word(g, 4), 1});
    }
    // Indices 1 to 1 + nchild are taken: 3 children hold 2 to 4 and the next free one is 5.
    int next = 2 + nchild;

    int last_parent = -1, position = 0;
    while (!queue.empty()) {
        const Pending p = queue.front();
        queue.pop_front();
        // Siblings stand together in the queue, so the count restarts when the parent changes. It
        // must advance before the skip below, or the siblings after a child without a positive
        // type would look up the wrong "GELMNT2" entry in CREHSU.
        position = p.parent != last_parent ? 1 : position + 1;
        last_parent = p.parent;
        if (p.type <= 0) continue;
        // Bounds the descent when a type contains itself, directly or further down.
        if (p.depth > HIERARCHY_LEVEL_LIMIT) {
            runtime::write_limit_error("superelement hierarchy", HIERARCHY_LEVEL_LIMIT);
            return;
        }
        // The file comes first because CREHIR takes level, type and child count from the data it
        // brings in.
        QIFRET(PREFIX, p.index, p.type, "FEM", MDFILE, UNIT, IPRINT, st);
        if (st != 0) return fail_with("ERROR FROM READING SUPERELEMENT", p.type);
        int n = 0;
        CREHIR(p.parent, p.index, next, n, HIERARCH_BUFFER_WORDS, buf, st);
        if (st == 0) CREHSU(p.parent, p.index, p.type, position, st);
        if (st != 0) return fail_with("ERROR FROM TRANSFERRING SUPERELEMENT", ITOP);
        if (n > 0) {
            REWIND_DATA_GROUP("GELMNT2", 0, st);
            if (st != 0) return fail_with("ERROR FROM TRANSFERRING SUPERELEMENT", ITOP);
            for (int i = 1; i <= n; ++i) {
                std::array<float, GELMNT2_WORDS> g{};
                // The reading goes on from the last match without a rewind, so the records must
                // come in ascending order of word 2.
                for (int hops = 0;; ++hops) {
                    st = hops < RECORD_WALK_LIMIT ? next_gelmnt2(g) : -1;
                    if (st != 0) return fail_with("ERROR FROM GREM73, IERR =", st);
                    if (word(g, 2) == i) break;
                }
                queue.push_back({p.index, next + i - 1, word(g, 4), p.depth + 1});
            }
            next += n;
        }
    }

    select_reference(1);
    const int L = record_count("HIERARCH");
    for (int m = 2; m <= L; ++m) {
        CREATE_RSUPTRAN(m, "ALWAYS", st);
        if (st != 0) return fail_with("ERROR FROM TRANSFERRING SUPERELEMENT", ITOP);
    }

    if (UPDATE.trimmed() == "UPDATE") {
        // The list has room for at least as many entries as there are records, since a list cut
        // short would return status 1 and count as a failure here.
        std::vector<int> list(static_cast<std::size_t>(std::max(L, OCCURRENCE_LIST_MIN)));
        int count = 0;
        QIFGLS(1, "ALL", static_cast<int>(list.size()), list, count, st);
        if (st != 0) return fail_with("ERROR FROM UPDATING SUPERELEMENT INDICES, I =", 0);
        for (int i = 1; i <= count; ++i) {
            int iocc = 0;
            UPDATE_OCCURRENCE_INDEX(list[static_cast<std::size_t>(i - 1)], iocc, st);
            if (st != 0) return fail_with("ERROR FROM UPDATING SUPERELEMENT INDICES, I =", i);
        }
    }
    IERR = 0;
}

// Brings in the data of the listed occurrences, under MODE "ONE" a single occurrence per type,
// then writes transformations and occurrence indices as asked. IERR is -1 for unreadable files or
// an exceeded limit, -2 for a failed numbering, -3 for a failed transformation, or the negative
// status of a failed selection or hierarchy read.
void QIFQIN(std::span<const int> LIST, int N, tuvel::TextIn MODE, tuvel::TextIn TRANSFER, tuvel::TextIn UPDATE,
            tuvel::TextIn PREFIX, tuvel::TextIn FILTYP, tuvel::TextIn LOADKIND, int MDFILE, int UNIT, int IPRINT,
            int& IERR) {
    IERR = 0;
    if (N < 1) return;
    const int n = std::min<int>(N, static_cast<int>(LIST.size()));
    if (n < N) {
        runtime::write_limit_error("occurrence list", static_cast<int>(LIST.size()));
        IERR = -1;
        return;
    }
    std::array<int, TRANSFERRED_TYPES_LIMIT> done{};
    int ndone = 0;
    INTEGER_FILL(TRANSFERRED_TYPES_LIMIT, 0, done);
    const auto known = [&](int type) { return std::find(done.begin(), done.begin() + ndone, type) != done.begin() + ndone; };
    const auto remember = [&](int type) {
        if (ndone >= TRANSFERRED_TYPES_LIMIT) {
            runtime::write_limit_error("table of transferred types", TRANSFERRED_TYPES_LIMIT);
            return false;
        }
        done[static_cast<std::size_t>(ndone++)] = type;
        return true;
    };
    std::string transfer(TRANSFER.trimmed());
    if (transfer == "ALL") transfer = "ALWAYS";
    const bool one = MODE.trimmed() == "ONE";

    std::vector<int> types(static_cast<std::size_t>(n), 0);
    int st = select_reference(0);
    if (st < 0) {
        IERR = st;
        return;
    }
    for (int i = 0; i < n; ++i) {
        HierarchRecord h;
        st = READ_HIERARCH_RECORD(LIST[static_cast<std::size_t>(i)], h);
        if (st != 0) {
            // A positive status is negated so that failure stays below zero: 7303 becomes -7303.
            IERR = st < 0 ? st : -st;
            return;
        }
        types[static_cast<std::size_t>(i)] = h.type;
        if (!one || known(h.type)) continue;
        // Under "ONE", a listed occurrence that already has nodes marks its type as brought in, so
        // no file of that type is read again.
        if (select_reference(LIST[static_cast<std::size_t>(i)]) == 0) {
            std::array<float, 8> buf{};
            const int ref[1] = {1};
            int nw = 0;
            GRES73("GNODE", nw, ref, 1, buf, 8, st);
            if ((st == 0 || st == 7304) && !remember(h.type)) {
                IERR = -1;
                return;
            }
        }
        // The probe moved the selection, so reference 0 is restored for the next "HIERARCH" read.
        select_reference(0);
    }

    bool unreadable = false;
    const bool loads = LOADKIND.trimmed() != "NONE" && FILTYP.trimmed() == "FEM";
    for (int i = 0; i < n; ++i) {
        const int occ = LIST[static_cast<std::size_t>(i)];
        const int type = types[static_cast<std::size_t>(i)];
        if (!(one && known(type))) {
            // The type is noted before its file is read, so under "ONE" a failed file is not tried
            // again for a later occurrence; that occurrence still gets its transformation.
            if (one && !remember(type)) {
                IERR = -1;
                return;
            }
            QIFRET(PREFIX, occ, type, FILTYP, MDFILE, UNIT, IPRINT, st);
            if (st != 0) {
                unreadable = true;
                continue;
            }
            if (loads) {
                READ_LOAD_FILE(PREFIX, occ, LOADKIND, MDFILE, UNIT, -1, st);
                if (st < 0) {
                    unreadable = true;
                    continue;
                }
            }
        }
        if (transfer != "NONE") {
            CREATE_RSUPTRAN(occ, transfer, st);
            if (st != 0) {
                IERR = -3;
                return;
            }
        }
    }
    if (UPDATE.trimmed() == "UPDATE") {
        for (int i = 0; i < n; ++i) {
            int iocc = 0;
            UPDATE_OCCURRENCE_INDEX(LIST[static_cast<std::size_t>(i)], iocc, st);
            if (st != 0) {
                IERR = -2;
                return;
            }
        }
    }
    // Set last, so that one unreadable file does not keep the other occurrences from being
    // handled; an earlier return with -2 or -3 takes precedence.
    if (unreadable) IERR = -1;
}
