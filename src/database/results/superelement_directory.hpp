#pragma once
// The per-superelement directory of a direct-access results file and the release of data-group
// entries.
//
// The data groups of one superelement are found again through a "PTAB" group whose pointer
// table is used as a plain array: slot 0 holds the superelement reference, slot v the header
// pointer of data-group entry v (0 when that entry is not a group of this superelement on this
// file), and the header word at IPTAB - 2 the number of entries. A "RESULTS" control record
// (5, reference, header pointer of the "PTAB" group, 0, 0) in the file's control-record chain
// ties the reference to its directory.

// Saves the data groups of the current output file as superelement ISEL: writes the directory
// and registers it in the control-record chain. IERR 0; 7342 ISEL was registered already (the
// registration now points at the new directory, the old one is released); negative on error.
void PSEL73(int ISEL, int& IERR);

// Releases the data-group entries of the current input and output direct-access files (the
// hierarchy groups "HIERARCH" and "HSUPTRAN" stay unless the library runs in split mode).
// IERR 0 or -7311.
void RSEL73(int& IERR);
