/*
 * Flattens a transfer list into single elements, so that scalars and arrays take the same path.
 * The walk goes through the items in order and hands a callback one typed pointer at a time into
 * the caller's own storage. The callback reads the value through the accessors or changes it
 * through the store functions, so on input that storage must be writable.
 */
#pragma once
// The elements of a transfer list, one at a time, for the format engine.
#include <algorithm>
#include <cstring>
#include <limits>
#include <string_view>

#include "platform/fortran_io.hpp"

namespace fio::detail {

// One element of a transfer list.
struct Element {
    Item::Kind kind;
    void* p;
    std::size_t len;  // text length; bytes of the value for A editing of a non-text

    bool integer() const { return kind == Item::Kind::Int32 || kind == Item::Kind::Int64 || kind == Item::Kind::Logical; }
    bool real() const { return kind == Item::Kind::Real4 || kind == Item::Kind::Real8; }
    // Every kind but Int64 is read as an int, which suits Logical; check integer() first, since a
    // real or text would be misread.
    long long int_value() const { return kind == Item::Kind::Int64 ? *static_cast<const long long*>(p) : *static_cast<const int*>(p); }
    double real_value() const { return kind == Item::Kind::Real4 ? *static_cast<const float*>(p) : *static_cast<const double*>(p); }
    std::string_view bytes() const { return {static_cast<const char*>(p), len}; }
};

// A non-zero result from f stops the walk and is returned; elements stored before it keep their
// new values.
template <class F>
int for_each_element(Items items, F&& f) {
    for (const Item& it : items) {
        for (std::size_t k = 0; k < it.count(); ++k) {
            std::size_t len = it.text_length();
            switch (it.kind()) {
                case Item::Kind::Int32:
                case Item::Kind::Logical: len = sizeof(int); break;
                case Item::Kind::Int64: len = sizeof(long long); break;
                case Item::Kind::Real4: len = sizeof(float); break;
                case Item::Kind::Real8: len = sizeof(double); break;
                case Item::Kind::Text: break;
            }
            int st = f(Element{it.kind(), it.writable_element(k), len});
            if (st) return st;
        }
    }
    return 0;
}

inline bool is_true(const Element& el) { return el.int_value() != 0; }

// The narrowing to int is unchecked, so v must already lie within int_low and int_high.
inline void store_int(const Element& el, long long v) {
    if (el.kind == Item::Kind::Int64) *static_cast<long long*>(el.p) = v;
    else *static_cast<int*>(el.p) = static_cast<int>(v);
}

inline void store_real(const Element& el, double v) {
    if (el.kind == Item::Kind::Real4) *static_cast<float*>(el.p) = static_cast<float>(v);
    else *static_cast<double*>(el.p) = v;
}

// With len 5, "AB" is stored with three blanks after it and "ABCDEFG" as "ABCDE"; no terminator is
// added.
inline void store_text(const Element& el, std::string_view s) {
    char* p = static_cast<char*>(el.p);
    std::size_t n = std::min(s.size(), el.len);
    std::memcpy(p, s.data(), n);
    std::memset(p + n, ' ', el.len - n);
}

inline long long int_low(const Element& el) {
    return el.kind == Item::Kind::Int64 ? std::numeric_limits<long long>::min() : std::numeric_limits<int>::min();
}
inline long long int_high(const Element& el) {
    return el.kind == Item::Kind::Int64 ? std::numeric_limits<long long>::max() : std::numeric_limits<int>::max();
}

}  // namespace fio::detail
