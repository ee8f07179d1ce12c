/*
 * Lists the education fichas whose CFPRO starts with 12.365 and whose type is one of the listed
 * ones, and edits their EDCRECHE and EDPREESCOLA marks in memory in Q_FICHA. confirmar writes the
 * changes to DESDIS by FICHA in one transaction. The provider is bound to the connection given to
 * usarBase, so usarBase must come before abrir. A successful confirmar reopens the list.
 */
#include "parameters/EducacaoInfantil.h"

#include "errors/TrataErros.h"
#include "platform/firebird/Transaction.h"
#include "platform/firebird/Connection.h"

namespace parametros {

namespace {

const QString S = QStringLiteral("S");
const QString N = QStringLiteral("N");

// The mark that marcar sets to "N" when `marca` is set to "S".
EducacaoInfantil::Marca outra(EducacaoInfantil::Marca marca)
{
    return marca == EducacaoInfantil::Marca::Creche ? EducacaoInfantil::Marca::PreEscola
                                                    : EducacaoInfantil::Marca::Creche;
}

} // namespace

// Ordered by FICHA, so list positions follow ficha order; posicaoDaFicha and naoClassificadas
// depend on those positions.
const QString EducacaoInfantil::SQL_FICHA = QStringLiteral(
    "SELECT DISTINCT DESDIS.EDCRECHE, DESDIS.EDPREESCOLA, DESDIS.FICHA, DESDIS.TIPO, "
    "TABPROGRAMA.NOME AS \"PROGRAMA\", TABPROJATIV.NOME AS \"PROJ/ATIV.\" FROM DESDIS "
    "INNER JOIN TABPROGRAMA ON TABPROGRAMA.PROGRAMA = DESDIS.PROGRAMA "
    "INNER JOIN TABPROJATIV ON TABPROJATIV.PROJATIV = DESDIS.PROJATIV "
    "WHERE (DESDIS.CFPRO LIKE '12.365%') AND (DESDIS.TIPO in ('FM','FO','EI','ED','QE','NV')) "
    "ORDER BY DESDIS.FICHA");

EducacaoInfantil::EducacaoInfantil(fb::Connection &conexao)
{
    Q_FICHA.setName(QStringLiteral("Q_FICHA"));
    usarBase(conexao);
}

void EducacaoInfantil::usarBase(fb::Connection &conexao)
{
    Q_FICHA.close();
    m_conexao = &conexao;
    // The new provider replaces and frees the old one, so later reads and writes go to the new
    // connection.
    m_provider = std::make_unique<ds::Provider>(conexao);
    m_provider->setCommandText(SQL_FICHA);
}

QString EducacaoInfantil::campo(Marca marca)
{
    return marca == Marca::Creche ? QStringLiteral("EDCRECHE") : QStringLiteral("EDPREESCOLA");
}

void EducacaoInfantil::abrir()
{
    Q_FICHA.close();
    m_provider->open(Q_FICHA);
}

void EducacaoInfantil::clicar(int posicao, Marca marca)
{
    // Only "S" is cleared here. "N" or NULL goes through marcar, which also sets the other mark to
    // "N".
    if (Q_FICHA.text(posicao, campo(marca)) != S) {
        marcar(posicao, marca);
        return;
    }
    ds::Record registro = Q_FICHA.edit(posicao);
    registro.set(campo(marca), N);
    Q_FICHA.post(registro);
}

void EducacaoInfantil::marcar(int posicao, Marca marca)
{
    ds::Record registro = Q_FICHA.edit(posicao);
    registro.set(campo(marca), S);
    registro.set(campo(outra(marca)), N);
    Q_FICHA.post(registro);
}

bool EducacaoInfantil::confirmar()
{
    fb::Transaction transacao(*m_conexao);
    const QList<ds::ApplyError> falhas =
        Q_FICHA.hasChanges() ? m_provider->applyUpdates(Q_FICHA, QStringLiteral("DESDIS"), {QStringLiteral("FICHA")},
                                                       {campo(Marca::Creche), campo(Marca::PreEscola)})
                             : QList<ds::ApplyError>{};
    for (const ds::ApplyError &falha : falhas)
        errors::TrataErroBanco(falha.message);
    // On any refused row everything is rolled back and Q_FICHA is not reopened, so the edits
    // remain pending for another attempt.
    if (!falhas.isEmpty()) {
        transacao.rollback();
        return false;
    }
    transacao.commit();
    // Reopened after the commit so that the list shows what the database now holds.
    abrir();
    return true;
}

bool EducacaoInfantil::naoClassificada(int posicao) const
{
    // "N" counts as a classification; only a row with both marks NULL is unclassified.
    return Q_FICHA.value(posicao, campo(Marca::Creche)).isNull()
           && Q_FICHA.value(posicao, campo(Marca::PreEscola)).isNull();
}

int EducacaoInfantil::posicaoDaFicha(qint64 ficha) const
{
    return Q_FICHA.find(QStringLiteral("FICHA"), ficha);
}

QList<int> EducacaoInfantil::naoClassificadas() const
{
    QList<int> posicoes;
    for (int i = 0; i < Q_FICHA.rowCount(); ++i)
        if (naoClassificada(i))
            posicoes.append(i);
    return posicoes;
}

} // namespace parametros
