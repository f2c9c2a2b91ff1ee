#pragma once
// Text arguments of the run-time routines.
//
// The routines take blank-padded fixed-length texts whose length travels with them. `TextIn` is a
// text the routine only reads (a literal, a string or a fixed text); `TextField` is a caller's
// field the routine writes into, never past its length; `TextList` is n lines of text (an array
// of fixed texts, strings or literals). All three only refer to the caller's storage.
#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/table.hpp"

namespace tuvel {

class TextIn {
public:
    TextIn(std::string_view s) : v_(s) {}
    TextIn(const char* s) : v_(s ? std::string_view(s) : std::string_view()) {}
    TextIn(const std::string& s) : v_(s) {}
    template <std::size_t N>
    TextIn(const FText<N>& t) : v_(t.view()) {}

    std::string_view view() const { return v_; }
    std::size_t size() const { return v_.size(); }
    char operator[](std::size_t i) const { return v_[i]; }
    // The text without trailing blanks.
    std::string_view trimmed() const {
        std::size_t n = v_.size();
        while (n > 0 && v_[n - 1] == ' ') --n;
        return v_.substr(0, n);
    }

private:
    std::string_view v_;
};

class TextField {
public:
    TextField(char* p, std::size_t n) : p_(p), n_(n) {}
    TextField(std::span<char> s) : p_(s.data()), n_(s.size()) {}
    // A string is a field of its present length.
    TextField(std::string& s) : p_(s.data()), n_(s.size()) {}
    template <std::size_t N>
    TextField(FText<N>& t) : p_(t.data()), n_(N) {}

    std::size_t size() const { return n_; }
    char* data() const { return p_; }
    char& operator[](std::size_t i) const { return p_[i]; }
    std::string_view view() const { return std::string_view(p_, n_); }
    void fill(char c) const {
        for (std::size_t i = 0; i < n_; ++i) p_[i] = c;
    }
    // Copy s in, cut to the field or padded with blanks.
    void assign(std::string_view s) const {
        std::size_t i = 0;
        for (; i < n_ && i < s.size(); ++i) p_[i] = s[i];
        for (; i < n_; ++i) p_[i] = ' ';
    }

private:
    char* p_;
    std::size_t n_;
};

// A text argument that a routine reads or writes by its mode (PUT or GET): a literal or a const
// text can only be read; a routine asked to write into one leaves it alone.
class TextInOut {
public:
    TextInOut(const char* s) : TextInOut(std::string_view(s ? s : "")) {}
    TextInOut(std::string_view s) : p_(const_cast<char*>(s.data())), n_(s.size()), writable_(false) {}
    TextInOut(const std::string& s) : TextInOut(std::string_view(s)) {}
    TextInOut(std::string& s) : p_(s.data()), n_(s.size()), writable_(true) {}
    template <std::size_t N>
    TextInOut(const FText<N>& t) : p_(const_cast<char*>(t.data())), n_(N), writable_(false) {}
    template <std::size_t N>
    TextInOut(FText<N>& t) : p_(t.data()), n_(N), writable_(true) {}
    TextInOut(TextField f) : p_(f.data()), n_(f.size()), writable_(true) {}

    std::string_view view() const { return std::string_view(p_, n_); }
    std::size_t size() const { return n_; }
    bool writable() const { return writable_; }
    // Copy s in, cut or blank-padded; nothing for a read-only text.
    void assign(std::string_view s) const {
        if (writable_) TextField(p_, n_).assign(s);
    }

private:
    char* p_;
    std::size_t n_;
    bool writable_;
};

// Several writable fields of one length: an array of fixed texts or of strings.
class TextFields {
public:
    template <std::size_t N>
    TextFields(std::span<FText<N>> f) { add(f); }
    template <std::size_t N>
    TextFields(std::vector<FText<N>>& f) { add(std::span<FText<N>>(f)); }
    template <std::size_t N, std::size_t M>
    TextFields(std::array<FText<N>, M>& f) { add(std::span<FText<N>>(f)); }
    template <std::size_t N, std::size_t M>
    TextFields(Table1<FText<N>, M>& f) { add(std::span<FText<N>>(f.v)); }
    TextFields(std::vector<std::string>& f) {
        for (auto& s : f) v_.emplace_back(s);
    }

    std::size_t size() const { return v_.size(); }
    // Field i, counted from 1.
    TextField operator()(std::size_t i) const { return v_.at(i - 1); }

private:
    template <std::size_t N>
    void add(std::span<FText<N>> f) {
        for (auto& t : f) v_.emplace_back(t);
    }
    std::vector<TextField> v_;
};

class TextList {
public:
    TextList(std::initializer_list<std::string_view> lines) : v_(lines) {}
    TextList(std::span<const std::string_view> lines) : v_(lines.begin(), lines.end()) {}
    TextList(const std::vector<std::string>& lines) : v_(lines.begin(), lines.end()) {}
    template <std::size_t N>
    TextList(std::span<const FText<N>> lines) { add(lines); }
    template <std::size_t N>
    TextList(const std::vector<FText<N>>& lines) { add(std::span<const FText<N>>(lines)); }
    template <std::size_t N, std::size_t M>
    TextList(const std::array<FText<N>, M>& lines) { add(std::span<const FText<N>>(lines)); }
    template <std::size_t N, std::size_t M>
    TextList(const Table1<FText<N>, M>& lines) { add(std::span<const FText<N>>(lines.v)); }

    std::size_t size() const { return v_.size(); }
    // Line i, counted from 1.
    std::string_view operator()(std::size_t i) const { return v_.at(i - 1); }

private:
    template <std::size_t N>
    void add(std::span<const FText<N>> lines) {
        for (const auto& t : lines) v_.push_back(t.view());
    }
    std::vector<std::string_view> v_;
};

}  // namespace tuvel
