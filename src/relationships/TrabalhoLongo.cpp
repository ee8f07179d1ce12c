#include "relationships/TrabalhoLongo.h"

#include "platform/firebird/Connection.h"
#include "platform/firebird/Transaction.h"
#include "platform/os/Cancellation.h"
#include "platform/ui/WaitScope.h"

namespace relacionamento
{

void pararSeCancelado()
{
    if (os::cancelRequested())
        throw ui::Cancelled();
}

QList<ds::ApplyError> gravarApartado(fb::Connection &conexao,
                                     const std::function<QList<ds::ApplyError>()> &aplicar)
{
    // The connection opens here, where its checks may ask the user.
    conexao.ensureOpen();
    const ui::WaitScope espera;
    return espera.runCancellable(
        [&] {
            fb::Transaction transacao(conexao);
            const QList<ds::ApplyError> erros = aplicar();
            if (!erros.isEmpty()) {
                transacao.rollback();
                return erros;
            }
            // The point of no return: a cancel asked until now stops the
            // save with nothing stored; one asked later is not heeded.
            if (os::closeCancel())
                throw ui::Cancelled();
            transacao.commit();
            return erros;
        },
        GRAVACAO_CANCELADA);
}

} // namespace relacionamento
