#pragma once

#include "desktop/ModeloTabela.h"
#include "platform/dataset/Table.h"

#include <QDialog>

class QLabel;
class QTableView;

namespace desktop {

// A plain preview of a list's rows (the not-importable lists, the run's
// reports), until the printed layouts take its place.
class PreviaLista : public QDialog
{
    Q_OBJECT

public:
    PreviaLista(const QString &titulo, const QString &entidade, ds::Table tabela,
                QList<ModeloTabela::Coluna> colunas, QWidget *parent = nullptr);

    const ds::Table &tabela() const { return m_tabela; }
    QLabel *lblTitulo;
    QLabel *lblEntidade;
    QTableView *grade;

private:
    ds::Table m_tabela;
};

} // namespace desktop
