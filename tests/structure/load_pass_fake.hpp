/*
 * Feeds the load pass from one global object, WORLD, which holds the model, the scripted statuses
 * and the record of what was called. The fixture resets WORLD and points the callee table at the
 * fake functions; a test then describes its model through structure and runs the code. Selecting a
 * type decides which elements and nodes later queries return. Most member routines only log their
 * call and return the scripted status, while some also record global state as it stood at that
 * moment, so a test can check the order of calls and the values passed between them.
 */
#pragma once
// An in-memory model served through the load pass's callee table, with a log of the member
// routines called and scripted statuses, for the tests of the load pass and the member set-up.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "database/vur/control_block.hpp"
#include "frame/card_counts.hpp"
#include "frame/geometry_cards.hpp"
#include "frame/hydrodynamic_cards.hpp"
#include "frame/listing_control.hpp"
#include "frame/load_switches.hpp"
#include "frame/member_card_counts.hpp"
#include "frame/run_control.hpp"
#include "frame/superelement_selection.hpp"
#include "loads/drivers/hydro_section_data.hpp"
#include "loads/drivers/member_load_totals.hpp"
#include "loads/drivers/member_state.hpp"
#include "structure/load_pass_callees.hpp"
#include "structure/load_pass_state.hpp"
#include "structure/sloa84_work_arrays.hpp"
#include "structure/structure_summary.hpp"
#include "listing_fixture.hpp"

namespace structure_test {

using namespace tuvel;

// The end nodes are 1-based positions in the node list of the same type; ext is the number shown
// to the outside. Elements of another type than 15 are not counted as members by structure.
struct FakeElement {
    int ext = 0;
    int type = 15;        // 15 two-node beam
    int n1 = 0, n2 = 0;   // internal end nodes
    int section = 1;      // section number ("GEONO")
};

struct FakeNode {
    int ext = 0;
    float x = 0.0f, y = 0.0f, z = 0.0f;
};

// One superelement type with nsel occurrences. All its occurrences share the same elements and
// nodes.
struct FakeType {
    int setyp = 1;
    int nsel = 1;
    int hlc = 0;
    std::vector<FakeElement> elements;
    std::vector<FakeNode> nodes;
};

struct FakeSection {
    float dim = 1.0f;
    float area = 0.1f;
    std::string name = "GPIPE";
};

// One model and its log; reset by the fixture.
struct FakeWorld {
    std::vector<FakeType> types;
    // Only section 1 exists at first, which is also the default section of an element.
    std::map<int, FakeSection> sections{{1, FakeSection{}}};
    Table2<float, 3, 3> rotation{};   // the occurrence rotation GEOTRA gives (identity unless set)
    int type = 0;                     // index selected by GEOSEL
    std::string fail_database;        // model routine after whose next call the error flag is -1
    int qifgf1_status = 0;
    std::map<int, int> beam_length_status;   // element -> status of its flexible-end query
    std::array<float, 3> eccentricity{};     // added to both flexible ends (occurrence axes)
    std::array<float, 3> to_global{};        // shift of GEO_POINT_TO_GLOBAL
    std::map<std::string, int> status;       // routine -> status it returns (0 when not named)
    std::map<std::string, int> status_at;    // routine -> only for this IBELM (0: every member)
    std::vector<std::string> log;            // "ROUTINE ibelm imass idamp", plus the pass routines
    std::vector<int> qif_calls;
    std::vector<int> mleg_cperm_ok;          // per MLEG84 call: CPERM and BAWMG_BUO all 1.0
    std::vector<int> header_flags;           // ADDED_MASS_HEADER_FLAG at each member set-up call
    // Both logs share one layout. The second value is the lfirst argument for endtyp and a
    // constant 0 for newtyp, which has no such argument.
    std::vector<std::array<int, 6>> newtyp, endtyp;   // ISETYP, LONO/-, NLC, NNOD, NDOF, ICMPLX
    // Member flags the fake MFLG84 sets, per external element number (default: a loaded member).
    struct Flags {
        // These defaults apply to every member that has no entry of its own in the flags map.
        int NOLOAD = 0, MEMBER_ACTIVE = -1, MUD_PLANE_MEMBER = 0, IFLOO = 0, IOVLP = -1, ISPEC = 0, BUOA_INDEX = 0;
    };
    // Keyed by external number, unlike beam_length_status and status_at, which go by the internal
    // element number.
    std::map<int, Flags> flags;
    int flooding_present = 0;                // SPROHYDR flooding given by GETCON
    float flooding = 0.0f;
    int mgrw_points = 6;
    // Observed inside the drivers.
    std::vector<float> dia_seen, impact_seen;
    std::vector<std::array<float, 6>> ends_seen;   // P1, P2 at MROT84
    std::vector<std::array<float, 6>> nodes_seen;  // MEMBER_NODE_COORDS at MROT84
    std::vector<std::array<float, 4>> areas_seen;  // non-flooded, flooded, gross, steel at the buoyancy driver
    std::vector<long> marks_seen;                  // DEPTH_RECORD_MARKS rows at DETL84 (-1 any set)
    std::vector<std::array<int, 2>> index_seen;    // IBELM and MEMBER_INDEX at DETL84
};

// Being an inline variable, it is one object for all sources of a test program that include this
// header.
inline FakeWorld WORLD;

// A type must have been selected first. With type still 0 the index wraps to a huge value and at()
// throws, so a query made too early stops the test instead of reading a wrong type.
inline FakeType& current_type() { return WORLD.types.at(static_cast<std::size_t>(WORLD.type - 1)); }

// Raises the shared error flag when the named model routine is the one chosen to fail. It never
// clears the flag, so an error raised earlier stays visible.
inline void database_call(const char* name) {
    if (WORLD.fail_database == name) SAFE.IERR = -1;
}

// Builds a log line from the global state at the time of the call. For example, "MROT84 2 1 0" is
// member 2 with IMASS 1 and IMASS_SECOND 0.
inline std::string entry(const char* name) {
    char text[80];
    std::snprintf(text, sizeof text, "%s %d %d %d", name, MEMBER_STATE.IBELM, RUN_CONTROL.IMASS,
                  RUN_CONTROL.IMASS_SECOND);
    return text;
}

// Logs the member routine and gives its scripted status (negative statuses replace status).
inline void member_routine(const char* name, int& status) {
    // The call is logged before its status is looked up, so a failing routine appears in the log
    // too.
    WORLD.log.push_back(entry(name));
    const auto s = WORLD.status.find(name);
    // A routine without a scripted status leaves the caller's value as it was; it does not set 0.
    if (s == WORLD.status.end()) return;
    const auto at = WORLD.status_at.find(name);
    // A routine with no entry in status_at gives its status for every member. With an entry of 3,
    // only the call made while IBELM is 3 returns it.
    if (at != WORLD.status_at.end() && at->second != MEMBER_STATE.IBELM) return;
    status = s->second;
}

// The count is given both through the argument and as the return value.
inline int fake_count(int& n) {
    n = static_cast<int>(WORLD.types.size());
    return n;
}
inline void fake_geosel(int index, int& itype, int& nocc, int& nelem, int& nnode, int& maxlc) {
    // The selection lasts until the next call, and the element, node and section queries depend on
    // it.
    WORLD.type = index;
    const FakeType& t = current_type();
    itype = t.setyp;
    nocc = t.nsel;
    nelem = static_cast<int>(t.elements.size());
    nnode = static_cast<int>(t.nodes.size());
    maxlc = t.hlc;
    WORLD.log.push_back("GEOSEL " + std::to_string(index));
    // The error flag is raised after the outputs are filled, so a failing call still hands back
    // valid numbers and only the flag tells of the failure.
    database_call("GEOSEL");
}
// Only logs the occurrence. The geometry does not change with it; the rotation comes from WORLD
// for all occurrences alike.
inline void fake_geocur(int index, int occ) {
    WORLD.log.push_back("GEOCUR " + std::to_string(index) + " " + std::to_string(occ));
    database_call("GEOCUR");
}
inline void fake_geotra(Table2<float, 3, 3>& rot) {
    rot = WORLD.rotation;
    database_call("GEOTRA");
}
inline void fake_geoele(int i, int& ext, int& type, int& nnod, std::span<int> nodes) {
    // Elements are numbered from 1. A number outside the selected type throws from at().
    const FakeElement& e = current_type().elements.at(static_cast<std::size_t>(i - 1));
    ext = e.ext;
    type = e.type;
    // Two nodes are reported whatever the element type, so the caller's span needs room for at
    // least two.
    nnod = 2;
    nodes[0] = e.n1;
    nodes[1] = e.n2;
    database_call("GEOELE");
}
inline void fake_geonod(int j, int& ext, std::span<float> xyz) {
    const FakeNode& n = current_type().nodes.at(static_cast<std::size_t>(j - 1));
    ext = n.ext;
    xyz[0] = n.x;
    xyz[1] = n.y;
    xyz[2] = n.z;
    database_call("GEONOD");
}
// Whatever item is asked for, the answer is one value, the element's section number.
inline void fake_qifgf1(TextIn, int i, int, int& nval, std::span<int> values, int& ierr) {
    values[0] = current_type().elements.at(static_cast<std::size_t>(i - 1)).section;
    nval = 1;
    ierr = WORLD.qifgf1_status;
}
inline void fake_section(int isec, float& dim, float& area, TextField name) {
    const auto s = WORLD.sections.find(isec);
    // An unknown section is not an error here: it yields a size of -999999, zero area and a blank
    // name, which lets a test reach the caller's handling of such a section.
    const FakeSection f = s == WORLD.sections.end() ? FakeSection{-999999.0f, 0.0f, ""} : s->second;
    dim = f.dim;
    area = f.area;
    name.assign(f.name);
}
// Gives the flexible ends in occurrence axes, as node coordinates plus one common offset. A node
// at z 10 with an eccentricity of 2 in z gives an end at z 12. The length is a constant 1 and does
// not follow from the ends.
inline void fake_beam_length(int i, float& length, Table2<float, 2, 3>& ends, int& ierr) {
    WORLD.qif_calls.push_back(i);
    const FakeType& t = current_type();
    const FakeElement& e = t.elements.at(static_cast<std::size_t>(i - 1));
    const FakeNode& a = t.nodes.at(static_cast<std::size_t>(e.n1 - 1));
    const FakeNode& b = t.nodes.at(static_cast<std::size_t>(e.n2 - 1));
    const float pa[3] = {a.x, a.y, a.z}, pb[3] = {b.x, b.y, b.z};
    for (int k = 1; k <= 3; ++k) {
        ends(1, k) = pa[k - 1] + WORLD.eccentricity[static_cast<std::size_t>(k - 1)];
        ends(2, k) = pb[k - 1] + WORLD.eccentricity[static_cast<std::size_t>(k - 1)];
    }
    length = 1.0f;
    const auto s = WORLD.beam_length_status.find(i);
    // The ends are filled even when the element is scripted to fail.
    ierr = s == WORLD.beam_length_status.end() ? 0 : s->second;
}
inline void fake_to_global(std::span<float> xyz) {
    // Only shifts the point; the occurrence rotation is not applied here. With a zero shift,
    // occurrence and global coordinates are the same.
    for (std::size_t k = 0; k < 3; ++k) xyz[k] += WORLD.to_global[k];
}
inline void fake_load_cases(int& nlc, int& status) {
    nlc = 4;
    // The status is cleared first, so only a scripted status can make this call fail.
    status = 0;
    member_routine("NUMBER_OF_LOAD_CASES", status);
}
inline void fake_newtyp(const int& isetyp, const int& nlc, const int& nnod, const int& ndof, const int& icmplx,
                        const int&, int& status) {
    // The arguments are recorded before the status is given, so a refused call can be checked as
    // well.
    WORLD.newtyp.push_back({isetyp, 0, nlc, nnod, ndof, icmplx});
    member_routine("NEWTYP", status);
}
inline void fake_endtyp(const int& isetyp, const int& lfirst, const int& nlc, const int& nnod, const int& ndof,
                        const int& icmplx, const int&, int& status) {
    WORLD.endtyp.push_back({isetyp, lfirst, nlc, nnod, ndof, icmplx});
    member_routine("ENDTYP", status);
}
inline void fake_prepare_sets(int& status) { member_routine("PREPARE_SETS", status); }
inline void fake_sconmesh(int, int& status) {
    // Cleared here because GET_SCONMESH_DATA sets its status on success, whereas fake_mleg84
    // leaves it untouched, as MLEG84 does.
    status = 0;
    member_routine("GET_SCONMESH_DATA", status);
}
inline void fake_mleg84(int& status) {
    const auto& w = SLOA84_WORK_ARRAYS;
    int ok = 1;
    // Looks at the factors as they stand on entry. A single value other than 1.0 makes the entry
    // 0, which would reveal factors carried over from an earlier occurrence.
    for (long i = 1; i <= w.CPERM.rows; ++i)
        if (w.CPERM(i) != 1.0f || w.BAWMG_BUO(i, 1) != 1.0f || w.BAWMG_BUO(i, 2) != 1.0f) ok = 0;
    WORLD.mleg_cperm_ok.push_back(ok);
    member_routine("MLEG84", status);
}
inline void fake_mflg84(int& status) {
    MemberStateBlock& m = MEMBER_STATE;
    // IBELM and the external numbers in MEMBEX must be set before this call, since together they
    // select the flags.
    const auto f = WORLD.flags.find(SLOA84_WORK_ARRAYS.MEMBEX(m.IBELM));
    const FakeWorld::Flags flags = f == WORLD.flags.end() ? FakeWorld::Flags{} : f->second;
    m.NOLOAD = flags.NOLOAD;
    m.MEMBER_ACTIVE = flags.MEMBER_ACTIVE;
    m.MUD_PLANE_MEMBER = flags.MUD_PLANE_MEMBER;
    m.IFLOO = flags.IFLOO;
    m.IOVLP = flags.IOVLP;
    m.ISPEC = flags.ISPEC;
    m.BUOA_INDEX = flags.BUOA_INDEX;
    member_routine("MFLG84", status);
}
inline void fake_getcon(const int&, int& status) {
    // The whole block is cleared first, so nothing from the previous member is left besides the
    // flooding set below.
    HYDRO_SECTION_DATA = HydroSectionDataBlock{};
    HYDRO_SECTION_DATA.PRESENT(1) = WORLD.flooding_present;
    HYDRO_SECTION_DATA.VALUE(1) = WORLD.flooding;
    member_routine("GETCON", status);
}
inline void fake_mrot84(int& status) {
    const MemberStateBlock& m = MEMBER_STATE;
    // The state is copied before the status is given, so the record holds what the caller had
    // prepared even when the routine is scripted to fail.
    WORLD.ends_seen.push_back({m.P1(1), m.P1(2), m.P1(3), m.P2(1), m.P2(2), m.P2(3)});
    const auto& n = MEMBER_NODE_COORDS.NODE;
    WORLD.nodes_seen.push_back({n(1, 1), n(2, 1), n(3, 1), n(1, 2), n(2, 2), n(3, 2)});
    WORLD.dia_seen.push_back(m.DIA);
    member_routine("MROT84", status);
}
inline void fake_stub(int& status) { member_routine("MEMBER_STEP_STUB", status); }
inline void fake_amas84(int& status) { member_routine("AMAS84", status); }
inline void fake_detl84(int& status) {
    const auto& marks = DEPTH_RECORD_MARKS.MARK;
    // Records the number of mark rows when all are zero, or -1 as soon as one is set. Six clear
    // rows give 6, which checks both the size and the clearing in one number.
    long seen = marks.rows;
    for (long i = 1; i <= marks.rows; ++i)
        if (marks(i) != 0) seen = -1;
    WORLD.marks_seen.push_back(seen);
    WORLD.index_seen.push_back({MEMBER_STATE.IBELM, MEMBER_STATE.MEMBER_INDEX});
    member_routine("DETL84", status);
}
inline void fake_frql84(int& status) { member_routine("FRQL84", status); }
inline void fake_grid(int& status) { member_routine("DETL84_grid", status); }
inline void fake_fft(int& status) { member_routine("DETL84_FFT", status); }
// Shared by both buoyancy fakes, so areas_seen has one entry per buoyancy call whichever of the
// two ran.
inline void buoyancy_areas() {
    const MemberLoadTotalsBlock& t = MEMBER_LOAD_TOTALS;
    WORLD.areas_seen.push_back({t.AREA_NON_FLOODED, t.AREA_FLOODED, t.GROSS_AREA, t.STEEL_AREA});
}
inline void fake_cobuoy(const float&, const float&, int& status) {
    buoyancy_areas();
    member_routine("COBUOY", status);
}
inline void fake_cobuoy_newmgrw(const float&, const float&, int& status) {
    buoyancy_areas();
    member_routine("COBUOY_NEWMGRW", status);
}
inline float fake_impact(const float& d, int& status) {
    WORLD.impact_seen.push_back(d);
    member_routine("IMPACT_MEMBER_RADIUS", status);
    // The radius is half the diameter passed in, and it is returned even with a failing status.
    return d / 2.0f;
}
inline int fake_mgrw_count(int, int&) { return WORLD.mgrw_points; }

// The member routines of the log only (the model and pass routines left out).
inline std::vector<std::string> member_calls() {
    // These names must match the ones given to member_routine. A member routine missing from the
    // list would drop out of the result without notice.
    static const std::vector<std::string> members = {
        "MFLG84", "GETCON", "MROT84", "MEMBER_STEP_STUB", "AMAS84", "DETL84", "FRQL84", "DETL84_grid",
        "DETL84_FFT", "COBUOY", "COBUOY_NEWMGRW", "IMPACT_MEMBER_RADIUS"};
    std::vector<std::string> out;
    for (const auto& e : WORLD.log)
        for (const auto& m : members)
            if (e.rfind(m + " ", 0) == 0) out.push_back(e);
    return out;
}

// A type of beams on a vertical line of nodes 1..n+1 (z 0, 10, ...), external numbers 101.., nodes
// 1001...
inline FakeType line_type(int setyp, int beams, int nsel = 1, int hlc = 0) {
    FakeType t;
    t.setyp = setyp;
    t.nsel = nsel;
    t.hlc = hlc;
    // There is one node more than there are beams: two beams use nodes 1001 to 1003 at z 0, 10 and
    // 20.
    for (int i = 1; i <= beams + 1; ++i) t.nodes.push_back({1000 + i, 0.0f, 0.0f, 10.0f * static_cast<float>(i - 1)});
    // Beam i joins nodes i and i + 1, so element 102 runs from the second node to the third. All
    // are type 15 with section 1.
    for (int i = 1; i <= beams; ++i) t.elements.push_back({100 + i, 15, i, i + 1, 1});
    return t;
}

class LoadPassFixture : public ListingFixture {
protected:
    // Puts the globals listed here into a known state before each test. A test changes what it
    // needs afterwards and calls structure last, before running the code.
    void SetUp() override {
        ListingFixture::SetUp();
        WORLD = FakeWorld{};
        // Has to follow the reset of WORLD, which would wipe the diagonal.
        for (int k = 1; k <= 3; ++k) WORLD.rotation(k, k) = 1.0f;
        SAFE.IERR = 0;
        RUN_CONTROL = RunControlBlock{};
        RUN_CONTROL.IMODE = 1;
        RUN_CONTROL.LOADFS = 1;
        RUN_CONTROL.FIRST_PASS = 1;
        // With 1 the node coordinates serve as member ends. A test that wants the flexible-end
        // query sets it to 0.
        RUN_CONTROL.OPTI(8) = 1;
        SELI_LIST = SuperelementSelectionBlock{};
        LOAD_LOGICALS = LoadLogicalsBlock{};
        SEA_STEP_STATE = SeaStepStateBlock{};
        MEMBER_STATE = MemberStateBlock{};
        MEMBER_LOAD_TOTALS = MemberLoadTotalsBlock{};
        SUPERELEMENT_POINTERS = SuperelementPointersBlock{};
        GEOMETRY_CARDS.MUDP = 0.0f;
        MEMBER_CARD_COUNTS = MemberCardCountsBlock{};
        CARD_COUNTS = CardCountsBlock{};
        LISTING_DEFAULTS();
        INIT_PAGE_CONTROL();
        LISTING_CONTROL.PRINT_LEVEL = 0;
        LOAD_PASS_ALLOCATION_FAILS.clear();
        // Tests can lower this limit, so it is put back both here and in TearDown.
        MEMBER_NODE_LIMIT = 600000;
        LoadPassCallees& c = LOAD_PASS_CALLEES;
        // Clearing the table first means that an entry not set below has its default value, not
        // one from an earlier test.
        c = LoadPassCallees{};
        c.GEO_SUPERELEMENT_COUNT = fake_count;
        c.GEOSEL = fake_geosel;
        c.GEOCUR = fake_geocur;
        c.GEOTRA = fake_geotra;
        c.GEOELE = fake_geoele;
        c.GEONOD = fake_geonod;
        c.QIFGF1 = fake_qifgf1;
        c.GEO_SECTION_SIZE = fake_section;
        c.QIF_BEAM_LENGTH = fake_beam_length;
        c.GEO_POINT_TO_GLOBAL = fake_to_global;
        c.NUMBER_OF_LOAD_CASES = fake_load_cases;
        c.NEWTYP = fake_newtyp;
        c.ENDTYP = fake_endtyp;
        c.PREPARE_SETS = fake_prepare_sets;
        c.GET_SCONMESH_DATA = fake_sconmesh;
        c.MLEG84 = fake_mleg84;
        c.MFLG84 = fake_mflg84;
        c.GETCON = fake_getcon;
        c.MROT84 = fake_mrot84;
        c.MEMBER_STEP_STUB = fake_stub;
        c.AMAS84 = fake_amas84;
        c.DETL84 = fake_detl84;
        c.FRQL84 = fake_frql84;
        c.DETL84_grid = fake_grid;
        c.DETL84_FFT = fake_fft;
        c.COBUOY = fake_cobuoy;
        c.COBUOY_NEWMGRW = fake_cobuoy_newmgrw;
        c.IMPACT_MEMBER_RADIUS = fake_impact;
        c.MGRW_POINT_COUNT = fake_mgrw_count;
        // The structure-wide numbering of a deterministic pass: set by structure() below.
        STRUCTURE_TYPE_TABLE = StructureTypeTableBlock{};
        STRUCTURE_TOTALS = StructureTotalsBlock{};
        BEAM_ELEMENT_FLAGS.clear();
    }
    void TearDown() override {
        // The fakes are taken out before the base class removes the directory, so tests without
        // this fixture do not find them in the table.
        LOAD_PASS_CALLEES = LoadPassCallees{};
        SAFE.IERR = 0;
        LOAD_PASS_ALLOCATION_FAILS.clear();
        MEMBER_NODE_LIMIT = 600000;
        BEAM_ELEMENT_FLAGS.clear();
        HYDRODYNAMIC_CARDS = HydrodynamicCardsBlock{};
        ListingFixture::TearDown();
    }

    // The model's types, with the structure-wide tables the deterministic numbering reads.
    static void structure(std::vector<FakeType> types) {
        // The types are moved into WORLD, so everything below reads them from there. SetUp must
        // have run before, as it would empty both WORLD and these tables.
        WORLD.types = std::move(types);
        auto& tt = STRUCTURE_TYPE_TABLE;
        int elements = 0, members = 0;
        BEAM_ELEMENT_FLAGS.clear();
        for (std::size_t u = 0; u < WORLD.types.size(); ++u) {
            const FakeType& t = WORLD.types[u];
            // The tables count from 1, the vector from 0.
            const int k = static_cast<int>(u + 1);
            tt.SETYP(k) = t.setyp;
            tt.NSEL(k) = t.nsel;
            tt.NBELM(k) = static_cast<int>(t.elements.size());
            int beams = 0;
            for (const auto& e : t.elements) beams += e.type == 15;
            tt.NMEMB(k) = beams;
            // Flags follow in the order type, occurrence, element. A type with one beam, one other
            // element and two occurrences gives -1, 0, -1, 0.
            for (int s = 0; s < t.nsel; ++s)
                for (const auto& e : t.elements) BEAM_ELEMENT_FLAGS.push_back(e.type == 15 ? -1 : 0);
            // Totals count each occurrence: three elements in two occurrences add 6, while NBELM
            // keeps the 3 of one occurrence.
            elements += t.nsel * tt.NBELM(k);
            members += t.nsel * beams;
        }
        STRUCTURE_TOTALS.BASIC_ELEMENTS_TOTAL = elements;
        STRUCTURE_TOTALS.NUM_MEMBERS_TOTAL = members;
    }

    static int count_of(const std::vector<std::string>& lines, const std::string& text) {
        int n = 0;
        // Only whole lines count; a line that merely contains the text does not.
        for (const auto& l : lines) n += l == text;
        return n;
    }
};

}  // namespace structure_test
