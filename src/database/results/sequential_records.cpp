// Lines and records of data groups on sequential results files.
#include "database/results/sequential_records.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "database/results/data_groups.hpp"
#include "database/results/packed_text.hpp"
#include "database/vur/vur_report.hpp"
#include "platform/fortran_io.hpp"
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

// The nine significant digits of a float a (1e-19 <= a < 2^128) rounded to nearest, ties to even,
// on its exact binary value: a ~ n x 10^(e - 8) with 10^8 <= n < 10^9. Exact integer arithmetic.
void nine_digits(float a, std::uint32_t& n, int& e) {
    std::uint32_t bits = 0;
    std::memcpy(&bits, &a, 4);
    const int be = static_cast<int>((bits >> 23) & 0xffu);  // a is normal here (a >= 1e-19)
    const std::uint64_t m = (bits & 0x7fffffu) | 0x800000u;   // a = m 2^q, exactly
    const int q = be - 150;
    // floor(log10 a) to within one, from the binary exponent (2^(be - 127) <= a < 2^(be - 126));
    // the loop below corrects it.
    e = ((be - 127) * 78913) >> 18;
    for (;;) {
        const int p = 8 - e;  // n = a 10^p
        u128 t = 0, num = 0, den = 1;
        if (p >= 0) {
            num = static_cast<u128>(m) * POW.five[p];
            const int shift = -(p + q);
            if (shift <= 0) {
                t = num << (-shift);
                num = 0;
                den = 1;
            } else {
                den = static_cast<u128>(1) << shift;
                t = num >> shift;
                num &= den - 1;  // remainder
            }
        } else {
            const u128 whole = static_cast<u128>(m) << q;  // q >= 0 here: a >= 10^9
            den = POW.ten[-p];
            t = whole / den;
            num = whole % den;
        }
        if (t >= POW.ten[9]) { ++e; continue; }
        if (t < POW.ten[8]) { --e; continue; }
        const u128 twice = num * 2;
        if (twice > den || (twice == den && (t & 1) != 0)) ++t;
        if (t == POW.ten[9]) {
            t = POW.ten[8];
            ++e;
        }
        n = static_cast<std::uint32_t>(t);
        return;
    }
}

// One 1P,E16.8 field of a finite value appended to line: two blanks or a blank and the sign,
// d.dddddddd, E and the signed two-digit exponent, the digits rounded as the format engine rounds
// them (to nearest, ties to even, on the exact value). False when the value is not finite or too
// small for the integer path (the engine writes those).
bool append_e16_8(float v, std::string& line) {
    if (!std::isfinite(v)) return false;
    const float a = std::fabs(v);
    char field[16] = {' ', std::signbit(v) ? '-' : ' ', '0', '.', '0', '0', '0', '0',
                      '0', '0', '0', '0', 'E', '+', '0', '0'};
    if (a != 0.0f) {
        if (a < 1.0e-19f) return false;
        std::uint32_t n = 0;
        int e = 0;
        nine_digits(a, n, e);
        for (int i = 11; i >= 4; --i) {
            field[i] = static_cast<char>('0' + n % 10);
            n /= 10;
        }
        field[2] = static_cast<char>('0' + n);
        field[13] = e < 0 ? '-' : '+';
        const int mag = e < 0 ? -e : e;
        field[14] = static_cast<char>('0' + mag / 10);
        field[15] = static_cast<char>('0' + mag % 10);
    }
    line.append(field, 16);
    return true;
}

// The line of (A8,1P,4E16.8) or (8X,1P,4E16.8) with up to four values; false when a value needs
// the format engine.
bool e16_8_line(std::string_view name, std::span<const float> values, std::string& line) {
    line.clear();
    if (name.empty()) {
        line.assign(8, ' ');
    } else {
        line.assign(name.substr(0, 8));
        line.resize(8, ' ');
    }
    for (const float x : values)
        if (!append_e16_8(x, line)) return false;
    return true;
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
    if (width == 16 && values.size() <= 4) {
        static std::vector<std::string> line(1);
        if (e16_8_line(NAME, values, line[0])) return fio::write_records(unit, line);
    }
    if (NAME.empty()) return fio::write_fmt(unit, values_format(false, width), {values});
    const tuvel::FText<8> name(NAME);
    return fio::write_fmt(unit, values_format(true, width), {name, values});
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
