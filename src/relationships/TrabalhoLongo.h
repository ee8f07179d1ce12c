#pragma once

#include "platform/dataset/Provider.h"

#include <QString>
#include <functional>

namespace fb {
class Connection;
}

namespace relacionamento
{

// What the long work of the relationship windows says when the user
// cancels it (the waiting window's "Cancelar", or Esc).
inline const QString LEITURA_CANCELADA = QStringLiteral("Leitura cancelada: nada foi alterado.");
inline const QString GRAVACAO_CANCELADA =
    QStringLiteral("Gravação cancelada: nada foi gravado; as alterações continuam pendentes.");
inline const QString EXPORTACAO_CANCELADA = QStringLiteral("Exportação cancelada: nenhum arquivo foi gravado.");
inline const QString IMPORTACAO_CANCELADA = QStringLiteral("Importação cancelada: nada foi alterado.");

// Between the steps of long work that runs no statement: stops it
// (ui::Cancelled) once the user cancelled it or a stop signal came.
void pararSeCancelado();

// A save: `aplicar` writes the changes in one transaction of `conexao`,
// apart from the windows and cancellable until the commit; the errors it
// returns roll the transaction back and are the result. A cancel fails
// with ui::Cancelled (GRAVACAO_CANCELADA) and leaves the database as it
// was. The caller merges its change log only after a save without errors.
QList<ds::ApplyError> gravarApartado(fb::Connection &conexao,
                                     const std::function<QList<ds::ApplyError>()> &aplicar);

} // namespace relacionamento
