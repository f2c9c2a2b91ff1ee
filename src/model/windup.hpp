#pragma once
// The toolkit's windup on a fatal library error.
//
// Writes its line on the print unit; a windup that has already begun (odd WINDUP_FLAG) stops the
// run with exit code 1; otherwise it marks the windup begun, closes the results files and returns to its caller, which
// writes the walk-back and ends the run.
void WINDUP();
