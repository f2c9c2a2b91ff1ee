// Named-routine registry and version entries.
#include "shell/registry.hpp"

#include <algorithm>
#include <cstdio>
#include <new>

#include "shell/arguments.hpp"

namespace {

// Names compared without regard to case look at this many characters.
constexpr int IGNORE_CASE_LENGTH = 95;

void blank(std::span<char> field) { std::fill(field.begin(), field.end(), ' '); }

// The field is blanked first and then overwritten, so text must not lie inside field. AB in a
// field of 4 gives AB and two blanks; a longer text is cut without notice.
void copy_padded(std::string_view text, std::span<char> field) {
    blank(field);
    std::copy_n(text.begin(), std::min(text.size(), field.size()), field.begin());
}

// Strips blanks only, not tabs or zero bytes. The result points into s and is valid no longer than
// s.
std::string_view without_trailing_blanks(std::string_view s) {
    const auto end = s.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : s.substr(0, end + 1);
}

// The first fitting entry in registration order wins, so an earlier entry that ignores case can
// hide a later exact match. The pointer stays valid while entries are added, because a list does
// not move its elements, but not after a reset.
RoutineEntry* find_entry(const char* name) {
    if (name == nullptr) return nullptr;
    for (auto& entry : RoutineRegistry.entries) {
        if (entry.name == name) return &entry;
        // The stored entry's flag decides, not the caller. Names that differ only after the
        // compared length count as equal here.
        if (entry.ignore_case == 1 && EqualNoCaseN(entry.name.c_str(), name, IGNORE_CASE_LENGTH)) return &entry;
    }
    return nullptr;
}

}  // namespace

// Pointers obtained from CompareNoCase dangle after this, and version names start again at
// VERSION_0.
void ResetRoutineRegistry() { RoutineRegistry = RoutineRegistryBlock{}; }

int AddRoutine(const Routine& routine, const char* name, int ignore_case) {
    if (name == nullptr || *name == '\0') return 1;
    try {
        // A known name gets the new routine and flag but keeps its place and its spelling from the
        // first registration.
        if (RoutineEntry* entry = find_entry(name)) {
            entry->routine = routine;
            entry->ignore_case = ignore_case;
        } else {
            RoutineRegistry.entries.push_back(RoutineEntry{name, ignore_case, routine});
        }
    } catch (const std::bad_alloc&) {
        return -99;
    }
    return 0;
}

// Despite the name, case is ignored only for entries whose flag is 1. Returns null when nothing
// fits or name is null.
const RoutineEntry* CompareNoCase(const char* name) { return find_entry(name); }

Routine FindRoutine(const char* name) {
    const RoutineEntry* entry = find_entry(name);
    return entry ? entry->routine : Routine(nullptr);
}

int InvokeRoutine(const Routine& routine, std::span<char> p, std::span<char> s, std::span<char> v,
                  std::span<char> i, std::span<char> r, std::span<char> d) {
    // Two checks are needed: the variant may hold this type and still carry a null function
    // pointer. Unlike CallRegisteredRoutine, this leaves the version status alone.
    if (const auto* version = std::get_if<VersionRoutine>(&routine); version && *version) {
        (*version)(p, s, v, i, r, d);
        return 0;
    }
    if (const auto* plain = std::get_if<PlainRoutine>(&routine); plain && *plain) {
        (*plain)();
        return 0;
    }
    return 1;
}

void RegisterRoutineByRef(const Routine& routine, std::string_view name, int& status) {
    try {
        // The copy supplies the terminating zero that AddRoutine needs. An all-blank name becomes
        // empty and gives status 1.
        const std::string copy(without_trailing_blanks(name));
        status = AddRoutine(routine, copy.c_str(), 1);
    } catch (const std::bad_alloc&) {
        status = -99;
    }
}

void FindRoutineByRef(std::string_view name, Routine& routine, int& status) {
    try {
        const std::string copy(without_trailing_blanks(name));
        routine = FindRoutine(copy.c_str());
        // Only the empty alternative counts as not found; a typed null pointer passes with 0 and
        // is caught by CallRegisteredRoutine.
        status = std::holds_alternative<std::nullptr_t>(routine) ? 1 : 0;
    } catch (const std::bad_alloc&) {
        routine = nullptr;
        status = -99;
    }
}

void REGISTER_VERSION(VersionRoutine routine) {
    tuvel::FText<20> name;
    char number[16];
    std::snprintf(number, sizeof number, "%d", RoutineRegistry.version_count);
    // The first entry is VERSION_0, the next VERSION_1. The prefix has 8 characters and an int at
    // most 11, so 19 fit into the 20.
    name.assign(std::string("VERSION_") + number);
    int status = 0;
    RegisterRoutineByRef(routine, name.view(), status);
    // The count moves only on success, so a failed registration leaves its number for the next one
    // and the names have no gaps.
    if (status == 0) ++RoutineRegistry.version_count;
}

void CallRegisteredRoutine(const Routine& holder, std::span<char> p, std::span<char> s, std::span<char> v,
                           std::span<char> i, std::span<char> r, std::span<char> d) {
    const auto* version = std::get_if<VersionRoutine>(&holder);
    // A routine without arguments also ends here with status 1, and the six texts are left as they
    // were.
    if (version == nullptr || *version == nullptr) {
        RoutineRegistry.version_status = 1;
        return;
    }
    (*version)(p, s, v, i, r, d);
    // Set after the call, so it overrides a status the routine itself may have stored.
    RoutineRegistry.version_status = 0;
}

void CALL_VERSION_ENTRY(std::string_view entry_name, std::span<char> p, std::span<char> s, std::span<char> v,
                        std::span<char> i, std::span<char> r, std::span<char> d) {
    Routine routine = nullptr;
    int status = 0;
    FindRoutineByRef(entry_name, routine, status);
    if (status == 0) {
        CallRegisteredRoutine(routine, p, s, v, i, r, d);
        return;
    }
    RoutineRegistry.version_status = 1;
    // Blanking keeps the texts of an earlier entry from being taken for those of the unknown one.
    for (auto field : {p, s, v, i, r, d}) blank(field);
}

void GETVRS(std::string_view entry_name, std::string_view item_name, std::span<char> text) {
    auto& reg = RoutineRegistry;
    // The spans lie over the registry's own texts, so the routine writes straight into them and
    // the next call overwrites them.
    const std::span<char> p(reg.P.data(), reg.P.length()), s(reg.S.data(), reg.S.length()),
        v(reg.V.data(), reg.V.length()), i(reg.I.data(), reg.I.length()), r(reg.R.data(), reg.R.length()),
        d(reg.D.data(), reg.D.length());
    // The entry is called before the item is looked at, so even a wrong item name refreshes the
    // six texts and the status.
    CALL_VERSION_ENTRY(entry_name, p, s, v, i, r, d);
    std::span<const char> selected;
    // The empty case is caught first because front() on an empty view is undefined. Only the first
    // letter counts and it must be upper case: VERSION selects V, while v gives the error text.
    switch (item_name.empty() ? '\0' : item_name.front()) {
        case 'P': selected = p; break;
        case 'S': selected = s; break;
        case 'V': selected = v; break;
        case 'I': selected = i; break;
        case 'R': selected = r; break;
        case 'D': selected = d; break;
        default: copy_padded("Error in GETVRS", text); return;
    }
    copy_padded(std::string_view(selected.data(), selected.size()), text);
}

std::optional<std::string> CallVersionRoutine(const char* entry_name, const char* item_name) {
    if (entry_name == nullptr || item_name == nullptr) return std::nullopt;
    // Checked beforehand because GETVRS would return blanks for an unknown entry, which could not
    // be told from an empty item. The name is looked up as given, so trailing blanks are not
    // removed here.
    if (std::holds_alternative<std::nullptr_t>(FindRoutine(entry_name))) return std::nullopt;
    try {
        // 255 is the length of the longest of the six texts, S, so no item is cut.
        tuvel::FText<255> field;
        GETVRS(entry_name, item_name, std::span<char>(field.data(), field.length()));
        return field.trimmed();
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

// value is an output in mode 1 and an input in mode 2, hence the non-const reference.
void VERSION_STATUS(const int& mode, int& value) {
    if (mode == 1) value = RoutineRegistry.version_status;
    else if (mode == 2) RoutineRegistry.version_status = value;
}
