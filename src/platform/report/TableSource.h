#pragma once

#include "platform/dataset/Table.h"
#include "platform/report/Report.h"

namespace report {

// The rows of an in-memory table, in its order and filter at the time the
// source is made (the source keeps its own copy).
class TableSource : public DataSource
{
public:
    explicit TableSource(ds::Table table);
    int rowCount() const override;
    QVariant value(int row, const QString &field) const override;
    const ds::Table &table() const { return m_table; }

private:
    ds::Table m_table;
};

} // namespace report
