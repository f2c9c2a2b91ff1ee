#pragma once
// Processing after the last card: the card tables are put in working order and checked, sea
// states are assigned to water depths, and the data-check summaries run.
#include <span>

#include "datacheck/data_check_summaries.hpp"
#include "platform/table.hpp"

namespace tuvel {

// Runs the seven steps in order; any failing step sets status -1 and the next still runs.
void POST_READ_CHECKS(int& status);
// Orders the roughness columns of a coefficient table by roughness and the points of each column
// by argument; values after the last point of a column become 0.0.
void SCDM81(Table2<float, 5, 20>& TAB, Table1<int, 5>& NTAB, const int& NNTAB);
// Sorts the rows of a column-major table (leading dimension ld) by their first value; status -1
// with 10 or more columns or more rows than the table holds.
void SORT_TABLE_ROWS(std::span<float> table, const int& nrows, const int& ld, const int& ncols, int& status);
// Orders the marine-growth rows by definition and level and checks them: -1 more than 7 columns
// (or rows), -2 overlapping zones, -3 a repeated level of a profile.
void SRTMGR(const int& nrows, const int& ld, const int& unit, std::span<float> xmgrw, const int& ncols,
            int& status);
// Orders the SEGM rows by the definition number IMEM; -1 more than 6 columns (or rows).
void SRTSEG(const int& nrows, const int& ld, const int& unit, std::span<float> table, const int& ncols,
            int& status);
// Assigns the sea states to the water depths (deterministic runs), sets the skip flags and the
// last computed depth; -1 on a depth-identifier or sea-state count error.
void DEPTH_MEMBERSHIP_SETUP(int& status);
// Driver of the data-check summaries (both arguments logicals), called at every print level; the
// summaries themselves drop their informational lines at a negative level.
void SUMM81(int& LOGCHK, int& LOGERR);

// The summaries SUMM81 runs, in its order; a test may put recorders in their place.
struct SummaryCallees {
    void (*SEXE81)(int&, int&) = tuvel::SEXE81;
    void (*SGEO81)(int&, int&) = tuvel::SGEO81;
    void (*SHYD81)(int&, int&) = tuvel::SHYD81;
    void (*SLOA81)(int&, int&) = tuvel::SLOA81;
};

inline SummaryCallees SUMMARY_CALLEES;

}  // namespace tuvel
