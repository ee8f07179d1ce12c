#pragma once

#include "platform/dataset/Table.h"
#include "relationships/CoresGrade.h"
#include "relationships/Relacionar.h"

#include <QAbstractTableModel>
#include <functional>

class QTableView;

namespace desktop
{

// A read-only grid over an in-memory table painted cell by cell: the
// colours come from a function of the row position, the column and whether
// the row is the current one (relationships/CoresGrade.h). Rows changed
// since the last save carry "*" in the row header, so that what waits for
// "&Salvar" can be reviewed. Call recarregar() after the table changes.
class ModeloGrade : public QAbstractTableModel
{
    Q_OBJECT

  public:
    using Pintura = std::function<relacionamento::Celula(int posicao, int coluna, bool atual)>;

    // The text of a column whose field the table does not have.
    using Calculado = std::function<QString(int posicao, const QString &campo)>;

    ModeloGrade(const ds::Table &tabela, QList<relacionamento::Coluna> colunas, Pintura pintura,
                QObject *parent = nullptr, Calculado calculado = {});

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    const QString &campo(int coluna) const { return m_colunas.at(coluna).campo; }
    void setLinhaAtual(int linha);
    void recarregar();

  private:
    const ds::Table &m_tabela;
    QList<relacionamento::Coluna> m_colunas;
    Pintura m_pintura;
    Calculado m_calculado;
    int m_atual = -1;
};

// A grid view as the relationship windows use it: whole rows, no editing,
// the current row followed by the model's painting.
void prepararGrade(QTableView *grade, ModeloGrade *modelo);

} // namespace desktop
