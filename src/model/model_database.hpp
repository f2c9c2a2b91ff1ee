#pragma once
// Model database built from the input interface files: the superelement model files copied into
// a scratch database "R" + top superelement + ".QIN" on an MD-file, made the current results file,
// the model-access tables built from it, and the "DATE" records of the files read listed.
#include "platform/table.hpp"
#include "platform/text_args.hpp"

namespace tuvel {

struct ModelDatabaseBlock {
    bool opened = false;   // GEOQIN has opened a database
    int date_listing = 1;  // 1: GEOSET lists the "DATE" records
};
inline ModelDatabaseBlock MODEL_DATABASE;

// Opens the scratch database on MD-file `mdfile` (closing one opened before) and copies the model
// file of superelement `top` under `prefix` and those of every superelement below it, read on
// `unit`. A negative top leaves the database empty. Failure: a message (severity -1) and status
// -1; success leaves status as it was.
void GEOQIN(const FText<40>& prefix, int top, int mdfile, int unit, int& status);

// Makes the database the current input (infile) and output (outfile) results file, builds the
// model-access tables and lists the "DATE" records. status 0, or -1 after a message.
void GEOSET(const FText<40>& prefix, int infile, int outfile, int& status);

// "GET" returns the DATE-listing switch in value, "PUT" sets it; any other option: a message at
// severity 5 and nothing changed.
void GEOLLC(TextIn option, int& value);

// Lists on `unit` the "DATE" records of every superelement type below `top` once, each file
// under its name prefix + "T" + type + the FEM extension.
void GEODAT(const FText<40>& prefix, int unit, int top);

}  // namespace tuvel
