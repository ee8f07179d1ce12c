/*
 * Shows a comparison between the previous and current generations in two grids: file lines and
 * totals. Each grid sorts through a proxy on raw values, and rows whose QUEDA text equals CAIU are
 * drawn in dark red. The checkbox filters the line grid to those rows. Printing and PDF rebuild
 * the line table from m_comparacao with the same choice, while the totals are always the m_totais
 * table built in the constructor. The dialog keeps the comparison and both tables for as long as
 * it lives.
 */
#include "desktop/ComparacaoJanela.h"

#include "desktop/CursorNormal.h"
#include "desktop/ModeloTabela.h"
#include "desktop/PreviaRelatorio.h"
#include "desktop/TamanhoJanela.h"
#include "platform/report/Render.h"
#include "platform/ui/Ports.h"

#include <QCheckBox>
#include <QColor>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <algorithm>
#include <QLabel>
#include <QPushButton>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace desktop
{

namespace
{

namespace campo = relatorios::comparacao;

// Sorts on the values themselves: amounts as numbers, not as their text.
class ModeloOrdenavel : public ModeloTabela
{
  public:
    // Base classes are initialised before members, so ModeloTabela reads the full list before
    // m_colunas takes it by move.
    ModeloOrdenavel(const ds::Table &tabela, QList<Coluna> colunas, QObject *parent)
        : ModeloTabela(tabela, colunas, parent), m_colunas(std::move(colunas))
    {
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // UserRole returns the raw field named by the column's campo; the proxy sorts on this
        // role, so 100 sorts after 20.
        if (role == Qt::UserRole && index.isValid())
            return tabela().value(index.row(), m_colunas.at(index.column()).campo);
        // A value that fell stands out in the whole row.
        if (role == Qt::ForegroundRole && index.isValid() &&
            tabela().text(index.row(), campo::QUEDA) == campo::CAIU)
            return QColor(160, 0, 0);
        // Any other role, and the display text, come from ModeloTabela.
        return ModeloTabela::data(index, role);
    }

  private:
    QList<Coluna> m_colunas;
};

QList<ModeloTabela::Coluna> colunasValores()
{
    // The five value columns both grids share; their position fixes the filter column of the line
    // grid.
    return {{campo::COLUNA, QStringLiteral("Valor")},
            {campo::ANTERIOR, QStringLiteral("Anterior")},
            {campo::ATUAL, QStringLiteral("Atual")},
            {campo::DIFERENCA, QStringLiteral("Diferença")},
            {campo::QUEDA, QStringLiteral("Queda")}};
}

QTableView *grade(QAbstractItemModel *modelo, const QString &nome, const QList<int> &larguras,
                  QWidget *pai)
{
    auto *proxy = new QSortFilterProxyModel(pai);
    proxy->setSourceModel(modelo);
    proxy->setSortRole(Qt::UserRole);
    auto *g = new QTableView(pai);
    g->setObjectName(nome);
    g->setModel(proxy);
    g->setSortingEnabled(true);
    g->sortByColumn(-1, Qt::AscendingOrder); // the comparison's own order until a title is clicked
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setTabKeyNavigation(false); // Tab leaves the grid for the next control
    g->setAlternatingRowColors(true);
    g->verticalHeader()->hide();
    // Rows are the font's height plus 6 pixels.
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    // Titles and values whole ("Queda", "Situação"): a column is never
    // narrower than what it shows.
    const QAbstractItemView *vista = g; // the size hint is public there
    for (int i = 0; i < larguras.size(); ++i)
        g->setColumnWidth(i, std::max({larguras.at(i), vista->sizeHintForColumn(i),
                                       g->horizontalHeader()->sectionSizeHint(i)}));
    return g;
}

} // namespace

TfrmComparacao::TfrmComparacao(geracao::Comparacao comparacao, QWidget *parent)
    : QDialog(parent), m_comparacao(std::move(comparacao)),
      m_linhas(geracao::tabelaLinhas(m_comparacao)), m_totais(geracao::tabelaTotais(m_comparacao))
{
    setObjectName(QStringLiteral("TfrmComparacao"));
    setWindowTitle(m_comparacao.titulo());
    const relatorios::CabecalhoComparacao cab = geracao::cabecalhoComparacao(m_comparacao);
    lblAnterior = new QLabel(cab.anterior, this);
    lblAtual = new QLabel(cab.atual, this);
    // One warning per line; the label is hidden when there are none.
    lblAvisos = new QLabel(cab.avisos.join(QLatin1Char('\n')), this);
    lblAvisos->setObjectName(QStringLiteral("lblAvisos"));
    lblAvisos->setStyleSheet(QStringLiteral("color: #a00000; font-weight: bold;"));
    lblAvisos->setVisible(!cab.avisos.isEmpty());
    lblAvisos->setWordWrap(true);

    chSomenteQuedas =
        new QCheckBox(QStringLiteral("Somente os &valores acumulados que caíram"), this);
    chSomenteQuedas->setObjectName(QStringLiteral("chSomenteQuedas"));

    // Five line columns, five value columns and Situação: eleven in all, matching the eleven
    // widths passed to grade.
    auto *modeloLinhas = new ModeloOrdenavel(
        m_linhas,
        QList<ModeloTabela::Coluna>{{campo::PARTE, QStringLiteral("Parte")},
                                    {campo::PLANILHA, QStringLiteral("Planilha")},
                                    {campo::CODIGO, QStringLiteral("Código")},
                                    {campo::TIPO, QStringLiteral("Tipo")},
                                    {campo::DESCRICAO, QStringLiteral("Descrição")}} +
            colunasValores() +
            QList<ModeloTabela::Coluna>{{campo::SITUACAO, QStringLiteral("Situação")}},
        this);
    grdLinhas = grade(modeloLinhas, QStringLiteral("grdLinhas"),
                      {60, 60, 110, 40, 220, 130, 95, 95, 95, 45, 100}, this);
    filtroLinhas = qobject_cast<QSortFilterProxyModel *>(grdLinhas->model());
    filtroLinhas->setFilterKeyColumn(9); // "Queda": the five line columns, then the values' fifth
    auto *modeloTotais = new ModeloOrdenavel(
        m_totais,
        QList<ModeloTabela::Coluna>{
            {campo::PARTE, QStringLiteral("Parte")},
            {campo::AGRUPAMENTO, QStringLiteral("Planilha ou grupo de receita")}} +
            colunasValores(),
        this);
    // Two total columns plus the five value columns: seven in all, matching the seven widths.
    grdTotais =
        grade(modeloTotais, QStringLiteral("grdTotais"), {60, 300, 130, 95, 95, 95, 45}, this);

    int quedas = 0;
    // The count comes from marcada() on the comparison's lines, not from the grid's QUEDA text,
    // and does not follow the filter.
    for (const geracao::LinhaComparada &l : m_comparacao.linhas)
        quedas += l.marcada() ? 1 : 0;
    lblResumo = new QLabel(
        quedas == 0 ? QStringLiteral("Nenhum valor acumulado caiu.")
                    : QString::number(quedas) +
                          QStringLiteral(" linha(s) com valor acumulado menor que na geração "
                                         "anterior (marcados \"Caiu\")."),
        this);
    lblResumo->setObjectName(QStringLiteral("lblResumo"));

    const BotoesRelatorio deRelatorio = botoesRelatorio(this);
    btnImprimir = deRelatorio.imprimir;
    btnSalvarPdf = deRelatorio.salvarPdf;
    btnFechar = deRelatorio.fechar;

    auto *rotuloLinhas = new QLabel(QStringLiteral("&Linhas do arquivo:"), this);
    rotuloLinhas->setBuddy(grdLinhas);
    auto *rotuloTotais =
        new QLabel(QStringLiteral("&Totais por planilha e por grupo de receita:"), this);
    rotuloTotais->setBuddy(grdTotais);
    auto *partes = new QSplitter(Qt::Vertical, this);
    auto *cima = new QWidget(partes);
    auto *layoutCima = new QVBoxLayout(cima);
    layoutCima->setContentsMargins(0, 0, 0, 0);
    layoutCima->addWidget(rotuloLinhas);
    layoutCima->addWidget(grdLinhas);
    auto *baixo = new QWidget(partes);
    auto *layoutBaixo = new QVBoxLayout(baixo);
    layoutBaixo->setContentsMargins(0, 0, 0, 0);
    layoutBaixo->addWidget(rotuloTotais);
    layoutBaixo->addWidget(grdTotais);
    // The lines take three parts of the height and the totals two.
    partes->setStretchFactor(0, 3);
    partes->setStretchFactor(1, 2);

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(lblResumo, 1);
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnSalvarPdf);
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblAnterior);
    layout->addWidget(lblAtual);
    layout->addWidget(lblAvisos);
    layout->addWidget(chSomenteQuedas);
    layout->addWidget(partes, 1);
    layout->addLayout(botoes);
    // Tab runs checkbox, lines, totals, Imprimir, Salvar PDF, Fechar.
    setTabOrder(chSomenteQuedas, grdLinhas);
    setTabOrder(grdLinhas, grdTotais);
    setTabOrder(grdTotais, btnImprimir);
    setTabOrder(btnImprimir, btnSalvarPdf);
    setTabOrder(btnSalvarPdf, btnFechar);
    // Within 1024 x 768 with the main window's frame around it.
    ajustarATela(this, QSize(980, 660));

    connect(chSomenteQuedas, &QCheckBox::toggled, this, [this] { filtrar(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { visualizarImpressao(); });
    connect(btnSalvarPdf, &QPushButton::clicked, this, [this] { salvarPdf(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    chSomenteQuedas->setFocus();
}

TfrmComparacao::~TfrmComparacao() = default;

void TfrmComparacao::filtrar()
{
    // A fixed string keeps rows whose displayed Queda text contains CAIU; an empty string shows
    // every row again.
    filtroLinhas->setFilterFixedString(chSomenteQuedas->isChecked() ? campo::CAIU : QString());
}

report::Report TfrmComparacao::relatorio() const
{
    // The line table is rebuilt with the checkbox's state, so the report lists only the lines that
    // fell when it is checked; the totals are the same table in both cases.
    return relatorios::RelComparacao(
        geracao::tabelaLinhas(m_comparacao, false, chSomenteQuedas->isChecked()), m_totais,
        geracao::cabecalhoComparacao(m_comparacao));
}

bool TfrmComparacao::salvarPdf()
{
    // Suggests a file name built from the current bimestre, for example 3 gives
    // "comparacao-bimestre-3.pdf"; returns what salvarRelatorioPdf returns.
    return salvarRelatorioPdf(relatorio(), QStringLiteral("Salvar Comparação em PDF"),
                              QStringLiteral("comparacao-bimestre-") +
                                  QString::number(m_comparacao.atual.id.bimestre) +
                                  QStringLiteral(".pdf"));
}

void TfrmComparacao::visualizarImpressao()
{
    visualizarRelatorio(relatorio(), this);
}

} // namespace desktop
