// Stand-in until the real routines arrive: a card writer of the name, a blank and the values, and
// no listing summary.
#include "output/admin_cards.hpp"

#include <algorithm>
#include <string>

#include "platform/fortran_io.hpp"

namespace tuvel {

void WRITE_ADM_CARD(TextIn name, std::span<const float> values, const int& count, const int& unit,
                    const int& /*LOADFS*/) {
    const std::size_t n = std::min(values.size(), static_cast<std::size_t>(std::max(count, 0)));
    std::string text(name.view().substr(0, std::min<std::size_t>(4, name.size())));
    text.resize(4, ' ');
    for (std::size_t i = 0; i < n; ++i) {
        std::string v;
        fio::write_internal(v, 16, "(1P,G16.7)", {values[i]});
        text += v;
    }
    fio::write(unit, "(A)", text);
}

void PRINT_ADM_SUMMARY(TextIn, std::span<const float>, const int&, const int&) {}

}  // namespace tuvel
