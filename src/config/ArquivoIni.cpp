#include "config/ArquivoIni.h"

#include "platform/firebird/Windows1252.h"

#include <QFile>
#include <QStringDecoder>

// Only the narrow-character reader is used: no Unicode conversion library.
#define SI_NO_CONVERSION
#include <SimpleIni.h>

namespace config {

// CSimpleIniA compares section and key names without regard to ASCII case.
struct ArquivoIni::Dados
{
    CSimpleIniA ini{false, true, false}; // bytes as they are, repeated keys kept, one-line values
    bool existe = false;
};

namespace {

QString texto(const char *bytes)
{
    const QByteArray b(bytes);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString s = utf8.decode(b);
    return utf8.hasError() ? fb::fromWindows1252(b) : s;
}

} // namespace

ArquivoIni::ArquivoIni(const QString &caminho) : d(std::make_unique<Dados>())
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QByteArray conteudo = f.readAll();
    d->existe = d->ini.LoadData(conteudo.constData(), size_t(conteudo.size())) >= 0;
}

ArquivoIni::~ArquivoIni() = default;

bool ArquivoIni::existe() const
{
    return d->existe;
}

bool ArquivoIni::temChave(const QString &secao, const QString &chave) const
{
    return d->ini.GetValue(secao.toUtf8().constData(), chave.toUtf8().constData()) != nullptr;
}

QString ArquivoIni::valor(const QString &secao, const QString &chave, const QString &padrao) const
{
    const char *v = d->ini.GetValue(secao.toUtf8().constData(), chave.toUtf8().constData());
    if (!v)
        return padrao;
    QString s = texto(v).trimmed();
    // Like the Windows profile functions, a value in quotes is read without them.
    if (s.size() >= 2 && (s.front() == u'"' || s.front() == u'\'') && s.back() == s.front())
        s = s.mid(1, s.size() - 2);
    return s;
}

} // namespace config
