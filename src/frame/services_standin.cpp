// Stand-ins for start-up and message-module services until their owners deliver them.
#include "frame/services_standin.hpp"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/fortran_io.hpp"

namespace frame_standin {

namespace {
// Lines wait here between MESSAG, which starts a message, and MSGUSE, which writes and empties it.
std::vector<std::string> message_buffer;
int message_unit = 6;
}  // namespace

void PROGRAM_START(std::string_view, std::string_view, std::string_view, std::string_view, std::string_view,
                   std::string_view, std::string_view, int& flag) {
    flag = -1;
}

void PROGRAM_STOP(std::string_view) {}

// Joins directory, user and process number, so runs at the same time on one machine get different
// prefixes: "/tmp", "abc" and 4321 give "/tmp/abc4321". Without TMPDIR the prefix has no directory
// part.
void SCRATCH_PREFIX(tuvel::FText<100>& prefix) {
    const char* tmp = std::getenv("TMPDIR");
    std::string dir = tmp ? tmp : "";
    if (!dir.empty() && dir.back() != '/') dir += '/';
    const char* user = std::getenv("USER");
    prefix.assign(dir + (user && *user ? user : "TMP") + std::to_string(getpid()));
}

void MESSAG(int unit, int, int) {
    message_unit = unit;
    // Lines put earlier but not yet written are dropped here.
    message_buffer.clear();
}

void MSGPUT(std::string_view text) { message_buffer.emplace_back(text); }

void MSGUSE(int) {
    for (const std::string& line : message_buffer) fio::write(message_unit, "(1X,A)", line);
    message_buffer.clear();
}

}  // namespace frame_standin
