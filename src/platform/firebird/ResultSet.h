#pragma once

#include <QList>
#include <QString>
#include <QVariant>

namespace fb {

enum class ColumnType { Text, Char, Integer, BigInt, Float, Double, Decimal, Date, Time, Timestamp, Blob, Boolean };

struct Column
{
    QString name;       // alias, or the field name when there is none
    ColumnType type;
    int size = 0;       // characters of a text column, bytes otherwise
    int scale = 0;      // decimal digits of a Decimal column
    int subType = 0;    // of a Blob column: 1 text, 0 binary
    bool nullable = true;
};

// The complete result of a statement. Text is QString, integers qint64,
// floating point double, scaled numerics fb::Decimal, dates QDate,
// timestamps QDateTime, blobs QByteArray; NULL is an invalid QVariant.
struct ResultSet
{
    QList<Column> columns;
    QList<QList<QVariant>> rows;

    int columnIndex(const QString &name) const; // case-insensitive; -1 when absent
    QVariant value(int row, const QString &column) const; // UsageError for an unknown column
    int size() const { return int(rows.size()); }
    bool isEmpty() const { return rows.isEmpty(); }
};

} // namespace fb
