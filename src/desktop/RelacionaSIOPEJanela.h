#pragma once

#include "relationships/RelacionaSiope.h"

#include <QWidget>

class QAction;
class QLabel;
class QPushButton;
class QStatusBar;
class QTableView;
class Tdm;

namespace desktop {
class ModeloGradeRelacao;
}

// The expense-field relationship window: the education fichas of the year
// with their SIOPE field, F2 to choose a ficha's field in the picker, the
// SIOPE information of the current ficha, save and close. Opened from the
// menu as the main window's child, or by generation's check, modally, with
// erro_366 set (only the fichas of sub-functions 366 to 368).
class TFRelacionaSIOPE : public QWidget
{
    Q_OBJECT

public:
    explicit TFRelacionaSIOPE(Tdm &dm, QWidget *parent = nullptr);
    ~TFRelacionaSIOPE() override;

    bool erro_366 = false;

    // Creates the window with erro_366 set, shows it modally on the row of
    // `ficha` (empty: the first row) and destroys it.
    static void abrirErro366(Tdm &dm, const QString &ficha = {});
    // Shows this window modally (maximised) until it closes.
    void ShowModal();

    // Event handlers.
    void FormShow();
    void DBGrid1F2();
    void DBGrid1TitleClick(int coluna);
    void LimparCampo1Click();
    void LimparTodos1Click();
    void BntExportarClick();
    void BntImportarClick();
    void BitSalvarClick();
    void BitFecharClick();

    relacionamentos::RelacionaSiope &dados() { return m_dados; }
    // The current row of the grid (-1 when there is none).
    int linhaAtual() const;
    QString status() const;
    desktop::ModeloGradeRelacao *modelo() const { return m_modelo; }

    QLabel *lblTitulo;
    QTableView *DBGrid1;
    QLabel *lblNomeGrupo;
    QLabel *lblDescricaoSiope;
    QLabel *lblSubfuncaoSiope;
    QLabel *lblDica;
    QStatusBar *StatusBar1;
    QPushButton *BntExportar;
    QPushButton *BntImportar;
    QPushButton *BitSalvar;
    QPushButton *BitFechar;
    QAction *LimparCampo1;
    QAction *LimparTodos1;

Q_SIGNALS:
    void fechada();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void montar();
    void recarregar(int linha);
    void irParaLinha(int linha);
    void mostrarInformacoes();

    Tdm &m_dm;
    relacionamentos::RelacionaSiope m_dados;
    desktop::ModeloGradeRelacao *m_modelo;
    QLabel *m_painelStatus;
    bool m_mostrada = false;
    bool m_perguntou = false;
    QString m_fichaInicial;
};
