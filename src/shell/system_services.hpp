#pragma once
// Queries of the operating system: environment, login user, computer, machine, system version,
// process id, a wall-clock timer, a numeric host identifier, and the file rename.
//
// The run-time routines hand answers over as blank-padded texts; most answers are worked out on
// the first call and kept for the run. The platform-side routines fill a character buffer and
// report how many characters they delivered.
#include <array>
#include <cstdint>
#include <ctime>
#include <span>
#include <vector>

#include "platform/table.hpp"
#include "platform/text_args.hpp"

// A link-level adapter address, bytes b0 .. b5.
using AdapterAddress = std::array<unsigned char, 6>;

// Answers kept for the run, and the sources the tests may replace.
struct SystemServicesBlock {
    bool user_known = false;          // user name worked out
    tuvel::FText<20> user{};          // login user name
    bool computer_known = false;
    tuvel::FText<80> computer{};      // host name
    bool processor_known = false;
    tuvel::FText<80> processor{};     // machine name of uname
    bool os_known = false;
    tuvel::FText<80> os_version{};    // system name and release of uname
    bool account_known = false;
    tuvel::FText<80> account{};       // always blank
    bool host_known = false;
    int host_identifier = 0;          // HOST_IDENTIFIER, 0 or more
    bool timer_started = false;
    std::int64_t timer_start = 0;     // calendar seconds at the first GetTimeSeconds
    // Sources: the calendar clock in seconds and the adapter list. Null means the system's.
    std::time_t (*clock)() = nullptr;
    std::vector<AdapterAddress> (*adapters)() = nullptr;
};
inline SystemServicesBlock SYSTEM_SERVICES;

// ---- Run-time routines --------------------------------------------------------------------------
// The variable's value cut to the field and to 255 characters; blank when it is not set or its
// name (without trailing blanks) is longer than 79 characters.
void GET_ENVIRONMENT(tuvel::TextIn name, tuvel::TextField value);
void USER_NAME(tuvel::TextField text);
void COMPUTER_NAME(tuvel::TextField text);
void PROCESSOR_TYPE(tuvel::TextField text);
void OS_VERSION(tuvel::TextField text);
void ACCOUNT_NAME(tuvel::TextField text);
// Numeric identifier of the host, 0 or more: from the network adapters, else today's date as
// CCYYMMDD. Worked out once.
void HOST_IDENTIFIER(int& identifier);

// ---- Platform-side routines ---------------------------------------------------------------------
// Each fills text (up to `length` characters) and sets length to the characters delivered.
void GetEnvPadded(const char* name, const int& name_length, char* value, int& value_length);
void GetUserNamePadded(char* text, int& length);
void GetComputerNamePadded(char* text, int& length);
void GetProcessorTypeText(char* text, int& length);
void GetWindowsVersionText(char* text, int& length);
void GetAccountId(char* text, int& length);
// The process id with the highest bit cleared.
void GetProcessIdByRef(int& id);
// value := hundredths of a second since the timer start (whole seconds x 100) - value.
void GetTimeSeconds(int& value);
// The adapter value of the host; an accepted list whose first element is not -1 limits the values
// taken to those in it.
void GetAdapterAddress(int& identifier, std::span<const int> accepted);
// The choice of GetAdapterAddress over a list of addresses, in the order listed: the value of the
// last adapter when above 0, else minus the first positive value, else 0.
int AdapterIdentifierFromAddresses(std::span<const AdapterAddress> addresses,
                                   std::span<const int> accepted);
// Status 1 the old file does not exist, 0 renamed (a file of the new name is removed first),
// -1 failed.
void RemoveRenameByRef(const char* old_name, const int& old_length, const char* new_name,
                       const int& new_length, int& status);
