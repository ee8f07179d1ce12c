#pragma once

#include "platform/dataset/Table.h"
#include "platform/firebird/Connection.h"

#include <QString>
#include <QVariantMap>

namespace ds {

struct ApplyError
{
    int rowId;
    int code;        // engine error code; 0 when an update or delete found no row
    QString message; // engine message ("Record not found or changed by another user")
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

    // What open() hands a table, read on the connection alone: long work
    // may read on another thread while the table stays in use, then load
    // it (Table::loadRows) where the table lives.
    struct Rows
    {
        QList<FieldDef> fields;
        QList<QList<QVariant>> values;
    };
    Rows read() const;

    // Applies every change of `table` to `tableName`, one row at a time,
    // locating rows by `keyFields` only (their values before the change) and
    // writing only `writableFields` (an insert writes the keys as well):
    // UPDATE t SET w1 = ?, ... WHERE k1 = ? AND ...; INSERT; DELETE.
    // Runs inside the connection's open transaction, which it starts when
    // none is open and leaves open. Every row is tried (no error limit).
    // Returns the rows that failed; the change log is not touched: the caller
    // commits and merges when none failed, else rolls back and keeps every
    // change pending.
    QList<ApplyError> applyUpdates(const Table &table, const QString &tableName,
                                   const QStringList &keyFields,
                                   const QStringList &writableFields) const;

private:
    fb::Connection &m_connection;
    QString m_sql;
    QVariantMap m_params;
};

} // namespace ds
