// Packed text records: packing, unpacking and byte-order repair of the text words.
#include "database/results/packed_text.hpp"

#include <algorithm>
#include <cstring>

#include "database/vur/file_catalogue.hpp"
#include "database/vur/vur_words.hpp"
#include "platform/fortran_io.hpp"

namespace {

// Converts short texts to and from integer records by copying their bytes unchanged, so a record
// read on a machine or file of the other byte order needs its text words reversed before it is
// unpacked. Packing and unpacking share one routine chosen by IOPT, and both work from the count
// of words kept in the header word.
void report_record_limit(int limit) {
    fio::write(vur::safe_word(2), "(A,I0,A)", " *** ERROR: PACKED_TEXT_RECORD exceeds its limit of ", limit,
               " words");
}

}  // namespace

void PACK_TEXT_WORDS(std::string& TEXT, int& NCHAR, std::span<int> IREC, int& NWORD, int IOPT) {
    if (IOPT == 1) {
        const int n = static_cast<int>(std::min<std::size_t>(TEXT.size(), PACKED_TEXT_MAX_CHARS));
        NCHAR = n;
        // Eight characters give 7 / 4 + 2 = 3 words and the header 8 * 256 + 3 = 2051. An empty
        // text still takes 2 words, and its count of 0 makes unpacking return blanks.
        NWORD = (n - 1) / 4 + 2;
        if (static_cast<int>(IREC.size()) < NWORD) {
            // The caller's array cannot take the record: nothing is written past it.
            report_record_limit(static_cast<int>(IREC.size()));
            return;
        }
        IREC[0] = n * 256 + NWORD;
        for (int w = 2; w <= NWORD; ++w) {
            char group[4] = {' ', ' ', ' ', ' '};
            for (int i = 0; i < 4; ++i) {
                const int pos = 4 * (w - 2) + i;
                if (pos < n) group[i] = TEXT[static_cast<std::size_t>(pos)];
            }
            std::memcpy(&IREC[static_cast<std::size_t>(w - 1)], group, 4);
        }
    } else if (IOPT == 2) {
        const int header = IREC.empty() ? 0 : IREC[0];
        NWORD = header % 256;
        const int n = header / 256;
        const bool accepted = NWORD >= 2 && n >= 1 && n >= NWORD - 1 && n <= 4 * (NWORD - 1) &&
                              NWORD <= PACKED_TEXT_MAX_WORDS && NWORD <= static_cast<int>(IREC.size());
        std::fill(TEXT.begin(), TEXT.end(), ' ');
        if (!accepted) {
            NCHAR = 0;
            return;
        }
        // Whole words are copied, padding blanks included, but never beyond TEXT; NCHAR still
        // reports the record's own count when TEXT is shorter.
        const std::size_t chars = std::min<std::size_t>(4u * static_cast<std::size_t>(NWORD - 1), TEXT.size());
        std::memcpy(TEXT.data(), &IREC[1], chars);
        NCHAR = n;
    }
}

void SWAP_TEXT_WORDS(int IFILE, std::span<int> IREC) {
    if (FILE_SWAP_FLAG(0, IFILE) <= 0 || IREC.empty()) return;
    const int nword = IREC[0] % 256;
    if (nword > PACKED_TEXT_MAX_WORDS || nword > static_cast<int>(IREC.size())) {
        report_record_limit(PACKED_TEXT_MAX_WORDS);
        return;
    }
    for (int w = 2; w <= nword; ++w) {
        unsigned char b[4];
        std::memcpy(b, &IREC[static_cast<std::size_t>(w - 1)], 4);
        std::reverse(b, b + 4);
        std::memcpy(&IREC[static_cast<std::size_t>(w - 1)], b, 4);
    }
}
