#pragma once

#include "platform/dataset/Table.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <functional>

// The relationship exchange files: the relationships of one window's
// visible dataset written to an XML data packet, and such a file applied to
// a dataset's change log (the window's save stores it). Used by both
// relationship windows and by the "relacionamentos" command.
namespace relacionamento
{

class Conjunto;
class ListaSiope;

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
    // Why a record's relationship may not go into the row `rowId`; empty
    // when it may. None: every relationship may.
    std::function<QString(int rowId, const QString &relacao)> recusa = {};
};

// The code relationship editor's dataset, with the rules of F2 (the list
// gives the titles; one not loaded leaves that rule out).
Destino destino(Conjunto &conjunto, const ListaSiope &lista);
// The field window's dataset; `recusa` is the field rule of its fichas.
Destino destinoCampos(ds::Table &cdsRelaciona,
                      std::function<QString(int rowId, const QString &relacao)> recusa = {});

inline const QString TITULO_EXPORTAR = QStringLiteral("Exportar Arquivos de Relacionamento");
inline const QString TITULO_IMPORTAR = QStringLiteral("Importar Arquivos de Relacionamento");
inline const QString FILTRO_ARQUIVOS = QStringLiteral("Arquivos de Exportação|*.xml");
inline const QString EXPORTADO = QStringLiteral("Exportado Com Sucesso!");
// EXPORTADO and where the file was saved.
QString textoExportado(const QString &caminho);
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

// A record of the file that changed nothing, and why.
struct Ignorado {
    int registro; // from 1, in the file's order
    QString codigo;
    QString relacao;
    QString motivo;
};

struct Importacao {
    QSet<int> alteradas; // ids of the rows whose relationship changed
    QList<Ignorado> ignorados;
};

// Applies the file's records to the dataset's change log, each under the
// destination's rules. A record lacking either value, or whose
// relationship breaks the rule of its kind, changes nothing and is listed
// with the rule (a code's rule is asked whether or not a row has the
// code); so are the fichas of a revenue code that only its first ficha
// receives. A code no row has (or whose rows are all related already)
// changes nothing.
Importacao aplicarArquivo(const Destino &destino, const ds::Table &arquivo);

// "Registro 3 (código 1112.01.00, 41110000000): motivo" lines.
QString textoIgnorados(const QList<Ignorado> &ignorados);

// The buttons, with their dialogs (file port) and messages. Export returns
// the records written (-1 when cancelled); import the rows changed (-1
// when cancelled, the file missing or empty).
int exportar(const Destino &destino);
int importar(const Destino &destino);

} // namespace relacionamento
