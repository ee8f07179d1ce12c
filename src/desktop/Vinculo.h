#pragma once

#include "desktop/DialogoDeMarcas.h"
#include "parameters/Vinculos.h"

class Tdm;

// "DESPESAS CUSTEADAS C/ RECURSO VINCULADO/": the fund-source groups whose
// expense goes to the linked-resource sheets (CADCLI.SIOPE_VINCULO).
class TFrmVinculo : public desktop::DialogoDeMarcas
{
    Q_OBJECT

public:
    explicit TFrmVinculo(Tdm &dm, QWidget *parent = nullptr);

    static const QString CAPTION;
    static const QString MENSAGEM_SALVO;

    void FormShow() override;
    void btnApagarClick();

    QPushButton *btnApagar;
    // What of the stored value no group reads ("31" of "28031"), when any.
    QLabel *lblIgnorado;

protected:
    void salvar() override;

private:
    Tdm &m_dm;
    QList<parametros::GrupoVinculo> m_grupos;
};
