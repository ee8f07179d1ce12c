#pragma once

#include <QtGlobal>

// How the relationship grids and the code list picker paint a cell. No
// widget here: the grids ask these functions and only draw the answer.
namespace relacionamento
{

// Colours as 0xRRGGBB.
struct Celula {
    quint32 fundo;
    quint32 texto = 0x000000;
    bool negrito = false;
};

// A relationship grid (codes, and the expense fields of the fichas):
// odd rows #DFDFCE, even rows #F9F9F7 (rows counted from 1); the first
// column #FF8080 when `primeiraEmFalta` (no code, or none the list can
// import); in the current row the other columns #FFB164, all of it bold.
// `posicao` counts from 0. A code the automatic relationship chose with a
// shortened prefix (`primeiraEncurtada`, to be reviewed) paints the first
// column #FFE066 unless it is painted red.
Celula celulaRelacionamento(int posicao, int coluna, bool linhaAtual, bool primeiraEmFalta,
                            bool primeiraEncurtada = false);

// The code list picker: odd rows #DADAC5, even rows #F9F9F7, title entries
// #6AB5B5; the current row #FFB66C, bold when it is a title entry.
Celula celulaLista(int posicao, bool titulo, bool linhaAtual);

} // namespace relacionamento
