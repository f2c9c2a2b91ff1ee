/*
 * Answers questions about the machine and the run in two layers: field routines pass a scratch
 * buffer down, and platform routines query the system, cut the result to the buffer and report its
 * length. The user, computer, processor, system and account texts and the host number are guarded
 * by flags in SYSTEM_SERVICES, so later calls read the kept value. Environment values are looked
 * up afresh on every call. The clock and adapter sources in that block must be replaced before the
 * host number is first asked for, since it is then fixed.
 */
#include "shell/system_services.hpp"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fstream>
#include <ifaddrs.h>
#include <linux/if_packet.h>
#include <net/if.h>
#include <pwd.h>
#include <string>
#include <sys/socket.h>
#include <sys/utsname.h>
#include <unistd.h>


using tuvel::TextField;
using tuvel::TextIn;

namespace {

// Copies s into the platform routine's buffer: at most `length` characters; length := count.
void deliver(const std::string& s, char* text, int& length) {
    // On entry `length` is the room in the buffer. Raising a negative room to 0 keeps the upper
    // bound of clamp from falling below the lower one, which would be undefined. A 30-character
    // text with room 20 gives n = 20; nothing is padded, so callers must go by the returned
    // length.
    const int n = std::clamp(static_cast<int>(s.size()), 0, std::max(length, 0));
    std::copy_n(s.data(), n, text);
    length = n;
}

std::time_t now() { return SYSTEM_SERVICES.clock ? SYSTEM_SERVICES.clock() : std::time(nullptr); }

// Works out a kept text answer once with its platform routine.
template <std::size_t N>
void kept_answer(bool& known, tuvel::FText<N>& answer, void (*query)(char*, int&), TextField out) {
    // The flag, not the text, marks the answer as worked out, so a blank answer is kept too and
    // not queried again.
    if (!known) {
        char buffer[N];
        int length = static_cast<int>(N);
        query(buffer, length);
        answer.assign(std::string_view(buffer, static_cast<std::size_t>(length)));
        known = true;
    }
    out.assign(answer.view());
}

// Link-level addresses of the network adapters, in the order the system lists them; loopback
// and all-zero addresses left out.
std::vector<AdapterAddress> system_adapters() {
    std::vector<AdapterAddress> list;
    auto usable = [](const AdapterAddress& a) {
        return std::any_of(a.begin(), a.end(), [](unsigned char b) { return b != 0; });
    };
    ifaddrs* head = nullptr;
    if (getifaddrs(&head) == 0) {
        for (const ifaddrs* p = head; p; p = p->ifa_next) {
            if (!p->ifa_addr || p->ifa_addr->sa_family != AF_PACKET) continue;
            if (p->ifa_flags & IFF_LOOPBACK) continue;
            const auto* ll = reinterpret_cast<const sockaddr_ll*>(p->ifa_addr);
            if (ll->sll_halen != 6) continue;
            AdapterAddress a{};
            std::copy_n(ll->sll_addr, 6, a.begin());
            if (usable(a)) list.push_back(a);
        }
        freeifaddrs(head);
        // A successful call ends here even with an empty list; the address files serve only when
        // getifaddrs itself fails.
        return list;
    }
    // Without getifaddrs: the address files of the network interfaces.
    DIR* dir = opendir("/sys/class/net");
    if (!dir) return list;
    std::vector<std::string> names;
    while (const dirent* e = readdir(dir))
        if (e->d_name[0] != '.' && std::strcmp(e->d_name, "lo") != 0) names.emplace_back(e->d_name);
    closedir(dir);
    // readdir promises no order, while the identifier depends on which adapter comes last, so
    // sorting keeps the result repeatable.
    std::sort(names.begin(), names.end());
    for (const std::string& name : names) {
        std::ifstream in("/sys/class/net/" + name + "/address");
        std::string text;
        unsigned b[6];
        if (!std::getline(in, text) ||
            std::sscanf(text.c_str(), "%x:%x:%x:%x:%x:%x", &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]) != 6)
            continue;
        AdapterAddress a{};
        for (int k = 0; k < 6; ++k) a[static_cast<std::size_t>(k)] = static_cast<unsigned char>(b[k] & 0xFF);
        if (usable(a)) list.push_back(a);
    }
    return list;
}

// Today's date as the number CCYYMMDD.
int date_number() {
    const std::time_t t = now();
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm_year counts from 1900 and tm_mon from 0: 7 March 2024 arrives as 124, 2 and 7 and gives
    // 20240307.
    return (tm.tm_year + 1900) * 10000 + (tm.tm_mon + 1) * 100 + tm.tm_mday;
}

}  // namespace

// ---- Run-time routines --------------------------------------------------------------------------

void GET_ENVIRONMENT(TextIn name, TextField value) {
    const std::string n(name.trimmed());
    char buffer[255];
    int length = static_cast<int>(std::min<std::size_t>(value.size(), sizeof buffer));
    GetEnvPadded(n.c_str(), static_cast<int>(n.size()), buffer, length);
    value.assign(std::string_view(buffer, static_cast<std::size_t>(length)));
}

void USER_NAME(TextField text) {
    kept_answer(SYSTEM_SERVICES.user_known, SYSTEM_SERVICES.user, GetUserNamePadded, text);
}

void COMPUTER_NAME(TextField text) {
    kept_answer(SYSTEM_SERVICES.computer_known, SYSTEM_SERVICES.computer, GetComputerNamePadded, text);
}

void PROCESSOR_TYPE(TextField text) {
    kept_answer(SYSTEM_SERVICES.processor_known, SYSTEM_SERVICES.processor, GetProcessorTypeText, text);
}

void OS_VERSION(TextField text) {
    kept_answer(SYSTEM_SERVICES.os_known, SYSTEM_SERVICES.os_version, GetWindowsVersionText, text);
}

void ACCOUNT_NAME(TextField text) {
    kept_answer(SYSTEM_SERVICES.account_known, SYSTEM_SERVICES.account, GetAccountId, text);
}

void HOST_IDENTIFIER(int& identifier) {
    if (!SYSTEM_SERVICES.host_known) {
        int value = 0;
        // A first element of -1 means no limit. The result can be negative when the last adapter
        // yields nothing; abs drops that sign, and only 0 falls back to the date, which is then
        // kept even past midnight.
        const int none[] = {-1};
        GetAdapterAddress(value, none);
        value = std::abs(value);
        SYSTEM_SERVICES.host_identifier = value != 0 ? value : date_number();
        SYSTEM_SERVICES.host_known = true;
    }
    identifier = SYSTEM_SERVICES.host_identifier;
}

// ---- Platform-side routines ---------------------------------------------------------------------

void GetEnvPadded(const char* name, const int& name_length, char* value, int& value_length) {
    // value_length arrives as the room and leaves as the count, so the room is saved before the
    // zero that the early returns report.
    const int room = std::min(value_length, 255);
    value_length = 0;
    if (!name || name_length < 1 || name_length > 79) return;
    const std::string n(name, static_cast<std::size_t>(name_length));
    const char* v = std::getenv(n.c_str());
    if (!v) return;
    value_length = room;
    deliver(v, value, value_length);
}

void GetUserNamePadded(char* text, int& length) {
    std::string name;
    if (const passwd* pw = getpwuid(geteuid()); pw && pw->pw_name) name = pw->pw_name;
    if (name.empty())
        if (const char* u = std::getenv("USER")) name = u;
    deliver(name.substr(0, 20), text, length);
}

void GetComputerNamePadded(char* text, int& length) {
    char buffer[51] = {};
    if (gethostname(buffer, 50) != 0) buffer[0] = '\0';
    // A name cut by gethostname may lack its ending zero; this last byte ends it before the buffer
    // is turned into a string.
    buffer[50] = '\0';
    deliver(buffer, text, length);
}

void GetProcessorTypeText(char* text, int& length) {
    utsname u{};
    deliver(uname(&u) == 0 ? u.machine : "", text, length);
}

void GetWindowsVersionText(char* text, int& length) {
    utsname u{};
    deliver(uname(&u) == 0 ? std::string(u.sysname) + " " + u.release : std::string(), text, length);
}

void GetAccountId(char* /*text*/, int& length) { length = 0; }

void GetProcessIdByRef(int& id) { id = static_cast<int>(static_cast<unsigned>(getpid()) & 0x7FFFFFFFu); }

void GetTimeSeconds(int& value) {
    const std::int64_t t = now();
    if (!SYSTEM_SERVICES.timer_started) {
        SYSTEM_SERVICES.timer_start = t;
        SYSTEM_SERVICES.timer_started = true;
    }
    // Passing 0 returns a mark, and passing that mark later returns the time since: 5 seconds
    // after the start, 0 gives 500 and 200 gives 300. The first call starts the timer, so 0 gives
    // 0 there.
    value = static_cast<int>((t - SYSTEM_SERVICES.timer_start) * 100 - value);
}

// Bytes 2 to 5 of an address form a number in the order b3 b2 b5 b4 with the top bit cleared:
// 00:11:22:33:44:55 gives 0x33225544. A value outside a limiting list counts as 0, so values 5
// then 9 with only 5 accepted leave `last` at 0 and return -5.
int AdapterIdentifierFromAddresses(std::span<const AdapterAddress> addresses,
                                   std::span<const int> accepted) {
    const bool limited = !accepted.empty() && accepted[0] != -1;
    int last = 0, first_positive = 0;
    for (const AdapterAddress& b : addresses) {
        const std::uint32_t word = (std::uint32_t{b[3]} << 24) | (std::uint32_t{b[2]} << 16) |
                                   (std::uint32_t{b[5]} << 8) | std::uint32_t{b[4]};
        int value = static_cast<int>(word & 0x7FFFFFFFu);
        if (limited && std::find(accepted.begin(), accepted.end(), value) == accepted.end()) value = 0;
        last = value;
        if (value > 0 && first_positive == 0) first_positive = value;
    }
    if (last > 0) return last;
    return -first_positive;
}

void GetAdapterAddress(int& identifier, std::span<const int> accepted) {
    const std::vector<AdapterAddress> list =
        SYSTEM_SERVICES.adapters ? SYSTEM_SERVICES.adapters() : system_adapters();
    identifier = AdapterIdentifierFromAddresses(list, accepted);
}

void RemoveRenameByRef(const char* old_name, const int& old_length, const char* new_name,
                       const int& new_length, int& status) {
    const std::string from(old_name, static_cast<std::size_t>(std::max(old_length, 0)));
    const std::string to(new_name, static_cast<std::size_t>(std::max(new_length, 0)));
    // The old file is tested before the new name is touched, so a missing source leaves an
    // existing target in place.
    if (access(from.c_str(), F_OK) != 0) {
        // A path that names no file (a missing file or directory, or a plain file used as a
        // directory) is a missing file; any other failure to look is a failed rename, never a
        // success.
        status = (errno == ENOENT || errno == ENOTDIR) ? 1 : -1;
        return;
    }
    if (access(to.c_str(), F_OK) == 0) std::remove(to.c_str());
    status = std::rename(from.c_str(), to.c_str()) == 0 ? 0 : -1;
}
