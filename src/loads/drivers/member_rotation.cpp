/*
 * Builds the orthonormal axes of the member in work from its two end points. The member direction
 * comes first and fails on a length near zero. A normal then comes from the model's unit vector
 * or, without a usable one, from a default rule, and a cross product gives the third axis. The
 * results go to MEMBER_STATE as a matrix, its transpose and two angles, with the length also
 * copied to MEMBER_KINEMATICS.
 */
#include "loads/drivers/member_rotation.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "database/results/record_readers.hpp"
#include "runtime/listing_pages.hpp"
#include "state/run/listing_control.hpp"
#include "state/member/member_state.hpp"
#include "loads/integration/error_return.hpp"
#include "model/element_references.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "state/member/sloa84_work_arrays.hpp"
#include "waves/coordinate_transforms.hpp"

namespace tuvel {

namespace {

using Vec = std::array<float, 3>;

// Serves two tests of different width: as a sine it allows about 0.006 degrees between the member
// and the model vector, as 1 - |ez| about 0.8 degrees off the vertical.
constexpr float AXIS_TOL = 1e-4f;
constexpr int GUNIVEC_WORDS = 16;

Vec cross(const Vec& a, const Vec& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

float norm(const Vec& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

void trace_line(int lu, const char* text) {
    ADVANCE_LISTING_LINES(2);
    fio::write(lu, "(A)", "");
    fio::write(lu, "(A)", text);
}

// Falls back to the internal number when IBELM lies outside the table, so a message can be printed
// for any member.
int external_number(int ibelm) {
    const WorkArray<int>& membex = SLOA84_WORK_ARRAYS.MEMBEX;
    return ibelm >= 1 && ibelm <= membex.rows ? membex(ibelm) : ibelm;
}

// Writes one line without advancing the line count; the callers include it in their own count of
// 2.
void member_line(int lu) {
    const MemberStateBlock& ms = MEMBER_STATE;
    fio::write(lu, "(A,I6,A,I4,A,3G10.4,A,3G10.4)", "    MEMBEX(IBELM)=", external_number(ms.IBELM), " IBELM=",
               ms.IBELM, " P1:", ms.P1(1), ms.P1(2), ms.P1(3), " P2:", ms.P2(1), ms.P2(2), ms.P2(3));
}

// The warning that the member gets the default axes; first is the line's text after the number.
void default_axes_warning(int lu, const char* first) {
    ADVANCE_LISTING_LINES(2);
    fio::write(lu, "(A,I10,A)", " *** WARNING: MEMBER NO.", external_number(MEMBER_STATE.IBELM), first);
    fio::write(lu, "(A)",
               "              UNIT VECTORS WILL BE CALCULATED ACCORDING TO THE DEFAULT DEFINITION OF"
               " THE LOCAL COORDINATE SYSTEM IN TUVEL");
}

void write_matrix(int lu, const char* label, const Table2<float, 3, 3>& m) {
    ADVANCE_LISTING_LINES(4);
    fio::write(lu, "(A)", label);
    for (int i = 1; i <= 3; ++i) fio::write(lu, "(4X,3G10.4)", m(i, 1), m(i, 2), m(i, 3));
}

// The normal N1 from the model's unit vector of the member; false (status -1) on a failed read.
// found is false when the element names no transformation or the vector runs along the member.
bool model_normal(const Vec& e, Vec& n1, bool& found, int& status) {
    found = false;
    const MemberStateBlock& ms = MEMBER_STATE;
    const int lu = LISTING_CONTROL.LU;
    std::array<int, 1> transno{};
    int nval = 0, ierr = 0;
    QIFGF1("TRANSNO", ms.IBELM, 1, nval, transno, ierr);
    if (ierr < 0) {
        status = -1;
        WRITE_ERROR_RETURN("MROT84", -1);
        return false;
    }
    // No reference is not an error: the result is true with found still false, and the caller then
    // sets the default normal.
    if (nval <= 0) {
        default_axes_warning(lu, "   NO REFERENCE TO LOCAL ELEMENT COORDINATE SYSTEM ON QORVA INTERFACE FILE.");
        return true;
    }
    std::array<float, GUNIVEC_WORDS> record{};
    int nw = 0, st = 0;
    GRES73("GUNIVEC", nw, transno, 1, record, GUNIVEC_WORDS, st);
    // Status 7304 is accepted like 0, but at least five words must have come because the vector is
    // read from words 3 to 5.
    if ((st != 0 && st != 7304) || nw < 5) {
        status = -1;
        WRITE_ERROR_RETURN("MROT84", -1);
        return false;
    }
    // The unit vector is given in superelement axes: turn it into global axes.
    const std::array<float, 3> u = {record[2], record[3], record[4]};
    std::array<float, 3> v{};
    TRANSFORM_3D(u, std::span<const float, 9>(ms.TRANS_INVERSE.data(), 9), v);
    // For e = (1, 0, 0) and v = (0, 0, 1) this gives (0, -1, 0), and axis 3 later becomes (0, 0,
    // 1): v lies in the plane of axes 2 and 3.
    n1 = cross(e, v);
    // For a unit v the norm is the sine of its angle to the member. A normal this short has no
    // reliable direction, and the caller replaces it.
    if (norm(n1) < AXIS_TOL) {
        default_axes_warning(lu, "   UNIT NORMAL VECTOR READ FROM QORVA INTERFACE FILE IS PARALLEL TO THE ELEMENT-AXIS.");
        return true;
    }
    found = true;
    return true;
}

}  // namespace

void MROT84(int& status) {
    const int level = LISTING_CONTROL.PRINT_LEVEL;
    const int lu = LISTING_CONTROL.LU;
    MemberStateBlock& ms = MEMBER_STATE;
    if (level >= 5) trace_line(lu, " ENTERING SUBROUTINE MROT84");
    if (level >= 6) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu, "(A)", "    WITH COMMON INPUT PARAMETERS:");
        member_line(lu);
    }

    const auto leave = [&] {
        if (level >= 5) trace_line(lu, " LEAVING SUBROUTINE MROT84");
    };

    Vec e = {ms.P2(1) - ms.P1(1), ms.P2(2) - ms.P1(2), ms.P2(3) - ms.P1(3)};
    const float length = norm(e);
    ms.P1P2 = length;
    MEMBER_KINEMATICS.LENGTH = length;
    // A member no longer than a thousandth of its diameter has no axis; a length of 0 never has.
    if (!(length > 0.001f * std::fabs(ms.DIA)) || length == 0.0f) {
        // The negated comparison also brings a NaN length here. With DIA = 2, lengths up to about
        // 0.002 fail; both length fields have already been set by then.
        status = -1;
        WRITE_ERROR_RETURN("MROT84", -1);
        ADVANCE_LISTING_LINES(2);
        fio::write(lu, "(A)", "     ZERO LENGTH MEMBER");
        member_line(lu);
        leave();
        return;
    }
    for (float& c : e) c /= length;

    Vec n1{};
    bool found = false;
    if (!model_normal(e, n1, found, status)) {
        leave();
        return;
    }
    const bool vertical = 1.0f - std::fabs(e[2]) < AXIS_TOL;
    if (!found) {
        if (vertical) {
            const float up = e[2] >= 0.0f ? 1.0f : -1.0f;
            // The axis is snapped to exactly vertical so that it is square to the global x normal
            // chosen next.
            e = {0.0f, 0.0f, up};
            n1 = {1.0f, 0.0f, 0.0f};
        } else {
            // Cross product of the member vector and global z, so the normal is horizontal: ends
            // (0, 0, 0) and (3, 4, 5) give (4, -3, 0), scaled below to (0.8, -0.6, 0).
            n1 = {ms.P2(2) - ms.P1(2), ms.P1(1) - ms.P2(1), 0.0f};
        }
    }
    const float n1_length = norm(n1);
    for (float& c : n1) c /= n1_length;
    // The order n1, e, n2 is right-handed. Swapping the factors would turn axis 3 round.
    Vec n2 = cross(n1, e);
    const float n2_length = norm(n2);
    for (float& c : n2) c /= n2_length;

    // Rounding can leave a component just above 1 in size, for which asin and acos return NaN.
    const float ey = std::clamp(e[1], -1.0f, 1.0f);
    const float ez = std::clamp(e[2], -1.0f, 1.0f);
    ms.THETA = std::asin(ez);
    if (1.0f - std::fabs(ez) < AXIS_TOL) {
        ms.PHI = 0.0f;
    } else {
        ms.PHI = std::acos(ey);
        if (e[0] > 0.0f) ms.PHI = -ms.PHI;
    }
    // The axes are the rows of ROTM and the columns of ROTINV, so the transpose is also the
    // inverse. The member direction is axis 2: a global vector along the member becomes (0,
    // length, 0).
    for (int j = 1; j <= 3; ++j) {
        const auto c = static_cast<std::size_t>(j - 1);
        ms.ROTM(1, j) = n1[c];
        ms.ROTM(2, j) = e[c];
        ms.ROTM(3, j) = n2[c];
        ms.ROTINV(j, 1) = n1[c];
        ms.ROTINV(j, 2) = e[c];
        ms.ROTINV(j, 3) = n2[c];
    }

    if (level >= 7) {
        ADVANCE_LISTING_LINES(2);
        fio::write(lu, "(A)", "    WITH COMMON OUTPUT PARAMETERS:");
        fio::write(lu, "(A,G10.4,A,G10.4,A,G10.4)", "    P1P2=", ms.P1P2, " THETA=", ms.THETA, " PHI=", ms.PHI);
        write_matrix(lu, "    ROTM:", ms.ROTM);
        write_matrix(lu, "    ROTINV:", ms.ROTINV);
    }
    leave();
}

}  // namespace tuvel
