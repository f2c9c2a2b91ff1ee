// The toolkit's windup: closes the results files when a fatal library error ends the run.
#include "model/windup.hpp"

#include "database/results/result_files.hpp"
#include "platform/fortran_io.hpp"
#include "runtime/message_module.hpp"
#include "runtime/program_start.hpp"
#include "runtime/settings.hpp"
#include "shell/entry.hpp"

// Closes the results files after a fatal library error, using a flag to tell the first call from a
// re-entry, which ends the run instead of closing again.
void WINDUP() {
    int input_unit = 0, print_unit = 0;
    PUTGET_UNITS(2, input_unit, print_unit);
    fio::write(print_unit, "(A)", " ***** WINDUP ROUTINE FOR QIFTOOL CALLED");
    int flag = 0;
    GET_WINDUP_FLAG(flag);
    if (flag % 2 != 0) {
        fio::write(print_unit, "(A)", " ***** ERROR WHEN SAVING MODEL FILE");
        fio::write(print_unit, "(A)", "       Terminated by Qiftool:WINDUP");
        PROGRAM_STOP("QIFTOOL");
        EXIT_RUN(1);
    }
    // Set before CLOS73, so an error raised while closing that leads back here takes the stop
    // branch instead of closing again.
    SET_WINDUP_FLAG();
    int status = 0;
    CLOS73(0, status);
    fio::write(print_unit, "(A)", " Qiftool files saved by \"Qiftool:WINDUP\"");
}
