#pragma once
// The application's main routine and the routines it enters in the registry at start.
#include <span>

// The application's main routine; called by WinMain in the same thread.
void AppMain();
// Enters GET_PROGRAM_IDENTITY as the version entry "VERSION_0" and AppMain as "AppMain".
void REGISTER_APP_CALLBACKS();
// The program's version routine: program name, spare, version, spare, spare, build date
// (DD-MMM-YYYY), each blank-padded to its span's length.
void GET_PROGRAM_IDENTITY(std::span<char> program, std::span<char> spare_s, std::span<char> version,
                          std::span<char> spare_i, std::span<char> spare_r, std::span<char> date);
