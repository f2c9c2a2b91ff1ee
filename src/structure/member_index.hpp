#pragma once
// Position of a member among the basic elements of the whole structure and its number among the
// structure's beam members (the numbering of the marine-growth tables).

namespace tuvel {

// t type index, s occurrence, b internal element number. position = elements before occurrence s
// of type t plus b; number = the member's number among all beams in the order type, occurrence,
// element (the beams before the occurrence when element b is no beam). t below 1: both 0. A type
// index, position or number outside the structure tables writes the bounds line and gives -1 for
// both.
void STRUCTURE_MEMBER_INDEX(const int& t, const int& s, const int& b, int& position, int& number);

}  // namespace tuvel
