#pragma once
// Writing records of data groups to the current output results file.
//
// A record is an array of single-precision words whose word 1 holds the record's length in words
// as a real; the reference values stand in the words the group's record class gives (classes 0,
// 1, 2, 4: words 2, 3, 4; class 3 with one reference: word 3; class 5: words 2 and 6). On a
// direct-access file ("TEBRIX") the record is stored on the MD-file and its word pointer entered
// in the group's pointer table; load records (class 5) with equal references are chained through
// a link word in front of each record. On a sequential file ("FORMATTED", "UNFORMATTED") it is
// written as interface-file lines or records.
//
// IERR: 0; 7304 only part written (NWMAX = words written); 7305 the pointer table was extended;
// 7307 a record with the same references exists (nothing written); negative on error.
#include <span>
#include <string_view>

// The writer of the model layer.
void PRES73(std::string_view CNAME, int NW, std::span<float> RECORD, int& NWMAX, int& IERR);

// The writer of the copy routine. Differs from PRES73 in that it skips referenced records whose
// word 1 is negative, writes "IEND" and "FORMAT..." lines as 8 blanks and F8.2 per value, blanks
// the file's name slot after "IEND", and takes the width of a "FORMAT..." record (word 2
// truncated) on unformatted files only.
void PRES73_R(std::string_view CNAME, int NW, std::span<float> RECORD, int& NWMAX, int& IERR);
