#pragma once

#include <QString>
#include <optional>

namespace fb {
class Connection;
}

namespace dados {

// The name of entity `empresa` in TABEMPRESA (the companies the search
// dialog lists), or nothing when the database has no such entity.
std::optional<QString> nomeDaEmpresa(fb::Connection &conexao, qint64 empresa);

} // namespace dados
