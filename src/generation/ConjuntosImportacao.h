#pragma once

#include "platform/dataset/Table.h"

#include <QString>

// The import datasets and not-importable lists of a run, kept as data
// packets in the year's data folder.
namespace geracao {

inline const QString ARQ_IMPORTAR_RECEITA = QStringLiteral("IMPORTAR_RECEITA_SIOPE.XML");
inline const QString ARQ_REC_NAO_CSV = QStringLiteral("REC_NAO_CSV_SIOPE.XML");
inline const QString ARQ_IMPORTAR_DESPESA = QStringLiteral("IMPORTAR_DESPESA_SIOPE.XML");
inline const QString ARQ_DEP_NAO_CSV = QStringLiteral("DEP_NAO_CSV_SIOPE.XML");

QList<ds::FieldDef> camposImportarReceita();
QList<ds::FieldDef> camposReceitaNaoImportada();
QList<ds::FieldDef> camposImportarDespesa();
QList<ds::FieldDef> camposDespesaNaoImportada();

// The files of one part of the run, in the data folder `pasta`.
class ArquivosDaParte
{
public:
    ArquivosDaParte(QString pasta, QString importar, QString naoImportadas);
    QString importar() const;
    QString naoImportadas() const;

    // Deletes both files and writes them again empty with their fields
    // (CRIA_XML_RECEITA / CRIA_XML_DESPESA).
    void recriar(const QList<ds::FieldDef> &camposImportar, const QList<ds::FieldDef> &camposLista) const;

private:
    QString m_pasta, m_importar, m_naoImportadas;
};

ArquivosDaParte arquivosReceita(const QString &pastaDados);
ArquivosDaParte arquivosDespesa(const QString &pastaDados);

} // namespace geracao
