// Finding records of the selected superelement by their key fields through the record catalogue.
#include "model/record_finders.hpp"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>

#include "database/results/data_groups.hpp"
#include "database/results/record_readers.hpp"
#include "model/record_catalogue.hpp"
#include "runtime/message_module.hpp"

namespace {

// Longest walk of one data group.
constexpr int RECORD_WALK_LIMIT = 100000000;

// Strips trailing blanks and zero bytes alike, so an unused row that holds only zero bytes gives
// an empty name. The view points into the catalogue table, not into a copy.
std::string_view row_name(const RecordCatalogueRow& r) {
    std::string_view n(r.name.data(), r.name.size());
    while (!n.empty() && (n.back() == ' ' || n.back() == '\0')) n.remove_suffix(1);
    return n;
}
// All four characters count: a wanted code shorter than four characters matches nothing, and
// neither "SECT" nor "MATE" matches the four zero bytes of an empty entry.
bool code_is(const std::array<char, 4>& code, std::string_view want) {
    return std::string_view(code.data(), 4) == want;
}
bool group_is(const RecordCatalogueRow& r, std::string_view want) {
    return std::string_view(r.group.data(), 4) == want;
}
// Row of the kind NAME, 0 when it is not catalogued.
int catalogue_row(std::string_view name) {
    // An empty name would otherwise match row 56, whose name trims to nothing.
    if (name.empty()) return 0;
    for (int k = 1; k <= RECORD_CATALOGUE_LAST; ++k)
        if (row_name(RECORD_CATALOGUE_TABLE(k)) == name) return k;
    return 0;
}
// Field of the first key of the row with the code, 0 when none.
int key_field(const RecordCatalogueRow& r, std::string_view code) {
    // Only the first O + T entries are in use; the cap keeps the loop inside the key array.
    const int n = std::min(r.O + r.T, RECORD_CATALOGUE_KEYS);
    for (int i = 0; i < n; ++i)
        if (code_is(r.keys[static_cast<std::size_t>(i)].code, code)) return r.keys[static_cast<std::size_t>(i)].field;
    return 0;
}

// Searches the kind of row k for the key value; true when the search is over (found or failed).
bool search_row(int k, std::string_view code, int value, tuvel::TextField CNAME, int& NW, std::span<float> RBUF,
                int NBUF, bool& found) {
    const RecordCatalogueRow& r = RECORD_CATALOGUE_TABLE(k);
    const int field = key_field(r, code);
    // This kind has no such key, so it cannot hold the record. Returning false lets a walk go on
    // to the next kind.
    if (field < 1) return false;
    const int fields[1] = {field};
    const int values[1] = {value};
    int nw = 0, st = 0;
    // The length goes to a local, so NW changes only on a hit. RBUF is the working buffer of the
    // read and may hold a record that did not match.
    FIND_RECORD_BY_KEYS(row_name(r), nw, fields, values, 1, RBUF, NBUF, st);
    if (st == 0) {
        CNAME.assign(row_name(r));
        NW = nw;
        found = true;
        return true;
    }
    // A positive status means not found in this kind and the walk continues; a negative one is an
    // error and ends it with found still false.
    return st < 0;
}

void find_by_number(std::string_view routine, std::string_view walk_option, std::string_view code, bool sections,
                    tuvel::TextIn OPTION, int number, tuvel::TextField CNAME, int& NW, std::span<float> RBUF,
                    int NBUF) {
    NW = 0;
    CNAME.assign("");
    // Number 0 counts as no record and returns before OPTION is looked at, so it raises no message
    // even for an illegal option.
    if (number == 0) return;
    const std::string_view opt = OPTION.trimmed();
    bool found = false;
    if (opt == walk_option) {
        for (int k = 1; k <= RECORD_CATALOGUE_LAST; ++k) {
            const RecordCatalogueRow& r = RECORD_CATALOGUE_TABLE(k);
            const std::string_view name = row_name(r);
            // The section walk stays within group MODL. GBEAMG is held back because the first
            // match wins: a number present in both GBEAMG and another kind is reported under the
            // other kind. TDSECT is passed over here and reached only when OPTION names it.
            if (sections && (name == "TDSECT" || name == "GBEAMG" || !group_is(r, "MODL"))) continue;
            if (search_row(k, code, number, CNAME, NW, RBUF, NBUF, found)) {
                if (!found) NW = 0;
                return;
            }
        }
        if (sections) {
            const int k = catalogue_row("GBEAMG");
            if (k > 0 && search_row(k, code, number, CNAME, NW, RBUF, NBUF, found) && !found) NW = 0;
        }
        return;
    }
    // A blank option gives row 0 as well and so ends in the message below.
    const int k = catalogue_row(opt);
    if (k == 0) {
        MSGPUT(std::string(routine) + " called with illegal value of OPTION:");
        MSG_ADD_TEXT(1, opt);
        MSGUSE(5);
        return;
    }
    if (search_row(k, code, number, CNAME, NW, RBUF, NBUF, found) && !found) NW = 0;
}

}  // namespace

void FIND_RECORD_BY_KEYS(tuvel::TextIn CNAME, int& NW, std::span<const int> IFIELD, std::span<const int> IVALUE,
                         int NKEY, std::span<float> RBUF, int NBUF, int& IERR) {
    NW = 0;
    const std::string_view name = CNAME.trimmed();
    const int nkey = std::clamp(NKEY, 0, static_cast<int>(std::min(IFIELD.size(), IVALUE.size())));
    const int nbuf = std::clamp(NBUF, 0, static_cast<int>(RBUF.size()));
    // The group is read sequentially, so without the rewind, records before the current read
    // position would be missed.
    REWIND_DATA_GROUP(name, 0, IERR);
    if (IERR != 0) return;
    for (int hops = 0; hops < RECORD_WALK_LIMIT; ++hops) {
        tuvel::FText<8> cname(name);
        int nwmax = nbuf;
        GREC73(cname, NW, RBUF.first(static_cast<std::size_t>(nbuf)), nwmax, IERR);
        if (IERR != 0) return;
        bool match = true;
        for (int i = 0; i < nkey && match; ++i) {
            const int f = IFIELD[static_cast<std::size_t>(i)];
            // A field past the record's end or past the buffer is a mismatch and is not read: with
            // NW 12 and a buffer of 10, field 11 fails.
            match = f >= 1 && f <= std::min(NW, nbuf) &&
                    NEAREST_INTEGER(RBUF[static_cast<std::size_t>(f - 1)]) == IVALUE[static_cast<std::size_t>(i)];
        }
        if (match) return;
    }
    // Reached only when the walk limit runs out. Being negative, the status makes search_row stop
    // instead of trying further kinds.
    IERR = -1;
}

void QIFSEC(tuvel::TextIn OPTION, int ISEC, tuvel::TextField CNAME, int& NW, std::span<float> RBUF, int NBUF) {
    find_by_number("QIFSEC", "SECTION", "SECT", true, OPTION, ISEC, CNAME, NW, RBUF, NBUF);
}

void QIFMAT(tuvel::TextIn OPTION, int IMAT, tuvel::TextField CNAME, int& NW, std::span<float> RBUF, int NBUF) {
    // No group filter applies here; kinds without a "MATE" key drop out in search_row.
    find_by_number("QIFMAT", "ANY", "MATE", false, OPTION, IMAT, CNAME, NW, RBUF, NBUF);
}

void HIGHEST_LOAD_CASE(int& MAXLC, int& IERR) {
    MAXLC = 0;
    IERR = 0;
    for (int k = 1; k <= RECORD_CATALOGUE_LAST; ++k) {
        const RecordCatalogueRow& r = RECORD_CATALOGUE_TABLE(k);
        if (!group_is(r, "LOAD")) continue;
        int load_key = 0;
        // Keeps the key's position among the reference keys, not its field number, because maxref
        // is indexed by position: "LOAD" as second key gives load_key 2 and maxref[1].
        for (int i = 0; i < std::min(r.O, RECORD_CATALOGUE_KEYS); ++i)
            if (code_is(r.keys[static_cast<std::size_t>(i)].code, "LOAD")) load_key = i + 1;
        if (load_key == 0) continue;
        int nrec = 0, nref = 0, st = 0;
        std::array<int, 3> maxref{};
        GNRC73(row_name(r), nrec, maxref, nref, st);
        // On an error MAXLC keeps the maximum of the kinds handled so far.
        if (st < 0) {
            IERR = st;
            return;
        }
        // A positive status or an empty kind adds nothing; the test against nref avoids using an
        // entry that was not reported.
        if (st == 0 && nrec > 0 && load_key <= nref) MAXLC = std::max(MAXLC, maxref[static_cast<std::size_t>(load_key - 1)]);
    }
}
