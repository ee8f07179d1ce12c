#pragma once

#include "desktop/DialogoDeMarcas.h"
#include "parameters/RecursosProprios.h"

class Tdm;

// "RECURSOS PRÓPRIOS": which fund codes of the education fichas are the
// entity's own resources (FONCODIGO.VINCULADO "N"; the others "S").
class TfrmRecursos : public desktop::DialogoDeMarcas
{
    Q_OBJECT

public:
    explicit TfrmRecursos(Tdm &dm, QWidget *parent = nullptr);

    static const QString MENSAGEM_SALVO;

    void FormShow() override;

    // The length of the fund codes as listed (the last listed code's).
    int tamFon = 0;

protected:
    void salvar() override;

private:
    Tdm &m_dm;
    QList<parametros::FonteRecurso> m_fontes;
};
