// Member set-up of a superelement occurrence and the member routines run on each member.
#include "structure/member_setup.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <new>
#include <span>
#include <string>
#include <unordered_set>

#include "frame/card_counts.hpp"
#include "frame/depth_table.hpp"
#include "frame/geometry_cards.hpp"
#include "frame/hydrodynamic_cards.hpp"
#include "frame/listing_control.hpp"
#include "frame/load_switches.hpp"
#include "frame/member_card_counts.hpp"
#include "frame/run_control.hpp"
#include "frame/sea_state_layout.hpp"
#include "loads/drivers/hydro_section_data.hpp"
#include "loads/drivers/member_load_totals.hpp"
#include "loads/drivers/member_state.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "shell/entry.hpp"
#include "structure/load_pass_callees.hpp"
#include "structure/load_pass_state.hpp"
#include "structure/marine_growth.hpp"
#include "structure/member_index.hpp"
#include "structure/sloa84_work_arrays.hpp"
#include "structure/structure_summary.hpp"
#include "waves/random_sea.hpp"

namespace tuvel {

namespace {

// This marker and the next are compared with the untouched DIAM entry by exact equality, so they
// must stay the very values stored in the table.
constexpr float NOT_A_BEAM = -9999999.0f;   // DIAM of an element that is not a two-node beam
constexpr float GENERAL_BEAM = -999999.0f;  // DIAM of a section without a usable dimension
constexpr float QUARTER_PI = 0.7853982f;
constexpr int SPEC_DIAMETER_COLUMN = 6;     // SPEC card: member range (5 values), then DIAM
constexpr int BUOA_AREA_COLUMN = 6;         // BUOA card: member range, non-flooded, flooded area

int lu() { return LISTING_CONTROL.LU; }

// Which member set-up runs: the time-simulation variant has no deterministic numbering, flags or
// record marks, keeps a general beam as a member without loads and calls the impact radius.
enum class Variant { Standard, Time };

// Distinct end nodes of the beams seen so far in the occurrence.
struct NodeCount {
    std::unordered_set<int> nodes;
    int NMEMB1 = 0;
    int NNOD1 = 0;

    // A beam with end nodes n1, n2: each end not already an end of an earlier beam adds 1.
    void add_beam(int n1, int n2) {
        // Both ends are tested before either is inserted. Beams 1-2 and 2-3 add 2 and then 1,
        // giving NNOD1 = 3.
        ++NMEMB1;
        NNOD1 += nodes.count(n1) == 0 ? 1 : 0;
        NNOD1 += nodes.count(n2) == 0 ? 1 : 0;
        nodes.insert(n1);
        nodes.insert(n2);
    }
};

// The 22-character text of what a left-out member does not receive.
std::string left_out_text() {
    // All four texts are padded to one width so that the listing lines they are put into keep
    // their layout.
    const bool mass = RUN_CONTROL.IMASS != 0;
    const bool damping = RUN_CONTROL.IMASS_SECOND != 0;
    if (mass && damping) return "ADDED MASS AND DAMPING";
    if (mass) return "ADDED MASS            ";
    if (damping) return "DAMPING               ";
    return "  LOADS               ";
}

// Row k of the SPEC or BUOA cards checked against the cards read and the table.
bool card_row_in_table(const char* table, long k, int count, long limit) {
    // A row must lie within both the cards read and the rows the table really has; the smaller of
    // the two is the limit reported. Callers test for an index of at least 1 themselves.
    if (k <= count && k <= limit) return true;
    runtime::write_limit_error(table, static_cast<int>(std::min<long>(count, limit)), static_cast<int>(k));
    return false;
}

// The state of one call.
class MemberSetup {
public:
    // The text is chosen once, from the run switches at construction, so an object serves a single
    // call.
    explicit MemberSetup(Variant v) : variant_(v), text_(left_out_text()) {}

    void run(int& status);

private:
    Variant variant_;
    std::string text_;
    NodeCount count_;
    bool general_beam_ = false;

    bool standard() const { return variant_ == Variant::Standard; }
    bool added_mass_run() const { return RUN_CONTROL.IMASS > 0 || RUN_CONTROL.IMASS_SECOND > 0; }
    int member(int& status);
    bool member_ends(int& status);
    void note_left_out() const;
    int drivers(int& status);
    int time_drivers(int& status);
    void trace_entry() const;
    void trace_exit() const;
    void write_error(int status) const;
};

void MemberSetup::trace_entry() const {
    // The level adds detail in steps: the heading from 4, the input values from 5, and on leaving
    // the output values only from 6.
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    if (level < 4) return;
    fio::write(lu(), "(/' ENTERING SUBROUTINE SULD84')");
    ADVANCE_LISTING_LINES(2);
    if (level < 5) return;
    const SeaStepStateBlock& ss = SEA_STEP_STATE;
    fio::write(lu(), "('    WITH COMMON INPUT PARAMETERS:')");
    fio::write(lu(), "('    ISETYP=',I3,' ITYPE=',I3,' ISEL=',I3,' NBELM=',I8,' NMEMB=',I8,' ILFSAV=',I3,' LOADFS=',I3)",
               ss.ISETYP, ss.ITYPE, ss.ISEL, MEMBER_STATE.NBELM, MEMBER_STATE.NMEMB, RUN_CONTROL.ILFSAV,
               RUN_CONTROL.LOADFS);
    ADVANCE_LISTING_LINES(2);
}

void MemberSetup::trace_exit() const {
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    if (level < 4) return;
    fio::write(lu(), "(/' LEAVING SUBROUTINE SULD84')");
    ADVANCE_LISTING_LINES(2);
    if (level < 6) return;
    fio::write(lu(), "('    WITH COMMON OUTPUT PARAMETERS:')");
    fio::write(lu(), "('    LMEMB=',I4,' NWBUF=',I7,' IPEL=',I7)", MEMBER_STATE.LMEMB, MEMBER_STATE.NWBUF,
               SUPERELEMENT_POINTERS.IPEL);
    ADVANCE_LISTING_LINES(2);
}

void MemberSetup::write_error(int status) const {
    const MemberStateBlock& ms = MEMBER_STATE;
    fio::write(lu(), "(/' *** ERROR RETURN FROM SULD84'/'     ERROR FLAG = ',I5)", status);
    ADVANCE_LISTING_LINES(3);
    // Only -2 and -3 have a detail line, and both rely on IBELM and the member values still being
    // those of the failed member.
    if (status == -2) {
        const int ibelm = ms.IBELM;
        const Sloa84WorkArraysBlock& w = SLOA84_WORK_ARRAYS;
        // IBELM is 0 when the set-up failed before the first member, so the external number is
        // looked up only inside the table.
        const int membex = ibelm >= 1 && ibelm <= w.MEMBEX.rows ? w.MEMBEX(ibelm) : 0;
        fio::write(lu(), "('     ZERO OR NEGATIVE DIAMETER VALUE, MEMBEX(IBELM)=',I6,' IBELM=',I4,' DIA=',G10.4)",
                   membex, ibelm, ms.DIA);
        ADVANCE_LISTING_LINES(1);
    } else if (status == -3) {
        fio::write(lu(), "(/' THE NON-FLOODED BUOYANCY AREA ',G10.4,' IS SMALLER THAN THE FLOODED BUOYANCY AREA ',"
                         "G10.4/' FOR THIS MEMBER: ',I8)",
                   MEMBER_LOAD_TOTALS.AREA_NON_FLOODED, MEMBER_LOAD_TOTALS.AREA_FLOODED, ms.IBELM);
        ADVANCE_LISTING_LINES(1);
    }
}

// The note on a member left out, when it is not a general beam (which has its own line), in the
// first pass and with OPTI(13) 0 or 2.
void MemberSetup::note_left_out() const {
    const int opti13 = RUN_CONTROL.OPTI(13);
    if (general_beam_ || RUN_CONTROL.FIRST_PASS <= 0 || (opti13 != 0 && opti13 != 2)) return;
    ADVANCE_LISTING_LINES(2);
    fio::write(lu(), "(/'    MEMBER        NO',I8,'  RECEIVES NO ',A)", SLOA84_WORK_ARRAYS.MEMBEX(MEMBER_STATE.IBELM),
               text_);
}

// End node coordinates and member end points of IBELM, z from the mud plane. false on a failure.
bool MemberSetup::member_ends(int& status) {
    MemberStateBlock& ms = MEMBER_STATE;
    const Sloa84WorkArraysBlock& w = SLOA84_WORK_ARRAYS;
    const float zmud = GEOMETRY_CARDS.MUDP;
    const int ends[2] = {w.INOD1(ms.IBELM), w.INOD2(ms.IBELM)};
    // Node numbers are checked against the smaller of the node count and the rows stored, before
    // they are used as row indices.
    const long nnod = std::min<long>(ms.NNOD, w.XYZNOD.rows);
    for (int e = 0; e < 2; ++e) {
        if (ends[e] < 1 || ends[e] > nnod) {
            runtime::write_limit_error("XYZNOD", static_cast<int>(nnod), ends[e]);
            status = -1;
            return false;
        }
        for (int k = 1; k <= 3; ++k) MEMBER_NODE_COORDS.NODE(k, e + 1) = w.XYZNOD(ends[e], k);
        // Heights are measured from the mud plane: with MUDP -100 a node at z -80 gets 20.
        MEMBER_NODE_COORDS.NODE(3, e + 1) -= zmud;
    }
    // With OPTI(8) set the member runs from node to node. Otherwise its ends are the two points
    // QIF_BEAM_LENGTH returns, and these are transformed first and shifted to the mud plane
    // afterwards, so that they end up on the same height basis as the nodes.
    if (RUN_CONTROL.OPTI(8) != 0) {
        for (int k = 1; k <= 3; ++k) {
            ms.P1(k) = MEMBER_NODE_COORDS.NODE(k, 1);
            ms.P2(k) = MEMBER_NODE_COORDS.NODE(k, 2);
        }
    } else {
        float length = 0.0f;
        Table2<float, 2, 3> flexible{};
        int ierr = 0;
        LOAD_PASS_CALLEES.QIF_BEAM_LENGTH(ms.IBELM, length, flexible, ierr);
        if (ierr != 0) {
            // Any non-zero status leaves the member without ends: the occurrence cannot be loaded.
            status = -1;
            return false;
        }
        for (int k = 1; k <= 3; ++k) {
            ms.P1(k) = flexible(1, k);
            ms.P2(k) = flexible(2, k);
        }
        LOAD_PASS_CALLEES.GEO_POINT_TO_GLOBAL(std::span<float>(ms.P1.data(), 3));
        LOAD_PASS_CALLEES.GEO_POINT_TO_GLOBAL(std::span<float>(ms.P2.data(), 3));
        ms.P1(3) -= zmud;
        ms.P2(3) -= zmud;
    }
    // A second copy of the ends goes to MEMBER_KINEMATICS, so a change to how P1 and P2 are set
    // must be made before this point.
    MEMBER_KINEMATICS.XP1 = ms.P1;
    MEMBER_KINEMATICS.XP2 = ms.P2;
    return true;
}

// The routines of the load kind after the rotation, standard variant (steps 14 to 16).
int MemberSetup::drivers(int& status) {
    // Expects the rotation to have been done by member(). LOADFS and the added-mass switch select
    // the routines, and a member with NOLOAD 1 skips the first block but still passes through the
    // LOADFS 1 block at the end.
    const MemberStateBlock& ms = MEMBER_STATE;
    const Sloa84WorkArraysBlock& w = SLOA84_WORK_ARRAYS;
    LoadPassCallees& c = LOAD_PASS_CALLEES;
    const int loadfs = RUN_CONTROL.LOADFS;
    const float diam = w.DIAM(ms.IBELM);
    const float area = w.AREA(ms.IBELM);
    const bool added = added_mass_run();
    if (ms.NOLOAD != 1) {
        // The diameter is tested only for members that get loads, so one with NOLOAD 1 may pass
        // with a value of 0.
        if (ms.DIA <= 0.0f) return -2;
        if (ms.IOVLP >= 0) {
            c.MEMBER_STEP_STUB(status);
            if (status < 0) return -1;
        }
        if (loadfs == 2 || loadfs == 3) {
            if (added) {
                // A member flagged as lying in the mud plane gets no added mass, here or in the
                // LOADFS 1 block.
                if (ms.MUD_PLANE_MEMBER == 0) c.AMAS84(status);
            } else {
                if (loadfs == 2) c.FRQL84(status);
                else c.DETL84_grid(status);
                if (status < 0) return -1;
                // The table value is tested, not ms.DIA, because the marker is negative and ms.DIA
                // has already been made positive.
                if (diam != NOT_A_BEAM) c.COBUOY(diam, area, status);
            }
        } else if (loadfs == 1 && !added) {
            c.DETL84(status);
        }
        if (status < 0) return -1;
    }
    // Kept apart from the block above so that buoyancy or added mass is also worked out for a
    // member without loads.
    if (loadfs == 1) {
        if (!added) {
            if (diam != NOT_A_BEAM) c.COBUOY_NEWMGRW(diam, area, status);
        } else if (ms.MUD_PLANE_MEMBER == 0) {
            c.AMAS84(status);
        }
        if (status < 0) return -1;
    }
    return 0;
}

// The routines after the buoyancy areas, time-simulation variant.
int MemberSetup::time_drivers(int& status) {
    const MemberStateBlock& ms = MEMBER_STATE;
    const Sloa84WorkArraysBlock& w = SLOA84_WORK_ARRAYS;
    LoadPassCallees& c = LOAD_PASS_CALLEES;
    // Differs from the standard path in making the MROT84 call itself, after the diameter test and
    // the step routine. Members with NOLOAD 1 have already been turned away by member().
    if (ms.DIA <= 0.0f) return -2;
    if (ms.IOVLP >= 0) {
        c.MEMBER_STEP_STUB(status);
        if (status < 0) return -1;
    }
    c.MROT84(status);
    if (status < 0) return -1;
    if (added_mass_run()) {
        c.AMAS84(status);
    } else {
        c.DETL84_FFT(status);
        if (status < 0) return -1;
        const float diam = w.DIAM(ms.IBELM);
        if (diam != NOT_A_BEAM) c.COBUOY(diam, w.AREA(ms.IBELM), status);
    }
    return status < 0 ? -1 : 0;
}

// Member IBELM. 0 to go on with the next member, else the failure status.
int MemberSetup::member(int& status) {
    // The return value steers the loop in run(): 0 continues and anything else stops it. The
    // status argument only carries what the called routines report, so a positive status does not
    // stop the occurrence.
    MemberStateBlock& ms = MEMBER_STATE;
    Sloa84WorkArraysBlock& w = SLOA84_WORK_ARRAYS;
    LoadPassCallees& c = LOAD_PASS_CALLEES;
    const SeaStepStateBlock& ss = SEA_STEP_STATE;
    const RunControlBlock& rc = RUN_CONTROL;
    const int ibelm = ms.IBELM;
    const bool deterministic = standard() && rc.LOADFS == 1;
    // The per-member arrays of the occurrence are indexed by the internal element number.
    ms.MEMBER_INDEX = ibelm;

    if (deterministic) {
        STRUCTURE_MEMBER_INDEX(ss.ITYPE, ss.ISEL, ibelm, ms.MEMBER_ELEMENT_POSITION, ms.STRUCTURE_MEMBER_NUMBER);
        if (ms.MEMBER_ELEMENT_POSITION < 0) return -1;
        // -1 means no point count was looked up, which is the case without MGRW cards or when the
        // member number is 0.
        ms.MEMBER_MGRW_POINTS = -1;
        if (ms.STRUCTURE_MEMBER_NUMBER >= 1 && CARD_COUNTS.MGRW > 0) {
            int count_status = 0;
            ms.MEMBER_MGRW_POINTS = c.MGRW_POINT_COUNT(ms.STRUCTURE_MEMBER_NUMBER, count_status);
            if (count_status < 0) return -1;
        }
    }

    std::array<int, GEOELE_MAX_NODES> nodes{};
    int iext = 0, type = 0, nnodes = 0;
    c.GEOELE(ibelm, iext, type, nnodes, nodes);
    if (type == BEAM_2NODES) {
        // Beams are counted before the test for missing end nodes below, so the closing line of
        // run() includes beams that are skipped there.
        count_.add_beam(w.INOD1(ibelm), w.INOD2(ibelm));
        if (count_.NMEMB1 > MEMBER_NODE_LIMIT || count_.NNOD1 > MEMBER_NODE_LIMIT) {
            status = -3;
            fio::write(lu(), "('     MAXIMUM NO. OF BASIC ELEMENTS OR NODES EXCEEDED.','  NMEMB1=',I8,' NNOD1=',I8)",
                       count_.NMEMB1, count_.NNOD1);
            EXIT_RUN(3);
        }
    }
    // An element without end nodes is passed over before LMEMB is raised, so nothing has to be
    // taken back.
    if (w.INOD1(ibelm) == 0 && w.INOD2(ibelm) == 0) return 0;

    // The member is counted in advance; each path below that leaves it out must take the 1 back,
    // or LMEMB would include members without loads.
    ++ms.LMEMB;
    if (!member_ends(status)) return status;

    // diam keeps the table value with its markers, while ms.DIA may be changed below. Later tests
    // for a kind of section must use diam, and those for a usable size ms.DIA.
    const float diam = w.DIAM(ibelm);
    ms.DIA = diam;
    c.MFLG84(status);
    if (status >= 0) c.GETCON(ibelm, status);
    if (status < 0) return -1;

    // The section's own value is used only while IFLOO is still 0, so a setting already made is
    // kept.
    if (HYDRO_SECTION_DATA.PRESENT(1) == 1 && ms.IFLOO == 0)
        ms.IFLOO = static_cast<int>(std::lround(HYDRO_SECTION_DATA.VALUE(1)));

    const HydrodynamicCardsBlock& h = HYDRODYNAMIC_CARDS;
    // -1 stands for no diameter given, and a negative value on the card is treated the same way.
    float spec = -1.0f;
    if (ms.ISPEC >= 1) {
        if (!card_row_in_table("SPEC", ms.ISPEC, MEMBER_CARD_COUNTS.SPEC, h.SPEC.rows())) return -1;
        spec = h.SPEC(ms.ISPEC, SPEC_DIAMETER_COLUMN);
    }
    general_beam_ = false;
    if (ms.DIA < 0.0f) {
        ms.DIA = std::fabs(ms.DIA);
        ms.IFLOO = 1;
        // Adding 0.1 before the cut to an integer guards against rounding: -999999 gives 999999
        // and is a general beam, while -9999999 gives 9999999 and is not.
        general_beam_ = static_cast<int>(ms.DIA + 0.1f) == 999999;
        // A SPEC diameter takes precedence and keeps a general beam in the calculation; without
        // one the beam is left out. Other negative diameters go on with their absolute value.
        if (ms.ISPEC >= 1 && spec >= 0.0f) {
            ms.DIA = spec;
        } else if (general_beam_) {
            // The two variants leave the beam out differently: the standard one clears
            // MEMBER_ACTIVE and stops before the rotation, while the time variant sets NOLOAD,
            // which it tests after the impact radius and the areas.
            if (standard()) ms.MEMBER_ACTIVE = 0;
            else ms.NOLOAD = 1;
            if (rc.FIRST_PASS > 0) {
                ADVANCE_LISTING_LINES(2);
                fio::write(lu(), "(/'    BASIC ELEMENT NO',I8,'  IS A GENERAL BEAM,',' NO NEW DIAMETER HAS BEEN SPECIFIED,',"
                                 "' THEREFORE NO ',A,' CALCULATED')",
                           w.MEMBEX(ibelm), text_);
            }
        }
    }
    if (!standard()) {
        // The impact diameter follows the SPEC card for any section, whereas ms.DIA takes that
        // value above only when the section diameter was negative.
        ms.IMPACT_DIAMETER = ms.ISPEC >= 1 && spec >= 0.0f ? spec : ms.DIA;
        int impact_status = 0;
        c.IMPACT_MEMBER_RADIUS(ms.IMPACT_DIAMETER, impact_status);
        if (impact_status < 0) return -1;
    }

    // Buoyancy areas. A section without a usable dimension that got a diameter above takes its
    // gross area from that diameter.
    MemberLoadTotalsBlock& t = MEMBER_LOAD_TOTALS;
    // The markers must not be squared: with diam -999999 and a SPEC diameter of 2 the area is
    // 0.7853982 * 4 = 3.14, not about 7.9E11.
    const float gross_diameter = diam < 0.0f && ms.DIA > 0.0f ? ms.DIA : diam;
    t.AREA_NON_FLOODED = QUARTER_PI * gross_diameter * gross_diameter;
    t.AREA_FLOODED = w.AREA(ibelm);
    if (ms.BUOA_INDEX >= 1) {
        const long k = ms.BUOA_INDEX;
        if (!card_row_in_table("BUOA", k, MEMBER_CARD_COUNTS.BUOA, h.BUOA.rows())) return -1;
        const float non_flooded = h.BUOA(k, BUOA_AREA_COLUMN);
        const float flooded = h.BUOA(k, BUOA_AREA_COLUMN + 1);
        // A negative entry on the card means not given and leaves the computed area, so a card may
        // replace just one of the two.
        if (non_flooded >= 0.0f) t.AREA_NON_FLOODED = non_flooded;
        if (flooded >= 0.0f) t.AREA_FLOODED = flooded;
    }
    // Tested after the cards are applied, because a card can make a valid pair invalid. Both areas
    // are already stored, as write_error() prints them.
    if (t.AREA_NON_FLOODED < t.AREA_FLOODED) return -3;
    // The time-simulation member loads take their end-cap areas from the same two values.
    t.GROSS_AREA = t.AREA_NON_FLOODED;
    t.STEEL_AREA = t.AREA_FLOODED;

    if (!standard()) {
        if (ms.NOLOAD == 1) {
            note_left_out();
            --ms.LMEMB;
            return 0;
        }
        return time_drivers(status);
    }

    if (deterministic) {
        // Clears a positive status left by the routines above; negative ones have already
        // returned.
        status = 0;
        LoadLogicalsBlock& l = LOAD_LOGICALS;
        // -1 stands for true and 0 for false. The first two flags come from the table diameter, so
        // they stay set even when a SPEC card supplied a usable one.
        l.GENERAL_BEAM_FLAG = diam == GENERAL_BEAM ? -1 : 0;
        l.NEGATIVE_DIAMETER_FLAG = diam < 0.0f ? -1 : 0;
        l.FLOODED_FLAG = ms.IFLOO == 1 ? -1 : 0;
    }
    if (ms.MEMBER_ACTIVE == 0) {
        note_left_out();
        --ms.LMEMB;
        return 0;
    }
    c.MROT84(status);
    if (status < 0) return -1;
    // Unlike an inactive member, this one is only taken out of the count and still goes on to
    // drivers(), whose LOADFS 1 block applies to it.
    if (ms.NOLOAD == 1) {
        note_left_out();
        --ms.LMEMB;
    }
    return drivers(status);
}

void MemberSetup::run(int& status) {
    MemberStateBlock& ms = MEMBER_STATE;
    const RunControlBlock& rc = RUN_CONTROL;
    ms.LMEMB = 0;
    ms.NWBUF = 0;
    int failure = 0;

    WorkArray<int>& marks = DEPTH_RECORD_MARKS.MARK;
    // The record marks exist only for a deterministic standard run that writes loads, and only
    // during this call; the same condition guards their release below.
    const bool with_marks = standard() && rc.WRITE_LOADS > 0 && rc.LOADFS == 1;
    try {
        if (with_marks) {
            if (IDPTH < 1 || IDPTH > MAX_DEPTHS) {
                runtime::write_limit_error("DEPTH_SECOND_PASS", MAX_DEPTHS, IDPTH);
                failure = -1;
            } else {
                if (LOAD_PASS_ALLOCATION_FAILS == "DEPTH_RECORD_MARKS") {
                    LOAD_PASS_ALLOCATION_FAILS.clear();
                    throw std::bad_alloc();
                }
                // A negative table entry is treated as no rows, and the marks start at 0.
                marks.allocate(std::max(LOAD_CASE_LAYOUT.DEPTH_SECOND_PASS(IDPTH), 0), 1, 0);
            }
        }
        if (failure == 0) {
            if (LOAD_PASS_ALLOCATION_FAILS == "NODE_LISTS") {
                LOAD_PASS_ALLOCATION_FAILS.clear();
                throw std::bad_alloc();
            }
            // Room for two end nodes per member is reserved up front, so the set need not rehash
            // while beams are added and a shortage of memory at this step is caught here.
            count_.nodes.reserve(2 * static_cast<std::size_t>(std::max(ms.NMEMB, 0)));
        }
    } catch (const std::bad_alloc&) {
        // A failed allocation does not return at once: the member loop is skipped, and the closing
        // lines and error text are still written.
        fio::write(lu(), "(5X,' Array allocation error, stat=',I8)", ALLOCATION_FAILURE_STAT);
        failure = -1;
    }
    trace_entry();
    MEMBER_LOAD_TOTALS.AREA_NON_FLOODED = 0.0f;
    MEMBER_LOAD_TOTALS.AREA_FLOODED = 0.0f;
    MEMBER_LOAD_TOTALS.GROSS_AREA = 0.0f;
    MEMBER_LOAD_TOTALS.STEEL_AREA = 0.0f;

    // The shared IBELM is the loop counter itself, because the routines called for each member
    // read the current element from there.
    for (ms.IBELM = 1; failure == 0 && ms.IBELM <= ms.NBELM; ++ms.IBELM) failure = member(status);
    if (failure != 0) {
        // The loop steps IBELM once more before it sees the failure, so a failure on member 7
        // arrives here as 8. A failure before the loop goes from 1 to 0.
        --ms.IBELM;   // the member that failed
        status = failure;
    } else {
        // A complete loop ends one past the last element, and this brings IBELM back into range
        // for later readers.
        ms.IBELM = ms.NBELM;
    }

    if (with_marks) marks.release();
    ADVANCE_LISTING_LINES(1);
    fio::write(lu(), "(//'     MAXIMUM VALID NO. OF BASIC ELEMENTS OR NODES: ','  NMEMB1=',I8,' NNOD1=',I8)",
               count_.NMEMB1, count_.NNOD1);
    ADVANCE_LISTING_LINES(1);
    // Drops the node set and its counts, which must happen after the line above has printed them.
    count_ = NodeCount{};
    if (status < 0) write_error(status);
    trace_exit();
}

}  // namespace

void SULD84(int& status) { MemberSetup(Variant::Standard).run(status); }

void SULD84_TIME(int& status) { MemberSetup(Variant::Time).run(status); }

// g is the structure-wide beam number, as STRUCTURE_MEMBER_INDEX gives it, not the element number
// within an occurrence. On success status keeps the value handed in, so the caller must set it to
// 0 first.
int MGRW_POINT_COUNT_OF(int g, int& status) {
    const MgrwModuleBlock& m = MGRW_MODULE;
    const long size = std::min<long>(m.NUM_MEMBERS, static_cast<long>(m.MGRW_POINT_COUNT.size()));
    if (g < 1 || g > size) {
        runtime::write_limit_error("MGRW_POINT_COUNT", static_cast<int>(size), g);
        status = -1;
        return -1;
    }
    return m.POINT_COUNT(g);
}

}  // namespace tuvel
