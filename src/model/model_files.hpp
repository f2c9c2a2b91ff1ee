#pragma once
// Model, result and load files of superelements: their names, the opening of a model file with
// its fall-back from formatted to unformatted reading, and the readers that copy a file into the
// model database (a direct-access results file on an MD-file).
//
// Names: model file prefix + "T" + type + FEM extension; result interface file prefix + "R" +
// type (+ "H" + hierarchy index below the top) + QIF or QIU extension; loads file prefix + "L" +
// type + FEM extension. Names are used exactly as formed (letter case counts).
#include "platform/text_args.hpp"

// Opens PREFIX + NAME (+ the digits of NUMBER when it is 1 or more) + the FEM extension on UNIT,
// status "OLD", in FORM ("FORMATTED"/"UNFORMATTED", in and out), and reads its first record; a
// read error tries the other form once (with MSGSW above 0 the lines "<name> is not a <form>
// file." and "Trying <other> read instead.", severity 0). IOS 0 (the unit rewound, FORM the form
// that worked), the open status, the end-of-file status of an empty file (unit closed), or the
// read status of the second form (unit closed).
void OPEN_FEM_FILE(tuvel::TextIn PREFIX, tuvel::TextIn NAME, int NUMBER, tuvel::TextField FORM, int UNIT, int MSGSW,
                   tuvel::TextField FULLNAME, int& IOS);

// "R" + type for index 1, "R" + type + "H" + index for higher ones; "H" + index when that does not
// fit NAME. IERR 0; -2 index below 1; -3 type below 1; -1 nothing fits.
void RESULT_FILE_NAME(int IHA, int ITYPE, tuvel::TextField NAME, int& IERR);

// Reads the top superelement's file (FILTYP "FEM", "QIF" or "QIU") into the database on MD-file
// MDFILE under reference 1; LOADFORM "NONE" or the form of a loads file read as well. IERR 0 or -1.
void QIFREH(tuvel::TextIn PREFIX, tuvel::TextIn FNAME, int ITOP, tuvel::TextIn FILTYP, tuvel::TextIn LOADFORM,
            int MDFILE, int UNIT, int IPRINT, int& IERR);

// Reads the file of occurrence IHA (type ITYPE; below 1 taken from its "HIERARCH" record) into
// the database under IHA. IERR 0 or -1.
void QIFRET(tuvel::TextIn PREFIX, int IHA, int ITYPE, tuvel::TextIn FILTYP, int MDFILE, int UNIT, int IPRINT,
            int& IERR);

// Reads the loads file of occurrence IHA in FORM into the database under IHA. A negative IPRINT
// suppresses the messages. IERR 0; 1 the loads file cannot be opened; -1 other failures.
void READ_LOAD_FILE(tuvel::TextIn PREFIX, int IHA, tuvel::TextIn FORM, int MDFILE, int UNIT, int IPRINT, int& IERR);
