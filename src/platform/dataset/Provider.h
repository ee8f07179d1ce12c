#pragma once

#include "platform/dataset/Table.h"
#include "platform/firebird/Connection.h"

#include <QString>
#include <QVariantMap>

namespace ds {

struct ApplyError
{
    int rowId;
    int code;        // engine error code
    QString message; // engine message
};

// Fills tables from a statement and applies a table's change log back.
// The connection connects on first use (its before-connect handler runs).
class Provider
{
public:
    explicit Provider(fb::Connection &connection);

    void setCommandText(const QString &sql);
    const QString &commandText() const;
    void setParam(const QString &name, const QVariant &value);
    void clearParams();

    // Runs the statement; `table` gets the result's fields (names, types,
    // text widths) and rows, with an empty change log.
    void open(Table &table) const;
    Table open() const;

    // Applies every change of `table` to `tableName`, one row at a time,
    // locating rows by `keyFields` only and writing only `writableFields`.
    // Runs inside the connection's open transaction (started here when none
    // is open). Returns the rows that failed; the change log is not touched:
    // the caller commits and merges when none failed, else rolls back and
    // keeps every change pending.
    QList<ApplyError> applyUpdates(const Table &table, const QString &tableName,
                                   const QStringList &keyFields,
                                   const QStringList &writableFields) const;

private:
    fb::Connection &m_connection;
    QString m_sql;
    QVariantMap m_params;
};

} // namespace ds
