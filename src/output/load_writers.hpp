#pragma once
// Writers called by the load phase after its passes.

namespace tuvel {

void HISLOA(int& status);
void GF1436(int& status);
void WRITE_GLOBAL_QIF_RESPONSE(int& status);
void QORINP_DEPTH(int& status);
void KPRI84(int& status);
void KPRI84_IRREGULAR(int& status);

}  // namespace tuvel
