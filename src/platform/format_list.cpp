// List-directed records: gfortran's layout on output; values separated by blanks, commas or
// record ends on input, with null values, r*c repeats and "/" ending the list.
#include <string>

#include "platform/format_edit.hpp"
#include "platform/format_engine.hpp"
#include "platform/format_items.hpp"

namespace fio {
namespace {
using namespace detail;

// A real as list-directed output shows it: 1PG16.9E2 for REAL*4 and 1PG25.17E3 for REAL*8,
// one digit fewer after the point in the E form.
std::string list_real(const Element& el) {
    bool single = el.kind == Item::Kind::Real4;
    edit::RealEdit f{'G', single ? 16 : 25, single ? 9 : 17, single ? 2 : 3, 1, false, 1};
    std::string out;
    edit::real_field(el.real_value(), single, f, out);
    return out;
}

// Takes values from the records of a list-directed read.
class ValueScanner {
public:
    enum class Kind { Value, Null, Slash };

    explicit ValueScanner(const RecordSource& next) : next_(next) {}

    int start() { return next_(rec_); }

    // The next value: its kind and, for a value, its text (quoted says it was a quoted text).
    int next(Kind& kind, std::string& text, bool& quoted) {
        if (repeat_ > 0) {
            --repeat_;
            kind = value_kind_;
            text = value_;
            quoted = quoted_;
            return 0;
        }
        for (;;) {
            while (pos_ < rec_.size() && blank(rec_[pos_])) ++pos_;
            if (pos_ >= rec_.size()) {
                if (int st = next_record()) return st;
                continue;
            }
            char c = rec_[pos_];
            if (c == ',') {
                ++pos_;
                if (after_value_) {  // the separator that ends the value before it
                    after_value_ = false;
                    continue;
                }
                kind = Kind::Null;
                return 0;
            }
            if (c == '/') {
                kind = Kind::Slash;
                return 0;
            }
            return value(kind, text, quoted);
        }
    }

private:
    const RecordSource& next_;
    std::string rec_;
    std::size_t pos_ = 0;
    bool after_value_ = false;
    int repeat_ = 0;
    Kind value_kind_ = Kind::Null;
    std::string value_;
    bool quoted_ = false;

    static bool blank(char c) { return c == ' ' || c == '\t' || c == '\r'; }
    static bool ends_token(char c) { return blank(c) || c == ',' || c == '/'; }

    int next_record() {
        pos_ = 0;
        return next_(rec_);
    }

    // A value, with an r* repeat in front of it or standing for r null values.
    int value(Kind& kind, std::string& text, bool& quoted) {
        after_value_ = true;
        std::size_t star = pos_;
        while (star < rec_.size() && rec_[star] >= '0' && rec_[star] <= '9') ++star;
        int r = 1;
        if (star > pos_ && star < rec_.size() && rec_[star] == '*') {
            std::string digits = rec_.substr(pos_, star - pos_);
            if (digits.size() > 9 || std::stol(digits) < 1) return IOS_LIST_SYNTAX;
            r = static_cast<int>(std::stol(digits));
            pos_ = star + 1;
            if (pos_ >= rec_.size() || ends_token(rec_[pos_])) {
                kind = Kind::Null;
                return repeat(r, kind, text, quoted);
            }
        }
        kind = Kind::Value;
        text.clear();
        quoted = rec_[pos_] == '\'' || rec_[pos_] == '"';
        if (quoted) {
            if (int st = quoted_text(text)) return st;
        } else {
            while (pos_ < rec_.size() && !ends_token(rec_[pos_])) text += rec_[pos_++];
        }
        return repeat(r, kind, text, quoted);
    }

    int repeat(int r, Kind kind, const std::string& text, bool quoted) {
        repeat_ = r - 1;
        value_kind_ = kind;
        value_ = text;
        quoted_ = quoted;
        return 0;
    }

    // A text between quotes (a doubled quote stands for one); it may go on in later records.
    int quoted_text(std::string& text) {
        char q = rec_[pos_++];
        for (;;) {
            if (pos_ >= rec_.size()) {
                if (int st = next_record()) return st;
                continue;
            }
            char c = rec_[pos_++];
            if (c != q) {
                text += c;
                continue;
            }
            if (pos_ < rec_.size() && rec_[pos_] == q) {
                text += q;
                ++pos_;
                continue;
            }
            return 0;
        }
    }
};

int store_value(const Element& el, const std::string& text, bool quoted) {
    if (el.kind == Item::Kind::Text) {
        store_text(el, text);
        return 0;
    }
    if (quoted) return IOS_LIST_SYNTAX;
    if (el.kind == Item::Kind::Logical) {
        bool v = false;
        if (edit::read_logical(text, v)) return IOS_LIST_SYNTAX;
        store_int(el, v ? -1 : 0);
        return 0;
    }
    if (el.integer()) {
        long long v = 0;
        if (text.empty() || edit::read_integer(text, false, int_low(el), int_high(el), v)) return IOS_LIST_SYNTAX;
        store_int(el, v);
        return 0;
    }
    double v = 0;
    int st = edit::read_real(text, 0, 0, false, el.kind == Item::Kind::Real4, v);
    if (st == IOS_CONVERSION) return IOS_LIST_SYNTAX;
    store_real(el, v);
    return st;
}

}  // namespace

int list_write_records(Items items, std::vector<std::string>& records) {
    std::string rec;
    bool first = true, last_text = false;
    for_each_element(items, [&](const Element& el) {
        bool text = el.kind == Item::Kind::Text;
        // One blank starts the record and separates the values; texts in a row join up.
        if (first || !(text && last_text)) rec += ' ';
        first = false;
        last_text = text;
        switch (el.kind) {
            case Item::Kind::Text: rec += el.bytes(); break;
            case Item::Kind::Logical: rec += is_true(el) ? 'T' : 'F'; break;
            case Item::Kind::Int32: rec += edit::integer_field(el.int_value(), 11, -1, false); break;
            case Item::Kind::Int64: rec += edit::integer_field(el.int_value(), 20, -1, false); break;
            case Item::Kind::Real4:
            case Item::Kind::Real8: rec += list_real(el); break;
        }
        return 0;
    });
    records.push_back(std::move(rec));
    return 0;
}

int list_read_records(Items items, const RecordSource& next) {
    ValueScanner scan(next);
    if (int st = scan.start()) return st;
    bool ended = false;
    int range = 0;
    int st = for_each_element(items, [&](const Element& el) {
        if (ended) return 0;
        ValueScanner::Kind kind;
        std::string text;
        bool quoted = false;
        if (int s = scan.next(kind, text, quoted)) return s;
        if (kind == ValueScanner::Kind::Slash) {
            ended = true;
            return 0;
        }
        if (kind == ValueScanner::Kind::Null) return 0;
        int s = store_value(el, text, quoted);
        if (s == IOS_FLOAT_RANGE) {
            range = s;
            s = 0;
        }
        return s;
    });
    return st ? st : range;
}

}  // namespace fio
