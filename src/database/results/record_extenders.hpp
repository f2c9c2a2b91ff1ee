#pragma once
// Extending records of data groups on the current output results file.
//
// Direct access: the record with the references IREF(1..NIREF) is grown to NW words when it is
// shorter (moved to new space) and RBUF(1..NWMAX) is written into it from word IPREC on. With
// NIREF 0 a reference of 0 means the record last written; with a temporary table of two or three
// references the record last written is taken.
// Sequential: RBUF(1..NW) follows as continuation lines or records of the record last written
// (the rest of a record that the writers cut); a text record continues from the line state that
// the writers kept in held values 3 and 4 of the current input file's entry.
//
// IERR: 0; 7304 only part written (NWMAX = words written); 7305 references outside the table;
// 7306 no record; 7309 no such group on the output file; 7332 IPREC outside the record;
// negative on error.
#include <span>
#include <string_view>

// The extender of the model layer: grows a table of two references to take the record, and
// makes a new record of NW words in an empty slot; a reference below 1 is an error (-7336).
void PREM73(std::string_view CNAME, int NW, std::span<const int> IREF, int NIREF, int IPREC,
            std::span<const float> RBUF, int& NWMAX, int& IERR);

// The extender of the copy routine: references outside the table or below 1 give 7305 and an
// empty slot 7306, and nothing is written.
void PREM73_R(std::string_view CNAME, int NW, std::span<const int> IREF, int NIREF, int IPREC,
              std::span<const float> RBUF, int& NWMAX, int& IERR);
