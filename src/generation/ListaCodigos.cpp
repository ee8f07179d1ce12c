/*
 * Answers exact-code and importable-prefix questions over a caller-owned table loaded from a SIOPE
 * code list file. carregar must run before any look-up, since it fills both the table and the
 * sorted importable codes.
 */
#include "generation/ListaCodigos.h"

#include "platform/dataset/DataPacket.h"

#include <QFile>

namespace geracao {

bool ListaCodigos::carregar(const QString &caminho)
{
    if (!QFile::exists(caminho))
        return false;
    ds::packet::load(m_tabela, caminho, {QStringLiteral("CODIGO"), QStringLiteral("CHAVE")});
    // Order and filter are cleared so find and the importable set see every row of the file.
    m_tabela.setOrder({});
    m_tabela.setFilter({});
    m_importaveis = relacionamento::codigosImportaveis(m_tabela);
    return true;
}

bool ListaCodigos::contem(const QString &codigo) const
{
    return m_tabela.find(QStringLiteral("CODIGO"), codigo) >= 0;
}

bool ListaCodigos::titulo(const QString &codigo) const
{
    const int linha = m_tabela.find(QStringLiteral("CODIGO"), codigo);
    if (linha < 0)
        return false;
    return relacionamento::ehTitulo(m_tabela.text(linha, QStringLiteral("CHAVE")).trimmed());
}

bool ListaCodigos::temImportavelComPrefixo(const QString &codigo) const
{
    return m_importaveis.temComPrefixo(codigo);
}

} // namespace geracao
