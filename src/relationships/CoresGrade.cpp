/*
 * Maps a cell's position and state to its background, text colour and weight for the relationship
 * grids and the code list picker.
 */
#include "relationships/CoresGrade.h"

namespace relacionamento
{

namespace
{
// Row 1 of the dataset is odd: position 0.
bool linhaImpar(int posicao)
{
    return posicao % 2 == 0;
}
} // namespace

Celula celulaRelacionamento(int posicao, int coluna, bool linhaAtual, bool primeiraEmFalta,
                            bool primeiraEncurtada)
{
    Celula c{linhaImpar(posicao) ? 0xDFDFCEu : 0xF9F9F7u};
    // The first column's red or yellow replaces the stripe even in the current row, where the
    // other columns turn orange; position 0 is row 1, #DFDFCE.
    if (coluna == 0) {
        if (primeiraEmFalta)
            c.fundo = 0xFF8080u;
        else if (primeiraEncurtada)
            c.fundo = 0xFFE066u;
    } else if (linhaAtual) {
        c.fundo = 0xFFB164u;
    }
    c.negrito = linhaAtual;
    return c;
}

Celula celulaLista(int posicao, bool titulo, bool linhaAtual)
{
    Celula c{linhaImpar(posicao) ? 0xDADAC5u : 0xF9F9F7u};
    if (titulo)
        c.fundo = 0x6AB5B5u;
    if (linhaAtual) {
        c.fundo = 0xFFB66Cu;
        c.negrito = titulo;
    }
    return c;
}

} // namespace relacionamento
