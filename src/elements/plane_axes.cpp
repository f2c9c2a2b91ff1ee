/*
 * Finds the local axes of a flat element from its first three nodes and expresses the node
 * coordinates in them. COPL80 checks sizes, clears T and calls DIRC30 for the axes; only when
 * these exist does it replace the coordinates and fill T, so a failure leaves the coordinates
 * global. DIRC30 reports a degenerate shape itself, and COPL80 turns its flag into its own error
 * code and adds a second report.
 */
#include "elements/plane_axes.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "database/vur/message_log.hpp"
#include "elements/element_arrays.hpp"
#include "elements/linear_algebra.hpp"
#include "elements/matrix_print.hpp"
#include "platform/fortran_io.hpp"

namespace tuvel {

namespace {

using Vec3 = std::array<float, 3>;

Vec3 cross(const Vec3& a, const Vec3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
float norm(const Vec3& a) { return std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]); }

// One line of the shape message through PRINT_LINE, in a text of 132 characters.
void shape_line(std::string_view text) {
    // Text beyond 132 characters is cut and shorter text is padded with blanks.
    std::array<char, 132> line;
    line.fill(' ');
    std::copy_n(text.begin(), std::min(text.size(), line.size()), line.begin());
    PRINT_LINE(line);
}

void bad_shape(std::string_view axis_line, std::string_view cause_line, int IW, int IPSW, int& IFLAG) {
    // The flag is set before the print switch is tested, so a silent call still learns of the
    // failure.
    IFLAG = -3;
    if (IPSW < 0) return;
    // The empty line goes to unit 6, whatever IW is, and the closing report goes to IW.
    fio::write(6, "(A)", "");
    shape_line(" *** ERROR *** Bad element shape ");
    shape_line(axis_line);
    shape_line(cause_line);
    fio::write(IW, "(/,' *** ERROR RETURN FROM DIRC30 ',/,'     ERROR FLAG =',I5)", IFLAG);
}

}  // namespace

void DIRC30(std::span<float> TL, std::span<const float> X, std::span<const float> Y, std::span<const float> Z, int IW,
            int IPSW, int& IFLAG) {
    if (!element_array_fits(IW, "DIRC30", "TL", 9, TL.size()) ||
        !element_array_fits(IW, "DIRC30", "X, Y, Z", 3, std::min({X.size(), Y.size(), Z.size()}))) {
        IFLAG = -3;
        return;
    }
    const ColumnMatrix<float> tl(TL, 3);
    const Vec3 a = {X[1] - X[0], Y[1] - Y[0], Z[1] - Z[0]};
    const float la = norm(a);
    if (la < 1e-6f) {
        bad_shape("               Local X-axis cannot be defined ", "               Coinciding nodes ", IW, IPSW, IFLAG);
        return;
    }
    const Vec3 x = {a[0] / la, a[1] / la, a[2] / la};
    for (int j = 1; j <= 3; ++j) tl(1, j) = x[static_cast<std::size_t>(j - 1)];

    // Since x has length 1, the length of n is the distance of node 3 from the line through nodes
    // 1 and 2, and the limit below is a distance too. Nodes (0,0,0), (2,0,0) and (1,3,0) give x =
    // (1,0,0), n = (0,0,3), ln = 3, and then z = (0,0,1) and y = (0,1,0).
    const Vec3 n = cross(x, {X[2] - X[0], Y[2] - Y[0], Z[2] - Z[0]});
    const float ln = norm(n);
    if (ln < 1e-6f) {
        bad_shape("               Local Z-axis cannot be defined ",
                  "               Coinciding nodes or three a nodes on a straight line", IW, IPSW, IFLAG);
        return;
    }
    const Vec3 z = {n[0] / ln, n[1] / ln, n[2] / ln};
    // The order z, x makes the system right-handed. Both are perpendicular unit vectors, so y has
    // length 1 already and the division below removes rounding.
    Vec3 y = cross(z, x);
    const float ly = norm(y);
    for (float& c : y) c /= ly;
    for (int j = 1; j <= 3; ++j) {
        tl(2, j) = y[static_cast<std::size_t>(j - 1)];
        tl(3, j) = z[static_cast<std::size_t>(j - 1)];
    }
    IFLAG = 0;
}

void COPL80(int NNOD, std::span<float> X, std::span<float> Y, std::span<float> Z, int NT, std::span<float> T, int IW,
            int IPSW, int& IERR) {
    if (IPSW >= 5) fio::write(IW, "(///,' ENTERING COPL80')");
    IERR = 0;

    const auto nodes_held = static_cast<long long>(std::min({X.size(), Y.size(), Z.size()}));
    // Requiring NNOD coordinates here also meets the need of DIRC30 for three of each.
    const bool usable = NNOD >= 3 && NNOD <= 4 && NNOD <= nodes_held &&
                        matrix_extent(NT, NT, NT) <= static_cast<long long>(T.size());
    if (usable) {
        if (NT > 0) std::fill(T.begin(), T.begin() + static_cast<long>(NT) * NT, 0.0f);
        std::array<float, 9> TL{};
        int IFLAG = 0;
        DIRC30(TL, X, Y, Z, IW, IPSW, IFLAG);
        if (IFLAG >= 0) {
            const auto n = static_cast<std::size_t>(NNOD);
            std::array<float, 12> D{}, C{};
            // D and C hold one node per column; with three nodes the last column stays unused. The
            // offsets are taken before X, Y and Z are overwritten.
            for (std::size_t i = 0; i < n; ++i) {
                D[3 * i] = X[i] - X[0];
                D[3 * i + 1] = Y[i] - Y[0];
                D[3 * i + 2] = Z[i] - Z[0];
            }
            // Each row of TL is a unit axis, so C = TL D projects the offset from node 1 on the
            // local axes. Node 1 becomes the origin. The local z of a fourth node is its distance
            // from the plane of the first three and is kept, not set to 0.
            LINALG_SGEMM('N', 'N', 3, NNOD, 3, 1.0f, TL, 3, D, 3, 0.0f, C, 3);
            for (std::size_t i = 0; i < n; ++i) {
                X[i] = C[3 * i];
                Y[i] = C[3 * i + 1];
                Z[i] = C[3 * i + 2];
            }
            // TL along the diagonal, cut at order NT when NT is not a multiple of 3.
            const ColumnMatrix<float> t(T, std::max(NT, 1));
            const ColumnMatrix<const float> tl(TL, 3);
            // For NT = 8 the blocks k = 0 and 1 are complete and k = 2 adds only its first two
            // rows and columns.
            for (int k = 0; 3 * k < NT; ++k)
                for (int j = 1; j <= 3 && 3 * k + j <= NT; ++j)
                    for (int i = 1; i <= 3 && 3 * k + i <= NT; ++i) t(3 * k + i, 3 * k + j) = tl(i, j);
        } else {
            IERR = -2;
        }
    } else {
        IERR = -2;
    }

    if (IERR != 0 && IPSW >= 0)
        fio::write(IW, "(///,' *** ERROR RETURN FROM COPL80 ***',/,'     ERROR FLAG =',I3)", IERR);
    if (IERR != 0 && IPSW < 0) return;
    if (IPSW >= 5) {
        fio::write(IW, "(/,' LEAVING COPL80',/,/,' T-MATRIX :',/)");
        PRINT_MATRIX(T, NT, NT, IW);
    }
}

}  // namespace tuvel
