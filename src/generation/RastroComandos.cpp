/*
 * Writes each database statement of a run to a support trace file. The constructor checks that the
 * file is a trace, appends a start header and then installs a statement hook. The hook formats
 * each statement and appends it at once. The hook reads this object's fields, so the destructor
 * removes it. The first write failure is kept in m_erro, and from then on the hook writes nothing
 * more.
 */
#include "generation/RastroComandos.h"

#include "platform/firebird/Connection.h"
#include "platform/firebird/Decimal.h"

#include "platform/os/Output.h"

#include <QDate>
#include <QFile>
#include <QFileInfo>
#include <QDateTime>
#include <QLocale>

namespace geracao {

namespace {

QString valorEmTexto(const QVariant &v)
{
    // Both an invalid and a null value print as NULL.
    if (!v.isValid() || v.isNull())
        return QStringLiteral("NULL");
    // fb::Decimal is not a built-in type, so it is matched by its metatype before the switch on
    // type ids.
    if (v.metaType() == QMetaType::fromType<fb::Decimal>())
        return v.value<fb::Decimal>().toString();
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    case QMetaType::QString:
        // Strings are quoted as in SQL, with inner quotes doubled: O'Neil prints as 'O''Neil'.
        return QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QStringLiteral("''"))
               + QLatin1Char('\'');
    // Byte arrays show only their size, never their contents.
    case QMetaType::QByteArray: return QStringLiteral("<%1 bytes>").arg(v.toByteArray().size());
    default: return v.toString();
    }
}

// The header each run appends to the file. tipo() recognises a trace by the first bytes of the
// file matching this header.
const QByteArray INICIO = QByteArrayLiteral("-- Geração iniciada em ");

} // namespace

os::FileKind RastroComandos::tipo()
{
    return {QStringLiteral("rastro de comandos"), [](const QString &caminho) {
                QFile f(caminho);
                return f.open(QIODevice::ReadOnly) && f.read(INICIO.size()) == INICIO;
            }};
}

QString RastroComandos::caminho(const QString &escolhido)
{
    return escolhido.isEmpty() ? qEnvironmentVariable("SIOPE_RASTRO") : escolhido;
}

RastroComandos::RastroComandos(const QString &arquivo) : m_arquivo(arquivo)
{
    if (arquivo.isEmpty())
        return;
    // Noted before anything is written, so that the cleanup below removes only a file this run
    // created.
    const bool existia = QFileInfo::exists(arquivo);
    try {
        os::checkOutput(arquivo, tipo());
        os::appendFile(arquivo, INICIO
                                    + QDateTime::currentDateTime()
                                          .toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"))
                                          .toUtf8()
                                    + "\n\n");
    } catch (const os::WriteError &e) {
        m_erro = e.reason();
        // Not left behind as an empty trace, when it is this run's.
        if (!existia && QFileInfo(arquivo).size() == 0)
            QFile::remove(arquivo);
        return;
    }
    // Set only after the header was written. A file that fails never installs the hook, and the
    // destructor then leaves the trace setting alone.
    m_ativo = true;
    fb::setStatementTrace([this](const fb::TracedStatement &c) {
        const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        QString t = QStringLiteral("-- ") + QTime::currentTime().toString(QStringLiteral("HH:mm:ss.zzz"))
                    + QStringLiteral(" | ") + c.database + QStringLiteral(" | ");
        if (c.error.isEmpty())
            t += QString::number(c.rows) + (c.rows == 1 ? QStringLiteral(" linha") : QStringLiteral(" linhas"));
        else
            t += QStringLiteral("erro");
        // Nanoseconds divided by 1e6 give milliseconds with one decimal and the Brazilian comma:
        // 1234567 ns prints as "1,2 ms".
        t += QStringLiteral(" | ") + br.toString(double(c.nsecs) / 1e6, 'f', 1) + QStringLiteral(" ms\n");
        t += c.sql + u'\n';
        for (const QString &nome : c.paramNames)
            t += QStringLiteral("--   :") + nome + QStringLiteral(" = ") + valorEmTexto(c.params.value(nome)) + u'\n';
        if (!c.error.isEmpty())
            t += QStringLiteral("--   erro: ") + QString(c.error).replace(u'\n', QStringLiteral("\n--   ")) + u'\n';
        // Written at once: a run that ends the program still leaves its
        // trace. A trace that cannot be written (full disk) stops, the run
        // goes on.
        if (!m_erro.isEmpty())
            return;
        try {
            os::appendFile(m_arquivo, (t + u'\n').toUtf8());
        } catch (const os::WriteError &e) {
            m_erro = e.reason();
        }
    });
}

RastroComandos::~RastroComandos()
{
    if (m_ativo)
        fb::setStatementTrace({});
}

} // namespace geracao
