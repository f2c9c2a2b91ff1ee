#pragma once
// The longest path a file name of the run may reach, and the check of one name against it in the
// working directory the start-up read into FILE_SETTINGS.

namespace tuvel {

inline constexpr int PATH_LIMIT = 259;   // longest path the file names may reach

// Characters of the working directory (FILE_SETTINGS), 0 when none was read.
int WORKING_DIRECTORY_LENGTH();

// status -1 when the working directory, a separator and a name of name_length characters run past
// PATH_LIMIT, else 0.
void CHECK_CWD_PATH_LENGTH(const int& name_length, int& status);

}  // namespace tuvel
