// Environment, user, computer and system queries, the timer and the host identifier.
#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <pwd.h>
#include <string>
#include <unistd.h>
#include <vector>

#include "runtime/settings.hpp"
#include "shell/system_services.hpp"

using tuvel::FText;

namespace {

// Both blocks are global and hold kept answers as well as the clock and adapter hooks. Resetting
// them on both sides of a test keeps a test clock or a preset name from reaching other tests.
class SystemServices : public ::testing::Test {
protected:
    void SetUp() override {
        SYSTEM_SERVICES = SystemServicesBlock{};
        BATCH_QUERY = BatchQueryBlock{};
    }
    void TearDown() override {
        SYSTEM_SERVICES = SystemServicesBlock{};
        BATCH_QUERY = BatchQueryBlock{};
    }
};

// The first line a command prints.
std::string command_output(const char* command) {
    // Stays empty when the command cannot be started or prints nothing. The line end is removed so
    // that the result compares directly with a trimmed field.
    std::string out;
    if (FILE* p = popen(command, "r")) {
        char buf[512];
        if (std::fgets(buf, sizeof buf, p)) out = buf;
        pclose(p);
    }
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

// Also cuts: a text longer than n loses its end, as it would in a fixed field.
std::string padded(std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
}

// The test clock: seconds since the epoch set by the test.
std::time_t test_now = 0;
// Installed as SYSTEM_SERVICES.clock, it lets time move only when a test changes test_now, so no
// test has to wait.
std::time_t test_clock() { return test_now; }

// Returned by test_adapters, so a test can change the adapters after the hook is installed.
std::vector<AdapterAddress> test_adapter_list;
std::vector<AdapterAddress> test_adapters() { return test_adapter_list; }

}  // namespace

TEST_F(SystemServices, TextAnswersFromTheSystemAndKept) {
    const passwd* pw = getpwuid(geteuid());
    ASSERT_NE(pw, nullptr);
    // The # filling would show any position the call leaves unwritten. The name is limited to 20
    // characters, then padded with blanks to the field's 30.
    std::string user(30, '#');
    USER_NAME(user);
    EXPECT_EQ(user, padded(std::string(pw->pw_name).substr(0, 20), 30));

    std::string host(60, '#');
    COMPUTER_NAME(host);
    // Same pattern with other sizes: at most 50 characters of the name in a field of 60.
    EXPECT_EQ(host, padded(command_output("uname -n").substr(0, 50), 60));

    FText<80> machine, os;
    PROCESSOR_TYPE(machine);
    EXPECT_EQ(machine.trimmed(), command_output("uname -m"));
    OS_VERSION(os);
    EXPECT_EQ(os.trimmed(), command_output("uname -s") + " " + command_output("uname -r"));

    FText<10> account("junk");
    ACCOUNT_NAME(account);
    EXPECT_EQ(account.trimmed(), "");

    // Worked out once: later calls copy the kept answer.
    SYSTEM_SERVICES.user.assign("kept-name");
    // USER_NAME already ran above, so the changed text comes back instead of the system's answer,
    // cut from kept-name to the four characters of the field.
    FText<4> short_user;
    USER_NAME(short_user);
    EXPECT_EQ(short_user.str(), "kept");

    int pid = 0;
    GetProcessIdByRef(pid);
    EXPECT_EQ(pid, static_cast<int>(getpid()));
}

TEST_F(SystemServices, UserAndAccountCarryTheBatchQuery) {
    // Marking the user as known makes the preset abc the answer, so the test does not depend on
    // who runs it.
    SYSTEM_SERVICES.user_known = true;
    SYSTEM_SERVICES.user.assign("abc");
    BATCH_QUERY.cache = 1;
    FText<20> user, account("x");
    bool batch = false;
    USER_AND_ACCOUNT(user, account, batch);
    EXPECT_EQ(user.trimmed(), "abc");
    EXPECT_EQ(account.trimmed(), "");
    EXPECT_TRUE(batch);
    // The batch answer follows the cached value, 1 for true and 0 for false, and is read again on
    // each call, unlike a value fixed at the first query.
    BATCH_QUERY.cache = 0;
    USER_AND_ACCOUNT(user, account, batch);
    EXPECT_FALSE(batch);
    EXPECT_FALSE(LETTER_CASE());
}

TEST_F(SystemServices, EnvironmentValues) {
    ::setenv("TUVEL_TEST_VAR", "some value", 1);
    const std::string long_value(300, 'v');
    ::setenv("TUVEL_TEST_LONG", long_value.c_str(), 1);
    // One V and 78 N make 79 characters, the longest name that is looked up. The variable with 80
    // exists too, so its blank answer comes from the length limit and not from a missing variable.
    const std::string name79 = "V" + std::string(78, 'N');
    const std::string name80 = name79 + "N";
    ::setenv(name79.c_str(), "seventy-nine", 1);
    ::setenv(name80.c_str(), "eighty", 1);
    ::unsetenv("TUVEL_TEST_UNSET");

    struct Case {
        std::string name;
        std::size_t field;
        std::string value;
    };
    const Case cases[] = {
        {"TUVEL_TEST_VAR   ", 20, "some value"},
        {"TUVEL_TEST_VAR", 4, "some"},                // cut to the field
        {"TUVEL_TEST_LONG", 400, std::string(255, 'v')},  // and to 255
        {"TUVEL_TEST_UNSET", 10, ""},
        {name79, 20, "seventy-nine"},
        {name80, 20, ""},                             // a name over 79 characters
        {"", 10, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.substr(0, 20));
        // Prefilled so that the comparison also proves the padding: an unset variable must leave
        // blanks, not the old content.
        std::string value(c.field, '#');
        GET_ENVIRONMENT(c.name, value);
        EXPECT_EQ(value, padded(c.value, c.field));
    }
    // The environment belongs to the whole process, so the variables are removed for the tests
    // that follow.
    for (const char* n : {"TUVEL_TEST_VAR", "TUVEL_TEST_LONG"}) ::unsetenv(n);
    ::unsetenv(name79.c_str());
    ::unsetenv(name80.c_str());
}

TEST_F(SystemServices, TimerCountsWholeSecondsInHundredths) {
    SYSTEM_SERVICES.clock = test_clock;
    test_now = 1000000;
    int t = 0;
    GetTimeSeconds(t);  // the first call starts the timer
    EXPECT_EQ(t, 0);
    test_now += 3;
    int now = 0;
    GetTimeSeconds(now);
    EXPECT_EQ(now, 300);
    test_now += 2;
    // The argument is input as well as output: the timer stands at 500 after five seconds, and 500
    // minus the earlier reading of 300 gives 200.
    int elapsed = now;
    GetTimeSeconds(elapsed);  // minus an earlier reading: the time since it
    EXPECT_EQ(elapsed, 200);
}

TEST(AdapterIdentifier, ChoiceOverTheAddressList) {
    // Only the last four bytes count, swapped within each pair: 2B 3C 4D 5E becomes 3C 2B 5E 4D,
    // which is 1009475149.
    const AdapterAddress a = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E};    // 0x3C2B5E4D
    const AdapterAddress b = {0x00, 0x00, 0x00, 0x01, 0x00, 0x00};    // 16777216
    const AdapterAddress top = {0x00, 0x00, 0xFF, 0xFF, 0xFF, 0xFF};  // top bit cleared
    // The nonzero bytes 02 and 42 lie in the ignored first two, so the value is 0.
    const AdapterAddress zero_value = {0x02, 0x42, 0x00, 0x00, 0x00, 0x00};
    // With -1 as the list, the values of all adapters in these cases count; compare only_a below.
    const int none[] = {-1};
    struct Case {
        std::vector<AdapterAddress> list;
        int expected;
    };
    const Case cases[] = {
        {{a}, 1009475149},
        {{top}, 0x7FFFFFFF},
        {{a, b}, 16777216},           // the last adapter's value when above 0
        {{a, b, zero_value}, -1009475149},  // else minus the first positive value
        {{zero_value, b, zero_value}, -16777216},
        {{zero_value}, 0},
        {{}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(AdapterIdentifierFromAddresses(c.list, none), c.expected);

    // An accepted list keeps only its values.
    const int only_a[] = {1009475149};
    // The value of b is not in the list, so the last adapter gives nothing above 0 and the result
    // falls back to minus the value of a. With b alone, nothing is left and the result is 0.
    EXPECT_EQ(AdapterIdentifierFromAddresses(std::vector<AdapterAddress>{a, b}, only_a), -1009475149);
    EXPECT_EQ(AdapterIdentifierFromAddresses(std::vector<AdapterAddress>{b}, only_a), 0);
}

TEST_F(SystemServices, HostIdentifierFromAdaptersOrTheDate) {
    SYSTEM_SERVICES.adapters = test_adapters;
    // The last adapter has value 0, so the choice over this list is -1009475149, and the query
    // returns it without the sign.
    test_adapter_list = {{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}, {0x02, 0x42, 0x00, 0x00, 0x00, 0x00}};
    int id = -1;
    HOST_IDENTIFIER(id);
    EXPECT_EQ(id, 1009475149);  // the absolute value

    // No adapter: the date of the first query as CCYYMMDD, kept across midnight.
    SYSTEM_SERVICES = SystemServicesBlock{};
    // The reset discards the kept identifier and also both hooks, so they are installed again
    // before the next query.
    SYSTEM_SERVICES.adapters = test_adapters;
    SYSTEM_SERVICES.clock = test_clock;
    test_adapter_list.clear();
    std::tm tm{};
    // tm counts years from 1900 and months from 0, so this is 29 February 2024, two seconds before
    // midnight local time.
    tm.tm_year = 2024 - 1900;
    tm.tm_mon = 1;
    tm.tm_mday = 29;
    tm.tm_hour = 23;
    tm.tm_min = 59;
    tm.tm_sec = 58;
    tm.tm_isdst = -1;
    test_now = std::mktime(&tm);
    HOST_IDENTIFIER(id);
    EXPECT_EQ(id, 20240229);
    // The clock now reads 1 March and an adapter has appeared. Either would change a fresh answer,
    // so the same number shows that the first one is kept.
    test_now += 5;
    test_adapter_list = {{0x00, 0x1A, 0x2B, 0x3C, 0x4D, 0x5E}};
    HOST_IDENTIFIER(id);
    EXPECT_EQ(id, 20240229);

    // The system's own adapters give some value of 0 or more.
    SYSTEM_SERVICES = SystemServicesBlock{};
    HOST_IDENTIFIER(id);
    EXPECT_GE(id, 0);
}
