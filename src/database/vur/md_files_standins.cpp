// Stand-in until the real routines arrive: each sets its status to 0 and changes nothing else.
#include "database/vur/md_files.hpp"

void MAOP02(int IFILE, int ISIZE, int IUNIT, std::string_view NAME, std::string_view STATUS) { (void)IFILE; (void)ISIZE; (void)IUNIT; (void)NAME; (void)STATUS; }
void MACL02(int IFILE) { (void)IFILE; }
