#pragma once

#include "relationships/Relacionar.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;
class Tdm;

namespace desktop
{
class ModeloGrade;
}

// The relationship editor: the revenue, deduction or expense codes of the
// current and the following year with their SIOPE code. Created for one
// kind, shown modally, destroyed afterwards. Every action is the logic's
// (relacionamento::Relacionar); the window forwards and repaints.
class TFRelacionar : public QDialog
{
    Q_OBJECT

  public:
    TFRelacionar(Tdm &dm, relacionamento::Tipo tipo, QWidget *parent = nullptr);
    ~TFRelacionar() override;

    relacionamento::Relacionar &logica() { return *m_logica; }
    // The sub-tab shown and its grid.
    relacionamento::Exercicio exercicioVisivel() const;
    QTableView *gradeVisivel() const;
    desktop::ModeloGrade *modeloVisivel() const;

    // Where the window opens: that year's tab (when the following year's
    // database is there) and the row of `linha`, a FICHA or a code. Called
    // before it is shown.
    void abrirEm(relacionamento::Exercicio exercicio, const QString &linha);

    // Event handlers.
    void FormShow();
    void subAbaChange(int indice);
    // F2, or a digit typed on the grid: the picker, filtered by `digitado` when given.
    void gradeKeyF2(const QString &digitado = {});
    void LimparCampo1Click();
    void LimparTodos1Click();
    void tituloClick(int coluna);
    void BitRelacionarClick();
    void BitSalvarClick();
    void BntExportarClick();
    void BntImportarClick();
    void BitImprimirClick();

    QLabel *lblTitulo;
    QPushButton *BitRelacionar;
    QTabWidget *RzPageControlTipo;
    QWidget *TabSheetReceita;
    QWidget *TabSheetDespesa;
    QWidget *TabSheetDeduz;
    QTabWidget *pcReceita;
    QTabWidget *pcDespesa;
    QTabWidget *pcDeduz;
    QPushButton *BntExportar;
    QPushButton *BntImportar;
    QPushButton *BitImprimir;
    QLabel *lblDica;
    QPushButton *BitSalvar;
    QPushButton *BitFechar;
    QLabel *lblRegistros;
    QLabel *lblPendentes;

  public Q_SLOTS:
    void done(int resultado) override;

  protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    QWidget *montarPagina(relacionamento::Tipo tipo, QTabWidget *&abas);
    QTabWidget *abasVisiveis() const;
    void atualizar(int linha); // repaint the grid, keep `linha` current
    void atualizarStatus();
    void mostrarMenu(const QPoint &onde);

    std::unique_ptr<relacionamento::Relacionar> m_logica;
    QTableView *m_grades[2] = {nullptr, nullptr};
    desktop::ModeloGrade *m_modelos[2] = {nullptr, nullptr};
    int m_abaAnterior = 0;
    bool m_mostrada = false;
    bool m_fechando = false;
    relacionamento::Exercicio m_exercicioInicial = relacionamento::Exercicio::Atual;
    QString m_linhaInicial;
};
