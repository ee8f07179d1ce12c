#pragma once

#include "parameters/EducacaoInfantil.h"

#include <QDialog>
#include <QIcon>

class QPushButton;
class QTableView;
class Tdm;

namespace desktop {
class ModeloFichas;
}

// "frmEDInfantil": the infant-education fichas, each marked creche or
// pre-school by a click in its column. "&Confirmar" writes the clicks;
// "Sair (Esc)" writes them and closes.
class TfrmEDInfantil : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmEDInfantil(Tdm &dm, QWidget *parent = nullptr);
    ~TfrmEDInfantil() override;

    static const QString NOME; // the one instance's name, "frmEDInfantil"
    enum Coluna { ColunaCreche, ColunaPreEscola, ColunaTipo, ColunaFicha, ColunaPrograma, ColunaProjAtiv };

    void FormShow();
    void DBGrid1CellClick(int linha, int coluna);
    void btnConfirmarClick();
    void btnSairClick();

    // The glyphs of the mark columns.
    static QIcon glifoMarcado();
    static QIcon glifoDesmarcado();
    static QIcon glifoNaoClassificado();

    parametros::EducacaoInfantil fichas;
    QTableView *DBGrid1;
    QPushButton *btnConfirmar;
    QPushButton *btnSair;

public Q_SLOTS:
    void reject() override; // Esc and the close box leave as "Sair (Esc)"

protected:
    void showEvent(QShowEvent *event) override;

private:
    desktop::ModeloFichas *m_modelo;
};
