// Walks of the superelement hierarchy and the transformation chain.
#include "model/hierarchy.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "database/results/data_groups.hpp"
#include "database/results/record_readers.hpp"
#include "runtime/listing_messages.hpp"
#include "runtime/message_module.hpp"

// ---- Stack --------------------------------------------------------------------------------------

void STACK_CLEAR() { HIERARCHY_STACK.count = 0; }

bool STACK_EMPTY() { return HIERARCHY_STACK.count < 1; }

void IPUSH(int value) {
    HierarchyStackBlock& s = HIERARCHY_STACK;
    if (s.count >= HIERARCHY_STACK_SIZE || s.count < 0) {
        MSGPUT("ERROR RETURN FROM IPUSH, ERROR FLAG= $$$$$");
        MSG_FIELD_INT(s.count < 0 ? -1 : -2);
        MSGUSE(2);
        MSG_SYSTEM_ERROR("IPUSH");
    }
    // The count is raised before the store, so it is also the 1-based position of the newest
    // entry, which is where IPOP reads.
    s.value(++s.count) = value;
}

void IPOP(int& value) {
    HierarchyStackBlock& s = HIERARCHY_STACK;
    if (s.count < 1 || s.count > HIERARCHY_STACK_SIZE) {
        MSGPUT("ERROR RETURN FROM IPOP, ERROR FLAG= $$$$$ ");
        MSG_FIELD_INT(s.count < 1 ? -1 : -2);
        MSGUSE(2);
        MSG_SYSTEM_ERROR("IPOP");
    }
    value = s.value(s.count--);
}

// ---- Records ------------------------------------------------------------------------------------

int READ_HIERARCH_RECORD(int IHA, HierarchRecord& rec) {
    std::array<float, HIERARCH_BUFFER_WORDS> buf{};
    const int ref[1] = {IHA};
    int nw = 0, ierr = 0;
    GRES73("HIERARCH", nw, ref, 1, buf, HIERARCH_BUFFER_WORDS, ierr);
    // Status 7304 passes like 0, because the length checks below decide whether the words received
    // are enough.
    if (ierr != 0 && ierr != 7304) return ierr;
    // nw may exceed the buffer; held is the part really in buf, and the checks below go by it.
    const int held = std::clamp(nw, 0, HIERARCH_BUFFER_WORDS);
    if (held < 8) return -1;
    const auto word = [&](int k) { return NEAREST_INTEGER(buf[static_cast<std::size_t>(k - 1)]); };
    rec.NW = nw;
    rec.index = word(2);
    rec.type = word(3);
    rec.occurrence = word(4);
    rec.level = word(5);
    rec.transformation = word(6);
    rec.parent = word(7);
    const int n = word(8);
    // The children fill words 9 to 8 + n, so n = 3 needs 11 held words, and a full buffer of 1024
    // allows 1016 children. On this return the scalar fields of rec are already overwritten while
    // children keeps its earlier content.
    if (n < 0 || 8 + n > held) return -1;
    rec.children.resize(static_cast<std::size_t>(n));
    for (int i = 1; i <= n; ++i) rec.children[static_cast<std::size_t>(i - 1)] = word(8 + i);
    return 0;
}

// ---- Walks --------------------------------------------------------------------------------------

namespace {

enum class Select { All, FirstLevel, HigherLevel };

struct WalkResult {
    int count = 0;
    int status = 0;
};

void read_error(std::string_view routine, int iha) {
    MSGPUT(std::string("ERROR RETURN FROM ") + std::string(routine) + ", IHA = $$$$$$$ ");
    MSG_FIELD_INT(iha);
    MSGUSE(2);
}

bool matches(Select s, int level) {
    switch (s) {
        case Select::All: return true;
        case Select::FirstLevel: return level == 1;
        case Select::HigherLevel: return level > 1;
    }
    return false;
}

// The depth-first walk from IHA. `cap` entries fit in the list; `cut_is_error` makes an overflow
// the bounds error (GESLST) instead of status 1 (QIFGLS).
void walk(std::string_view routine, int IHA, Select sel, bool start_by_children, std::span<int> list, int cap,
          bool cut_is_error, int& NLIST, int& IERR) {
    NLIST = 0;
    IERR = 0;
    // A failed read discards the partial list by zeroing NLIST, so that callers do not take it for
    // a complete one.
    const auto fail = [&](int iha, int st) {
        read_error(routine, iha);
        NLIST = 0;
        IERR = st != 0 ? st : -1;
    };
    // Appends; false when the list is full (the walk ends).
    const auto add = [&](int index) {
        // With room for 2 and a third match, QIFGLS keeps the 2 and returns IERR 1, while GESLST
        // returns NLIST 0 and IERR -1.
        if (NLIST >= cap) {
            if (cut_is_error) {
                runtime::write_limit_error("first-level list", cap);
                NLIST = 0;
                IERR = -1;
            } else {
                IERR = 1;
            }
            return false;
        }
        list[static_cast<std::size_t>(NLIST++)] = index;
        return true;
    };

    HierarchRecord cur;
    if (const int st = READ_HIERARCH_RECORD(IHA, cur); st != 0) return fail(IHA, st);
    // For the level options QIFGLS judges the start by its children, first-level meaning none,
    // whatever its stored level; the occurrences below are judged by word 5. GESLST uses word 5
    // for the start too.
    const bool start_listed = start_by_children && sel != Select::All
                                  ? (sel == Select::FirstLevel ? cur.children.empty() : !cur.children.empty())
                                  : matches(sel, cur.level);
    if (start_listed && !add(IHA)) return;

    // The stack is one global block, so entries left by a walk that ended early must go before
    // this one starts, and no other user of the stack may run during the walk.
    STACK_CLEAR();
    int current = IHA;
    int w = 1;
    for (;;) {
        if (w <= static_cast<int>(cur.children.size())) {
            const int child = cur.children[static_cast<std::size_t>(w - 1)];
            // A zero child index is an empty slot, passed over without ending the walk.
            if (child == 0) {
                ++w;
                continue;
            }
            // An open level costs two entries, so 200 entries give 100 levels; testing here ends
            // the walk with IERR -1 instead of letting IPUSH stop the run.
            if (HIERARCHY_STACK.count + 2 > HIERARCHY_STACK_SIZE) {
                runtime::write_limit_error("superelement hierarchy", HIERARCHY_LEVEL_LIMIT);
                NLIST = 0;
                IERR = -1;
                return;
            }
            IPUSH(w);
            IPUSH(current);
            HierarchRecord next;
            if (const int st = READ_HIERARCH_RECORD(child, next); st != 0) return fail(child, st);
            cur = std::move(next);
            current = child;
            w = 1;
            if (matches(sel, cur.level) && !add(child)) return;
        } else {
            if (STACK_EMPTY()) return;
            IPOP(current);
            IPOP(w);
            // The stack holds integers, not records, so the parent's record is read again on the
            // way up. With 1 having children 2 and 3, and 2 having child 4, the visits run 1, 2,
            // 4, 3.
            if (const int st = READ_HIERARCH_RECORD(current, cur); st != 0) return fail(current, st);
            ++w;
        }
    }
}

}  // namespace

void QIFGLS(int IHA, tuvel::TextIn OPTION, int MAXLST, std::span<int> LIST, int& NLIST, int& IERR) {
    NLIST = 0;
    IERR = 0;
    int nrec = 0, nref = 0, st = 0;
    std::array<int, 3> maxref{};
    GNRC73("HIERARCH", nrec, maxref, nref, st);
    if (st > 0) return;
    if (st < 0) {
        read_error("QIFGLS", IHA);
        IERR = st;
        return;
    }
    const std::string_view opt = OPTION.trimmed();
    const Select sel = opt == "FIRST-LEVEL" ? Select::FirstLevel : opt == "HIGHER-LEVEL" ? Select::HigherLevel : Select::All;
    const int cap = std::max(0, std::min<int>(MAXLST, static_cast<int>(LIST.size())));
    walk("QIFGLS", IHA, sel, true, LIST, cap, false, NLIST, IERR);
}

void GESLST(int IHA, std::span<int> LIST, int& NLIST, int& IERR) {
    NLIST = 0;
    IERR = 0;
    int nrec = 0, nref = 0, st = 0;
    std::array<int, 3> maxref{};
    GNRC73("HIERARCH", nrec, maxref, nref, st);
    if (st != 0) return;
    // One record needs no walk. A count of 0 still requires room for one entry, because LIST[0] is
    // written before NLIST is set to 0.
    if (nrec <= 1) {
        if (LIST.empty()) {
            runtime::write_limit_error("first-level list", 0);
            IERR = -1;
            return;
        }
        LIST[0] = 1;
        NLIST = std::max(nrec, 0);
        return;
    }
    walk("GESLST", IHA, Select::FirstLevel, false, LIST, static_cast<int>(LIST.size()), true, NLIST, IERR);
}

// ---- Transformation chain ----------------------------------------------------------------------

void TRANSFORMATION_CHAIN(int IHA, int ISTOP, tuvel::Table2<float, 4, 4>& T, int& IERR) {
    IERR = 0;
    T.fill(0.0f);
    for (int i = 1; i <= 4; ++i) T(i, i) = 1.0f;
    int a = IHA;
    for (int hops = 0;; ++hops) {
        // This test comes before the one for index 1, so that ISTOP = 1 ends normally with the
        // full product; IHA equal to ISTOP gives the identity.
        if (a == ISTOP) return;
        if (a == 1) {
            IERR = -2;
            return;
        }
        // The limit also ends a chain whose parent indices run in a circle.
        if (hops >= HIERARCHY_LEVEL_LIMIT) {
            runtime::write_limit_error("superelement hierarchy", HIERARCHY_LEVEL_LIMIT);
            IERR = -1;
            return;
        }
        HierarchRecord h;
        if (READ_HIERARCH_RECORD(a, h) != 0) {
            IERR = -1;
            return;
        }
        std::array<float, 18> buf{};
        const int ref[1] = {h.transformation};
        int nw = 0, st = 0;
        GRES73("HSUPTRAN", nw, ref, 1, buf, 18, st);
        if (st != 0 || nw < 18) {
            IERR = -1;
            return;
        }
        tuvel::Table2<float, 4, 4> P{};
        for (int i = 1; i <= 4; ++i)
            for (int j = 1; j <= 4; ++j) {
                float s = 0.0f;
                // Matrix element (k, j) is buf[2 + (k - 1) + 4 (j - 1)], so (1, 4) is buf[14],
                // word 15 of the record. The product goes to P because T's old values are needed
                // until the last element is formed.
                for (int k = 1; k <= 4; ++k) s += T(i, k) * buf[static_cast<std::size_t>(2 + (k - 1) + 4 * (j - 1))];
                P(i, j) = s;
            }
        T = P;
        a = h.parent;
    }
}
