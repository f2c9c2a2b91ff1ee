#pragma once
// Layout of the CD storage: where the master file's and the CD-file's packets are and how the
// CD-array descriptors follow them in BUFFER_AREA.
#include "platform/table.hpp"

struct CdStorageControl {
    // 1 master-file blocks in use; 2 CD-file blocks in use; 3 position of the master file's
    // packet; 4 position of the CD-file's packet (descriptors count from it); 5 descriptor
    // length (4); 6 NCDA; 7 word of the virtual layout.
    tuvel::Table1<int, 7> word;
};
inline CdStorageControl CD_STORAGE_CONTROL;
