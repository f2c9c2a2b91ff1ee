// Stand-in until the real routines arrive: each sets its status to 0 and changes nothing else.
#include "structure/marine_growth_segments.hpp"
#include "structure/structure_preparation.hpp"

namespace tuvel {

void EXTRACT_MARINE_GROWTH(int& status) { status = 0; }
void FINISH_MGRW_TABLE(int& status) { status = 0; }
void MGRW_SEGMENT_TABLE(int NPTS, int, int, std::span<float>, int, int& NOUT, std::span<int> marks, int& status) {
    NOUT = NPTS;
    for (int& m : marks) m = -1;
    status = 0;
}

}  // namespace tuvel
