#pragma once

#include "platform/dataset/Table.h"
#include "relationships/SelecaoCampos.h"

#include <QString>

class Tdm;

namespace relacionamentos {

// The columns of the picker's grid as they stand.
struct ColunasCampos
{
    bool excetoFundeb = true;
    bool subfuncaoSiope = false;
    bool crechePreescola = false;
    QString tituloCreche = QStringLiteral("CRECHE(C) ou PRE-ESCOLA(P)");
};

// The field picker's work: a click on a group label asks the questions of
// the ficha's sub-function (through the message port), re-reads the fields
// of SIOPE_TIPO that fit and changes the columns. The list is empty until
// a group is clicked.
class CamposSiope
{
public:
    CamposSiope(Tdm &dm, FichaCampo ficha = {});
    void definirFicha(FichaCampo ficha) { m_ficha = std::move(ficha); }

    // Returns true when the list was read again; false when a question was
    // cancelled (the list, the columns and the status line stay as they were).
    bool clicarGrupo(int grupo);

    const ds::Table &campos() const { return m_campos; }
    const ColunasCampos &colunas() const { return m_colunas; }
    // The label of the group whose fields are listed; empty before a click.
    const QString &status() const { return m_status; }
    // SIOPE_ID of the field at `posicao` of the list; 0 when there is none.
    qint64 campoEscolhido(int posicao) const;

    static const QString PERGUNTA_SUBFUNCAO; // "Qual SubFunção do SIOPE deseja utilizar?"
    static const QString PERGUNTA_CRECHE;    // "Creche ou Pré-Escola?"

private:
    Tdm &m_dm;
    FichaCampo m_ficha;
    ds::Table m_campos;
    ColunasCampos m_colunas;
    QString m_status;
};

} // namespace relacionamentos
