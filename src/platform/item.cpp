/*
 * Finds where element k of a transfer item starts, counting k from 0 in steps of the element size
 * its kind gives.
 */
#include "platform/fortran_io.hpp"

namespace fio {

const void* Item::element(std::size_t k) const {
    const char* base = static_cast<const char*>(ptr_);
    switch (kind_) {
        case Kind::Int32:
        case Kind::Logical: return base + k * sizeof(int);
        case Kind::Int64: return base + k * sizeof(long long);
        case Kind::Real4: return base + k * sizeof(float);
        case Kind::Real8: return base + k * sizeof(double);
        // With len_ 8, element 3 starts at byte 24.
        case Kind::Text: return base + k * len_;
    }
    return base;
}

}  // namespace fio
