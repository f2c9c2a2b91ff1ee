// Stand-in until the real routines arrive: each sets its status to 0 and changes nothing else.
#include "model/model_database.hpp"

namespace tuvel {

void GEOQIN(const FText<40>& prefix, int top, int mdfile, int unit, int& status) { (void)prefix; (void)top; (void)mdfile; (void)unit; status = 0; }
void GEOSET(const FText<40>& prefix, int infile, int outfile, int& status) { (void)prefix; (void)infile; (void)outfile; status = 0; }

}  // namespace tuvel
