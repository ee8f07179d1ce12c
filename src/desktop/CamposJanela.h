#pragma once

#include "relationships/CamposSiope.h"

#include <QDialog>
#include <QList>

class QLabel;
class QPushButton;
class QTableView;
class Tdm;

namespace desktop {
class ModeloGradeRelacao;
}

// The field picker: the ten program groups on the left, the SIOPE fields
// of the clicked group that fit the ficha on the right. The caller sets
// the ficha's subFuncao, creche_preescola and TIPO before showing it and,
// after OK, reads campoEscolhido().
class TFCampos : public QDialog
{
    Q_OBJECT

public:
    explicit TFCampos(Tdm &dm, QWidget *parent = nullptr);
    ~TFCampos() override;

    QString subFuncao;
    QString creche_preescola;
    QString TIPO;

    // SIOPE_ID of the current field; 0 before a group was clicked or on an
    // empty list.
    qint64 campoEscolhido() const;

    // Event handlers.
    void LabelClick(int grupo);
    void BitHelpClick();

    QLabel *pNome;
    QList<QPushButton *> lblGrupos; // groups 1 to 10
    QTableView *DBGrid1;
    QLabel *lblStatus;
    QPushButton *BitOK;
    QPushButton *BitVoltar;
    QPushButton *BitHelp;

    // Grid columns.
    enum Coluna { ColDescricao, ColExcetoFundeb, ColSubfuncao, ColCreche };

private:
    void montar();
    void mostrarColunas();

    relacionamentos::CamposSiope m_logica;
    desktop::ModeloGradeRelacao *m_modelo;
};
