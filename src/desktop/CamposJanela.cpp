/*
 * A dialog for picking a field. montar builds one clickable label per group, a grid over
 * m_logica.campos() and the buttons. Clicking a group passes the three public ficha fields to the
 * CamposSiope logic and asks it to list that group. The model is then reloaded, and when a list
 * came back the dialog shows its status and the columns that apply and selects the first row. OK
 * or a double-click accepts, and campoEscolhido then maps the grid's current row back through the
 * logic.
 */
#include "desktop/CamposJanela.h"

#include "desktop/Eventos.h"
#include "desktop/FocoDeVolta.h"
#include "desktop/GradeRelacao.h"
#include "desktop/HelpJanela.h"
#include "relationships/GruposSiope.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

TFCampos::TFCampos(Tdm &dm, QWidget *parent) : QDialog(parent), m_logica(dm)
{
    setObjectName(QStringLiteral("FCampos"));
    setWindowTitle(QStringLiteral("(TAVU - SIOPE)"));
    montar();
    // Fits a 1024x768 screen: the grid scrolls, the group labels stay whole.
    resize(1000, 560);
}

TFCampos::~TFCampos() = default;

void TFCampos::montar()
{
    pNome = desktop::faixaDeTitulo(QStringLiteral("Listagem dos Campos do SIOPE"), QStringLiteral("pNome"), 34, 15,
                                   this);

    auto *grupos = new QVBoxLayout;
    grupos->setSpacing(2);
    // Groups are numbered from 1, the same numbers rotuloGrupo and LabelClick receive.
    for (int g = 1; g <= relacionamentos::QUANTIDADE_GRUPOS; ++g) {
        // A label that answers a click.
        auto *rotulo = new QPushButton(relacionamentos::rotuloGrupo(g), this);
        rotulo->setObjectName(QStringLiteral("Label%1").arg(g));
        rotulo->setFlat(true);
        rotulo->setCursor(Qt::PointingHandCursor);
        // Reached by Tab too, and by Alt + the group's number (Alt+0 for the tenth).
        rotulo->setShortcut(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_0 + g % 10)));
        rotulo->setStyleSheet(QStringLiteral(
            "QPushButton { text-align: left; color: #1f4e79; font-weight: bold; padding: 5px; border: none; }"
            "QPushButton:hover, QPushButton:focus { color: #e07b00; text-decoration: underline; }"));
        connect(rotulo, &QPushButton::clicked, this,
                [this, rotulo, g] { desktop::tratarEvento(rotulo, [this, g] { LabelClick(g); }); });
        // The tooltip shows the same digit as the shortcut, so group 10 reads "(Alt+0)".
        rotulo->setToolTip(rotulo->text() + QStringLiteral(" (Alt+%1)").arg(g % 10));
        lblGrupos.append(rotulo);
        grupos->addWidget(rotulo);
    }
    grupos->addStretch();
    auto *painelGrupos = new QWidget(this);
    painelGrupos->setObjectName(QStringLiteral("pGrupos"));
    painelGrupos->setLayout(grupos);
    // As wide as the longest label (bold, as the style sheet draws it).
    int largura = 0;
    for (QPushButton *rotulo : std::as_const(lblGrupos)) {
        QFont negrito = rotulo->font();
        negrito.setBold(true);
        // The style sheet draws the text bold, but rotulo->font() is not bold, so measuring it as
        // it is would make the panel too narrow.
        largura = std::max(largura, QFontMetrics(negrito).horizontalAdvance(rotulo->text()));
    }
    const QMargins margens = grupos->contentsMargins();
    // The longest text, plus the style sheet's 5-pixel padding on each side, 8 more pixels and the
    // layout's left and right margins.
    painelGrupos->setFixedWidth(largura + 2 * 5 + 8 + margens.left() + margens.right());
    painelGrupos->setStyleSheet(QStringLiteral("#pGrupos { background: #e4eee4; }"));

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Each pair is a field name and its title; their order must match the Coluna enum, which the
    // widths and hiding below index by.
    m_modelo = new desktop::ModeloGradeRelacao(
        m_logica.campos(),
        {{QStringLiteral("DESCRICAO"), QStringLiteral("DESCRICAO")},
         {QStringLiteral("EXCETO_FUNDEB"), QStringLiteral("EXCETO FUNDEB")},
         {QStringLiteral("SUBFUNCAO"), QStringLiteral("SUBFUNCAO SIOPE")},
         {QStringLiteral("CRECHE_PREESCOLA"), QStringLiteral("CRECHE(C) ou PRE-ESCOLA(P)")}},
        DBGrid1);
    desktop::prepararGrade(DBGrid1, m_modelo);
    // The description takes whatever width the three fixed-width columns leave.
    DBGrid1->horizontalHeader()->setSectionResizeMode(ColDescricao, QHeaderView::Stretch);
    DBGrid1->setColumnWidth(ColExcetoFundeb, 120);
    DBGrid1->setColumnWidth(ColSubfuncao, 140);
    DBGrid1->setColumnWidth(ColCreche, 210);
    // Before any group is clicked, the hidden columns follow the logic's initial flags.
    mostrarColunas();
    // The double-click that accepts is on a row the click already made current, so campoEscolhido
    // reads that row.
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { accept(); });

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setFrameShape(QFrame::StyledPanel);
    lblStatus->setFrameShadow(QFrame::Sunken);
    lblStatus->setMinimumHeight(22);

    BitHelp = new QPushButton(QStringLiteral("&Ajuda"), this);
    // F1 besides Alt+A: a button's own shortcut would replace its letter's.
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    // animateClick shows the press and emits clicked, so F1 runs the same handler as the button.
    connect(f1, &QShortcut::activated, BitHelp, &QPushButton::animateClick);
    BitHelp->setToolTip(QStringLiteral("Ajuda (Alt+A, F1)"));
    BitHelp->setObjectName(QStringLiteral("BitHelp"));
    BitOK = new QPushButton(QStringLiteral("&OK"), this);
    BitOK->setObjectName(QStringLiteral("BitOK"));
    // Enter in the dialog accepts through OK.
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
    // The ficha is read at click time, so changes the caller makes to the public fields before a
    // click take effect.
    m_logica.definirFicha({subFuncao, creche_preescola, TIPO});
    const bool listou = m_logica.clicarGrupo(grupo);
    // The model is reloaded even when clicarGrupo returns false, so the grid matches what the
    // logic now holds.
    m_modelo->recarregar();
    // When nothing was listed, the status text and the visible columns stay as they were.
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
    // With no current index, as with an empty list, the result is 0.
    return atual.isValid() ? m_logica.campoEscolhido(atual.row()) : 0;
}

void TFCampos::BitHelpClick()
{
    const desktop::FocoDeVolta foco;
    TfrmHelp ajuda(this);
    ajuda.exec();
}
