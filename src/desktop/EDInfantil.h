#pragma once

#include "parameters/EducacaoInfantil.h"

#include <QDialog>
#include <QIcon>

class QComboBox;
class QPushButton;
class QTableView;
class Tdm;

namespace desktop {
class ModeloFichas;
}

// "frmEDInfantil": the infant-education fichas, each marked creche or
// pre-school by a click in its column. "&Confirmar" writes the clicks;
// "Sair (Esc)" writes them and closes. The year choice shows the fichas of
// the current fiscal year or of the next one (whose budget the 6th bimester
// reports); changing it first writes the clicks made, as leaving does.
class TfrmEDInfantil : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmEDInfantil(Tdm &dm, QWidget *parent = nullptr, bool anoSeguinte = false);
    ~TfrmEDInfantil() override;

    static const QString NOME; // the one instance's name, "frmEDInfantil"
    enum Coluna { ColunaCreche, ColunaPreEscola, ColunaTipo, ColunaFicha, ColunaPrograma, ColunaProjAtiv };

    void FormShow();
    void DBGrid1CellClick(int linha, int coluna);
    void btnConfirmarClick();
    void btnSairClick();
    // Shows the fichas of the next year's database (true) or of the year's.
    // The clicks made are written first; when they cannot be, or the next
    // year's database cannot be opened, the year shown stays.
    void cbExercicioChange(bool anoSeguinte);
    bool anoSeguinte() const { return m_anoSeguinte; }
    // The row of `ficha` becomes the current one once the fichas are read.
    void abrirEm(const QString &ficha) { m_fichaInicial = ficha; }

    // The glyphs of the mark columns.
    static QIcon glifoMarcado();
    static QIcon glifoDesmarcado();
    static QIcon glifoNaoClassificado();

    parametros::EducacaoInfantil fichas;
    QComboBox *cbExercicio; // the year's, then the next year's
    QTableView *DBGrid1;
    QPushButton *btnConfirmar;
    QPushButton *btnSair;

public Q_SLOTS:
    void reject() override; // Esc and the close box leave as "Sair (Esc)"

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void mostrarExercicioEscolhido();
    void irParaFicha();

    Tdm &m_dm;
    bool m_anoSeguinte;
    desktop::ModeloFichas *m_modelo;
    QString m_fichaInicial;
};
