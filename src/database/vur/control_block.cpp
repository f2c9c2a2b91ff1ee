// Control block of the data handling system: defaults, IDHS00, version and start state.
#include "database/vur/control_block.hpp"

#include <array>
#include <string>

#include "platform/fortran_io.hpp"
#include "runtime/text_field.hpp"

// Holds the named parameters of the data handling system, their start values and the version text.
// IDHS00 looks a name up in the PARAMETERS table, whose rows carry accessor functions returning
// references into SAFE, VUR_BUFFER_PARAMETERS or IDHS00_KEPT, so a get or a set works directly on
// those global blocks. A set passes through set_parameter, which stores by the row's Kind and then
// reports on unit SAFE.IW. SAFE.IPSWAL of 3 or more adds the traced lines. The version routines
// stand apart from this and build their text from constants.
void VurBufferParametersBlock::reset() {
    // The named members are references into W, so this must come before the assignments below; run
    // later it would wipe the defaults again.
    W.fill(0);
    NWS = 64;
    DIRTRA = 16000;
    LENEXT = 0;
    NBYIN = 8;
    NIPRL = 1;
    LMASY = 0;
    LASY = 0;
    // Logical true is stored as -1, so zeroing starts switched on, with the 0 of IZERO as its
    // value.
    LZERO = -1;
    IZERO = 0;
}

// The file catalogue appends this count to scratch file names when bit 0 of the flags is set,
// which keeps the names of successive starts apart.
void COUNT_LIBRARY_START() { ++LIBRARY_START_STATE.count; }
int LIBRARY_START_COUNT() { return LIBRARY_START_STATE.count; }
int LIBRARY_START_FLAGS() { return LIBRARY_START_STATE.flags; }
void SET_LIBRARY_START_FLAGS(int flags) { LIBRARY_START_STATE.flags = flags; }

void RESET_DATA_HANDLING_BLOCKS() {
    SAFE.reset();
    VUR_BUFFER_PARAMETERS.reset();
    // These two blocks hold plain values and can be replaced whole. VUR_BUFFER_PARAMETERS has
    // reference members bound to its own W and no assignment, hence its reset in place.
    IDHS00_KEPT = Idhs00KeptBlock{};
    LIBRARY_START_STATE = LibraryStartStateBlock{};
}

namespace {

// How a parameter is stored and what setting it prints.
enum class Kind {
    Plain,      // integer word
    Switch,     // logical word: 0 sets false, 1 true, others nothing
    Zeroing,    // LZERO: as Switch, and prints what it set
    Extension,  // LENEXT: also keeps the size in GB
    BufferArea, // LENGT: bounded by the room of the block
};
// Traced prints only while SAFE.IPSWAL is at least 3. Switch, Zeroing and Extension return from
// set_parameter before this setting is looked at.
enum class Print { Never, Always, Traced };

// One row of the name table. A row with settable false can be read with IOP 2 but is refused with
// IOP 1.
struct Parameter {
    const char* name;
    bool settable;
    Kind kind;
    Print print;
    const char* format;  // line printed on IW after a set (value as the one item)
    // The accessor returns a reference, so one function serves both the get and the set.
    int32_t& (*word)();
};

int32_t& w_ierr() { return SAFE.IERR; }
int32_t& w_iw() { return SAFE.IW; }
int32_t& w_maxsub() { return SAFE.MAXSUB; }
int32_t& w_nwork() { return SAFE.NWORK; }
int32_t& w_niwork() { return SAFE.NIWORK; }
// Makes an accessor for a word of SAFE reached by its index, in the plain function form that
// Parameter::word needs.
template <long I> int32_t& w_safe() { return SAFE(I); }
int32_t& w_lengt() { return SAFE.LENGT; }
int32_t& w_nwr() { return SAFE.NWR; }
int32_t& w_ncda() { return SAFE.NCDA; }
int32_t& w_nws() { return VUR_BUFFER_PARAMETERS.NWS; }
int32_t& w_niprl() { return VUR_BUFFER_PARAMETERS.NIPRL; }
int32_t& w_lenext() { return VUR_BUFFER_PARAMETERS.LENEXT; }
int32_t& w_nbyin() { return VUR_BUFFER_PARAMETERS.NBYIN; }
int32_t& w_lmasy() { return VUR_BUFFER_PARAMETERS.LMASY; }
int32_t& w_lasy() { return VUR_BUFFER_PARAMETERS.LASY; }
int32_t& w_lzero() { return VUR_BUFFER_PARAMETERS.LZERO; }
int32_t& w_izero() { return VUR_BUFFER_PARAMETERS.IZERO; }
int32_t& w_dirtra() { return VUR_BUFFER_PARAMETERS.DIRTRA; }
int32_t& w_fsave() { return IDHS00_KEPT.FSAVE; }
int32_t& w_mema() { return IDHS00_KEPT.MEMA; }
int32_t& w_memh() { return IDHS00_KEPT.MEMH; }
int32_t& w_memr() { return IDHS00_KEPT.MEMR; }
int32_t& w_memp() { return IDHS00_KEPT.MEMP; }
int32_t& w_memv() { return IDHS00_KEPT.MEMV; }

// In the order of the search; get-only names stand where the get search meets them.
const Parameter PARAMETERS[] = {
    {"IERR", true, Kind::Plain, Print::Always, "(5X,'Error Flag:        IERR =',I3)", w_ierr},
    {"IW", true, Kind::Plain, Print::Always, "(5X,'Print unit:        IW     =',I6)", w_iw},
    {"MAXSUB", true, Kind::Plain, Print::Always, "(5X,'Submatrix size:    MAXSUB =',I6)", w_maxsub},
    {"NWORK", true, Kind::Plain, Print::Always, "(5X,'Real work area:    NWORK  =',I8)", w_nwork},
    {"NIWORK", true, Kind::Plain, Print::Always, "(5X,'Integer work area: NIWORK =',I8)", w_niwork},
    {"IPSW01", true, Kind::Plain, Print::Never, "", w_safe<11>},
    {"IPSW02", true, Kind::Plain, Print::Never, "", w_safe<12>},
    {"IPSW03", true, Kind::Plain, Print::Never, "", w_safe<13>},
    {"IPSW04", true, Kind::Plain, Print::Never, "", w_safe<14>},
    {"IPSW05", true, Kind::Plain, Print::Never, "", w_safe<15>},
    {"IPSW06", true, Kind::Plain, Print::Never, "", w_safe<16>},
    {"IPSW07", true, Kind::Plain, Print::Never, "", w_safe<17>},
    {"IPSW08", true, Kind::Plain, Print::Never, "", w_safe<18>},
    {"IPSW09", true, Kind::Plain, Print::Never, "", w_safe<19>},
    {"IPSWCD", true, Kind::Plain, Print::Never, "", w_safe<20>},
    {"IPSWMD", true, Kind::Plain, Print::Never, "", w_safe<21>},
    {"IPSWAL", true, Kind::Plain, Print::Never, "", w_safe<22>},
    {"IPSWSA", true, Kind::Plain, Print::Never, "", w_safe<23>},
    {"LENGT", true, Kind::BufferArea, Print::Always, "(5X,'Buffer area:       LENGT  =',I12)", w_lengt},
    {"NWR", true, Kind::Plain, Print::Traced, "(5X,'Buffer size:       NWR    =',I6)", w_nwr},
    {"NMDF", false, Kind::Plain, Print::Never, "", w_safe<SafeBlock::W_MD_OPENED>},
    {"NSF", false, Kind::Plain, Print::Never, "", w_safe<SafeBlock::W_SF_OPENED>},
    {"NCDF", false, Kind::Plain, Print::Never, "", w_safe<64>},
    {"NCDA", false, Kind::Plain, Print::Never, "", w_ncda},
    {"NWS", true, Kind::Plain, Print::Never, "", w_nws},
    {"NIPRL", true, Kind::Plain, Print::Never, "", w_niprl},
    {"LENEXT", true, Kind::Extension, Print::Traced,
     "(5X,'Extended buffer:   LENEXT =',I12,' Numbers',F8.2,' GB')", w_lenext},
    {"NBYIN", true, Kind::Plain, Print::Never, "", w_nbyin},
    {"LMASY", true, Kind::Switch, Print::Never, "", w_lmasy},
    {"LASY", true, Kind::Switch, Print::Never, "", w_lasy},
    {"LZERO", true, Kind::Zeroing, Print::Always, "", w_lzero},
    {"IZERO", true, Kind::Plain, Print::Never, "", w_izero},
    {"DIRTRA", true, Kind::Plain, Print::Always, "(5X,'Direct transfer:   IDRTRA =',I6)", w_dirtra},
    {"FSAVE", true, Kind::Plain, Print::Never, "", w_fsave},
    {"MEMA", true, Kind::Plain, Print::Never, "", w_mema},
    {"MEMH", true, Kind::Plain, Print::Never, "", w_memh},
    {"MEMR", true, Kind::Plain, Print::Never, "", w_memr},
    {"MEMP", true, Kind::Plain, Print::Never, "", w_memp},
    {"MEMV", true, Kind::Plain, Print::Never, "", w_memv},
};

// Linear search, first match wins. The result points into the static table and stays valid; null
// means the name is not in it.
const Parameter* find_parameter(std::string_view name) {
    for (const auto& p : PARAMETERS)
        if (tuvel::ftext_equal(name, p.name)) return &p;
    return nullptr;
}

// Prints only: IERR is not set, and IDHS00 then returns with IPAR unchanged.
void error_return(std::string_view message, std::string_view name) {
    const int iw = SAFE.IW;
    fio::write(iw, "(/5X,A,A)", message, name);
    fio::write(iw, "(/)");
    fio::write(iw, "(A)", " *** ERROR return from IDHS00 ***");
}

void set_parameter(const Parameter& p, int IPAR) {
    // Bound to the live word, so each store below takes effect at once for the other users of the
    // block.
    int32_t& word = p.word();
    switch (p.kind) {
    case Kind::Plain:
        word = IPAR;
        break;
    case Kind::Switch:
        // Values other than 0 and 1 leave the switch as it was. Truth is stored as -1 and turned
        // back to 1 by the get in IDHS00.
        if (IPAR == 0) word = 0;
        if (IPAR == 1) word = -1;
        return;
    case Kind::Zeroing:
        if (IPAR == 0) {
            word = 0;
            fio::write_fmt(SAFE.IW, "(5X,'Files Not cleared: LZERO  =',L8)", {fio::Item::logical(word)});
        } else if (IPAR == 1) {
            word = -1;
            // Switching zeroing on reports the fill value IZERO rather than the switch, so set
            // IZERO first if the line is to show the new value.
            fio::write(SAFE.IW, "(5X,'Zeroing of files:  IZERO  =',I6)", VUR_BUFFER_PARAMETERS.IZERO);
        }
        return;
    case Kind::Extension:
        word = IPAR;
        // The factor is 2^-27, which gives GB for words of 8 bytes: 268435456 words become 2.00.
        // NBYIN does not enter the figure.
        IDHS00_KEPT.LENEXT_GB = static_cast<float>(IPAR) * (1.0f / 134217728.0f);
        if (SAFE.IPSWAL >= 3) fio::write(SAFE.IW, p.format, word, IDHS00_KEPT.LENEXT_GB);
        return;
    case Kind::BufferArea:
        // The block has room for BUFFER_WORDS words of buffer area and no more.
        if (IPAR > SafeBlock::BUFFER_WORDS) {
            fio::write(SAFE.IW, "(A,I0)", " *** ERROR: BUFFER_AREA exceeds its limit of ",
                       static_cast<int>(SafeBlock::BUFFER_WORDS));
            // A refused size leaves the previous LENGT in force.
            return;
        }
        word = IPAR;
        break;
    }
    // Runs after the store, so a change of IW is already reported on the new unit: setting it from
    // 6 to 20 prints the line on unit 20.
    if (p.print == Print::Always || (p.print == Print::Traced && SAFE.IPSWAL >= 3))
        fio::write(SAFE.IW, p.format, word);
}

}  // namespace

void IDHS00(std::string_view CPAR, int& IPAR, int IOP) {
    if (SAFE.IPSWAL >= 3)
        fio::write(SAFE.IW, "(/5X,'Entering IDHS00: CPAR=',A,' IPAR=',I10,' IOP=',I4)", CPAR, IPAR, IOP);

    if (IOP == 1 || IOP == 2) {
        const Parameter* p = find_parameter(CPAR);
        // An unknown name fails for both options, a get-only name such as NCDA only for the set.
        if (p == nullptr || (IOP == 1 && !p->settable)) {
            // Other names of the print-switch family are passed over in silence.
            if (p == nullptr && CPAR.substr(0, 4) == "IPSW") return;
            // With IOP 1 an unknown name and a get-only name give the same message.
            error_return(IOP == 1 ? "Not allowed to change parameter: " : "Parameter name not recognized :", CPAR);
            return;
        }
        if (IOP == 1) {
            set_parameter(*p, IPAR);
        } else {
            const int32_t value = p->word();
            // Logical words are returned as 0 or 1, so a set of 1, stored as -1, reads back as 1.
            // Other kinds return the word unchanged.
            IPAR = (p->kind == Kind::Switch || p->kind == Kind::Zeroing) ? (value != 0 ? 1 : 0) : value;
        }
    } else {
        fio::write(SAFE.IW, "(/5X,'Option value not recognized :',I10)", IOP);
    }

    // An unrecognized IOP still reaches this line, while the name errors above return before it.
    if (SAFE.IPSWAL >= 3)
        fio::write(SAFE.IW, "(5X,'Leaving IDHS00: CPAR=',A,' IPAR=',I10,' IOP=',I4)", CPAR, IPAR, IOP);
}

namespace {
constexpr std::string_view VERSION_NAME = "VUDUDEZ";
constexpr std::string_view VERSION_TITLE = "General Finite Element Library";
constexpr std::string_view VERSION_NUMBER = "8.4-02";
constexpr std::string_view VERSION_DATE = "17-OCT-2023";  // build date of this library
}  // namespace

// Each field is filled to the length of the span passed in, so the caller's sizes decide the
// padding.
void VUR_VERSION_RECORD(std::span<char> NAME, std::span<char> TITLE, std::span<char> VERSION,
                        std::span<char> BLANK1, std::span<char> BLANK2, std::span<char> DATE) {
    tuvel::put_field(NAME, VERSION_NAME);
    tuvel::put_field(TITLE, VERSION_TITLE);
    tuvel::put_field(VERSION, VERSION_NUMBER);
    tuvel::put_field(BLANK1, "");
    tuvel::put_field(BLANK2, "");
    tuvel::put_field(DATE, VERSION_DATE);
}

void VUR_VERSION_TEXT(std::span<char> TEXT) {
    // These sizes are the field lengths of the version record; the text below depends on those of
    // version and date.
    std::array<char, 7> name{}, version{};
    std::array<char, 100> title{}, blank2{};
    std::array<char, 50> blank1{};
    std::array<char, 11> date{};
    VUR_VERSION_RECORD(name, title, version, blank1, blank2, date);
    // The single-precision build of the library is named VERUROR.
    const bool single = tuvel::field_view(name) == "VERUROR";
    std::string text = "TEBRIX ";
    // The whole 7-character field is appended, padding included: "8.4-02" gives "TEBRIX 8.4-02
    // /17-OCT-2023/DP", with a blank before the slash.
    text.append(version.data(), version.size());
    text += '/';
    text.append(date.data(), date.size());
    text += single ? "/SP" : "/DP";
    tuvel::put_field(TEXT, text);
}
