#pragma once

#include <QString>
#include <QStringList>

namespace fb {

// A statement text with its ":NAME" parameters replaced by "?".
struct ParsedSql
{
    QString sql;         // the text the engine prepares
    QStringList order;   // upper-case name of each "?", in order (a name may repeat)
    QStringList names;   // each name once, in order of first use
};

// Finds ":NAME" outside string literals ('..' and q'{..}'), quoted
// identifiers ("..") and comments (-- and /* */).
ParsedSql parseNamedParams(const QString &sql);

} // namespace fb
