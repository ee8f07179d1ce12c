/*
 * Reads a query's result into a Table and writes a table's pending changes back through a
 * connection. read prepares the command text, binds only that statement's own parameters from the
 * map filled by setParam, turns each column into a FieldDef and each time-of-day value into a
 * date-time; open hands the result to Table::loadRows. applyUpdates turns each change into an
 * UPDATE, INSERT or DELETE, reusing prepared statements through Statements, inside the
 * connection's transaction (one is started if none is open). It collects a failure per row and
 * goes on with the next change instead of stopping.
 */
#include "platform/dataset/Provider.h"

#include "platform/dataset/Values.h"
#include "platform/firebird/EngineError.h"

#include <QDateTime>
#include <QTime>

#include <map>

namespace ds {

namespace {

// Char and Text columns both become Text with the column's size. BigInt is marked by size 8, so a
// later writer can tell it from a plain Integer.
FieldDef fieldOf(const fb::Column &column)
{
    FieldDef def;
    def.name = column.name;
    switch (column.type) {
    case fb::ColumnType::Text:
    case fb::ColumnType::Char:
        def.type = FieldType::Text;
        def.size = column.size;
        break;
    case fb::ColumnType::Integer:
        def.type = FieldType::Integer;
        break;
    case fb::ColumnType::BigInt:
        def.type = FieldType::Integer;
        def.size = 8;
        break;
    case fb::ColumnType::Float:
    case fb::ColumnType::Double:
        def.type = FieldType::Float;
        break;
    case fb::ColumnType::Decimal:
        def.type = FieldType::Money;
        // A column.size of 2 gives 4 digits and 4 gives 9; any size above 4, such as 8, gives 18.
        def.size = column.size <= 2 ? 4 : column.size <= 4 ? 9 : 18; // digits the storage holds
        def.decimals = column.scale;
        break;
    case fb::ColumnType::Date:
        def.type = FieldType::Date;
        break;
    case fb::ColumnType::Time:
    case fb::ColumnType::Timestamp:
        def.type = FieldType::DateTime;
        break;
    case fb::ColumnType::Blob:
        def.type = FieldType::Blob;
        break;
    case fb::ColumnType::Boolean:
        def.type = FieldType::Boolean;
        break;
    }
    return def;
}

// A time of day alone is kept as a date-time on the platform's day zero.
QVariant fromColumn(const QVariant &value)
{
    // Every other value, null included, is returned as it came.
    if (value.typeId() == QMetaType::QTime)
        return QDateTime(QDate(1899, 12, 30), value.toTime());
    return value;
}

// Statements of one apply, prepared once per distinct text.
class Statements
{
public:
    explicit Statements(fb::Connection &connection) : m_connection(connection) {}

    fb::Statement &get(const QString &sql)
    {
        // Keyed by the exact SQL text, so changes that build the same text share one statement;
        // its parameters are set again before each execute.
        auto it = m_prepared.find(sql);
        if (it == m_prepared.end())
            it = m_prepared.emplace(sql, m_connection.prepare(sql)).first;
        return *it->second;
    }

private:
    fb::Connection &m_connection;
    // Owns the prepared statements; they live until the apply that made this object returns.
    std::map<QString, std::unique_ptr<fb::Statement>> m_prepared;
};

} // namespace

Provider::Provider(fb::Connection &connection) : m_connection(connection) {}

void Provider::setCommandText(const QString &sql)
{
    m_sql = sql;
}

const QString &Provider::commandText() const
{
    return m_sql;
}

void Provider::setParam(const QString &name, const QVariant &value)
{
    // Names are upper-cased here and at lookup in read, so "id" and "ID" are the same parameter
    // and the later value replaces the earlier.
    m_params.insert(name.toUpper(), value);
}

void Provider::clearParams()
{
    m_params.clear();
}

void Provider::open(Table &table) const
{
    Rows lidas = read();
    table.loadRows(std::move(lidas.fields), std::move(lidas.values));
}

Provider::Rows Provider::read() const
{
    m_connection.ensureOpen();
    // Prepared anew on every read; nothing is cached between opens.
    std::unique_ptr<fb::Statement> statement = m_connection.prepare(m_sql);
    // Only the statement's own parameters are bound: the text may have been
    // replaced since the values were set. A parameter never set is NULL.
    for (const QString &name : statement->paramNames())
        statement->setParam(name, m_params.value(name.toUpper()));
    fb::ResultSet result = statement->open();

    Rows lidas;
    for (const fb::Column &column : result.columns)
        lidas.fields.append(fieldOf(column));
    for (QList<QVariant> &row : result.rows)
        for (QVariant &value : row)
            value = fromColumn(value);
    lidas.values = std::move(result.rows);
    return lidas;
}

Table Provider::open() const
{
    Table table;
    open(table);
    return table;
}

QList<ApplyError> Provider::applyUpdates(const Table &table, const QString &tableName,
                                         const QStringList &keyFields,
                                         const QStringList &writableFields) const
{
    QList<int> keys, writable;
    for (const QString &name : keyFields)
        keys.append(table.field(name));
    for (const QString &name : writableFields)
        writable.append(table.field(name));
    // Keys come first, then writable fields not already among them: keys [0] and writable [2, 0]
    // give [0, 2].
    QList<int> inserted = keys; // an insert writes the key and the writable columns
    for (int f : writable)
        if (!inserted.contains(f))
            inserted.append(f);
    const QList<FieldDef> &fields = table.fields();

    // Keys are matched on their values before the change; an empty key
    // value matches NULL.
    auto where = [&](const QList<QVariant> &original, fb::Params &params) -> QString {
        QStringList terms;
        for (int i = 0; i < keys.size(); ++i) {
            const QVariant &v = original.value(keys[i]);
            if (!v.isValid()) {
                terms.append(fields[keys[i]].name + QStringLiteral(" IS NULL"));
            } else {
                // Key parameters are named K0, K1… by their place in keyFields, apart from the W
                // names of SET values, so one statement's parameters never clash.
                const QString p = QStringLiteral("K%1").arg(i);
                terms.append(fields[keys[i]].name + QStringLiteral(" = :") + p);
                params.insert(p, v);
            }
        }
        return QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
    };

    m_connection.ensureOpen();
    if (!m_connection.inTransaction())
        m_connection.startTransaction();

    Statements statements(m_connection);
    QList<ApplyError> failures;
    for (const Table::Change &change : table.changes()) {
        QString sql;
        fb::Params params;
        // An UPDATE or DELETE that touches no row means the row is gone or its keys changed; an
        // INSERT is not checked this way.
        bool mustTouchRow = true;
        switch (change.state) {
        case RowState::Modified: {
            // With no writable fields the SET list would be empty, so the modified row is skipped
            // and gets no failure.
            if (writable.isEmpty())
                continue;
            QStringList sets;
            for (int i = 0; i < writable.size(); ++i) {
                const QString p = QStringLiteral("W%1").arg(i);
                sets.append(fields[writable[i]].name + QStringLiteral(" = :") + p);
                params.insert(p, change.current.value(writable[i]));
            }
            sql = QStringLiteral("UPDATE ") + tableName + QStringLiteral(" SET ")
                  + sets.join(QStringLiteral(", ")) + where(change.original, params);
            break;
        }
        case RowState::Inserted: {
            QStringList names, marks;
            for (int i = 0; i < inserted.size(); ++i) {
                const QString p = QStringLiteral("W%1").arg(i);
                names.append(fields[inserted[i]].name);
                marks.append(QLatin1Char(':') + p);
                params.insert(p, change.current.value(inserted[i]));
            }
            sql = QStringLiteral("INSERT INTO ") + tableName + QStringLiteral(" (")
                  + names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (")
                  + marks.join(QStringLiteral(", ")) + QLatin1Char(')');
            mustTouchRow = false;
            break;
        }
        case RowState::Deleted:
            sql = QStringLiteral("DELETE FROM ") + tableName + where(change.original, params);
            break;
        case RowState::Original:
            continue;
        }
        try {
            fb::Statement &statement = statements.get(sql);
            statement.setParams(params);
            // A result of zero is taken as no row affected.
            if (statement.execute() == 0 && mustTouchRow)
                failures.append(ApplyError{change.rowId, 0,
                                           QStringLiteral("Record not found or changed by another user")});
        } catch (const fb::EngineError &error) {
            // The engine's code and message are kept for this row, and the loop goes on, so one
            // failing change does not stop the rest.
            failures.append(ApplyError{change.rowId, error.code(), error.message()});
        }
    }
    return failures;
}

} // namespace ds
