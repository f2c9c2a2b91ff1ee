#pragma once
// Merge of a flat shell's membrane and bending matrices into its element matrix of six freedoms
// per node (u, v, w, rx, ry, rz).
#include <span>

namespace tuvel {

// Places EKB (NB x NB, three bending freedoms w, rx, ry per node) and EKM (NM x NM, NM / NENOD
// membrane freedoms per node: u, v and, when there are three, the drilling rotation rz) into EK
// (NK x NK). EK is not cleared: only the merged positions are written. IERR: 0; -1 when an order
// or NENOD is below 1; -2 when NB + NM exceeds NK, or the node blocks of NENOD nodes do not fit
// the orders or the arrays (EK then untouched).
void SMER30(int NENOD, int NB, std::span<const float> EKB, int NM, std::span<const float> EKM, int NK,
            std::span<float> EK, int IWR, int IPSW, int& IERR);

}  // namespace tuvel
