/*
 * Paints the relationship grids by extending ModeloTabela. Each cell's background is chosen in one
 * place, fundo, in this order: an optional per-cell override, then the current-row colour, then
 * alternating row colours. The current row is also drawn in bold. Titles set per column replace
 * the base header text. prepararGrade ties a read-only QTableView to the model so that the view's
 * current row drives definirLinhaAtual, and faixaDeTitulo builds the green title label.
 */
#include "desktop/GradeRelacao.h"

#include <QFont>
#include <QHeaderView>
#include <QLabel>
#include <QTableView>

namespace desktop {

ModeloGradeRelacao::ModeloGradeRelacao(const ds::Table &tabela, QList<Coluna> colunas, QObject *parent)
    : ModeloTabela(tabela, colunas, parent), m_colunas(colunas)
{
}

void ModeloGradeRelacao::definirLinhaAtual(int linha)
{
    // Asking for the same row again emits nothing, so the view is not repainted for no reason.
    if (linha == m_atual)
        return;
    const int antes = m_atual;
    m_atual = linha;
    // Both the old and the new row repaint, because their colour and font depend on m_atual. For
    // example, moving from row 3 to row 5 emits dataChanged for rows 3 and 5. A -1 or a row past
    // the end is skipped.
    for (int l : {antes, linha})
        if (l >= 0 && l < rowCount())
            Q_EMIT dataChanged(index(l, 0), index(l, columnCount() - 1));
}

void ModeloGradeRelacao::definirTitulo(int coluna, const QString &titulo)
{
    // Setting a title twice for the same column replaces the first one.
    m_titulos.insert(coluna, titulo);
    Q_EMIT headerDataChanged(Qt::Horizontal, coluna, coluna);
}

QString ModeloGradeRelacao::campo(int coluna) const
{
    // A column outside the list gives an empty string rather than failing in at().
    return coluna >= 0 && coluna < m_colunas.size() ? m_colunas.at(coluna).campo : QString();
}

QColor ModeloGradeRelacao::fundo(int linha, int coluna) const
{
    // An override that returns nullopt falls through to the row colours. One that returns a colour
    // wins over everything else, including the current row.
    if (m_realce)
        if (const std::optional<QColor> propria = m_realce(linha, coluna))
            return *propria;
    // With m_primeiraFora set, column 0 of the current row keeps its alternating colour, while
    // FontRole below still makes it bold.
    if (linha == m_atual && !(m_primeiraFora && coluna == 0))
        return coresGrade::LinhaAtual;
    // The first row is row 1 of the dataset: an odd one.
    return linha % 2 == 0 ? coresGrade::LinhaImpar : coresGrade::LinhaPar;
}

QVariant ModeloGradeRelacao::data(const QModelIndex &index, int role) const
{
    // Rows at or past rowCount return an empty variant before any colour is worked out.
    if (!index.isValid() || index.row() >= rowCount())
        return {};
    switch (role) {
    case Qt::BackgroundRole:
        return fundo(index.row(), index.column());
    case Qt::ForegroundRole:
        return QColor(Qt::black);
    case Qt::FontRole:
        // Only the current row gets a font. Other rows return an empty variant, so the view's own
        // font applies.
        if (index.row() == m_atual) {
            QFont negrito;
            negrito.setBold(true);
            return negrito;
        }
        return {};
    default:
        // Display text and every other role come from ModeloTabela unchanged.
        return ModeloTabela::data(index, role);
    }
}

QVariant ModeloGradeRelacao::headerData(int section, Qt::Orientation orientation, int role) const
{
    // Only horizontal display titles are replaced. A column with no title set, and any other role
    // or orientation, goes to the base class.
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && m_titulos.contains(section))
        return m_titulos.value(section);
    return ModeloTabela::headerData(section, orientation, role);
}

QLabel *faixaDeTitulo(const QString &texto, const QString &nome, int altura, int pixelsFonte, QWidget *pai)
{
    auto *faixa = new QLabel(texto, pai);
    faixa->setObjectName(nome);
    faixa->setAlignment(Qt::AlignCenter);
    faixa->setMinimumHeight(altura);
    // The #nome selector limits the style to this label alone. For example, nome "faixa" and
    // pixelsFonte 14 give "#faixa { ... font-size: 14px; ... }".
    faixa->setStyleSheet(QStringLiteral("#%1 { color: white; font-size: %2px; font-weight: bold;"
                                        " background: qlineargradient(x1:0, y1:0, x2:1, y2:0,"
                                        " stop:0 #24603a, stop:1 #4f8f5f); }")
                             .arg(nome)
                             .arg(pixelsFonte));
    return faixa;
}

void prepararGrade(QTableView *grade, ModeloGradeRelacao *modelo)
{
    grade->setModel(modelo);
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab leaves the grid for the buttons; the arrows move within it.
    grade->setTabKeyNavigation(false);
    grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    grade->setSelectionMode(QAbstractItemView::SingleSelection);
    // The current row's colour is the model's: no selection colour over it.
    grade->setStyleSheet(QStringLiteral("QTableView { selection-background-color: transparent;"
                                        " selection-color: black; }"));
    grade->verticalHeader()->hide();
    grade->verticalHeader()->setDefaultSectionSize(20);
    // The connection is made after setModel, because setModel gives the view a new selection
    // model. With modelo as the context object, the connection ends when the model is destroyed.
    QObject::connect(grade->selectionModel(), &QItemSelectionModel::currentRowChanged, modelo,
                     [modelo](const QModelIndex &atual) { modelo->definirLinhaAtual(atual.row()); });
}

} // namespace desktop
