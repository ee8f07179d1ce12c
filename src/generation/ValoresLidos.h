#pragma once

namespace geracao {

struct ContextoGeracao;

// The values a run reads from the suite's tables and writes into the
// import file, checked with the rules of their kind before anything is
// written: the SIOPE codes of the revenue fichas, deductions and expense
// classifications that the relationship windows list (regras::
// motivoTextoCodigo, and no ";"), and the sheet line of every SIOPE field
// an education ficha is related to (regras::motivoLinhaPlanilha; a field
// SIOPE_TIPO lacks included; what the field's fichas would leave out of the
// file, with their amounts). A run stops naming table, row and value; a
// check-only run lists each one with the command that fixes it.
void verificarValoresLidos(ContextoGeracao &ctx);

} // namespace geracao
