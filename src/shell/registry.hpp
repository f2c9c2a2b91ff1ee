#pragma once
// Named-routine registry and version entries.
//
// The application enters routines under names at start; the shell finds them by name. A version
// entry is a routine that fills six blank-padded texts describing a module (program name, spare,
// version, spare, spare, build date); entries are named "VERSION_" + the count of earlier ones.
#include <cstddef>
#include <list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "platform/table.hpp"

// A version routine fills the six texts P, S, V, I, R, D (lengths from the spans).
using VersionRoutine = void (*)(std::span<char> program, std::span<char> spare_s, std::span<char> version,
                                std::span<char> spare_i, std::span<char> spare_r, std::span<char> date);
using PlainRoutine = void (*)();
// A routine's address: none, a routine without arguments, or a version routine.
using Routine = std::variant<std::nullptr_t, PlainRoutine, VersionRoutine>;

struct RoutineEntry {
    std::string name;     // registered name
    int ignore_case = 1;  // 1: the name also matches without regard to case (first 95 characters)
    Routine routine;
};

struct RoutineRegistryBlock {
    std::list<RoutineEntry> entries;  // in the order of registration
    int version_count = 0;            // version entries registered so far
    int version_status = 0;           // 0 after a version routine was called, 1 when not found
    // GETVRS's six texts, kept between calls.
    tuvel::FText<20> P;
    tuvel::FText<255> S;
    tuvel::FText<20> V;
    tuvel::FText<20> I;
    tuvel::FText<100> R;
    tuvel::FText<20> D;
};
inline RoutineRegistryBlock RoutineRegistry;

// Restores the program-start state of the registry (for tests).
void ResetRoutineRegistry();

// 0 entered or replaced, 1 name null or empty, -99 out of memory.
int AddRoutine(const Routine& routine, const char* name, int ignore_case);
const RoutineEntry* CompareNoCase(const char* name);
Routine FindRoutine(const char* name);
// Calls the routine (a version routine with the six texts); 0 when called, 1 when null.
int InvokeRoutine(const Routine& routine, std::span<char> p, std::span<char> s, std::span<char> v,
                  std::span<char> i, std::span<char> r, std::span<char> d);
// For callers with blank-padded names; the name's trailing blanks are removed.
void RegisterRoutineByRef(const Routine& routine, std::string_view name, int& status);
void FindRoutineByRef(std::string_view name, Routine& routine, int& status);
// The item's text (first letter P, S, V, I, R or D) of the version entry, without trailing
// blanks; nothing when either name is null or no routine has the entry name.
std::optional<std::string> CallVersionRoutine(const char* entry_name, const char* item_name);
void REGISTER_VERSION(VersionRoutine routine);
void GETVRS(std::string_view entry_name, std::string_view item_name, std::span<char> text);
void CALL_VERSION_ENTRY(std::string_view entry_name, std::span<char> p, std::span<char> s, std::span<char> v,
                        std::span<char> i, std::span<char> r, std::span<char> d);
void CallRegisteredRoutine(const Routine& holder, std::span<char> p, std::span<char> s, std::span<char> v,
                           std::span<char> i, std::span<char> r, std::span<char> d);
// Mode 1: value := status word; mode 2: status word := value; other modes nothing.
void VERSION_STATUS(const int& mode, int& value);
