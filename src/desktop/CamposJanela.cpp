#include "desktop/CamposJanela.h"

#include "desktop/Eventos.h"
#include "desktop/GradeRelacao.h"
#include "desktop/HelpJanela.h"
#include "relationships/GruposSiope.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TFCampos::TFCampos(Tdm &dm, QWidget *parent) : QDialog(parent), m_logica(dm)
{
    setObjectName(QStringLiteral("FCampos"));
    setWindowTitle(QStringLiteral("(TAVU - SIOPE)"));
    montar();
    resize(1160, 520);
}

TFCampos::~TFCampos() = default;

void TFCampos::montar()
{
    pNome = desktop::faixaDeTitulo(QStringLiteral("Listagem dos Campos do SIOPE"), QStringLiteral("pNome"), 34, 15,
                                   this);

    auto *grupos = new QVBoxLayout;
    grupos->setSpacing(2);
    for (int g = 1; g <= relacionamentos::QUANTIDADE_GRUPOS; ++g) {
        // A label that answers a click.
        auto *rotulo = new QPushButton(relacionamentos::rotuloGrupo(g), this);
        rotulo->setObjectName(QStringLiteral("Label%1").arg(g));
        rotulo->setFlat(true);
        rotulo->setCursor(Qt::PointingHandCursor);
        rotulo->setFocusPolicy(Qt::NoFocus);
        rotulo->setStyleSheet(QStringLiteral(
            "QPushButton { text-align: left; color: #1f4e79; font-weight: bold; padding: 5px; border: none; }"
            "QPushButton:hover { color: #e07b00; text-decoration: underline; }"));
        connect(rotulo, &QPushButton::clicked, this,
                [this, rotulo, g] { desktop::tratarEvento(rotulo, [this, g] { LabelClick(g); }); });
        lblGrupos.append(rotulo);
        grupos->addWidget(rotulo);
    }
    grupos->addStretch();
    auto *painelGrupos = new QWidget(this);
    painelGrupos->setObjectName(QStringLiteral("pGrupos"));
    painelGrupos->setLayout(grupos);
    painelGrupos->setFixedWidth(460);
    painelGrupos->setStyleSheet(QStringLiteral("#pGrupos { background: #e4eee4; }"));

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    m_modelo = new desktop::ModeloGradeRelacao(
        m_logica.campos(),
        {{QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO")},
         {QStringLiteral("EXCETO_FUNDEB"), QStringLiteral("EXCETO FUNDEB")},
         {QStringLiteral("SUBFUNCAO"), QStringLiteral("SUBFUNCAO SIOPE")},
         {QStringLiteral("CRECHE_PREESCOLA"), QStringLiteral("CRECHE(C) ou PRE-ESCOLA(P)")}},
        DBGrid1);
    desktop::prepararGrade(DBGrid1, m_modelo);
    DBGrid1->horizontalHeader()->setSectionResizeMode(ColDescricao, QHeaderView::Stretch);
    DBGrid1->setColumnWidth(ColExcetoFundeb, 120);
    DBGrid1->setColumnWidth(ColSubfuncao, 140);
    DBGrid1->setColumnWidth(ColCreche, 210);
    mostrarColunas();
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { accept(); });

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setFrameShape(QFrame::StyledPanel);
    lblStatus->setFrameShadow(QFrame::Sunken);
    lblStatus->setMinimumHeight(22);

    BitHelp = new QPushButton(QStringLiteral("Ajuda"), this);
    BitHelp->setObjectName(QStringLiteral("BitHelp"));
    BitOK = new QPushButton(QStringLiteral("&OK"), this);
    BitOK->setObjectName(QStringLiteral("BitOK"));
    BitOK->setDefault(true);
    BitVoltar = new QPushButton(QStringLiteral("&Voltar"), this);
    BitVoltar->setObjectName(QStringLiteral("BitVoltar"));
    connect(BitOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitVoltar, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitHelp, &QPushButton::clicked, this,
            [this] { desktop::tratarEvento(BitHelp, [this] { BitHelpClick(); }); });

    auto *corpo = new QHBoxLayout;
    corpo->addWidget(painelGrupos);
    corpo->addWidget(DBGrid1, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(BitHelp);
    botoes->addStretch();
    botoes->addWidget(BitOK);
    botoes->addWidget(BitVoltar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pNome);
    layout->addLayout(corpo, 1);
    layout->addWidget(lblStatus);
    layout->addLayout(botoes);
}

void TFCampos::mostrarColunas()
{
    const relacionamentos::ColunasCampos &c = m_logica.colunas();
    DBGrid1->setColumnHidden(ColExcetoFundeb, !c.excetoFundeb);
    DBGrid1->setColumnHidden(ColSubfuncao, !c.subfuncaoSiope);
    DBGrid1->setColumnHidden(ColCreche, !c.crechePreescola);
    m_modelo->definirTitulo(ColCreche, c.tituloCreche);
}

void TFCampos::LabelClick(int grupo)
{
    m_logica.definirFicha({subFuncao, creche_preescola, TIPO});
    const bool listou = m_logica.clicarGrupo(grupo);
    m_modelo->recarregar();
    if (!listou)
        return;
    lblStatus->setText(m_logica.status());
    mostrarColunas();
    // A new list starts at its first field.
    m_modelo->definirLinhaAtual(-1);
    if (m_modelo->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_modelo->index(0, 0));
}

qint64 TFCampos::campoEscolhido() const
{
    const QModelIndex atual = DBGrid1->currentIndex();
    return atual.isValid() ? m_logica.campoEscolhido(atual.row()) : 0;
}

void TFCampos::BitHelpClick()
{
    TfrmHelp ajuda(this);
    ajuda.exec();
}
