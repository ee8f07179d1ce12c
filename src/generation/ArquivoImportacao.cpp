#include "generation/ArquivoImportacao.h"

#include "platform/firebird/Windows1252.h"

#include <QFile>

namespace geracao {

ArquivoImportacao::ArquivoImportacao(QString caminho) : m_caminho(std::move(caminho)) {}

void ArquivoImportacao::recriar()
{
    m_linhas = 0;
    QFile arquivo(m_caminho);
    if (arquivo.exists() && !arquivo.remove())
        throw Falha();
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Falha();
    arquivo.close();
}

void ArquivoImportacao::escreverLinha(const QStringList &campos)
{
    // Opened for each line, as another program may take the file between
    // two lines; every failure is reported, none is skipped.
    QFile arquivo(m_caminho);
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Append))
        throw Falha();
    QByteArray linha = fb::toWindows1252(campos.join(QLatin1Char(';')));
    linha.append("\r\n");
    if (arquivo.write(linha) != linha.size() || !arquivo.flush())
        throw Falha();
    arquivo.close();
    if (arquivo.error() != QFileDevice::NoError)
        throw Falha();
    ++m_linhas;
}

} // namespace geracao
