/*
 * Carries out Fortran formats, writing a list of items as text records or reading records into
 * items. FormatParser turns the format text into a tree of nodes, FormatWalker steps through that
 * tree, and a Transfer, either RecordWriter or RecordReader, holds the position and modes and
 * moves the characters. The items drive the work: for each element the walker runs up to the next
 * data descriptor, and the transfer edits the element with it. Afterwards the walker runs once
 * more for the trailing descriptors, and on output finish must then hand over the last record.
 */
#include "platform/format_engine.hpp"

#include <cctype>

#include "platform/format_edit.hpp"
#include "platform/format_items.hpp"

namespace fio {
namespace {
using namespace detail;

constexpr int IOS_INFINITE_FORMAT_LOOP = 60;  // reversion through a format without data descriptors

// The longest record the engine makes or reads: no width, decimal count, exponent width or
// position in a format may exceed it.
constexpr int LONGEST_RECORD = 1'000'000;
// Descriptors (and group repeats and "/" records) walked between two data items: beyond this a
// format only spins (nested repeats that multiply past any record), and is refused.
constexpr long MAX_WALKED_DESCRIPTORS = 1'000'000;

// ---- Format texts ------------------------------------------------------------------------------

// One descriptor of a parsed format, or a group of them.
struct Node {
    // The type decides which fields below count: n, for one, is a column for Tab, a distance for
    // Skip and TabLeft, and the factor for Scale.
    enum class Type { Data, Literal, Skip, Tab, TabLeft, Slash, Colon, Scale, BlankNull, BlankZero, SignPlus, SignDefault, Group };
    Type type = Type::Data;
    char code = 0;      // Data: A I F E D S(ES) G L
    int rep = 1;        // repeat count (Data, Slash, Group)
    int w = -1, d = -1, e = -1, m = -1;  // -1: not given
    int n = 0;          // X, T, TL, TR positions; P scale factor
    std::string text;   // literal
    std::vector<Node> kids;  // group members
};

// A recursive-descent parser: list reads descriptors up to a closing parenthesis, item reads one
// of them, and a group inside item calls list again. It keeps a view of the text, which must
// outlive it.
class FormatParser {
public:
    explicit FormatParser(std::string_view s) : s_(s) {}

    // The outermost parentheses become a group node like any other, so the walker meets the same
    // structure at each depth. After a nonzero status root may be partly filled.
    int parse(Node& root) {
        root = Node{};
        root.type = Node::Type::Group;
        skip_blanks();
        if (!take('(')) return IOS_FORMAT_SYNTAX;
        return list(root.kids);  // text after the closing parenthesis is not read
    }

    // A width, decimal count, exponent width or position past the longest record.
    static bool too_long(const Node& n) {
        // Repeat counts are not tested here; the walker limits them by counting its steps.
        switch (n.type) {
            case Node::Type::Data: return n.w > LONGEST_RECORD || n.d > LONGEST_RECORD || n.e > LONGEST_RECORD || n.m > LONGEST_RECORD;
            case Node::Type::Skip:
            case Node::Type::Tab:
            case Node::Type::TabLeft: return n.n > LONGEST_RECORD;
            default: return false;
        }
    }

private:
    std::string_view s_;
    std::size_t i_ = 0;

    void skip_blanks() {
        while (i_ < s_.size() && (s_[i_] == ' ' || s_[i_] == '\t')) ++i_;
    }
    // Steps over blanks first, so i_ stands on the character returned, which comes back in upper
    // case. The end of the text shows as a null character.
    char peek() {
        skip_blanks();
        return i_ < s_.size() ? static_cast<char>(std::toupper(static_cast<unsigned char>(s_[i_]))) : '\0';
    }
    bool take(char c) {
        if (peek() != c) return false;
        ++i_;
        return true;
    }
    static bool digit(char c) { return c >= '0' && c <= '9'; }
    // An unsigned number; blanks between its digits are ignored.
    bool number(int& v) {
        // Without a digit v is left alone, which is how a missing width stays -1.
        if (!digit(peek())) return false;
        long x = 0;
        while (digit(peek())) {
            x = x * 10 + (s_[i_++] - '0');
            if (x > 1000000000L) return false;
        }
        v = static_cast<int>(x);
        return true;
    }

    int list(std::vector<Node>& out) {
        for (;;) {
            char c = peek();
            if (c == '\0') return IOS_FORMAT_SYNTAX;
            if (c == ')') {
                ++i_;
                return 0;
            }
            // Commas are skipped but not required, so I5F6.2 and I5,,F6.2 parse like I5,F6.2.
            if (c == ',') {
                ++i_;
                continue;
            }
            Node node;
            int st = item(node);
            if (st) return st;
            if (too_long(node)) return IOS_FORMAT_SYNTAX;
            out.push_back(std::move(node));
        }
    }

    int item(Node& node) {
        char c = peek();
        if (c == '+' || c == '-') {
            ++i_;
            int k = 0;
            // A sign is accepted in front of a scale factor and nowhere else.
            if (!number(k) || !take('P')) return IOS_FORMAT_SYNTAX;
            node.type = Node::Type::Scale;
            node.n = c == '-' ? -k : k;
            return 0;
        }
        if (c == '\'' || c == '"') return literal(c, node);
        int r = 1;
        // The number comes first, but its meaning depends on the letter after it: a scale factor
        // before P, a length before H, a distance before X, otherwise a repeat count. Without a
        // number r stays 1.
        bool has_r = number(r);
        c = peek();
        if (has_r && c == 'P') {
            ++i_;
            node.type = Node::Type::Scale;
            node.n = r;
            return 0;
        }
        if (has_r && c == 'H') {  // Hollerith: the next r characters as they stand
            ++i_;
            if (r < 1 || i_ + static_cast<std::size_t>(r) > s_.size()) return IOS_FORMAT_SYNTAX;
            node.type = Node::Type::Literal;
            // Copied straight from the text, past peek, so blanks count and the case is kept.
            node.text = std::string(s_.substr(i_, static_cast<std::size_t>(r)));
            i_ += static_cast<std::size_t>(r);
            return 0;
        }
        // Stands after the P test because 0P is valid, while a repeat count or distance of 0 is
        // not.
        if (has_r && r < 1) return IOS_FORMAT_SYNTAX;
        if (c == 'X') {
            ++i_;
            node.type = Node::Type::Skip;
            node.n = r;
            return 0;
        }
        node.rep = r;
        if (c == '(') {
            ++i_;
            node.type = Node::Type::Group;
            return list(node.kids);
        }
        if (c == '/') {
            ++i_;
            node.type = Node::Type::Slash;
            return 0;
        }
        // After a repeat count data descriptors are all that is left; 2T5 ends as a syntax error
        // in data.
        if (has_r) return data(node);
        switch (c) {
            case ':': ++i_; node.type = Node::Type::Colon; return 0;
            case 'T': {
                ++i_;
                node.type = Node::Type::Tab;
                if (take('L')) node.type = Node::Type::TabLeft;
                else if (take('R')) node.type = Node::Type::Skip;
                // Columns count from 1, so T0 is refused, while TL and TR accept a distance of 0.
                return number(node.n) && (node.type != Node::Type::Tab || node.n >= 1) ? 0 : IOS_FORMAT_SYNTAX;
            }
            case 'S':
                ++i_;
                node.type = take('P') ? Node::Type::SignPlus : Node::Type::SignDefault;
                if (node.type == Node::Type::SignDefault) take('S');
                return 0;
            case 'B':
                ++i_;
                if (take('N')) node.type = Node::Type::BlankNull;
                else if (take('Z')) node.type = Node::Type::BlankZero;
                else return IOS_FORMAT_SYNTAX;
                return 0;
            default: return data(node);
        }
    }

    int literal(char quote, Node& node) {
        ++i_;
        node.type = Node::Type::Literal;
        for (;;) {
            if (i_ >= s_.size()) return IOS_FORMAT_SYNTAX;
            char c = s_[i_++];
            if (c == quote) {
                // Two quotes in a row stand for one quote in the text: 'it''s' gives it's.
                if (i_ < s_.size() && s_[i_] == quote) {
                    node.text += quote;
                    ++i_;
                    continue;
                }
                return 0;
            }
            node.text += c;
        }
    }

    // w[.d][Ee] after the letter(s) of a data descriptor.
    int data(Node& node) {
        node.type = Node::Type::Data;
        char c = peek();
        ++i_;
        switch (c) {
            case 'A':
                node.code = 'A';
                if (number(node.w) && node.w < 1) return IOS_FORMAT_SYNTAX;
                return 0;
            case 'I':
                node.code = 'I';
                if (!number(node.w)) return IOS_FORMAT_SYNTAX;
                if (take('.') && !number(node.m)) return IOS_FORMAT_SYNTAX;
                return 0;
            case 'L':
                node.code = 'L';
                return number(node.w) && node.w >= 1 ? 0 : IOS_FORMAT_SYNTAX;
            case 'F':
            case 'D':
                node.code = c;
                return number(node.w) && take('.') && number(node.d) && (c == 'F' || node.w >= 1) ? 0 : IOS_FORMAT_SYNTAX;
            case 'E':
                node.code = take('S') ? 'S' : 'E';
                if (!(number(node.w) && node.w >= 1 && take('.') && number(node.d))) return IOS_FORMAT_SYNTAX;
                return exponent(node);
            case 'G':
                node.code = 'G';
                if (!number(node.w) || node.w < 1) return IOS_FORMAT_SYNTAX;
                if (take('.')) {
                    if (!number(node.d)) return IOS_FORMAT_SYNTAX;
                    return exponent(node);
                }
                // G without a decimal count suits integers, logicals and texts; writing a real
                // with it fails later, in RecordWriter::edit.
                return 0;
            default: return IOS_FORMAT_SYNTAX;
        }
    }

    int exponent(Node& node) {
        // In E10.3ES12.4 the second E belongs to the next descriptor: no number follows it, so the
        // position goes back and e stays -1.
        std::size_t save = i_;
        if (take('E')) {
            if (number(node.e) && node.e >= 1) return 0;
            if (node.e == 0) return IOS_FORMAT_SYNTAX;
            i_ = save;  // an E that starts the next descriptor
        }
        return 0;
    }
};

// ---- Walking a format --------------------------------------------------------------------------

// The position-, record- and mode-changing side of a transfer, for the format walker.
class Transfer {
public:
    virtual ~Transfer() = default;
    virtual int next_record() = 0;
    virtual int literal(const std::string& text) = 0;
    virtual void skip(int n) = 0;
    virtual void tab(int column) = 0;
    virtual void tab_left(int n) = 0;

    // The walker sets these modes and the edit methods read them. They hold across records and
    // reversion until another descriptor changes them.
    int scale = 0;            // kP
    bool blank_zero = false;  // BZ
    bool plus = false;        // SP
};

// Steps through a parsed format: hands out its data descriptors one by one, carries out the
// others, and reverts to the last top-level group (or the start) when the format ends while
// items remain.
class FormatWalker {
public:
    explicit FormatWalker(const Node& root) {
        // The frames point into the tree, so root must outlive the walker and stay unchanged.
        stack_.push_back({&root.kids, 0, 1, 0});
        // The last top-level group wins; with none, reversion goes to index 0. Under
        // (I5,2(F8.2,I3)) the first pass takes five items, and the sixth starts a new record at
        // 2(F8.2,I3).
        for (std::size_t j = 0; j < root.kids.size(); ++j)
            if (root.kids[j].type == Node::Type::Group) reversion_ = j;
    }

    // With have_item: runs to the next data descriptor and returns it in data. Without: runs
    // the descriptors that follow the last item, up to a data descriptor, a colon or the end.
    int next(bool have_item, Transfer& t, const Node*& data) {
        data = nullptr;
        // The count starts anew with each call, so it bounds the steps between two items and not
        // the length of the list.
        for (long walked = 0;; ++walked) {
            if (walked > MAX_WALKED_DESCRIPTORS) return IOS_FORMAT_SYNTAX;
            // Fetched again in each round, because pushing or popping a group invalidates the
            // reference.
            Frame& f = stack_.back();
            if (f.idx >= f.list->size()) {
                if (stack_.size() > 1) {
                    // reps_left includes the pass just ended, so for 2(...) it goes 2, 1, 0. The
                    // parent stays on the group node meanwhile and moves on after the last pass.
                    if (--f.reps_left > 0) {
                        f.idx = 0;
                    } else {
                        stack_.pop_back();
                        ++stack_.back().idx;
                    }
                    continue;
                }
                if (!have_item) return 0;
                // A pass without a data descriptor would repeat forever, as ('x') would with an
                // item waiting. Clearing the flag afterwards puts the next pass to the same test.
                if (!saw_data_) return IOS_INFINITE_FORMAT_LOOP;
                saw_data_ = false;
                int st = t.next_record();
                if (st) return st;
                f.idx = reversion_;
                continue;
            }
            const Node& n = (*f.list)[f.idx];
            switch (n.type) {
                case Node::Type::Group:
                    stack_.push_back({&n.kids, 0, n.rep, 0});
                    continue;
                case Node::Type::Data:
                    // The descriptor is not consumed; the walk ends in front of it.
                    if (!have_item) return 0;
                    saw_data_ = true;
                    data = &n;
                    // A repeat count is used up one item at a time: 3I5 is returned three times
                    // before idx moves on.
                    if (++f.used >= n.rep) {
                        f.used = 0;
                        ++f.idx;
                    }
                    return 0;
                case Node::Type::Colon:
                    // While items remain a colon does nothing. With one item, (I3,:,'x') ends
                    // after the number, whereas (I3,'x') still writes the x.
                    if (!have_item) return 0;
                    break;
                case Node::Type::Slash:
                    // Each record counts as a step, so a huge count before the slash runs into the
                    // limit too.
                    for (int r = 0; r < n.rep; ++r, ++walked) {
                        if (walked > MAX_WALKED_DESCRIPTORS) return IOS_FORMAT_SYNTAX;
                        int st = t.next_record();
                        if (st) return st;
                    }
                    break;
                case Node::Type::Literal:
                    if (int st = t.literal(n.text)) return st;
                    break;
                case Node::Type::Skip: t.skip(n.n); break;
                case Node::Type::Tab: t.tab(n.n); break;
                case Node::Type::TabLeft: t.tab_left(n.n); break;
                case Node::Type::Scale: t.scale = n.n; break;
                case Node::Type::BlankNull: t.blank_zero = false; break;
                case Node::Type::BlankZero: t.blank_zero = true; break;
                case Node::Type::SignPlus: t.plus = true; break;
                case Node::Type::SignDefault: t.plus = false; break;
            }
            ++f.idx;
        }
    }

private:
    // One level of nesting. idx and used together mark the place, so a walk can stop inside a
    // repeated descriptor and go on there at the next call.
    struct Frame {
        const std::vector<Node>* list;
        std::size_t idx;
        int reps_left;
        int used;  // uses of a repeated data descriptor at idx
    };
    std::vector<Frame> stack_;
    std::size_t reversion_ = 0;
    bool saw_data_ = false;
};

// ---- Formatted output --------------------------------------------------------------------------

class RecordWriter : public Transfer {
public:
    // Finished records are appended to the caller's vector. overflowed may be null; otherwise it
    // gains one flag with each record.
    RecordWriter(std::vector<std::string>& records, std::vector<bool>* overflowed)
        : records_(records), overflowed_(overflowed) {}

    int next_record() override {
        end_record();
        // end_record has moved the string away, which leaves its content unspecified, so it is
        // cleared before reuse.
        rec_.clear();
        pos_ = 0;
        return 0;
    }
    int literal(const std::string& text) override {
        put(text);
        return 0;
    }
    void skip(int n) override { pos_ += static_cast<std::size_t>(n); }
    void tab(int column) override { pos_ = static_cast<std::size_t>(column - 1); }
    // A move beyond the left edge stops at column 1 instead of wrapping the unsigned position.
    void tab_left(int n) override { pos_ = pos_ > static_cast<std::size_t>(n) ? pos_ - static_cast<std::size_t>(n) : 0; }
    void finish() { end_record(); }

    // Writes at the current position; a gap left by X or T becomes blanks only now, so that
    // trailing positioning never lengthens a record.
    void put(std::string_view field) {
        if (rec_.size() < pos_ + field.size()) rec_.resize(pos_ + field.size(), ' ');
        // After a move to the left this overwrites what is there: ABC, then T2 and X, gives AXC.
        rec_.replace(pos_, field.size(), field);
        pos_ += field.size();
    }

    int edit(const Node& n, const Element& el) {
        std::string out;
        switch (n.code) {
            case 'I':
                if (!el.integer()) return IOS_FORMAT_TYPE;
                out = edit::integer_field(el.int_value(), n.w, n.m, plus);
                break;
            case 'L':
                if (!el.integer()) return IOS_FORMAT_TYPE;
                out = edit::logical_field(is_true(el), n.w);
                break;
            // A takes the bytes of the element whatever its kind, without a type check.
            case 'A': out = edit::text_field(el.bytes(), n.w); break;
            case 'G':
                // G follows the kind of the element. Integers get -1 for m, and a real needs a
                // decimal count, which G10 does not give.
                if (el.kind == Item::Kind::Text) out = edit::text_field(el.bytes(), n.w);
                else if (el.kind == Item::Kind::Logical) out = edit::logical_field(is_true(el), n.w);
                else if (el.integer()) out = edit::integer_field(el.int_value(), n.w, -1, plus);
                else if (n.d < 0) return IOS_FORMAT_SYNTAX;
                else if (int st = real(n, el, out)) return st;
                break;
            default:
                if (!el.real()) return IOS_FORMAT_TYPE;
                if (int st = real(n, el, out)) return st;
        }
        // A number that does not fit its field is written as a field of asterisks, the only
        // way a numeric edit fills its field with them.
        const bool numeric = n.code != 'A' && !(n.code == 'G' && el.kind == Item::Kind::Text);
        if (numeric && !out.empty() && out.find_first_not_of('*') == std::string::npos) overflow_ = true;
        put(out);
        return 0;
    }

private:
    std::vector<std::string>& records_;
    std::vector<bool>* overflowed_;
    std::string rec_;
    std::size_t pos_ = 0;
    bool overflow_ = false;

    void end_record() {
        records_.push_back(std::move(rec_));
        // The flag covers the whole record: one field of asterisks sets it, and it is reset here
        // for the next record.
        if (overflowed_) overflowed_->push_back(overflow_);
        overflow_ = false;
    }

    int real(const Node& n, const Element& el, std::string& out) const {
        // The values are positional and must match the field order of RealEdit. The last one,
        // comp_d, is 0, so G keeps all d digits in its E form.
        edit::RealEdit f{n.code, n.w, n.d, n.e, scale, plus, 0};
        return edit::real_field(el.real_value(), el.kind == Item::Kind::Real4, f, out);
    }
};

// ---- Formatted input ---------------------------------------------------------------------------

class RecordReader : public Transfer {
public:
    explicit RecordReader(const RecordSource& next) : next_(next) {}

    int next_record() override {
        pos_ = 0;
        return next_(rec_);
    }
    // gfortran refuses literals in a format used for reading.
    int literal(const std::string&) override { return IOS_FORMAT_SYNTAX; }
    void skip(int n) override { pos_ += static_cast<std::size_t>(n); }
    void tab(int column) override { pos_ = static_cast<std::size_t>(column - 1); }
    void tab_left(int n) override { pos_ = pos_ > static_cast<std::size_t>(n) ? pos_ - static_cast<std::size_t>(n) : 0; }

    // The next w characters; a record shorter than that reads as if padded with blanks.
    std::string field(std::size_t w) {
        // The position may lie beyond the end after X, T or a short record; the field is then all
        // blank, which reads as zero for a number.
        std::string f = pos_ < rec_.size() ? rec_.substr(pos_, w) : std::string();
        f.resize(w, ' ');
        pos_ += w;
        return f;
    }

    int edit(const Node& n, const Element& el) {
        char code = n.code;
        // G becomes the letter that suits the element. For a real it stays G and reaches the
        // default branch, where F, E, D, ES and G read alike.
        if (code == 'G') {
            if (el.kind == Item::Kind::Text) code = 'A';
            else if (el.kind == Item::Kind::Logical) code = 'L';
            else if (el.integer()) code = 'I';
        }
        switch (code) {
            case 'A': {
                std::size_t w = n.w < 0 ? el.len : static_cast<std::size_t>(n.w);
                std::string f = field(w);
                // A field wider than the element keeps its last characters: A6 over ABCDEF stores
                // CDEF in a four-byte element. A narrower field is handed over whole.
                store_text(el, w >= el.len ? std::string_view(f).substr(w - el.len) : std::string_view(f));
                return 0;
            }
            case 'I': {
                if (!el.integer()) return IOS_FORMAT_TYPE;
                long long v = 0;
                // The limits come from the element, so a number outside its range is refused and
                // nothing is stored.
                int st = edit::read_integer(field(static_cast<std::size_t>(n.w)), blank_zero, int_low(el), int_high(el), v);
                if (st == 0) store_int(el, v);
                return st;
            }
            case 'L': {
                if (!el.integer()) return IOS_FORMAT_TYPE;
                bool v = false;
                int st = edit::read_logical(field(static_cast<std::size_t>(n.w)), v);
                // True is stored as -1, which has all bits set.
                if (st == 0) store_int(el, v ? -1 : 0);
                return st;
            }
            default: {
                if (!el.real()) return IOS_FORMAT_TYPE;
                double v = 0;
                int d = n.d < 0 ? 0 : n.d;
                int st = edit::read_real(field(static_cast<std::size_t>(n.w)), d, scale, blank_zero, el.kind == Item::Kind::Real4, v);
                // On overflow or underflow the infinity or zero is stored as well, so the caller
                // can read on and report the status later.
                if (st == 0 || st == IOS_FLOAT_RANGE) store_real(el, v);
                return st;
            }
        }
    }

private:
    // Only a reference, so the caller's source must outlive the reader.
    const RecordSource& next_;
    std::string rec_;
    std::size_t pos_ = 0;
};

}  // namespace

int format_write_records(std::string_view fmt, Items items, std::vector<std::string>& records,
                         std::vector<bool>* overflowed) {
    Node root;
    // The whole format is parsed first, so a syntax error found here leaves records untouched.
    if (int st = FormatParser(fmt).parse(root)) return st;
    FormatWalker walker(root);
    RecordWriter out(records, overflowed);
    const Node* data = nullptr;
    int st = for_each_element(items, [&](const Element& el) {
        // With an item waiting, next returns 0 only at a data descriptor, so data is not null in
        // the edit below.
        if (int s = walker.next(true, out, data)) return s;
        return out.edit(*data, el);
    });
    if (st) return st;
    // Lets literals and slashes after the last item take effect.
    if ((st = walker.next(false, out, data))) return st;
    // The record in progress stays in the writer until now, and even an empty item list yields
    // one. After an error records keeps those finished earlier, without this one.
    out.finish();
    return 0;
}

int format_read_records(std::string_view fmt, Items items, const RecordSource& next) {
    Node root;
    if (int st = FormatParser(fmt).parse(root)) return st;
    FormatWalker walker(root);
    RecordReader in(next);
    // The first record is fetched before any item is looked at, so an empty list consumes one too.
    if (int st = in.next_record()) return st;
    const Node* data = nullptr;
    int range = 0;  // an overflow or underflow is reported once the whole list is read
    int st = for_each_element(items, [&](const Element& el) {
        if (int s = walker.next(true, in, data)) return s;
        int s = in.edit(*data, el);
        if (s == IOS_FLOAT_RANGE) {
            range = s;
            // Cleared so that the remaining items are still read. Another error later in the list
            // takes precedence over the one kept in range.
            s = 0;
        }
        return s;
    });
    if (st) return st;
    // A trailing slash counts on input as well: (I5/) fetches one more record after the number.
    if ((st = walker.next(false, in, data))) return st;
    return range;
}

int format_records(std::string_view fmt, Items items, std::vector<std::string>& records) {
    return format_write_records(fmt, items, records);
}

// Both vectors are appended to, so they must have equal lengths on entry for a flag and its record
// to share an index.
int format_records(std::string_view fmt, Items items, std::vector<std::string>& records,
                   std::vector<bool>& overflowed) {
    return format_write_records(fmt, items, records, &overflowed);
}

}  // namespace fio
