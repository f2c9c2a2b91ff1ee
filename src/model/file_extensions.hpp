#pragma once
// The file-name extensions of the interface-file kinds FEM, QIF, QIU and QIN.
#include "platform/table.hpp"
#include "platform/text_args.hpp"

struct FileExtensionsBlock {
    tuvel::Table1<tuvel::FText<20>, 4> extension{};   // FEM, QIF, QIU, QIN
    FileExtensionsBlock();
};
inline FileExtensionsBlock FILE_EXTENSIONS;

// REQUEST "FEM", "QIF", "QIU" or "QIN" (the first three characters decide): EXT := that kind's
// extension. "SET-FEM" ... "SET-QIN": the kind's extension := EXT (20 characters). Anything else:
// "QIFEXT called with unknown file type:" and the request (severity 5), EXT blank.
void QIFEXT(tuvel::TextIn REQUEST, tuvel::TextInOut EXT);
