/*
 * Implements an in-memory table that keeps each row in a vector whose index is the row id,
 * together with a change-log slot and, for modified or deleted rows, the values from the last
 * merge. Positions are resolved through a view, a list of row ids. ensureView rebuilds it lazily
 * whenever viewValid is false; otherwise post and remove patch it in place through viewInsert and
 * viewRemove. Hash indexes keyed by field lists are built on the first find or unique check, then
 * updated on every post and remove. cancelUpdates, loadRows and dropRows discard the indexes. All
 * state lives in one Data behind a unique_ptr: copying duplicates it, and moving leaves the source
 * as a fresh closed table.
 */
#include "platform/dataset/Table.h"

#include "platform/dataset/Values.h"

#include <QMultiHash>
#include <QSet>

#include <algorithm>
#include <utility>
#include <vector>

namespace ds {

namespace {

// Raised by Data::ensureOpen; rowCount and position answer 0 or -1 on a closed table instead of
// raising it.
const QString kClosed = QStringLiteral("Cannot perform this operation on a closed dataset");

// Where a stored row stands in the change log. Gone: appended and removed
// before a merge, or deleted and merged; kept so that row ids never move.
enum class Slot : quint8 { Original, Inserted, Modified, Deleted, Gone };

// One per row id. A Gone row is reset to empty values and empty original, but its vector slot is
// kept so later ids keep their place.
struct StoredRow
{
    QList<QVariant> values;
    QList<QVariant> original; // values at the last merge, for Modified and Deleted
    Slot slot = Slot::Original;
};

// Only rows in these states enter the view and the indexes; Deleted and Gone rows never do.
bool live(Slot slot)
{
    return slot == Slot::Original || slot == Slot::Inserted || slot == Slot::Modified;
}

// Exact look-up of rows by the values of a list of fields.
struct Index
{
    // Several ids can share a key when no unique key is set.
    QMultiHash<QString, int> rows; // key -> row ids of live rows
};

} // namespace

// Everything a Table holds. The copy constructor copies it whole, including the cached view, the
// indexes and the filter function.
struct Table::Data
{
    QString name;
    QList<FieldDef> fields;
    // Names as declared. upperNames is the case-insensitive fallback; when two names differ only
    // by case, the later field wins there.
    QHash<QString, int> exactNames;
    QHash<QString, int> upperNames;
    bool open = false;
    std::vector<StoredRow> rows;

    // The view: live rows passing the filter, in (order fields, row id) order.
    // Rebuilt lazily after order, filter or bulk changes; kept up to date on
    // post and remove otherwise.
    QList<int> view;
    // Starts true because an empty view over no rows is already correct.
    bool viewValid = true;
    // The names are kept beside the resolved indexes so that loadRows can resolve them again
    // against new fields.
    QStringList orderNames;
    QList<int> order;
    Filter filter;

    // Keyed by field index lists, so an index is meaningless once the fields change; dropRows
    // clears them for that reason.
    QHash<QList<int>, Index> indexes;
    QStringList uniqueNames;
    QList<int> unique;
    QVariantMap params;

    QString prefix() const { return name.isEmpty() ? QString() : name + QStringLiteral(": "); }

    // The exact name wins first, e.g. fields "Code" and lookup "CODE": the exact look-up misses
    // and the upper-case map finds index 0.
    int fieldIndex(const QString &field) const
    {
        const int i = exactNames.value(field, -1);
        return i >= 0 ? i : upperNames.value(field.toUpper(), -1);
    }

    int field(const QString &field) const
    {
        const int i = fieldIndex(field);
        if (i < 0)
            throw DataError(prefix() + QStringLiteral("Field '%1' not found").arg(field));
        return i;
    }

    // Throws on the first unknown name. Callers resolve before changing anything, so a bad name
    // leaves the table as it was.
    QList<int> resolve(const QStringList &names) const
    {
        QList<int> result;
        for (const QString &n : names)
            result.append(field(n));
        return result;
    }

    void setFields(QList<FieldDef> defs)
    {
        fields = std::move(defs);
        exactNames.clear();
        upperNames.clear();
        for (int i = 0; i < fields.size(); ++i) {
            exactNames.insert(fields[i].name, i);
            upperNames.insert(fields[i].name.toUpper(), i);
        }
    }

    // Fields, order, unique key and filter stay. The empty view is valid because there are no rows
    // to show.
    void dropRows()
    {
        rows.clear();
        view.clear();
        viewValid = true;
        indexes.clear();
    }

    void ensureOpen() const
    {
        if (!open)
            throw DataError(kClosed);
    }

    // The index key of a row: the fields' key texts joined by U+0000.
    static void appendKeyPart(QString &k, int part, FieldType type, const QVariant &value)
    {
        if (part > 0)
            k += QChar(0);
        values::appendKey(k, type, value);
    }

    // Picks the listed fields out of a full row's values, so the same function serves stored rows
    // and records about to be posted.
    QString key(const QList<int> &fs, const QList<QVariant> &values) const
    {
        QString k;
        for (int i = 0; i < fs.size(); ++i)
            appendKeyPart(k, i, fields[fs[i]].type, values[fs[i]]);
        return k;
    }

    // Built on first request from the live rows only, then cached. indexAdd and indexRemove keep
    // it current afterwards.
    Index &index(const QList<int> &fs)
    {
        auto it = indexes.find(fs);
        if (it != indexes.end())
            return *it;
        Index &ix = indexes[fs];
        ix.rows.reserve(qsizetype(rows.size()));
        for (int id = 0; id < int(rows.size()); ++id)
            if (live(rows[id].slot))
                ix.rows.insert(key(fs, rows[id].values), id);
        return ix;
    }

    // Updates every cached index; it must run after the row holds its new values.
    void indexAdd(int id)
    {
        for (auto it = indexes.begin(); it != indexes.end(); ++it)
            it->rows.insert(key(it.key(), rows[id].values), id);
    }

    // Must run while the row still holds the values the index was keyed on, or the old entry would
    // not be found.
    void indexRemove(int id)
    {
        for (auto it = indexes.begin(); it != indexes.end(); ++it)
            it->rows.remove(key(it.key(), rows[id].values), id);
    }

    // Ties fall back to the row id, e.g. ids 3 and 7 with equal order fields put 3 first. This
    // keeps insertion order and makes the order total, so lower_bound in positionOf lands on
    // exactly one row.
    bool less(int a, int b) const
    {
        const QList<QVariant> &x = rows[a].values;
        const QList<QVariant> &y = rows[b].values;
        for (int f : order) {
            const int c = values::compare(fields[f].type, x[f], y[f]);
            if (c != 0)
                return c < 0;
        }
        return a < b;
    }

    // Wraps the row in a RowRef, which reads storage by id, so the filter works while the view is
    // being rebuilt.
    bool passes(const Table &table, int id) const
    {
        return !filter || filter(RowRef(table, id));
    }

    // Scans in id order, so without an order the view is ascending by row id; positionOf relies on
    // that.
    void ensureView(const Table &table)
    {
        if (viewValid)
            return;
        view.clear();
        view.reserve(qsizetype(rows.size()));
        for (int id = 0; id < int(rows.size()); ++id)
            if (live(rows[id].slot) && passes(table, id))
                view.append(id);
        if (!order.isEmpty())
            std::sort(view.begin(), view.end(), [this](int a, int b) { return less(a, b); });
        viewValid = true;
    }

    // Position of a row in a valid view, or -1; O(1) for a view showing every
    // row in insertion order, a binary search otherwise.
    int positionOf(int id) const
    {
        if (order.isEmpty()) {
            if (view.size() == qsizetype(rows.size()))
                return id;
            const auto it = std::lower_bound(view.begin(), view.end(), id);
            return it != view.end() && *it == id ? int(it - view.begin()) : -1;
        }
        const auto it = std::lower_bound(view.begin(), view.end(), id,
                                         [this](int a, int b) { return less(a, b); });
        return it != view.end() && *it == id ? int(it - view.begin()) : -1;
    }

    // An invalid view is left alone; the next ensureView picks the row up. If the filter throws,
    // the view is marked invalid before rethrowing so that a rebuild repairs it.
    void viewInsert(const Table &table, int id)
    {
        if (!viewValid)
            return;
        bool shown = false;
        try {
            shown = passes(table, id);
        } catch (...) {
            viewValid = false;
            throw;
        }
        if (!shown)
            return;
        if (order.isEmpty()) {
            // New rows get the highest id yet, so they normally land at the end; a re-posted row
            // with a smaller id is placed by id.
            if (view.isEmpty() || view.back() < id)
                view.append(id); // the usual append: O(1)
            else
                view.insert(std::lower_bound(view.begin(), view.end(), id) - view.begin(), id);
            return;
        }
        const auto it = std::lower_bound(view.begin(), view.end(), id,
                                         [this](int a, int b) { return less(a, b); });
        view.insert(it - view.begin(), id);
    }

    // positionOf compares the row's stored values, so this must run before the row's values
    // change.
    void viewRemove(int id)
    {
        if (!viewValid)
            return;
        const int pos = positionOf(id);
        if (pos >= 0)
            view.remove(pos);
    }

    // self excludes the row being edited, so re-posting a row with its own key values does not
    // count; new rows pass -1.
    void checkUnique(const QList<QVariant> &values, int self)
    {
        if (unique.isEmpty())
            return;
        const Index &ix = index(unique);
        const QString k = key(unique, values);
        for (auto it = ix.rows.constFind(k); it != ix.rows.cend() && it.key() == k; ++it)
            if (*it != self)
                throw DataError(QStringLiteral("Key violation"));
    }

    // Looks only at the order fields; other changes leave the row's position as it was.
    bool orderChanged(int id, const QList<QVariant> &values) const
    {
        for (int f : order)
            if (values::compare(fields[f].type, rows[id].values[f], values[f]) != 0)
                return true;
        return false;
    }

    // id < 0 appends at the next free id. For an existing row, the view and index entries are
    // removed while the old values are still stored, then re-added after the values are replaced.
    int post(const Table &table, const QList<QVariant> &values, int id)
    {
        if (id < 0) {
            checkUnique(values, -1);
            id = int(rows.size());
            rows.push_back(StoredRow{values, {}, Slot::Inserted});
            indexAdd(id);
            viewInsert(table, id);
            return id;
        }
        StoredRow &row = rows[id];
        if (!live(row.slot))
            throw DataError(QStringLiteral("Record/Key deleted"));
        // Comparison is QVariant equality on the full row.
        if (row.values == values)
            return id; // nothing changed: no entry in the change log
        checkUnique(values, id);
        // With a filter, any change may show or hide the row, so it is always re-placed; with only
        // an order, only when an order field changed.
        const bool moves = viewValid && (filter || (!order.isEmpty() && orderChanged(id, values)));
        if (moves)
            viewRemove(id);
        indexRemove(id);
        // Inserted rows stay Inserted. A Modified row whose edit restores its snapshot goes back
        // to Original, e.g. A to B (Modified, original A), then B to A.
        if (row.slot == Slot::Original) {
            row.original = row.values;
            row.slot = Slot::Modified;
        } else if (row.slot == Slot::Modified && row.original == values) {
            row.original.clear(); // edited back to what it was
            row.slot = Slot::Original;
        }
        row.values = values;
        indexAdd(id);
        if (moves)
            viewInsert(table, id);
        return id;
    }
};

// ---- RowRef ---------------------------------------------------------------

QVariant RowRef::value(const QString &field) const
{
    // Reads by row id, not position, so it does not depend on the view.
    return m_table.storageValue(m_rowId, m_table.field(field));
}

QString RowRef::text(const QString &field) const
{
    const int f = m_table.field(field);
    return values::text(m_table.fields()[f].type, m_table.storageValue(m_rowId, f));
}

namespace filters {

// Field resolution and conversion of the value run on every call, that is once per row tested.
Filter equals(const QString &field, const QVariant &value)
{
    return [field, value](const RowRef &row) {
        const Table &table = row.table();
        const int f = table.field(field);
        const FieldDef &def = table.fields()[f];
        return values::compare(def.type, table.storageValue(row.rowId(), f),
                               values::toStored(def, value, false))
               == 0;
    };
}

// Matches the field's display text, case-sensitively; an empty field gives "" and so matches only
// an empty prefix.
Filter prefix(const QString &field, const QString &text)
{
    return [field, text](const RowRef &row) { return row.text(field).startsWith(text); };
}

// The set is built once when the filter is made; each test is an exact text look-up.
Filter in(const QString &field, const QStringList &texts)
{
    const QSet<QString> set(texts.begin(), texts.end());
    return [field, set](const RowRef &row) { return set.contains(row.text(field)); };
}

Filter containsCaseInsensitive(const QString &field, const QString &text)
{
    return [field, text](const RowRef &row) {
        return row.text(field).contains(text, Qt::CaseInsensitive);
    };
}

} // namespace filters

// ---- Record ---------------------------------------------------------------

Record::Record(const Table *table, int rowId, QList<QVariant> values)
    : m_table(table), m_rowId(rowId), m_values(std::move(values))
{
}

// The size check catches a record made before setFields or loadRows changed the field count.
void Record::set(const QString &field, const QVariant &value)
{
    const int f = m_table->field(field);
    if (m_values.size() != m_table->fields().size())
        throw DataError(QStringLiteral("The record was made before the fields changed"));
    m_values[f] = values::toStored(m_table->fields()[f], value);
}

// QList::value yields an invalid QVariant if the record is shorter than the field index.
QVariant Record::value(const QString &field) const
{
    return m_values.value(m_table->field(field));
}

// ---- Table ----------------------------------------------------------------

Table::Table() : d(std::make_unique<Data>()) {}

// A table built with fields is open at once, with no rows.
Table::Table(QList<FieldDef> fields, QString name) : d(std::make_unique<Data>())
{
    d->name = std::move(name);
    d->setFields(std::move(fields));
    d->open = true;
}

Table::Table(const Table &other) : d(std::make_unique<Data>(*other.d)) {}

Table &Table::operator=(const Table &other)
{
    if (this != &other)
        d = std::make_unique<Data>(*other.d);
    return *this;
}

// A moved-from table is a valid closed table.
Table::Table(Table &&other) noexcept : d(std::exchange(other.d, std::make_unique<Data>())) {}

// The source gets a fresh Data, so it ends closed and without fields.
Table &Table::operator=(Table &&other) noexcept
{
    if (this != &other)
        d = std::exchange(other.d, std::make_unique<Data>());
    return *this;
}

Table::~Table() = default;

void Table::setName(const QString &name)
{
    d->name = name;
}

QString Table::name() const
{
    return d->name;
}

// Going through loadRows gives the same check of order and unique-key names, which keeps the table
// unchanged if one is missing.
void Table::setFields(QList<FieldDef> fields)
{
    loadRows(std::move(fields), {});
}

const QList<FieldDef> &Table::fields() const
{
    return d->fields;
}

int Table::fieldIndex(const QString &name) const
{
    return d->fieldIndex(name);
}

int Table::field(const QString &name) const
{
    return d->field(name);
}

// Unlike close, the table stays open.
void Table::clear()
{
    d->dropRows();
}

bool Table::isOpen() const
{
    return d->open;
}

void Table::close()
{
    d->dropRows();
    d->open = false;
}

// A closed table counts no rows instead of raising.
int Table::rowCount() const
{
    if (!d->open)
        return 0;
    d->ensureView(*this);
    return int(d->view.size());
}

QList<int> Table::rowIds() const
{
    d->ensureOpen();
    d->ensureView(*this);
    return d->view;
}

// Rebuilds the view first if needed, so the position counts the current filter and order.
int Table::rowId(int position) const
{
    d->ensureOpen();
    d->ensureView(*this);
    if (position < 0 || position >= d->view.size())
        throw DataError(d->prefix() + QStringLiteral("Row %1 out of range (%2 rows)").arg(position).arg(d->view.size()));
    return d->view[position];
}

QVariant Table::value(int position, const QString &field) const
{
    return value(position, d->field(field));
}

// The row is checked before the field index, so an out-of-range row is reported first.
QVariant Table::value(int position, int field) const
{
    const int id = rowId(position);
    if (field < 0 || field >= d->fields.size())
        throw DataError(d->prefix() + QStringLiteral("Field %1 out of range").arg(field));
    return d->rows[id].values[field];
}

QString Table::text(int position, const QString &field) const
{
    const int f = d->field(field);
    return values::text(d->fields[f].type, value(position, f));
}

RowState Table::rowState(int position) const
{
    return storageState(rowId(position));
}

// Returns -1 rather than raising for closed tables, unknown ids, non-live rows and rows the filter
// hides.
int Table::position(int rowId) const
{
    if (!d->open || rowId < 0 || rowId >= int(d->rows.size()) || !live(d->rows[rowId].slot))
        return -1;
    d->ensureView(*this);
    return d->positionOf(rowId);
}

// const because nothing reaches the table until post. The record's id of -1 marks it as new and
// every field starts as an invalid QVariant.
Record Table::append() const
{
    d->ensureOpen();
    return Record(this, -1, QList<QVariant>(d->fields.size()));
}

// The record gets a copy of the row's values, so edits stay local until post.
Record Table::edit(int position) const
{
    const int id = rowId(position);
    return Record(this, id, d->rows[id].values);
}

void Table::post(const Record &record)
{
    d->ensureOpen();
    if (record.m_table != this)
        throw DataError(d->prefix() + QStringLiteral("The record belongs to another table"));
    if (record.m_values.size() != d->fields.size())
        throw DataError(d->prefix() + QStringLiteral("The record was made before the fields changed"));
    d->post(*this, record.m_values, record.m_rowId);
}

// rowId just ensured a valid view, so the position can be removed from it directly. An Inserted
// row leaves no trace. A Modified row keeps its existing snapshot, so the change log shows the
// values from the last merge.
void Table::remove(int position)
{
    const int id = rowId(position);
    StoredRow &row = d->rows[id];
    d->indexRemove(id);
    d->view.remove(position);
    if (row.slot == Slot::Inserted) {
        row = StoredRow{{}, {}, Slot::Gone};
        return;
    }
    if (row.slot == Slot::Original)
        row.original = row.values;
    row.slot = Slot::Deleted;
}

// ensureView is needed because viewInsert skips an invalid view. The result is -1 when the filter
// hides the new row.
int Table::appendRow(const QVariantMap &values)
{
    Record record = append();
    for (auto it = values.begin(); it != values.end(); ++it)
        record.set(it.key(), it.value());
    const int id = d->post(*this, record.m_values, -1);
    d->ensureView(*this);
    return d->positionOf(id);
}

// The names are resolved before anything is stored, so an unknown name raises and leaves the old
// order.
void Table::setOrder(const QStringList &fields)
{
    // A table without fields yet keeps the names for the fields to come.
    d->order = d->fields.isEmpty() ? QList<int>() : d->resolve(fields);
    d->orderNames = fields;
    d->viewValid = false;
}

QStringList Table::order() const
{
    return d->orderNames;
}

// An empty std::function means no filter, as passes checks.
void Table::setFilter(Filter filter)
{
    d->filter = std::move(filter);
    d->viewValid = false;
}

bool Table::filtered() const
{
    return bool(d->filter);
}

// Builds the key exactly as the index does, from each value converted to the field's stored form.
int Table::find(const QStringList &fields, const QVariantList &values) const
{
    d->ensureOpen();
    if (fields.size() != values.size() || fields.isEmpty())
        throw DataError(d->prefix() + QStringLiteral("Find needs one value per field"));
    const QList<int> fs = d->resolve(fields);
    QString k;
    for (int i = 0; i < fs.size(); ++i) {
        const FieldDef &def = d->fields[fs[i]];
        const QVariant v = values::toStored(def, values[i], false);
        // Char fields hold one character, e.g. searching "ABCD" in a Text field of size 3 returns
        // -1 without a look-up.
        const int limit = def.type == FieldType::Char ? 1 : def.size;
        if ((def.type == FieldType::Text || def.type == FieldType::Char) && limit > 0 && v.isValid()
            && values::str(v).size() > limit)
            return -1; // longer than the field: no row can hold it
        Data::appendKeyPart(k, i, def.type, v);
    }
    // The view must be valid before positionOf is used below.
    d->ensureView(*this);
    const Index &ix = d->index(fs);
    int best = -1;
    // The index also holds live rows the filter hides; they give -1 and are skipped, and the
    // lowest visible position wins.
    for (auto it = ix.rows.constFind(k); it != ix.rows.cend() && it.key() == k; ++it) {
        const int pos = d->positionOf(*it);
        if (pos >= 0 && (best < 0 || pos < best))
            best = pos;
    }
    return best;
}

int Table::find(const QString &field, const QVariant &value) const
{
    return find(QStringList{field}, QVariantList{value});
}

// Rows already present are not checked; only later posts raise "Key violation".
void Table::setUniqueKey(const QStringList &fields)
{
    d->unique = d->fields.isEmpty() ? QList<int>() : d->resolve(fields);
    d->uniqueNames = fields;
}

QStringList Table::uniqueKey() const
{
    return d->uniqueNames;
}

bool Table::hasChanges() const
{
    return std::any_of(d->rows.begin(), d->rows.end(), [](const StoredRow &r) {
        return r.slot == Slot::Inserted || r.slot == Slot::Modified || r.slot == Slot::Deleted;
    });
}

// View and indexes need no change: Deleted rows are already out of both, and the other rows stay
// live with the same values.
void Table::mergeChangeLog()
{
    for (StoredRow &row : d->rows) {
        switch (row.slot) {
        case Slot::Inserted:
        case Slot::Modified:
            row.original.clear();
            row.slot = Slot::Original;
            break;
        case Slot::Deleted:
            row = StoredRow{{}, {}, Slot::Gone};
            break;
        default:
            break;
        }
    }
}

// Many rows change at once, so the indexes are dropped and the view is marked invalid; both are
// rebuilt on demand.
void Table::cancelUpdates()
{
    for (StoredRow &row : d->rows) {
        switch (row.slot) {
        case Slot::Inserted:
            row = StoredRow{{}, {}, Slot::Gone};
            break;
        case Slot::Modified:
        case Slot::Deleted:
            row.values = std::move(row.original);
            row.original.clear();
            row.slot = Slot::Original;
            break;
        default:
            break;
        }
    }
    d->indexes.clear();
    d->viewValid = false;
}

// Changes come in row id order; Gone and Original rows are left out.
QList<Table::Change> Table::changes() const
{
    QList<Change> result;
    for (int id = 0; id < int(d->rows.size()); ++id) {
        const StoredRow &row = d->rows[id];
        switch (row.slot) {
        case Slot::Inserted:
            result.append(Change{id, RowState::Inserted, {}, row.values});
            break;
        case Slot::Modified:
            result.append(Change{id, RowState::Modified, row.original, row.values});
            break;
        case Slot::Deleted:
            result.append(Change{id, RowState::Deleted, row.original, {}});
            break;
        default:
            break;
        }
    }
    return result;
}

int Table::storageRowCount() const
{
    return int(d->rows.size());
}

bool Table::storageHasRow(int rowId) const
{
    return rowId >= 0 && rowId < int(d->rows.size()) && d->rows[rowId].slot != Slot::Gone;
}

// at() throws std::out_of_range for an id outside storage. Gone rows report Deleted.
RowState Table::storageState(int rowId) const
{
    switch (d->rows.at(rowId).slot) {
    case Slot::Original:
        return RowState::Original;
    case Slot::Inserted:
        return RowState::Inserted;
    case Slot::Modified:
        return RowState::Modified;
    case Slot::Deleted:
    case Slot::Gone:
        break;
    }
    return RowState::Deleted;
}

// Returns nullptr for Gone rows as well as out-of-range ids. The pointer refers into storage and
// holds only until rows are added or replaced.
const QList<QVariant> *Table::storageRow(int rowId, RowState &state) const
{
    if (rowId < 0 || rowId >= int(d->rows.size()))
        return nullptr;
    const StoredRow &row = d->rows[size_t(rowId)];
    switch (row.slot) {
    case Slot::Original: state = RowState::Original; break;
    case Slot::Inserted: state = RowState::Inserted; break;
    case Slot::Modified: state = RowState::Modified; break;
    case Slot::Deleted: state = RowState::Deleted; break;
    case Slot::Gone: return nullptr;
    }
    return &row.values;
}

QVariant Table::storageValue(int rowId, int field) const
{
    return d->rows.at(rowId).values.value(field);
}

const QList<QVariant> &Table::storageValues(int rowId) const
{
    return d->rows.at(rowId).values;
}

// A Modified or Deleted row returns its snapshot; Inserted and Gone rows return an empty list.
QList<QVariant> Table::storageOriginal(int rowId) const
{
    const StoredRow &row = d->rows.at(rowId);
    switch (row.slot) {
    case Slot::Original:
        return row.values;
    case Slot::Modified:
    case Slot::Deleted:
        return row.original;
    default:
        return {};
    }
}

// Builds the new rows in a separate Data and resolves the kept order and unique names against the
// new fields first. A throw from a bad name, a state count or a row size therefore leaves the
// table untouched.
void Table::loadRows(QList<FieldDef> fields, QList<QList<QVariant>> rows, QList<RowState> states,
                     QList<QList<QVariant>> originals)
{
    Data next;
    next.name = d->name;
    next.setFields(std::move(fields));
    if (!states.isEmpty() && states.size() != rows.size())
        throw DataError(d->prefix() + QStringLiteral("One row state per row is needed"));
    const QList<int> order = next.resolve(d->orderNames);
    const QList<int> unique = next.resolve(d->uniqueNames);

    // Values already in their stored form pass untouched; others are converted.
    auto store = [&next](QList<QVariant> &values) {
        if (values.size() != next.fields.size())
            throw DataError(QStringLiteral("A row has %1 values for %2 fields").arg(values.size()).arg(next.fields.size()));
        for (int f = 0; f < values.size(); ++f)
            if (values[f].isValid() && !values::isStored(next.fields[f], values[f]))
                values[f] = values::toStored(next.fields[f], values[f]);
    };
    next.rows.reserve(size_t(rows.size()));
    for (int i = 0; i < rows.size(); ++i) {
        StoredRow row;
        row.values = std::move(rows[i]);
        store(row.values);
        const RowState state = states.isEmpty() ? RowState::Original : states[i];
        if (state == RowState::Modified || state == RowState::Deleted) {
            // With no usable original, the current values serve as the snapshot, so such a
            // Modified row compares unchanged to itself.
            row.original = i < originals.size() && !originals[i].isEmpty() ? std::move(originals[i]) : row.values;
            store(row.original);
        }
        row.slot = state == RowState::Inserted   ? Slot::Inserted
                   : state == RowState::Modified ? Slot::Modified
                   : state == RowState::Deleted  ? Slot::Deleted
                                                 : Slot::Original;
        next.rows.push_back(std::move(row));
    }
    d->setFields(std::move(next.fields));
    d->order = order;
    d->unique = unique;
    // Clears the view and the indexes, which were keyed on the old fields, before the new rows
    // move in.
    d->dropRows();
    d->rows = std::move(next.rows);
    // The view is built from the new rows, with the resolved order and current filter, on next
    // access.
    d->viewValid = false;
    d->open = true;
}

QVariantMap Table::params() const
{
    return d->params;
}

void Table::setParams(const QVariantMap &params)
{
    d->params = params;
}

} // namespace ds
