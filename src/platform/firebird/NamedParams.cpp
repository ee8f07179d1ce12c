#include "platform/firebird/NamedParams.h"

namespace fb {

namespace {

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Index just past the end of the piece that starts at i and must be copied
// unchanged (literal, quoted identifier, comment), or i when none starts there.
qsizetype skipVerbatim(const QString &s, qsizetype i)
{
    const qsizetype n = s.size();
    const QChar c = s[i];
    const QChar next = i + 1 < n ? s[i + 1] : QChar();
    if (c == u'\'' || c == u'"') {
        // '' inside a literal (and "" inside an identifier) is an escaped quote:
        // scanning on from the second quote handles both.
        qsizetype j = i + 1;
        while (j < n && s[j] != c)
            ++j;
        return j < n ? j + 1 : n;
    }
    if (c == u'-' && next == u'-') {
        const qsizetype j = s.indexOf(u'\n', i);
        return j < 0 ? n : j + 1;
    }
    if (c == u'/' && next == u'*') {
        const qsizetype j = s.indexOf(QStringLiteral("*/"), i + 2);
        return j < 0 ? n : j + 2;
    }
    // q'<delimiter>...<closing delimiter>'
    if ((c == u'q' || c == u'Q') && next == u'\'' && i + 2 < n && (i == 0 || !isNameChar(s[i - 1]))) {
        const QChar open = s[i + 2];
        const QChar close = open == u'(' ? u')' : open == u'[' ? u']' : open == u'{' ? u'}' : open == u'<' ? u'>' : open;
        qsizetype j = i + 3;
        while (j + 1 < n && !(s[j] == close && s[j + 1] == u'\''))
            ++j;
        return j + 1 < n ? j + 2 : n;
    }
    return i;
}

} // namespace

ParsedSql parseNamedParams(const QString &sql)
{
    ParsedSql out;
    out.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype end = skipVerbatim(sql, i);
        if (end > i) {
            out.sql += QStringView(sql).mid(i, end - i);
            i = end;
            continue;
        }
        if (sql[i] == u':' && i + 1 < n && isNameChar(sql[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1).toUpper();
            out.order << name;
            if (!out.names.contains(name))
                out.names << name;
            out.sql += u'?';
            i = j;
            continue;
        }
        out.sql += sql[i++];
    }
    return out;
}

} // namespace fb
