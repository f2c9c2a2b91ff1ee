// Word files of the database library on the platform's word-addressed binary files.
#include "shell/word_file_layer.hpp"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <unordered_map>

#include "platform/word_file.hpp"

namespace {

// Byte-order flag per handle. A map rather than a fixed table: a handle of any size has its flag.
std::unordered_map<int, int>& swap_flags() {
    static std::unordered_map<int, int> flags;
    return flags;
}

// The name without trailing blanks; an all-blank name keeps its first character.
std::string_view file_name(std::string_view name) {
    std::size_t n = name.size();
    while (n > 1 && name[n - 1] == ' ') --n;
    return name.substr(0, n);
}

}  // namespace

void DaFileOpen(int MODE, int& ERRNUM, int& HANDLE, int64_t& LENGTH, std::string_view NAME) {
    LENGTH = 0;
    ERRNUM = 0;
    const std::string_view name = file_name(NAME);
    if (name.size() > DA_MAX_NAME) {
        HANDLE = -1;
        return;
    }
    ERRNUM = wordfile::open(name, static_cast<wordfile::Mode>(MODE), HANDLE, LENGTH);
    if (ERRNUM != 0) return;
    swap_flags()[HANDLE] = 0;
}

void DaFileReadWrite(int HANDLE, int OPERATION, int64_t WORD_OFFSET, int WORD_COUNT,
                     std::span<int32_t> BUFFER, int& ERRNUM, int& WORDS_DONE) {
    WORDS_DONE = 0;
    if (WORD_COUNT < 0 || static_cast<std::size_t>(WORD_COUNT) > BUFFER.size()) {
        ERRNUM = EINVAL;
        WORDS_DONE = -1;
        return;
    }
    const int64_t count = std::min(WORD_COUNT, DA_MAX_TRANSFER_WORDS);
    int64_t words = 0;
    if (OPERATION == 1) {
        ERRNUM = wordfile::write_words(HANDLE, WORD_OFFSET, BUFFER.data(), count, words);
    } else {
        int64_t bytes = 0;
        ERRNUM = wordfile::read_words(HANDLE, WORD_OFFSET, BUFFER.data(), count, words, &bytes);
        auto it = swap_flags().find(HANDLE);
        // A partial last word counts as a word for the reversal.
        if (ERRNUM == 0 && it != swap_flags().end() && it->second != 0)
            wordfile::swap_word_bytes(BUFFER.data(), (bytes + 3) / 4 * 4);
    }
    WORDS_DONE = ERRNUM != 0 ? -1 : static_cast<int>(words);
}

void DaFileCommit(int HANDLE, int& ERRNUM, int& STATUS) {
    ERRNUM = wordfile::sync(HANDLE);
    STATUS = ERRNUM != 0 ? -1 : 0;
}

void DaFileClose(int HANDLE, int& ERRNUM, int& STATUS) {
    swap_flags().erase(HANDLE);
    ERRNUM = wordfile::close(HANDLE);
    STATUS = ERRNUM != 0 ? -1 : 0;
}

void DaFileRename(std::string_view OLD_NAME, std::string_view NEW_NAME, int& ERRNUM, int& STATUS) {
    ERRNUM = 0;
    const std::string_view from = file_name(OLD_NAME);
    const std::string_view to = file_name(NEW_NAME);
    if (from.size() > DA_MAX_NAME || to.size() > DA_MAX_NAME) {
        STATUS = -17;
        return;
    }
    bool exists = false;
    if ((ERRNUM = wordfile::exists(from, exists)) != 0) {
        // The test failed for another reason than a missing file: nothing is renamed, and that
        // is a failed rename, never a success.
        STATUS = -1;
        return;
    }
    if (!exists) {
        STATUS = 1;
        return;
    }
    if ((ERRNUM = wordfile::writable(from)) != 0) {
        STATUS = -18;
        return;
    }
    bool target = false;
    if (wordfile::exists(to, target) == 0 && target && (ERRNUM = wordfile::remove(to)) != 0) {
        STATUS = -16;
        return;
    }
    ERRNUM = wordfile::rename(from, to);
    STATUS = ERRNUM != 0 ? -1 : 0;
}

void DaFileSetSwap(int HANDLE, int FLAG) { swap_flags()[HANDLE] = FLAG; }

void ErrnoTextPadded(int ERRNUM, std::span<char> TEXT) {
    const char* message = std::strerror(ERRNUM);
    const std::size_t n = std::min(std::strlen(message), TEXT.size());
    std::copy_n(message, n, TEXT.begin());
    std::fill(TEXT.begin() + static_cast<std::ptrdiff_t>(n), TEXT.end(), '\0');
}
