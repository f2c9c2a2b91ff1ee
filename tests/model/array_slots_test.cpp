// Array slots of the toolkit: the layout of the start, hand-out, search and release.
#include "database/results/array_slots.hpp"

#include <gtest/gtest.h>

#include <string>

#include "database/results/toolkit_files.hpp"
#include "database/results/toolkit_identification.hpp"

namespace {

// Checks a fixed table of 99 array slots that callers take, look up by owner and text, and give
// back, and then two small toolkit records. SET_UP_ARRAY_SLOTS must come first, because the table
// is global and keeps its contents from test to test. It marks slots as free (0), internal (2) or
// beyond the given count (-2). Hand-out takes the lowest free slot and passes over the internal
// ones.
std::string owner(int k) { return ARRAY_SLOT_TABLE.owner(k).trimmed(); }

TEST(ArraySlots, LayoutOfTheStart) {
    // For each count the ranges cover all 99 slots. With 30 the internal block is only 7 to 10,
    // and slots past 30 are closed, not free.
    const struct {
        int ncda;
        int from, to;
        int state;
        const char* owner;
    } cases[] = {
        {99, 1, 9, 0, "<NONE>"},   {99, 10, 10, 2, "QIFTOL"}, {99, 11, 44, 2, "TEBRIX"},
        {99, 45, 50, 2, "QIFTOL"}, {99, 51, 99, 0, "<NONE>"}, {30, 1, 6, 0, "<NONE>"},
        {30, 7, 10, 2, "QIFTOL"},  {30, 11, 30, 0, "<NONE>"}, {30, 31, 99, -2, "<NONE>"},
    };
    for (const auto& c : cases) {
        SET_UP_ARRAY_SLOTS(c.ncda);
        for (int k = c.from; k <= c.to; ++k) {
            EXPECT_EQ(ARRAY_SLOT_TABLE.state(k), c.state) << "NCDA " << c.ncda << " slot " << k;
            EXPECT_EQ(owner(k), c.owner) << "NCDA " << c.ncda << " slot " << k;
        }
    }
    // The loop ends with a count of 30, which has no TEBRIX slots, so the table is set up again.
    SET_UP_ARRAY_SLOTS(99);
    EXPECT_EQ(ARRAY_SLOT_TABLE.text(11).trimmed(), "INTERNAL TEBRIX ARRAY");
    EXPECT_EQ(ARRAY_SLOT_TABLE.text(45).trimmed(), "INTERNAL QIFTOOL ARRAY");
    EXPECT_EQ(ARRAY_SLOT_TABLE.text(1).trimmed(), "FREE");
}

TEST(ArraySlots, AllocateFindAndFree) {
    SET_UP_ARRAY_SLOTS(99);
    int slot = 0, ist = 9;
    // Slots 10 to 50 are internal, so the tenth request jumps from 9 to 51. Each text ends in as
    // many x as its slot number, which tells the slots apart in the searches below.
    for (int expected : {1, 2, 3, 4, 5, 6, 7, 8, 9, 51}) {
        ALLOCATE_ARRAY_SLOT("PTAB73xx", "POINTER TABLE GNODE" + std::string(expected, 'x'), slot, ist);
        EXPECT_EQ(ist, 0);
        EXPECT_EQ(slot, expected);
    }
    EXPECT_EQ(owner(1), "PTAB73");   // six characters kept

    // A beginning of the slot's text finds it and receives the full text; a longer text does not.
    tuvel::FText<50> text("POINTER TABLE GNODE");
    // A start other than 0 is itself searched, so 3 can return slot 3.
    int found = 3;
    FIND_ARRAY_SLOT("PTAB73", text, found, ist);
    EXPECT_EQ(ist, 0);
    EXPECT_EQ(found, 3);
    EXPECT_EQ(text.trimmed(), "POINTER TABLE GNODExxx");
    found = 0;   // from the one after the last found
    text = "POINTER TABLE";
    FIND_ARRAY_SLOT("PTAB73", text, found, ist);
    EXPECT_EQ(found, 4);
    tuvel::FText<50> longer("POINTER TABLE GNODExxxy");
    found = 0;
    FIND_ARRAY_SLOT("PTAB73", longer, found, ist);
    EXPECT_EQ(ist, 1);
    tuvel::FText<50> other("POINTER TABLE");
    FIND_ARRAY_SLOT("OTHER", other, found, ist);
    EXPECT_EQ(ist, 1);

    // Order matters here: slot 3 is freed with 0 and then answers 1 as already free, like 98,
    // which was not handed out. Internal slot 10 gives -2, and numbers outside 1 to 99 give -1.
    const struct {
        int slot, status;
    } frees[] = {{10, -2}, {100, -1}, {0, -1}, {3, 0}, {3, 1}, {98, 1}};
    for (const auto& f : frees) {
        FREE_ARRAY_SLOT(f.slot, ist);
        EXPECT_EQ(ist, f.status) << "slot " << f.slot;
    }
    EXPECT_EQ(ARRAY_SLOT_TABLE.state(10), 2);
    // -1 frees all handed-out slots at once and leaves the internal ones in place.
    FREE_ARRAY_SLOT(-1, ist);
    EXPECT_EQ(ist, 0);
    for (int k : {1, 2, 51}) EXPECT_EQ(ARRAY_SLOT_TABLE.state(k), 0);
    EXPECT_EQ(ARRAY_SLOT_TABLE.state(45), 2);

    // All 99 taken: -1.
    SET_UP_ARRAY_SLOTS(99);
    // 58 is the whole free stock, 9 slots below the internal block and 49 above it. Equal owners
    // and texts do not share a slot.
    for (int k = 0; k < 58; ++k) ALLOCATE_ARRAY_SLOT("A", "B", slot, ist);
    EXPECT_EQ(ist, 0);
    ALLOCATE_ARRAY_SLOT("A", "B", slot, ist);
    EXPECT_EQ(ist, -1);
}

TEST(ToolkitStandIns, FileListAndIdentification) {
    const int units[7] = {10, -11, -12, -13, -14, -15, -16};
    EXPECT_EQ(SET_TOOLKIT_MD_FILE_LIST(7, units), 0);
    EXPECT_EQ(TOOLKIT_MD_FILE_LIST.NMD, 7);
    // The list holds -11, and unit gives the number without its sign.
    EXPECT_EQ(TOOLKIT_MD_FILE_LIST.unit(2), 11);
    EXPECT_EQ(SET_TOOLKIT_MD_FILE_LIST(100, units), -1);
    tuvel::FText<7> name;
    tuvel::FText<40> title, version, b1, b2;
    tuvel::FText<11> date;
    QIFTOOL_IDENTIFICATION(name, title, version, b1, b2, date);
    EXPECT_EQ(name.str(), "VORUVIV");   // cut to the caller's field
    EXPECT_EQ(title.trimmed(), "Qorva Interface File Toolkit");
    EXPECT_EQ(version.trimmed(), "8.3-10");
    EXPECT_EQ(date.str(), "17-OCT-2023");
}

}  // namespace
