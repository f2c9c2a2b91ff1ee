// Rules shared by the cases of the geometry, hydrodynamic and load cards.
#include "frame/card_case_rules.hpp"

#include "frame/set_name_tables.hpp"

namespace tuvel {

void APPLY_MEMBER_RANGE(Table1<float, 20>& values, bool check_order, int card_number, int& error_status) {
    if (values(3) == 0.0f) values(3) = 1.0f;
    if (values(5) == 0.0f) values(5) = 1.0f;
    if (check_order && values(2) != 0.0f && values(1) > values(2)) {
        MEMBER_RANGE_ERROR(card_number, CARD_INPUT_AREA.KEYWORD, error_status);
    }
}

void STORE_SET_NAME(int kind, int k, const FText<8>& name) {
    SET_NAME_TABLES.name(kind, k) = name.view();
    SET_NAME_TABLES.copy(kind, k) = name;
}

}  // namespace tuvel
