#pragma once
// Velocities that the Keulegan-Carpenter and Reynolds numbers are formed with: the largest speed
// normal to the member over a linear wave cycle, wave and current together, and the horizontal
// orbital speed at time 0 of the wave in force.
#include <span>

namespace tuvel {

// VNMAX: the largest speed normal to the member (local x and z) at XYZS over a cycle of the linear
// wave in use, with the current in member axes of MEMBER_KINEMATICS. With LOADFS 2 the wave row in use
// becomes the frequency index of the step, and stays so. IERR -1 when a kinematics query fails.
void VMAX84(std::span<const float, 3> XYZS, float& VNMAX, int& IERR);

// UM0: horizontal orbital speed at XYZS at time 0 by the theory of the wave in use, times the sea
// state's kinematics factor and the KSCA factor. IERR carries the theory routines' failures.
void WUM084(std::span<const float, 3> XYZS, float& UM0, int& IERR);

}  // namespace tuvel
