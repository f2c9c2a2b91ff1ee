#pragma once
// The steps that the two time-simulation member load routines (MLOA84_FFT on the FFT sea, MLOA84 on
// the grid sea) share: the member's section values, the end-cap pressures and buoyancy with their
// node loads, the segmentation of the wet part, the marine-growth ring, the current, coefficients
// and Morison intensity of a load calculation point, the trapezoidal step totals and the records.
// Both routines trace and report under the name MLOA84.
#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "platform/fortran_io.hpp"
#include "loads/integration/coefficient_selection.hpp"
#include "platform/table.hpp"
#include "waves/coordinate_transforms.hpp"

namespace tuvel::step_loads {

using Vec3 = std::array<float, 3>;

inline int lu() { return LISTING_CONTROL.LU; }

// One listing line at print level `level` and above.
inline void trace(int level, std::string_view fmt, const auto&... a) {
    if (LISTING_CONTROL.PRINT_LEVEL < level) return;
    ADVANCE_LISTING_LINES(1);
    fio::write(lu(), fmt, a...);
}

// w = M v for a 3 x 3 matrix stored by columns.
inline Vec3 turn(const Table2<float, 3, 3>& M, const Vec3& v) {
    Vec3 w{};
    TRANSFORM_3D(v, std::span<const float, 9>(M.data(), 9), w);
    return w;
}
Vec3 cross(const Vec3& a, const Vec3& b);
bool finite(const Vec3& v);
// True when the values are the same bit for bit (a key of a kept value: 0 and -0 differ).
bool same_bits(float a, float b);
bool same_bits(const Vec3& a, const Vec3& b);
Vec3 point_of(const Table1<float, 3>& t);

// Error exit: IERR = flag and the two error lines.
void error_exit(int& IERR, int flag);
// The entry traces: entering (level 6) and the input parameters (level 7).
void entry_trace(const Vec3& xp1, const Vec3& xp2, float Le);

// Diameter entry and CPERM of the member in work; -1 after the bounds line when IBELM is outside
// either table.
int member_section(float& D, float& cperm);

// What a call starts from: the wet part XP1..XP2 of MEMBER_KINEMATICS and its length, the member's
// diameter entry and CPERM, the arm of end 1 about the reference point (member axes), the external
// element number and element type.
struct MemberStart {
    Vec3 xp1{}, xp2{};
    float Le = 0.0f;
    float D = 0.0f, cperm = 0.0f;
    Vec3 r1{};
    int iext = 0, type = 0;
    // NewWave coefficients by the A/D ratio (the water depth's roughness option with wave theory 8),
    // their A/D table, and the crest amplitude handed to FCOF84 (HS of the first spectrum).
    bool roughness = false, ad_list = false;
    float acrest = 0.0f;
};
// Clears the point kinematics, traces the entry and fills `m`; -1 when member_section fails.
int member_start(MemberStart& m);
// Load calculation point k of NSEG + 1 evenly spaced along the wet part (ISEG of SEA_STEP_STATE
// set to k, traced).
Vec3 load_point(const MemberStart& m, int nseg, int k);

// Arm of end 1 of the wet part about the moment reference point, member axes.
Vec3 end1_arm(const Vec3& xp1);

// External element number and element type of the member in work with an interface model
// (GEOELE); the member's MEMBEX and type 0 without one.
void element_of_member(int& iext, int& type);
inline constexpr int BEAM_ELEMENT_TYPE = 15;   // the element type that carries end-cap and buoyancy loads

// End-cap area of the wet part, from the gross and steel areas of MEMBER_LOAD_TOTALS. With an
// interface model only a beam element has one: the gross area for a closed member with a
// hydrodynamic section, else the steel area unless OPTI(7) or `no_gross` leaves it out. Without
// one: the gross area for a closed member, else the steel area when `flooded_steel` (grid sea),
// none otherwise (FFT sea). `no_gross`: the load-component option of the sea state leaves out the
// gross-area buoyancy.
float end_cap_area(const MemberStart& m, bool no_gross, bool flooded_steel);

// The hydrostatic loads of the wet part with end-cap area A.
struct Hydrostatics {
    Vec3 line{};     // buoyancy per unit length, member axes
    Vec3 totals{};   // buoyancy totals over the wet part, member axes
    Vec3 moment{};   // their moment about the reference point, member axes
    float wl1 = 0.0f, wl2 = 0.0f;   // water levels of the end pressures
};
// End pressures from the surface levels s1, s2 over the ends (above the sea bed): with OPTI(6) 0 one
// level for both, the higher when both ends lie at least `below` under their surface, else the
// lower. OPTI(11) 0: buoyancy as end-cap pressures, their node loads written when `write`; else
// buoyancy in global z along the member. Returns 0; -1 a failing node load; -4 a pressure that is
// not a finite number (no node load written).
int end_cap_loads(float A, float s1, float s2, float below, const Vec3& xp1, const Vec3& xp2, float Le,
                  const Vec3& r1, float cperm, bool write, Hydrostatics& h);

// Wave length for the segmentation from row IW of the wave table; -1.0 ("no wave length applies")
// where the table holds no positive length. Returns -1 after the bounds line for a bad row.
int table_wave_length(float& wlen);
// Segments of the wet part from GETSEG; -1 when it fails. Sets NSEG of SEA_STEP_STATE.
int segment_count(const Vec3& xp1, const Vec3& xp2, float Le, float wlen, int& nseg);
// Member load vector header and positions: IBELM, 0, I = NSEG + 1, L, then the point positions.
void load_vector_head(std::vector<float>& vec, int nseg, float sleng);

// What one load calculation point may take over from an earlier step of the same member: each
// value beside the inputs it came from, reused only while those inputs are the same bit for bit.
struct PointConstants {
    // GETMGR at the level z + zoff.
    struct Growth {
        bool held = false;
        float z = 0.0f, zoff = 0.0f;
        int inert = 0;
        float thick = 0.0f, rough = 0.0f, densf = 0.0f;
    } growth;
    // The current at the point: its global velocity, the in-line and transverse speeds and the
    // velocity in member axes.
    struct Current {
        bool held = false;
        Vec3 at{};
        Vec3 cg{}, cl{};
        float vi = 0.0f, vn = 0.0f;
    } current;
    // CHYD84 at the point, from the diameter and the marine growth in the point state.
    KeptCoefficients coefficients;
};
// Which of a point's values a call may take from (and keep in) `point`: none without one.
struct PointReuse {
    PointConstants* point = nullptr;
    bool growth = false, current = false, coefficients = false;
};

// Marine-growth ring at height z (looked up at z + zoff): GETMGR's thickness, roughness and density
// factor f into the point state; w = rho g pi (D + t) t per unit length. -1 when GETMGR fails.
int growth_ring(float z, float zoff, float D, float& w, float& f, const PointReuse& reuse = {});
// The level offset of the growth look-up of point k of I: with the A/D coefficients the end points
// look just inside the member.
float growth_offset(const MemberStart& m, int k, int I);

// Current at the point: its global velocity cg, the in-line and transverse speeds and the member-axis
// velocity into the point state. -2 after the message when the profile does not reach the point.
int point_current(float eta, const Vec3& P, Vec3& cg, const PointReuse& reuse = {});

// Running sums of the point coefficients and diameters.
struct CoefficientSums {
    double cd[3]{}, cm[3]{}, di = 0.0, dd = 0.0, ad = 0.0;
};
// CHYD84 at point k, with the A/D coefficients where it gave none and the roughness option is on
// (cg the point's current, global axes); summed. -1 when CHYD84 or FCOF84 fails.
int point_coefficients(const MemberStart& m, int k, const Vec3& P, const Vec3& cg, CoefficientSums& sums,
                       float& diai, float& diad, const PointReuse& reuse = {});
// Morison intensities at point k (zero when `on` is false), the local-data rows by OPTI(9), the
// trace, and FSIN + FSDR stored as the point's components of the load vector.
void point_morison(bool on, int k, int iext, const Vec3& P, float sleng, float diai, float diad,
                   std::vector<float>& vec);
// The rest of point k once its velocity vg and acceleration ag (global axes, in MEMBER_KINEMATICS
// in member axes) are set: the current, the point's velocity with current and acceleration in
// superelement axes when the kinematics record takes them (`record_kinematics`), the coefficients
// and the Morison intensity. -2 (current) or -1 (coefficients) on failure.
int point_loads(const MemberStart& m, int k, float eta, const Vec3& P, const Vec3& vg, const Vec3& ag, bool morison,
                float sleng, bool record_kinematics, CoefficientSums& sums, std::vector<float>& vec, Vec3& vel_se,
                Vec3& acc_se, const PointReuse& reuse = {});
// Means over the n points of the coefficients, the diameters, the A/D ratio and the flow-number sums.
void coefficient_means(const CoefficientSums& sums, int n);

// Step totals (global axes, moments about the reference point): trapezoidal Morison force and its
// moments, the buoyancy and the marine growth of the points (net vertical values per unit length).
struct StepTotals {
    Vec3 vload{}, vmomt{};
};
StepTotals integrate(const std::vector<float>& vec, int nseg, float sleng, std::span<const float> growth,
                     const Vec3& xp1, const Vec3& xp2, const Vec3& r1, const Hydrostatics& h);
// True when the totals and the point intensities of the load vector are finite numbers.
bool finite_step(const std::vector<float>& vec, int nseg, const StepTotals& t);
// True when the per-point values of the kinematics record are finite numbers.
bool finite_points(std::span<const float> levels, std::span<const Vec3> vel_se, std::span<const Vec3> acc_se);
// Adds the totals to VLOAD and VMOMT of MEMBER_STATE (and traces them).
void add_totals(const StepTotals& t);

// Morison intensity of point k with the axial component set to 0, global axes.
Vec3 transverse_intensity(const std::vector<float>& vec, int k);
// Writes a BELOAD1 record to unit; -3 after the message on a write failure.
int write_beam_record(int unit, std::span<const float> record);
// The "BEWAKIN " record: the header and positions of vec, then per point its level and its
// velocity (with current) and acceleration in superelement axes. -3 after the message on failure.
int write_kinematics_record(const std::vector<float>& vec, int nseg, std::span<const float> levels,
                            std::span<const Vec3> vel_se, std::span<const Vec3> acc_se);

}  // namespace tuvel::step_loads
