#pragma once

#include "generation/ColunasRelatorio.h"
#include "platform/dataset/Table.h"

#include <QAbstractTableModel>
#include <QList>
#include <QLocale>

namespace desktop {

// A read-only grid model over an in-memory table: one column per field
// listed, amounts right-aligned in "#,0.00;-#,0.00" with the locale's
// separators. Call recarregar() after the table changes.
class ModeloTabela : public QAbstractTableModel
{
    Q_OBJECT

public:
    using Coluna = geracao::ColunaRelatorio;

    ModeloTabela(const ds::Table &tabela, QList<Coluna> colunas, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    void recarregar();
    const ds::Table &tabela() const { return m_tabela; }

private:
    bool ehValor(int coluna) const;

    const ds::Table &m_tabela;
    QList<Coluna> m_colunas;
};

// An amount as the printed lists show it: "#,0.00;-#,0.00", rounded half
// away from zero, with the separators of the locale.
QString formatarValor(const QVariant &valor, const QLocale &locale = QLocale());

} // namespace desktop
