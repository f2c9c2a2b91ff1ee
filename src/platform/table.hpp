#pragma once
// 1-based, bounds-checked tables and blank-padded fixed-length texts.
//
// The routines count from 1 (columns, slots, words, options); these small types let the code index
// tables with the same numbers the cards and records use. An index outside the table is a
// programming error: it is reported on standard error and the process aborts, never reads or
// writes past the table. Counts that come from files, cards or callers are checked by the
// routines themselves before they index (with their own messages).
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace tuvel {

[[noreturn]] inline void table_index_fault(const char* what, long index, long limit) {
    std::fprintf(stderr, " *** INTERNAL ERROR: %s index %ld outside 1..%ld\n", what, index, limit);
    std::abort();
}

template <class T, std::size_t N>
struct Table1 {
    std::array<T, N> v{};

    T& operator()(long i) {
        if (i < 1 || i > static_cast<long>(N)) table_index_fault("Table1", i, static_cast<long>(N));
        return v[static_cast<std::size_t>(i - 1)];
    }
    const T& operator()(long i) const {
        if (i < 1 || i > static_cast<long>(N)) table_index_fault("Table1", i, static_cast<long>(N));
        return v[static_cast<std::size_t>(i - 1)];
    }
    static constexpr long size() { return static_cast<long>(N); }
    void fill(const T& x) { v.fill(x); }
    T* data() { return v.data(); }
    const T* data() const { return v.data(); }
    auto begin() { return v.begin(); }
    auto end() { return v.end(); }
    auto begin() const { return v.begin(); }
    auto end() const { return v.end(); }
};

// Column-major like the records it mirrors: (i, j) with i the fast index.
template <class T, std::size_t R, std::size_t C>
struct Table2 {
    std::array<T, R * C> v{};

    T& operator()(long i, long j) { return v[offset(i, j)]; }
    const T& operator()(long i, long j) const { return v[offset(i, j)]; }
    static constexpr long rows() { return static_cast<long>(R); }
    static constexpr long cols() { return static_cast<long>(C); }
    void fill(const T& x) { v.fill(x); }
    T* data() { return v.data(); }
    const T* data() const { return v.data(); }

private:
    static std::size_t offset(long i, long j) {
        if (i < 1 || i > static_cast<long>(R)) table_index_fault("Table2 row", i, static_cast<long>(R));
        if (j < 1 || j > static_cast<long>(C)) table_index_fault("Table2 column", j, static_cast<long>(C));
        return static_cast<std::size_t>(i - 1) + static_cast<std::size_t>(j - 1) * R;
    }
};

// Text of fixed length N, padded with blanks. Comparison ignores trailing blanks, as Fortran does.
template <std::size_t N>
struct FText {
    std::array<char, N> c;

    FText() { c.fill(' '); }
    FText(std::string_view s) { assign(s); }
    FText(const char* s) { assign(s ? std::string_view(s) : std::string_view()); }

    void assign(std::string_view s) {
        c.fill(' ');
        std::copy_n(s.begin(), std::min(s.size(), N), c.begin());
    }
    FText& operator=(std::string_view s) { assign(s); return *this; }
    FText& operator=(const char* s) { assign(s ? std::string_view(s) : std::string_view()); return *this; }
    FText& operator=(const std::string& s) { assign(s); return *this; }

    static constexpr std::size_t length() { return N; }
    std::string_view view() const { return std::string_view(c.data(), N); }
    std::string str() const { return std::string(c.data(), N); }
    // Text without trailing blanks.
    std::string trimmed() const {
        std::size_t n = N;
        while (n > 0 && c[n - 1] == ' ') --n;
        return std::string(c.data(), n);
    }
    char* data() { return c.data(); }
    const char* data() const { return c.data(); }
    char& operator()(long i) {
        if (i < 1 || i > static_cast<long>(N)) table_index_fault("FText", i, static_cast<long>(N));
        return c[static_cast<std::size_t>(i - 1)];
    }
};

// Fortran comparison of texts: the shorter is taken as padded with blanks.
inline bool ftext_equal(std::string_view a, std::string_view b) {
    const std::size_t n = std::max(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
        const char x = i < a.size() ? a[i] : ' ';
        const char y = i < b.size() ? b[i] : ' ';
        if (x != y) return false;
    }
    return true;
}

template <std::size_t N, std::size_t M>
bool operator==(const FText<N>& a, const FText<M>& b) { return ftext_equal(a.view(), b.view()); }
template <std::size_t N>
bool operator==(const FText<N>& a, std::string_view b) { return ftext_equal(a.view(), b); }

}  // namespace tuvel
