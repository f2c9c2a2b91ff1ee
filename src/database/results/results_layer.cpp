// Helpers of the results layer.
#include "database/results/results_layer.hpp"

#include "database/results/packed_text.hpp"
#include "database/vur/md_transfers.hpp"

namespace results {

// Prints the layer's error lines, turns refused writes into one status, and reads a control-record
// chain in two steps, head then words, through one shared buffer.
void error_return(std::string_view routine, int IERR) {
    vur::print("(A,A,A,I6)", " *** ERROR RETURN FROM ", routine, ", ERROR FLAG =", IERR);
}

int write_failure(int code) {
    if (flag() == -219 || flag() == -319) {
        vur::print("(A)", "     Writing is not allowed on this file.");
        reset_flag();
        return -7319;
    }
    return code;
}

bool read_chain_record(int ifile, int p, ChainRecord& rec) {
    int ipt = p;
    // Six words hold the longest name accepted here, five packed words, plus the length word
    // behind it.
    MARS02(ifile, ipt, 6, crb_from(1));
    if (flag() < 0) return false;
    SWAP_TEXT_WORDS(ifile, crb_from(1).first(6));
    rec.name.assign(8, ' ');
    int nchar = 0;
    PACK_TEXT_WORDS(rec.name, nchar, crb_from(1).first(6), rec.nword, 2);
    if (rec.nword < 1 || rec.nword > 5) rec.nword = 1;   // no packed name: nothing after it is read
    rec.length = crb(rec.nword + 1);
    return true;
}

bool read_chain_words(int ifile, int p, const ChainRecord& rec) {
    // A length outside the buffer returns false with the flag untouched, so false alone does not
    // prove a transfer error.
    if (rec.length < 1 || rec.length > CONTROL_RECORD_BUFFER_WORDS) return false;
    int ipt = p + rec.nword;
    MARS02(ifile, ipt, rec.length, crb_from(1));
    return flag() >= 0;
}

}  // namespace results
