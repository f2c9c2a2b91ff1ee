#pragma once
// Reference fields of an element ("GELREF1") and the length of a beam element of the selected
// superelement.
#include <span>

#include "platform/table.hpp"
#include "platform/text_args.hpp"

inline constexpr int GELREF1_BUFFER_WORDS = 420;   // words read of one "GELREF1" record

// The "GELREF1" record that QIFGF1 keeps between calls.
struct Qifgf1StateBlock {
    tuvel::Table1<float, GELREF1_BUFFER_WORDS> word{};   // the record's words
    int NW = 0;                                          // words read
    int element = 0;                                     // its element, 0 none read
    int nodes = 0;                                       // node count of the element, 0 not known yet
};
inline Qifgf1StateBlock QIFGF1_STATE;

// The values of reference field OPTION ("MATNO", "ADDNO", "INTNO", "MINTNO", "STRANO", "STRENO",
// "STREPONO", "GEONO", "FIXNO", "ECCNO", "TRANSNO"; abbreviations allowed) of element IELNO (0:
// the element of the previous call) into IVAL(1..NVAL), at most MXVAL (which IVAL must hold).
// IERR 0; 1 node-wise values cut to MXVAL; -1 no "GELREF1" record (or its node-wise list
// reaches past the words read); -2 illegal option; -3 IELNO 0 before any element; -4 no
// "GELMNT1" record; -5 unknown element type; -6 MXVAL not positive.
void QIFGF1(tuvel::TextIn OPTION, int IELNO, int MXVAL, int& NVAL, std::span<int> IVAL, int& IERR);

// End points (end i, coordinate j) and length of the 2-node beam IELNO: node coordinates plus
// the eccentricity of each end. A non-beam gives a message and length 0 (IERR 0); a failed read
// its message (severity 100) and the results layer's status; a node-wise list outside the
// "GELREF1" words read the bounds line and -1.
void QIF_BEAM_LENGTH(int IELNO, float& LENGTH, tuvel::Table2<float, 2, 3>& ENDS, int& IERR);
