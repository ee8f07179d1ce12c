/*
 * Dialog that lists the fund-source groups as check boxes and stores the ones checked. FormShow
 * reads the groups and the stored value, then fills the list and the notice of ignored text.
 * salvar maps the check marks back to groups by row index and saves them. btnApagarClick deletes
 * the stored value.
 */
#include "desktop/Vinculo.h"

#include "data/BaseDados.h"
#include "desktop/Eventos.h"
#include "generation/FichasEmDobro.h"
#include "parameters/RecursosProprios.h"
#include "platform/ui/Ports.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

const QString TFrmVinculo::CAPTION = QStringLiteral("DESPESAS CUSTEADAS C/ RECURSO VINCULADO/");
const QString TFrmVinculo::MENSAGEM_SALVO = QStringLiteral("Parâmetros Salvos Com Sucesso!");

TFrmVinculo::TFrmVinculo(Tdm &dm, QWidget *parent)
    : desktop::DialogoDeMarcas(QStringLiteral("GRUPO DE VINCULOS"), parent), m_dm(dm)
{
    setObjectName(QStringLiteral("FrmVinculo"));
    setWindowTitle(CAPTION);
    resize(520, 460);
    // `lista` comes from DialogoDeMarcas; here it is only named and placed in the layout.
    lista->setObjectName(QStringLiteral("clbVinculos"));

    btnApagar = new QPushButton(QStringLiteral("&Apagar Itens Selecionados"), this);
    btnApagar->setObjectName(QStringLiteral("btnApagar"));
    btnApagar->setAutoDefault(false);
    connect(btnApagar, &QPushButton::clicked, this,
            [this] { desktop::tratarEvento(btnApagar, [this] { btnApagarClick(); }); });

    corpo()->addWidget(rotulo(QStringLiteral(
        "Selecione os Grupos de Vinculos que deseja Utilizar para a geração do Arquivo:")));
    corpo()->addWidget(lista, 1);
    // The notice stays hidden until FormShow finds text to show in it.
    lblIgnorado = rotulo(QString());
    lblIgnorado->setObjectName(QStringLiteral("lblIgnorado"));
    lblIgnorado->setWordWrap(true);
    lblIgnorado->hide();
    corpo()->addWidget(lblIgnorado);
    corpo()->addWidget(btnApagar, 0, Qt::AlignLeft);
    corpo()->addWidget(rotulo(QStringLiteral("DESPESAS CUSTEADAS C/ RECURSO VINCULADO."), true));
    corpo()->addWidget(rotulo(
        QStringLiteral("A geração usa somente os grupos de vínculo marcados acima.\n"
                       "Sem nenhum grupo marcado, a geração das despesas para e pede que se marque "
                       "ao menos um.")));
}

void TFrmVinculo::FormShow()
{
    // The order of m_grupos is the order of the rows, and salvar depends on it.
    m_grupos = parametros::gruposDasReceitas(m_dm.Conexao);
    QStringList textos;
    for (const parametros::GrupoVinculo &g : m_grupos)
        textos.append(g.texto());
    const QString valor = parametros::lerSiopeVinculo(m_dm.Conexao);
    preencher(textos, parametros::gruposMarcados(m_grupos, valor));
    lblIgnorado->setText(parametros::avisoFinalIgnorado(valor));
    // Shown only when the stored value has ignored text.
    lblIgnorado->setVisible(!lblIgnorado->text().isEmpty());
}

void TFrmVinculo::salvar()
{
    const QList<bool> marcas = marcados();
    QList<parametros::GrupoVinculo> escolhidos;
    for (int i = 0; i < m_grupos.size(); ++i)
        if (marcas.value(i))
            escolhidos.append(m_grupos.at(i));
    parametros::salvarVinculos(m_dm.Conexao, escolhidos);
    ui::ports().messages->inform(MENSAGEM_SALVO);
    // After the save, the result of recursosEmDobro is passed on to avisarRecursosEmDobro.
    desktop::avisarRecursosEmDobro(geracao::despesa::recursosEmDobro(m_dm));
}

void TFrmVinculo::btnApagarClick()
{
    // Deletes what is stored right away, without going through salvar, then clears the marks to
    // match.
    parametros::apagarVinculos(m_dm.Conexao);
    desmarcarTodos();
    lblIgnorado->hide();
}
