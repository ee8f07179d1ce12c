#pragma once

#include "platform/dataset/Table.h"

#include <QSet>
#include <QString>
#include <QStringList>

// The relationship exchange files: the relationships of one window's
// visible dataset written to an XML data packet, and such a file applied to
// a dataset's change log (the window's save stores it). Used by both
// relationship windows and by the "relacionamentos" command.
namespace relacionamento
{

class Conjunto;

enum class Formato {
    Codigos, // CONTA_SIOPE, CODIGO: the code relationship editor
    Campos   // FICHA, SIOPE_ID: the expense-field window
};

// The visible dataset and how a file's records apply to it.
struct Destino {
    ds::Table *tabela;
    Formato formato;
    QString campoCodigo;  // CODRE, CATEC, CODRE_REF or FICHA
    QString campoRelacao; // CONTA_SIOPE or SIOPE_ID
    // Expense and deduction: every row whose code begins with the file's
    // code, only those not related yet. Otherwise the first row (in the
    // dataset's order) with the very code, overwritten.
    bool porPrefixo;
};

Destino destino(Conjunto &conjunto);
Destino destinoCampos(ds::Table &cdsRelaciona);

inline const QString TITULO_EXPORTAR = QStringLiteral("Exportar Arquivos de Relacionamento");
inline const QString TITULO_IMPORTAR = QStringLiteral("Importar Arquivos de Relacionamento");
inline const QString FILTRO_ARQUIVOS = QStringLiteral("Arquivos de Exportação|*.xml");
inline const QString EXPORTADO = QStringLiteral("Exportado Com Sucesso!");
inline const QString ARQUIVO_VAZIO =
    QStringLiteral("Nenhuma Conta Encontrada para Relacionamento no Arquivo!");
inline const QString IMPORTADO = QStringLiteral("Arquivo Importado Com Sucesso!");

// The two fields of a file, in the order they are written.
QStringList camposArquivo(Formato formato);

// ".xml" appended unless the upper-cased name holds ".XML" somewhere.
QString comExtensaoXml(const QString &nome);

// The file's records: one per related row of the dataset, in its order.
ds::Table montarArquivo(const Destino &destino);

// Writes the file empty at once, then again with the records. Returns the
// number of records.
int gravarArquivo(const Destino &destino, const QString &caminho);

// Loads a file; one that is not a data packet, lacks one of the two fields
// or holds a value of the wrong kind raises ds::DataError.
ds::Table lerArquivo(Formato formato, const QString &caminho);

// Applies the file's records to the dataset's change log. Records lacking
// either value and codes no row has are skipped. Returns the ids of the
// rows whose relationship changed.
QSet<int> aplicarArquivo(const Destino &destino, const ds::Table &arquivo);

// The buttons, with their dialogs (file port) and messages. Export returns
// the records written (-1 when cancelled); import the rows changed (-1
// when cancelled, the file missing or empty).
int exportar(const Destino &destino);
int importar(const Destino &destino);

} // namespace relacionamento
