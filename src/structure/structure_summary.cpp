// Structure summary: the walk over every superelement type, occurrence, element and node of the
// model that builds the structure table, totals, beam flags and extent, and writes the summary
// files on request.
#include "structure/structure_summary.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <new>
#include <string>

#include "database/vur/control_block.hpp"
#include "frame/listing_control.hpp"
#include "frame/run_control.hpp"
#include "frame/superelement_selection.hpp"
#include "model/element_references.hpp"
#include "model/model_access.hpp"
#include "model/section_sizes.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "shell/entry.hpp"
#include "structure/load_pass_state.hpp"
#include "structure/structure_preparation.hpp"

namespace tuvel {
namespace {

// Counts first and reads geometry second. The first walk of getStructData goes over the types
// alone and multiplies by their occurrences, because its totals size the flag vector that the
// second walk fills. The second walk makes each occurrence current and gathers node extent, beam
// flags and section sizes into shared globals. Run option 13 decides whether listing and member
// table are written along the way. The extent it leaves has the six-value layout that
// ROTATED_PLAN_EXTENT projects on a direction.
constexpr const char* LISTING_FILE = "TUVEL_STRUCT.LIS";
constexpr const char* MEMBERS_FILE = "TUVEL_STRUCT_MEMBERS.CSV";
constexpr const char* MEMBERS_TITLES =
    "SE-type;SE-idx;BE-INT;BE-EXT;N1-INT; N2-INT;XG1;YG1;ZG1;XG2;YG2;ZG2;DIAM;AREA;XSECT";

// Opens a summary file for writing from its start; false after the error line.
bool open_summary(int unit, const char* name) {
    fio::OpenOptions o;
    o.file = name;
    o.status = "REPLACE";
    o.form = "FORMATTED";
    const int iostat = fio::open_unit(unit, o);
    if (iostat == 0) return true;
    fio::write(LISTING_CONTROL.LU, "(A)", " *** ERROR: cannot open " + std::string(name) + ", I/O status " + std::to_string(iostat));
    return false;
}

// Writes the message only; the caller sets the status that goes with it.
void no_beam_block() {
    const std::string rule(56, '=');
    fio::write(LISTING_CONTROL.LU, "(A)", " *** ERROR RETURN FROM getStructData()");
    fio::write(LISTING_CONTROL.LU, "(5X,A)", rule);
    fio::write(LISTING_CONTROL.LU, "(5X,A)", "  No valid 1st order elements are present in   the model.");
    fio::write(LISTING_CONTROL.LU, "(5X,A)", "  Please check the input file.");
    fio::write(LISTING_CONTROL.LU, "(5X,A)", rule);
}

}  // namespace

// Changes no status and does not stop the run, so the calling routine has to return its own error
// after it.
void no_section_error(int external, int internal, const char* routine) {
    ADVANCE_LISTING_LINES(4);
    WRITE_ERROR_IN("Beam element " + std::to_string(external) + " (internal number " + std::to_string(internal) +
                       ") has no section: its GEONO reference is missing or below 1",
                   routine);
}

// Success leaves status as it came in, so the caller must set it beforehand. On return, -1 means a
// failed file, query, limit or allocation, and -2 a model without two-node beams.
void getStructData(int& status) {
    const int option = RUN_CONTROL.OPTI(13);
    // The option levels build on each other: 10 writes the listing, 11 adds the member table, and
    // 12 also ends the run once both are written.
    const bool listing = option >= 10, members = option >= 11;
    if (listing && !open_summary(STRUCT_LISTING_UNIT, LISTING_FILE)) {
        status = -1;
        return;
    }
    if (members && !open_summary(STRUCT_MEMBERS_UNIT, MEMBERS_FILE)) {
        status = -1;
        return;
    }
    // Does nothing when the listing is off, so the walks can call it without testing the option
    // each time. Its arguments are still evaluated.
    const auto list = [&](std::string_view fmt, const auto&... items) {
        if (listing) fio::write(STRUCT_LISTING_UNIT, fmt, items...);
    };

    int ntype = 0;
    GEO_SUPERELEMENT_COUNT(ntype);
    SELI_LIST.NTYPE = ntype;
    list("(4X,A,I4)", "NUMBER OF SE-TYPES: ", ntype);
    // Tested before the first table write, since the type table has room for MAX_STRUCTURE_TYPES
    // columns. The message names the first index that does not fit, so 1500 types are reported as
    // 1001.
    if (ntype > MAX_STRUCTURE_TYPES) {
        runtime::write_limit_error("STRUCTURE_TYPE_TABLE", MAX_STRUCTURE_TYPES, MAX_STRUCTURE_TYPES + 1);
        status = -1;
        return;
    }

    StructureTypeTableBlock& tt = STRUCTURE_TYPE_TABLE;
    StructureTotalsBlock& tot = STRUCTURE_TOTALS;
    // The totals are summed up below, so they start from zero on each call; otherwise a second
    // call would add to the first.
    tot = StructureTotalsBlock{};
    std::array<int, GEOELE_MAX_NODES> nodes{};
    for (int t = 1; t <= ntype; ++t) {
        GEOSEL(t, tt.SETYP(t), tt.NSEL(t), tt.NBELM(t), tt.NNODE(t), tt.HLC(t));
        if (SAFE.IERR < 0) {   // the counts would size the flags and the files
            status = -1;
            return;
        }
        SEA_STEP_STATE.ISETYP = tt.SETYP(t);
        SEA_STEP_STATE.NSEL = tt.NSEL(t);
        // Counts are per type and need multiplying by occurrences: 10 elements, 4 of them beams,
        // in a type with 3 occurrences add 30 here and 12 to NUM_MEMBERS_TOTAL further down.
        tot.BASIC_ELEMENTS_TOTAL += tt.NBELM(t) * tt.NSEL(t);
        tot.NODES_TOTAL += tt.NNODE(t) * tt.NSEL(t);
        list("(4X,A)", std::string(27, '-'));
        list("(4X,A,I8)", "SE TYPE NO       : ", t);
        list("(6X,A,I8)", "ISETYP         : ", tt.SETYP(t));
        list("(6X,A,I8)", "NUM OF SUB-ELS : ", tt.NSEL(t));
        list("(6X,A,I8)", "NBELM          : ", tt.NBELM(t));
        list("(6X,A,I8)", "NNOD           : ", tt.NNODE(t));
        list("(6X,A,I8)", "NBELM(total)   : ", tt.NBELM(t) * tt.NSEL(t));
        list("(6X,A,I8)", "NNOD(total)    : ", tt.NNODE(t) * tt.NSEL(t));
        int mnummax = 0, nmemb = 0;
        for (int e = 1; e <= tt.NBELM(t); ++e) {
            int iext = 0, type = 0, nnod = 0;
            GEOELE(e, iext, type, nnod, nodes);
            mnummax = std::max(mnummax, iext);
            if (type == BEAM_2NODES) ++nmemb;
        }
        tt.MNUMMAX(t) = mnummax;
        tt.NMEMB(t) = nmemb;
        tot.NUM_MEMBERS_TOTAL += tt.NSEL(t) * nmemb;
    }
    list("(4X,A)", std::string(27, '='));
    list("(4X,A,I8)", "nbelm_total      : ", tot.BASIC_ELEMENTS_TOTAL);
    list("(4X,A,I8)", "nmemb_total      : ", tot.NUM_MEMBERS_TOTAL);
    list("(4X,A,I8)", "nnode_total      : ", tot.NODES_TOTAL);

    // Status -2 does not end the routine. Flags and extent are still built and the requested files
    // completed, and a later failure replaces it with -1.
    if (tot.NUM_MEMBERS_TOTAL < 1) {
        no_beam_block();
        status = -2;
    }

    try {
        // Swapping with an empty vector gives the old storage back before the new is requested;
        // clear() would keep the capacity.
        std::vector<int>().swap(BEAM_ELEMENT_FLAGS);
        if (BEAM_FLAGS_ALLOCATION_FAILS) {
            // Cleared before the throw, so the hook fails one allocation and the next call works
            // normally.
            BEAM_FLAGS_ALLOCATION_FAILS = false;
            throw std::bad_alloc();
        }
        BEAM_ELEMENT_FLAGS.assign(static_cast<std::size_t>(std::max(tot.BASIC_ELEMENTS_TOTAL, 0)), 0);
    } catch (const std::bad_alloc&) {
        ALLOC_ERROR("BEAM_ELEMENT_FLAGS", "getStructData");
        status = -1;
        return;
    }
    // Seeded inside out, so that the first node replaces both ends of each axis. It is reset on
    // each call, unlike LARGEST_SECTION_DIMENSION, which carries over.
    STRUCTURE_EXTENT = Table1<float, 6>{{1.0e9f, 1.0e9f, 1.0e9f, -1.0e9f, -1.0e9f, -1.0e9f}};
    if (members) {
        fio::write(STRUCT_MEMBERS_UNIT, "(A)", "SEP=;");
        fio::write(STRUCT_MEMBERS_UNIT, "(4X,A)", MEMBERS_TITLES);
    }

    // Runs over the whole structure and is not reset per type or occurrence. After a type with 2
    // occurrences of 5 elements, the next type starts at k = 11, which is flag index 10.
    std::size_t k = 0;
    for (int t = 1; t <= ntype; ++t) {
        for (int o = 1; o <= tt.NSEL(t); ++o) {
            // The counting walk left SEA_STEP_STATE on the last type, so type and occurrence count
            // are set again along with the occurrence.
            SEA_STEP_STATE.ISETYP = tt.SETYP(t);
            SEA_STEP_STATE.NSEL = tt.NSEL(t);
            SEA_STEP_STATE.ISEL = o;
            GEOCUR(t, o);
            std::array<float, 3> xyz{};
            for (int n = 1; n <= tt.NNODE(t); ++n) {
                int iext = 0;
                GEONOD(n, iext, xyz);
                for (int j = 1; j <= 3; ++j) {
                    STRUCTURE_EXTENT(j) = std::min(STRUCTURE_EXTENT(j), xyz[static_cast<std::size_t>(j - 1)]);
                    STRUCTURE_EXTENT(j + 3) = std::max(STRUCTURE_EXTENT(j + 3), xyz[static_cast<std::size_t>(j - 1)]);
                }
            }
            for (int e = 1; e <= tt.NBELM(t); ++e) {
                int iext = 0, type = 0, nnod = 0;
                GEOELE(e, iext, type, nnod, nodes);
                // Counted before non-beams are skipped, since they own a flag entry too; moving it
                // below the test would shift the flags that follow.
                ++k;
                if (type != BEAM_2NODES) continue;
                BEAM_ELEMENT_FLAGS[k - 1] = -1;
                std::array<int, 10> ival{};
                int nval = 0, ierr = 0;
                QIFGF1("GEONO", e, static_cast<int>(ival.size()), nval, ival, ierr);
                // Only the first of up to ten values serves as the section number. A failed query,
                // an empty answer or a number below 1 stops the whole walk.
                if (ierr != 0 || nval < 1 || ival[0] < 1) {
                    no_section_error(iext, e, "getStructData");
                    status = -1;
                    return;
                }
                float dim = 0.0f, area = 0.0f;
                FText<8> section;
                GEO_SECTION_SIZE(ival[0], dim, area, section);
                LARGEST_SECTION_DIMENSION = std::max(LARGEST_SECTION_DIMENSION, dim);
                // The section lookup comes before this skip because the largest dimension is
                // needed even when no member table is written.
                if (!members) continue;
                // Two-node beam: the element query holds both end nodes.
                std::array<float, 3> end1{}, end2{};
                int ext1 = 0, ext2 = 0;
                GEONOD(nodes[0], ext1, end1);
                GEONOD(nodes[1], ext2, end2);
                fio::write(STRUCT_MEMBERS_UNIT, "(4X,6(I8,';'),8(F12.6,';'),A)", t, o, e, iext, nodes[0], nodes[1],
                           end1[0], end1[1], end1[2], end2[0], end2[1], end2[2], dim, area, section);
            }
        }
    }
    list("(/,4X,A)", std::string(44, '-'));
    list("(4X,A)", "INFO: Coordinate extent for entire structure");
    for (int j = 1; j <= 3; ++j) list("(4X,2F12.5)", STRUCTURE_EXTENT(j), STRUCTURE_EXTENT(j + 3));

    if (option >= 12) EXIT_RUN(0);
    if (listing) fio::close_unit(STRUCT_LISTING_UNIT);
    if (members) fio::close_unit(STRUCT_MEMBERS_UNIT);
}

// A projection is linear in x and y, so its extremes over the plan rectangle lie at corners and
// four points are enough. With x from 0 to 10 and y from 0 to 20, an angle of pi/4 gives about 0
// to 21.2. The z values of the extent are not used.
void ROTATED_PLAN_EXTENT(const Table1<float, 6>& extent, float angle, Table1<float, 2>& range, int& status) {
    const float c = std::cos(angle), s = std::sin(angle);
    const std::array<std::array<float, 2>, 4> corners = {{{extent(1), extent(2)},
                                                          {extent(1), extent(5)},
                                                          {extent(4), extent(5)},
                                                          {extent(4), extent(2)}}};
    range(1) = 1.0e9f;
    range(2) = -1.0e9f;
    for (const auto& p : corners) {
        const float projection = p[0] * c + p[1] * s;
        range(1) = std::min(range(1), projection);
        range(2) = std::max(range(2), projection);
    }
    status = 0;
}

}  // namespace tuvel
