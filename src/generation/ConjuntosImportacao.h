#pragma once

#include "platform/dataset/Table.h"
#include "reports/ArquivosGeracao.h"

#include <QString>

// The import datasets and not-importable lists of a run, kept as data
// packets in the year's data folder.
namespace geracao {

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
