#include "model/interface_records.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "database/results/data_groups.hpp"
#include "database/results/sequential_records.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/dates.hpp"
#include "runtime/listing_messages.hpp"
#include "runtime/settings.hpp"
#include "runtime/text_utils.hpp"
#include "shell/system_services.hpp"

namespace {

constexpr int NUMBER_WIDTH = 16;       // the writer never switches to 24-column numbers
constexpr int TEXT_LINE_LENGTH = 72;
constexpr int TD_LINE_LENGTH = 64;
constexpr std::size_t SHORT_RECORD_VALUES = 64;  // values of a record padded without allocation

// A header value as a count: nearest integer, halves away from zero; NaN and negatives count 0.
long long header_count(float value) { return std::max(NEAREST_INTEGER(value), 0); }

// The first `chars` characters of a caller's line (no more than it holds), blank-padded to width.
std::string line_part(std::string_view line, long long chars, std::size_t width) {
    std::string s(width, ' ');
    const std::size_t n = std::min({static_cast<std::size_t>(std::max(chars, 0LL)), line.size(), width});
    std::copy_n(line.begin(), n, s.begin());
    return s;
}

enum class TextKind { None, Lines, TD };

// The text lines a record asks for: their kind, and the caller's lines they reach.
struct TextPlan {
    TextKind kind = TextKind::None;
    long long lines = 0;        // TEXT, DATE: L; TD: lines of the text code
    long long last_chars = 0;   // TEXT, DATE: characters of line L (0 to 72)
    long long name_lines = 0;   // TD: lines of the name code (one written)
    long long name_chars = 0;   // TD: characters of the name line (0 to 64)
    long long text_chars = 0;   // TD: characters of each text line (0 to 64)
    long long reach = 0;        // the last of the caller's lines read
};

TextPlan plan_text(const tuvel::FText<8>& name, std::span<const float> v) {
    TextPlan p;
    if (name == "TEXT" || name == "DATE") {
        p.kind = TextKind::Lines;
        p.lines = header_count(v[2]);
        p.last_chars = std::min<long long>(header_count(v[3]), TEXT_LINE_LENGTH);
        p.reach = p.lines;
    } else if (name.view().substr(0, 2) == "TD") {
        p.kind = TextKind::TD;
        const long long name_code = header_count(v[2]), text_code = header_count(v[3]);
        p.name_lines = name_code / 100;
        p.name_chars = std::min<long long>(name_code % 100, TD_LINE_LENGTH);
        p.lines = text_code / 100;
        p.text_chars = std::min<long long>(text_code % 100, TD_LINE_LENGTH);
        p.reach = p.lines > 0 ? p.name_lines + p.lines : std::min<long long>(p.name_lines, 1);
    }
    return p;
}

// One unformatted record of four values: the name (or 8 blanks when name is empty) and values
// first..first+3.
int write_four(int unit, std::string_view name, std::span<const float> v, std::size_t first) {
    return results::seq::write_record(unit, name, std::span<const float>(v.data() + first, 4));
}

// A TEXT or DATE line: 72 characters.
int write_text_line(int unit, bool formatted, const std::string& line) {
    return formatted ? fio::write_fmt(unit, "(A72)", {line}) : fio::write_unf(unit, {line});
}

// A TD line: formatted 8 blanks and the line's first 64 characters; unformatted its c characters.
int write_td_line(int unit, bool formatted, std::string_view line, long long chars) {
    if (formatted) return fio::write_fmt(unit, "(8X,A64)", {line_part(line, TD_LINE_LENGTH, TD_LINE_LENGTH)});
    if (chars <= 0) return fio::write_unf(unit, {});
    return fio::write_unf(unit, {line_part(line, chars, static_cast<std::size_t>(chars))});
}

// The text lines of a record after its numbers; stops at the first failure.
int write_text(int unit, bool formatted, const TextPlan& p, const tuvel::TextList& TEXT, int& NLINES) {
    auto counted = [&NLINES](int ios) {
        ++NLINES;
        return ios;
    };
    if (p.kind == TextKind::Lines) {
        for (long long j = 1; j <= p.lines; ++j) {
            const long long chars = j < p.lines ? TEXT_LINE_LENGTH : p.last_chars;
            const std::string line = line_part(TEXT(static_cast<std::size_t>(j)), chars, TEXT_LINE_LENGTH);
            if (const int ios = counted(write_text_line(unit, formatted, line)); ios != 0) return ios;
        }
    } else if (p.kind == TextKind::TD) {
        if (p.name_lines >= 1) {
            if (const int ios = counted(write_td_line(unit, formatted, TEXT(1), p.name_chars)); ios != 0) return ios;
        }
        for (long long j = 1; j <= p.lines; ++j) {
            const std::string_view line = TEXT(static_cast<std::size_t>(p.name_lines + j));
            if (const int ios = counted(write_td_line(unit, formatted, line, p.text_chars)); ios != 0) return ios;
        }
    }
    return 0;
}

}  // namespace

void WRITE_INTERFACE_RECORD(int IUNIT, int IFORM, tuvel::TextIn NAME, std::span<const float> VALUES, int N,
                            const tuvel::TextList& TEXT, int& NLINES, int& IOSTAT) {
    const bool formatted = (IFORM & 1) != 0;
    const tuvel::FText<8> name(NAME.view());
    if (N > static_cast<long long>(VALUES.size())) {
        runtime::write_limit_error("VALUES", static_cast<int>(VALUES.size()), N);
        IOSTAT = -1;
        return;
    }
    // The values padded with zeros to whole lines of four; -0.0 goes out as +0. A short record
    // (the common case) is padded on the stack.
    const int n = std::max(N, 0);
    const std::size_t padded = static_cast<std::size_t>(std::max((n + 3) / 4, 1) * 4);
    std::array<float, SHORT_RECORD_VALUES> short_values;
    std::vector<float> long_values;
    std::span<float> v;
    if (padded <= short_values.size()) {
        v = std::span<float>(short_values.data(), padded);
        std::fill(v.begin(), v.end(), 0.0f);
    } else {
        long_values.assign(padded, 0.0f);
        v = std::span<float>(long_values);
    }
    // On the bits, without a branch: about half the values of a loads record are zeros.
    for (std::size_t i = 0; i < static_cast<std::size_t>(n); ++i) {
        const std::uint32_t b = std::bit_cast<std::uint32_t>(VALUES[i]);
        v[i] = std::bit_cast<float>(b == 0x80000000u ? 0u : b);
    }

    const TextPlan plan = plan_text(name, v);
    if (plan.reach > static_cast<long long>(TEXT.size())) {
        const int reach = static_cast<int>(std::min<long long>(plan.reach, 2147483647LL));
        runtime::write_limit_error("TEXT_LINES", static_cast<int>(TEXT.size()), reach);
        IOSTAT = -1;
        return;
    }

    // An unformatted record of numbers alone: its lines as records of four, written together.
    if (!formatted && plan.kind == TextKind::None && name != "BNWALO" && name != "BEWALO1") {
        int records = 0;
        IOSTAT = results::seq::write_records(IUNIT, name.view(), v, records);
        NLINES += IOSTAT == 0 ? records : records + 1;
        return;
    }

    // Formatted: the numeric lines in one transfer. A failed transfer counts as one line, as a
    // failed transfer of gathered unformatted records counts one record.
    if (formatted) {
        IOSTAT = results::seq::write_value_lines(IUNIT, name.view(), v, NUMBER_WIDTH);
        NLINES += IOSTAT == 0 ? static_cast<int>(v.size() / 4) : 1;
        if (IOSTAT == 0) IOSTAT = write_text(IUNIT, formatted, plan, TEXT, NLINES);
        return;
    }

    IOSTAT = write_four(IUNIT, name.view(), v, 0);
    ++NLINES;
    if (IOSTAT != 0) return;

    if (name == "BNWALO" || name == "BEWALO1") {
        if (n > 4) {
            IOSTAT = fio::write_unf(IUNIT, {std::span<const float>(v.data() + 4, static_cast<std::size_t>(n - 4))});
            ++NLINES;
        }
        return;
    }
    for (std::size_t f = 4; f < v.size(); f += 4) {
        IOSTAT = write_four(IUNIT, "", v, f);
        ++NLINES;
        if (IOSTAT != 0) return;
    }
    IOSTAT = write_text(IUNIT, formatted, plan, TEXT, NLINES);
}

void DATE_RECORD_LINES(tuvel::TextIn PROGRAM, tuvel::TextIn VERSION, tuvel::TextIn BUILD_DATE,
                       const DateRecordTexts& TEXTS, std::array<tuvel::FText<72>, 4>& LINES) {
    auto line = [](std::string_view label1, std::string_view value1, std::string_view label2,
                   std::string_view value2) {
        std::string s(8, ' ');
        s += tuvel::FText<10>(label1).view();
        s += tuvel::FText<20>(value1).view();
        s += tuvel::FText<14>(label2).view();
        s += tuvel::FText<20>(value2).view();
        return tuvel::FText<72>(s);
    };
    const std::string program = "QORVA " + tuvel::FText<10>(PROGRAM.view()).str();
    const std::string version = std::string(VERSION.trimmed()) + " " + std::string(BUILD_DATE.view());
    const std::string computer = TEXTS.processor.trimmed() + " " + TEXTS.system.str();
    const std::string installation = TEXTS.installation.str().substr(0, 16);
    LINES[0] = line("DATE:", TEXTS.date.view(), "TIME:", TEXTS.time.view());
    LINES[1] = line("PROGRAM:", program, "VERSION:", version);
    LINES[2] = line("COMPUTER:", computer, "INSTALLATION:", installation);
    LINES[3] = line("USER:", TEXTS.user.view(), "ACCOUNT:", TEXTS.account.view());
    for (auto& l : LINES) TO_UPPER(l);
}

void DATE_RECORD_TEXT(tuvel::TextIn PROGRAM, tuvel::TextIn VERSION, tuvel::TextIn BUILD_DATE, int N,
                      const tuvel::TextFields& LINES) {
    if (N > static_cast<long long>(LINES.size())) {
        runtime::write_limit_error("DATE_LINES", static_cast<int>(LINES.size()), N);
        return;
    }
    for (int i = 1; i <= N; ++i) LINES(static_cast<std::size_t>(i)).fill(' ');
    if (N < 4 || LINES(1).size() < TEXT_LINE_LENGTH) return;

    DateRecordTexts t;
    DATE_TEXT(std::span<char>(t.date.data(), t.date.length()));
    TIME_TEXT(std::span<char>(t.time.data(), t.time.length()));
    int host = 0, letter_case = 0;
    HOST_DATA(std::span<char>(t.installation.data(), t.installation.length()),
              std::span<char>(t.processor.data(), t.processor.length()),
              std::span<char>(t.system.data(), t.system.length()), host, letter_case);
    bool batch = false;
    USER_AND_ACCOUNT(t.user, t.account, batch);

    std::array<tuvel::FText<72>, 4> lines;
    DATE_RECORD_LINES(PROGRAM, VERSION, BUILD_DATE, t, lines);
    for (int i = 1; i <= 4; ++i) LINES(static_cast<std::size_t>(i)).assign(lines[static_cast<std::size_t>(i - 1)].view());
}

void WRITE_DATE_RECORD(int IUNIT, int IFORM, tuvel::TextIn PROGRAM, tuvel::TextIn VERSION, tuvel::TextIn BUILD_DATE,
                       int& NLINES, int& IOSTAT) {
    std::array<tuvel::FText<72>, 4> lines;
    DATE_RECORD_TEXT(PROGRAM, VERSION, BUILD_DATE, 4, tuvel::TextFields(lines));
    const float values[4] = {1.0f, 0.0f, 4.0f, 72.0f};
    WRITE_INTERFACE_RECORD(IUNIT, IFORM, "DATE    ", values, 4, tuvel::TextList(lines), NLINES, IOSTAT);
}
