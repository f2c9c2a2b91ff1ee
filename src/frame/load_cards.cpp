// Cases of the load cards and the store of the current tables.
#include "frame/load_cards.hpp"

#include <cmath>
#include <string>

#include "state/deck/card_counts.hpp"
#include "frame/card_interpreter.hpp"
#include "frame/current_profile_table.hpp"
#include "state/run/depth_table.hpp"
#include "frame/impact_cards.hpp"
#include "frame/kinematics_print_cards.hpp"
#include "frame/listing_control.hpp"
#include "state/deck/member_card_counts.hpp"
#include "state/run/run_control.hpp"
#include "frame/sea_card_modules.hpp"
#include "state/deck/seain_card.hpp"
#include "frame/set_name_tables.hpp"
#include "frame/card_cases.hpp"
#include "frame/input_callees.hpp"
#include "state/deck/constrained_wave_card.hpp"
#include "state/deck/mseg_settings.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/listing_messages.hpp"
#include "waves/sea_card_store.hpp"
#include "state/sea/sea_state_lists.hpp"
#include "state/sea/seain_fft_state.hpp"

namespace tuvel {

namespace {

// The row number given to LOAD_CARD is matched against these values, which run from CRNT = 1 to
// KPRP = 36 without gaps. Inserting a name in the middle shifts all later rows, so the numbering
// must stay in step with the callers.
enum LoadCardRow {
    CRNT = 1, DPTH_ROW, MOMT, MPRT, MSEG, SEA, CPRT, SEAS, SPEC, ERG, GRID, FRQ, AMP, LOAS, SEAF,
    KPRT, SEGM, NEWW, OMEG, DENS, SEAO, TANK, WIND, MEMS, WINX, WAVC, SEAI, TSKI, TEST, BISE, IMPT,
    CRLI, CRLS, IMPS, IMPR, KPRP,
};

// Appends values first..last of the card to a list at its running position; values past the
// list's room are dropped.
template <std::size_t N>
void append(Table1<float, N>& list, int& position, const Table1<float, 20>& v, long first, long last) {
    // The position is the index last filled, so it is raised before the store. With room for 200
    // and a position of 198, seven values fill 199 and 200, five are dropped, and the position of
    // 205 is then cut back to 201.
    for (long j = first; j <= last; ++j) {
        position += 1;
        if (position >= 1 && position <= static_cast<long>(N)) list(position) = v(j);
    }
    // The position stays at the room once it is passed, so it never grows without bound.
    if (position > static_cast<int>(N)) position = static_cast<int>(N) + 1;
}

// The first card brings three leading values and each later card seven frequencies. The limit of
// 29 cards thus gives 3 + 28 x 7 = 199 list values, of which 196 are frequencies.
void frq_card(int card_number, int& error_status) {
    FrequencySeaParametersBlock& f = FREQUENCY_SEA_PARAMETERS;
    if (!COUNT_CARD(CARD_COUNTS.FRQ, 29, card_number, error_status)) return;
    const Table1<float, 20>& v = CARD_INPUT_AREA.VALUES;
    if (CARD_COUNTS.FRQ == 1) {
        // The running position starts again at the first card, so the leading values land in
        // places 1 to 3, where the tests below look for them.
        f.FRQ_POSITION = 0;
        append(f.FRQ, f.FRQ_POSITION, v, 1, 3);
        // Value 1 is the number of frequencies. It is tested after the store, so an excessive
        // number is still in the list when the input is marked as failed.
        if (v(1) > 196.0f) {
            ADVANCE_LISTING_LINES(1);
            fio::write(6, "(A)", " *** ERROR : THE USER DEFINED FREQUENCY No.   IS BEYOND THE MAXIMUM LIMIT.");
            error_status = -1;
        }
        return;
    }
    append(f.FRQ, f.FRQ_POSITION, v, 1, 7);
    ADVANCE_LISTING_LINES(1);
    // The third leading value comes from the first card, but the test is made on each later card,
    // so the warning can appear several times. The input is not marked as failed and the
    // frequencies remain stored.
    if (f.FRQ(3) > 0.0f) {
        fio::write(6, "(A/A)", " *** WARNING :USER HAS INPUT NPER/TMIN/TMAX.",
                   "              THE EXTRA FREQUENCIES           DEFINED THROUGH FRQ LINES WILL BE OMITTED.");
    }
    // A position outside the list counts as empty.
    const long position = static_cast<long>(card_int_round(f.FRQ(1))) + 4;
    // The place looked at is the first one past the announced frequencies. With 5 announced,
    // places 1 to 3 hold the leading values and 4 to 8 the frequencies, so a positive value in
    // place 9 means that too many were given.
    if (position >= 1 && position <= FRQ_ROOM && f.FRQ(position) > 0.0f) {
        fio::write(6, "(A/A)", " *** WARNING :USER HAS INPUT MORE FREQUENCIES        THAN DEFINED.",
                   "              THE EXTRA INPUT FREQUENCIES WILL       BE OMITTED.");
    }
}

// OMEG and DENS: the first card gives two leading values, each later card seven more.
void newwave_list(Table1<float, NEWWAVE_LIST_ROOM>& list, int& count, int& position, int card_number, int& error_status) {
    // The count has been raised when this call succeeds, so 1 means the first card. Full use of
    // the 29 cards gives 2 + 28 x 7 = 198 values.
    if (!COUNT_CARD(count, 29, card_number, error_status)) return;
    if (count == 1) {
        position = 0;
        append(list, position, CARD_INPUT_AREA.VALUES, 1, 2);
    } else {
        append(list, position, CARD_INPUT_AREA.VALUES, 1, 7);
    }
}

// Room of the SEAIN values.
constexpr int SEAIN_ROOM = 16;

// Card n starts at place 3n - 2, that is 1, 4, 7 and so on, and brings three values when it
// carries a file name or seven when it does not. The count lives in SEAIN_FFT_STATE, so the place
// depends on all SEAIN cards read before.
void seain_card(int& error_status) {
    SeainCardBlock& s = SEAIN_CARD;
    const int n = SEAIN_FFT_STATE.NSEAIN + 1;
    const long count = CARD_INPUT_AREA.SEAIN_NAME ? 3 : 7;
    const long first = 3L * n - 2;
    // The last place is tested before anything is stored. Card 4 without a name fills 10 to 16 and
    // just fits; card 5 fits with a name (13 to 15) but not without one (13 to 19). A refused card
    // still raises the count.
    if (first + count - 1 > SEAIN_ROOM) {
        // The values would pass the room of the list: the card is refused.
        SEAIN_FFT_STATE.NSEAIN = n;
        runtime::write_limit_error("SEAIN_CARD", SEAIN_ROOM);
        ADVANCE_LISTING_LINES(1);
        error_status = -1;
        return;
    }
    SEAIN_FFT_STATE.NSEAIN = n;
    RUN_CONTROL.LOADFS = 3;
    for (long j = 1; j <= count; ++j) s.VALUES(first + j - 1) = CARD_INPUT_AREA.VALUES(j);
    if (CARD_INPUT_AREA.SEAIN_NAME) {
        // The name from columns 11 to 50, left-adjusted.
        const std::string_view name = CARD_INPUT_AREA.TEXT.view().substr(0, 40);
        // An all-blank field yields no position, which must be caught before substr is called with
        // it; the file name is then empty.
        const std::size_t a = name.find_first_not_of(' ');
        s.FILE_NAME = a == std::string_view::npos ? std::string_view() : name.substr(a);
    }
}

// TEST: the card's four numbers and texts echoed for inspection; nothing is stored.
void test_card(const CardImage& card, int card_number, int& error_status) {
    const FText<40> format("(10X,4F10.0)");
    Table1<float, 4> x{};
    // The four fields are first read in one go as numbers. A failed read is reported with this
    // format and ends the echo before anything is printed.
    if (fio::read_internal(card.view(), format.view(), {std::span<float>(x.data(), 4)}) != 0) {
        CARD_FORMAT_ERROR(format, card_number, error_status);
        return;
    }
    fio::write(6, "(1X,21('-')/(1X,G15.7))", std::span<const float>(x.data(), 4));
    fio::write(6, "(1X,21('-')/A)", " NOTE: THE FOUR FIELDS OF COLUMNS 11 TO 50 AS READ WITH F10.0");
    ADVANCE_LISTING_LINES(7);
    Table1<FText<10>, 4> texts{};
    fio::read_internal(card.view(), "(10X,4A10)",
                       {fio::Item::text(texts(1).data(), 10, 4)});
    Table1<float, 4> y{};
    // The same columns are converted again one by one from their text, so that text and number can
    // be printed side by side. If a field fails, the lines of the earlier fields have already been
    // listed.
    for (long i = 1; i <= 4; ++i) {
        if (fio::read_internal(texts(i).view(), "(F10.0)", {y(i)}) != 0) {
            CARD_FORMAT_ERROR(FText<40>("(F10.0)"), card_number, error_status);
            return;
        }
        fio::write(6, "(1X,A10,' : ',F10.0)", texts(i), y(i));
        ADVANCE_LISTING_LINES(1);
    }
    const Table1<int, 4> whole{};
    fio::write(6, "(//' CHAR : ',4(A10,1X)/' INT  : ',4I11/' REAL : ',4G15.7//)",
               fio::Item::text(texts(1).data(), 10, 4), std::span<const int>(whole.data(), 4),
               std::span<const float>(y.data(), 4));
    ADVANCE_LISTING_LINES(7);
}

}  // namespace

// Each card adds one level to the latest current table or opens a new table. A refusal sets
// error_status to -1 and returns; the caller's value is otherwise left alone, so an earlier error
// is not cleared.
void CURRENT_CARD_STORE(const Table1<float, 20>& values, int card_number, int& error_status) {
    CurrentProfileTableBlock& c = CURRENT_PROFILE_TABLE;
    const float number = values(1);
    // Zero means that the card continues the latest table, which is impossible while no table
    // exists.
    if (c.NTABLES == 0 && number == 0.0f) {
        fio::write(6, "(6X,' *** ERROR CARD NO',I4,' : ZERO IS NOT A ','VALID CURRENT TABLE NUMBER')", card_number);
        ADVANCE_LISTING_LINES(1);
        error_status = -1;
        return;
    }
    // The number is compared with the latest table only. Cards numbered 1, 1, 0 and 2 give two
    // tables, the first with three levels.
    if (c.NTABLES == 0 || (number != 0.0f && number != c.NUMBER(c.NTABLES))) {
        if (c.NTABLES >= MAX_CURRENT_TABLES) {
            fio::write(6, "(6X,' *** ERROR CARD NO',I4,' : ALREADY',I5,' CURRENT TABLES HAVE BEEN INPUT')",
                       card_number, MAX_CURRENT_TABLES);
            ADVANCE_LISTING_LINES(1);
            error_status = -1;
            return;
        }
        c.NTABLES += 1;
        c.NUMBER(c.NTABLES) = number;
        // The option comes from the card that opens the table; value 8 of the continuation cards
        // is not read.
        c.OPTION(c.NTABLES) = values(8);
        c.NLEVELS(c.NTABLES) = 0;
        c.PREVIOUS_Z(c.NTABLES) = -1.0f;
    }
    const int t = c.NTABLES;
    if (c.NLEVELS(t) >= MAX_CURRENT_LEVELS) {
        // The level is neither written nor counted.
        fio::write(6, "(6X,' *** ERROR CARD NO',I4,' : ALREADY  30 VALUES HAVE ','BEEN INPUT IN THIS TABLE')",
                   card_number);
        ADVANCE_LISTING_LINES(1);
        error_status = -1;
        return;
    }
    // Levels count from 1 and index the rows of the table, so the room must have been tested
    // before this step.
    c.NLEVELS(t) += 1;
    const int level = c.NLEVELS(t);
    // The level takes one of three forms: a speed alone when the table option is positive, a speed
    // with a direction in degrees when value 6 is not zero, or else the components of values 2 to
    // 4.
    if (c.OPTION(t) > 0.0f) {
        c.SPEED(level, t) = values(6);
    } else if (values(6) != 0.0f) {
        // The direction is turned into radians and split into horizontal components: a speed of 2
        // at 30 degrees gives VX = 1.732 and VY = 1.0, with VZ set to zero.
        const double angle = static_cast<double>(values(7)) * (M_PI / 180.0);
        c.VX(level, t) = static_cast<float>(values(6) * std::cos(angle));
        c.VY(level, t) = static_cast<float>(values(6) * std::sin(angle));
        c.VZ(level, t) = 0.0f;
        // The mark of -1 is not positive, so the next card of this table is again free to use
        // either a direction or components.
        c.OPTION(t) = -1.0f;
    } else {
        c.VX(level, t) = values(2);
        c.VY(level, t) = values(3);
        c.VZ(level, t) = values(4);
    }
    const float z = values(5);
    // The first level has nothing to be compared with. Afterwards z must rise strictly; the
    // negated form refuses an equal z and also one that is not a number.
    if (level > 1 && !(z > c.PREVIOUS_Z(t))) {
        fio::write(6, "(6X,' *** ERROR CARD NO',I4,' : THE PREVIOUS CARD INPUT',"
                      "' DESCRIBED A CURRENT VALUE AT A HIGHER Z (TABLE NO ',F8.0,')'/"
                      "20X,' CURRENT CARDS SHOULD BE PLACED IN INCREASING Z .')",
                   card_number, c.NUMBER(t));
        ADVANCE_LISTING_LINES(1);
        error_status = -1;
        return;
    }
    // The reference height moves up only for an accepted z, so after a refusal the next card is
    // compared with the last good level.
    c.PREVIOUS_Z(t) = z;
    c.Z(level, t) = z;
}

// Cards handled here report through error_status, mostly by way of COUNT_CARD, while the card
// modules return their own status, which is passed on at the end. A case that returns early skips
// that end, so MODULE_STATUS then still holds the value of an earlier card.
void LOAD_CARD(int row, const int& card_number, const CardImage& card, int& error_status) {
    CardCountsBlock& cc = CARD_COUNTS;
    MemberCardCountsBlock& mc = MEMBER_CARD_COUNTS;
    FrequencySeaParametersBlock& f = FREQUENCY_SEA_PARAMETERS;
    NewwaveCardBlock& nw = NEWWAVE_CARD;
    const Table1<float, 20>& v = CARD_INPUT_AREA.VALUES;
    // Zero is the result for the cases that call no module, so a card stored here does not look
    // like a module failure.
    int status = 0;
    switch (row) {
        case CRNT: CURRENT_CARD_STORE(v, card_number, error_status); break;
        case DPTH_ROW:
            // The count is raised first and then serves as the row, which is why a refused card
            // has to leave before any store.
            if (!COUNT_CARD(cc.DPTH, MAX_DEPTHS, card_number, error_status)) return;
            DPTH.DEPTH(cc.DPTH) = v(1);
            DPTH.IDPTN(cc.DPTH) = card_int_trunc(v(2));
            // The index starts as the input order: depth card 1 gets 1, card 2 gets 2.
            DPTH.INDEX(cc.DPTH) = cc.DPTH;
            break;
        case MOMT:
            if (!COUNT_CARD(cc.MOMT, 1, card_number, error_status)) return;
            MOMENT_REFERENCE.XM = v(1);
            MOMENT_REFERENCE.YM = v(2);
            MOMENT_REFERENCE.ZM = v(3);
            break;
        case MPRT: {
            if (!COUNT_CARD(mc.MPRT, MAX_RANGE_CARDS, card_number, error_status)) return;
            // The range step works on a copy because the card area is shared and read-only here.
            // An error from that step does not stop the store; it is carried in error_status.
            Table1<float, 20> w = v;
            APPLY_MEMBER_RANGE(w, false, card_number, error_status);
            STORE_CARD_ROW(MEMBER_PRINT_TABLE.XMPRT, mc.MPRT, w, 7);
            STORE_SET_NAME(SET_MPRT, mc.MPRT, CARD_INPUT_AREA.SET_NAME);
            break;
        }
        case MEMS: {
            if (!COUNT_CARD(mc.MEMS, MAX_RANGE_CARDS, card_number, error_status)) return;
            Table1<float, 20> w = v;
            APPLY_MEMBER_RANGE(w, true, card_number, error_status);
            STORE_CARD_ROW(MEMBER_SEGMENT_TABLE.MEMSEG, mc.MEMS, w, 6);
            STORE_SET_NAME(SET_MEMS, mc.MEMS, CARD_INPUT_AREA.SET_NAME);
            break;
        }
        case MSEG:
            if (!COUNT_CARD(cc.MSEG, 1, card_number, error_status)) return;
            MSEG_SETTINGS.SEG = v(1);
            // The set-up runs only for a positive second value; otherwise the segment value alone
            // is taken and status stays 0.
            if (v(2) > 0.0f) MSEG_SETUP(v, status);
            break;
        case SEA:
            if (!COUNT_CARD(WAVE_LIST_COUNTERS.NSEA, MAX_SEA_STATES, card_number, error_status)) return;
            // LOADFS is shared by the sea cards: SEA sets 1, SEAF sets 2, and SEAS, SEAI, TSKI and
            // LOAS set 3. The card read last decides.
            RUN_CONTROL.LOADFS = 1;
            SEA_CARD_STORE(WAVE_LIST_COUNTERS.NSEA, v);
            break;
        case SEAO: {
            if (!COUNT_CARD(WAVE_LIST_COUNTERS.NSEAO, MAX_SEA_STATES, card_number, error_status)) return;
            int position = 0;
            SEAO_CARD_STORE(WAVE_LIST_COUNTERS.NSEAO, v, position);
            break;
        }
        case CPRT: {
            ConductorPrintTableBlock& p = CONDUCTOR_PRINT_TABLE;
            if (!COUNT_CARD(p.NCPRT, 5, card_number, error_status)) return;
            for (long j = 1; j <= 5; ++j) p.CPRT(p.NCPRT, j) = v(j);
            break;
        }
        case SEAS:
            if (!COUNT_CARD(cc.SEAS, 1, card_number, error_status)) return;
            RUN_CONTROL.LOADFS = 3;
            for (long j = 1; j <= 9; ++j) f.SEASIM(j) = v(j);
            RUN_CONTROL.ISFSAV = card_int_plus_tenth(v(1));
            break;
        case GRID:
            if (!COUNT_CARD(cc.GRID, 2, card_number, error_status)) return;
            // Two cards make up one list of ten values: six from the first, then four in places 7
            // to 10.
            if (cc.GRID == 1) {
                for (long j = 1; j <= 6; ++j) f.GRID(j) = v(j);
            } else {
                for (long j = 1; j <= 4; ++j) f.GRID(6 + j) = v(j);
            }
            break;
        case FRQ: frq_card(card_number, error_status); break;
        case AMP:
            if (!COUNT_CARD(cc.AMP, 28, card_number, error_status)) return;
            // The position is put back at the first card. Up to 28 cards of seven values give 196
            // amplitudes, the same number as the frequency limit.
            if (cc.AMP == 1) f.AMP_POSITION = 0;
            append(f.AMP, f.AMP_POSITION, v, 1, 7);
            break;
        case SEAF:
            if (!COUNT_CARD(cc.SEAF, 30, card_number, error_status)) return;
            RUN_CONTROL.LOADFS = 2;
            for (long j = 1; j <= 3; ++j) f.SEAFRQ(cc.SEAF, j) = v(j);
            break;
        case SEGM:
            if (!COUNT_CARD(cc.SEGM, 10, card_number, error_status)) return;
            for (long j = 1; j <= 6; ++j) SEGMENTATION_TABLE.SEGM(cc.SEGM, j) = v(j);
            break;
        case NEWW: {
            // NEWW input is a pair of cards. NCARDS counts single cards and cc.NEWW counts pairs,
            // so card 1 opens pair 1, card 2 completes it, and card 3 would open pair 2 and is
            // refused.
            nw.NCARDS += 1;
            const bool first_of_pair = nw.NCARDS % 2 == 1;
            if (first_of_pair) cc.NEWW += 1;
            if (cc.NEWW > 1) {
                CARD_COUNT_ERROR(card_number, 1, CARD_INPUT_AREA.KEYWORD, error_status);
                return;
            }
            // The second card of the pair goes to places 8 to 14, so its values 2 and 3 are values
            // 9 and 10 of the command.
            for (long j = 1; j <= 7; ++j) nw.NEWWAVE(first_of_pair ? j : 7 + j) = v(j);
            if (!first_of_pair) {
                // ADDEP and ADPRI (values 9 and 10): the A/D coefficient option and its listing
                // option, whole numbers as the data check reads them, for every water depth.
                WATER_DEPTH_STATE.ROUGHNESS_OPTION = static_cast<float>(card_int_round(v(2)));
                WATER_DEPTH_STATE.AD_LISTING_OPTION = static_cast<float>(card_int_round(v(3)));
            }
            break;
        }
        case OMEG: newwave_list(nw.OMEG, nw.NOMEG, nw.OMEG_POSITION, card_number, error_status); break;
        case DENS: newwave_list(nw.DENS, nw.NDENS, nw.DENS_POSITION, card_number, error_status); break;
        case TANK: {
            if (!COUNT_CARD(cc.TANK, 1, card_number, error_status)) return;
            TankParametersBlock& t = TANK_PARAMETERS;
            t.ACTIVE = 1;
            t.X = v(1);
            t.Y = v(2);
            t.DIAM = v(3);
            t.PRSW = card_int_round(v(4));
            t.MAXQ = card_int_round(v(5));
            t.WAVOPT = card_int_round(v(6));
            t.CUROPT = card_int_round(v(7));
            break;
        }
        case WIND:
        case WINX:
            // WIND and WINX share one counter and one table, so the limit of 3000 holds for both
            // kinds together and their rows stand in input order.
            if (!COUNT_CARD(cc.WIND, 3000, card_number, error_status)) return;
            for (long j = 1; j <= 9; ++j) WIND_TABLE.WIND(cc.WIND, j) = v(j);
            break;
        case WAVC:
            // A card past the first is reported, and still stored and set up.
            WAVC_VALUES.COUNT += 1;
            if (WAVC_VALUES.COUNT > 1) CARD_COUNT_ERROR(card_number, 1, CARD_INPUT_AREA.KEYWORD, error_status);
            for (long j = 1; j <= 10; ++j) WAVC_VALUES.VALUES(j) = v(j);
            // The set-up takes no arguments, so the values must be in WAVC_VALUES before the call.
            INPUT_CALLEES.WAVC_CARD_SETUP();
            break;
        case SEAI: seain_card(error_status); break;
        case TSKI:
            // TSKI cards are not counted; a later one simply replaces the period and option.
            RUN_CONTROL.LOADFS = 3;
            SEAIN_FFT_STATE.TSKI_PERIOD = v(1);
            SEAIN_FFT_STATE.TSKI_OPTION = card_int_round(v(2));
            break;
        case TEST: test_card(card, card_number, error_status); break;
        case LOAS:
            // LOADFS is set before the module reads the card, so it stays at 3 even when the
            // module reports a failure.
            RUN_CONTROL.LOADFS = 3;
            LOASIM_CARD_READ(v, status);
            break;
        case SPEC: SPECTR_CARD_READ(v, status); break;
        case ERG: ERG_CARD_READ(v, status); break;
        case BISE: BISEA_CARD_READ(v, status); break;
        case KPRT: KPRT_CARD_READ(v, status); break;
        case KPRP: KPRP_CARD_READ(v, status); break;
        case IMPT: IMPT_CARD_READ(v, status); break;
        case IMPR: IMPR_CARD_READ(v, status); break;
        case IMPS: IMPS_CARD_READ(v, status); break;
        case CRLS: CRLS_CARD_READ(v, status); break;
        case CRLI: CRLI_CARD_READ(v, status); break;
        // A row without a case stores nothing and ends with status 0.
        default: break;
    }
    // A card module's failure marks the input as failed (the MSEG set-up's status is not looked at).
    CARD_INPUT_AREA.MODULE_STATUS = status;
    // Error_status is only ever lowered to -1 here, so a good card cannot hide the failure of an
    // earlier one.
    if (status < 0 && row != MSEG) error_status = -1;
}

}  // namespace tuvel
