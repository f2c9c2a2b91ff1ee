// Superelement loop of a load pass: per superelement type its member and node tables, load-case
// numbering and loads interface file; per occurrence its model data, legs and member set-up.
#include "structure/load_pass.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <new>
#include <span>
#include <string>

#include "database/vur/control_block.hpp"
#include "frame/listing_control.hpp"
#include "frame/load_switches.hpp"
#include "frame/run_control.hpp"
#include "frame/superelement_selection.hpp"
#include "loads/drivers/member_load_totals.hpp"
#include "loads/drivers/member_state.hpp"
#include "numerics/matrix_utils.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "structure/load_pass_callees.hpp"
#include "structure/load_pass_state.hpp"
#include "structure/load_totals.hpp"
#include "structure/sloa84_work_arrays.hpp"
#include "structure/structure_summary.hpp"
#include "structure/structure_member_arrays.hpp"
#include "waves/random_sea.hpp"

namespace tuvel {

namespace {

// Builds the member and node tables of each superelement type that is not eliminated, fixes its
// first load case number and runs the member set-up for its occurrences. SLOA84 loops over types
// through run_type, which loops over occurrences through run_occurrence; outside routines are
// reached through LOAD_PASS_CALLEES. The stages share blocks rather than arguments: SEA_STEP_STATE
// holds the current type and occurrence, MEMBER_STATE the counts and transformation,
// SLOA84_WORK_ARRAYS the tables. Counts must therefore be read before the tables are allocated,
// and tables filled before legs and member set-up use them. A false return from a stage ends the
// pass with status -1.
constexpr float NOT_A_BEAM = -9999999.0f;     // DIAM of an element that is not a two-node beam
// Largest accepted NSELI. SLOA84 rejects a larger count before a type runs, and trace_entry clamps
// to this value because it prints the list before that check.
constexpr int SELI_LIMIT = 100;

int lu() { return LISTING_CONTROL.LU; }

// The pass totals that the member drivers add to.
void clear_pass_totals() {
    // The totals accumulate over types and occurrences, so they are cleared once per pass.
    // Clearing them inside the type loop would keep only the last type's share.
    STEP_LOAD_TOTALS.L.fill(0.0f);
    HARMONIC_LOAD_TOTALS.F.fill(std::complex<float>(0.0f, 0.0f));
    MemberLoadTotalsBlock& t = MEMBER_LOAD_TOTALS;
    t.V0 = 0.0f;
    t.V0_MOMENT.fill(0.0f);
    t.Vmg = 0.0f;
    t.Vst = 0.0f;
    t.Vair = 0.0f;
    t.Vt = 0.0f;
    t.VT_MOMENT.fill(0.0f);
    t.Wmg = 0.0f;
    t.WMG_MOMENT.fill(0.0f);
    ADDED_MASS_TOTALS.A.fill(0.0f);
}

// Allocates the per-type tables; false (after the allocation message) when memory is short.
bool allocate_type_arrays() {
    Sloa84WorkArraysBlock& w = SLOA84_WORK_ARRAYS;
    const long nbelm = MEMBER_STATE.NBELM;
    const long nnod = MEMBER_STATE.NNOD;
    try {
        // The hook clears itself before throwing, so one allocation fails and the next attempt
        // succeeds. Throwing inside the try block sends the test through the same path as a real
        // memory shortage.
        if (LOAD_PASS_ALLOCATION_FAILS == "MEMBEX") {
            LOAD_PASS_ALLOCATION_FAILS.clear();
            throw std::bad_alloc();
        }
        w.MEMBEX.allocate(nbelm);
        w.INOD1.allocate(nbelm);
        w.INOD2.allocate(nbelm);
        w.NODEX.allocate(nnod);
        w.CPERM.allocate(nbelm);
        w.BAWMG_BUO.allocate(nbelm, 2);
        w.XSECT.allocate(nbelm);
        w.DIAM.allocate(nbelm);
        w.AREA.allocate(nbelm);
        w.XYZNOD.allocate(nnod, 3);
        // A negative count converted to std::size_t would become a huge size; the clamp to 0 gives
        // an empty vector instead. These two vectors are not freed by release_type_arrays, so they
        // still hold the last allocated type's data after the pass.
        STRUCTURE_MEMBER_ARRAYS.DIAMETER.assign(static_cast<std::size_t>(std::max(nbelm, 0L)), 0.0f);
        STRUCTURE_MEMBER_ARRAYS.SECTION_TYPE.assign(static_cast<std::size_t>(std::max(nbelm, 0L)), FText<8>());
    } catch (const std::bad_alloc&) {
        fio::write(lu(), "(5X,' Array allocation error, stat=',I8)", ALLOCATION_FAILURE_STAT);
        return false;
    }
    return true;
}

// Frees the per-type tables in the order MEMBEX, NODEX, INOD1, INOD2, CPERM, BAWMG_BUO, XSECT,
// DIAM, AREA, XYZNOD (releases of these containers cannot fail).
void release_type_arrays() {
    Sloa84WorkArraysBlock& w = SLOA84_WORK_ARRAYS;
    w.MEMBEX.release();
    w.NODEX.release();
    w.INOD1.release();
    w.INOD2.release();
    w.CPERM.release();
    w.BAWMG_BUO.release();
    w.XSECT.release();
    w.DIAM.release();
    w.AREA.release();
    w.XYZNOD.release();
}

// GEOSEL, GEOCUR, GEOTRA, GEOELE and GEONOD have no status argument; the callers test this shared
// flag directly after each of them, before using what they returned. Zero and positive values
// count as success.
bool database_failed() { return SAFE.IERR < 0; }

// Elements of the current occurrence: external numbers, end nodes, sections. false on a failure.
bool read_elements() {
    Sloa84WorkArraysBlock& w = SLOA84_WORK_ARRAYS;
    MemberStateBlock& ms = MEMBER_STATE;
    LoadPassCallees& c = LOAD_PASS_CALLEES;
    // Both values are rebuilt for each occurrence, so after the loop over occurrences they
    // describe the last one read.
    ms.MMAX = 0;
    ms.NMEMB = 0;
    std::array<int, GEOELE_MAX_NODES> nodes{};
    std::array<int, 20> values{};
    for (int i = 1; i <= ms.NBELM; ++i) {
        int type = 0, nnodes = 0;
        nodes.fill(0);
        c.GEOELE(i, w.MEMBEX(i), type, nnodes, nodes);
        if (database_failed()) return false;
        // Taken before the type test, so elements that are not beams count too: external numbers
        // 12, 40 and 7 give MMAX 40 even if 40 is not a beam.
        ms.MMAX = std::max(ms.MMAX, w.MEMBEX(i));
        if (type == BEAM_2NODES) {
            w.INOD1(i) = nodes[0];
            w.INOD2(i) = nodes[1];
            // NMEMB counts beams, while the tables are indexed by element. For the sequence beam,
            // other, beam NMEMB is 2, but the second beam sits in row 3; loops over the tables
            // must run to NBELM.
            ++ms.NMEMB;
            int nval = 0, ierr = 0;
            // Zeroing first makes a reply without values look like section reference 0, which the
            // test below rejects.
            values.fill(0);
            c.QIFGF1("GEONO", i, static_cast<int>(values.size()), nval, values, ierr);
            if (ierr < 0 || values[0] < 1) {
                no_section_error(w.MEMBEX(i), i, "SLOA84");
                return false;
            }
            c.GEO_SECTION_SIZE(values[0], w.DIAM(i), w.AREA(i), TextField(w.XSECT(i).data(), 8));
            // The work arrays are indexed from 1 and these vectors from 0, hence i - 1.
            STRUCTURE_MEMBER_ARRAYS.DIAMETER[static_cast<std::size_t>(i - 1)] = w.DIAM(i);
            STRUCTURE_MEMBER_ARRAYS.SECTION_TYPE[static_cast<std::size_t>(i - 1)] = w.XSECT(i);
        } else {
            // The row is kept so that row i still belongs to element i. End node 0 matches no
            // node, since node rows start at 1, and the negative DIAM tells later code to skip the
            // element.
            w.INOD1(i) = 0;
            w.INOD2(i) = 0;
            w.DIAM(i) = NOT_A_BEAM;
            STRUCTURE_MEMBER_ARRAYS.DIAMETER[static_cast<std::size_t>(i - 1)] = NOT_A_BEAM;
        }
    }
    return true;
}

// Nodes of the current occurrence; false when the database reports a failure.
bool read_nodes() {
    Sloa84WorkArraysBlock& w = SLOA84_WORK_ARRAYS;
    std::array<float, 3> xyz{};
    for (int j = 1; j <= MEMBER_STATE.NNOD; ++j) {
        xyz.fill(0.0f);
        LOAD_PASS_CALLEES.GEONOD(j, w.NODEX(j), xyz);
        if (database_failed()) return false;
        for (int k = 1; k <= 3; ++k) w.XYZNOD(j, k) = xyz[static_cast<std::size_t>(k - 1)];
    }
    return true;
}

// The start values are the largest float and its negative; numeric_limits min() would be the
// smallest positive number and would hide a negative maximum. With no nodes the start values
// themselves are printed.
void print_coordinate_extent() {
    const Sloa84WorkArraysBlock& w = SLOA84_WORK_ARRAYS;
    std::array<float, 3> lo, hi;
    lo.fill(std::numeric_limits<float>::max());
    hi.fill(-std::numeric_limits<float>::max());
    for (int j = 1; j <= MEMBER_STATE.NNOD; ++j)
        for (int k = 1; k <= 3; ++k) {
            lo[static_cast<std::size_t>(k - 1)] = std::min(lo[static_cast<std::size_t>(k - 1)], w.XYZNOD(j, k));
            hi[static_cast<std::size_t>(k - 1)] = std::max(hi[static_cast<std::size_t>(k - 1)], w.XYZNOD(j, k));
        }
    // The extent is informative only: it goes to unit 6 rather than the listing unit, and only for
    // this option value.
    if (RUN_CONTROL.OPTI(13) != 10) return;
    fio::write_list(6, {fio::Item("   *** INFO: Coordinate extent for "), fio::Item("current Super-element")});
    for (std::size_t k = 0; k < 3; ++k) fio::write(6, "(6F12.5)", lo[k], hi[k]);
}

// The first column of the member and node tables is the internal row number, the second the
// external number. Rows that are not beams show end nodes 0 and NOT_A_BEAM as diameter.
void print_member_tables() {
    const Sloa84WorkArraysBlock& w = SLOA84_WORK_ARRAYS;
    const MemberStateBlock& ms = MEMBER_STATE;
    ADVANCE_LISTING_LINES(-4);
    fio::write(lu(), "('    IMEMB   MEMBEX     INOD1     INOD2     DIAM')");
    ADVANCE_LISTING_LINES(1);
    for (int i = 1; i <= ms.NBELM; ++i) {
        fio::write(lu(), "(4X,I4,3I10,2X,G10.4)", i, w.MEMBEX(i), w.INOD1(i), w.INOD2(i), w.DIAM(i));
        ADVANCE_LISTING_LINES(1);
    }
    ADVANCE_LISTING_LINES(-4);
    fio::write(lu(), "('    INOD     NODEX')");
    ADVANCE_LISTING_LINES(1);
    for (int j = 1; j <= ms.NNOD; ++j) {
        fio::write(lu(), "(4X,I4,I10)", j, w.NODEX(j));
        ADVANCE_LISTING_LINES(1);
    }
    ADVANCE_LISTING_LINES(-4);
    fio::write(lu(), "('    XYZNOD:')");
    ADVANCE_LISTING_LINES(1);
    for (int j = 1; j <= ms.NNOD; ++j) {
        fio::write(lu(), "(4X,I3,2X,3G10.4)", j, w.XYZNOD(j, 1), w.XYZNOD(j, 2), w.XYZNOD(j, 3));
        ADVANCE_LISTING_LINES(1);
    }
}

// The member set-up of the occurrence: an added-mass run for the first occurrence when added mass
// or damping is transferred, then the load run. false on a failure.
bool run_member_setup() {
    RunControlBlock& rc = RUN_CONTROL;
    LoadPassCallees& c = LOAD_PASS_CALLEES;
    // Both runs below use the same routine. The time variant needs LOADFS 3 and GRID_SEA_PATH 0
    // together; LOADFS 3 with a grid sea path still takes SULD84.
    auto* setup = rc.LOADFS == 3 && LOAD_LOGICALS.GRID_SEA_PATH == 0 ? c.SULD84_TIME : c.SULD84;
    int status = 0;
    // Added mass or damping is computed once per type, at ISEL 1. Later occurrences reuse it, and
    // the notice about this is printed in the first pass only.
    if (rc.IMASS > 0 || rc.IMASS_SECOND > 0) {
        if (SEA_STEP_STATE.ISEL == 1) {
            setup(status);
            if (status < 0) return false;
        } else if (rc.FIRST_PASS > 0) {
            fio::write(lu(), "(/' *** NOTICE : THE HYDRODYNAMIC ADDED MASS AND/OR',' DAMPING FROM THE',"
                             "' FIRST OCCURRENCE OF THIS SUPERELEMENT TYPE IS USED')");
        }
    }
    if (rc.LOADFS > 0) {
        const int imass = rc.IMASS;
        const int idamp = rc.IMASS_SECOND;
        // The load run must not see the added-mass and damping requests. Both switches are put
        // back before the status test, so a failure leaves them intact, and the next type still
        // finds its added-mass request.
        rc.IMASS = 0;
        rc.IMASS_SECOND = 0;
        setup(status);
        rc.IMASS = imass;
        rc.IMASS_SECOND = idamp;
        if (status < 0) return false;
    }
    return true;
}

// One occurrence ISEL of type ITYPE. false on a failure.
bool run_occurrence() {
    MemberStateBlock& ms = MEMBER_STATE;
    SeaStepStateBlock& ss = SEA_STEP_STATE;
    LoadPassCallees& c = LOAD_PASS_CALLEES;
    Sloa84WorkArraysBlock& w = SLOA84_WORK_ARRAYS;
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    const bool first_pass = RUN_CONTROL.FIRST_PASS > 0;

    ms.ADDED_MASS_HEADER_FLAG = 0;
    // GEOTRA and the element and node reads take no occurrence number; they work on the one
    // selected here, so this call comes first.
    c.GEOCUR(ss.ITYPE, ss.ISEL);
    if (database_failed()) return false;
    c.GEOTRA(ms.TRANS);
    if (database_failed()) return false;
    std::array<float, 3 * 5> work{};
    std::array<int, 3> pivots{};
    int invert_status = 0;
    // The 3 by 3 matrix is passed as nine consecutive values, with work and pivots as scratch
    // space. Any nonzero status is a failure here, unlike the callee statuses below, where only a
    // negative one is.
    MATRIX_INVERT(std::span<const float>(ms.TRANS.data(), 9), 3, std::span<float>(ms.TRANS_INVERSE.data(), 9), work,
                  pivots, invert_status);
    if (invert_status != 0) return false;
    if (level >= 6) {
        const auto& t = ms.TRANS;
        // The format holds three numbers and nine are passed, so it starts over for each matrix
        // row and writes three lines, the count advanced below.
        fio::write(lu(), "(4X,'TRANS=',3F10.4)", t(1, 1), t(1, 2), t(1, 3), t(2, 1), t(2, 2), t(2, 3), t(3, 1),
                   t(3, 2), t(3, 3));
        ADVANCE_LISTING_LINES(3);
    }
    if (!read_elements() || !read_nodes()) return false;
    print_coordinate_extent();

    if (first_pass) {
        ADVANCE_LISTING_LINES(5);
        fio::write(lu(), "(///1X,'SUPERELEMENT TYPE NO',I4,'   INDEX',I3,'  (',I8,' BASIC ELEMENTS,',I8,"
                         "' MEMBERS AND ',I8,' NODES, ',I2,' ACTUAL SUPERELEMENTS OF THAT TYPE )')",
                   ss.ISETYP, ss.ISEL, ms.NBELM, ms.NMEMB, ms.NNOD, ss.NSEL);
        if (level >= 6) print_member_tables();
    }

    // The tables outlive an occurrence, so the neutral factor 1 is restored for each one. Without
    // this, a member given 0.5 by a leg of occurrence 1 would keep 0.5 in occurrence 2, even if no
    // leg names it there.
    for (int i = 1; i <= ms.NBELM; ++i) {
        w.CPERM(i) = 1.0f;
        w.BAWMG_BUO(i, 1) = 1.0f;
        w.BAWMG_BUO(i, 2) = 1.0f;
    }
    // MLEG84 leaves status unchanged on success, so it has to start at 0. The legs come after the
    // node and element tables they walk through and before the set-up that follows.
    int status = 0;
    c.MLEG84(status);
    if (status < 0) return false;
    return run_member_setup();
}

// One superelement type: true when it is done or eliminated, false on a failure.
bool run_type(int entry_lono, int& largest_hlc) {
    MemberStateBlock& ms = MEMBER_STATE;
    SeaStepStateBlock& ss = SEA_STEP_STATE;
    RunControlBlock& rc = RUN_CONTROL;
    LoadPassCallees& c = LOAD_PASS_CALLEES;
    const SuperelementPointersBlock& sp = SUPERELEMENT_POINTERS;
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    const bool first_pass = rc.FIRST_PASS > 0;

    // ITYPE is the position in the model's list of types, ISETYP the type number returned for it.
    // The counts returned here size the tables allocated below.
    c.GEOSEL(ss.ITYPE, ss.ISETYP, ss.NSEL, ms.NBELM, ms.NNOD, ss.HLC);
    if (database_failed()) return false;
    // Beams are not counted until read_elements runs, so the trace below shows NMEMB as 0.
    ms.NMEMB = 0;
    if (level >= 6) {
        fio::write(lu(), "(4X,'ISETYP=',I3,' NBELM=',I4,' NMEMB=',I4,' NNOD=',I3,' NSEL=',I3/3X,' IPGEOM=',I5,"
                         "' IDM1=',I3,' IDN1=',I3,' IPCD1=',I7,' IPCD2=',I7)",
                   ss.ISETYP, ms.NBELM, ms.NMEMB, ms.NNOD, ss.NSEL, sp.IPGEOM, sp.IDM1, sp.IDN1, sp.IPCD1, sp.IPCD2);
        ADVANCE_LISTING_LINES(2);
    }
    const SuperelementSelectionBlock& sel = SELI_LIST;
    for (int k = 1; k <= sel.NSELI; ++k) {
        // SELI holds type numbers as reals. Adding 0.1 before truncation protects against a value
        // stored slightly low: 2.9999998 becomes 3.0999998 and then 3.
        if (ss.ISETYP != static_cast<int>(sel.SELI(k) + 0.1f)) continue;
        if (first_pass) {
            ADVANCE_LISTING_LINES(5);
            fio::write(lu(), "(///1X,'SUPERELEMENT TYPE NO',I4,' IS ELIMINATED. NO LOADS OR ADDED MASS CALCULATED.')",
                       ss.ISETYP);
        }
        // Returning before allocation and NEWTYP means that an eliminated type gets no tables,
        // opens nothing on the loads file and does not raise largest_hlc.
        return true;
    }

    if (!allocate_type_arrays()) return false;

    largest_hlc = std::max(largest_hlc, ss.HLC);
    // A nonzero LONO from the caller is used for each type; zero means one above this type's
    // highest case. With HLC 12, an entry value of 0 gives 13, while 5 stays 5 and triggers the
    // overlap warning below.
    rc.LONO = entry_lono != 0 ? entry_lono : ss.HLC + 1;
    if (first_pass) {
        ADVANCE_LISTING_LINES(7);
        fio::write(lu(), "(//' SUPERELEMENT TYPE  :',I10//'    THE HIGHEST LOAD CASE NUMBER ON THE',"
                         "' FEM INTERFACE FILE IS :',I10/'    THE INITIAL LOAD CASE NUMBER ON THE',"
                         "' LOAD FILE IS          :',I10/)",
                   ss.ISETYP, ss.HLC, rc.LONO);
        if (ss.HLC >= rc.LONO) {
            ADVANCE_LISTING_LINES(3);
            fio::write(lu(), "(/' *** WARNING *** LOADCASE NUMBERS WILL OVERLAP ON THE',"
                             "' FEM INTERFACE FILE AND THE LOAD FILE'/)");
        }
    }

    int status = 0;
    c.NUMBER_OF_LOAD_CASES(ss.NLC, status);
    if (status < 0) return false;
    // These values and NLC go to both NEWTYP and ENDTYP, so they must not change while the type is
    // open.
    ss.NDOF = rc.OPTI(8) != 0 ? 3 : 6;
    ss.ICMPLX = rc.LOADFS == 2 ? 1 : 0;
    if (rc.WRITE_LOADS > 0) {
        c.NEWTYP(ss.ISETYP, ss.NLC, ms.NNOD, ss.NDOF, ss.ICMPLX, sp.IFLOAD, status);
        if (status < 0) return false;
    }
    c.PREPARE_SETS(status);
    if (status < 0) return false;
    c.GET_SCONMESH_DATA(ms.NBELM, status);
    if (status < 0) return false;

    // The loop counter is the shared ISEL itself, because run_occurrence and run_member_setup read
    // the current occurrence from there.
    for (ss.ISEL = 1; ss.ISEL <= ss.NSEL; ++ss.ISEL)
        if (!run_occurrence()) return false;
    // The loop ends with ISEL at NSEL + 1; this sets it back to the last occurrence.
    ss.ISEL = ss.NSEL;

    release_type_arrays();
    if (rc.WRITE_LOADS > 0) {
        c.ENDTYP(ss.ISETYP, rc.LONO, ss.NLC, ms.NNOD, ss.NDOF, ss.ICMPLX, sp.IFLOAD, status);
        if (status < 0) return false;
    }
    // Restoring the entry value lets the next type derive its own number again: with entry 0 and
    // HLC 12 this type used 13, then LONO returns to 0. The type ISETOP keeps its number. ENDTYP
    // above needs the number, so the reset comes after it.
    if (ss.ISETYP != rc.ISETOP) rc.LONO = entry_lono;
    return true;
}

void trace_entry() {
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    if (level < 3) return;
    fio::write(lu(), "(/' ENTERING SUBROUTINE SLOA84')");
    ADVANCE_LISTING_LINES(2);
    if (level < 4) return;
    const RunControlBlock& rc = RUN_CONTROL;
    const SuperelementSelectionBlock& sel = SELI_LIST;
    fio::write(lu(), "('    WITH COMMON INPUT PARAMETERS:')");
    // NSELI is not yet checked at this point. The clamp bounds the span, and a negative count
    // gives an empty one; the printed NSELI is the unclamped value.
    const int nseli = std::clamp(sel.NSELI, 0, SELI_LIMIT);
    // Five SELI values a line, the further lines aligned under the first.
    fio::write(lu(), "(/3X,' IMODE=',I2,' ILFSAV=',I2,' LOADFS=',I2,' IACD2=',I2,' NTYPE=',I3,' NSELI=',I2,' SELI=',"
                     "5F8.0:/(66X,5F8.0))",
               rc.IMODE, rc.ILFSAV, rc.LOADFS, SUPERELEMENT_POINTERS.IACD2, sel.NTYPE, sel.NSELI,
               std::span<const float>(sel.SELI.data(), static_cast<std::size_t>(nseli)));
    ADVANCE_LISTING_LINES(2);
}

// The level needed for the parameter values is 5 here, against 4 on entry. IELT, ISCND and IPMG
// are printed as literal zeros to keep the layout of the line.
void trace_exit() {
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    if (level < 3) return;
    fio::write(lu(), "(/' LEAVING SUBROUTINE SLOA84')");
    ADVANCE_LISTING_LINES(2);
    if (level < 5) return;
    const MemberStateBlock& ms = MEMBER_STATE;
    const SeaStepStateBlock& ss = SEA_STEP_STATE;
    const SuperelementPointersBlock& sp = SUPERELEMENT_POINTERS;
    fio::write(lu(), "('    WITH COMMON OUTPUT PARAMETERS:')");
    fio::write(lu(), "(/3X,' ITYPE=',I3,' IPCD1=',I4,' IPCD2=',I4,' ISETYP=',I3,' IELT=',I3,' NBELM=',I4,"
                     "' NMEMB=',I4,' NNOD=',I4,' ISCND=',I2/3X,' NSEL=',I3,' IPMG=',I4,' ISEL=',I4,' NLLC=',I4,"
                     "' IPEL1=',I9,' IPEL=',I9)",
               ss.ITYPE, sp.IPCD1, sp.IPCD2, ss.ISETYP, 0, ms.NBELM, ms.NMEMB, ms.NNOD, 0, ss.NSEL, 0, ss.ISEL, ss.NLLC,
               sp.IPEL1, sp.IPEL);
    ADVANCE_LISTING_LINES(3);
}

}  // namespace

void SLOA84(int& status) {
    RunControlBlock& rc = RUN_CONTROL;
    SuperelementSelectionBlock& sel = SELI_LIST;
    clear_pass_totals();
    trace_entry();
    if (rc.FIRST_PASS > 0) {
        ADVANCE_LISTING_LINES(-7);
        fio::write(lu(), "(//1X,'STRUCTURE LOADS: '/1X,16('-'))");
        ADVANCE_LISTING_LINES(5);
    }
    // Saved before the loop because run_type overwrites LONO, and each type must start from the
    // caller's value.
    const int entry_lono = rc.LONO;
    int largest_hlc = 0;
    // With IMODE zero or negative, the NTYPE already in the block bounds the type loop.
    if (rc.IMODE > 0) LOAD_PASS_CALLEES.GEO_SUPERELEMENT_COUNT(sel.NTYPE);

    bool failed = false;
    if (sel.NSELI > SELI_LIMIT) {
        runtime::write_limit_error("SELI", SELI_LIMIT, sel.NSELI);
        failed = true;
    }
    for (int t = 1; !failed && t <= sel.NTYPE; ++t) {
        SEA_STEP_STATE.ITYPE = t;
        failed = !run_type(entry_lono, largest_hlc);
    }

    if (failed) {
        status = -1;
        fio::write(lu(), "(/' *** ERROR RETURN FROM SLOA84'/'     ERROR FLAG = ',I5)", status);
        ADVANCE_LISTING_LINES(3);
        ADVANCE_LISTING_LINES(1);
    } else {
        // Only a switch still at 0 is set, so a value left by an earlier pass stays. A failed pass
        // does not mark the file as started.
        if (LOAD_LOGICALS.LOADS_FILE_STARTED == 0 && rc.WRITE_LOADS > 0) LOAD_LOGICALS.LOADS_FILE_STARTED = -1;
        // Covers a pass that ends without a number, for example entry 0 with HLC 0 for each type
        // and the number reset after the last one: LONO becomes 1. If some type had load cases,
        // LONO stays 0.
        if (rc.LONO == 0 && largest_hlc == 0) rc.LONO = 1;
    }
    trace_exit();
}

void UNSUPPORTED_LOAD_OPTION(int& status) { status = -1; }

}  // namespace tuvel
