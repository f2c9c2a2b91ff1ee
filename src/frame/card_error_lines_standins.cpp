// Error lines of a faulty card, until the card interpreter brings its own.
#include "frame/card_error_lines.hpp"
#include "frame/listing_control.hpp"
#include "platform/fortran_io.hpp"

namespace tuvel {

// The fixed words are literals inside the format, so the arguments follow only the I4 and A40
// descriptors, in that order.
void CARD_FORMAT_ERROR(const FText<40>& format, int card_number, int& error_status) {
    fio::write(6, "(6X,'*** ERROR CARD NO',I4,': DATA NOT ACCORDING',' TO FORMAT :',1X,A40)", card_number,
               format);
    ADVANCE_LISTING_LINES(1);
    error_status = -1;
}

// The limit is only printed here; comparing it with the number of cards is left to the caller.
void CARD_COUNT_ERROR(int card_number, int limit, const FText<4>& keyword, int& error_status) {
    fio::write(6, "(6X,'*** ERROR CARD NO',I4,': ALREADY ',I4,' CARD(S)',' OF TYPE *',A4,'* HAVE BEEN INPUT')",
               card_number, limit, keyword);
    ADVANCE_LISTING_LINES(1);
    error_status = -1;
}

void MEMBER_RANGE_ERROR(int card_number, const FText<4>& keyword, int& error_status) {
    fio::write(6, "(6X,'*** ERROR CARD NO',I4,': WRONG MEMBER RANGE',' DEFINITION, CARD TYPE *',A4,'*')",
               card_number, keyword);
    // One line was written, so the listing advances by one.
    ADVANCE_LISTING_LINES(1);
    error_status = -1;
}

}  // namespace tuvel
