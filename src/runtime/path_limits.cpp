/*
 * Judges path length by arithmetic on stored lengths alone.
 */
#include "runtime/path_limits.hpp"

#include <algorithm>

#include "state/run/file_prefixes.hpp"

namespace tuvel {

int WORKING_DIRECTORY_LENGTH() { return std::max(FILE_SETTINGS.WORKDIR_LENGTH - 1, 0); }

void CHECK_CWD_PATH_LENGTH(const int& name_length, int& status) {
    // Exactly 259 passes: directory 200, separator 1, name 58; a 59-character name gives -1.
    status = WORKING_DIRECTORY_LENGTH() + 1 + name_length > PATH_LIMIT ? -1 : 0;
}

}  // namespace tuvel
