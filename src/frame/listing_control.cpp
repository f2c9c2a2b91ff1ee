/*
 * Prepares the state that the listing depends on and prints the fixed table of program limits. The
 * routines share two global blocks, LISTING_CONTROL and SAFE, which other code reads for units,
 * page length and print levels. LISTING_DEFAULTS gives the page length that INIT_PAGE_CONTROL then
 * keeps if it is usable, so the defaults belong first. Print levels are cleared by one routine and
 * filled by another from the DBUG row of a phase.
 */
#include "frame/listing_control.hpp"

#include <algorithm>
#include <string>

#include "state/run/data_handling_control.hpp"
#include "frame/card_interpreter.hpp"
#include "state/deck/debug_table.hpp"
#include "numerics/machine_constants.hpp"
#include "platform/fortran_io.hpp"

namespace tuvel {

void LISTING_DEFAULTS() {
    LISTING_CONTROL.EXT_FEM.assign(".FEM");
    LISTING_CONTROL.EXT_SER.assign(".SER");
    LISTING_CONTROL.LINES_PER_PAGE = 60;
    LISTING_CONTROL.BIG = ::REAL_MACHINE_CONSTANT(2);
    // The clearing stands before the unit number is set, so it cannot wipe out the 6 assigned on
    // the next line.
    for (long i = 1; i <= 50; ++i) SAFE(i) = 0;
    SAFE.IW = 6;
    LISTING_CONTROL.LU = 6;
}

void INIT_PAGE_CONTROL() {
    LISTING_CONTROL.HEADER.assign("");
    LISTING_CONTROL.NLINE = 0;
    LISTING_CONTROL.NPAGE = 0;
    LISTING_CONTROL.HEADER_UNIT = 6;
    // A page length of 1 or more is kept, such as the default 60; zero or a negative value is
    // replaced by 63.
    if (LISTING_CONTROL.LINES_PER_PAGE < 1) LISTING_CONTROL.LINES_PER_PAGE = 63;
}

void RESET_PRINT_LEVEL() {
    LISTING_CONTROL.PRINT_LEVEL = 0;
    SAFE.IPSW08 = 0;
    SAFE.IPSWCD = 0;
    SAFE.IPSWMD = 0;
    SAFE.IPSWAL = 0;
    SAFE.IPSWSA = 0;
}

// The first DBUG row whose ISUB value equals the key supplies the levels, and later rows for the
// same key are ignored. Without a match nothing is changed, so levels from an earlier phase stay
// in force unless they are reset beforehand.
void SET_PRINT_LEVEL(const int& key) {
    // A refused card may have raised the count past the rows: search only the rows there are.
    const int rows = std::min(DBUG.NDBUG, MAX_DBUG_ROWS);
    for (int n = 1; n <= rows; ++n) {
        if (card_int_trunc(DBUG.VALUES(n, DBUG_ISUB)) != key) continue;
        const auto value = [n](int k) { return card_int_trunc(DBUG.VALUES(n, k)); };
        // The one IPRSW value feeds the general print level and both IPSW08 and IPSW09; the four
        // numbered switches each have their own column.
        LISTING_CONTROL.PRINT_LEVEL = value(DBUG_IPRSW);
        SAFE.IPSW08 = value(DBUG_IPRSW);
        SAFE.IPSW09 = value(DBUG_IPRSW);
        SAFE.IPSWCD = value(DBUG_IPRSW00);
        SAFE.IPSWMD = value(DBUG_IPRSW01);
        SAFE.IPSWAL = value(DBUG_IPRSW02);
        SAFE.IPSWSA = value(DBUG_IPRSW03);
        return;
    }
}

// The figures are literals, not taken from the constants that size the tables, so a changed table
// size has to be entered here by hand. The status argument is left as the caller set it.
void PRINT_PROGRAM_LIMITS(int& /*status*/) {
    const int lu = LISTING_CONTROL.LU;
    ADVANCE_LISTING_LINES(30);
    const auto line = [lu](const char* text) { fio::write(lu, "(A)", text); };
    const auto limit = [lu](const char* label, int value) { fio::write(lu, "(A,I10)", label, value); };

    line(" LIMITATIONS IN THIS VERSION OF TUVEL :");
    line((" " + std::string(38, '-')).c_str());
    line("    MAXIMUM SIZE OF ONE SUPERELEMENT ");
    limit("    -  NUMBER OF NODES          :", 600000);
    limit("    -  NUMBER OF BASIC ELEMENTS :", 60000);
    line("");
    line("    MAXIMUM NUMBER OF LOADCASES ");
    limit("    -  DISCRETE WAVE            :", 200000);
    limit("    -  FREQUENCY DOMAIN         :", 960);
    fio::write(lu, "(A,I10,A)", "             ( MAX. FREQUENCIES :", 196, " )");
    limit("    -  TIME DOMAIN SIMULATION (3D GRID)  :", 8192);
    limit("    -  TIME DOMAIN SIMULATION (DIRECT)   :", 262144);
    line("");
    line("    MAXIMUM NUMBER INPUT CARDS");
    struct CardLimit { const char* name; int limit; };
    static constexpr CardLimit cards[] = {{"SELI", 100}, {"ELIM", 20000}, {"FLOO", 20000}, {"LEG ", 50},
                                          {"SPEC", 20000}, {"CDIR", 20000}, {"MPRT", 20000}};
    // The A4 field expects four-character names, which is why LEG carries a trailing blank to keep
    // the columns aligned.
    for (const CardLimit& c : cards) fio::write(lu, "(A,A4,A,I10)", "    -  CARD TYPE ", c.name, "           :", c.limit);
    line("");
    line(" SIZE OF COMMON SCRATCH ARRAYS :");
    line((" " + std::string(32, '-')).c_str());
    fio::write(lu, "(A,I7,A,I7,A)", " /IWORK/ IWORK(", 500000, ") /WORK/ WORK(", 1201000, " )");
    fio::write(lu, "(A,I7,A,I7,A)", " /IWORK4/ IARR(", 1800000, ") /WORK4/ ARR(", 1800120, ")");
    fio::write(lu, "(A,I7,A,I7)", " TOTAL SIZE: /IWORK4/=", 4200068, " /WORK4/=", 6011781);
    line("");
}

}  // namespace tuvel
