// Stand-ins until the grid simulation arrives: each sets its status to 0, returns no words and
// changes nothing else.
#include "timesim/grid_simulation.hpp"

namespace tuvel {

void GRISIM(const int&, const float&, const float&, const Table1<float, 9>&, const float*, const float&,
            long& word_pointer, long& words_allocated, int& status) {
    word_pointer = 0;
    words_allocated = 0;
    status = 0;
}
void CELNUM(const int&, int& status) { status = 0; }
void SHUFF1(const int&, const int&, long& word_pointer, int& status) {
    word_pointer = 0;
    status = 0;
}
void SHUFF2(const int&, const long&, const int&, long& words_written, int& status) {
    words_written = 0;
    status = 0;
}

}  // namespace tuvel
