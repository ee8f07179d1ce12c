/*
 * Loads the packets a generation run leaves in the data folder into ds::Table objects ordered the
 * way each report prints them. Every loader goes through carregar, which builds the required field
 * list from the order fields, the report's own extra fields and the shared ones, then sets the
 * order after loading. The revenue report has two steps. IMPRIME_RECEITA copies each imported
 * revenue row into a new table, adds the row's group from grupoDaReceita, and saves that table as
 * the report file. It then reads the file back through carregar. The expense import and both
 * not-importable lists are read straight from their packets.
 */
#include "reports/DadosRelatorios.h"

#include "platform/dataset/DataPacket.h"
#include "reports/ArquivosGeracao.h"
#include "reports/GruposReceita.h"

#include <QDir>

namespace relatorios {

namespace {

const QString CODIGO = QStringLiteral("CODIGO");
// Expense tables sort by sheet, then sub-function, then code; IMPRIME_DESPESA and carregarDespLog
// share this order.
const QStringList ORDEM_DESPESA{QStringLiteral("PLANILHA"), QStringLiteral("SUBFUNCAO"), CODIGO};

// A text field whose length in the packet is `tamanho`.
ds::FieldDef texto(const char *nome, int tamanho)
{
    return {QString::fromLatin1(nome), ds::FieldType::Text, tamanho};
}

// A float field, given a length of 0.
ds::FieldDef valor(const char *nome)
{
    return {QString::fromLatin1(nome), ds::FieldType::Float, 0};
}

// cdsAux1.
QList<ds::FieldDef> camposRelatorioReceita()
{
    // Ten fields. Five text fields are copied from the import, GRUPO and NOME_GRUPO are filled
    // from grupoDaReceita, and the three values are copied as numbers.
    return {texto("PREFIXO", 2),    texto("EMPRESA", 3), texto("PLANILHA", 6),
            texto("CODIGO", 20),    texto("DESCRICAO", 80), texto("GRUPO", 20),
            texto("NOME_GRUPO", 80), valor("VALOR1"),    valor("VALOR2"),
            valor("VALOR3")};
}

// The fields every report of a run prints besides its order; a packet
// without one is refused naming the file and the field.
QStringList campos(const QStringList &ordem, std::initializer_list<const char *> outros)
{
    // Order fields come first, then the extras; the shared four are appended only when missing.
    // For example, ordem {CODIGO} with outros {GRUPO, NOME_GRUPO} gives CODIGO, GRUPO, NOME_GRUPO,
    // DESCRICAO, VALOR1, VALOR2, VALOR3.
    QStringList nomes = ordem;
    for (const char *nome : outros)
        nomes << QString::fromLatin1(nome);
    for (const char *nome : {"DESCRICAO", "VALOR1", "VALOR2", "VALOR3"})
        if (!nomes.contains(QLatin1String(nome)))
            nomes << QString::fromLatin1(nome);
    return nomes;
}

ds::Table carregar(const QString &arquivo, const QStringList &ordem, std::initializer_list<const char *> outros)
{
    ds::Table tabela;
    ds::packet::load(tabela, arquivo, campos(ordem, outros));
    // The order is set only after loading, so it applies to the rows just read.
    tabela.setOrder(ordem);
    return tabela;
}

} // namespace

ds::Table IMPRIME_RECEITA(const QString &pastaDados)
{
    const QDir pasta(pastaDados);
    const ds::Table importar = carregar(pasta.filePath(geracao::ARQ_IMPORTAR_RECEITA), {CODIGO},
                                      {"PREFIXO", "EMPRESA", "PLANILHA"});

    // The report table is built in memory with the same CODIGO order as the import.
    ds::Table cdsAux1(camposRelatorioReceita(), QStringLiteral("cdsAux1"));
    cdsAux1.setOrder({CODIGO});
    for (int i = 0; i < importar.rowCount(); ++i) {
        // Each import row becomes exactly one report row; append opens the record and post commits
        // it.
        ds::Record r = cdsAux1.append();
        for (const char *campo : {"PREFIXO", "EMPRESA", "PLANILHA", "CODIGO", "DESCRICAO"})
            r.set(QString::fromLatin1(campo), importar.text(i, QString::fromLatin1(campo)));
        for (const char *campo : {"VALOR1", "VALOR2", "VALOR3"})
            r.set(QString::fromLatin1(campo), importar.value(i, QString::fromLatin1(campo)));
        // For example, a code whose second character is '2' gets group "2", RECEITA DE CAPITAL. A
        // code with any other second character gets an empty group and name.
        const GrupoReceita g = grupoDaReceita(importar.text(i, CODIGO));
        r.set(QStringLiteral("GRUPO"), g.grupo);
        r.set(QStringLiteral("NOME_GRUPO"), g.nome);
        cdsAux1.post(r);
    }
    const QString relatorio = pasta.filePath(geracao::ARQ_RELATORIO_RECEITA);
    // The file is overwritten on every call, and the returned table comes from reading it back,
    // not from cdsAux1. Reading it back also requires GRUPO and NOME_GRUPO to be present.
    ds::packet::save(cdsAux1, relatorio);
    return carregar(relatorio, {CODIGO}, {"GRUPO", "NOME_GRUPO"});
}

ds::Table IMPRIME_DESPESA(const QString &pastaDados)
{
    // The expense import also needs NOME_PLANILHA, besides the order fields and the shared four.
    return carregar(QDir(pastaDados).filePath(geracao::ARQ_IMPORTAR_DESPESA), ORDEM_DESPESA, {"NOME_PLANILHA"});
}

ds::Table carregarLog(const QString &pastaDados)
{
    // Both not-importable lists must carry GRUPO and NOME_GRUPO, which their reports group on.
    return carregar(QDir(pastaDados).filePath(geracao::ARQ_REC_NAO_CSV), {CODIGO}, {"GRUPO", "NOME_GRUPO"});
}

ds::Table carregarDespLog(const QString &pastaDados)
{
    return carregar(QDir(pastaDados).filePath(geracao::ARQ_DEP_NAO_CSV), ORDEM_DESPESA, {"GRUPO", "NOME_GRUPO"});
}

} // namespace relatorios
