// The card table against the card format as the input description lays it down (data/card_table.md,
// copied from that description, not from the code): every row of the four groups, and the set-name
// layouts of the member-range cards.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "card_input_fixture.hpp"
#include "frame/card_table.hpp"

using namespace tuvel;

namespace {

// The cells of a table line "| a | b | c |".
std::vector<std::string> cells(const std::string& line) {
    // Parsing starts at index 1 to step over the leading bar. Text after the last bar has no
    // closing bar and is dropped, so "| a | b | c |" gives three cells.
    std::vector<std::string> out;
    std::size_t at = 1;
    while (at < line.size()) {
        const std::size_t bar = line.find('|', at);
        if (bar == std::string::npos) break;
        std::string c = line.substr(at, bar - at);
        const std::size_t b = c.find_first_not_of(' '), e = c.find_last_not_of(' ');
        // A cell of blanks has no first non-blank character, so it becomes an empty string and
        // still holds its place in the column order.
        out.push_back(b == std::string::npos ? "" : c.substr(b, e - b + 1));
        at = bar + 1;
    }
    return out;
}

// The texts between double quotes of a cell.
std::vector<std::string> quoted(const std::string& cell) {
    std::vector<std::string> out;
    for (std::size_t a = cell.find('"'); a != std::string::npos; a = cell.find('"', a + 1)) {
        const std::size_t b = cell.find('"', a + 1);
        out.push_back(cell.substr(a + 1, b - a - 1));
        // Going on from the closing quote keeps it from being taken as an opening one: "A", "B"
        // gives A and B, not the comma between them.
        a = b;
    }
    return out;
}

// One row as the document states it. The zero defaults matter, because the two cell parsers set
// just the fields their cell mentions.
struct ExpectedRow {
    int group = 0;
    int row = 0;
    std::string keyword, format;
    int values = 0, text = 0, limit = 0;
    std::string shares;
};

// "6", "none read", "52 characters", "19 words of 4 characters", "text", "10 characters".
void values_cell(const std::string& c, ExpectedRow& r) {
    // No values and no text are expected, so both counts stay at zero.
    if (c == "none read") return;
    // The text of 19 words must be matched before the general "characters" test, where atoi would
    // stop after 19 instead of giving 19 * 4 = 76.
    if (c == "text") r.text = 70;
    else if (c == "19 words of 4 characters") r.text = 76;
    else if (c.find("characters") != std::string::npos) r.text = std::atoi(c.c_str());
    else r.values = std::atoi(c.c_str());
}

// "-", "module", "10", "20000 with \"SPEX\"", "1, with the \"AUXC\" cards", "1 pair", ...
void cards_cell(const std::string& c, ExpectedRow& r) {
    // The two words stand for special limits. Other cells begin with a number, and atoi ignores
    // what follows: "20000 with "SPEX"" gives 20000.
    if (c == "-") r.limit = NO_CARD_LIMIT;
    else if (c == "module") r.limit = MODULE_CARD_LIMIT;
    else r.limit = std::atoi(c.c_str());
    // A quoted keyword in this cell names the card that the row shares its count with.
    const auto q = quoted(c);
    if (!q.empty()) r.shares = q.front();
}

std::vector<std::string> table_lines() {
    return card_test::read_lines(std::string(TUVEL_TEST_DATA_DIR) + "/frame/data/card_table.md");
}

}  // namespace

TEST(CardTable, RowsOfTheFourGroups) {
    const CardTableBlock table;
    std::vector<ExpectedRow> rows;
    int group = 0;
    for (const std::string& line : table_lines()) {
        // Headings are counted, not read: the first four open groups 1 to 4, and tables after a
        // fifth heading are skipped below.
        if (line.rfind("## ", 0) == 0) {
            ++group;
            continue;
        }
        if (group < 1 || group > 4 || line.rfind("| ", 0) != 0) continue;
        const auto c = cells(line);
        // The column header also has five cells, so it is told apart by its first one.
        if (c.size() != 5 || c[0] == "row") continue;
        ExpectedRow r;
        r.group = group;
        r.row = std::atoi(c[0].c_str());
        r.keyword = quoted(c[1]).at(0);
        r.format = quoted(c[2]).at(0);
        values_cell(c[3], r);
        cards_cell(c[4], r);
        rows.push_back(r);
    }
    // A change in the document's layout could make the loop skip rows unnoticed; the fixed total
    // catches that before the comparison.
    ASSERT_EQ(rows.size(), 85u);

    int per_group[5] = {};
    for (const ExpectedRow& e : rows) {
        SCOPED_TRACE(std::to_string(e.group) + "/" + std::to_string(e.row) + " " + e.keyword);
        ++per_group[e.group];
        const CardRow& r = table.row(e.group, e.row);
        EXPECT_EQ(r.KEYWORD.str(), e.keyword);
        EXPECT_EQ(r.FORMAT.trimmed(), e.format);
        EXPECT_EQ(r.FIELD_COUNT, e.values);
        EXPECT_EQ(r.TEXT_LENGTH, e.text);
        EXPECT_EQ(r.LIMIT, e.limit);
        EXPECT_EQ(r.SHARES.trimmed(), e.shares);
    }
    // The lookups above would not notice extra rows in the code's table, but these counts do.
    for (int g = 1; g <= 4; ++g) EXPECT_EQ(table.ROWS(g), per_group[g]) << "group " << g;
}

TEST(CardTable, SetNameLayoutsOfTheMemberRangeCards) {
    const CardTableBlock table;
    // The index is the group number, so the first two places are fillers and the search starts at
    // 2. It ends at 5 when no name matches.
    const char* groups[] = {"", "", "geometry", "hydrodynamic", "load"};
    int found = 0;
    bool in_layouts = false;
    for (const std::string& line : table_lines()) {
        if (line.rfind("## Set-name", 0) == 0) in_layouts = true;
        if (!in_layouts || line.rfind("| ", 0) != 0) continue;
        const auto c = cells(line);
        if (c.size() != 3 || c[0] == "group") continue;
        int g = 2;
        while (g <= 4 && c[0] != groups[g]) ++g;
        ASSERT_LE(g, 4) << line;
        const std::string format = quoted(c[2]).at(0);
        for (const std::string& keyword : quoted(c[1])) {
            SCOPED_TRACE(keyword);
            // Layouts are looked up by row number while the document gives keywords, so the row is
            // searched for first; 0 means not found.
            int row = 0;
            for (int r = 1; r <= table.ROWS(g); ++r)
                if (table.row(g, r).KEYWORD.str() == keyword) row = r;
            ASSERT_GT(row, 0);
            const SetNameLayout* layout = SET_NAME_LAYOUT(g, row);
            ASSERT_NE(layout, nullptr);
            EXPECT_EQ(std::string(layout->FORMAT), format);
            EXPECT_EQ(layout->LEADING, keyword == "COND" ? 2 : 0);
            // Counts keywords, not lines, since one line may list several.
            ++found;
        }
    }
    EXPECT_EQ(found, 13);
    // Cards of the other rows have no second layout.
    EXPECT_EQ(SET_NAME_LAYOUT(GEOMETRY_GROUP, ROW_NODE), nullptr);
    EXPECT_EQ(SET_NAME_LAYOUT(LOAD_GROUP, ROW_LOAD_SPEC), nullptr);
}
