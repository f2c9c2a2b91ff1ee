// Stand-in until the processing after reading arrives: checks nothing, finds nothing.
#include "frame/post_read_checks.hpp"

namespace tuvel {

void POST_READ_CHECKS(int& /*status*/) {}
void SUMM81(int& /*data_check_only*/, int& /*input_error*/) {}

}  // namespace tuvel
