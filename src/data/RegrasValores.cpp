/*
 * Checks and renders text values. controle marks Unicode control characters and line or paragraph
 * separators, and branco marks the remaining whitespace. visivel and the message builders name
 * each control character. The two motivo functions return a Portuguese message for the first rule
 * broken, or an empty string when the value passes.
 */
#include "data/RegrasValores.h"

namespace regras
{

namespace
{

bool controle(QChar c)
{
    // The line and paragraph separators (U+2028, U+2029) break lines without being Other_Control,
    // so they count too.
    return c.category() == QChar::Other_Control || c.category() == QChar::Separator_Line
           || c.category() == QChar::Separator_Paragraph;
}

QString nomeDoControle(QChar c)
{
    switch (c.unicode()) {
    case 0x00: return QStringLiteral("<NUL>");
    case 0x09: return QStringLiteral("<TAB>");
    case 0x0A: return QStringLiteral("<LF>");
    case 0x0D: return QStringLiteral("<CR>");
    case 0x1B: return QStringLiteral("<ESC>");
    case 0x7F: return QStringLiteral("<DEL>");
    default: break;
    }
    // Any other control is shown as at least four uppercase hex digits: 0x1 gives "<U+0001>" and
    // 0x2028 gives "<U+2028>".
    return QStringLiteral("<U+") + QString::number(c.unicode(), 16).toUpper().rightJustified(4, u'0')
           + QLatin1Char('>');
}

bool branco(QChar c)
{
    // Controls are excluded, so a tab is reported as a control character and not as a blank.
    return c.isSpace() && !controle(c);
}

} // namespace

QString visivel(const QString &valor)
{
    QString r = QStringLiteral("\"");
    for (const QChar c : valor)
        r += controle(c) ? nomeDoControle(c) : QString(c);
    return r + QLatin1Char('"');
}

QString motivoTextoCodigo(const QString &codigo)
{
    const QString nome = QStringLiteral("O código SIOPE ") + visivel(codigo);
    if (codigo.isEmpty())
        return QStringLiteral("O código SIOPE está em branco.");
    // The checks run in order, and the first failure wins: a code with a tab at the start is
    // reported as having a control character, not as having a leading space.
    for (const QChar c : codigo)
        if (controle(c))
            return nome + QStringLiteral(" contém um caractere de controle (") + nomeDoControle(c)
                   + QStringLiteral(").");
    if (codigo.trimmed().isEmpty())
        return nome + QStringLiteral(" está em branco.");
    if (branco(codigo.front()))
        return nome + QStringLiteral(" tem espaço no início.");
    if (branco(codigo.back()))
        return nome + QStringLiteral(" tem espaço no fim.");
    for (const QChar c : codigo)
        if (branco(c))
            return nome + QStringLiteral(" tem espaço no meio.");
    return {};
}

QString motivoLinhaPlanilha(const QString &linha)
{
    qsizetype n = linha.size();
    // Only plain spaces are stripped, and only on the right: "12  " becomes "12", while a leading
    // space or a trailing tab fails the digit check.
    while (n > 0 && linha.at(n - 1) == QLatin1Char(' '))
        --n;
    const QString valor = linha.left(n);
    // The message shows the line as it arrived, padding included.
    const QString nome = QStringLiteral("A linha da planilha ") + visivel(linha);
    if (valor.isEmpty())
        return QStringLiteral("A linha da planilha está em branco.");
    for (const QChar c : valor)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return nome + QStringLiteral(" não é um número inteiro positivo.");
    // All zeros is refused, but leading zeros are not: "000" fails and "007" passes.
    if (valor.count(QLatin1Char('0')) == valor.size())
        return nome + QStringLiteral(" não é um número inteiro positivo.");
    return {};
}

QString nomeEmArquivo(QString nome)
{
    for (QChar &c : nome)
        if (controle(c))
            c = QLatin1Char(' ');
    return nome;
}

} // namespace regras
