#pragma once
// A tiny model of the program's run-wide state: every field below is read by a routine of
// this folder; the names say whether some routine gives it a value.
#include <cstring>
#include <string>
#include <vector>

template <class T, int N>
struct Tab {
    T v[N]{};
    T& operator()(int i) { return v[i - 1]; }
    const T& operator()(int i) const { return v[i - 1]; }
};

struct Row {
    int KEY = 0;
    float VALUE = 0.0f;
};

struct PlantedBlock {
    int NEVER_SET = 0;                  // read, never given a value
    float ONLY_CLEARED = 0.0f;          // assigned zero only
    float CHAIN_CLEARED = 0.0f;         // a = b = 0
    std::vector<float> SIZED_ONLY;      // sized and zero-filled through a list of pointers
    std::vector<float> SIZED_AND_ADDED; // the same, and added to
    int BY_ALIAS = 0;                   // set through a reference
    int BY_OUT_ARGUMENT = 0;            // set as an output argument
    int BY_HOOK = 0;                    // set by a routine called through a pointer
    Tab<float, 4> BY_ACCESSOR{};        // set through operator()
    std::vector<float> BY_SPAN;         // set through a span over its storage
    std::vector<float> BY_LOOP;         // set through a range-for reference
    std::vector<Row> ROWS;              // rows built from value lists
    int COUNTED = 0;                    // ++
    float SUMMED = 0.0f;                // +=
    int DESIGNED = 7;                   // its initial value is its value
    int WRITTEN_ONLY_BY_TEST = 0;       // filled by a test, outside src/
};
inline PlantedBlock PLANTED;

struct RawRecord {
    int WORD1 = 0;
    float WORD2 = 0.0f;
};
struct RawBlock {
    RawRecord REC{};
    void set_word(int j, int v) { std::memcpy(reinterpret_cast<unsigned char*>(&REC) + 4 * (j - 1), &v, 4); }
};
inline RawBlock RAW;

struct CopiedBlock {
    int A = 0;
    int B = 0;
};
inline CopiedBlock COPIED;

inline std::string FAULT_HOOK;           // a global read and never written
inline int (*SETTER)(int&) = nullptr;

int read_all();
void fill_all(int n);
