#pragma once
// Building the superelement hierarchy in the model database from the superelement model files:
// the "HIERARCH", "HSUPTRAN", "RSUPTRAN" and "IDENT" records of each occurrence, and the transfer
// of the files of listed occurrences when the hierarchy came with the top file.
#include <span>

#include "platform/text_args.hpp"

inline constexpr int TRANSFERRED_TYPES_LIMIT = 1000;   // types remembered by QIFQIN mode "ONE"
inline constexpr int OCCURRENCE_LIST_MIN = 1024;        // room of the occurrence list of the update step

// Builds the hierarchy from the model files: the top file (prefix + "T" + ITOP + ".FEM") under
// reference 1, then breadth first every occurrence its "GELMNT2" records place. TEXT1 and TEXT2
// are not read. IERR 0 built; 1 the top file carries "HIERARCH" records of its own (nothing
// built); -1 failure after a message.
void QIFHIR(tuvel::TextIn TEXT1, tuvel::TextIn TEXT2, tuvel::TextIn UPDATE, tuvel::TextIn PREFIX, tuvel::TextIn FNAME,
            int ITOP, tuvel::TextIn LOADOPT, int MDFILE, int UNIT, int IPRINT, int& IERR);

// Writes the "HIERARCH" record of occurrence IHA (parent IPAR, children numbered from NEXT on);
// NCHILD the number of its children. IERR 0; 1 a first-level superelement with IHA 0 (nothing
// written); -1.
void CREHIR(int IPAR, int IHA, int NEXT, int& NCHILD, int NBUF, std::span<float> RBUF, int& IERR);

// Writes the "HSUPTRAN" record of occurrence IHA from the "GELMNT2" record of its parent IPAR at
// position IPOS, which must place type ITYPE. IERR 0 or -1.
void CREHSU(int IPAR, int IHA, int ITYPE, int IPOS, int& IERR);

// Writes the "RSUPTRAN" record of occurrence IHA (and "IDENT" for one without data of its own):
// CONDITION "ALWAYS", "IFDATA" or "IFEMPTY". IERR 0 or -1.
void CREATE_RSUPTRAN(int IHA, tuvel::TextIn CONDITION, int& IERR);

// Sets word 4 (the occurrence index among the occurrences of its type) of IHA's "HIERARCH"
// record; IOCC the index. IERR 0 or the results layer's status.
void UPDATE_OCCURRENCE_INDEX(int IHA, int& IOCC, int& IERR);

// Transfers the files of the listed occurrences LIST(1..N). MODE "ONE" reads each type once;
// TRANSFER "ALWAYS"/"ALL", "IFDATA", "IFEMPTY" or "NONE" for the "RSUPTRAN" records; UPDATE
// "UPDATE" sets the occurrence indices; LOADKIND "NONE" or the form of the loads files.
// IERR 0; -1 a file could not be read (every one is tried); -2 an update failed; -3 a "RSUPTRAN"
// transfer failed; a negative status of the results layer.
void QIFQIN(std::span<const int> LIST, int N, tuvel::TextIn MODE, tuvel::TextIn TRANSFER, tuvel::TextIn UPDATE,
            tuvel::TextIn PREFIX, tuvel::TextIn FILTYP, tuvel::TextIn LOADKIND, int MDFILE, int UNIT, int IPRINT,
            int& IERR);
