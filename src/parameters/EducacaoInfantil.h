#pragma once

#include "platform/dataset/Provider.h"
#include "platform/dataset/Table.h"

#include <memory>

#include <QList>
#include <QString>

namespace fb {
class Connection;
}

// The classification of infant-education fichas (function 12, sub-function
// 365) as creche or pre-school: DESDIS.EDCRECHE and DESDIS.EDPREESCOLA,
// "S" marking, "N" or NULL not. Marking one clears the other; both NULL is
// a ficha not classified yet. Changes wait in Q_FICHA's change log until
// confirmar() writes them all in one transaction.
namespace parametros {

class EducacaoInfantil
{
public:
    enum class Marca { Creche, PreEscola };

    explicit EducacaoInfantil(fb::Connection &conexao);

    // The fiscal year's database whose fichas are listed and written: the
    // current year's or the next one's. Drops the list and its pending
    // changes; abrir() reads the new one.
    void usarBase(fb::Connection &conexao);

    static const QString SQL_FICHA;
    static QString campo(Marca marca); // "EDCRECHE" or "EDPREESCOLA"

    // Closes and reopens the list, dropping pending changes.
    void abrir();

    // A click in a mark column: "S" becomes "N"; anything else becomes "S"
    // and the other mark "N".
    void clicar(int posicao, Marca marca);
    // Marks the row as `marca` ("S") and not the other ("N").
    void marcar(int posicao, Marca marca);

    // Writes every pending change in one transaction. A row that the
    // database refuses is reported through the database error translation;
    // then everything is rolled back and the changes stay pending (false).
    // On success the list is reloaded (true).
    bool confirmar();

    bool naoClassificada(int posicao) const; // both marks NULL
    int posicaoDaFicha(qint64 ficha) const;  // -1 when not listed
    QList<int> naoClassificadas() const;     // positions, in list order

    ds::Table Q_FICHA;

private:
    fb::Connection *m_conexao;
    std::unique_ptr<ds::Provider> m_provider;
};

} // namespace parametros
