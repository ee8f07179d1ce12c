/*
 * Writes the expense lines of the SIOPE import text and collects the expense codes that the code
 * list does not import. gerarTexto passes escreverLinhas a title, the expense files, the sort
 * fields, the not-related expense dataset and three callbacks: one asks ListaCodigos whether a
 * code is imported, one copies a rejected row into the returned list, and one turns an accepted
 * row into text fields. The list is then sorted. If it has any rows and the user agrees, it is
 * shown as a report with the columns for the run's year. CRIA_XML_DESPESA recreates both expense
 * datasets empty, each with its own field set.
 */
#include "generation/DespesaTexto.h"

#include "data/BaseDados.h"
#include "generation/ConjuntosImportacao.h"
#include "generation/ContextoGeracao.h"
#include "generation/ListaCodigos.h"
#include "generation/PassagemTexto.h"
#include "generation/Valores.h"
#include "platform/dataset/DataPacket.h"
#include "platform/ui/Ports.h"
#include "reports/Relatorios.h"

namespace geracao::despesa {

namespace {

const QString PLANILHA = QStringLiteral("PLANILHA");
const QString SUBFUNCAO = QStringLiteral("SUBFUNCAO");
const QString CODIGO = QStringLiteral("CODIGO");

// Builds the ten fields of one output line in this order: prefix, company, sheet, the code as
// codigoPontuado punctuates it, the trimmed description, and then the five values formatted with
// `separador`.
QStringList linhaDoArquivo(const ds::Table &t, int i, const QString &separador)
{
    QStringList campos{t.text(i, QStringLiteral("PREFIXO")), t.text(i, QStringLiteral("EMPRESA")),
                       t.text(i, PLANILHA), codigoPontuado(t.text(i, CODIGO)),
                       t.text(i, QStringLiteral("DESCRICAO")).trimmed()};
    // n runs from 1 to 5, so the columns read are VALOR1 through VALOR5.
    for (int n = 1; n <= 5; ++n)
        campos.append(formatarValor(t.value(i, QStringLiteral("VALOR") + QString::number(n)), separador));
    return campos;
}

// Copies the eleven listed columns of row i of the import table into a new row of the not-imported
// list. It then adds the grouping columns the report uses.
void listarNaoImportada(ds::Table &lista, const ds::Table &importar, int i)
{
    ds::Record r = lista.append();
    for (const char *campo : {"PREFIXO", "EMPRESA", "PLANILHA", "SUBFUNCAO", "CODIGO", "DESCRICAO",
                              "VALOR1", "VALOR2", "VALOR3", "VALOR4", "VALOR5"})
        r.set(QString::fromLatin1(campo), importar.value(i, QString::fromLatin1(campo)));
    // The sub-function serves as GRUPO, so the report groups the rows by sub-function.
    r.set(QStringLiteral("GRUPO"), importar.value(i, SUBFUNCAO));
    // Whatever the sheet, as the report groups them.
    r.set(QStringLiteral("NOME_GRUPO"),
          QStringLiteral("DESPESAS PRÓPRIAS CUSTEADAS COM IMPOSTOS E TRANSFERÊNCIA"));
    lista.post(r);
}

} // namespace

void CRIA_XML_DESPESA(const ContextoGeracao &ctx)
{
    arquivosDespesa(ctx.pastaDados).recriar(camposImportarDespesa(), camposDespesaNaoImportada());
}

void gerarTexto(ContextoGeracao &ctx, const ListaCodigos &lista)
{
    ds::Table &naoImportadas = escreverLinhas(
        ctx, {QStringLiteral("Gerando o Arquivo CSV da Despesa"), arquivosDespesa(ctx.pastaDados),
              {PLANILHA, SUBFUNCAO, CODIGO, QStringLiteral("TIPO")}, ctx.dm.cdsDEP_NAO_RELACIONADA,
              [&lista](const ds::Table &t, int i) {
                  return lista.importaDespesa(t.text(i, CODIGO));
              },
              listarNaoImportada,
              [separador = separadorDecimal().caractere](const ds::Table &t, int i) {
                  return linhaDoArquivo(t, i, separador);
              }});
    // The report order is sheet, sub-function and code. TIPO, which is part of the output order,
    // is left out here.
    naoImportadas.setOrder({PLANILHA, SUBFUNCAO, CODIGO});
    // When nothing was rejected, the user is not asked anything.
    if (naoImportadas.rowCount() == 0)
        return;
    const bool ver = ctx.mensagens.askYesNo(
        QStringLiteral("Existem Despesas Que Não Serão Importadas Automaticamente!\rEssas Despesas "
                       "Terão Que Ser Cadastradas Manualmente!\r\rDeseja Visualizar o Relatório Com "
                       "Essas Despesas e Seus Respectivos Valores?"),
        QStringLiteral(" Aviso"));
    if (!ver)
        return;
    ctx.acompanhamento.mostrarNaoImportadas(naoImportadas, relatorios::anosDespesa(ctx.ano()));
}

} // namespace geracao::despesa
