/*
 * Builds the revenue part of a run from the accounting databases. verificarRelacionamentos reports
 * revenue and deduction fichas without a SIOPE code as context failures. The balancete steps open
 * the revenue statements and add each row into the import dataset by code. gerarTexto then writes
 * that dataset as lines of the import file through escreverLinhas, and may offer a report of the
 * codes the list will not import. The datasets live in files under ctx.pastaDados, so each step
 * loads its dataset and saves it back.
 */
#include "generation/ParteReceita.h"

#include "data/BaseDados.h"
#include "generation/ConjuntosImportacao.h"
#include "generation/ContextoGeracao.h"
#include "generation/ListaCodigos.h"
#include "generation/PassagemTexto.h"
#include "generation/Periodo.h"
#include "generation/Valores.h"
#include "platform/dataset/DataPacket.h"
#include "platform/ui/WaitScope.h"
#include "reports/GruposReceita.h"
#include "reports/Relatorios.h"


namespace geracao::receita {

namespace {

const QString CODIGO = QStringLiteral("CODIGO");

// Rows of the revenue statement, restricted to the chosen company.
void abrirBalancete(ContextoGeracao &ctx, ds::Provider &provider, ds::Table &tabela,
                    const QString &dataIni)
{
    // The revenue-account condition comes from the data module, built for its est setting. The
    // dates are bound as DATAINI and DATAFIM, the names both halves of sqlBalancete use.
    provider.setCommandText(sqlBalancete(ctx.dm.RETORNA_FILTROCONTAS_RE(ctx.dm.est)));
    // Clearing first leaves no parameter from an earlier open of this provider bound.
    provider.clearParams();
    provider.setParam(QStringLiteral("DATAINI"), paraData(dataIni));
    provider.setParam(QStringLiteral("DATAFIM"), paraData(ctx.DATA_FINAL));
    // Seconds on a large installation: the windows keep painting meanwhile
    // (the run's tables are shown nowhere).
    ui::runApart([&] { provider.open(tabela); });
    // An empty company keeps every row. Otherwise only rows whose trimmed EMPRESA equals the
    // company are kept, and the filter captures its own copy of the name.
    if (ctx.empresa.isEmpty()) {
        tabela.setFilter({});
    } else {
        const QString empresa = ctx.empresa;
        tabela.setFilter([empresa](const ds::RowRef &r) {
            return r.text(QStringLiteral("EMPRESA")).trimmed() == empresa;
        });
    }
}

// Chooses which value columns acumular fills: the year's VALOR1 and VALOR2, or the next year's
// VALOR3.
enum class Colunas { Exercicio, ExercicioSeguinte };

// Adds every row into the line of its code: VALOR1/VALOR2 for the year,
// VALOR3 for the next year.
void acumular(ContextoGeracao &ctx, const ds::Table &linhas, Colunas colunas)
{
    // The import dataset is loaded from its file and saved back at the end. That way the year pass
    // and the next-year pass add into the same records.
    const QString arquivo = arquivosReceita(ctx.pastaDados).importar();
    ds::Table importar;
    ds::packet::load(importar, arquivo);
    for (int i = 0; i < linhas.rowCount(); ++i) {
        const QString codigo = linhas.text(i, QStringLiteral("CODRE"));
        const QVariant orcada = linhas.value(i, QStringLiteral("ORCADA_INICIAL_ANTERIOR"));
        // Rows with the same CODRE merge into one record. Two rows of one code, budgeted at 100
        // and 50, leave VALOR1 at the sum of both.
        const int achada = importar.find(CODIGO, codigo);
        ds::Record linha = achada >= 0 ? importar.edit(achada) : importar.append();
        // Only a new record gets the fixed PREFIXO, EMPRESA and PLANILHA values and a description.
        // The description comes from the first row of its code; later rows keep it.
        if (achada < 0) {
            linha.set(QStringLiteral("PREFIXO"), QStringLiteral("V"));
            linha.set(QStringLiteral("EMPRESA"), QStringLiteral("1"));
            linha.set(QStringLiteral("PLANILHA"), QStringLiteral("1"));
            linha.set(CODIGO, codigo);
            linha.set(QStringLiteral("DESCRICAO"), linhas.value(i, QStringLiteral("DESCRICAO")));
        }
        // The next-year pass adds only the budgeted amount, into VALOR3; its REALIZADO_ANTERIOR is
        // not read.
        if (colunas == Colunas::Exercicio) {
            const QVariant realizado = linhas.value(i, QStringLiteral("REALIZADO_ANTERIOR"));
            linha.set(QStringLiteral("VALOR1"), somar(linha.value(QStringLiteral("VALOR1")), orcada));
            linha.set(QStringLiteral("VALOR2"), somar(linha.value(QStringLiteral("VALOR2")), realizado));
        } else {
            linha.set(QStringLiteral("VALOR3"), somar(linha.value(QStringLiteral("VALOR3")), orcada));
        }
        importar.post(linha);
        ctx.avancarParte();
    }
    ds::packet::save(importar, arquivo);
}

// The table is opened through abrir, and its row count sets the range of the progress bar.
void balancete(ContextoGeracao &ctx, const QString &ano, const std::function<ds::Table &()> &abrir,
               Colunas colunas)
{
    ctx.iniciarEtapa(QStringLiteral("Balancete da Receita - Exercicio ") + ano);
    ds::Table &tabela = abrir();
    ctx.maximoParte(tabela.rowCount());
    // An empty statement returns before GEROU_ARQUIVO is set and before the import dataset file is
    // touched.
    if (tabela.rowCount() == 0) {
        ctx.etapaSemInformacao();
        return;
    }
    ctx.GEROU_ARQUIVO = true;
    acumular(ctx, tabela, colunas);
    ctx.concluirEtapa(tabela.rowCount());
}

// Copies the record's identifying fields and three values into the not-importable list. It adds
// the revenue group and group name of its code for the report.
void listarNaoImportada(ds::Table &lista, const ds::Table &importar, int i)
{
    const relatorios::GrupoReceita g = relatorios::grupoDaReceita(importar.text(i, CODIGO));
    ds::Record r = lista.append();
    for (const char *campo :
         {"PREFIXO", "EMPRESA", "PLANILHA", "CODIGO", "DESCRICAO", "VALOR1", "VALOR2", "VALOR3"})
        r.set(QString::fromLatin1(campo), importar.value(i, QString::fromLatin1(campo)));
    r.set(QStringLiteral("GRUPO"), g.grupo);
    r.set(QStringLiteral("NOME_GRUPO"), g.nome);
    lista.post(r);
}

// The fields follow the file's column order. The code is written dotted, the description trimmed,
// and the three values formatted with the given decimal separator.
QStringList linhaDoArquivo(const ds::Table &t, int i, const QString &separador)
{
    return {t.text(i, QStringLiteral("PREFIXO")),
            t.text(i, QStringLiteral("EMPRESA")),
            t.text(i, QStringLiteral("PLANILHA")),
            codigoPontuado(t.text(i, CODIGO)),
            t.text(i, QStringLiteral("DESCRICAO")).trimmed(),
            formatarValor(t.value(i, QStringLiteral("VALOR1")), separador),
            formatarValor(t.value(i, QStringLiteral("VALOR2")), separador),
            formatarValor(t.value(i, QStringLiteral("VALOR3")), separador)};
}

} // namespace

// Joins two selects with UNION ALL: revenue grouped by company, SIOPE code and name, and
// deductions grouped per ficha. The deductions' budgeted and realized amounts are multiplied by
// -1, so accumulating by code nets them against revenue. A deduction's company is that of the
// first revenue ficha with its SIOPE code. The filter sits between "AND " and "GROUP BY", so it
// needs trailing whitespace.
QString sqlBalancete(const QString &filtroContasReceita)
{
    return QStringLiteral(
               "SELECT     RECDIS.EMPRESA, RECDIS.CONTA_SIOPE AS CODRE, A.NOME7 AS DESCRICAO,     "
               "SUM(A.ORCADA_ATUAL) AS ORCADA_INICIAL_ANTERIOR,     SUM(A.MES) AS "
               "REALIZADO_ANTERIOR FROM RECEITA_NIVEL(:DATAINI,:DATAFIM) A INNER JOIN RECDIS ON "
               "RECDIS.FICHA = A.FICHA  WHERE      (RECDIS.EXTRA = 'N') AND ")
           + filtroContasReceita
           + QStringLiteral(
               "GROUP BY 1,2,3 "
               // ALL: two deduction fichas with the same code, name and
               // amounts are two rows; a plain UNION would keep only one.
               "UNION ALL "
               "SELECT "
               "   (SELECT FIRST 1 X.EMPRESA FROM RECORC_DEDUCOES Z "
               "                             INNER JOIN RECDIS X ON X.FICHA = Z.FICHA "
               "                             WHERE Z.CONTA_SIOPE = A.CONTA_SIOPE) AS EMPRESANOME, "
               "   A.CONTA_SIOPE AS CODRE, "
               "   T.NOMRE AS DESCRICAO, "
               "   (SUM(A.VALOR)*-1) AS ORCADA_INICIAL_ANTERIOR, "
               "   ((SELECT COALESCE(SUM(Z.VAREC),0) FROM RECEIT Z "
               "                                    inner join RECDIS B on B.FICHA = Z.FICHADEDUZ "
               "                                    WHERE Z.fichadeduz = A.FICHA "
               "                                    AND Z.DTLAN >=:DATAINI AND "
               "Z.DTLAN<=:DATAFIM)*-1) AS REALIZADO_ANTERIOR "
               "FROM RECORC_DEDUCOES A "
               "INNER JOIN RECTAB T ON T.CODRE = A.CODRE "
               "GROUP BY A.FICHA, A.CONTA_SIOPE, T.NOMRE "
               "ORDER BY 2");
}

namespace {

// Revenue fichas with EXTRA 'N' that match the filter and have no CONTA_SIOPE.
QString sqlReceitasSemRelacionamento(const QString &filtro)
{
    return QStringLiteral("SELECT RECDIS.FICHA, RECDIS.CODRE, RECTAB.NOMRE FROM RECDIS INNER JOIN RECTAB ON "
                          "RECTAB.CODRE=RECDIS.CODRE WHERE         (RECDIS.EXTRA='N') AND ")
           + filtro + QStringLiteral(" ") + QStringLiteral("AND (RECDIS.CONTA_SIOPE IS NULL) ");
}

QString sqlDeducoesSemRelacionamento(const QString &filtro)
{
    // The row is known by its own code (CODRE_REF): a ficha may have several.
    return QStringLiteral("SELECT D.FICHA, D.CODRE_REF AS CODRE, T.NOMRE FROM RECORC_DEDUCOES D INNER JOIN RECDIS R "
                          "ON R.FICHA  = D.FICHA INNER JOIN RECTAB T ON T.CODRE  = D.CODRE WHERE  "
                          "   (R.EXTRA = 'N') AND ")
           + filtro + QStringLiteral(" ") + QStringLiteral("and (D.CONTA_SIOPE is NULL) ");
}

} // namespace

// Both inner selects are projected to ORIGEM, FICHA, CODRE and NOMRE, so UNION ALL can stack them.
// Sorting by ORIGEM first puts all revenue rows before deduction rows.
QString sqlFichasSemRelacionamento(const QString &filtroContasReceita, const QString &filtroDeducoes)
{
    return QStringLiteral("SELECT 0 AS ORIGEM, F.FICHA, F.CODRE, F.NOMRE FROM (")
           + sqlReceitasSemRelacionamento(filtroContasReceita)
           + QStringLiteral(") F UNION ALL SELECT 1 AS ORIGEM, G.FICHA, G.CODRE, G.NOMRE FROM (")
           + sqlDeducoesSemRelacionamento(filtroDeducoes) + QStringLiteral(") G ORDER BY 1, 2");
}

namespace {

// A warning failure with an empty item list, which verificarFichas fills.
Falha fichasSemRelacionamento(TipoPendencia tipo, const QString &mensagem, ui::FixWindow janela)
{
    return {tipo, mensagem, ui::Icon::Warning, janela, {}};
}

// The revenue and deduction fichas with no SIOPE code on `conexao`, in one
// statement; a run stops on the first kind that has any.
void verificarFichas(ContextoGeracao &ctx, fb::Connection &conexao, const QString &sql, bool seguinte)
{
    const QString exercicio = seguinte ? ctx.anoSeguinte() : ctx.ano();
    // The current year's database is the "Atual" one (the one the run generates).
    const QString de = seguinte ? QStringLiteral("Seguinte.") : QStringLiteral("Atual.");
    // Index 0 is the revenue failure and index 1 the deduction failure, matching the ORIGEM values
    // of sqlFichasSemRelacionamento. The array order must stay in step with that statement.
    Falha falhas[] = {
        fichasSemRelacionamento(TipoPendencia::Receitas,
                                QStringLiteral("Existem Registros sem Relacionamento na Receita Adm Direta do "
                                               "Exercicio ") + de,
                                ui::FixWindow::RelacionarReceita),
        fichasSemRelacionamento(TipoPendencia::Deducoes,
                                QStringLiteral("Existem Registros sem Relacionamento na Receita de Dedução Adm "
                                               "Direta do Exercicio ") + de,
                                ui::FixWindow::RelacionarDeducao)};
    const fb::ResultSet r = conexao.query(sql);
    for (int i = 0; i < r.size(); ++i) {
        Pendencia p;
        p.exercicio = exercicio;
        p.anoSeguinte = seguinte;
        p.ficha = r.value(i, QStringLiteral("FICHA")).toString().trimmed();
        p.codigo = r.value(i, QStringLiteral("CODRE")).toString().trimmed();
        p.descricao = r.value(i, QStringLiteral("NOMRE")).toString().trimmed();
        // ORIGEM picks the failure, so a row with ORIGEM 1 becomes a deduction item.
        Falha &falha = falhas[r.value(i, QStringLiteral("ORIGEM")).toInt()];
        p.tipo = falha.tipo;
        falha.itens.append(p);
    }
    // Both failures go to ctx.falhar, revenue first, whether or not they have items.
    for (const Falha &falha : falhas)
        ctx.falhar(falha);
}

} // namespace

// One statement serves both databases. The filters built from the data module run on the current
// connection and, when the run has a next year, on the next year's connection too.
void verificarRelacionamentos(ContextoGeracao &ctx)
{
    const QString sql = sqlFichasSemRelacionamento(ctx.dm.RETORNA_FILTROCONTAS_RE(ctx.dm.est),
                                                   ctx.dm.RETORNA_FILTROCONTAS_REF(ctx.dm.est));
    verificarFichas(ctx, ctx.dm.Conexao, sql, false);
    if (ctx.comAnoSeguinte())
        verificarFichas(ctx, ctx.dm.ConexaoSeg, sql, true);
}

// Recreates both revenue dataset files from their field definitions.
void CRIA_XML_RECEITA(const ContextoGeracao &ctx)
{
    arquivosReceita(ctx.pastaDados).recriar(camposImportarReceita(), camposReceitaNaoImportada());
}

ds::Table &abrirBalanceteExercicio(ContextoGeracao &ctx)
{
    // The year's statement runs from 1 January of the run's year to DATA_FINAL; for a 2024 run it
    // starts at "01/01/2024".
    abrirBalancete(ctx, ctx.dm.dspRECEITAS_ATU, ctx.dm.cdsRECEITAS_ATU, QStringLiteral("01/01/") + ctx.ano());
    return ctx.dm.cdsRECEITAS_ATU;
}

ds::Table &abrirBalanceteExercicioSeguinte(ContextoGeracao &ctx)
{
    // The next year's statement starts at DATA_INICIAL and uses the other provider and table.
    abrirBalancete(ctx, ctx.dm.dspRECEITAS_SEG, ctx.dm.cdsRECEITAS_SEG, ctx.DATA_INICIAL);
    return ctx.dm.cdsRECEITAS_SEG;
}

void balanceteExercicio(ContextoGeracao &ctx)
{
    balancete(ctx, ctx.ano(), [&ctx]() -> ds::Table & { return abrirBalanceteExercicio(ctx); },
              Colunas::Exercicio);
    // Only the year's step advances the overall progress here.
    ctx.avancarTodos();
}

void balanceteExercicioSeguinte(ContextoGeracao &ctx)
{
    balancete(ctx, ctx.anoSeguinte(), [&ctx]() -> ds::Table & { return abrirBalanceteExercicioSeguinte(ctx); },
              Colunas::ExercicioSeguinte);
}

void gerarTexto(ContextoGeracao &ctx, const ListaCodigos &lista)
{
    // Orders the lines by CODIGO and tests each code with importaReceita. Misses are collected
    // into the data module's cdsREC_NAO_RELACIONADA, the table returned.
    ds::Table &naoImportadas = escreverLinhas(
        ctx, {QStringLiteral("Gerando o Arquivo CSV da Receita"), arquivosReceita(ctx.pastaDados),
              {CODIGO}, ctx.dm.cdsREC_NAO_RELACIONADA,
              [&lista](const ds::Table &t, int i) { return lista.importaReceita(t.text(i, CODIGO)); },
              listarNaoImportada,
              [separador = separadorDecimal().caractere](const ds::Table &t, int i) {
                  return linhaDoArquivo(t, i, separador);
              }});
    // No question is asked when every code is importable.
    if (naoImportadas.rowCount() == 0)
        return;
    const bool ver = ctx.mensagens.askYesNo(
        QStringLiteral("Existem Receitas Que Não Serão Importadas Automaticamente!\rEssas Receitas "
                       "Terão Que Ser Cadastradas Manualmente!\r\rDeseja Visualizar o Relatório Com "
                       "Essas Receitas e Seus Respectivos Valores?"),
        QStringLiteral(" Aviso"));
    if (!ver)
        return;
    // Sorted by code for the report only, after the list has been saved.
    naoImportadas.setOrder({CODIGO});
    ctx.acompanhamento.mostrarNaoImportadas(naoImportadas, relatorios::titulosRelLog(ctx.ano()));
}

} // namespace geracao::receita
