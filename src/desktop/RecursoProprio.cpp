/*
 * A checklist dialog of the education funds. On show it reads the funds and marks those that are
 * the entity's own resources. On save it writes the marks back, confirms with a box, and then
 * reports any resources counted twice by the expense generation.
 */
#include "desktop/RecursoProprio.h"

#include "data/BaseDados.h"
#include "desktop/Eventos.h"
#include "generation/FichasEmDobro.h"
#include "platform/ui/Ports.h"

#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

const QString TfrmRecursos::MENSAGEM_SALVO = QStringLiteral("Salvo Com Sucesso!");

TfrmRecursos::TfrmRecursos(Tdm &dm, QWidget *parent)
    : desktop::DialogoDeMarcas(QStringLiteral("RECURSOS PRÓPRIOS"), parent), m_dm(dm)
{
    setObjectName(QStringLiteral("frmRecursos"));
    setWindowTitle(QStringLiteral("Recursos Próprios"));
    resize(600, 460);
    lista->setObjectName(QStringLiteral("clbRecursos"));

    corpo()->addWidget(rotulo(
        QStringLiteral("Selecione os Recursos Próprios que deseja Utilizar para a geração do Arquivo:")));
    corpo()->addWidget(
        rotulo(QStringLiteral("DESPESAS PRÓPRIAS CUSTEADAS COM IMPOSTOS E TRANSFERÊNCIAS."), true));
    corpo()->addWidget(lista, 1);
    QLabel *obs = rotulo(QStringLiteral("OBS : É de suma importância para a geração dos valores corretos, "
                                        "que sejam indicados os \nrecursos próprios da entidade."));
    obs->setStyleSheet(QStringLiteral("color: #a00000;"));
    obs->setWordWrap(false); // the note breaks its line where it says
    corpo()->addWidget(obs);
}

void TfrmRecursos::FormShow()
{
    // The list is kept so that salvar can hand it, together with the marks, to salvarRecursos. The
    // rows are filled in this same order.
    m_fontes = parametros::fontesDaEducacao(m_dm.Conexao);
    QStringList textos;
    QList<bool> proprios;
    for (const parametros::FonteRecurso &f : m_fontes) {
        textos.append(f.texto());
        proprios.append(f.proprio());
    }
    preencher(textos, proprios);
    // tamFon is taken after the list is read, so it reflects the codes now shown.
    tamFon = parametros::tamanhoDoCodigo(m_fontes);
}

void TfrmRecursos::salvar()
{
    parametros::salvarRecursos(m_dm.Conexao, m_fontes, marcados());
    // The success box comes first and the double-counting report follows, so the user sees them in
    // that order.
    ui::ports().messages->inform(MENSAGEM_SALVO);
    desktop::avisarRecursosEmDobro(geracao::despesa::recursosEmDobro(m_dm));
}
