// Settings store, unit numbers, site configuration and the batch query.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/fortran_io.hpp"
#include "runtime/settings.hpp"
#include "shell/arguments.hpp"
#include "listing_file.hpp"

using tuvel::FText;

namespace {

// The settings table and the unit numbers are global, so each test begins with an empty table and
// the default units 5 and 6.
class Settings : public ::testing::Test {
protected:
    void SetUp() override {
        SETTINGS = SettingsBlock{};
        UNIT_NUMBERS = UnitNumbersBlock{};
    }
};

std::string get(const char* name) {
    // Filled beforehand, so an empty result for an unknown name proves that the lookup blanked the
    // field.
    FText<90> value("previous contents");
    PUTGET_SETTING("GET", name, value);
    return value.trimmed();
}

}  // namespace

TEST_F(Settings, PutReplaceCaseAndMissing) {
    PUTGET_SETTING("PUT", "INPNAME", FText<50>("deck.inp"));
    FText<90> value;
    PUTGET_SETTING("GET", "INPNAME", value);
    EXPECT_EQ(value.str(), FText<90>("deck.inp").str());  // blank-padded to the field

    PUTGET_SETTING("PUT", "INPNAME   ", "other.inp");        // trailing blanks do not count
    EXPECT_EQ(get("INPNAME"), "other.inp");
    EXPECT_EQ(SETTINGS.count, 1);

    PUTGET_SETTING("PUT", "inpname", "lower.inp");          // case counts: a second pair
    EXPECT_EQ(SETTINGS.count, 2);
    EXPECT_EQ(get("INPNAME"), "other.inp");
    EXPECT_EQ(get("inpname"), "lower.inp");

    EXPECT_EQ(get("NEVER"), "");                            // the old field content is gone
}

TEST_F(Settings, ValuesCutToNinetyAndToTheField) {
    const std::string long_value(95, 'v');
    PUTGET_SETTING("PUT", "LONG", long_value);
    // The value comes back cut to 90 characters, and the other 30 positions must turn from '#'
    // into blanks.
    std::string back(120, '#');
    PUTGET_SETTING("GET", "LONG", back);
    EXPECT_EQ(back, std::string(90, 'v') + std::string(30, ' '));

    PUTGET_SETTING("PUT", "OUTNAME", "abcdefghijklmnop");
    FText<10> small;
    // A field shorter than the value takes its first characters, with no error.
    PUTGET_SETTING("GET", "OUTNAME", small);
    EXPECT_EQ(small.str(), "abcdefghij");
}

TEST_F(Settings, OtherModesDoNothing) {
    PUTGET_SETTING("PUT", "A", "1");
    // The mode has to match exactly: lower case, an extra letter or a leading blank makes the call
    // do nothing. Both directions are tried, a put under a new name and a get of an existing one.
    for (const char* mode : {"put", "get", "PUTX", "", " PUT"}) {
        SCOPED_TRACE(mode);
        PUTGET_SETTING(mode, "B", "2");
        FText<8> value("keep");
        PUTGET_SETTING(mode, "A", value);
        EXPECT_EQ(value.trimmed(), "keep");
    }
    EXPECT_EQ(SETTINGS.count, 1);
}

TEST_F(Settings, FullTableRefusesNewNamesWithAnErrorLine) {
    runtime_test::UnitOnFile listing(77);
    ASSERT_EQ(listing.open_status(), 0);
    int in = 5, print = 77;
    // Mode 1 stores both units. This sends the error line of the full table to unit 77, where the
    // test can read it.
    PUTGET_UNITS(1, in, print);

    for (int k = 1; k <= 100; ++k) PUTGET_SETTING("PUT", "NAME" + std::to_string(k), std::to_string(k));
    EXPECT_EQ(SETTINGS.count, 100);
    PUTGET_SETTING("PUT", "NAME101", "101");
    EXPECT_EQ(SETTINGS.count, 100);
    EXPECT_EQ(get("NAME101"), "");
    PUTGET_SETTING("PUT", "NAME50", "replaced");            // an existing name is still replaced
    EXPECT_EQ(get("NAME50"), "replaced");
    EXPECT_EQ(get("NAME100"), "100");

    // Exactly one line: replacing "NAME50" and asking for the missing "NAME101" in the full table
    // are not errors.
    EXPECT_EQ(listing.lines(), std::vector<std::string>{" *** ERROR: SETTINGS exceeds its limit of 100"});
}

TEST_F(Settings, UnitsStoredAndReturned) {
    int in = 0, print = 0;
    // Mode 2 returns the stored pair. Nothing has been stored yet, so these are the defaults.
    PUTGET_UNITS(2, in, print);
    EXPECT_EQ(in, 5);
    EXPECT_EQ(print, 6);
    in = 15;
    print = 16;
    PUTGET_UNITS(1, in, print);
    in = print = -1;
    PUTGET_UNITS(3, in, print);  // other modes: nothing
    EXPECT_EQ(in, -1);
    EXPECT_EQ(print, -1);
    PUTGET_UNITS(2, in, print);
    EXPECT_EQ(in, 15);
    EXPECT_EQ(print, 16);
}

TEST_F(Settings, ConfigLookupFindsNothing) {
    // One slot more than is passed on. The last one keeps "old" and shows that the lookup stays
    // within the span.
    std::vector<FText<12>> slots(41, FText<12>("old"));
    // Not 0 beforehand, so the 0 afterwards must have been written by the lookup.
    int found = 7;
    CONFIG_LOOKUP("GET", "LETTER-CASE", std::span<FText<12>>(slots.data(), 40), 40, found);
    EXPECT_EQ(found, 0);
    for (int k = 0; k < 40; ++k) EXPECT_EQ(slots[static_cast<std::size_t>(k)].str(), FText<12>(",").str());
    EXPECT_EQ(slots[40].trimmed(), "old");

    // More slots asked for than given: only the given ones are written.
    std::vector<std::string> two(2, std::string(5, 'x'));
    CONFIG_LOOKUP("IDENTS", "", two, 9, found);
    EXPECT_EQ(two, (std::vector<std::string>{",    ", ",    "}));
    EXPECT_EQ(found, 0);
}

namespace {

// IS_BATCH after a fresh start with the command line and, optionally, the setting "BATCH".
bool batch_after(const char* command_line, const char* batch_setting = nullptr) {
    // All three stores are reset before parsing. IS_BATCH keeps its first answer, so without a
    // fresh query block every case would repeat the result of the one before it.
    ResetArgStore();
    SETTINGS = SettingsBlock{};
    BATCH_QUERY = BatchQueryBlock{};
    const std::string text = std::string("/NOHEADER /NAME=TUVEL") + command_line;
    // The first entry is the program name, the second the whole command line as one text.
    const std::vector<NText> entries = {NText("TUVEL"), NText(text)};
    ParseCommandLine("TUVEL", 2, entries);
    // Has to come before IS_BATCH is asked, since a later setting no longer changes the answer.
    if (batch_setting) PUTGET_SETTING("PUT", "BATCH", batch_setting);
    return IS_BATCH();
}

}  // namespace

TEST(IsBatch, ArgumentsAndSetting) {
    // Either source can select batch: an argument or the setting "BATCH". "on" and "ON" both count
    // in the setting, while "YES" does not.
    struct Case {
        const char* command_line;
        const char* setting;
        bool batch;
    };
    const Case cases[] = {
        {"", nullptr, false},
        {" /RUN-MODE=batch", nullptr, true},     // upper-cased before the comparison
        {" /RUN-MODE=B", nullptr, false},        // no abbreviation
        {" /RUN-MODE=BATCHES", nullptr, false},
        {" -L", nullptr, true},                  // stores INTERFACE = LINE
        {" /INTER=LINE", nullptr, true},
        {" /INTERFACE=COMMAND", nullptr, false},
        {" /BATCH=on", nullptr, true},
        {" /BATCH=OFF", nullptr, false},
        {"", "ON", true},
        {"", "on", true},
        {"", "YES", false},
    };
    for (const Case& c : cases) {
        // A missing setting is a null pointer, which must not be joined to a string, so "-" stands
        // in for it.
        SCOPED_TRACE(std::string(c.command_line) + " / " + (c.setting ? c.setting : "-"));
        EXPECT_EQ(batch_after(c.command_line, c.setting), c.batch);
    }
    ResetArgStore();
}

TEST(IsBatch, FirstAnswerIsKept) {
    EXPECT_FALSE(batch_after(""));
    // The setting would mean batch, but the question has already been answered with false, and
    // that answer is kept as 0.
    PUTGET_SETTING("PUT", "BATCH", "ON");
    EXPECT_FALSE(IS_BATCH());
    EXPECT_EQ(BATCH_QUERY.cache, 0);
    // Clears the arguments, the setting and the kept answer, which later tests in the same process
    // would otherwise see.
    ResetArgStore();
    SETTINGS = SettingsBlock{};
    BATCH_QUERY = BatchQueryBlock{};
}
