// What the interface-record writer puts in a file comes back word for word through the results
// layer's reader of sequential interface files, formatted and unformatted.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../database/results/reader_fixture.hpp"
#include "model/interface_records.hpp"

using namespace results_test;

namespace {

std::vector<float> join(std::vector<float> a, const std::vector<float>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class InterfaceRoundTrip : public Readers {
protected:
    // Writes the records with the writer on a file of its own, then opens it as the input.
    void write_and_open(int unit, bool formatted, void (*records)(int unit, int form)) {
        const std::string file = path("rt" + std::to_string(unit) + (formatted ? ".fem" : ".qiu"));
        ASSERT_EQ(open_sequential(unit, file, formatted), 0);
        records(unit, formatted ? 1 : 0);
        ASSERT_EQ(fio::close_unit(unit), 0);
        open_input(unit, file, formatted);
    }
};

// Load case 1, element 7, then the ten values of a line load.
std::vector<float> v15() {
    std::vector<float> v{1, 0, 0, 0, 7};
    for (int k = 1; k <= 10; ++k) v.push_back(static_cast<float>(k) * 1.25f - 9.0f);
    return v;
}
const std::vector<float> BNWALO7 = {1, 0, 2, 1, 0.5f, -1.5f, 2.5e7f};
const std::vector<tuvel::FText<80>> TD_LINES = {
    "SET NAME OF THIRTY-TWO LETTERS..", "first text line of forty characters....!", "SECOND TEXT LINE, ALSO FORTY CHARACTERS!"};
const std::vector<tuvel::FText<72>> DATE_LINES = {"        DATE:     16-DEC-2024", "        PROGRAM:  QORVA TUVEL",
                                                  "        COMPUTER: X86_64", "        USER:     JDOE"};
const std::vector<tuvel::FText<1>> NO_TEXT = {" "};

void records(int unit, int form) {
    int lines = 0, ios = 0;
    const float ident[4] = {1, 1, 1, 0};
    WRITE_INTERFACE_RECORD(unit, form, "IDENT   ", ident, 4, tuvel::TextList(NO_TEXT), lines, ios);
    EXPECT_EQ(ios, 0);
    WRITE_INTERFACE_RECORD(unit, form, "BELOAD1 ", v15(), 15, tuvel::TextList(NO_TEXT), lines, ios);
    EXPECT_EQ(ios, 0);
    WRITE_INTERFACE_RECORD(unit, form, "BNWALO  ", BNWALO7, 7, tuvel::TextList(NO_TEXT), lines, ios);
    EXPECT_EQ(ios, 0);
    const float date[4] = {1, 0, 4, 72};
    WRITE_INTERFACE_RECORD(unit, form, "DATE    ", date, 4, tuvel::TextList(DATE_LINES), lines, ios);
    EXPECT_EQ(ios, 0);
    const float td[4] = {4, 3, 132, 240};
    WRITE_INTERFACE_RECORD(unit, form, "TDSETNAM", td, 4, tuvel::TextList(TD_LINES), lines, ios);
    EXPECT_EQ(ios, 0);
    const float iend[1] = {0};
    WRITE_INTERFACE_RECORD(unit, form, "IEND    ", iend, 1, tuvel::TextList(NO_TEXT), lines, ios);
    EXPECT_EQ(ios, 0);
    EXPECT_EQ(lines, 1 + 4 + 2 + 5 + 4 + 1);
}

TEST_F(InterfaceRoundTrip, RecordsComeBackWordForWord) {
    std::vector<float> date{81, 1, 0, 4, 72};
    for (const auto& l : DATE_LINES) date = join(date, packed(l.str()));
    // The field count of a TD record (its first value) comes back as the record's length.
    const std::vector<float> td = join(join(join({35, 3, 132, 240}, packed(TD_LINES[0].str().substr(0, 32))),
                                            packed(TD_LINES[1].str().substr(0, 40))),
                                       packed(TD_LINES[2].str().substr(0, 40)));
    const struct {
        const char* name;
        std::vector<float> words;
    } expected[] = {
        {"IDENT", {5, 1, 1, 1, 0}},
        {"BELOAD1", join(join({17}, v15()), {0})},   // the padding zero of the last line
        {"BNWALO", join({8}, BNWALO7)},              // the rest in one record of (r + 1) s = 3 values
        {"DATE", date},
        {"TDSETNAM", td},
    };
    int unit = 51;
    for (const auto& reader : kReaders) {
        for (bool formatted : {true, false}) {
            SCOPED_TRACE(std::string(reader.label) + (formatted ? " formatted" : " unformatted"));
            reset_results_tables();
            write_and_open(unit++, formatted, records);
            for (const auto& e : expected) {
                SCOPED_TRACE(e.name);
                const Got g = next(reader.next);
                EXPECT_EQ(g.name, e.name);
                ASSERT_EQ(g.nw, static_cast<int>(e.words.size()));
                EXPECT_EQ(bits_of(g.w), bits_of(e.words));
            }
            const Got end = next(reader.next);
            EXPECT_EQ(end.name, "IEND");
            EXPECT_EQ(end.ierr, 7301);
        }
    }
}

}  // namespace
