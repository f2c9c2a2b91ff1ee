// Named-routine registry and version entries.
#include "frame/app_main.hpp"
#include "shell_fixture.hpp"

using namespace shell_test;

namespace {

// Tell which of the two routines a lookup returned. They outlive a single test, so a test that
// reads them sets both to 0 first.
int calls_first = 0, calls_second = 0;
void first_routine() { ++calls_first; }
void second_routine() { ++calls_second; }

// Writes a fixed-length field with no zero byte: blanks go in first, then as much of the text as
// fits, so a short text ends in blanks and a long one is cut.
void fill(std::span<char> f, std::string_view s) {
    std::fill(f.begin(), f.end(), ' ');
    std::copy_n(s.begin(), std::min(s.size(), f.size()), f.begin());
}
// Stands in for a module's version callback. Each of the six texts is distinct, so an answer shows
// which field it was taken from.
void module_identity(std::span<char> p, std::span<char> s, std::span<char> v, std::span<char> i,
                     std::span<char> r, std::span<char> d) {
    fill(p, "MODULE");
    fill(s, "spare s");
    fill(v, "2.0");
    fill(i, "spare i");
    fill(r, "spare r");
    fill(d, "01-JAN-2000");
}

// Inherits the reset of argument store and registry before each test, which the entry counts and
// the VERSION_ numbers below depend on.
class RegistryTest : public ShellTest {};

TEST_F(RegistryTest, SameNameInAnyCaseKeepsOneEntryWithTheSecondRoutine) {
    calls_first = calls_second = 0;
    EXPECT_EQ(AddRoutine(first_routine, "Alpha", 1), 0);
    EXPECT_EQ(AddRoutine(second_routine, "ALPHA", 1), 0);
    // The second registration replaced the routine inside the existing entry: the spelling of the
    // first call stays, while the call through the lookup reaches second_routine.
    ASSERT_EQ(RoutineRegistry.entries.size(), 1u);
    EXPECT_EQ(RoutineRegistry.entries.front().name, "Alpha");
    const Routine found = FindRoutine("alpha");
    ASSERT_TRUE(std::holds_alternative<PlainRoutine>(found));
    std::get<PlainRoutine>(found)();
    EXPECT_EQ(calls_first, 0);
    EXPECT_EQ(calls_second, 1);

    // An entry registered without the ignore-case flag matches exactly only.
    EXPECT_EQ(AddRoutine(first_routine, "Exact", 0), 0);
    // The flag belongs to the entry, not to the search: Alpha was found as alpha above, but Exact,
    // stored with flag 0, is missed when the case differs.
    EXPECT_EQ(CompareNoCase("EXACT"), nullptr);
    EXPECT_NE(CompareNoCase("Exact"), nullptr);

    // An empty name, a null name and a name of blanks are refused with status 1 and add nothing,
    // so the count below stays at two: Alpha and Exact.
    EXPECT_EQ(AddRoutine(first_routine, "", 1), 1);
    EXPECT_EQ(AddRoutine(first_routine, nullptr, 1), 1);
    int status = 0;
    RegisterRoutineByRef(first_routine, "     ", status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(RoutineRegistry.entries.size(), 2u);
}

TEST_F(RegistryTest, NamesDifferingOnlyAfterCharacter95FindOneEntry) {
    const std::string head(94, 'a');
    // The head fills characters 1 to 94, so b is character 95 and the tails start at 96, beyond
    // the part that is compared. The name with c differs inside that part and gets its own entry.
    const std::string one = head + "b" + "tail-one";
    const std::string two = std::string(94, 'A') + "B" + "TAIL-TWO";
    const std::string other = head + "c" + "tail-one";  // differs at character 95
    EXPECT_EQ(AddRoutine(first_routine, one.c_str(), 1), 0);
    EXPECT_EQ(AddRoutine(second_routine, two.c_str(), 1), 0);
    EXPECT_EQ(RoutineRegistry.entries.size(), 1u);
    EXPECT_EQ(AddRoutine(second_routine, other.c_str(), 1), 0);
    EXPECT_EQ(RoutineRegistry.entries.size(), 2u);
}

TEST_F(RegistryTest, ProgramIdentityThroughTheFirstVersionEntry) {
    REGISTER_APP_CALLBACKS();
    // The version entry has to come first, since the queries below ask for number 0.
    EXPECT_EQ(RoutineRegistry.entries.front().name, "VERSION_0");
    EXPECT_TRUE(std::holds_alternative<PlainRoutine>(FindRoutine("appmain")));

    struct Case {
        const char* item;
        std::optional<std::string> text;
    };
    // Item names depend on case, unlike entry names: Version answers 7.11-01, while version gives
    // the error text.
    const Case cases[] = {
        {"Version", "7.11-01"}, {"Program", "TUVEL"}, {"Date", "22-MAR-2024"}, {"S", ""},
        {"I", ""},             {"R", ""},            {"version", "Error in GETVRS"}, {"", "Error in GETVRS"},
    };
    for (const auto& c : cases) EXPECT_EQ(CallVersionRoutine("Version_0", c.item), c.text) << c.item;
    int status = -1;
    VERSION_STATUS(1, status);
    EXPECT_EQ(status, 0);

    // A missing entry or a null argument yields no value at all, which differs from the error text
    // that a found entry gives for an unknown item.
    EXPECT_EQ(CallVersionRoutine("VERSION_1", "Version"), std::nullopt);
    EXPECT_EQ(CallVersionRoutine(nullptr, "Version"), std::nullopt);
    EXPECT_EQ(CallVersionRoutine("Version_0", nullptr), std::nullopt);

    // GETVRS cuts or pads to the caller's field.
    char field[4];
    GETVRS("VERSION_0", "V", field);
    EXPECT_EQ(std::string(field, 4), "7.11");
    GETVRS("VERSION_0", "P", field);
    EXPECT_EQ(std::string(field, 4), "TUVE");
}

TEST_F(RegistryTest, UnregisteredVersionEntryGivesBlanksAndStatusOne) {
    // The registry was just reset, so this callback becomes VERSION_0.
    REGISTER_VERSION(module_identity);
    char field[12];
    GETVRS("VERSION_0", "D", field);
    // The date has 11 characters and the field 12, hence one blank at the end.
    EXPECT_EQ(std::string(field, 12), "01-JAN-2000 ");
    GETVRS("VERSION_7", "D", field);
    // The field still held the date from the call before, so blanks here prove that a failed
    // lookup overwrites it.
    EXPECT_EQ(std::string(field, 12), std::string(12, ' '));
    int status = 0;
    VERSION_STATUS(1, status);
    // The status follows the latest query: 1 after the failed lookup of VERSION_7, where the
    // successful queries in the test above left 0.
    EXPECT_EQ(status, 1);

    // The six texts of a call on an unregistered entry come back blank.
    tuvel::FText<20> p("x"), v("x"), i("x"), d("x");
    tuvel::FText<255> s("x");
    tuvel::FText<100> r("x");
    CALL_VERSION_ENTRY("NONE", {p.data(), 20}, {s.data(), 255}, {v.data(), 20}, {i.data(), 20}, {r.data(), 100},
                       {d.data(), 20});
    EXPECT_EQ(p.trimmed() + s.trimmed() + v.trimmed() + i.trimmed() + r.trimmed() + d.trimmed(), "");

    // Mode 2 sets the word, other modes leave both alone.
    int value = 5;
    // Mode 2 stores 5 and mode 1 reads it back. The variable is changed between the calls, so the
    // 5 can only come from the stored word.
    VERSION_STATUS(2, value);
    value = 0;
    VERSION_STATUS(1, value);
    EXPECT_EQ(value, 5);
    value = 9;
    VERSION_STATUS(3, value);
    EXPECT_EQ(value, 9);
    VERSION_STATUS(1, value);
    EXPECT_EQ(value, 5);
}

TEST_F(RegistryTest, VersionEntriesAreNumberedWithoutBlanks) {
    // Registering the same callback again does not merge entries: each call takes the next number,
    // from 0 to 100, and so makes a new name.
    for (int k = 0; k < 101; ++k) REGISTER_VERSION(module_identity);
    EXPECT_EQ(RoutineRegistry.version_count, 101);
    std::vector<std::string> names;
    for (const auto& e : RoutineRegistry.entries) names.push_back(e.name);
    ASSERT_EQ(names.size(), 101u);
    EXPECT_EQ(names[0], "VERSION_0");
    EXPECT_EQ(names[9], "VERSION_9");
    EXPECT_EQ(names[10], "VERSION_10");
    EXPECT_EQ(names[100], "VERSION_100");
    EXPECT_EQ(CallVersionRoutine("version_100", "Program"), "MODULE");
}

}  // namespace
