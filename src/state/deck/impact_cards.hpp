#pragma once
// Cards of the breaking-wave impact loads: impact sea state (IMPT), ramp-up (IMPR), time shift
// (IMPS), coefficient and print flag per member range (CIMP), curling-factor width (CRLS) and
// curling factor against member inclination (CRLI), as the card input stores them.
#include <vector>

#include "platform/table.hpp"

namespace tuvel {

inline constexpr int MAX_CIMP_CARDS = 20000;
inline constexpr int MAX_CRLI_CARDS = 200;

// One CIMP card: 16 words of 4 bytes.
struct CimpRow {
    int FIRST = 0;          // first member external number
    int LAST = 0;           // last member external number
    int STEP = 0;
    int WORD4 = 0;          // value 4 rounded (1 when 0)
    int WORD5 = 0;          // value 5 rounded (1 when 0)
    int SET_FLAG = 0;       // -1 when the range is given by a set name
    FText<32> SET_NAME;     // words 7 to 14: the set name
    float COEFFICIENT = 0;  // impact force coefficient
    int PRINT_FLAG = 0;     // member print flag
};
static_assert(sizeof(CimpRow) == 64);

struct ImpactCardsBlock {
    int NIMPT = 0;
    int IMPT_ID = 0;
    int IMPT_CARD = 0;          // number of the IMPT card (its count)
    float ALPHA = 0.0f;         // degrees
    int BWHP = 0;
    float TSTEP = 0.0f;         // 0: the LOASIM time step
    int NIMPR = 0;
    float RAMPDUR = 0.0f;
    int IMPR_FLAG = 0;
    int NIMPS = 0;
    float SPAR = 0.0f;
    int IMPS_FLAG = 0;
    int NCIMP = 0;
    std::vector<CimpRow> CIMP = std::vector<CimpRow>(MAX_CIMP_CARDS);   // row k at index k - 1
    int NCRLS = 0;
    float CRLs_xi_b_max = 0.0f;
    float width_par = 0.0f;
    int CRLS_SWITCH = 0;        // logical: a valid CRLS card was given
    int NCRLI = 0;
    Table1<float, MAX_CRLI_CARDS> GAMMA{};    // degrees
    Table1<float, MAX_CRLI_CARDS> CURLTH{};
    float ANGTOL = 0.0f;        // degrees, first card only
    int CRLI_SWITCH = 0;        // logical: a valid CRLI card was given

    CimpRow& cimp(int k) {
        if (k < 1 || k > MAX_CIMP_CARDS) table_index_fault("CIMP", k, MAX_CIMP_CARDS);
        return CIMP[static_cast<std::size_t>(k - 1)];
    }
};

inline ImpactCardsBlock IMPACT_CARDS;

}  // namespace tuvel
