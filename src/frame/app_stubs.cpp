// Stand-ins for the program frame's routines, until the frame itself is built: the main routine
// only reads its file options, and the version routine gives the program's identity.
#include <algorithm>
#include <span>
#include <string_view>

#include "frame/app_main.hpp"
#include "platform/table.hpp"
#include "shell/arguments.hpp"
#include "shell/registry.hpp"

namespace {
void put_text(std::span<char> field, std::string_view text) {
    std::fill(field.begin(), field.end(), ' ');
    std::copy_n(text.begin(), std::min(text.size(), field.size()), field.begin());
}
}  // namespace

void AppMain() {
    tuvel::FText<50> input;
    tuvel::FText<50> output;
    int status = 0;
    GetTextArgByRef("INPUT", input, status);
    if (status != 0) GetTextArgByRef("INP", input, status);
    if (status != 0) input.assign("Tuvel.inp");
    GetTextArgByRef("OUTPUT", output, status);
    if (status != 0) GetTextArgByRef("OUT", output, status);
    if (status != 0) output.assign("Tuvel.lis");
}

void REGISTER_APP_CALLBACKS() {
    REGISTER_VERSION(GET_PROGRAM_IDENTITY);
    int status = 0;
    RegisterRoutineByRef(AppMain, "AppMain", status);
}

void GET_PROGRAM_IDENTITY(std::span<char> program, std::span<char> spare_s, std::span<char> version,
                          std::span<char> spare_i, std::span<char> spare_r, std::span<char> date) {
    put_text(program, "TUVEL");
    put_text(spare_s, " ");
    put_text(version, "7.11-01");
    put_text(spare_i, " ");
    put_text(spare_r, " ");
    put_text(date, "22-MAR-2024");
}
