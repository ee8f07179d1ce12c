#pragma once

#include "config/Locais.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QStringList>

// A program folder of its own holding a "TAVU.INI" with the given lines of
// section TAVU (written with CR LF, as the suite writes it); "{tmp}" in a
// line stands for the temporary folder.
class InstalacaoTeste
{
public:
    InstalacaoTeste()
    {
        QDir().mkpath(programa());
        config::definirPastaPrograma(programa());
    }
    ~InstalacaoTeste() { config::definirPastaPrograma({}); }

    QString tmp() const { return m_tmp.path(); }
    QString programa() const { return m_tmp.file(QStringLiteral("programa")); }
    QString expandir(QString texto) const { return texto.replace(QLatin1String("{tmp}"), tmp()); }

    void escrever(const QStringList &linhas, const QString &nome = QStringLiteral("TAVU.INI"),
                  const QString &secao = QStringLiteral("[TAVU]")) const
    {
        escreverEm(programa() + QLatin1Char('/') + nome, linhas, secao);
    }

    void escreverEm(const QString &arquivo, const QStringList &linhas,
                    const QString &secao = QStringLiteral("[TAVU]")) const
    {
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            qFatal("cannot write %s", qPrintable(arquivo));
        f.write((QStringLiteral("[OUTRA]\r\nAno=1999\r\n") + secao + QStringLiteral("\r\n")
                 + expandir(linhas.join(QLatin1String("\r\n"))) + QStringLiteral("\r\n"))
                    .toUtf8());
    }

private:
    testsupport::TempFolder m_tmp;
};
