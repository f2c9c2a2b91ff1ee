/*
 * Runs the application from its command-line options to shutdown. WinMain hands AppMain and the
 * registration routine to RunWinMain. AppMain checks file names and paths before it stores them as
 * settings, starts the program and runs the phases. The steps share RUN_OPTION_STATE and
 * LISTING_CONTROL, so the file options have to be read first.
 */
#include "frame/app_main.hpp"

#include <algorithm>
#include <span>
#include <string_view>

#include "frame/listing_control.hpp"
#include "frame/phase_driver.hpp"
#include "frame/run_options.hpp"
#include "model/windup.hpp"
#include "runtime/message_module.hpp"
#include "runtime/program_start.hpp"
#include "runtime/listing_messages.hpp"
#include "runtime/settings.hpp"
#include "runtime/timing.hpp"
#include "shell/arguments.hpp"
#include "shell/entry.hpp"
#include "shell/registry.hpp"
#include "platform/fortran_io.hpp"

using namespace tuvel;

void REGISTER_APP_CALLBACKS() {
    MESSAGE_MODULE_CALLEES.WINDUP = WINDUP;
    REGISTER_VERSION(GET_PROGRAM_IDENTITY);
    int status = 0;
    RegisterRoutineByRef(AppMain, "AppMain", status);
}

int WinMain(const void* instance, const void* previous_instance, const char* command_line, int show_state) {
    return RunWinMain(AppMain, REGISTER_APP_CALLBACKS, instance, previous_instance, command_line, show_state);
}

void AppMain() {
    GET_FILE_OPTIONS();
    // OUTPUT_REFUSED holds the name of the option whose value was too long, not the value; blank
    // means none was refused.
    if (const std::string option = RUN_OPTION_STATE.OUTPUT_REFUSED.trimmed(); !option.empty())
        ERROR_EXIT("The value of /" + option + "= is longer than its limit of " +
                       std::to_string(LISTING_CONTROL.LISTING_NAME.length()) + " characters",
                   1, 0);

    int status = 0;
    CHECK_WORK_PATHS(status);
    if (status == -1) ERROR_EXIT("Length of working directory path is too long", 20, 0);

    int missing = 0;
    CHECK_INPUT_FILE_EXISTS(missing);
    if (missing != 0) {
        const std::string name = LISTING_CONTROL.INPUT_NAME.trimmed();
        // An over-long /INPUT= value gets its own message, which states the limit instead of a
        // file name.
        ERROR_EXIT(RUN_OPTION_STATE.INPUT_REFUSED != 0
                       ? "Tuvel command input file could not be found: the value of /INPUT= is longer than its limit of " +
                             std::to_string(LISTING_CONTROL.INPUT_NAME.length()) + " characters"
                       : "Tuvel command input file could not be found: " + name,
                   5, 0);
    }

    LISTING_DEFAULTS();
    RunOptionStateBlock& ro = RUN_OPTION_STATE;
    // Must precede PROGRAM_START and PROGRAM_STOP, which are given these texts.
    GET_PROGRAM_IDENTITY(ro.NAME.c, ro.TEXT.c, ro.VERSION.c, ro.TEXT2.c, ro.TEXT3.c, ro.DATE.c);

    FText<90> value(LISTING_CONTROL.INPUT_NAME.view());
    PUTGET_SETTING("PUT", "INPNAME", value);
    value = LISTING_CONTROL.LISTING_NAME.view();
    PUTGET_SETTING("PUT", "OUTNAME", value);
    int input_unit = 5;
    int print_unit = 6;
    PUTGET_UNITS(1, input_unit, print_unit);

    bool started = false;
    PROGRAM_START(ro.NAME.view(), ro.TEXT.view(), ro.VERSION.view(), ro.TEXT2.view(), ro.TEXT3.view(),
                  ro.DATE.view(), ro.FRONT_PAGE.view(), started);
    // A failed start still goes through PROGRAM_STOP before the run exits with code 3.
    if (!started) {
        PROGRAM_STOP(ro.NAME.view());
        EXIT_RUN(3);
    }

    value.assign("temp0");
    PUTGET_SETTING("PUT", "LOGNAME", value);
    PUTGET_SETTING("GET", "LOGNAME", value);

    // A Fortran scratch file has no name and is discarded when closed. Unit 123 is opened before
    // the phases run.
    fio::OpenOptions scratch;
    scratch.status = "SCRATCH";
    fio::open_unit(123, scratch);

    GET_RUN_OPTIONS();
    RUN_PHASES();
    PROGRAM_STOP(ro.NAME.view());
}
