// Program start-up and close-down.
#include "runtime/program_start.hpp"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "platform/fortran_io.hpp"
#include "platform/table.hpp"
#include "runtime/dates.hpp"
#include "runtime/files.hpp"
#include "runtime/settings.hpp"
#include "runtime/text_field.hpp"
#include "state/run/listing_control.hpp"
#include "shell/entry.hpp"
#include "shell/system_services.hpp"

namespace {

// Ends the run on a failed open of the listing or the command input: standard error names the file
// with the system's reason (err, none when 0) and gives the I/O status text. The lines are written
// in batch runs too: a line on standard error cannot block an unattended run, and it is there the
// only word of what failed.
[[noreturn]] void open_failed(std::string_view name, int iostat, int err) {
    REPORT_OPEN_FAILURE(name, iostat, err);
    EXIT_RUN(1);
}

std::optional<std::string> scratch_prefix;

// A file name setting ("INPNAME", "OUTNAME") without its trailing blanks.
std::string file_setting(std::string_view name) {
    std::string value(256, ' ');
    PUTGET_SETTING("GET", name, value);
    return std::string(tuvel::trim_right(value));
}

// The file the listing goes to: "OUTNAME", or the program name + ".MLG" when it is blank;
// nothing for "NOOPEN".
std::optional<std::string> listing_file(std::string_view NAME) {
    const std::string outname = file_setting("OUTNAME");
    if (outname.empty()) return std::string(tuvel::trim_right(NAME)) + ".MLG";
    if (outname == "NOOPEN") return std::nullopt;
    return outname;
}

// A listing that names the command input (the same file by any path, a link or a second name)
// would move the input aside and empty it: the run ends as a duplicate open of the input,
// before either file is touched.
void refuse_listing_over_input(std::string_view NAME) {
    const std::string input = file_setting("INPNAME");
    const std::optional<std::string> listing = listing_file(NAME);
    if (input.empty() || !listing) return;
    struct stat in {}, out {};
    if (::stat(input.c_str(), &in) != 0 || ::stat(listing->c_str(), &out) != 0) return;
    if (in.st_dev == out.st_dev && in.st_ino == out.st_ino) open_failed(input, fio::IOS_DUPLICATE_FILE, 0);
}

// The first word of the card's columns from..to (1-based), as the card reader takes it.
std::string first_word(std::string_view card, std::size_t from, std::size_t to) {
    if (card.size() < from) return {};
    const std::string_view field = card.substr(from - 1, to - from + 1);
    const std::size_t a = field.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    return std::string(field.substr(a, field.find(' ', a) == std::string_view::npos ? std::string_view::npos
                                                                                   : field.find(' ', a) - a));
}

// The name parts of the interface files from the deck's first FMOD and FWAV cards (the first word
// of columns 11 to 80 and of 11 to 50); empty without the card. Only a regular deck is read
// ahead: a pipe or device would lose what is read. Lines are read as the card reader reads them:
// the first 100 columns kept, and a line without its end within the limit ends the look.
struct DeckNameParts {
    std::string model, loads;
};
DeckNameParts deck_name_parts(const std::string& input) {
    DeckNameParts parts;
    struct stat st {};
    if (::stat(input.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return parts;
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> f(std::fopen(input.c_str(), "r"), std::fclose);
    if (!f) return parts;
    bool model_seen = false, loads_seen = false;
    std::string card;
    std::int64_t length = 0;
    for (int c = 0; c != EOF;) {
        c = getc_unlocked(f.get());
        if (c != '\n' && c != EOF) {
            if (++length > fio::RECORD_LINE_LIMIT) break;
            if (card.size() < 100) card.push_back(static_cast<char>(c));
            continue;
        }
        if (!model_seen && card.starts_with("FMOD")) {
            parts.model = first_word(card, 11, 80);
            model_seen = true;
        } else if (!loads_seen && card.starts_with("FWAV")) {
            parts.loads = first_word(card, 11, 50);
            loads_seen = true;
        }
        card.clear();
        length = 0;
    }
    // The load files take the model's name part when no FWAV card names theirs.
    if (!loads_seen) parts.loads = parts.model;
    return parts;
}

// A file name of the run: directory part + lead + head, then digits when numbered, then tail.
struct RunFileName {
    std::string part;      // name part the file name starts with (may hold a directory)
    std::string head;
    bool numbered;
    std::string tail;
};

// Whether the name (without its directory) is lead + head [+ digits] + tail.
bool matches(const std::string& name, const std::string& lead, const RunFileName& rule) {
    const std::string start = lead + rule.head;
    if (!name.starts_with(start) || !name.ends_with(rule.tail) || name.size() < start.size() + rule.tail.size())
        return false;
    const std::string_view middle =
        std::string_view(name).substr(start.size(), name.size() - start.size() - rule.tail.size());
    if (!rule.numbered) return middle.empty();
    return !middle.empty() && std::all_of(middle.begin(), middle.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Whether the listing is, by its name or as the same file by identity (a link, a second name, another
// path), a file the run reads (the model) or writes (loads, card, global response and series
// files, the transfer functions, the kinematics tables).
bool is_run_file(const std::string& listing, const DeckNameParts& parts) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path cwd = fs::current_path(ec);
    if (ec) return false;
    const fs::path target = fs::weakly_canonical(cwd / listing, ec);
    if (ec) return false;
    struct stat listing_st {};
    const bool listing_exists = ::stat(listing.c_str(), &listing_st) == 0;
    const std::string fem(tuvel::trim_right(tuvel::LISTING_CONTROL.EXT_FEM.view()));
    const std::string ser(tuvel::trim_right(tuvel::LISTING_CONTROL.EXT_SER.view()));
    const RunFileName rules[] = {
        {parts.model, "T", true, fem},        {parts.loads, "L", true, fem},
        {parts.loads, "S", true, fem},        {parts.loads, "G", true, fem},
        {parts.loads, "G", true, ".QIF"},     {parts.loads, "S", true, ser},
        {"", "TRF.out", false, ""},           {"", "KPRT_POINTS.csv", false, ""},
        {"", "KPRT_SEASTATES.csv", false, ""}, {"", "KPRT_IDSEAS", true, ".csv"},
    };
    for (const RunFileName& rule : rules) {
        // The directory and leading name of the part: "out/jk" gives out/ and "jk".
        const fs::path with_part = cwd / (rule.part + "x");
        const fs::path dir = fs::weakly_canonical(with_part.parent_path(), ec);
        if (ec) continue;
        std::string lead = with_part.filename().string();
        lead.pop_back();
        if (target.parent_path() == dir && matches(target.filename().string(), lead, rule)) return true;
        if (!listing_exists) continue;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
            struct stat st {};
            if (matches(entry.path().filename().string(), lead, rule) && ::stat(entry.path().c_str(), &st) == 0 &&
                st.st_dev == listing_st.st_dev && st.st_ino == listing_st.st_ino)
                return true;
        }
    }
    return false;
}

// A listing that is one of the run's own files would move it aside (the model, which the run
// then cannot read, or an earlier result) or be moved aside by its open: the run ends as a
// duplicate open of the listing before any file is touched. Names that the deck gives are read
// ahead from it; names that the run makes later are guarded by the opens themselves.
void refuse_listing_over_run_files(std::string_view NAME) {
    const std::optional<std::string> listing = listing_file(NAME);
    if (!listing) return;
    if (!is_run_file(*listing, deck_name_parts(file_setting("INPNAME")))) return;
    ShowMessageBox(102, "The listing " + *listing + " is a file that the run itself reads or writes");
    open_failed(*listing, fio::IOS_DUPLICATE_FILE, 0);
}

}  // namespace

void PROGRAM_START(std::string_view NAME, std::string_view TITLE, std::string_view VERSION,
                   std::string_view UPDATE, std::string_view NOTES, std::string_view BUILD_DATE,
                   std::string_view MODE, bool& STATUS) {
    int input_unit = 0, print_unit = 0;
    PUTGET_UNITS(2, input_unit, print_unit);
    // The input is opened first: an input that cannot be read, or a listing that would replace
    // it, ends the run before an earlier listing is moved aside.
    refuse_listing_over_input(NAME);
    refuse_listing_over_run_files(NAME);
    OPEN_INPUT_FILE(NAME, input_unit);
    OPEN_MESSAGE_LOG(NAME, print_unit);
    FRONT_PAGE(print_unit, NAME, TITLE, VERSION, UPDATE, NOTES, BUILD_DATE, MODE);
    STATUS = true;
}

void OPEN_MESSAGE_LOG(std::string_view NAME, int PRINT_UNIT) {
    const std::optional<std::string> listing = listing_file(NAME);
    if (!listing) return;
    const std::string& file = *listing;
    if (!file_setting("OUTNAME").empty()) {
        fio::InquireInfo info;
        if (fio::inquire_file(file, info) == fio::IOS_OK && info.opened) return;
    }
    int iostat = 0;
    OPEN_PRINT_FILE(PRINT_UNIT, " ", file, " ", "NEW", iostat);
    if (iostat != 0) open_failed(file, iostat, errno);
}

void OPEN_INPUT_FILE(std::string_view /*NAME*/, int INPUT_UNIT) {
    const std::string name = file_setting("INPNAME");
    if (name.empty()) return;
    int iostat = 0;
    OPEN_FILE(INPUT_UNIT, " ", name, " ", "READ", "FORMATTED", iostat);
    if (iostat != 0) open_failed(name, iostat, errno);
}

void PROGRAM_STOP(std::string_view /*NAME*/) {
    int input_unit = 0, print_unit = 0;
    PUTGET_UNITS(2, input_unit, print_unit);
    fio::InquireInfo listing;
    fio::inquire_unit(print_unit, listing);
    int iostat = 0;
    CLOSE_UNIT(print_unit, iostat);
    // A listing that did not reach its file cannot carry its own error: the line goes to standard
    // error, and the run cannot end as a success.
    if (iostat != 0 && listing.opened) {
        runtime::report_unwritten_file("listing", listing.name.empty() ? "standard output" : listing.name, iostat);
        SET_OUTPUT_LOST();
    }
    tuvel::FText<90> inpfile;
    PUTGET_SETTING("GET", "INPFILE", inpfile);
    if (!inpfile.trimmed().empty()) CLOSE_UNIT(input_unit, iostat);
}

std::string BUILD_SCRATCH_PREFIX(std::string_view tmpdir, std::string_view user, int pid) {
    std::string prefix(tuvel::trim_right(tmpdir));
    if (!prefix.empty()) prefix += '/';
    const std::string_view u = tuvel::trim_right(user);
    prefix += u.empty() ? std::string_view("TMP") : u;
    std::string digits;
    fio::write_internal(digits, 4, "(I4.4)", {pid % 10000});
    prefix += digits;
    if (prefix.size() > 80) prefix.resize(80);
    return prefix;
}

void SCRATCH_PREFIX(std::span<char> TEXT) {
    if (!scratch_prefix) {
        tuvel::FText<255> tmpdir;
        tuvel::FText<20> user;
        int pid = 0;
        GET_ENVIRONMENT("TMPDIR", tmpdir);
        USER_NAME(user);
        GetProcessIdByRef(pid);
        scratch_prefix = BUILD_SCRATCH_PREFIX(tmpdir.view(), user.view(), pid);
    }
    tuvel::put_field(TEXT, *scratch_prefix);
}

void RESET_SCRATCH_PREFIX() { scratch_prefix.reset(); }
