#include "generation/RastroComandos.h"

#include "platform/firebird/Connection.h"
#include "platform/firebird/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

namespace geracao {

namespace {

QString valorEmTexto(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    if (v.metaType() == QMetaType::fromType<fb::Decimal>())
        return v.value<fb::Decimal>().toString();
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case QMetaType::QString:
        return QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QStringLiteral("''"))
               + QLatin1Char('\'');
    case QMetaType::QByteArray: return QStringLiteral("<%1 bytes>").arg(v.toByteArray().size());
    default: return v.toString();
    }
}

} // namespace

QString RastroComandos::caminho(const QString &escolhido)
{
    return escolhido.isEmpty() ? qEnvironmentVariable("SIOPE_RASTRO") : escolhido;
}

RastroComandos::RastroComandos(const QString &arquivo)
{
    if (arquivo.isEmpty())
        return;
    m_arquivo.setFileName(arquivo);
    if (!m_arquivo.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        m_erro = m_arquivo.errorString();
        return;
    }
    m_arquivo.write((QStringLiteral("-- Geração iniciada em ")
                     + QDateTime::currentDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                     + QStringLiteral("\n\n"))
                        .toUtf8());
    m_arquivo.flush();
    m_ativo = true;
    fb::setStatementTrace([this](const fb::TracedStatement &c) {
        const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        QString t = QStringLiteral("-- ") + QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"))
                    + QStringLiteral(" | ") + c.database + QStringLiteral(" | ");
        if (c.error.isEmpty())
            t += QString::number(c.rows) + (c.rows == 1 ? QStringLiteral(" linha") : QStringLiteral(" linhas"));
        else
            t += QStringLiteral("erro");
        t += QStringLiteral(" | ") + br.toString(double(c.nsecs) / 1e6, 'f', 1) + QStringLiteral(" ms\n");
        t += c.sql + u'\n';
        for (const QString &nome : c.paramNames)
            t += QStringLiteral("--   :") + nome + QStringLiteral(" = ") + valorEmTexto(c.params.value(nome)) + u'\n';
        if (!c.error.isEmpty())
            t += QStringLiteral("--   erro: ") + QString(c.error).replace(u'\n', QStringLiteral("\n--   ")) + u'\n';
        m_arquivo.write((t + u'\n').toUtf8());
        // Written at once: a run that ends the program still leaves its trace.
        m_arquivo.flush();
    });
}

RastroComandos::~RastroComandos()
{
    if (m_ativo)
        fb::setStatementTrace({});
}

} // namespace geracao
