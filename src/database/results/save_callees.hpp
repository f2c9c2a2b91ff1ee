#pragma once
// The loaders that the save-file drivers call, reached through one table so that a test can put
// a routine of its own in place of any of them. The table starts with the library's routines.
#include "database/results/save_loaders.hpp"

struct SaveLoaderCallees {
    void (*LCON04)(int&, std::span<int>) = ::LCON04;
    void (*LOAD04)(int, int, int, std::span<int>, int) = ::LOAD04;
    void (*LSPM04)(int&, int&, int&) = ::LSPM04;
    void (*LMAC04)(int) = ::LMAC04;
    void (*LCMD09)(int, int, int&, int&, int) = ::LCMD09;
    void (*LTYP04)(int, int, std::span<int>, int) = ::LTYP04;
    void (*SSES09)(int, std::span<const int>, int&, int) = ::SSES09;
};

inline SaveLoaderCallees SAVE_LOADER_CALLEES;
