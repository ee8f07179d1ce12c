/*
 * Passes the state code unchanged to parametros::escolheFontesManualmente and returns its answer.
 */
#include "desktop/EstadosParametros.h"

#include "parameters/Estados.h"

namespace desktop {

bool escolheVinculosManualmente(const QString &est)
{
    return parametros::escolheFontesManualmente(est);
}

} // namespace desktop
