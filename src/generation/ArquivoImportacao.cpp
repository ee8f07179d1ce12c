#include "generation/ArquivoImportacao.h"

#include "data/RegrasValores.h"

#include "platform/firebird/Windows1252.h"
#include "platform/os/FileWrite.h"

#include <QFileInfo>


namespace geracao {

namespace {

const int CAMPO_CODIGO = 3;
const int CAMPO_DESCRICAO = 4;

} // namespace

QString semSeparadores(QString texto)
{
    // Every control character (TAB, DEL, the C1 range...) too, by the rule
    // of names written into files: a reader of the file, this program's own
    // check of an existing output included, takes the line for something else.
    return regras::nomeEmArquivo(texto.replace(QLatin1Char(';'), QLatin1Char(' ')));
}

bool temSeparador(const QString &texto)
{
    return texto.contains(QLatin1Char(';')) || texto.contains(QLatin1Char('\r'))
           || texto.contains(QLatin1Char('\n'));
}

ArquivoImportacao::ArquivoImportacao(QString caminho, QString trabalho)
    : m_caminho(std::move(caminho)), m_trabalho(trabalho.isEmpty() ? m_caminho : std::move(trabalho))
{
}

void ArquivoImportacao::recriar()
{
    m_linhas = 0;
    try {
        os::writeFile(m_trabalho, {});
    } catch (const os::WriteError &e) {
        throw os::WriteError(m_caminho, e.reason());
    }
}

void ArquivoImportacao::escreverLinha(QStringList campos)
{
    if (campos.size() > CAMPO_DESCRICAO)
        campos[CAMPO_DESCRICAO] = semSeparadores(campos.at(CAMPO_DESCRICAO));
    for (int i = 0; i < campos.size(); ++i)
        if (i != CAMPO_DESCRICAO && temSeparador(campos.at(i)))
            throw CampoInvalido(QStringLiteral("O campo ") + QString::number(i + 1)
                                + QStringLiteral(" da linha do código \"") + campos.value(CAMPO_CODIGO)
                                + QStringLiteral("\" contém \";\" ou uma quebra de linha e não pode ser "
                                                 "gravado no arquivo de importação."));
    // Every write checked (a full disk is an error, never a shorter file);
    // the whole file is synced before it takes its name.
    QByteArray linha = fb::toWindows1252(campos.join(QLatin1Char(';')));
    linha.append("\r\n");
    // The file made by recriar() taken away meanwhile (by another program).
    if (!QFileInfo(m_trabalho).isFile())
        throw Falha();
    try {
        os::appendFile(m_trabalho, linha);
    } catch (const os::WriteError &e) {
        throw os::WriteError(m_caminho, e.reason());
    }
    ++m_linhas;
}

} // namespace geracao
