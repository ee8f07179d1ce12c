/*
 * Writes a hand-built run into a data folder's history, as a test's fixture. A test creates a
 * Geracao with a bimester and a run name, adds revenue and expense lines, non-imported codes and a
 * company through the chaining setters, and then calls gravar. gravar saves the import datasets
 * under a shared file-name prefix. It then writes a GERACAO.INI whose ARQUIVOS entry names exactly
 * the datasets it saved, in the order they were saved.
 */
#pragma once

// A kept run written by hand into a data folder's history: the import
// datasets with the lines a test chooses, and the identification that lists
// them, as a run keeps them.
#include "generation/ConjuntosImportacao.h"
#include "generation/HistoricoGeracoes.h"
#include "generation/IdentificacaoGeracao.h"
#include "generation/Valores.h"
#include "platform/dataset/DataPacket.h"
#include "platform/os/FileWrite.h"
#include "reports/ArquivosGeracao.h"

#include <QDateTime>
#include <QDir>

namespace manual
{

// Amounts in cents; revenue VALOR1..VALOR3 (forecast, realised, next year),
// expense VALOR1..VALOR4 (appropriation, committed, liquidated, paid).
struct Linha {
    QString planilha;
    QString codigo;
    QString tipo;
    QList<qint64> valores;
};

// Turns whole reais into the cents that Linha holds; for example, reais(12) gives 1200.
inline qint64 reais(qint64 r)
{
    return r * 100;
}

class Geracao
{
  public:
    Geracao(int bimestre, QString execucao) : m_bimestre(bimestre), m_execucao(std::move(execucao)) {}

    Geracao &receita(const QString &codigo, qint64 previsao, qint64 realizada)
    {
        // Revenue lines always go on sheet "1" with no kind, and their third amount (next year) is
        // always zero.
        m_receitas << Linha{QStringLiteral("1"), codigo, QString(), {previsao, realizada, 0}};
        return *this;
    }
    Geracao &despesa(const QString &planilha, const QString &codigo, const QString &tipo,
                     qint64 dotacao, qint64 empenhada, qint64 liquidada, qint64 paga)
    {
        // The fifth amount (next year) is always zero, so an expense line carries five VALOR
        // fields.
        m_despesas << Linha{planilha, codigo, tipo, {dotacao, empenhada, liquidada, paga, 0}};
        return *this;
    }
    Geracao &naoImportada(const QString &codigo)
    {
        m_naoImportadas << codigo;
        return *this;
    }
    Geracao &empresa(const QString &e)
    {
        m_empresa = e;
        return *this;
    }
    Geracao &soDespesas()
    {
        m_soDespesas = true;
        return *this;
    }

    // Writes the run into the history of `pastaDados`; returns it as read back.
    void gravar(const QString &pastaDados) const
    {
        const QString pasta = geracao::pastaHistorico(pastaDados);
        QDir().mkpath(pasta);
        // Every file of the run shares this prefix; for example, run "X" in bimester 3 gives
        // "X_B3_" inside the history folder.
        const QString prefixo = QDir(pasta).filePath(m_execucao + QStringLiteral("_B") +
                                                     QString::number(m_bimestre) + u'_');
        QStringList arquivos;
        // With soDespesas set, no revenue dataset is written or listed in ARQUIVOS, and the
        // identification marks receitas false.
        if (!m_soDespesas) {
            ds::Table r(geracao::camposImportarReceita());
            for (const Linha &l : m_receitas)
                adicionar(r, l, false);
            ds::packet::save(r, prefixo + geracao::ARQ_IMPORTAR_RECEITA);
            arquivos << geracao::ARQ_IMPORTAR_RECEITA;
        }
        ds::Table d(geracao::camposImportarDespesa());
        for (const Linha &l : m_despesas)
            adicionar(d, l, true);
        ds::packet::save(d, prefixo + geracao::ARQ_IMPORTAR_DESPESA);
        // The not-imported list is written even when empty, and every entry goes on sheet 7.
        ds::Table nao(geracao::camposDespesaNaoImportada());
        for (const QString &codigo : m_naoImportadas)
            nao.appendRow({{QStringLiteral("CODIGO"), codigo},
                           {QStringLiteral("PLANILHA"), QStringLiteral("7")}});
        ds::packet::save(nao, prefixo + geracao::ARQ_DEP_NAO_CSV);
        // ARQUIVOS order: the revenue dataset first when present, then the expense dataset, then
        // the not-imported list.
        arquivos << geracao::ARQ_IMPORTAR_DESPESA << geracao::ARQ_DEP_NAO_CSV;

        geracao::IdentificacaoGeracao id;
        id.execucao = m_execucao;
        id.bimestre = m_bimestre;
        id.empresa = m_empresa;
        // The stamp is the current time, so two writes of the same run differ here.
        id.dataHora = QDateTime::currentDateTime();
        id.receitas = !m_soDespesas;
        id.despesas = true;
        os::writeFile(prefixo + QStringLiteral("GERACAO.INI"),
                      geracao::paraIni(id, {{QStringLiteral("ARQUIVOS"),
                                             QString(arquivos.join(QLatin1Char(',')))}}));
    }

  private:
    // Fills one dataset row with the fixed prefix V, company 1 and the description "Linha <code>".
    // TIPO is set only for expenses, and VALOR1..VALORn follow the order of l.valores.
    static void adicionar(ds::Table &t, const Linha &l, bool despesa)
    {
        QVariantMap v{{QStringLiteral("PREFIXO"), QStringLiteral("V")},
                      {QStringLiteral("EMPRESA"), QStringLiteral("1")},
                      {QStringLiteral("PLANILHA"), l.planilha},
                      {QStringLiteral("CODIGO"), l.codigo},
                      {QStringLiteral("DESCRICAO"), QString(QStringLiteral("Linha ") + l.codigo)}};
        if (despesa)
            v.insert(QStringLiteral("TIPO"), l.tipo);
        // For revenue code 4951 with amounts {500, 0, 0}, VALOR1 is built from -500; expense
        // amounts keep their sign.
        for (int i = 0; i < l.valores.size(); ++i)
            // Revenue deductions are negative in the dataset, as a run leaves them.
            v.insert(QStringLiteral("VALOR") + QString::number(i + 1),
                     geracao::paraCampo(!despesa && l.codigo.startsWith(QLatin1String("495"))
                                            ? -l.valores.at(i)
                                            : l.valores.at(i)));
        t.appendRow(v);
    }

    int m_bimestre;
    QString m_execucao;
    QString m_empresa;
    // Read by gravar alone: it both skips the revenue dataset and sets the identification's
    // revenue flag.
    bool m_soDespesas = false;
    QList<Linha> m_receitas;
    QList<Linha> m_despesas;
    QStringList m_naoImportadas;
};

} // namespace manual
