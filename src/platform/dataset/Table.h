#pragma once

#include "platform/dataset/DataError.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>

namespace ds {

// Value kinds: Text QString, Char QString of one character, Integer qint64,
// Float double, Money fb::Decimal, Date QDate, DateTime QDateTime,
// Boolean bool, Blob QByteArray. An invalid QVariant is an empty field.
enum class FieldType { Text, Char, Integer, Float, Money, Date, DateTime, Boolean, Blob };

struct FieldDef
{
    QString name;
    FieldType type = FieldType::Text;
    int size = 0; // characters of a Text field (0: no limit); digits of a Money field
    int decimals = 0; // digits after the point of a Money field
};

enum class RowState { Original, Inserted, Modified, Deleted };

class Table;

// Read access to one row, for filters.
class RowRef
{
public:
    RowRef(const Table &table, int rowId) : m_table(table), m_rowId(rowId) {}
    QVariant value(const QString &field) const;
    QString text(const QString &field) const;
    int rowId() const { return m_rowId; }
    const Table &table() const { return m_table; }

private:
    const Table &m_table;
    int m_rowId;
};

using Filter = std::function<bool(const RowRef &)>;

namespace filters {
Filter equals(const QString &field, const QVariant &value);
Filter prefix(const QString &field, const QString &text);
Filter in(const QString &field, const QStringList &texts);
Filter containsCaseInsensitive(const QString &field, const QString &text);
} // namespace filters

// An edit buffer: a new record (append) or a copy of an existing one (edit).
// Nothing reaches the table before Table::post; dropping it is a cancel.
class Record
{
public:
    void set(const QString &field, const QVariant &value);
    QVariant value(const QString &field) const;
    bool isNew() const { return m_rowId < 0; }

private:
    friend class Table;
    Record(const Table *table, int rowId, QList<QVariant> values);
    const Table *m_table;
    int m_rowId;
    QList<QVariant> m_values;
};

// An in-memory table with a change log, as the client datasets of the suite.
//
// Rows are addressed by position in the current view: rows not deleted,
// passing the filter, in the current order. Every post, order or filter
// change may move positions; row ids (rowId()) stay stable.
//
// A table is open once it has fields (constructor with fields, setFields,
// loadRows, a packet load or a provider); a default-constructed or closed
// table raises "Cannot perform this operation on a closed dataset" for row
// operations, and counts no rows.
class Table
{
public:
    Table();
    explicit Table(QList<FieldDef> fields, QString name = {});
    Table(const Table &other);
    Table &operator=(const Table &other);
    Table(Table &&) noexcept;
    Table &operator=(Table &&) noexcept;
    ~Table();

    // The name in error texts ("cdsGERAR_CSV: Field 'X' not found").
    void setName(const QString &name);
    QString name() const;

    // Replaces fields and empties the table (rows and change log). The order
    // and unique key stay; one naming a field the new fields lack raises
    // "Field 'X' not found" and nothing changes (so does loadRows).
    void setFields(QList<FieldDef> fields);
    const QList<FieldDef> &fields() const;
    int fieldIndex(const QString &name) const;  // case-insensitive, -1 when absent
    int field(const QString &name) const;       // DataError "Field 'X' not found"
    void clear();                               // rows and change log
    bool isOpen() const;
    void close();                               // keeps the fields, drops the rows

    int rowCount() const;
    int rowId(int position) const;
    // The row ids of the view, in its order: they stay put when a post
    // reorders the view, positions do not.
    QList<int> rowIds() const;
    QVariant value(int position, const QString &field) const;
    QVariant value(int position, int field) const;
    QString text(int position, const QString &field) const; // empty field: ""
    RowState rowState(int position) const;
    int position(int rowId) const; // -1 when the row is not in the view

    Record append() const;
    Record edit(int position) const;
    // A text longer than its field is cut to size. An edit that changes
    // nothing logs nothing; one back to the original values makes the row
    // Original again; editing a row deleted meanwhile raises "Record/Key deleted".
    void post(const Record &record);
    void remove(int position);
    // Shortcut for append + set + post; returns the new row's position.
    int appendRow(const QVariantMap &values);

    // Ordering on one or more fields; an empty list restores insertion order.
    // Text fields compare in text order (ordinal, case-sensitive), numbers,
    // amounts and dates by value, empty before anything; rows that compare
    // equal keep their insertion order. On a table without fields yet the
    // names wait for the fields (setFields, loadRows, a packet load).
    void setOrder(const QStringList &fields);
    QStringList order() const;
    void setFilter(Filter filter); // an empty filter shows every row
    bool filtered() const;

    // First position whose fields equal the values exactly, or -1; values are
    // read as the field's type ("5" finds the integer 5). Backed by a hash index per field list, kept up to date on post:
    // a look-up costs O(1), not a scan.
    int find(const QStringList &fields, const QVariantList &values) const;
    int find(const QString &field, const QVariant &value) const;

    // A post that would give two rows the same values in these fields raises
    // "Key violation". Empty: no unique key.
    void setUniqueKey(const QStringList &fields);
    QStringList uniqueKey() const;

    // Change log.
    bool hasChanges() const;
    void mergeChangeLog();       // every row becomes Original; deleted rows go
    void cancelUpdates();        // back to the last merged state
    struct Change
    {
        int rowId;
        RowState state;            // Inserted, Modified or Deleted
        QList<QVariant> original;  // values before the change (Modified, Deleted)
        QList<QVariant> current;   // values now (Inserted, Modified)
    };
    QList<Change> changes() const;

    // Storage-level access for the packet writer and the provider. Row ids run
    // from 0 to storageRowCount() - 1; an appended row removed before a merge,
    // and a deleted row after one, is no longer there (storageHasRow false).
    int storageRowCount() const;
    bool storageHasRow(int rowId) const;
    RowState storageState(int rowId) const;
    QVariant storageValue(int rowId, int field) const;
    const QList<QVariant> &storageValues(int rowId) const; // every field, in field order
    // The values and state of a row in one call; nullptr when it is not there.
    const QList<QVariant> *storageRow(int rowId, RowState &state) const;
    QList<QVariant> storageOriginal(int rowId) const; // before the change; empty for Inserted
    void loadRows(QList<FieldDef> fields, QList<QList<QVariant>> rows,
                  QList<RowState> states = {}, QList<QList<QVariant>> originals = {});

    // Packet-level properties (<PARAMS .../> attributes), kept on round trip.
    QVariantMap params() const;
    void setParams(const QVariantMap &params);

private:
    struct Data;
    std::unique_ptr<Data> d;
};

} // namespace ds
