// Stand-ins until the frequency-domain and grid-path member load drivers arrive: each leaves its
// status at 0 and changes nothing else, and says once in the listing that these member loads are
// not computed, so that a run does not pass zero loads off as results.
#include "frame/listing_lines.hpp"
#include "loads/drivers/member_drivers.hpp"

namespace tuvel {

namespace {

void say_once(bool& said, const char* text) {
    if (said) return;
    said = true;
    listing::line(text);
}

}  // namespace

void DETL84_grid(int& IERR) {
    static bool said = false;
    say_once(said, " *** WARNING: MEMBER LOADS ON THE GRID SEA ARE NOT COMPUTED IN THIS VERSION");
    IERR = 0;
}

}  // namespace tuvel
