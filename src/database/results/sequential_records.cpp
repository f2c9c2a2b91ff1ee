// Lines and records of data groups on sequential results files.
#include "database/results/sequential_records.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "database/results/data_groups.hpp"
#include "database/results/packed_text.hpp"
#include "database/vur/vur_report.hpp"
#include "platform/fortran_io.hpp"
#include "platform/formatted_text.hpp"
#include "platform/unformatted_fixed.hpp"

namespace results::seq {

namespace {

std::string_view values_format(bool named, int width) {
    if (width == 24) return named ? "(A8,1P,4E24.16)" : "(8X,1P,4E24.16)";
    return named ? "(A8,1P,4E16.8)" : "(8X,1P,4E16.8)";
}

constexpr std::string_view BLANK8 = "        ";

using u128 = unsigned __int128;

// 10^k and 5^k as 128-bit integers, k = 0..38.
struct Powers {
    u128 ten[39];
    u128 five[39];
    Powers() {
        ten[0] = five[0] = 1;
        for (int k = 1; k < 39; ++k) {
            ten[k] = ten[k - 1] * 10;
            five[k] = five[k - 1] * 5;
        }
    }
};
const Powers POW;

// a 10^p for the float a = m 2^q, exactly: its whole part t and whether it rounds up (to nearest,
// ties to even). The 64-bit path takes the products and shifts that fit 64 bits, false otherwise.
struct Scaled {
    std::uint64_t t = 0;
    bool up = false;
};

// 5^k, k = 0..17, in 64 bits.
constexpr std::array<std::uint64_t, 18> FIVE_64 = [] {
    std::array<std::uint64_t, 18> f{};
    f[0] = 1;
    for (std::size_t k = 1; k < f.size(); ++k) f[k] = f[k - 1] * 5;
    return f;
}();

bool scaled_64(std::uint64_t m, int q, int p, Scaled& s) {
    if (p < 0 || p > 17) return false;
    const std::uint64_t num = m * FIVE_64[static_cast<std::size_t>(p)];  // < 2^24 5^17 < 2^64
    const int shift = -(p + q);
    if (shift <= 0) {
        if (shift < -30) return false;
        s = {num << (-shift), false};  // num < 2^34 here: a 10^p below 10^10 needs no more
        return true;
    }
    if (shift >= 63) return false;
    const std::uint64_t t = num >> shift, rest = num & ((std::uint64_t{1} << shift) - 1);
    const std::uint64_t half = std::uint64_t{1} << (shift - 1);
    s = {t, rest > half || (rest == half && (t & 1) != 0)};
    return true;
}

Scaled scaled_128(std::uint64_t m, int q, int p) {
    u128 t = 0, num = 0, den = 1;
    if (p >= 0) {
        num = static_cast<u128>(m) * POW.five[p];
        const int shift = -(p + q);
        if (shift <= 0) return {static_cast<std::uint64_t>(num << (-shift)), false};
        den = static_cast<u128>(1) << shift;
        t = num >> shift;
        num &= den - 1;  // remainder
    } else {
        const u128 whole = static_cast<u128>(m) << q;  // q >= 0 here: a >= 10^9
        den = POW.ten[-p];
        t = whole / den;
        num = whole % den;
    }
    const u128 twice = num * 2;
    return {static_cast<std::uint64_t>(t), twice > den || (twice == den && (t & 1) != 0)};
}

// The nine significant digits of a float a (1e-19 <= a < 2^128) rounded to nearest, ties to even,
// on its exact binary value: a ~ n x 10^(e - 8) with 10^8 <= n < 10^9. Exact integer arithmetic.
void nine_digits(float a, std::uint32_t& n, int& e) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &a, 4);
    const int be = static_cast<int>((bits >> 23) & 0xffu);  // a is normal here (a >= 1e-19)
    const std::uint64_t m = (bits & 0x7fffffu) | 0x800000u;   // a = m 2^q, exactly
    const int q = be - 150;
    // floor(log10 a) to within one, from the binary exponent (2^(be - 127) <= a < 2^(be - 126));
    // the loop below corrects it on the whole part of a 10^(8 - e).
    e = ((be - 127) * 78913) >> 18;
    constexpr std::uint64_t LOW = 100000000, HIGH = 1000000000;
    for (;;) {
        Scaled s;
        if (!scaled_64(m, q, 8 - e, s)) s = scaled_128(m, q, 8 - e);
        if (s.t >= HIGH) {
            ++e;
            continue;
        }
        if (s.t < LOW) {
            --e;
            continue;
        }
        std::uint64_t t = s.t + (s.up ? 1 : 0);
        if (t == HIGH) {
            t = LOW;
            ++e;
        }
        n = static_cast<std::uint32_t>(t);
        return;
    }
}

// Two decimal digits of every number below 100.
struct DigitPairs {
    char d[200];
    DigitPairs() {
        for (int i = 0; i < 100; ++i) {
            d[2 * i] = static_cast<char>('0' + i / 10);
            d[2 * i + 1] = static_cast<char>('0' + i % 10);
        }
    }
};
const DigitPairs PAIRS;

// One 1P,E16.8 field of a finite value at out (16 characters): two blanks or a blank and the sign,
// d.dddddddd, E and the signed two-digit exponent, the digits rounded as the format engine rounds
// them (to nearest, ties to even, on the exact value). False when the value is not finite or too
// small for the integer path (the engine writes those).
[[gnu::noinline]] bool put_e16_8(float v, char* out) {
    if (!std::isfinite(v)) return false;
    const float a = std::fabs(v);
    std::memcpy(out, "  0.00000000E+00", 16);
    if (std::signbit(v)) out[1] = '-';
    if (a == 0.0f) return true;
    if (a < 1.0e-19f) return false;
    std::uint32_t n = 0;
    int e = 0;
    nine_digits(a, n, e);
    // n = d dd dd dd dd: the first digit, then four pairs from two independent halves.
    const std::uint32_t first = n / 100000000, rest = n - first * 100000000;
    const std::uint32_t high = rest / 10000, low = rest - high * 10000;
    out[2] = static_cast<char>('0' + first);
    std::memcpy(out + 4, &PAIRS.d[2 * (high / 100)], 2);
    std::memcpy(out + 6, &PAIRS.d[2 * (high % 100)], 2);
    std::memcpy(out + 8, &PAIRS.d[2 * (low / 100)], 2);
    std::memcpy(out + 10, &PAIRS.d[2 * (low % 100)], 2);
    if (e < 0) out[13] = '-';
    std::memcpy(out + 14, &PAIRS.d[2 * (e < 0 ? -e : e)], 2);
    return true;
}

// Fields already made, by the bits of their value. A loads file repeats most of its values (the
// end of one segment is the start of the next, record headers repeat): a hit copies the field.
// Keys start as a NaN, which is never stored (put_e16_8 refuses it).
struct FieldMemo {
    static constexpr std::size_t SIZE = 256;
    std::array<std::uint32_t, SIZE> key;
    std::array<std::array<char, 16>, SIZE> field{};
    FieldMemo() { key.fill(0xffffffffu); }
};
FieldMemo MEMO;

// put_e16_8 through the memo.
[[gnu::always_inline]] inline bool put_e16_8_kept(float v, char* out) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    const std::size_t slot = (bits * 2654435761u) >> 24;
    if (MEMO.key[slot] == bits) {
        std::memcpy(out, MEMO.field[slot].data(), 16);
        return true;
    }
    if (!put_e16_8(v, out)) return false;
    MEMO.key[slot] = bits;
    std::memcpy(MEMO.field[slot].data(), out, 16);
    return true;
}

// The 16-column lines of (A8,1P,4E16.8) of the values, four to a line, the first with NAME and
// the others with 8 blanks, appended to text; false (text as it came) when a value needs the
// format engine. The lines are made straight into text's room.
bool append_e16_8_lines(std::string_view NAME, std::span<const float> values, std::string& text) {
    constexpr std::size_t LINE = 8 + 4 * 16 + 1;
    const std::size_t before = text.size();
    text.resize(before + (values.size() + 3) / 4 * LINE);
    char* out = text.data() + before;
    for (std::size_t first = 0; first < values.size(); first += 4) {
        if (first == 0 && NAME.size() >= 8) {
            std::memcpy(out, NAME.data(), 8);
        } else {
            std::memset(out, ' ', 8);
            // An empty view may carry no pointer at all: nothing to copy then.
            if (first == 0 && !NAME.empty()) std::memcpy(out, NAME.data(), NAME.size());
        }
        out += 8;
        const std::size_t end = std::min(first + 4, values.size());
        for (std::size_t i = first; i < end; ++i, out += 16) {
            if (!put_e16_8_kept(values[i], out)) {
                text.resize(before);
                return false;
            }
        }
        *out++ = '\n';
    }
    text.resize(static_cast<std::size_t>(out - text.data()));
    return true;
}

// The engine's line of the values, appended to text; the format engine's status.
int append_engine_line(std::string_view NAME, std::span<const float> values, int width, std::string& text) {
    static std::vector<std::string> records;
    records.clear();
    int st = 0;
    if (NAME.empty()) {
        st = fio::format_records(values_format(false, width), {values}, records);
    } else {
        const tuvel::FText<8> name(NAME);
        st = fio::format_records(values_format(true, width), {name, values}, records);
    }
    if (st != 0) return st;
    for (const std::string& r : records) {
        text += r;
        text += '\n';
    }
    return 0;
}

// The words of a packed text at pos, copied as integers (at most a full record's words).
int copy_text_words(std::span<const float> words, int pos, int n, int* out) {
    for (int k = 0; k < n; ++k) std::memcpy(&out[k], &words[static_cast<std::size_t>(pos - 1 + k)], 4);
    return n;
}

int header_of(std::span<const float> words, int pos) {
    int h = 0;
    std::memcpy(&h, &words[static_cast<std::size_t>(pos - 1)], 4);
    return h;
}

}  // namespace

int number_width(const ResultFileEntry& file) {
    if (file.width <= 16) return 16;
    if (file.width == 24) return 24;
    return 0;
}

int write_line(int unit, std::string_view NAME, std::span<const float> values, int width) {
    // The common 16-column line of at most four finite values is made here, without the engine.
    if (width == 16 && !values.empty() && values.size() <= 4) {
        static std::string line;
        line.clear();
        if (append_e16_8_lines(NAME, values, line)) return fio::write_record_text(unit, line);
    }
    if (NAME.empty()) return fio::write_fmt(unit, values_format(false, width), {values});
    const tuvel::FText<8> name(NAME);
    return fio::write_fmt(unit, values_format(true, width), {name, values});
}

int write_value_lines(int unit, std::string_view NAME, std::span<const float> values, int width) {
    static std::string text;
    text.clear();
    if (width == 16 && append_e16_8_lines(NAME, values, text)) return fio::write_record_text(unit, text);
    // Line by line, the lines the integer path cannot make through the engine.
    for (std::size_t first = 0; first < values.size(); first += 4) {
        const std::string_view name = first == 0 ? NAME : std::string_view();
        const auto four = values.subspan(first, std::min<std::size_t>(4, values.size() - first));
        if (width == 16 && append_e16_8_lines(name, four, text)) continue;
        if (const int st = append_engine_line(name, four, width, text); st != 0) return st;
    }
    return fio::write_record_text(unit, text);
}

int write_record(int unit, std::string_view NAME, std::span<const float> values) {
    const tuvel::FText<8> name(NAME.empty() ? BLANK8 : NAME);
    return fio::write_unf(unit, {name, values});
}

int write_records(int unit, std::string_view NAME, std::span<const float> values, int& records) {
    const tuvel::FText<8> name(NAME.empty() ? BLANK8 : NAME);
    // The records' bytes, a name and four values each, in one image written at once; the image's
    // room is kept from call to call.
    constexpr std::size_t RECORD = 8 + 4 * sizeof(float);
    static std::vector<unsigned char> image;
    records = 0;
    const std::size_t total = values.size() / 4;
    image.resize(total * RECORD);
    for (std::size_t r = 0; r < total; ++r) {
        unsigned char* out = image.data() + r * RECORD;
        std::memcpy(out, r == 0 ? name.data() : BLANK8.data(), 8);
        std::memcpy(out + 8, values.data() + 4 * r, 4 * sizeof(float));
    }
    return fio::write_unf_fixed_records(unit, image, RECORD, records);
}

Four four_words(std::span<const float> words, int i, int limit) {
    Four f;
    limit = std::min<int>(limit, static_cast<int>(words.size()));
    for (int k = 0; k < 4; ++k)
        if (i + k >= 1 && i + k <= limit) f.v[k] = words[static_cast<std::size_t>(i + k - 1)];
    return f;
}

int write_groups(int unit, bool formatted, std::span<const float> words, int first, int last, int width) {
    for (int k = first; k <= last; k += 4) {
        const int count = std::min(4, last - k + 1);
        const Four f = four_words(words, k, last);
        const int ios = formatted ? write_line(unit, "", f.all().first(static_cast<std::size_t>(count)), width)
                                  : write_record(unit, "", f.all());
        if (ios != 0) return ios;
        if (!formatted && DATA_GROUP_TABLE.IPRINT > 3) vur::print("(8X,1P,4E16.8)", f.all());
    }
    return 0;
}

int write_value_records(int unit, std::span<const float> words, int first, int last, int size,
                        std::string_view trace, std::string_view NAME) {
    for (int k = first; k <= last; k += size) {
        const int count = std::min(size, last - k + 1);
        const auto run = words.subspan(static_cast<std::size_t>(k - 1), static_cast<std::size_t>(count));
        const int ios = fio::write_unf(unit, {run});
        if (ios != 0) return ios;
        if (DATA_GROUP_TABLE.IPRINT > 2) {
            const tuvel::FText<8> name(NAME);
            vur::print("(A,A,A8,3I8)", "     ", trace, name, k, k + count - 1, count);
            vur::print("(8X,1P,4E16.8)", run);
        }
    }
    return 0;
}

int packed_words(std::span<const float> words, int pos, int limit) {
    limit = std::min<int>(limit, static_cast<int>(words.size()));
    if (pos < 1 || pos > limit) return 0;
    const int nword = header_of(words, pos) % 256;
    if (nword < 1 || pos + nword - 1 > limit) return 0;
    return nword;
}

void unpack_line(std::span<const float> words, int pos, int limit, std::string& text) {
    int buffer[PACKED_TEXT_MAX_WORDS] = {};
    const int n = std::min(packed_words(words, pos, limit), PACKED_TEXT_MAX_WORDS);
    if (n > 0) copy_text_words(words, pos, n, buffer);
    int nchar = 0, nword = 0;
    PACK_TEXT_WORDS(text, nchar, std::span<int>(buffer, PACKED_TEXT_MAX_WORDS), nword, 2);
}

bool texts_fit(std::span<const float> words, int& pos, int limit, int count) {
    for (int k = 1; k <= count; ++k) {
        const int n = packed_words(words, pos, limit);
        if (n == 0) return false;
        pos += n;
    }
    return true;
}

void write_text_lines(int unit, std::span<const float> words, int limit, int last, int chars, LineForm form,
                      bool check, TextRun& run) {
    const int length = form == LineForm::A72 ? 72 : std::clamp(chars, 0, 72);
    std::string text(72, ' ');
    for (; run.next <= last; ++run.next) {
        int n = packed_words(words, run.pos, limit);
        if (check && ((run.last_size > 0 && run.pos + run.last_size - 1 > limit) || n == 0)) {
            run.cut = true;
            return;
        }
        n = std::max(n, 1);
        unpack_line(words, run.pos, limit, text);
        const std::string_view line(text.data(), static_cast<std::size_t>(length));
        switch (form) {
            case LineForm::A72: run.ios = fio::write_fmt(unit, "(A72)", {line}); break;
            case LineForm::Indented: run.ios = fio::write_fmt(unit, "(8X,A)", {line}); break;
            case LineForm::Record: run.ios = fio::write_unf(unit, {line}); break;
        }
        if (run.ios != 0) return;
        if (DATA_GROUP_TABLE.IPRINT > 2) vur::print("(1X,A)", line);
        run.pos += n;
        run.last_size = n;
    }
}

bool keep_text_state(int next, int lines, int chars) {
    ResultFileEntry* in = RESULT_FILE_TABLE.input_entry();
    if (in == nullptr) return false;
    if (chars >= 0) in->held(2) = static_cast<float>(chars);
    in->held(3) = static_cast<float>(next);
    in->held(4) = static_cast<float>(lines);
    return true;
}

bool text_state(int& next, int& lines, int& chars) {
    const ResultFileEntry* in = RESULT_FILE_TABLE.input_entry();
    if (in == nullptr) return false;
    chars = NEAREST_INTEGER(in->held(2));
    next = NEAREST_INTEGER(in->held(3));
    lines = NEAREST_INTEGER(in->held(4));
    return true;
}

int write_error(bool formatted, int ios) {
    vur::print("(A)", formatted ? "     Error writing to formatted results file."
                                : "     Error writing to unformatted results file.");
    vur::print("(A,I6)", "     Fortran I/O Status value:", ios);
    return formatted ? -7316 : -7317;
}

bool is_format_name(std::string_view NAME) { return NAME.substr(0, 6) == "FORMAT"; }

}  // namespace results::seq
