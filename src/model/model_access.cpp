// Model-access layer: the tables of superelement indices and occurrences, and the queries.
#include "model/model_access.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "database/results/data_groups.hpp"
#include "database/results/record_readers.hpp"
#include "database/results/pointer_tables.hpp"
#include "database/results/superelement_directory.hpp"
#include "model/element_types.hpp"
#include "model/hierarchy.hpp"
#include "model/record_finders.hpp"
#include "numerics/matrix_utils.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "runtime/message_module.hpp"
#include "runtime/settings.hpp"

namespace tuvel {

namespace {

GeomodBlock& G = GEOMOD;

// The clamp keeps a request larger than GEOBUF, or a negative one, from giving a span outside the
// block.
std::span<float> buffer(int nwmax) {
    return std::span<float>(G.GEOBUF.data(), static_cast<std::size_t>(std::clamp(nwmax, 0, GEOBUF_WORDS)));
}

// Reads the record of CNAME with one key into GEOBUF; the status.
int read_keyed(std::string_view CNAME, int key, int nwmax) {
    G.IREF(1) = key;
    G.NREF = 1;
    G.NWMAX = nwmax;
    G.IPOS = 0;
    G.NWG = 0;
    // Cleared first so that a short or failed read leaves zeros, not words of the previous record.
    G.GEOBUF.fill(0.0f);
    GRES73(CNAME, G.NWG, std::span<const int>(G.IREF.data(), 1), 1, buffer(nwmax), nwmax, G.IERR);
    return G.IERR;
}

// Words ipos .. ipos + count - 1 of the record of CNAME with one key, from GEOBUF(1) on.
int read_part(std::string_view CNAME, int key, int ipos, int count) {
    // The wanted words land at the front of GEOBUF, so callers index from 1 whatever ipos was.
    G.IREF(1) = key;
    G.NREF = 1;
    G.NWMAX = count;
    G.IPOS = ipos;
    G.NWG = 0;
    G.GEOBUF.fill(0.0f);
    GREM73(CNAME, G.NWG, std::span<const int>(G.IREF.data(), 1), 1, ipos, buffer(count), G.NWMAX, G.IERR);
    return G.IERR;
}

// The words of the record last read (at most the buffer).
int words_held() { return std::clamp(G.NWG, 0, GEOBUF_WORDS); }

int word_int(int k) { return NEAREST_INTEGER(G.GEOBUF(k)); }

// Status 7304 passes as well as 0, so callers also compare words_held() with the number of words
// they use.
bool accepted(int status) { return status == 0 || status == 7304; }

int select_reference(int ref) {
    int r = ref, ierr = 0;
    CSEL73(r, ierr);
    return ierr;
}

// The highest load case of the selected data, fatal in routine on a failure.
int highest_load_case(std::string_view routine) {
    // Works on whatever reference is selected, so the caller selects the superelement's data
    // first.
    int maxlc = 0, ierr = 0;
    HIGHEST_LOAD_CASE(maxlc, ierr);
    if (ierr != 0) {
        MSGPUT("Cannot find the highest load case of superelement data,");
        MSG_ADD_TEXT(1, "status");
        MSG_ADD_INT(1, ierr);
        MSG_SYSTEM_ERROR(routine);
    }
    return maxlc;
}

// Entry j of the four integer tables sits at index j + 1, because IHIERA(1) holds the number of
// distinct types. ICURR 0 means that no occurrence is selected, which GEOTRA tests.
void clear_tables() {
    G.IHIERA.fill(0);
    G.IDATA1.fill(0);
    G.INDOCC.fill(0);
    G.IMAXLC.fill(0);
    G.NHIERA = 0;
    G.ICURR = 0;
    G.TRANSG.fill(0.0f);
}

// " *** ERROR: IHIERA exceeds its limit of 999 entries" on the listing.
void entry_limit_error() {
    int input = 0, print = 0;
    PUTGET_UNITS(2, input, print);
    fio::write(print, "(A,I3,A)", " *** ERROR: IHIERA exceeds its limit of ", GEOMOD_ENTRY_LIMIT, " entries");
}

[[noreturn]] void node_failure(int INODE) {
    MSGPUT("Cannot access information for node with internal");
    MSG_ADD_TEXT(1, "number");
    MSG_ADD_INT(1, INODE);
    MSG_SYSTEM_ERROR("GEONOD");
}

[[noreturn]] void element_failure(int IELEM) {
    MSGPUT("Cannot access information for");
    MSG_ADD_TEXT(1, "element with internal number");
    MSG_ADD_INT(1, IELEM);
    MSG_SYSTEM_ERROR("GEOELE");
}

[[noreturn]] void cannot_select(int INDEX, int IOCC) {
    MSGPUT("Cannot select superelement with index");
    MSG_ADD_INT(1, INDEX);
    MSG_ADD_TEXT(1, "and occurrence");
    MSG_ADD_INT(1, IOCC);
    MSG_SYSTEM_ERROR("GEOCUR");
}

// The external node number and local coordinates of a node; fatal when they cannot be read.
void read_node(int INODE, int& IEXT, std::span<float> XYZ) {
    // A span too short for three coordinates ends the run like an unreadable node, before anything
    // is written to it.
    if (XYZ.size() < 3) node_failure(INODE);
    // The external number is word 2 of the node's "GNODE" record; the coordinates are words 3 to 5
    // of "GCOORD".
    if (!accepted(read_part("GNODE", INODE, 2, 1)) || words_held() < 1) node_failure(INODE);
    IEXT = word_int(1);
    if (!accepted(read_part("GCOORD", INODE, 3, 3)) || words_held() < 3) node_failure(INODE);
    for (int i = 1; i <= 3; ++i) XYZ[static_cast<std::size_t>(i - 1)] = G.GEOBUF(i);
}

}  // namespace

// Fills the tables the other queries depend on, so it comes before GEOSEL and GEOCUR. It lists the
// occurrences, finds for each the reference that holds its model data, and then numbers types and
// occurrences. On IERR -1 the type count IHIERA(1) stays 0.
void GEOSRF(int ITOP, int& IERR) {
    IERR = 0;
    select_reference(0);
    clear_tables();

    // One spare slot tells a list of more entries than the tables hold.
    std::vector<int> list(static_cast<std::size_t>(GEOMOD_ENTRY_LIMIT + 1), 0);
    int n = 0, st = 0;
    GESLST(ITOP, list, n, st);
    if (st != 0) {
        IERR = -1;
        return;
    }
    if (n > GEOMOD_ENTRY_LIMIT) {
        entry_limit_error();
        IERR = -1;
        return;
    }
    G.NHIERA = n;
    for (int j = 1; j <= n; ++j) G.IHIERA(j + 1) = list[static_cast<std::size_t>(j - 1)];

    // A model of one superelement: its data is the top level's.
    if (n == 0 || G.IHIERA(2) == 1) {
        // Data reference 0 is the top level itself, and code 1001 means index 1, occurrence 1.
        G.NHIERA = 1;
        G.IHIERA(1) = 1;
        G.IDATA1(2) = 0;
        G.INDOCC(2) = 1001;
        G.IMAXLC(2) = highest_load_case("GEOSRF");
        return;
    }

    // Two passes: the second resolves entries whose data owner comes later in the list.
    std::vector<int> type(static_cast<std::size_t>(n + 1), -1);
    // Suppose entries 1 and 2 are of one type and only entry 2 has data. In pass 1 entry 1 finds
    // no match, since type of entry 2 is still -1; entry 2 then becomes its own owner. Pass 2
    // skips entry 2 and lets entry 1 borrow from it.
    for (int pass = 1; pass <= 2; ++pass) {
        for (int j = 1; j <= n; ++j) {
            if (G.IDATA1(j + 1) > 0) continue;
            const int ref = G.IHIERA(j + 1);
            if (read_keyed("HIERARCH", ref, GEOBUF_WORDS) != 0 || words_held() < 3) {
                MSGPUT("Cannot read hierarchy data");
                MSG_SYSTEM_ERROR("GEOSRF");
            }
            type[static_cast<std::size_t>(j)] = word_int(3);
            int ierr = 0;
            RSEL73(ierr);
            ierr = select_reference(ref);
            // Reaching the "GNODE" group is the test for an occurrence having model data of its
            // own.
            if (ierr == 0) REWIND_DATA_GROUP("GNODE", 0, ierr);
            if (accepted(ierr)) {
                G.IDATA1(j + 1) = ref;
                G.IMAXLC(j + 1) = highest_load_case("GEOSRF");
            } else {
                // The first entry of the same type with data wins. Entry j cannot match itself,
                // because its own IDATA1 is still 0.
                for (int k = 1; k <= n; ++k)
                    if (type[static_cast<std::size_t>(k)] == type[static_cast<std::size_t>(j)] && G.IDATA1(k + 1) != 0) {
                        G.IDATA1(j + 1) = G.IDATA1(k + 1);
                        G.IMAXLC(j + 1) = G.IMAXLC(k + 1);
                        break;
                    }
            }
            // The "HIERARCH" records are read from the top level, so it must be selected again
            // before the next entry.
            if (select_reference(0) != 0) {
                MSGPUT("Cannot select the top level of the model database");
                MSG_SYSTEM_ERROR("GEOSRF");
            }
        }
    }
    // An entry without data would select the top level's, another superelement's data.
    for (int j = 1; j <= n; ++j) {
        // The loop runs on after a miss, so one call reports every entry without data.
        if (G.IDATA1(j + 1) != 0) continue;
        MSGPUT("No model data found for superelement type");
        MSG_ADD_INT(1, type[static_cast<std::size_t>(j)]);
        MSG_ADD_TEXT(1, "at hierarchy reference");
        MSG_ADD_INT(1, G.IHIERA(j + 1));
        MSGUSE(-1);
        IERR = -1;
    }
    if (IERR != 0) return;

    // Indices in the order the types first appear, occurrences counted per type.
    std::vector<int> seen;
    for (int j = 1; j <= n; ++j) {
        const int t = type[static_cast<std::size_t>(j)];
        auto it = std::find(seen.begin(), seen.end(), t);
        // insert may reallocate the vector, so the iterator it returns replaces the old one before
        // the index is taken.
        if (it == seen.end()) it = seen.insert(seen.end(), t);
        const int index = static_cast<int>(it - seen.begin()) + 1;
        int occ = 1;
        for (int k = 1; k < j; ++k)
            if (type[static_cast<std::size_t>(k)] == t) ++occ;
        // Types 30, 20, 30 give the codes 1001, 2001 and 1002. With at most 999 entries the
        // occurrence fits in the last three digits, so dividing by 1000 gives back the index.
        G.INDOCC(j + 1) = index * 1000 + occ;
    }
    G.IHIERA(1) = static_cast<int>(seen.size());
    G.ICURR = 0;
}

// Counts distinct types, not occurrences: a type placed three times counts once.
int GEO_SUPERELEMENT_COUNT(int& count) {
    count = G.IHIERA(1);
    return count;
}

// Describes a type through the data of its last listed occurrence. An unknown index returns with
// NOCC 0 and MAXLC untouched, so test NOCC first. On success the type's data stays selected while
// ICURR and TRANSG keep their values; call GEOCUR again before reading nodes or elements of the
// current occurrence.
void GEOSEL(int INDEX, int& ITYPE, int& NOCC, int& NELEM, int& NNODE, int& MAXLC) {
    ITYPE = 0;
    NELEM = 0;
    NNODE = 0;
    NOCC = 0;
    int last = 0;
    for (int j = 1; j <= std::min(G.NHIERA, GEOMOD_ENTRY_LIMIT); ++j)
        if (G.INDOCC(j + 1) / 1000 == INDEX) {
            ++NOCC;
            last = j;
        }
    if (NOCC == 0) return;

    const auto fail = [&] {
        MSGPUT("Cannot access information on superelement with");
        MSG_ADD_TEXT(1, "index");
        MSG_ADD_INT(1, INDEX);
        MSG_SYSTEM_ERROR("GEOSEL");
    };
    if (select_reference(0) != 0) fail();
    int st = read_keyed("HIERARCH", G.IDATA1(last + 1), 3);
    // For these three statuses the type comes from word 3 of "IDENT" instead, the same position as
    // in "HIERARCH".
    if (st == 7305 || st == 7306 || st == 7309) st = read_keyed("IDENT", 1, 3);
    if (!accepted(st) || words_held() < 3) fail();
    ITYPE = word_int(3);

    // The type was read at the top level; the counts below need the reference that owns the nodes
    // and elements.
    if (select_reference(G.IDATA1(last + 1)) != 0) fail();
    const auto count = [&](std::string_view name) {
        int nrec = 0, nref = 0, ierr = 0;
        std::array<int, 3> maxref{};
        GNRC73(name, nrec, maxref, nref, ierr);
        // Status 7309 counts as no records of that name, so a superelement without elements gives
        // 0 instead of ending the run.
        if (ierr == 7309) return 0;
        if (ierr != 0) fail();
        return nrec;
    };
    NNODE = count("GNODE");
    NELEM = count("GELMNT1");
    MAXLC = G.IMAXLC(last + 1);
}

// Makes one occurrence current in two selections. Its own reference supplies "IDENT" and the
// transformation, which differ between occurrences; the data reference, which occurrences of a
// type may share, is selected last and stays selected for GEOELE and GEONOD. A failure ends the
// run.
void GEOCUR(int INDEX, int IOCC) {
    const int code = INDEX * 1000 + IOCC;
    // Here -1 marks a code not found, as distinct from 0 for nothing selected yet.
    G.ICURR = -1;
    for (int j = 1; j <= std::min(G.NHIERA, GEOMOD_ENTRY_LIMIT); ++j)
        if (G.INDOCC(j + 1) == code) {
            G.ICURR = j;
            break;
        }
    if (G.ICURR < 0) {
        MSGPUT("Cannot find reference to superelement in INDOCC");
        MSGPUT("Dump of IHIERA, IDATA1 and INDOCC from GEOMOD");
        MSGUSE(5);
        for (int j = 1; j <= std::min(G.NHIERA, GEOMOD_ENTRY_LIMIT); ++j) {
            MSGPUT("    $$$$   $$$$$$$$$   $$$$$$$$$   $$$$$$$$$");
            MSG_FIELD_INT(j);
            MSG_FIELD_INT(G.IHIERA(j + 1));
            MSG_FIELD_INT(G.IDATA1(j + 1));
            MSG_FIELD_INT(G.INDOCC(j + 1));
            MSGUSE(0);
        }
        cannot_select(INDEX, IOCC);
    }
    const int j = G.ICURR;
    const int ref = G.IHIERA(j + 1);

    if (select_reference(ref) != 0) cannot_select(INDEX, IOCC);
    int st = 0;
    REWIND_DATA_GROUP("IDENT", 0, st);
    if (st != 0) cannot_select(INDEX, IOCC);
    FText<8> cname("IDENT");
    G.NWMAX = 4;
    G.GEOBUF.fill(0.0f);
    GREC73(cname, G.NWG, buffer(4), G.NWMAX, G.IERR);
    if (!accepted(G.IERR) || words_held() < 2) cannot_select(INDEX, IOCC);
    const int level = word_int(2);

    // A first-level superelement at the top has no parent to be placed in, so local and global
    // coordinates coincide and no "RSUPTRAN" is read.
    if (ref <= 1 && level == 1) {
        UNIT_MATRIX(std::span<float>(G.TRANSG.data(), 16), 4, 4);
    } else {
        // 18 words are needed: two ahead of the matrix and its 16 elements, hence the offset of 2
        // in the copy.
        if (!accepted(read_keyed("RSUPTRAN", 1, GEOBUF_WORDS)) || words_held() < 18) cannot_select(INDEX, IOCC);
        std::array<float, 16> m{};
        std::copy_n(G.GEOBUF.data() + 2, 16, m.begin());
        std::array<float, 16> inv{};
        std::array<float, 24> work{};
        std::array<int, 4> pivots{};
        int status = 0;
        // The stored matrix leads from global to local coordinates; TRANSG keeps its inverse,
        // local to global.
        MATRIX_INVERT(m, 4, inv, work, pivots, status);
        // An inverse with infinite or NaN elements is refused even when the routine reports
        // success, as it would spoil each transformed point.
        if (status == 0 && !std::all_of(inv.begin(), inv.end(), [](float x) { return std::isfinite(x); })) status = -1;
        if (status != 0) {
            MSGPUT("Transformation from global to local coordinates");
            MSG_ADD_TEXT(1, "cannot be inverted.");
            cannot_select(INDEX, IOCC);
        }
        std::copy(inv.begin(), inv.end(), G.TRANSG.data());
    }
    if (select_reference(G.IDATA1(j + 1)) != 0) cannot_select(INDEX, IOCC);
}

// Reads from the data GEOCUR selected. NNOD comes from the element type, not from the record, so
// it is checked against both the record length and NODES before any node is copied.
void GEOELE(int IELEM, int& IEXT, int& ITYPE, int& NNOD, std::span<int> NODES) {
    if (read_keyed("GELMNT1", IELEM, GEOBUF_WORDS) != 0 || words_held() < 4) element_failure(IELEM);
    IEXT = word_int(2);
    ITYPE = word_int(4);
    int istat = 0;
    ELBNNE(ITYPE, NNOD, istat);
    if (istat != 0) {
        MSGPUT("Illegal element type:");
        MSG_ADD_INT(1, ITYPE);
        MSG_ADD_TEXT(1, "stored with");
        MSG_ADD_TEXT(1, "element with internal number");
        MSG_ADD_INT(1, IELEM);
        MSG_SYSTEM_ERROR("GEOELE");
    }
    const int nodes = std::max(NNOD, 0);
    // Node words come only from the record read, never from an earlier record left in GEOBUF.
    if (5 + nodes > words_held()) element_failure(IELEM);
    if (nodes > static_cast<int>(NODES.size())) {
        runtime::write_limit_error("GEOELE node list", static_cast<int>(NODES.size()));
        element_failure(IELEM);
    }
    for (int i = 1; i <= nodes; ++i) NODES[static_cast<std::size_t>(i - 1)] = word_int(5 + i);
}

// Needs a prior GEOCUR for the data and for TRANSG. After GEOSRF alone the matrix is all zeros and
// each point would land on the origin.
void GEONOD(int INODE, int& IEXT, std::span<float> XYZ) {
    read_node(INODE, IEXT, XYZ);
    GEO_POINT_TO_GLOBAL(XYZ);
}

void GEONOD_LOCAL(int INODE, int& IEXT, std::span<float> XYZ) { read_node(INODE, IEXT, XYZ); }

// ROT is the transpose of the 3 by 3 part of TRANSG, so ROT(1,2) is TRANSG(2,1). For a pure
// rotation that is the global-to-local direction, the reverse of GEO_POINT_TO_GLOBAL.
void GEOTRA(Table2<float, 3, 3>& ROT) {
    if (G.ICURR == 0) {
        MSGPUT("No superelement has been selected. Please");
        MSG_ADD_TEXT(1, "call GEOCUR first.");
        MSG_SYSTEM_ERROR("GEOTRA");
    }
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) ROT(i, j) = G.TRANSG(j, i);
}

void GEO_POINT_TO_GLOBAL(std::span<float> XYZ) {
    if (XYZ.size() < 3) return;
    // The fourth component 1 brings in the translation in column 4: without rotation and with
    // translation (10, 0, 0), the point (1, 2, 3) becomes (11, 2, 3). For a direction, which must
    // not be shifted, this routine is unsuitable.
    const std::array<float, 4> p = {XYZ[0], XYZ[1], XYZ[2], 1.0f};
    std::array<float, 4> q{};
    MATRIX_MULTIPLY(std::span<const float>(G.TRANSG.data(), 16), p, q, 4, 4, 1);
    std::copy_n(q.begin(), 3, XYZ.begin());
}

// Column 4 of TRANSG is where the local point (0, 0, 0) lands, so no multiplication is needed. A
// span of fewer than three words is left unchanged.
void GEO_OCCURRENCE_ORIGIN(std::span<float> ORIGIN) {
    if (ORIGIN.size() < 3) return;
    for (int i = 1; i <= 3; ++i) ORIGIN[static_cast<std::size_t>(i - 1)] = G.TRANSG(i, 4);
}

}  // namespace tuvel
