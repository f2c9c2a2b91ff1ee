#pragma once
// Reading records of the results data base from the current input results file.
//
// On a direct-access file ("TEBRIX") a record is found through its group's pointer table: by its
// reference values (GRES73, GREM73, GTXT73) or by a walk through the table (GREC73, GREC73_R).
// On a sequential interface file ("FORMATTED", "UNFORMATTED") GREC73 and GREC73_R deliver the
// next record of the file whatever its name, keeping one record of look-ahead in the file's entry
// of RESULT_FILE_TABLE (name slot and the four held values); GREM73 and GREM73_R continue a
// record that those readers cut at the caller's buffer.
//
// Word 1 of a record is its length in words (itself included) as a real; text lines are packed
// text records stored as integer words in the real array. Statuses: 0, positive 73xx information
// (7301 end of file, 7302 end of superelement, 7303 end of group, 7304 record cut at NWMAX, 7305,
// 7306, 7309, 7321, 7331, 7332, 7351/7352 more/last record of a chain, 7354 precision changed),
// negative -73xx failures. The capacity of RBUF is the smaller of NWMAX and the span's length.
#include <span>
#include <string_view>

#include "platform/text_args.hpp"

// The record of group CNAME with the references IREF(1..NREF) into RBUF(1..NWG).
void GRES73(std::string_view CNAME, int& NWG, std::span<const int> IREF, int NREF, std::span<float> RBUF, int NWMAX,
            int& IERR);

// The next record: of group CNAME on a direct-access file; of the file (its name returned in
// CNAME) on a sequential one. NWMAX is set to the words delivered when a sequential record is cut
// while its lines are read one by one.
void GREC73(tuvel::TextField CNAME, int& NW, std::span<float> RBUF, int& NWMAX, int& IERR);

// The copy routine's reader: GREC73 with its own messages, header rule and staging.
void GREC73_R(tuvel::TextField CNAME, int& NW, std::span<float> RBUF, int& NWMAX, int& IERR);

// Number of established records of group CNAME and the highest references in use (MAXREF(1..NREF)).
void GNRC73(std::string_view CNAME, int& NREC, std::span<int> MAXREF, int& NREF, int& IERR);

// Puts the walk of group CNAME back before its first record; IORDER not 0 becomes the group's
// and the layer's default walk order.
void REWIND_DATA_GROUP(std::string_view CNAME, int IORDER, int& IERR);

// The name (NNAME 0 or 1) and up to MAXLIN lines of the text record of group CNAME with the
// references IREF(1..NREF).
void GTXT73(std::string_view CNAME, std::span<const int> IREF, int NREF, tuvel::TextField TNAME, int& NNAME,
            int MAXLIN, const tuvel::TextFields& TEXT, int& NLIN, int& IERR);

// Restores the characters of the packed texts of a "DATE", "TEXT" or TD record read from MD-file
// IFILE when that file is in the other byte order.
void SWAP_TEXT_RECORD(std::string_view CNAME, int IFILE, std::span<float> RBUF, int NW);

// Words from IPOS on of the record of group CNAME with the references IREF(1..NREF) (direct
// access), or the rest of the sequential record that GREC73 cut. NWG: the words delivered.
void GREM73(std::string_view CNAME, int& NWG, std::span<const int> IREF, int NREF, int IPOS, std::span<float> RBUF,
            int& NWMAX, int& IERR);
// The copy routine's twin of GREM73.
void GREM73_R(std::string_view CNAME, int& NWG, std::span<const int> IREF, int NREF, int IPOS, std::span<float> RBUF,
              int& NWMAX, int& IERR);
