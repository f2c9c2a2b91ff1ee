#pragma once
// Records of the selected superelement found by number without knowing their kind: sections,
// materials, a record by key fields, and the highest load case.
#include <span>

#include "platform/text_args.hpp"

// The first record of kind CNAME (read from the start of its data group) whose fields
// IFIELD(1..NKEY) hold IVALUE(1..NKEY) (each rounded to the nearest integer); with no keys the
// first record. IERR 0, or the results layer's status (positive when the group ends without a
// match, negative on errors).
void FIND_RECORD_BY_KEYS(tuvel::TextIn CNAME, int& NW, std::span<const int> IFIELD, std::span<const int> IVALUE,
                         int NKEY, std::span<float> RBUF, int NBUF, int& IERR);

// The section ISEC: OPTION "SECTION" searches every section kind ("GBEAMG" last), any other
// option names one kind. Found: CNAME its kind and NW > 0; else NW 0 and CNAME blank. An option
// that is not "SECTION" nor a catalogued kind: "QIFSEC called with illegal value of OPTION:"
// (severity 5).
void QIFSEC(tuvel::TextIn OPTION, int ISEC, tuvel::TextField CNAME, int& NW, std::span<float> RBUF, int NBUF);

// The same for the material IMAT with the walk option "ANY" ("TDMATER" included).
void QIFMAT(tuvel::TextIn OPTION, int IMAT, tuvel::TextField CNAME, int& NW, std::span<float> RBUF, int NBUF);

// The largest load-case number among the load kinds of the selected superelement (0 without
// any). IERR 0, or a negative status of the results layer.
void HIGHEST_LOAD_CASE(int& MAXLC, int& IERR);
