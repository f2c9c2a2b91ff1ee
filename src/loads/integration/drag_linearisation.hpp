#pragma once
// Linearised Morison loads of one load calculation point for a frequency-domain step: the drag
// 0.5 rho CD D |u| u replaced by a form linear in the wave amplitude, either by the Gaussian
// statistics of the sea's particle velocity (LINMET 1) or at the amplitude of the step's regular
// wave (LINMET 2), and the inertia intensity. Member axes throughout (x and z normal, y along the
// member); the axial components of every output are 0.
#include <array>
#include <span>

#include "platform/table.hpp"

namespace tuvel {

// Drag, current-drag coefficient and inertia intensities of the point XYZS (global, z from the sea
// bed) with inertia diameter DS_INERT and drag diameter DSDR, per unit wave amplitude: real and
// imaginary drag HRFD, HIFD; constant drag per unit current speed HCFD; real and imaginary inertia
// HRFI, HIFI. The transfer factors of the point (TRANSFER_FACTORS) and the current CVEL of
// MEMBER_KINEMATICS must be set. status: -1 when a called routine fails, -2 for an unknown LINMET.
void MORF84(std::span<const float, 3> XYZS, const float& DS_INERT, const float& DSDR, std::span<float, 3> HRFD,
            std::span<float, 3> HIFD, std::span<float, 3> HCFD, std::span<float, 3> HRFI, std::span<float, 3> HIFI,
            int& status);

// Equivalent linearisation velocity ALFA and the mean CFVEC of u|u| (global axes) of the velocity
// normal to the member axis EVEC at level ZH, for a long-crested sea of heading BETA (radians)
// with the velocity variances of VELOCITY_MOMENT_TABLE, plus the current U (global). status -1
// when the table has fewer than two levels or ZH lies below its lowest level.
void EQCOEF(const float& ZH, const float& BETA, std::span<const float, 3> EVEC, std::span<const float, 3> U,
            float& ALFA, std::span<float, 3> CFVEC, int& status);

// Least-squares linearisation of u|u| for the normal velocity u = current U + a Gaussian wave part
// of covariance S (global, 3 x 3): u|u| ~ ALFA u' + C with C (global) the constant term.
void STOCHASTIC_LINEARISATION(std::span<const float, 3> U, const Table2<float, 3, 3>& S,
                              std::span<const float, 3> EVEC, float& ALFA, std::span<float, 3> C);

// The steps of STOCHASTIC_LINEARISATION and the values they pass on.
struct StochasticLinearisationWork {
    std::array<float, 3> U{}, EVEC{};
    Table2<float, 3, 3> S{};      // covariance, global axes
    Table2<float, 3, 3> R{};      // rows e1 (member axis), e2, e3
    Table2<float, 3, 3> SP{};     // covariance in the frame R
    Table2<float, 3, 3> Q{};      // rows e1, p1, p2 (principal normal axes)
    float M1 = 0.0f, M2 = 0.0f;   // mean normal velocity along p1, p2
    float S1 = 0.0f, S2 = 0.0f;   // standard deviations along p1, p2
    float EU3 = 0.0f;             // E|u|^3
    float EU1 = 0.0f, EU2 = 0.0f; // E[u1 |u|], E[u2 |u|]
    float ALFA = 0.0f;
    float C1 = 0.0f, C2 = 0.0f;   // constant term along p1, p2
};

inline StochasticLinearisationWork STOCHASTIC_LINEARISATION_WORK;

void MEMBER_FRAME();
void ROTATE_COVARIANCE();
void NORMAL_PRINCIPAL_AXES();
void NORMAL_VELOCITY_STATISTICS();
void GAUSS_HERMITE_DRAG_MOMENTS();
void EQUIVALENT_DRAG_COEFFICIENT();

// The standard rules the linearisation uses: 11-point Gauss-Legendre on [-1, 1] and 20-point
// Gauss-Hermite (weight exp(-x^2)), nodes ascending.
extern const std::array<float, 11> GAUSS_LEGENDRE_11_NODES;
extern const std::array<float, 11> GAUSS_LEGENDRE_11_WEIGHTS;
extern const std::array<float, 20> GAUSS_HERMITE_20_NODES;
extern const std::array<float, 20> GAUSS_HERMITE_20_WEIGHTS;

}  // namespace tuvel
