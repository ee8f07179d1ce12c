/*
 * Defines the field layouts of each part's import dataset and of its not-importable list.
 * ArquivosDaParte joins a data folder with the names of those two files and can recreate both as
 * empty datasets of the layouts given. Revenue imports five values and lists three; expense has
 * five values in both files.
 */
#include "generation/ConjuntosImportacao.h"

#include "platform/dataset/DataPacket.h"

#include <QFile>

namespace geracao {

namespace {

// Builds a text field of the given size; names are read as Latin-1.
ds::FieldDef texto(const char *nome, int tamanho)
{
    return {QString::fromLatin1(nome), ds::FieldType::Text, tamanho};
}

ds::FieldDef valor(int n)
{
    // Builds a VALOR field numbered from 1, as a Float with size 0.
    return {QStringLiteral("VALOR") + QString::number(n), ds::FieldType::Float, 0};
}

QList<ds::FieldDef> comValores(QList<ds::FieldDef> campos, int quantos)
{
    // Value fields follow the text fields in the order VALOR1 to VALORn.
    for (int n = 1; n <= quantos; ++n)
        campos.append(valor(n));
    return campos;
}

} // namespace

QList<ds::FieldDef> camposImportarReceita()
{
    return comValores({texto("PREFIXO", 2), texto("EMPRESA", 3), texto("PLANILHA", 6),
                       texto("CODIGO", 20), texto("DESCRICAO", 80)},
                      5);
}

QList<ds::FieldDef> camposReceitaNaoImportada()
{
    return comValores({texto("PREFIXO", 2), texto("EMPRESA", 3), texto("PLANILHA", 6),
                       texto("CODIGO", 20), texto("DESCRICAO", 80), texto("GRUPO", 3),
                       texto("NOME_GRUPO", 80)},
                      3);
}

QList<ds::FieldDef> camposImportarDespesa()
{
    return comValores({texto("PREFIXO", 2), texto("EMPRESA", 3), texto("PLANILHA", 6),
                       texto("SUBFUNCAO", 3), texto("CODIGO", 20), texto("DESCRICAO", 80),
                       texto("NOME_PLANILHA", 120), texto("TIPO", 2), texto("FUNDEB_COPIA", 1)},
                      5);
}

QList<ds::FieldDef> camposDespesaNaoImportada()
{
    return comValores({texto("PREFIXO", 2), texto("EMPRESA", 3), texto("PLANILHA", 6),
                       texto("SUBFUNCAO", 3), texto("CODIGO", 20), texto("DESCRICAO", 80),
                       texto("GRUPO", 3), texto("TIPO", 2), texto("NOME_GRUPO", 80)},
                      5);
}

ArquivosDaParte::ArquivosDaParte(QString pasta, QString importar, QString naoImportadas)
    : m_pasta(std::move(pasta)), m_importar(std::move(importar)),
      m_naoImportadas(std::move(naoImportadas))
{
    // The slash is added only when missing, so importar() and naoImportadas() can join folder and
    // name directly: "dados" becomes "dados/".
    if (!m_pasta.endsWith(QLatin1Char('/')))
        m_pasta += QLatin1Char('/');
}

QString ArquivosDaParte::importar() const
{
    return m_pasta + m_importar;
}

QString ArquivosDaParte::naoImportadas() const
{
    return m_pasta + m_naoImportadas;
}

void ArquivosDaParte::recriar(const QList<ds::FieldDef> &camposImportar,
                              const QList<ds::FieldDef> &camposLista) const
{
    // Each file is removed and then saved as an empty table with the given fields, so any old rows
    // are gone.
    QFile::remove(importar());
    ds::packet::save(ds::Table(camposImportar), importar());
    QFile::remove(naoImportadas());
    ds::packet::save(ds::Table(camposLista), naoImportadas());
}

ArquivosDaParte arquivosReceita(const QString &pastaDados)
{
    return {pastaDados, ARQ_IMPORTAR_RECEITA, ARQ_REC_NAO_CSV};
}

ArquivosDaParte arquivosDespesa(const QString &pastaDados)
{
    return {pastaDados, ARQ_IMPORTAR_DESPESA, ARQ_DEP_NAO_CSV};
}

} // namespace geracao
