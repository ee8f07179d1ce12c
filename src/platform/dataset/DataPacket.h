#pragma once

#include "platform/dataset/Table.h"

#include "platform/os/Output.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

namespace ds::packet {

// The XML data packet of the suite's client datasets (version 2.0):
// METADATA/FIELDS/FIELD + PARAMS, ROWDATA/ROW with the non-empty fields and
// RowState. Saving keeps the change log.
//
// Row states in the packet are the client dataset's bits: none (unchanged),
// 1 the original of a changed row, 2 deleted, 4 inserted, 8 changed. A changed
// row is written as its original (1) followed by its new values (8), each
// complete. PARAMS CHANGE_LOG holds one triple per change, in row order:
// "<row> <row of its original, or 0> <4, 8 or 2>", rows counted from 1 in
// ROWDATA; a deleted row carries its original values and no separate original.

QByteArray toXml(const Table &table);
// Throws DataError naming `source` and the problem.
Table fromXml(const QByteArray &xml, const QString &source = {});

// A packet whose fields have these names, in this order: what save()
// may replace.
os::FileKind packetWithFields(const QList<FieldDef> &fields);

// Through the output door (os::writeOutput): refused over a file of the
// installation, a folder or a file that is not a packet of the same fields;
// written to a temporary file and renamed over `path`, never truncated.
// Throws SaveError. `beforeWrite` runs with the packet made, before the
// file changes: what it throws leaves the file as it was.
void save(const Table &table, const QString &path, const std::function<void()> &beforeWrite = {});
// Loads into `table` (fields and rows replaced). On any error `table` is
// left exactly as it was; `required` lists fields the caller needs.
void load(Table &table, const QString &path, const QStringList &required = {});

} // namespace ds::packet
