#pragma once

#include "platform/dataset/Table.h"

#include <QByteArray>
#include <QString>

namespace ds::packet {

// A data packet read, in the form Table::loadRows takes.
struct Parsed
{
    QList<FieldDef> fields;
    QList<QList<QVariant>> rows;
    QList<RowState> states;
    QList<QList<QVariant>> originals;
    QVariantMap params;
};

// Reads a packet's bytes (UTF-8, UTF-16 with its mark, or Windows-1252).
// Throws DataError naming `source` and the problem.
Parsed parseXml(const QByteArray &bytes, const QString &source);

} // namespace ds::packet
