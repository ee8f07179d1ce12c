#include "generation/ListaCodigos.h"

#include "platform/dataset/DataPacket.h"

#include <QFile>

#include <algorithm>

namespace geracao {

bool ListaCodigos::carregar(const QString &caminho)
{
    if (!QFile::exists(caminho))
        return false;
    ds::packet::load(m_tabela, caminho, {QStringLiteral("CODIGO"), QStringLiteral("CHAVE")});
    m_tabela.setOrder({});
    m_tabela.setFilter({});
    m_importaveis.clear();
    for (int i = 0; i < m_tabela.rowCount(); ++i)
        if (m_tabela.text(i, QStringLiteral("CHAVE")).startsWith(QLatin1Char('#')))
            m_importaveis.append(m_tabela.text(i, QStringLiteral("CODIGO")));
    std::sort(m_importaveis.begin(), m_importaveis.end());
    return true;
}

bool ListaCodigos::contem(const QString &codigo) const
{
    return m_tabela.find(QStringLiteral("CODIGO"), codigo) >= 0;
}

bool ListaCodigos::temImportavelComPrefixo(const QString &codigo) const
{
    const auto primeiro = std::lower_bound(m_importaveis.cbegin(), m_importaveis.cend(), codigo);
    return primeiro != m_importaveis.cend() && primeiro->startsWith(codigo);
}

} // namespace geracao
