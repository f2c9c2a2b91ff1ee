/*
 * Answers the run-time layer's questions about how the process was set up, from shared blocks
 * filled by earlier calls. Named texts and unit numbers are stored and fetched through a mode
 * argument. The batch answer is drawn from command arguments and the setting "BATCH" and then
 * kept, so that setting has to be stored before the first IS_BATCH call, which USER_AND_ACCOUNT
 * also makes.
 */
#include "runtime/settings.hpp"

#include <algorithm>
#include <span>
#include <string>
#include <vector>

#include "runtime/listing_messages.hpp"
#include "runtime/text_utils.hpp"
#include "shell/arguments.hpp"
#include "shell/system_services.hpp"

using tuvel::ftext_equal;
using tuvel::FText;
using tuvel::TextFields;
using tuvel::TextIn;
using tuvel::TextInOut;

namespace {

// Slot of the pair with this name (letter case counts), 0 when there is none.
int find_setting(std::string_view name) {
    for (int k = 1; k <= SETTINGS.count; ++k)
        if (ftext_equal(SETTINGS.names(k).view(), name)) return k;
    return 0;
}

}  // namespace

// A "GET" of an unknown name gives blanks, so a caller cannot tell it from a setting stored as
// blanks.
void PUTGET_SETTING(TextIn mode, TextIn name, TextInOut value) {
    if (ftext_equal(mode.view(), "PUT")) {
        int k = find_setting(name.view());
        if (k == 0) {
            if (SETTINGS.count >= SettingsBlock::MAX_PAIRS) {
                runtime::write_limit_error("SETTINGS", SettingsBlock::MAX_PAIRS);
                return;
            }
            // Slots run from 1, so the raised count is itself the index of the new pair.
            k = ++SETTINGS.count;
            SETTINGS.names(k).assign(name.view());
        }
        SETTINGS.values(k).assign(value.view());
    } else if (ftext_equal(mode.view(), "GET")) {
        const int k = find_setting(name.view());
        value.assign(k == 0 ? std::string_view() : SETTINGS.values(k).view());
    }
}

void PUTGET_UNITS(int mode, int& input_unit, int& print_unit) {
    if (mode == 1) {
        UNIT_NUMBERS.input = input_unit;
        UNIT_NUMBERS.print = print_unit;
    } else if (mode == 2) {
        input_unit = UNIT_NUMBERS.input;
        print_unit = UNIT_NUMBERS.print;
    }
}

void CONFIG_LOOKUP(TextIn /*mode*/, TextIn /*name*/, const TextFields& slots, int number,
                   int& count_found) {
    // The site configuration holds no lines, so every request finds nothing.
    count_found = 0;
    // The smaller of the two limits keeps the loop inside the caller's slots when the number asks
    // for more than there are.
    const int n = std::min(number, static_cast<int>(slots.size()));
    for (int k = 1; k <= n; ++k) slots(static_cast<std::size_t>(k)).assign(",");
}

bool IS_BATCH() {
    if (BATCH_QUERY.cache >= 0) return BATCH_QUERY.cache == 1;
    // The answer starts as "not batch" and a matching source can only raise it to 1, so the order
    // of the sources does not matter.
    BATCH_QUERY.cache = 0;
    struct Source {
        const char* argument;  // null: the setting "BATCH"
        const char* batch_value;
    };
    static constexpr Source sources[] = {
        {"RUN-MODE", "BATCH"}, {"BATCH", "ON"}, {"INTERFACE", "LINE"}, {"INTER", "LINE"}, {nullptr, "ON"},
    };
    for (const Source& s : sources) {
        FText<10> field;
        if (s.argument) {
            int status = 0;
            GetTextArgByRef(s.argument, field, status);
        } else {
            PUTGET_SETTING("GET", "BATCH", field);
        }
        TO_UPPER(field);
        if (field == s.batch_value) BATCH_QUERY.cache = 1;
    }
    return BATCH_QUERY.cache == 1;
}

void USER_AND_ACCOUNT(tuvel::TextField user, tuvel::TextField account, bool& batch) {
    USER_NAME(user);
    ACCOUNT_NAME(account);
    batch = IS_BATCH();
}

bool LETTER_CASE() {
    std::vector<std::string> slot(1, std::string(70, ' '));
    int found = 0;
    CONFIG_LOOKUP("GET", "LETTER-CASE", slot, 1, found);
    // With nothing found the test ends here, so the "," that the lookup left in the slot is not
    // compared.
    return found > 0 && TextIn(slot[0]).trimmed() == "UPPER";
}
