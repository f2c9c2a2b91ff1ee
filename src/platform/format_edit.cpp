/*
 * Turns single values into fixed-width text fields and such fields back into values, with no state
 * kept between calls. On output a value first becomes a bare digit string, the layout functions
 * then place point, sign and exponent, and right fits the result into the width or replaces it
 * with asterisks. real_field sets infinities and NaN aside before it chooses a layout by code, and
 * G ends in the E or the F layout. On input squeeze deals with the blanks before the number
 * readers scan what is left.
 */
#include "platform/format_edit.hpp"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <charconv>
#include <cstdlib>
#include <string>

#include "platform/fortran_io.hpp"

namespace fio::edit {
namespace {

std::string stars(int w) { return std::string(static_cast<std::size_t>(w > 0 ? w : 1), '*'); }

// Right-justifies body in w columns, or stars when it does not fit (w 0: the body as it is).
std::string right(const std::string& body, int w) {
    if (w == 0) return body;
    if (static_cast<int>(body.size()) > w) return stars(w);
    return std::string(static_cast<std::size_t>(w) - body.size(), ' ') + body;
}

// The first call measures the length, the second writes. The extra character takes the terminating
// null and is then cut off.
std::string print(const char* fmt, int prec, double a) {
    int n = std::snprintf(nullptr, 0, fmt, prec, a);
    std::string s(static_cast<std::size_t>(n) + 1, '\0');
    std::snprintf(s.data(), s.size(), fmt, prec, a);
    s.resize(static_cast<std::size_t>(n));
    return s;
}

// a (>= 0) rounded to n significant digits: a ~ 0.D1D2...Dn x 10^x. The conversion is that of
// printf in the C locale on the exact binary value: to nearest, ties to even.
void significant(double a, int n, std::string& digits, int& x) {
    if (a == 0) {
        digits.assign(static_cast<std::size_t>(n), '0');
        x = 0;
        return;
    }
    char buf[512];
    // The point follows the first digit here, so n digits need n - 1 decimals and x is one more
    // than the printed exponent: 123.4 with n = 3 gives 1.23e+02, hence digits 123 and x = 3.
    const auto r = std::to_chars(buf, buf + sizeof buf - 1, a, std::chars_format::scientific, n - 1);
    if (r.ec != std::errc{}) {
        std::string s = print("%.*e", n - 1, a);
        std::size_t epos = s.find('e');
        digits.clear();
        for (std::size_t i = 0; i < epos; ++i)
            if (s[i] != '.') digits += s[i];
        x = std::atoi(s.c_str() + epos + 1) + 1;
        return;
    }
    // to_chars writes no terminating null, so the search is bounded by r.ptr. The null set there
    // afterwards stops atoi, and the buffer keeps one byte free for it.
    const char* epos = buf;
    while (epos < r.ptr && *epos != 'e') ++epos;
    digits.clear();
    for (const char* c = buf; c < epos; ++c)
        if (*c != '.') digits += *c;
    *r.ptr = '\0';
    x = std::atoi(epos + 1) + 1;
}

// The digits of a (>= 0) rounded to p places after the point, as one integer digit string.
std::string fixed_digits(double a, int p) {
    if (p < 0) {
        // A negative scale factor larger than d: round at a place left of the units.
        std::string s = print("%.*f", 0, std::nearbyint(a / std::pow(10.0, -p)));
        return s;
    }
    std::string s = print("%.*f", p, a);
    std::string digits;
    for (char c : s)
        if (c != '.') digits += c;
    return digits;
}

// Without a sign Infinity needs 8 columns and Inf 3; a sign adds one to both. Width 0 takes the
// long word, and NaN shows no sign.
std::string inf_nan(double v, int w, bool plus) {
    if (std::isnan(v)) return (w > 0 && w < 3) ? stars(w) : right("NaN", w);
    char sign = std::signbit(v) ? '-' : (plus ? '+' : 0);
    if (sign) {
        if (w > 0 && w < 4) return stars(w);
        return right(std::string(1, sign) + (w == 0 || w >= 9 ? "Infinity" : "Inf"), w);
    }
    if (w > 0 && w < 3) return stars(w);
    return right(w == 0 || w >= 8 ? "Infinity" : "Inf", w);
}

std::string sign_text(bool neg, bool plus) { return neg ? "-" : (plus ? "+" : ""); }

// Fw.d with scale factor k (the value shown is v x 10^k).
std::string fixed(double v, int w, int d, int k, bool plus) {
    // The scale factor moves the point within the decimal digits instead of multiplying v, which
    // would round in binary. With v = 1.5, d = 2 and k = 1 the digits 1500 split into 15 and 00.
    std::string all = fixed_digits(std::fabs(v), d + k);
    if (d + k < 0) all.append(static_cast<std::size_t>(-(d + k)), '0');
    // The fraction takes the last d characters, so there must be that many: 0.5 with d = 3 and k =
    // -2 gives 05, padded to 005 for 0.005.
    if (static_cast<int>(all.size()) < d) all.insert(0, static_cast<std::size_t>(d) - all.size(), '0');
    std::string ipart = all.substr(0, all.size() - static_cast<std::size_t>(d));
    std::string frac = all.substr(all.size() - static_cast<std::size_t>(d));
    std::size_t nz = ipart.find_first_not_of('0');
    ipart = nz == std::string::npos ? "" : ipart.substr(nz);
    // The sign comes from the unrounded value, so -0.001 under F6.2 becomes -0.00.
    std::string sign = sign_text(std::signbit(v), plus);
    // The zero before the point is left out when the field is too narrow for it, and by F0.d.
    std::string with_zero = sign + (ipart.empty() ? "0" : ipart) + "." + frac;
    if (w == 0 && ipart.empty() && d > 0) return sign + "." + frac;
    if (w == 0 || static_cast<int>(with_zero.size()) <= w) return right(with_zero, w);
    // 0.5 under F3.2 does not fit as 0.50 and is written .50. With d = 0 the zero stays, as no
    // digit would be left.
    if (ipart.empty() && d > 0) return right(sign + "." + frac, w);
    return stars(w);
}

// Ew.d, Ew.dEe, Dw.d and ESw.d (code 'S') with scale factor k.
int exponential(double v, char code, int w, int d, int e, int k, bool plus, std::string& out) {
    int lead = code == 'S' ? 1 : k;  // digits before the point
    // With k > 0, k digits stand before the point and d + 1 - k after it. Otherwise -k zeros
    // follow the point and d + k digits remain.
    int sig = code == 'S' ? d + 1 : (k > 0 ? d + 1 : d + k);
    // These bounds keep sig at 1 or more and lead no greater than sig, which the substr calls
    // below depend on.
    if (code != 'S' && (k <= -d || k > d + 1)) return IOS_FORMAT_SYNTAX;
    double a = std::fabs(v);
    std::string digits;
    int x = 0;
    significant(a, sig, digits, x);
    // 123.4 under E10.3 has x = 3 and prints 0.123E+03; with k = 1 the digits are 1234 and the
    // result is 1.234E+02. Zero gets exponent 0 whatever the scale factor.
    int ex = a == 0 ? 0 : x - lead;
    std::string mant;
    bool optional_zero = false;
    if (lead > 0) {
        mant = digits.substr(0, static_cast<std::size_t>(lead)) + "." + digits.substr(static_cast<std::size_t>(lead));
    } else {
        mant = "0." + std::string(static_cast<std::size_t>(-lead), '0') + digits;
        optional_zero = true;
    }
    int mag = ex < 0 ? -ex : ex;
    std::string expo;
    char letter = code == 'D' ? 'D' : 'E';
    char esign = ex < 0 ? '-' : '+';
    if (e > 0) {
        std::string ed = std::to_string(mag);
        if (static_cast<int>(ed.size()) > e) { out = stars(w); return 0; }
        expo = std::string(1, letter) + esign + std::string(static_cast<std::size_t>(e) - ed.size(), '0') + ed;
    } else if (mag <= 99) {
        expo = std::string(1, letter) + esign + (mag < 10 ? "0" : "") + std::to_string(mag);
    } else if (mag <= 999) {
        // A three-digit exponent takes the column of the letter, so the length stays the same:
        // E+99, then +100.
        expo = std::string(1, esign) + std::to_string(mag);
    } else {
        out = stars(w);
        return 0;
    }
    std::string sign = sign_text(std::signbit(v), plus);
    std::string body = sign + mant + expo;
    if (optional_zero && static_cast<int>(body.size()) > w) body = sign + mant.substr(1) + expo;
    out = right(body, w);
    return 0;
}

// Computes in R itself, so that for float the rounding is that of single precision.
template <class R>
R power_of_ten(int d) {
    R r = 1;
    for (int i = 0; i < (d >= 0 ? d : -d); ++i) r *= 10;
    return d >= 0 ? r : R(1) / r;
}

// Gw.d / Gw.dEe of a real: the E form outside [0.1, 10^d) (after rounding), else F with the
// digits after the point that leave d significant digits, followed by 4 (or e+2) blanks. The
// switch points are found as gfortran finds them: comparisons made in the value's own
// precision against 10^(i-1) x (1 - 0.5 / 10^d).
template <class R>
int general(R m, double v, const RealEdit& f, std::string& out) {
    const int d = f.d, w = f.w, e = f.e;
    const R r = R(0.5);
    const R exp_d = power_of_ten<R>(d);
    const R r_sc = R(1) - r / exp_d;
    // Storing into a volatile R drops any extra precision of the expression, so the comparisons
    // see a true R value.
    volatile R temp = static_cast<R>(0.1 * r_sc);
    // With d = 3 the F form covers 0.09995 up to just below 999.5, the values that round to 0.100
    // through 999. Zero passes the first test and takes the F form unless d is 0.
    if ((m > 0 && (m < temp || r >= exp_d - m)) || d == 0) {
        if (d - f.comp_d <= 0) return IOS_FORMAT_SYNTAX;
        return exponential(v, 'E', w, d - f.comp_d, e, f.k, f.plus, out);
    }
    // Bisects for the smallest mid whose bound lies above m. For m = 12.34 and d = 3 the bounds
    // tried are 9.995 and 99.95, mid ends at 3 and dd becomes 1, giving 12.3.
    int low = 0, high = d + 1, lbound = 0, ubound = d + 1, mid = 0;
    while (low <= high) {
        mid = (low + high) / 2;
        temp = power_of_ten<R>(mid - 1) * r_sc;
        if (m < temp) {
            ubound = mid;
            if (ubound == lbound + 1) break;
            high = mid - 1;
        } else if (m > temp) {
            lbound = mid;
            if (ubound == lbound + 1) {
                ++mid;
                break;
            }
            low = mid + 1;
        } else {
            ++mid;
            break;
        }
    }
    int npad = e <= 0 ? 4 : e + 2;
    // One column must remain for the number, since fixed takes width 0 to mean as narrow as
    // possible.
    if (npad >= w) npad = w - 1;
    int dd = m == 0 ? d - 1 : -(mid - d - 1);
    out = fixed(v, w - npad, dd, 0, f.plus) + std::string(static_cast<std::size_t>(npad), ' ');
    return 0;
}

}  // namespace

std::string integer_field(long long v, int w, int m, bool plus) {
    // Negated as unsigned, because the lowest long long has no positive counterpart.
    unsigned long long mag = v < 0 ? 0ULL - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
    // Iw.0 of zero is all blanks (one for I0.0), whatever the sign control.
    if (m == 0 && v == 0) return std::string(static_cast<std::size_t>(w > 0 ? w : 1), ' ');
    std::string digits = std::to_string(mag);
    if (m > 0 && static_cast<int>(digits.size()) < m) digits.insert(0, static_cast<std::size_t>(m) - digits.size(), '0');
    return right(sign_text(v < 0, plus) + digits, w);
}

int real_field(double v, bool single, const RealEdit& f, std::string& out) {
    if (std::isnan(v) || std::isinf(v)) {
        out = inf_nan(v, f.w, f.plus);
        return 0;
    }
    switch (f.code) {
        case 'F': out = fixed(v, f.w, f.d, f.k, f.plus); return 0;
        case 'E':
        case 'D':
        case 'S': return exponential(v, f.code, f.w, f.d, f.e, f.k, f.plus, out);
        case 'G':
            // Narrowing to float affects the choice of form and the decimal count; the digits
            // still come from v.
            if (single) return general<float>(std::fabs(static_cast<float>(v)), v, f, out);
            return general<double>(std::fabs(v), v, f, out);
        default: return IOS_FORMAT_SYNTAX;
    }
}

std::string logical_field(bool v, int w) { return right(v ? "T" : "F", w < 1 ? 1 : w); }

// ABCD gives AB under A2, and two blanks before ABCD under A6.
std::string text_field(std::string_view text, int w) {
    if (w < 0 || static_cast<std::size_t>(w) == text.size()) return std::string(text);
    if (static_cast<std::size_t>(w) < text.size()) return std::string(text.substr(0, static_cast<std::size_t>(w)));
    return std::string(static_cast<std::size_t>(w) - text.size(), ' ') + std::string(text);
}

namespace {

// The field without its blanks (or with blanks after the first non-blank made zeros).
std::string squeeze(std::string_view field, bool blank_zero) {
    std::string s;
    bool started = false;
    for (char c : field) {
        if (c == ' ' || c == '\t') {
            // The field " 1 2 " becomes 12, or 1020 when blanks count as zeros.
            if (blank_zero && started) s += '0';
            continue;
        }
        started = true;
        s += c;
    }
    return s;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Setting bit 0x20 turns capitals into small letters, so word has to be given in lower case.
bool same_word(std::string_view s, std::string_view word) {
    if (s.size() != word.size()) return false;
    for (std::size_t i = 0; i < s.size(); ++i)
        if ((s[i] | 0x20) != word[i]) return false;
    return true;
}

}  // namespace

int read_integer(std::string_view field, bool blank_zero, long long lo, long long hi, long long& v) {
    std::string s = squeeze(field, blank_zero);
    std::size_t i = 0;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    if (i > 0 && i == s.size()) return IOS_CONVERSION;  // a sign alone
    unsigned long long mag = 0;
    const unsigned long long limit = neg ? 0ULL - static_cast<unsigned long long>(lo) : static_cast<unsigned long long>(hi);
    for (; i < s.size(); ++i) {
        if (!is_digit(s[i])) return IOS_CONVERSION;
        unsigned digit = static_cast<unsigned>(s[i] - '0');
        // Tested before multiplying, so mag cannot wrap: with limit 32767 and mag 3276 a 7 is
        // accepted and an 8 refused. The subtraction relies on a limit of at least 9.
        if (mag > (limit - digit) / 10) return IOS_CONVERSION;
        mag = mag * 10 + digit;
    }
    v = neg ? static_cast<long long>(0ULL - mag) : static_cast<long long>(mag);
    return 0;
}

int read_real(std::string_view field, int d, int k, bool blank_zero, bool single, double& v) {
    std::string s = squeeze(field, blank_zero);
    std::size_t i = 0;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    std::string_view rest = std::string_view(s).substr(i);
    if (same_word(rest, "inf") || same_word(rest, "infinity")) {
        v = neg ? -HUGE_VAL : HUGE_VAL;
        return 0;
    }
    if (same_word(rest, "nan")) {
        v = std::nan("");
        return 0;
    }
    std::string mant;
    bool point = false, nonzero = false, any_digit = false;
    int frac = 0;
    for (; i < s.size(); ++i) {
        char c = s[i];
        if (is_digit(c)) {
            any_digit = true;
            if (c != '0') nonzero = true;
            if (nonzero) mant += c;  // leading zeros carry no value
            // Zeros left out of mant still count here: 0.05 gives the digit 5 with frac = 2, hence
            // 5e-2.
            if (point) ++frac;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    bool has_exp = false;
    long ex = 0;
    if (i < s.size()) {
        // The letter may be missing when the exponent has a sign, so 1.5+3 reads as 1500.
        char c = s[i];
        if (c == 'E' || c == 'e' || c == 'D' || c == 'd' || c == 'Q' || c == 'q') ++i;
        else if (c != '+' && c != '-') return IOS_CONVERSION;
        bool eneg = false;
        if (i < s.size() && (s[i] == '+' || s[i] == '-')) eneg = s[i++] == '-';
        if (i >= s.size()) return IOS_CONVERSION;
        for (; i < s.size(); ++i) {
            if (!is_digit(s[i])) return IOS_CONVERSION;
            // Later digits are checked but no longer added, which keeps ex from overflowing.
            if (ex < 100000) ex = ex * 10 + (s[i] - '0');
        }
        if (eneg) ex = -ex;
        has_exp = true;
    }
    // Zero has to leave here, because further down a zero result is taken as underflow.
    if (mant.empty()) {
        // A sign alone reads as +0; zero digits keep their sign.
        v = neg && (point || any_digit) ? -0.0 : 0.0;
        return 0;
    }
    // A written point overrides d and a written exponent overrides k: 12345 with d = 2 is
    // 12345e-2, or 123.45, and 12.5 with k = 2 is 125e-3, or 0.125.
    long scale = (has_exp ? ex : -k) - (point ? frac : d);
    std::string text = mant + "e" + std::to_string(scale);
    errno = 0;
    double r = single ? static_cast<double>(std::strtof(text.c_str(), nullptr)) : std::strtod(text.c_str(), nullptr);
    v = neg ? -r : r;
    if (std::isinf(r) || r == 0) return IOS_FLOAT_RANGE;
    return 0;
}

int read_logical(std::string_view field, bool& v) {
    std::size_t i = field.find_first_not_of(" \t");
    if (i == std::string_view::npos) return IOS_CONVERSION;
    if (field[i] == '.') ++i;
    if (i >= field.size()) return IOS_CONVERSION;
    char c = static_cast<char>(field[i] | 0x20);
    if (c != 't' && c != 'f') return IOS_CONVERSION;
    // What follows the letter is not looked at, so .TRUE. and T read alike.
    v = c == 't';
    return 0;
}

}  // namespace fio::edit
