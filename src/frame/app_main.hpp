#pragma once
// The application's main routine and the routines it enters in the registry at start.
#include "runtime/program_identity.hpp"

// The application's main routine; called by WinMain in the same thread.
void AppMain();

// Enters GET_PROGRAM_IDENTITY as the version entry "VERSION_0" and AppMain as "AppMain".
void REGISTER_APP_CALLBACKS();
