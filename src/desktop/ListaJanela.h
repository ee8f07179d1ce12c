#pragma once

#include "relationships/ListaSiope.h"
#include "relationships/Relacionar.h"

#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

namespace desktop
{
class ModeloGrade;
}

// The code list picker: one SIOPE code list file, searched by code prefix
// and description, from which the user chooses one code. The caller sets
// Arquivo first, then the title, the code filter and the status line.
class TFLista : public QDialog
{
    Q_OBJECT

  public:
    explicit TFLista(QWidget *parent = nullptr);
    ~TFLista() override;

    QString Arquivo; // full path of the list file

    // The current entry of the list; nothing when the list is empty.
    std::optional<relacionamento::EntradaLista> entradaAtual() const;
    const relacionamento::ListaSiope &lista() const { return m_lista; }

    // Event handlers.
    void FormShow();
    void Pesquisar();
    void DBGrid1DblClick();
    void btnAjudaClick();

    QLabel *pNome;
    QLineEdit *edCodigo;
    QLineEdit *edDescricao;
    QPushButton *btnPesquisa;
    QTableView *DBGrid1;
    QLabel *lblStatus;
    QPushButton *btnAjuda;
    QPushButton *btnOK;
    QPushButton *btnVoltar;

  protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void irParaPrimeira();
    // The code box takes the longest code of the list as loaded.
    void ajustarTamanhoDoCodigo();

    relacionamento::ListaSiope m_lista;
    desktop::ModeloGrade *m_modelo;
};
