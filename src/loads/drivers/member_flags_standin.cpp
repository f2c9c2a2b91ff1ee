// Stand-ins until the member flags, section data and rotation arrive: the flags take the values of
// a member that no card names (loaded, not flooded), the section data stays empty, the rotation
// is left as it is. Every status is left unchanged.
#include "loads/drivers/hydro_section_data.hpp"
#include "loads/drivers/member_flags.hpp"
#include "loads/drivers/member_rotation.hpp"
#include "loads/drivers/member_state.hpp"

namespace tuvel {

void MFLG84(int&) {
    MemberStateBlock& m = MEMBER_STATE;
    m.NOLOAD = 0;
    m.MEMBER_ACTIVE = -1;
    m.MUD_PLANE_MEMBER = 0;
    m.IFLOO = 0;
    m.IOVLP = -1;
    m.ISPEC = 0;
    m.BUOA_INDEX = 0;
}

void GETCON(const int&, int& status) {
    HYDRO_SECTION_DATA = HydroSectionDataBlock{};
    status = 0;
}

void MROT84(int&) {}

}  // namespace tuvel
