#pragma once

#include "platform/dataset/Provider.h"
#include "platform/dataset/Table.h"

#include <QDialog>
#include <QStyle>

class QPushButton;
class QTableView;
class Tdm;

namespace desktop {
class ModeloTabela;
}

// "Pesquisa de Empresas": the entities of the accounting database, by name,
// for the user to pick one. The caller shows it modally and, on OK, reads
// EMPRESA and NOME of the current row.
class TFrmPesquisaEmpresa : public QDialog
{
    Q_OBJECT

public:
    explicit TFrmPesquisaEmpresa(Tdm &dm, QWidget *parent = nullptr);
    ~TFrmPesquisaEmpresa() override;

    static const QString SQL_LOC_EMPRESA;

    // The current row's columns; empty when there is no current row.
    QString empresa() const;
    QString nome() const;

    // The background of a data cell: the current record's row number
    // (1-based) and the cell's drawing state.
    static QColor corDaLinha(int numeroDaLinha, QStyle::State estado);

    ds::Table cdsLocEmpresa;
    ds::Provider dspLocEmpresa;
    QTableView *gridpesquisa;
    QPushButton *btnOk;
    QPushButton *BitBtn1;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString coluna(const QString &campo) const;
    desktop::ModeloTabela *m_modelo;
};
