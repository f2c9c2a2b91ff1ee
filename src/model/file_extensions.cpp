// File-name extensions of the interface-file kinds.
#include "model/file_extensions.hpp"

#include <string>
#include <string_view>

#include "runtime/message_module.hpp"

FileExtensionsBlock::FileExtensionsBlock() {
    extension(1) = ".FEM";
    extension(2) = ".QIF";
    extension(3) = ".QIU";
    extension(4) = ".QIN";
}

void QIFEXT(tuvel::TextIn REQUEST, tuvel::TextInOut EXT) {
    const std::string_view r = REQUEST.view();
    // Gives the 1-based index that extension() takes, or 0 for no match. The comparison is exact,
    // so "fem" is not found.
    const auto kind = [](std::string_view k) {
        const std::string_view kinds[4] = {"FEM", "QIF", "QIU", "QIN"};
        for (int i = 0; i < 4; ++i)
            if (k == kinds[i]) return i + 1;
        return 0;
    };
    // Seven characters are needed for substr(4, 3) to be a whole kind: "SET-QIU" gives k = 3. An
    // unknown kind such as "SET-ABC" skips the else branch and reaches the message, which also
    // blanks EXT.
    if (r.size() >= 7 && r.substr(0, 4) == "SET-") {
        if (const int k = kind(r.substr(4, 3)); k > 0) {
            FILE_EXTENSIONS.extension(k) = EXT.view();
            return;
        }
    } else if (const int k = r.size() >= 3 ? kind(r.substr(0, 3)) : 0; k > 0) {
        EXT.assign(FILE_EXTENSIONS.extension(k).view());
        return;
    }
    MSGPUT("QIFEXT called with unknown file type:");
    MSG_ADD_TEXT(1, REQUEST.trimmed());
    MSGUSE(5);
    EXT.assign("");
}
