#pragma once

#include "platform/dataset/Table.h"
#include "platform/firebird/Decimal.h"

#include <QString>
#include <QVariant>

// Field values in their stored form, shared by the table, the packet and the
// provider. Stored forms: Text/Char QString (never empty: "" is an empty
// field), Integer qint64, Float double, Money fb::Decimal, Date QDate,
// DateTime QDateTime, Boolean bool, Blob QByteArray (never empty).
namespace ds::values {

// Converts a caller's value to the stored form of the field's type; a text
// longer than its field is cut to size unless `cut` is false (look-ups).
// Throws DataError ("'x' is not a valid integer value" ...) when it cannot.
QVariant toStored(const FieldDef &field, const QVariant &value, bool cut = true);

// True when `value` is already in the stored form of the field (no copy needed).
bool isStored(const FieldDef &field, const QVariant &value);

// The text a caller sees (Table::text): numbers with '.', dates dd/MM/yyyy.
QString text(FieldType type, const QVariant &stored);

// Order of two stored values of one type; an empty value comes first.
int compare(FieldType type, const QVariant &a, const QVariant &b);

// Appends a text that is equal for two values exactly when the values are.
void appendKey(QString &key, FieldType type, const QVariant &stored);

// The shortest text that reads back as the same double, '.' as separator.
QString formatDouble(double value);
// The same into `out` (room for kDoubleChars characters); returns the end.
constexpr qsizetype kDoubleChars = 64;
char *writeDouble(char *out, double value);
QString formatDecimal(const fb::Decimal &value);
bool parseDecimal(QStringView text, fb::Decimal &value);

// True when the field has a value: QVariant::isValid without the call into
// Qt that it costs in Qt 6.4, for loops over every field of every row.
inline bool filled(const QVariant &v) { return v.data_ptr().typeInterface() != nullptr; }

// Typed views of a stored value (the caller knows its type).
inline const QString &str(const QVariant &v) { return *static_cast<const QString *>(v.constData()); }

} // namespace ds::values
