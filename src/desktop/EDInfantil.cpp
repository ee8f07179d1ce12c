/*
 * Shows and edits the creche and pre-school marks of the infant-education fichas. ModeloFichas
 * reads rows straight from fichas.Q_FICHA. It must be reset through recarregar after each abrir or
 * save, and notified through linhaMudou after each click on a row. DelegadoFichas paints the mark
 * columns as glyphs, each drawn once through caixa. TfrmEDInfantil opens the fichas when shown and
 * turns mouse clicks and keys on the grid into fichas.clicar. It saves through fichas.confirmar on
 * Confirmar, on leaving, and before switching between the current and the next year's database.
 */
#include "desktop/EDInfantil.h"

#include "data/BaseDados.h"
#include "desktop/Eventos.h"
#include "desktop/PesquisaEmpresa.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QSignalBlocker>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace desktop {

// Q_FICHA as the grid shows it: the two mark columns as glyphs.
class ModeloFichas : public QAbstractTableModel
{
public:
    ModeloFichas(parametros::EducacaoInfantil &fichas, QObject *parent)
        : QAbstractTableModel(parent), m_fichas(fichas)
    {
    }

    int rowCount(const QModelIndex &parent = {}) const override
    {
        // There are zero rows until Q_FICHA is open, so the grid is empty before FormShow calls
        // abrir.
        return parent.isValid() || !m_fichas.Q_FICHA.isOpen() ? 0 : m_fichas.Q_FICHA.rowCount();
    }
    // Six columns, one per Coluna value and one per entry in campo's list.
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : 6; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const int coluna = index.column();
        // Mark columns return nothing for DisplayRole, so no "S" letter appears; the delegate
        // paints the DecorationRole glyph instead.
        const bool marca = coluna == TfrmEDInfantil::ColunaCreche || coluna == TfrmEDInfantil::ColunaPreEscola;
        if (marca) {
            const QString valor = m_fichas.Q_FICHA.text(index.row(), campo(coluna));
            if (role == Qt::DecorationRole) {
                // When naoClassificada is true for the row, the "?" glyph shows whatever the field
                // holds. Otherwise "S" shows ticked, and any other value, empty included, shows
                // unticked.
                if (m_fichas.naoClassificada(index.row()))
                    return TfrmEDInfantil::glifoNaoClassificado();
                return valor == QLatin1String("S") ? TfrmEDInfantil::glifoMarcado()
                                                   : TfrmEDInfantil::glifoDesmarcado();
            }
            // UserRole gives the raw field value, for both kinds of column.
            if (role == Qt::UserRole)
                return valor;
            if (role == Qt::ToolTipRole)
                return m_fichas.naoClassificada(index.row()) ? QStringLiteral("Não classificada")
                       : valor == QLatin1String("S")        ? QStringLiteral("Marcada")
                                                            : QStringLiteral("Não marcada");
            return {};
        }
        if (role == Qt::DisplayRole || role == Qt::UserRole)
            return m_fichas.Q_FICHA.text(index.row(), campo(coluna));
        return {};
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal)
            return {};
        if (role == Qt::DisplayRole) {
            static const QStringList titulos{QStringLiteral("Creche"), QStringLiteral("Pré-Escola"),
                                             QStringLiteral("TIPO"),   QStringLiteral("FICHA"),
                                             QStringLiteral("PROGRAMA"), QStringLiteral("PROJ/ATIV.")};
            return titulos.value(section);
        }
        // Only the two mark titles, sections 0 and 1, are centred.
        if (role == Qt::TextAlignmentRole && section <= TfrmEDInfantil::ColunaPreEscola)
            return int(Qt::AlignCenter);
        return {};
    }

    void recarregar()
    {
        // An empty reset makes the view ask rowCount and data again after the table was opened or
        // saved.
        beginResetModel();
        endResetModel();
    }
    // The signal covers all six columns of the row, so whatever clicar changed in it is repainted.
    void linhaMudou(int linha) { Q_EMIT dataChanged(index(linha, 0), index(linha, columnCount() - 1)); }

private:
    static QString campo(int coluna)
    {
        static const QStringList campos{QStringLiteral("EDCRECHE"), QStringLiteral("EDPREESCOLA"),
                                        QStringLiteral("TIPO"),     QStringLiteral("FICHA"),
                                        QStringLiteral("PROGRAMA"), QStringLiteral("PROJ/ATIV.")};
        // value() gives an empty field name for a column outside 0..5.
        return campos.value(coluna);
    }

    parametros::EducacaoInfantil &m_fichas;
};

} // namespace desktop

namespace {

// Zebra rows, the selected or focused cell in amber, black text; the mark
// columns show their glyph centred instead of a letter.
class DelegadoFichas : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The row number passed here is 1-based. The fill covers the whole cell before anything
        // else is drawn.
        painter->fillRect(option.rect, TFrmPesquisaEmpresa::corDaLinha(index.row() + 1, option.state));
        const QIcon glifo = index.data(Qt::DecorationRole).value<QIcon>();
        if (!glifo.isNull()) {
            const QSize tamanho(16, 16);
            // The 16x16 glyph starts 7 pixels left of and above the cell's centre point. In a cell
            // spanning x 0..59, QRect::center gives x 29, so the glyph covers x 22..37.
            const QRect onde(option.rect.center() - QPoint(tamanho.width() / 2 - 1, tamanho.height() / 2 - 1),
                             tamanho);
            glifo.paint(painter, onde);
            // Nothing else is drawn in a mark cell, neither text nor focus frame.
            return;
        }
        QStyleOptionViewItem opcao(option);
        // Selection and focus are cleared so the default painting does not cover the amber fill
        // with its own highlight.
        opcao.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        opcao.palette.setColor(QPalette::Text, Qt::black);
        QStyledItemDelegate::paint(painter, opcao, index);
    }
};

QPixmap caixa(const std::function<void(QPainter &)> &desenho)
{
    // Makes a transparent 16x16 pixmap with a white rounded box. The rectangle starts at 1.5 so
    // the 1-pixel pen falls on whole pixels; desenho then draws the content on top.
    QPixmap imagem(16, 16);
    imagem.fill(Qt::transparent);
    QPainter p(&imagem);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
    desenho(p);
    return imagem;
}

} // namespace

const QString TfrmEDInfantil::NOME = QStringLiteral("frmEDInfantil");

QIcon TfrmEDInfantil::glifoMarcado()
{
    // Static: the glyph is drawn once on the first call and shared by every later call, so the GUI
    // application must exist by then.
    static const QIcon glifo(caixa([](QPainter &p) {
        QPainterPath v;
        v.moveTo(4, 8);
        v.lineTo(7, 11.5);
        v.lineTo(12.5, 4.5);
        p.setPen(QPen(QColor(20, 120, 40), 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(v);
    }));
    return glifo;
}

QIcon TfrmEDInfantil::glifoDesmarcado()
{
    // An empty callback leaves only the white box.
    static const QIcon glifo(caixa([](QPainter &) {}));
    return glifo;
}

QIcon TfrmEDInfantil::glifoNaoClassificado()
{
    static const QIcon glifo(caixa([](QPainter &p) {
        // The box is drawn again with an amber fill over the white one, then an orange question
        // mark is centred in the full 16x16.
        p.setBrush(QColor(255, 236, 179));
        p.drawRoundedRect(QRectF(1.5, 1.5, 13, 13), 2, 2);
        QFont fonte(QStringLiteral("Arial"));
        fonte.setPixelSize(12);
        fonte.setBold(true);
        p.setFont(fonte);
        p.setPen(QColor(200, 90, 0));
        p.drawText(QRectF(0, 0, 16, 16), Qt::AlignCenter, QStringLiteral("?"));
    }));
    return glifo;
}

// fichas uses the next year's connection when anoSeguinte is set, and m_anoSeguinte records which
// one, as cbExercicioChange relies on.
TfrmEDInfantil::TfrmEDInfantil(Tdm &dm, QWidget *parent, bool anoSeguinte)
    : QDialog(parent), fichas(anoSeguinte ? dm.ConexaoSeg : dm.Conexao), m_dm(dm), m_anoSeguinte(anoSeguinte)
{
    setObjectName(NOME);
    setWindowTitle(QStringLiteral("Configuração da Função 365 (Creche/Pré-Escola)"));
    resize(760, 480);

    auto *titulo = new QLabel(QStringLiteral("EDUCAÇÃO INFANTIL\nMarque as Fichas se \"Creche\" ou \"Pré-Escola\""), this);
    titulo->setObjectName(QStringLiteral("pTitulo"));
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setStyleSheet(QStringLiteral(
        "#pTitulo { color: white; font-size: 14px; font-weight: bold; padding: 6px;"
        " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1f5c33, stop:1 #c0dcc0); }"));

    cbExercicio = new QComboBox(this);
    cbExercicio->setObjectName(QStringLiteral("cbExercicio"));
    cbExercicio->addItem(QStringLiteral("%1 - exercício atual").arg(dm.ANO));
    cbExercicio->addItem(QStringLiteral("%1 - exercício seguinte").arg(dm.ANO.toInt() + 1));
    // The index is set before the signal is connected, so the initial choice does not run
    // cbExercicioChange.
    cbExercicio->setCurrentIndex(anoSeguinte ? 1 : 0);
    // Index 1 is the next year. Every change goes through cbExercicioChange, which may put the
    // combo back.
    connect(cbExercicio, &QComboBox::currentIndexChanged, this, [this](int indice) {
        desktop::tratarEvento(cbExercicio, [this, indice] { cbExercicioChange(indice == 1); });
    });
    auto *rotuloExercicio = new QLabel(QStringLiteral("&Exercício:"), this);
    rotuloExercicio->setBuddy(cbExercicio);

    m_modelo = new desktop::ModeloFichas(fichas, this);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_modelo);
    // Cells are never typed into: a click, Space, Enter or F2 on a mark
    // toggles it; C and P toggle the row's "Creche" and "Pré-Escola".
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setTabKeyNavigation(false);
    // Key presses on the grid reach eventFilter before the view handles them.
    DBGrid1->installEventFilter(this);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->setItemDelegate(new DelegadoFichas(DBGrid1));
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(20);
    // The mark columns as wide as their bold titles: "Pré-Escola" never
    // breaks at its hyphen.
    QFont negrito(QStringLiteral("Arial"));
    negrito.setBold(true);
    const QFontMetrics titulos(negrito);
    // Each mark column is at least 60 or 70 pixels wide, or the bold title's width plus 16,
    // whichever is larger.
    DBGrid1->setColumnWidth(ColunaCreche, std::max(60, titulos.horizontalAdvance(QStringLiteral("Creche")) + 16));
    DBGrid1->setColumnWidth(ColunaPreEscola,
                            std::max(70, titulos.horizontalAdvance(QStringLiteral("Pré-Escola")) + 16));
    DBGrid1->setColumnWidth(ColunaTipo, 40);
    DBGrid1->setColumnWidth(ColunaFicha, 50);
    DBGrid1->setColumnWidth(ColunaPrograma, 260);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    DBGrid1->horizontalHeader()->setStyleSheet(QStringLiteral(
        "QHeaderView::section { color: white; font-family: Arial; font-weight: bold; padding: 2px;"
        " border: 0px; border-right: 1px solid #1c4a2a;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5a9a6a, stop:1 #24603a); }"));
    // A click on a text column also reaches DBGrid1CellClick, which ignores it.
    connect(DBGrid1, &QTableView::clicked, this, [this](const QModelIndex &i) {
        desktop::tratarEvento(DBGrid1, [this, i] { DBGrid1CellClick(i.row(), i.column()); });
    });

    btnConfirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    btnConfirmar->setObjectName(QStringLiteral("btnConfirmar"));
    // With neither button auto-default, Enter in the grid never presses Confirmar or Sair.
    btnConfirmar->setAutoDefault(false);
    connect(btnConfirmar, &QPushButton::clicked, this,
            [this] { desktop::tratarEvento(btnConfirmar, [this] { btnConfirmarClick(); }); });
    btnSair = new QPushButton(QStringLiteral("&Sair (Esc)"), this);
    btnSair->setObjectName(QStringLiteral("btnSair"));
    btnSair->setAutoDefault(false);
    connect(btnSair, &QPushButton::clicked, this, &TfrmEDInfantil::btnSairClick);

    auto *barra = new QHBoxLayout;
    barra->setContentsMargins(10, 0, 10, 0);
    barra->addStretch();
    barra->addWidget(btnConfirmar);
    barra->addWidget(btnSair);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(titulo);
    auto *grade = new QVBoxLayout;
    grade->setContentsMargins(10, 6, 10, 6);
    auto *exercicio = new QHBoxLayout;
    exercicio->addWidget(rotuloExercicio);
    exercicio->addWidget(cbExercicio);
    exercicio->addStretch();
    grade->addLayout(exercicio);
    grade->addWidget(DBGrid1);
    layout->addLayout(grade, 1);
    layout->addLayout(barra);
}

TfrmEDInfantil::~TfrmEDInfantil() = default;

void TfrmEDInfantil::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        desktop::tratarEvento(this, [this] { FormShow(); });
}

void TfrmEDInfantil::FormShow()
{
    // abrir runs before the reset so that the reset reads the opened table.
    fichas.abrir();
    m_modelo->recarregar();
    irParaFicha();
}

void TfrmEDInfantil::irParaFicha()
{
    // No initial ficha means row 0, and a negative result from find is also clamped to row 0.
    const int linha =
        m_fichaInicial.isEmpty() ? 0 : std::max(0, fichas.Q_FICHA.find(QStringLiteral("FICHA"), m_fichaInicial));
    // An empty table gives no current cell, but the focus still goes to the grid.
    if (linha < m_modelo->rowCount()) {
        DBGrid1->setCurrentIndex(m_modelo->index(linha, ColunaCreche));
        DBGrid1->scrollTo(DBGrid1->currentIndex());
    }
    // The keyboard starts on the current row's "Creche" mark.
    DBGrid1->setFocus(Qt::OtherFocusReason);
}

bool TfrmEDInfantil::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != DBGrid1 || event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto *tecla = static_cast<QKeyEvent *>(event);
    const QModelIndex atual = DBGrid1->currentIndex();
    // Ctrl and Alt combinations pass on, so Alt+C, Alt+S and Alt+E still reach the "&Confirmar",
    // "&Sair" and "&Exercício" shortcuts.
    if (!atual.isValid() || (tecla->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
        return QDialog::eventFilter(watched, event);
    int coluna = -1;
    switch (tecla->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        // Space, Enter and F2 toggle only on a mark column; on a text column they fall through to
        // the view.
        if (atual.column() == ColunaCreche || atual.column() == ColunaPreEscola)
            coluna = atual.column();
        break;
    // C and P act on the current row whatever its column, with or without Shift.
    case Qt::Key_C:
        coluna = ColunaCreche;
        break;
    case Qt::Key_P:
        coluna = ColunaPreEscola;
        break;
    default:
        break;
    }
    if (coluna < 0)
        return QDialog::eventFilter(watched, event);
    desktop::tratarEvento(DBGrid1, [this, &atual, coluna] { DBGrid1CellClick(atual.row(), coluna); });
    // Consuming the key keeps the view from also using it, for example for its keyboard search on
    // a typed letter, which would move the current row.
    return true;
}

void TfrmEDInfantil::mostrarExercicioEscolhido()
{
    // Signals are blocked so that putting the combo back does not call cbExercicioChange again.
    const QSignalBlocker bloqueio(cbExercicio);
    cbExercicio->setCurrentIndex(m_anoSeguinte ? 1 : 0);
}

void TfrmEDInfantil::cbExercicioChange(bool anoSeguinte)
{
    // Choosing the year already shown only resyncs the combo.
    if (anoSeguinte == m_anoSeguinte) {
        mostrarExercicioEscolhido();
        return;
    }
    // Pending clicks are written first; a failed write keeps the year and the combo as they were.
    if (fichas.Q_FICHA.isOpen() && !fichas.confirmar()) {
        mostrarExercicioEscolhido();
        return;
    }
    try {
        fichas.usarBase(anoSeguinte ? m_dm.ConexaoSeg : m_dm.Conexao);
        m_anoSeguinte = anoSeguinte;
        fichas.abrir();
    } catch (...) {
        // The next year's database could not be read: back to the year's.
        fichas.usarBase(m_dm.Conexao);
        m_anoSeguinte = false;
        mostrarExercicioEscolhido();
        fichas.abrir();
        m_modelo->recarregar();
        throw;
    }
    mostrarExercicioEscolhido();
    m_modelo->recarregar();
}

void TfrmEDInfantil::DBGrid1CellClick(int linha, int coluna)
{
    // A row out of range does nothing.
    if (linha < 0 || linha >= fichas.Q_FICHA.rowCount())
        return;
    if (coluna == ColunaCreche)
        fichas.clicar(linha, parametros::EducacaoInfantil::Marca::Creche);
    else if (coluna == ColunaPreEscola)
        fichas.clicar(linha, parametros::EducacaoInfantil::Marca::PreEscola);
    else
        return;
    // Reached only after a mark column was clicked.
    m_modelo->linhaMudou(linha);
}

void TfrmEDInfantil::btnConfirmarClick()
{
    const bool salvo = fichas.confirmar();
    // The model is reset only after a successful save; otherwise the grid keeps showing the
    // unsaved clicks.
    if (salvo)
        m_modelo->recarregar();
}

void TfrmEDInfantil::btnSairClick()
{
    reject();
}

void TfrmEDInfantil::reject()
{
    // Leaving always tries to save; a failed save still closes.
    desktop::tratarEvento(this, [this] { btnConfirmarClick(); });
    QDialog::reject();
}
