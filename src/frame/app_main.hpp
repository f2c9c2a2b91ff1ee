#pragma once
// The program's main routine and its entries in the named-routine registry.

// Takes the file options, checks the paths and the command input file, starts the run-time layer,
// reads the run options and runs the phases. Called once by the entry point.
void AppMain();
// Registers the program-identity routine as the version routine and AppMain as "AppMain".
void REGISTER_APP_CALLBACKS();
