#pragma once
// Settings store, the run-time layer's unit numbers, the site configuration and the batch query.
#include "platform/table.hpp"
#include "platform/text_args.hpp"

// Named text values of the process, in the order first stored; pairs are never removed.
struct SettingsBlock {
    static constexpr int MAX_PAIRS = 100;
    tuvel::Table1<tuvel::FText<90>, MAX_PAIRS> names{};   // setting names, letter case counts
    tuvel::Table1<tuvel::FText<90>, MAX_PAIRS> values{};  // their values
    int count = 0;                                        // pairs in use
};
inline SettingsBlock SETTINGS;

// The units on which the run-time layer reads the command input and writes the listing.
struct UnitNumbersBlock {
    int input = 5;  // command input unit
    int print = 6;  // print unit (the listing)
};
inline UnitNumbersBlock UNIT_NUMBERS;

// Site configuration: lines of 70 characters. Nothing in this system adds any, so it stays empty.
struct SiteConfigBlock {
    int count = 0;  // lines in use
};
inline SiteConfigBlock SITE_CONFIG;

// Answer of IS_BATCH: -1 not yet decided, 0 not batch, 1 batch.
struct BatchQueryBlock {
    int cache = -1;
};
inline BatchQueryBlock BATCH_QUERY;

// "PUT" stores value under name (cut or padded to 90; a new name is refused when 100 pairs are in
// use, with an error line on the listing); "GET" blanks value and copies the stored value in;
// any other mode does nothing. Mode and names are compared with case, trailing blanks ignored.
void PUTGET_SETTING(tuvel::TextIn mode, tuvel::TextIn name, tuvel::TextInOut value);

// Mode 1 stores the two unit numbers, mode 2 returns them, any other mode does nothing.
void PUTGET_UNITS(int mode, int& input_unit, int& print_unit);

// Site-configuration lookup (modes "GET", "GET-TAIL", "IDENTS"). With the empty configuration:
// count found 0 and "," in each of the first `number` slots.
void CONFIG_LOOKUP(tuvel::TextIn mode, tuvel::TextIn name, const tuvel::TextFields& slots,
                   int number, int& count_found);

// Whether the run counts as a batch run: /RUN-MODE=BATCH, /BATCH=ON, /INTERFACE=LINE, /INTER=LINE
// or the setting "BATCH" = "ON" (upper-cased before the comparison). Decided on the first call.
bool IS_BATCH();

// User name, account text and IS_BATCH.
void USER_AND_ACCOUNT(tuvel::TextField user, tuvel::TextField account, bool& batch);
// True when the site configuration's "LETTER-CASE" entry is "UPPER"; false in this system.
bool LETTER_CASE();
