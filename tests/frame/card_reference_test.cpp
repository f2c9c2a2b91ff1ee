// The card reference docs/cards.md against the card table the program reads its cards with: every
// card of the four groups has an entry under its data set, every format the program may read the
// card with (the row's format, the set-name layout, the file-name layout of SEAI) is named there, and
// the columns the entry gives each value are the columns that format reads it from; and, from runs
// of the program, what the reference says of values in the wrong columns.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "../platform/temp_dir.hpp"
#include "../structure/deck_run.hpp"
#include "frame/card_table.hpp"

using namespace tuvel;

namespace {

// One field of a card as columns: value number k (0 for a text field).
struct Span {
    int value = 0;
    int first = 0, last = 0;
    bool operator==(const Span&) const = default;
};

std::string describe(const std::vector<Span>& spans) {
    std::string s;
    for (const Span& f : spans)
        s += " " + (f.value ? std::to_string(f.value) : std::string("text")) + ":" + std::to_string(f.first) + "-" +
             std::to_string(f.last);
    return s;
}

// The data descriptors of a card format in card order: (is text, first column, last column).
struct Item {
    bool text = false;
    int first = 0, last = 0;
};

std::vector<Item> format_items(const std::string& format) {
    std::vector<Item> out;
    int column = 1;
    const std::regex token(R"(\s*(\d*)\s*([XAFEafe])\s*(\d*)(?:\.\d+)?\s*)");
    std::string body = format.substr(format.find('(') + 1);
    body = body.substr(0, body.rfind(')'));
    std::size_t at = 0;
    while (at <= body.size()) {
        const std::size_t comma = body.find(',', at);
        const std::string t = body.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
        std::smatch m;
        if (!std::regex_match(t, m, token)) {
            ADD_FAILURE() << "format item not understood: " << t << " in " << format;
            return out;
        }
        const char kind = static_cast<char>(std::toupper(m[2].str()[0]));
        const int r = m[1].str().empty() ? 1 : std::atoi(m[1].str().c_str());
        if (kind == 'X') {
            column += r;
        } else {
            const int w = std::atoi(m[3].str().c_str());
            for (int i = 0; i < r; ++i, column += w) out.push_back({kind == 'A', column, column + w - 1});
        }
        if (comma == std::string::npos) break;
        at = comma + 1;
    }
    return out;
}

// The numbered values a format reads: the first `count` number descriptors, numbered as `numbers`.
std::vector<Span> value_spans(const std::string& format, const std::vector<int>& numbers) {
    std::vector<Span> out;
    std::size_t k = 0;
    for (const Item& i : format_items(format))
        if (!i.text && k < numbers.size()) out.push_back({numbers[k++], i.first, i.last});
    return out;
}

std::vector<int> one_to(int n) {
    std::vector<int> v;
    for (int i = 1; i <= n; ++i) v.push_back(i);
    return v;
}

// Columns of the text descriptors of a format, neighbouring ones joined.
std::vector<Span> text_spans(const std::string& format) {
    std::vector<Span> out;
    for (const Item& i : format_items(format)) {
        if (!i.text) continue;
        if (!out.empty() && out.back().last + 1 == i.first) out.back().last = i.last;
        else out.push_back({0, i.first, i.last});
    }
    return out;
}

// One block of an entry: the format it names and the fields its table gives.
struct Block {
    std::string format;
    std::vector<Span> values, texts;
};

struct Entry {
    std::vector<Block> blocks;
};

const char* DATA_SET[] = {"", "TUVEL", "GEOM", "HYDR", "LOAD"};

// Entries by (keyword, data set), read from docs/cards.md.
std::map<std::pair<std::string, std::string>, Entry> read_reference() {
    std::map<std::pair<std::string, std::string>, Entry> entries;
    std::ifstream in(std::string(TUVEL_TEST_DATA_DIR) + "/../docs/cards.md");
    EXPECT_TRUE(in.good()) << "docs/cards.md";
    const std::regex heading(R"(^### `([^`]+)` \((TUVEL|GEOM|HYDR|LOAD)\):)");
    const std::regex format_line(R"(^Format `([^`]+)`)");
    const std::regex row(R"(^\| (\d+)-(\d+) \| (\w+) \|)");
    Entry* entry = nullptr;
    for (std::string line; std::getline(in, line);) {
        std::smatch m;
        if (line.rfind("## ", 0) == 0) entry = nullptr;
        if (std::regex_search(line, m, heading)) {
            auto key = std::make_pair(m[1].str(), m[2].str());
            EXPECT_EQ(entries.count(key), 0u) << "two entries for " << key.first << " in " << key.second;
            entry = &entries[key];
        } else if (entry && std::regex_search(line, m, format_line)) {
            entry->blocks.push_back({m[1].str(), {}, {}});
        } else if (entry && !entry->blocks.empty() && std::regex_search(line, m, row)) {
            const Span s{0, std::atoi(m[1].str().c_str()), std::atoi(m[2].str().c_str())};
            const std::string label = m[3].str();
            Block& b = entry->blocks.back();
            if (label == "keyword") EXPECT_EQ(s, (Span{0, 1, 4})) << line;
            else if (label == "text") b.texts.push_back(s);
            else if (std::isdigit(static_cast<unsigned char>(label[0]))) b.values.push_back({std::atoi(label.c_str()), s.first, s.last});
            else ADD_FAILURE() << "row label not known: " << line;
        }
    }
    return entries;
}

// The formats the program reads one card with, and the fields each gives.
struct Reading {
    std::string format;
    std::vector<Span> values;
    std::vector<Span> texts;   // the columns text fields may take
};

std::vector<Reading> readings(int group, int r) {
    const CardTableBlock table;
    const CardRow& row = table.row(group, r);
    const std::string format = row.FORMAT.trimmed();
    const std::string keyword = row.KEYWORD.trimmed();
    std::vector<Reading> out;
    if (group == LOAD_GROUP && keyword == "TEST") {
        // The TEST card case reads four numbers with a layout of its own, not the row's.
        out.push_back({"(10X,4F10.0)", value_spans("(10X,4F10.0)", one_to(4)), {}});
        return out;
    }
    out.push_back({format, value_spans(format, one_to(row.FIELD_COUNT)), text_spans(format)});
    if (keyword == "CHCK" || keyword == "PLOT") out.back().texts.clear();   // only the keyword is read
    if (const SetNameLayout* s = SET_NAME_LAYOUT(group, r)) {
        std::vector<int> numbers = one_to(s->LEADING);
        for (int k = s->LEADING + 4; k <= row.FIELD_COUNT; ++k) numbers.push_back(k);
        out.push_back({s->FORMAT, value_spans(s->FORMAT, numbers), text_spans(s->FORMAT)});
    }
    if (group == LOAD_GROUP && keyword == "SEAI")
        out.push_back({SEAIN_FILE_LAYOUT, value_spans(SEAIN_FILE_LAYOUT, one_to(3)), text_spans(SEAIN_FILE_LAYOUT)});
    return out;
}

}  // namespace

// Every card of the table has its entry, each format the program reads it with is named, and each
// block of the entry gives exactly the value columns of its format and text fields inside its text
// columns.
TEST(CardReference, EveryCardHasItsEntryWithTheColumnsItIsReadFrom) {
    const auto entries = read_reference();
    const CardTableBlock table;
    std::set<std::pair<std::string, std::string>> cards;
    for (int g = CONTROL_GROUP; g <= LOAD_GROUP; ++g) {
        for (int r = 1; r <= table.ROWS(g); ++r) {
            const std::string keyword = table.row(g, r).KEYWORD.trimmed();
            SCOPED_TRACE(keyword + " (" + DATA_SET[g] + ")");
            cards.insert({keyword, DATA_SET[g]});
            const auto e = entries.find({keyword, DATA_SET[g]});
            if (e == entries.end()) {
                ADD_FAILURE() << "docs/cards.md has no entry";
                continue;
            }
            const std::vector<Reading> reads = readings(g, r);
            std::set<std::string> named;
            for (const Block& b : e->second.blocks) {
                SCOPED_TRACE("block " + b.format);
                const Reading* match = nullptr;
                for (const Reading& rd : reads)
                    if (rd.format == b.format) match = &rd;
                if (!match) {
                    ADD_FAILURE() << "the program reads this card with no such format";
                    continue;
                }
                named.insert(b.format);
                EXPECT_EQ(b.values, match->values) << "entry:" << describe(b.values) << "\nformat:" << describe(match->values);
                for (const Span& t : b.texts) {
                    bool inside = false;
                    for (const Span& a : match->texts) inside = inside || (t.first >= a.first && t.last <= a.last);
                    EXPECT_TRUE(inside) << "text field " << t.first << "-" << t.last << " outside the text columns";
                }
                if (!match->texts.empty() && match->values.empty()) {
                    EXPECT_FALSE(b.texts.empty()) << "text card without its text field";
                }
            }
            for (const Reading& rd : reads) {
                EXPECT_TRUE(named.count(rd.format)) << "format not in the entry: " << rd.format;
            }
        }
    }
    for (const auto& [key, entry] : entries)
        EXPECT_TRUE(cards.count(key)) << "entry for a card the program does not read: " << key.first << " (" << key.second << ")";
}

// The check itself finds a shifted column and a card the table has but the reference lacks: the
// format items of a known row give the columns the reference must state.
TEST(CardReference, FormatColumnsOfKnownCards) {
    EXPECT_EQ(value_spans("(10X,E10.0,F5.0,5E10.0)", one_to(2)), (std::vector<Span>{{1, 11, 20}, {2, 21, 25}}));
    EXPECT_EQ(value_spans("(6X,F4.0,8E10.0)", one_to(9)).back(), (Span{9, 81, 90}));
    EXPECT_EQ(value_spans("(10X,2F5.0,A25,3F5.0,2E10.0)", {1, 2, 6, 7, 8, 9, 10})[2], (Span{6, 46, 50}));
    EXPECT_EQ(text_spans("(4X,19A4)"), (std::vector<Span>{{0, 5, 80}}));
}

namespace {

// Runs a deck in a directory of its own (with the jacket model); the listing and the first bytes
// of the loads file.
struct ReadingRun {
    int status = -1;
    std::string listing, loads_head;
};

ReadingRun run_reading(const std::string& deck) {
    fio_test::TempDir dir;
    fio_test::spit(dir.file("deck.inp"), deck);
    std::filesystem::copy_file(std::string(TUVEL_TEST_DATA_DIR) + "/../examples/jacketT1.FEM", dir.file("jacketT1.FEM"));
    ReadingRun r;
    r.status = deck_run::run_program(dir.file(""), "deck.inp", "deck.lis");
    r.listing = fio_test::slurp(dir.file("deck.lis"));
    r.loads_head = fio_test::slurp(dir.file("jacketL1.FEM")).substr(0, 5);
    return r;
}

std::string main_deck_with(const std::string& old_line, const std::string& new_lines) {
    std::string deck = fio_test::slurp(std::string(TUVEL_TEST_DATA_DIR) + "/../examples/Tuvel.inp");
    deck.replace(deck.find(old_line), old_line.size(), new_lines);
    return deck;
}

// The deck as a data check.
std::string check_only(std::string deck) { return deck.insert(deck.find('\n') + 1, "CHCK\n"); }

}  // namespace

// What the reference says of values in the wrong columns and of continuation cards: a depth three
// columns too far right is 5 m; FORMATTED on the FWAV card starting in column 54 gives a formatted
// loads file, starting in column 50 an unformatted one, both without a message; a card whose
// keyword columns are blank is one more card of the keyword before it.
TEST(CardReference, ValuesInTheWrongColumnsReadAsTheReferenceSays) {
    const std::string depth = "DPTH            50.0";
    const ReadingRun shifted = run_reading(check_only(main_deck_with(depth, "DPTH               50.0")));
    EXPECT_NE(shifted.listing.find("    DEPTH=       5.000"), std::string::npos);

    const std::string fwav = "FWAV      jacket                                   FORMATTED";
    const ReadingRun at54 = run_reading(main_deck_with(fwav, "FWAV      jacket" + std::string(37, ' ') + "FORMATTED"));
    EXPECT_EQ(at54.status, 0);
    EXPECT_EQ(at54.loads_head, "IDENT");
    const ReadingRun at50 = run_reading(main_deck_with(fwav, "FWAV      jacket" + std::string(33, ' ') + "FORMATTED"));
    EXPECT_EQ(at50.status, 0);
    EXPECT_NE(at50.loads_head, "IDENT");
    EXPECT_EQ(at50.listing.find("ERROR"), std::string::npos);

    const ReadingRun continued = run_reading(check_only(main_deck_with(depth, "DPTH           100.0\n               110.0")));
    EXPECT_NE(continued.listing.find("    DEPTH=     100.0"), std::string::npos);
    EXPECT_NE(continued.listing.find("    DEPTH=     110.0"), std::string::npos);
}
