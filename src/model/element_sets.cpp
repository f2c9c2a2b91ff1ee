// Element sets and structure concepts.
#include "model/element_sets.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "database/results/data_groups.hpp"
#include "database/results/record_readers.hpp"
#include "database/results/result_error_text.hpp"
#include "model/element_query.hpp"
#include "model/element_types.hpp"
#include "runtime/listing_messages.hpp"
#include "runtime/message_module.hpp"

namespace {

// Lists element sets with their members and names, computes the box around a set, and gathers the
// property values of a structure concept. Counting and listing members both go through walk_set,
// which hands the "GSETMEMB" records of a set to a callback one after another. The box functions
// count first, size a list, fetch the members and then ask GetElementCoord for the nodes of each.
// GETCAT stands apart: it follows references from a concept to its selectors and on to the
// property records.
constexpr int SET_RECORD_LIMIT = 1000000;   // records of one set

void layer_failure(int status, std::string_view text) {
    tuvel::FText<80> t;
    RESULT_ERROR_TEXT(status, t);
    MSGPUT(t.view());
    MSGPUT(text);
    MSGUSE(2);
}

void info_int(std::string_view text, int value) {
    MSGPUT(text);
    MSG_ADD_INT(1, value);
    MSGUSE(0);
}

struct SetCount {
    int nrec = 0;
    std::array<int, 3> maxref{};   // highest set number, record index, set type
    int status = 0;
};
// The status is passed on unjudged: GetSetNumber takes 7331 as no records at all, while
// GetSetNames stops on any nonzero status.
SetCount count_set_records() {
    SetCount c;
    int nref = 0;
    GNRC73("GSETMEMB", c.nrec, c.maxref, nref, c.status);
    return c;
}

// The name of set s without trailing blanks (empty when it has none).
std::string set_name(int s) {
    const int ref[1] = {s};
    tuvel::FText<64> name;
    int nname = 0, nlin = 0, ierr = 0;
    std::vector<tuvel::FText<64>> none;
    // Just the name is wanted, so no room is offered for text lines.
    GTXT73("TDSETNAM", ref, 1, name, nname, 0, tuvel::TextFields(none), nlin, ierr);
    if (ierr != 0 || nname < 1) return {};
    return name.trimmed();
}

// Walks the records of set ISET: visit(words, nw, refs) for each; returns the final status.
template <class Visit>
int walk_set(int ISET, Visit visit) {
    std::vector<float> buf(SET_RECORD_WORDS);
    for (int index = 1; index <= SET_RECORD_LIMIT; ++index) {
        const int ref[3] = {ISET, index, 2};
        int nw = 0, st = 0;
        GRES73("GSETMEMB", nw, ref, 3, buf, SET_RECORD_WORDS, st);
        if (st == 7305 || st == 7306) return st;
        // With status 7304 the record is still visited; its first word gives the full length, from
        // which the callback can tell that more words follow.
        if (st != 0 && st != 7304) {
            layer_failure(st, "Qiftool GRES73 failed: ");
            return st;
        }
        if (!visit(buf, ref)) return -1;
    }
    return -1;
}

// The element members of set ISET (as many as fit in the list, false when some did not).
int set_members(int ISET, std::vector<int>& members) {
    int n = 0;
    GetSetMemberCount(ISET, n);
    members.assign(static_cast<std::size_t>(std::max(n, 0)), 0);
    const int st = GetSetMembers(ISET, n, members);
    if (st < 0) return st;
    members.resize(static_cast<std::size_t>(std::max(n, 0)));
    return 0;
}

}  // namespace

int GetSetNumber(int& NSETS, int& MAXLEN) {
    NSETS = 0;
    MAXLEN = 0;
    SetCount c = count_set_records();
    if (c.status != 0 && c.status != 7331) {
        layer_failure(c.status, "Qiftool GNRC73 failed: ");
        return -5;
    }
    // Starting again from zeros sends a file without set records into the "No Sets" branch below,
    // which is a normal result.
    if (c.status == 7331) c = SetCount{};
    info_int("GetSetNumber: Number of Set records:", c.nrec);
    if (c.maxref[2] < 2 || c.maxref[1] < 1 || c.maxref[0] < 1) {
        MSGPUT("No Sets containing elements.");
        MSGUSE(0);
        return 0;
    }
    // Set numbers can have gaps and a set can have several records, so the smaller figure is
    // taken: highest number 9 with 4 records gives 4, highest number 2 with 5 records gives 2.
    NSETS = std::min(c.maxref[0], c.nrec);
    int longest = 0;
    for (int s = 1; s <= c.maxref[0]; ++s) longest = std::max(longest, static_cast<int>(set_name(s).size()));
    // The two extra places are added even when no set has a name, so the smallest result here is
    // 2.
    MAXLEN = longest + 2;
    info_int("Maximum length of Set name: ", MAXLEN);
    return 0;
}

int GetSetMemberCount(int ISET, int& NMEM) {
    NMEM = 0;
    return walk_set(ISET, [&](const std::vector<float>& w, const int*) {
        // Word 1 is the record length and the members follow five leading words, so a length of 25
        // adds 20 members. Word 1 is enough for this, even if the record is longer than the
        // buffer.
        NMEM += NEAREST_INTEGER(w[0]) - 5;
        return true;
    });
}

// Returns the positive end status of the walk on success, so callers should test for a negative
// value. The list is limited by both NMAX and the size of MEMBERS.
int GetSetMembers(int ISET, int NMAX, std::span<int> MEMBERS) {
    const int cap = std::clamp(NMAX, 0, static_cast<int>(MEMBERS.size()));
    int n = 0;
    bool full = false;
    const auto add = [&](float v) {
        // `full` is set when a member arrives that has no place, so a list that fits exactly is no
        // error. It also tells this stop from the other causes of -1.
        if (n >= cap) {
            full = true;
            return false;
        }
        MEMBERS[static_cast<std::size_t>(n++)] = NEAREST_INTEGER(v);
        return true;
    };
    const int st = walk_set(ISET, [&](const std::vector<float>& w, const int* ref) {
        const int nfield = NEAREST_INTEGER(w[0]);
        for (int k = 6; k <= std::min(nfield, SET_RECORD_WORDS); ++k)
            if (!add(w[static_cast<std::size_t>(k - 1)])) return false;
        // The words past the buffer, read on from word 1025.
        std::vector<float> rest(SET_RECORD_WORDS);
        // For a record of 2500 words the loop above takes words 6 to 1024, then this one reads
        // 1024 words from 1025 and the last 452 from 2049: 1019 + 1024 + 452 = 2495 members.
        for (int pos = SET_RECORD_WORDS + 1; pos <= nfield; pos += SET_RECORD_WORDS) {
            int nwg = 0, nwmax = SET_RECORD_WORDS, ist = 0;
            GREM73("GSETMEMB", nwg, std::span<const int>(ref, 3), 3, pos, rest, nwmax, ist);
            if (ist != 0 && ist != 7304) {
                layer_failure(ist, "Qiftool GRES73 failed: ");
                return false;
            }
            const int got = std::min(nfield - pos + 1, SET_RECORD_WORDS);
            for (int k = 0; k < got; ++k)
                if (!add(rest[static_cast<std::size_t>(k)])) return false;
        }
        return true;
    });
    if (full) {
        runtime::write_limit_error("set member list", cap);
        return -1;
    }
    return st;
}

int GetSetNames(int NCOUNT, std::span<int> NUMBERS, tuvel::TextField NAMES) {
    NAMES.assign("");
    int nnames = 0, nref = 0, st = 0;
    std::array<int, 3> maxname{};
    GNRC73("TDSETNAM", nnames, maxname, nref, st);
    // Statuses 7309 and 7331 are taken as a file without set names, which the branch for nnames 0
    // handles.
    if (st != 0 && st != 7309 && st != 7331) {
        layer_failure(st, "Qiftool GNRC73 failed: ");
        return -4;
    }
    if (st != 0) nnames = 0;
    info_int("GetSetNames: Number of Set names:", nnames);
    const SetCount c = count_set_records();
    if (c.status != 0) {
        layer_failure(c.status, "Qiftool GNRC73 failed: ");
        return -5;
    }
    info_int("GetSetNames: Number of Set records:", c.nrec);
    const int n = std::clamp(NCOUNT, 0, static_cast<int>(NUMBERS.size()));
    std::string text;
    int found = 0;
    // Without names the sets are numbered from 1 and given empty names: highest set 3 and room for
    // 5 give 1, 2, 3 and the text ";;;". The value -1 in `found` later selects return value 2.
    if (nnames == 0) {
        for (int s = 1; s <= std::min(c.maxref[0], n); ++s) {
            NUMBERS[static_cast<std::size_t>(s - 1)] = s;
            text += ";";
        }
        found = -1;
    } else {
        for (int s = 1; s <= n; ++s) {
            const int ref[3] = {s, 1, 2};
            std::array<float, 8> buf{};
            int nw = 0, ist = 0;
            // This read just shows whether the set has a first element record, so eight words are
            // enough and status 7304 is accepted.
            GRES73("GSETMEMB", nw, ref, 3, buf, 8, ist);
            if (ist != 0 && ist != 7304) continue;
            NUMBERS[static_cast<std::size_t>(found++)] = s;
            const std::string name = set_name(s);
            text += (name.empty() ? std::string("NoName") : name) + ";";
        }
        // Fills the unused places, so that numbers and names stay in step: with room for 4 and
        // sets 1, 3 and 4 present, NUMBERS becomes 1, 3, 4, 0 and the last name is "NoName".
        for (int i = found; i < n; ++i) {
            NUMBERS[static_cast<std::size_t>(i)] = 0;
            text += "NoName;";
        }
        info_int("Number of Sets containing elements: ", found);
    }
    // Checked before the text is stored, so on -6 NAMES is still the empty text set at the start,
    // although NUMBERS is already filled.
    if (text.size() > NAMES.size()) {
        runtime::write_limit_error("set name text", static_cast<int>(NAMES.size()));
        return -6;
    }
    NAMES.assign(text);
    return found < 0 ? 2 : 0;
}

namespace {

// Until `any` is set, the zeros in lo and hi are not limits but placeholders; a set without a
// single node position keeps them.
struct Box {
    std::array<float, 3> lo{}, hi{};
    bool any = false;
};

int set_box(std::string_view routine, int ISET, Box& box) {
    info_int("Qiftool " + std::string(routine) + " entered for ISET=", ISET);
    std::vector<int> members;
    if (const int st = set_members(ISET, members); st < 0) return st;
    info_int("Qiftool " + std::string(routine) + " NMEM=", static_cast<int>(members.size()));
    std::vector<float> xyz(3 * ELEMENT_TYPE_MAX_NODES);
    for (const int e : members) {
        int n = 0;
        // n starts at 0 for each element, so an element whose query fails adds no more nodes than
        // were delivered, and the box is built from the rest.
        GetElementCoord(e, n, xyz);
        for (int i = 0; i < n; ++i)
            for (int j = 0; j < 3; ++j) {
                const float v = xyz[static_cast<std::size_t>(3 * i + j)];
                box.lo[static_cast<std::size_t>(j)] = box.any ? std::min(box.lo[static_cast<std::size_t>(j)], v) : v;
                box.hi[static_cast<std::size_t>(j)] = box.any ? std::max(box.hi[static_cast<std::size_t>(j)], v) : v;
                // Set after the third axis, so that the first node gives all three axes their
                // start value. Set any earlier, Y and Z of that node would be compared with the
                // zeros, and the box would reach to the origin.
                if (j == 2) box.any = true;
            }
    }
    return 0;
}

void box_line(std::string_view label, const std::array<float, 3>& a, const std::array<float, 3>& b) {
    MSGPUT(label);
    for (float v : a) MSG_ADD_REAL(1, v, "G", 6);
    for (float v : b) MSG_ADD_REAL(1, v, "G", 6);
    MSGUSE(0);
}

}  // namespace

int GetSetBoundary(int ISET, float& XMIN, float& YMIN, float& ZMIN, float& XMAX, float& YMAX, float& ZMAX) {
    Box box;
    if (const int st = set_box("GetSetBoundary", ISET, box); st < 0) return st;
    XMIN = box.lo[0];
    YMIN = box.lo[1];
    ZMIN = box.lo[2];
    XMAX = box.hi[0];
    YMAX = box.hi[1];
    ZMAX = box.hi[2];
    box_line(" Boundary:", box.lo, box.hi);
    return 0;
}

int GetSetCorners(int ISET, tuvel::Table2<float, 4, 3>& XYZCN) {
    Box box;
    if (const int st = set_box("GetSetCorners", ISET, box); st < 0) return st;
    box_line(" BOX=", box.lo, box.hi);
    const auto& lo = box.lo;
    const auto& hi = box.hi;
    double diag = 0.0;
    for (int j = 0; j < 3; ++j) diag += static_cast<double>(hi[static_cast<std::size_t>(j)] - lo[static_cast<std::size_t>(j)]) * (hi[static_cast<std::size_t>(j)] - lo[static_cast<std::size_t>(j)]);
    diag = std::sqrt(diag);
    // An axis is flat when its extent is below 1/10000 of the diagonal. A box of 10 x 5 x 0.0005
    // has diagonal 11.18 and limit 0.0011, so flat is 3. If several axes qualify, the last one
    // wins; if none does, flat stays 0 and the corners stay zero.
    int flat = 0;
    for (int j = 0; j < 3; ++j)
        if (hi[static_cast<std::size_t>(j)] - lo[static_cast<std::size_t>(j)] < 1e-4 * diag) flat = j + 1;
    using P = std::array<float, 3>;
    std::array<P, 4> c{};
    const float x0 = lo[0], y0 = lo[1], z0 = lo[2], x1 = hi[0], y1 = hi[1], z1 = hi[2];
    // The order is low corner, far along the first in-plane axis, far along the second, far along
    // both. A flat box from (0, 0, 0) to (10, 5, 0) gives (0, 0, 0), (10, 0, 0), (0, 5, 0), (10,
    // 5, 0).
    if (flat == 1) c = {P{x0, y0, z0}, P{x0, y1, z0}, P{x0, y0, z1}, P{x0, y1, z1}};
    else if (flat == 2) c = {P{x0, y0, z0}, P{x1, y1, z0}, P{x0, y0, z1}, P{x1, y1, z1}};
    else if (flat == 3) c = {P{x0, y0, z0}, P{x1, y0, z0}, P{x0, y1, z1}, P{x1, y1, z1}};
    XYZCN.fill(0.0f);
    for (int k = 1; k <= 4; ++k) {
        for (int j = 1; j <= 3; ++j) XYZCN(k, j) = c[static_cast<std::size_t>(k - 1)][static_cast<std::size_t>(j - 1)];
        MSGPUT(" XYZCN(" + std::to_string(k) + ")=");
        for (int j = 1; j <= 3; ++j) MSG_ADD_REAL(1, XYZCN(k, j), "G", 6);
        MSGUSE(0);
    }
    return 0;
}

void GETCAT(int ICON, tuvel::TextIn CKIND, std::span<float> RARR, int NRARR, int& NDATA, int& IERR) {
    NDATA = 0;
    IERR = 0;
    static const std::array<std::string_view, 8> kinds = {"SPROSECT", "SPROMATR", "SPROSEGM", "SPROHYDR",
                                                          "SPROCODE", "SPROORIE", "SPROECCE", "SPROPILE"};
    const std::string_view kind = CKIND.trimmed();
    int code = -1;
    // The position in the list gives the selector code, from 2 for "SPROSECT" to 9 for "SPROPILE",
    // so the order of the names matters. An unknown kind keeps -1.
    for (std::size_t i = 0; i < kinds.size(); ++i)
        if (kinds[i] == kind) code = static_cast<int>(i) + 2;
    const int cap = std::clamp(NRARR, 0, static_cast<int>(RARR.size()));
    const auto error = [&](std::string_view second) {
        MSGPUT("GETCAT: Error from QIFTOOL:");
        if (!second.empty()) MSGPUT(second);
        MSGUSE(1);
        IERR = -1;
    };
    // Reads a record of up to 200 words; its status.
    std::array<float, CONCEPT_RECORD_WORDS> list{}, sel{}, prop{};
    const auto read = [](std::string_view name, int key, std::array<float, CONCEPT_RECORD_WORDS>& buf, int& nw) {
        const int ref[1] = {key};
        int st = 0;
        GRES73(name, nw, ref, 1, buf, CONCEPT_RECORD_WORDS, st);
        nw = std::clamp(nw, 0, CONCEPT_RECORD_WORDS);
        return st;
    };
    // The pair count in word 3 must fit the words read.
    const auto pairs = [](const std::array<float, CONCEPT_RECORD_WORDS>& buf, int nw, std::string_view name) {
        const int n = NEAREST_INTEGER(buf[2]);
        // Word 3 holds the count and the pairs start at word 4, so 4 pairs need 11 words. The test
        // keeps the loops below within the words read.
        if (n < 0 || 3 + 2 * n > nw) {
            runtime::write_limit_error(std::string(name) + " pair list", std::max(0, (nw - 3) / 2));
            return -1;
        }
        return n;
    };
    int nw = 0;
    int st = read("SCONPLIS", ICON, list, nw);
    // A status above 7304 is taken as a concept without a property list: the result is empty and
    // IERR stays 0.
    if (st > 7304) return;
    if (st != 0) return error("");
    const int N = pairs(list, nw, "SCONPLIS");
    if (N < 0) {
        IERR = -1;
        return;
    }
    for (int p = 0; p < N; ++p) {
        if (NEAREST_INTEGER(list[static_cast<std::size_t>(3 + 2 * p)]) != 1) {
            MSGPUT("Only selectors are treated in SCONPLIS");
            MSGUSE(1);
            IERR = -1;
            return;
        }
        int nws = 0;
        if (read("SPROSELE", NEAREST_INTEGER(list[static_cast<std::size_t>(4 + 2 * p)]), sel, nws) != 0) return error("");
        const int M = pairs(sel, nws, "SPROSELE");
        if (M < 0) {
            IERR = -1;
            return;
        }
        for (int q = 0; q < M; ++q) {
            // Pairs of other kinds are passed over. Several matches are not an error; their values
            // are placed in RARR one after another.
            if (NEAREST_INTEGER(sel[static_cast<std::size_t>(3 + 2 * q)]) != code) continue;
            int nwp = 0;
            if (read(kind, NEAREST_INTEGER(sel[static_cast<std::size_t>(4 + 2 * q)]), prop, nwp) != 0) return error("");
            // The values start at word 4, so a record of length 8 gives five. The length is capped
            // at the words read, as word 1 alone could point past the buffer.
            const int last = std::min(NEAREST_INTEGER(prop[0]), nwp);
            for (int k = 4; k <= last; ++k) {
                if (NDATA >= cap) {
                    // One more than the capacity tells the caller that values were left out; RARR
                    // holds the first `cap` of them.
                    NDATA = cap + 1;
                    return error("NDATA NOW GREATER THAN NRARR !");
                }
                RARR[static_cast<std::size_t>(NDATA++)] = prop[static_cast<std::size_t>(k - 1)];
            }
        }
    }
}
