#pragma once
// Member segmentation settings of the MSEG card, as the member load integration reads them.

namespace tuvel {

struct MsegSettingsBlock {
    float SEG = 1.0f;            // global segmentation coefficient (MSEG value 1)
    int AUTO_SEGMENTATION = 0;   // logical: automatic segmentation on (MSEG value 2 > 0)
    int MAX_SEGMENTS = 20;       // maximum number of segments of a member
    int VALUE5_FLAG = -1;        // logical: MSEG value 5 not positive
    int VALUE6_FLAG = 0;         // logical: MSEG value 6 not positive
    float FACTOR = 1.0f;         // MSEG value 7 when positive
    int GIVEN = 0;               // logical: the automatic-segmentation settings were given
};

inline MsegSettingsBlock MSEG_SETTINGS;

}  // namespace tuvel
