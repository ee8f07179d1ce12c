/*
 * Reads one entity's NOME from TABEMPRESA, passing the key as the bound :EMPRESA parameter.
 */
#include "data/Empresas.h"

#include "platform/firebird/Connection.h"

namespace dados {

std::optional<QString> nomeDaEmpresa(fb::Connection &conexao, qint64 empresa)
{
    const fb::ResultSet r = conexao.query(QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"),
                                          {{QStringLiteral("EMPRESA"), empresa}});
    if (r.isEmpty())
        return std::nullopt;
    const QVariant nome = r.value(0, QStringLiteral("NOME"));
    // A null NOME gives an empty string rather than nothing, because the entity's row does exist.
    return nome.isNull() ? QString() : nome.toString();
}

} // namespace dados
