#pragma once

#include "platform/dataset/Table.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace ds::packet {

// The XML data packet of the suite's client datasets (version 2.0):
// METADATA/FIELDS/FIELD + PARAMS, ROWDATA/ROW with the non-empty fields and
// RowState. Saving keeps the change log.
QByteArray toXml(const Table &table);
// Throws DataError naming `source` and the problem.
Table fromXml(const QByteArray &xml, const QString &source = {});

// Written to a temporary file and renamed over `path`: never truncated.
void save(const Table &table, const QString &path);
// Loads into `table` (fields and rows replaced). On any error `table` is
// left exactly as it was; `required` lists fields the caller needs.
void load(Table &table, const QString &path, const QStringList &required = {});

} // namespace ds::packet
