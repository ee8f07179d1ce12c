/*
 * Shows one bimester's indicator results as three linked grids and a list of warnings before
 * sending. The three tables are built once from the result when the dialog is created. Each grid
 * sits on a QSortFilterProxyModel. Choosing an indicator filters the parcels by its code and
 * empties the lines grid. Choosing a parcel filters the lines by its term, with NADA used to show
 * nothing. Print and PDF both build the report from the indicators and parcels. abrirIndicadores
 * computes the result, reports its two error kinds as messages, and runs the dialog modally.
 */
#include "desktop/IndicadoresJanela.h"

#include "desktop/CursorNormal.h"
#include "desktop/ModeloTabela.h"
#include "desktop/PreviaRelatorio.h"
#include "desktop/Teclado.h"
#include "generation/IndicadoresTabelas.h"
#include "platform/report/Render.h"
#include "platform/ui/Ports.h"

#include <QColor>
#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QSortFilterProxyModel>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

namespace desktop
{

namespace
{

namespace campo = geracao::indicadores;

// An indicator that does not meet its limit stands out in red.
class ModeloIndicadores : public ModeloTabela
{
  public:
    using ModeloTabela::ModeloTabela;
    // The grid's model is the source under a proxy, so index.row() here is a row of tabela(). Rows
    // whose SITUACAO reads "não atende" get a dark red foreground.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::ForegroundRole && index.isValid() &&
            tabela().text(index.row(), campo::SITUACAO) == QStringLiteral("não atende"))
            return QColor(160, 0, 0);
        return ModeloTabela::data(index, role);
    }
};

// The proxy is parented to pai, and the grid's model() returns it. Callers cast it back to set
// filters.
QTableView *grade(QAbstractItemModel *modelo, const QString &nome, const QList<int> &larguras,
                  QWidget *pai)
{
    auto *proxy = new QSortFilterProxyModel(pai);
    proxy->setSourceModel(modelo);
    auto *g = new QTableView(pai);
    g->setObjectName(nome);
    g->setModel(proxy);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setTabKeyNavigation(false); // Tab leaves the grid for the next control
    linhaAtualAoEntrar(g);
    g->setAlternatingRowColors(true);
    g->verticalHeader()->hide();
    // Row height follows the font: its line height plus 6 px.
    g->verticalHeader()->setDefaultSectionSize(g->fontMetrics().height() + 6);
    // Widths are applied by position. Columns past the list keep the default width.
    for (int i = 0; i < larguras.size(); ++i)
        g->setColumnWidth(i, larguras.at(i));
    return g;
}

// A filter text no row holds.
const QString NADA = QStringLiteral("\x01");

// Escaping and anchoring make the filter an exact whole-cell match. For example, "1.1" matches
// "1.1" but not "11.1" or "1.10".
QRegularExpression exato(const QString &texto)
{
    return QRegularExpression(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(texto)));
}

} // namespace

TfrmIndicadores::TfrmIndicadores(geracao::ResultadoIndicadores resultado,
                                 QList<geracao::AvisoEnvio> avisos, QWidget *parent)
    : QDialog(parent), m_resultado(std::move(resultado)),
      m_indicadores(campo::tabelaIndicadores(m_resultado)),
      m_parcelas(campo::tabelaParcelas(m_resultado)), m_linhas(campo::tabelaLinhas(m_resultado))
{
    setObjectName(QStringLiteral("TfrmIndicadores"));
    setWindowTitle(m_resultado.titulo());
    QStringList cabecalho = campo::cabecalho(m_resultado);
    // The first header line is dropped because it is already the window title.
    cabecalho.removeFirst(); // the title is the window's
    lblCabecalho = new QLabel(cabecalho.join(QLatin1Char('\n')), this);
    lblCabecalho->setObjectName(QStringLiteral("lblCabecalho"));
    lblCabecalho->setWordWrap(true);

    grdIndicadores = grade(new ModeloIndicadores(m_indicadores, campo::colunasIndicadores(), this),
                           QStringLiteral("grdIndicadores"), {65, 330, 75, 110, 170, 190}, this);
    grdParcelas = grade(new ModeloTabela(m_parcelas, campo::colunasParcelas(), this),
                        QStringLiteral("grdParcelas"), {65, 90, 45, 430, 190, 110}, this);
    // The cast gives back the proxy that grade created.
    filtroParcelas = qobject_cast<QSortFilterProxyModel *>(grdParcelas->model());
    filtroParcelas->setFilterKeyColumn(0); // "Indicador"
    grdLinhas = grade(new ModeloTabela(m_linhas, campo::colunasLinhas(), this),
                      QStringLiteral("grdLinhas"), {70, 65, 130, 45, 330, 110, 170}, this);
    filtroLinhas = qobject_cast<QSortFilterProxyModel *>(grdLinhas->model());
    filtroLinhas->setFilterKeyColumn(6); // "Termo"

    lstAvisos = new QListWidget(this);
    lstAvisos->setObjectName(QStringLiteral("lstAvisos"));
    // Each warning is listed as "line: text".
    for (const geracao::AvisoEnvio &a : avisos)
        lstAvisos->addItem(a.linha + QStringLiteral(": ") + a.texto);
    // With no warnings, one placeholder line is shown instead of an empty list.
    if (avisos.isEmpty())
        lstAvisos->addItem(QStringLiteral("Nenhum aviso."));

    const BotoesRelatorio deRelatorio = botoesRelatorio(this);
    btnImprimir = deRelatorio.imprimir;
    btnSalvarPdf = deRelatorio.salvarPdf;
    btnFechar = deRelatorio.fechar;

    // setBuddy lets each label's & mnemonic, such as Alt+N, put focus on its grid.
    auto secao = [this](QSplitter *pai, const QString &rotulo, QWidget *conteudo) {
        auto *w = new QWidget(pai);
        auto *l = new QVBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        auto *r = new QLabel(rotulo, w);
        r->setBuddy(conteudo);
        l->addWidget(r);
        l->addWidget(conteudo);
    };
    auto *partes = new QSplitter(Qt::Vertical, this);
    secao(partes, QStringLiteral("I&ndicadores:"), grdIndicadores);
    secao(partes, QStringLiteral("&Cálculo do indicador escolhido:"), grdParcelas);
    secao(partes, QStringLiteral("&Linhas do arquivo da parcela escolhida:"), grdLinhas);
    secao(partes, QStringLiteral("&Verificações antes do envio (avisos, não impedem a geração):"),
          lstAvisos);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnImprimir);
    botoes->addWidget(btnSalvarPdf);
    botoes->addWidget(btnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblCabecalho);
    layout->addWidget(partes, 1);
    layout->addLayout(botoes);
    resize(980, 700);

    // Both handlers ignore the signal's arguments and read the view's current index themselves.
    connect(grdIndicadores->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { indicadorEscolhido(); });
    connect(grdParcelas->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { parcelaEscolhida(); });
    connect(btnImprimir, &QPushButton::clicked, this, [this] { visualizarImpressao(); });
    connect(btnSalvarPdf, &QPushButton::clicked, this, [this] { salvarPdf(); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::accept);
    grdIndicadores->setFocus();
    // selectRow makes row 0 current, and the explicit call below still sets the filters when the
    // indicators table has no rows.
    grdIndicadores->selectRow(0);
    indicadorEscolhido();
}

TfrmIndicadores::~TfrmIndicadores() = default;

void TfrmIndicadores::indicadorEscolhido()
{
    // View rows are proxy rows, so the index is mapped to the source before reading the code.
    const auto *proxy = qobject_cast<QSortFilterProxyModel *>(grdIndicadores->model());
    const QModelIndex atual = grdIndicadores->currentIndex();
    const QString codigo =
        atual.isValid() ? m_indicadores.text(proxy->mapToSource(atual).row(), campo::INDICADOR)
                        : QString();
    // With no indicator chosen, the filter is NADA and the parcels grid shows nothing.
    filtroParcelas->setFilterRegularExpression(exato(codigo.isEmpty() ? NADA : codigo));
    // Clearing the parcels' current index and filtering the lines to NADA means no lines show
    // until a parcel is chosen.
    grdParcelas->setCurrentIndex({});
    filtroLinhas->setFilterRegularExpression(exato(NADA));
}

void TfrmIndicadores::parcelaEscolhida()
{
    const QModelIndex atual = grdParcelas->currentIndex();
    // Rows are mapped through the proxy in the same way. No current parcel gives an empty term,
    // and so no lines.
    const QString termo = atual.isValid()
                              ? m_parcelas.text(filtroParcelas->mapToSource(atual).row(), campo::TERMO)
                              : QString();
    // An excess worked out from terms, or a total, has no lines of its own.
    filtroLinhas->setFilterRegularExpression(exato(termo.isEmpty() ? NADA : termo));
}

report::Report TfrmIndicadores::relatorio() const
{
    // The report is built from the indicators and parcels, not from the lines.
    return relatorios::RelIndicadores(m_indicadores, m_parcelas,
                                      campo::cabecalhoRelatorio(m_resultado));
}

bool TfrmIndicadores::salvarPdf()
{
    // The suggested file name carries the bimester; bimester 3 gives "indicadores-bimestre-3.pdf".
    return salvarRelatorioPdf(relatorio(), QStringLiteral("Salvar Indicadores em PDF"),
                              QStringLiteral("indicadores-bimestre-") + QString::number(m_resultado.bimestre) +
                                  QStringLiteral(".pdf"));
}

void TfrmIndicadores::visualizarImpressao()
{
    visualizarRelatorio(relatorio(), this);
}

void abrirIndicadores(int bimestre, const QString &empresa, QWidget *parent)
{
    // The result is optional because the dialog is built only after the computation succeeds.
    std::optional<geracao::ResultadoIndicadores> r;
    try {
        r = geracao::indicadoresDaInstalacao(bimestre, empresa);
    } catch (const geracao::ErroIndicadores &e) {
        ui::ports().messages->inform(e.mensagem());
        return;
    } catch (const geracao::ErroRegras &e) {
        ui::ports().messages->warn(e.mensagem());
        return;
    }
    // The sending checks run only after the indicators were computed without error.
    TfrmIndicadores janela(std::move(*r), geracao::verificarEnvioDaInstalacao(bimestre, empresa),
                           parent);
    // The dialog is modal and lives on the stack, so it is destroyed when exec returns.
    janela.exec();
}

} // namespace desktop
