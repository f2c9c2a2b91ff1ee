#pragma once
// Records of data groups on a direct-access results file: pointer-table slots (in core or on the
// MD-file), record space, link words of chained load records, and the record words themselves.
// Precision class 1 records move as single-precision words, class 2 as plain values.
#include <span>
#include <string_view>

#include "database/results/data_groups.hpp"

namespace results {

// "     Pointer table is empty or corrupted, IDGR:" and the first eight words of the entry.
void dump_pointer_table_entry(std::string_view CNAME, int IND);

// Word POS of the group's table: from its in-core array (IATAB positive) or its MD-file.
bool read_table_slot(const DataGroupEntry& g, int POS, int& value);
bool write_table_slot(const DataGroupEntry& g, int POS, int value);

// Words of the link in front of a load record: one for precision class 2, else the file's words
// per real value, at least 1.
int link_words(int file, int precision);
bool read_link(int file, int precision, int pos, int& value);
bool write_link(int file, int precision, int pos, int value);

// NW words of record space; P the pointer. Status 0, -7319 or -7318 (with its lines).
int allocate_record(int file, int precision, int NW, int& P);
// Gives NW words at P back to the file's allocation account.
void release_record(int file, int precision, int P, int NW);

// The last record of the chain that starts at FIRST. Status 0, or -7399 when a link cannot be
// read or the chain has more links than the file could hold.
int last_in_chain(std::string_view CNAME, int file, int precision, int first, int& last);

// Record words at P.
bool write_record_words(int file, int precision, int P, std::span<const float> words);
bool read_record_words(int file, int precision, int P, std::span<float> words);

}  // namespace results
