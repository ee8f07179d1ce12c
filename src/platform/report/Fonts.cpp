/*
 * Maps a layout's font name to an installed family and builds the QFont that the report painter
 * draws with. familiesFor gives the candidates in order, resolvedFamily picks the first one
 * installed and caches the choice per name, and qtFont sets size and style on it.
 */
#include "platform/report/Fonts.h"

#include <QFontDatabase>
#include <QHash>

namespace report {

QStringList familiesFor(const QString &family)
{
    const QString f = family.trimmed();
    if (f.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0)
        return {f, QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")};
    // Any name beginning with "Roman", in any letter case, takes the serif list.
    if (f.startsWith(QLatin1String("Roman"), Qt::CaseInsensitive))
        return {f, QStringLiteral("Liberation Serif"), QStringLiteral("Tinos"),
                QStringLiteral("DejaVu Serif Condensed"), QStringLiteral("DejaVu Serif")};
    return {f, QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};
}

QString resolvedFamily(const QString &family)
{
    // Keyed by the name as given, before trimming; QFontDatabase is asked only on the first call
    // for each name.
    static QHash<QString, QString> cache;
    const auto found = cache.constFind(family);
    if (found != cache.constEnd())
        return *found;
    const QStringList installed = QFontDatabase::families();
    QString chosen;
    for (const QString &candidate : familiesFor(family)) {
        if (installed.contains(candidate, Qt::CaseInsensitive)) {
            chosen = candidate;
            break;
        }
    }
    if (chosen.isEmpty())
        chosen = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    cache.insert(family, chosen);
    return chosen;
}

QFont qtFont(const Font &font)
{
    QFont f(resolvedFamily(font.family));
    // One painter unit is 1/720 inch, so 8.5 points gives a pixel size of 85.
    f.setPixelSize(qRound(font.points * 10));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

} // namespace report
