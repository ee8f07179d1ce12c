/*
 * Builds the bimonthly generation window and receives the Acompanhamento calls through which a
 * GeracaoBimestral run reports. The constructor hands m_geracao this window and an expense part.
 * montar then creates the controls and wires each click to its *Click method. btnGeraArqClick
 * copies the controls into Escolhas and runs m_geracao through executarCancelavel. That method
 * sets m_emCurso, shows Cancelar and the clock, and resets them on every exit. Reports may arrive
 * from the run's thread, so naJanela moves each one onto the window's thread, and ilst tracks the
 * status row being filled.
 */
#include "desktop/GerarBimestral.h"

#include "desktop/ComparacaoJanela.h"
#include "desktop/CursorNormal.h"
#include "desktop/Eventos.h"
#include "desktop/Imagens.h"
#include "desktop/IndicadoresJanela.h"
#include "desktop/NaThreadDasJanelas.h"
#include "desktop/Pendencias.h"
#include "desktop/PesquisaEmpresa.h"
#include "desktop/PreviaRelatorio.h"
#include "desktop/TrabalhoApartado.h"
#include "config/Locais.h"
#include "data/BaseDados.h"
#include "generation/ConfiguracaoSiope.h"
#include "generation/ParteDespesaPadrao.h"
#include "generation/Pendencias.h"
#include "generation/Periodo.h"
#include "platform/os/Cancellation.h"
#include "platform/ui/Ports.h"
#include "generation/Referencias.h"
#include "generation/VerificacoesEnvio.h"
#include "reports/RelRelacionamento.h"
#include "reports/Relatorios.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QShortcut>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Custom item-data role, placed after Qt::UserRole. It holds the row's geracao::Condicao as an
// int, which estadoDaLinha reads back.
const int PapelEstado = Qt::UserRole + 1;

// Sets a bar from the run's counts. qMax keeps the range at least 0..1, because a 0..0 range would
// turn QProgressBar into a busy indicator.
void definirGauge(QProgressBar *gauge, int valor, int maximo)
{
    // A bar with no maximum shows 0%; a value past the maximum shows 100%.
    gauge->setRange(0, qMax(1, maximo));
    // Worked cases: (5, 0) gives range 0..1 with value 0, shown as 0%. (12, 10) is clamped to 10
    // of 10, shown as 100%. (-3, 10) shows 0%.
    gauge->setValue(maximo <= 0 ? 0 : qBound(0, valor, maximo));
}

// A named percentage bar that starts at 0 of 1, so it reads 0% until a run reports.
QProgressBar *novoGauge(const QString &nome, QWidget *pai)
{
    auto *g = new QProgressBar(pai);
    g->setObjectName(nome);
    g->setFormat(QStringLiteral("%p%"));
    g->setAlignment(Qt::AlignCenter);
    g->setRange(0, 1);
    g->setValue(0);
    return g;
}

} // namespace

TfrmGerarBimestral::TfrmGerarBimestral(Tdm &dm, QWidget *parent)
    : QWidget(parent), m_dm(dm), m_geracao(dm, *this)
{
    setObjectName(QStringLiteral("frmGerarBimestral"));
    setWindowTitle(QStringLiteral("SIOPE - BIMESTRAL"));
    // The expense part is given before montar, so it is in place before any click can start a run.
    m_geracao.definirParteDespesa(geracao::criarParteDespesa());
    montar();
}

TfrmGerarBimestral::~TfrmGerarBimestral() = default;

// Every control is created as a child of this window or of one of its group boxes, so Qt deletes
// them with the window. The tab order and the click connections are set last, once all widgets
// exist.
void TfrmGerarBimestral::montar()
{
    // Title panel with the bimester selector.
    pTitulo = new QFrame(this);
    pTitulo->setObjectName(QStringLiteral("pTitulo"));
    // The #pTitulo id selector keeps the gradient on the frame itself; a bare style would also
    // paint the label and combo inside it.
    pTitulo->setStyleSheet(QStringLiteral(
        "#pTitulo { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1f5c33, stop:1 #c0dcc0);"
        " border-radius: 3px; }"));
    lblTitulo = new QLabel(QStringLiteral("SIOPE - BIMESTRAL"), pTitulo);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setStyleSheet(QStringLiteral("color: white; font-size: 16px; font-weight: bold;"));
    cboReferencia = new QComboBox(pTitulo);
    cboReferencia->setObjectName(QStringLiteral("cboReferencia"));
    // A choice, not a text: typing picks a bimester; nothing chosen shows
    // the prompt.
    cboReferencia->addItems(geracao::itensReferencia());
    cboReferencia->setPlaceholderText(QStringLiteral(" <Escolha o Bimestre>"));
    // Index -1 leaves nothing chosen, so currentText is empty and the placeholder shows until the
    // user picks a bimester.
    cboReferencia->setCurrentIndex(-1);
    cboReferencia->setMinimumWidth(280);
    auto *titulo = new QHBoxLayout(pTitulo);
    titulo->setContentsMargins(10, 8, 10, 8);
    titulo->addWidget(lblTitulo);
    titulo->addStretch();
    titulo->addWidget(cboReferencia);

    cbMesRef = new QComboBox(this);
    cbMesRef->setObjectName(QStringLiteral("cbMesRef"));
    cbMesRef->addItems(geracao::itensMes());
    // Never shown: it only supplies mesReferencia to escolhas, and FormShow moves it to its
    // twelfth item on first show.
    cbMesRef->hide();

    // Output file.
    auto *grupoCaminho = new QGroupBox(QStringLiteral(" Salvo Arquivos &em: "), this);
    edCaminho = new QLineEdit(grupoCaminho);
    edCaminho->setObjectName(QStringLiteral("edCaminho"));
    btnAbrir = new QToolButton(grupoCaminho);
    btnAbrir->setObjectName(QStringLiteral("btnAbrir"));
    btnAbrir->setIcon(desktop::imagens::pasta());
    btnAbrir->setToolTip(QStringLiteral("Salvando Arquivo Texto (Ctrl+O)"));
    btnAbrir->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    btnAbrir->setFocusPolicy(Qt::StrongFocus);
    auto *caminho = new QHBoxLayout(grupoCaminho);
    caminho->addWidget(edCaminho);
    caminho->addWidget(btnAbrir);

    // Company.
    auto *grupoEmpresa = new QGroupBox(QStringLiteral(" E&ntidade Contábil: "), this);
    edEmpresa = new QLineEdit(grupoEmpresa);
    edEmpresa->setObjectName(QStringLiteral("edEmpresa"));
    edEmpresa->setMaximumWidth(70);
    // Lets eventFilter see edEmpresa's focus-out and reset the company name when the field is left
    // empty.
    edEmpresa->installEventFilter(this);
    btnEntidade = new QToolButton(grupoEmpresa);
    btnEntidade->setObjectName(QStringLiteral("btnEntidade"));
    btnEntidade->setIcon(desktop::imagens::lupa());
    btnEntidade->setToolTip(QStringLiteral("Pesquisa de Empresas (F2)"));
    btnEntidade->setShortcut(Qt::Key_F2);
    btnEntidade->setFocusPolicy(Qt::StrongFocus);
    // Its text travels with each run as nomeEmpresa, and mostrarNaoImportadasJa reads it as well.
    lblNome = new QLabel(QStringLiteral(". . . "), grupoEmpresa);
    lblNome->setObjectName(QStringLiteral("lblNome"));
    auto *empresa = new QHBoxLayout(grupoEmpresa);
    empresa->addWidget(edEmpresa);
    empresa->addWidget(btnEntidade);
    empresa->addWidget(lblNome, 1);

    // Sheets and the run button.
    chReceitas = new QCheckBox(QStringLiteral("Exportar Re&ceitas"), this);
    chReceitas->setObjectName(QStringLiteral("chReceitas"));
    chReceitas->setChecked(true);
    chDespesas = new QCheckBox(QStringLiteral("Exportar &Despesas"), this);
    chDespesas->setObjectName(QStringLiteral("chDespesas"));
    chDespesas->setChecked(true);
    // Left unchecked. Checking it forces both sheet boxes on through chImprimirClick.
    chImprimir = new QCheckBox(QStringLiteral("&Imprimir Relatórios"), this);
    chImprimir->setObjectName(QStringLiteral("chImprimir"));
    btnGeraArq = new QPushButton(desktop::imagens::gerar(), QStringLiteral("Gerar &Arquivos"), this);
    btnGeraArq->setObjectName(QStringLiteral("btnGeraArq"));
    btnGeraArq->setIconSize(QSize(24, 24));
    btnGeraArq->setMinimumHeight(34);
    btnPendencias = new QPushButton(QStringLiteral("&Verificar Pendências"), this);
    btnPendencias->setObjectName(QStringLiteral("btnPendencias"));
    btnPendencias->setMinimumHeight(34);
    btnComparar = new QPushButton(QStringLiteral("Co&mparar com o Bimestre Anterior"), this);
    btnComparar->setObjectName(QStringLiteral("btnComparar"));
    btnComparar->setMinimumHeight(34);
    // Both follow-up buttons start disabled. Only a run that returns Gerado or NadaExportado
    // enables them, and they then stay enabled.
    btnComparar->setEnabled(false);
    // Its O: the N is "Entidade Contábil"'s.
    btnIndicadores = new QPushButton(QStringLiteral("Indicad&ores"), this);
    btnIndicadores->setObjectName(QStringLiteral("btnIndicadores"));
    btnIndicadores->setMinimumHeight(34);
    btnIndicadores->setEnabled(false);
    btnCancelar = new QPushButton(QStringLiteral("Cance&lar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setToolTip(QStringLiteral("Cancela a geração em andamento; nada é gravado (Esc)"));
    btnCancelar->setMinimumHeight(34);
    btnCancelar->hide();
    // During a run: Cancelar, and Gerar Arquivos, whose click the run refuses.
    desktop::liberarDuranteTrabalho(btnCancelar);
    desktop::liberarDuranteTrabalho(btnGeraArq);
    // Built without a parent; the addLayout calls further down place it in the window's layout,
    // which then owns it.
    auto *opcoes = new QHBoxLayout;
    opcoes->addWidget(chReceitas);
    opcoes->addWidget(chDespesas);
    opcoes->addWidget(chImprimir);
    opcoes->addStretch();
    opcoes->addWidget(btnPendencias);
    opcoes->addWidget(btnGeraArq);
    opcoes->addWidget(btnCancelar);
    // What a run offers afterwards, on a row of its own: the window stays
    // within 1024 pixels.
    auto *depois = new QHBoxLayout;
    depois->addStretch();
    depois->addWidget(btnComparar);
    depois->addWidget(btnIndicadores);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    QFont negrito = lblStatus->font();
    negrito.setBold(true);
    lblStatus->setFont(negrito);
    lblTempo = new QLabel(this);
    lblTempo->setObjectName(QStringLiteral("lblTempo"));
    m_relogio = new QTimer(this);
    m_relogio->setInterval(500);
    // The timer runs only between start and stop in executarCancelavel. Each 500 ms tick redraws
    // the label from m_decorrido, so the shown time lags by at most half a second.
    connect(m_relogio, &QTimer::timeout, this, [this] { lblTempo->setText(desktop::tempoDecorrido(m_decorrido.elapsed())); });

    // Status list.
    lstStatus = new QTreeWidget(this);
    lstStatus->setObjectName(QStringLiteral("lstStatus"));
    lstStatus->setColumnCount(4);
    lstStatus->setHeaderLabels({QStringLiteral("Arquivo Gerado"), QStringLiteral("Ocorrência"),
                                QStringLiteral("Data"), QStringLiteral("Erros")});
    lstStatus->setRootIsDecorated(false);
    lstStatus->setSelectionBehavior(QAbstractItemView::SelectRows);
    lstStatus->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lstStatus->setColumnWidth(0, 440);
    lstStatus->setColumnWidth(1, 80);
    lstStatus->setColumnWidth(2, 80);
    lstStatus->setColumnWidth(3, 45);
    // Keeps the last column at its 45 pixels instead of letting it take the spare width; the four
    // widths add up to 645.
    lstStatus->header()->setStretchLastSection(false);

    // Legend of the state images.
    auto *legenda = new QHBoxLayout;
    // Each pair joins an index passed to imagens::estado with its caption. The pairs are in
    // display order, so the indices are not sorted.
    const std::pair<int, const char16_t *> itens[] = {{1, u"Gerado com Sucesso"},
                                                      {0, u"Dados incorretos no arquivo"},
                                                      {2, u"Sendo Preenchido"},
                                                      {3, u"Nenhuma Informação Encontrada"}};
    for (const auto &[indice, texto] : itens) {
        auto *imagem = new QLabel(this);
        imagem->setPixmap(desktop::imagens::estado(indice).pixmap(16, 16));
        auto *rotulo = new QLabel(QString::fromUtf16(texto), this);
        // Gives each caption a findable name built from its index, e.g. legenda1 for "Gerado com
        // Sucesso".
        rotulo->setObjectName(QStringLiteral("legenda%1").arg(indice));
        legenda->addWidget(imagem);
        legenda->addWidget(rotulo);
        legenda->addSpacing(18);
    }
    legenda->addStretch();

    GParte = novoGauge(QStringLiteral("GParte"), this);
    GTodos = novoGauge(QStringLiteral("GTodos"), this);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pTitulo);
    layout->addWidget(grupoCaminho);
    layout->addWidget(grupoEmpresa);
    layout->addLayout(opcoes);
    layout->addLayout(depois);
    auto *situacao = new QHBoxLayout;
    situacao->addWidget(lblStatus, 1);
    situacao->addWidget(lblTempo);
    layout->addLayout(situacao);
    lblAvisosEnvio = new QLabel(this);
    lblAvisosEnvio->setObjectName(QStringLiteral("lblAvisosEnvio"));
    lblAvisosEnvio->setStyleSheet(QStringLiteral("color: #a00000;"));
    // Hidden until btnGeraArqClick gets a non-empty warning summary after a run.
    lblAvisosEnvio->setVisible(false);
    layout->addWidget(lblAvisosEnvio);
    // Stretch factor 1: the status list alone takes the extra height when the window grows.
    layout->addWidget(lstStatus, 1);
    layout->addLayout(legenda);
    layout->addWidget(GParte);
    layout->addWidget(GTodos);

    // The bimester has no label of its own: Alt+B reaches it.
    cboReferencia->setToolTip(QStringLiteral("Bimestre de referência (Alt+B)"));
    // A window-level shortcut, so Alt+B works from any control in this window and moves focus to
    // the combo.
    auto *atalhoBimestre = new QShortcut(QKeySequence(Qt::ALT | Qt::Key_B), this);
    connect(atalhoBimestre, &QShortcut::activated, cboReferencia, [this] { cboReferencia->setFocus(Qt::ShortcutFocusReason); });

    // Tab goes as the controls are laid out: left to right, top to bottom.
    QWidget *ordem[] = {cboReferencia, edCaminho, btnAbrir, edEmpresa, btnEntidade, chReceitas,
                        chDespesas, chImprimir, btnPendencias, btnGeraArq, btnCancelar, btnComparar,
                        btnIndicadores, lstStatus};
    // Starting at 1 pairs each widget with the one before it: 13 calls chain all 14 widgets in
    // ordem.
    for (std::size_t i = 1; i < std::size(ordem); ++i)
        setTabOrder(ordem[i - 1], ordem[i]);

    connect(btnAbrir, &QToolButton::clicked, this, [this] { btnAbrirClick(); });
    connect(btnEntidade, &QToolButton::clicked, this, [this] { btnEntidadeClick(); });
    // toggled also fires when the state changes from code, so chImprimirClick runs on every change
    // of the box, not only on clicks.
    connect(chImprimir, &QCheckBox::toggled, this, [this] { chImprimirClick(); });
    connect(btnGeraArq, &QPushButton::clicked, this, [this] { btnGeraArqClick(); });
    connect(btnPendencias, &QPushButton::clicked, this, [this] { btnPendenciasClick(); });
    connect(btnComparar, &QPushButton::clicked, this, [this] { btnCompararClick(); });
    connect(btnIndicadores, &QPushButton::clicked, this, [this] { btnIndicadoresClick(); });
    connect(btnCancelar, &QPushButton::clicked, this, [this] { btnCancelarClick(); });
}

void TfrmGerarBimestral::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // m_mostrada limits FormShow to the first show, so hiding and showing the window again does
    // not reload the saved path over one the user typed.
    if (!m_mostrada) {
        m_mostrada = true;
        FormShow();
    }
}

void TfrmGerarBimestral::FormShow()
{
    // The twelfth item of geracao::itensMes. The combo stays hidden, so this is the month every
    // run receives.
    cbMesRef->setCurrentIndex(11);
    // A failure to read the saved path shows its message, and the window still opens with the path
    // field empty.
    desktop::tratarEvento(this, [this] {
        const QString pastaDados = config::caminhoArquivo(config::CaminhoBase(QStringLiteral("D")));
        edCaminho->setText(geracao::lerCaminhoSalvo(pastaDados));
    });
}

void TfrmGerarBimestral::closeEvent(QCloseEvent *event)
{
    // The run works on this window's controls: it stays until the run ends.
    if (m_emCurso)
        event->ignore();
    else
        QWidget::closeEvent(event);
}

bool TfrmGerarBimestral::eventFilter(QObject *watched, QEvent *event)
{
    // Only edEmpresa's focus-out is acted on. The base filter then returns false, so the field
    // still gets the event as usual.
    if (watched == edEmpresa && event->type() == QEvent::FocusOut)
        edEmpresaExit();
    return QWidget::eventFilter(watched, event);
}

void TfrmGerarBimestral::btnAbrirClick()
{
    // The port gives a name typed without an extension the filter's ".csv".
    const QString escolhido = ui::saveFileName(QStringLiteral("Salvando Arquivo Texto"),
                                               QStringLiteral("Arquivo CSV|*.csv"), edCaminho->text());
    // An empty answer leaves the current path as it was.
    if (escolhido.isEmpty())
        return;
    // Shown in the platform's separators; on Windows, for example, C:/dados/x.csv becomes
    // C:\dados\x.csv.
    edCaminho->setText(QDir::toNativeSeparators(escolhido));
}

void TfrmGerarBimestral::btnEntidadeClick()
{
    {
        // The inner block destroys the search dialog before focus is set, so setFocus works on
        // this window rather than on a dialog still alive.
        TFrmPesquisaEmpresa pesquisa(m_dm, this);
        if (pesquisa.exec() == QDialog::Accepted) {
            edEmpresa->setText(pesquisa.empresa());
            lblNome->setText(pesquisa.nome());
        }
    }
    // Focus returns to the company code whether the search was accepted or not.
    edEmpresa->setFocus();
}

void TfrmGerarBimestral::edEmpresaExit()
{
    // Only an empty code resets the name. A code typed by hand, without the search, keeps the name
    // shown before.
    if (edEmpresa->text().isEmpty())
        lblNome->setText(QStringLiteral("..."));
}

void TfrmGerarBimestral::chImprimirClick()
{
    // Printing needs both sheets. Checking the box ticks and locks Receitas and Despesas;
    // unchecking frees them but leaves them ticked.
    const bool imprimir = chImprimir->isChecked();
    if (imprimir) {
        chReceitas->setChecked(true);
        chDespesas->setChecked(true);
    }
    chReceitas->setEnabled(!imprimir);
    chDespesas->setEnabled(!imprimir);
}

// Copies every control's value at call time into a plain Escolhas. A run or check then works on
// that snapshot instead of reading widgets from another thread.
geracao::Escolhas TfrmGerarBimestral::escolhas() const
{
    geracao::Escolhas e;
    e.referencia = cboReferencia->currentText();
    e.caminho = edCaminho->text();
    e.empresa = edEmpresa->text();
    e.nomeEmpresa = lblNome->text();
    e.mesReferencia = cbMesRef->currentText();
    e.receitas = chReceitas->isChecked();
    e.despesas = chDespesas->isChecked();
    e.imprimir = chImprimir->isChecked();
    return e;
}

void TfrmGerarBimestral::btnGeraArqClick()
{
    // A click while a run goes on is refused, as the run itself would.
    if (m_emCurso) {
        // Stored so ultimoResultado tells the caller that this click did not start anything.
        m_resultado = geracao::GeracaoBimestral::Resultado::EmExecucao;
        return;
    }
    desktop::tratarEvento(btnGeraArq, [this] {
        std::optional<geracao::GeracaoBimestral::Resultado> resultado;
        // escolhas() runs here, on the window's thread, before the work moves apart. resultado is
        // captured by reference; it stays valid because executarCancelavel returns only once the
        // work is over.
        executarCancelavel([this, &resultado, e = escolhas()] { resultado = m_geracao.btnGeraArqClick(e); });
        m_resultado = resultado;
    });
    // Re-enabled after every run, whether it failed or not.
    btnGeraArq->setEnabled(true);
    using Resultado = geracao::GeracaoBimestral::Resultado;
    // Only these two outcomes enable Comparar and Indicadores; any other result leaves them as
    // they were.
    if (m_resultado == Resultado::Gerado || m_resultado == Resultado::NadaExportado) {
        btnComparar->setEnabled(true);
        btnIndicadores->setEnabled(true);
        // Warnings only: the file is made all the same.
        desktop::tratarEvento(btnGeraArq, [this] {
            // Wrapped in its own tratarEvento, so a failing summary shows its message without
            // undoing the buttons enabled above. The bimester comes from the run's context, while
            // the entity is read again from the field.
            const QString avisos = geracao::resumoDoEnvio(m_geracao.contexto().bimestre,
                                                          edEmpresa->text().trimmed());
            lblAvisosEnvio->setText(avisos);
            lblAvisosEnvio->setVisible(!avisos.isEmpty());
        });
    }
}

// Sets the running state, then hands the work and the cancel question to executarApartado. The
// scope guard undoes that state on both return and exception, so m_emCurso never stays true after
// a failed run and the window can close again.
void TfrmGerarBimestral::executarCancelavel(const std::function<void()> &trabalho)
{
    m_emCurso = true;
    // Re-enabled here because btnCancelarClick disables it after each request.
    btnCancelar->setEnabled(true);
    btnCancelar->show();
    m_decorrido.start();
    // Shows zero at once; otherwise the label would wait for the first 500 ms tick.
    lblTempo->setText(desktop::tempoDecorrido(0));
    m_relogio->start();
    const auto fim = qScopeGuard([this] {
        m_relogio->stop();
        lblTempo->setText(desktop::tempoDecorrido(m_decorrido.elapsed()));
        btnCancelar->hide();
        m_emCurso = false;
    });
    desktop::executarApartado(
        this, QStringLiteral("A geração está em andamento.\rDeseja cancelá-la? Nada será gravado."), trabalho);
}

void TfrmGerarBimestral::btnCancelarClick()
{
    // Only raises the shared cancel request; the running work is left to notice it and stop.
    // Disabling the button keeps a second click from asking again, and the next run enables it
    // again.
    os::requestCancel();
    btnCancelar->setEnabled(false);
}

int TfrmGerarBimestral::bimestreEscolhido()
{
    // A result of 0 is the no-bimester case. This method shows the message and moves focus to the
    // combo, so callers only have to return.
    const int bimestre = geracao::bimestreDaReferencia(cboReferencia->currentText());
    if (bimestre == 0) {
        ui::ports().messages->inform(QStringLiteral("Escolha o Bimestre de Referência !"));
        cboReferencia->setFocus();
    }
    return bimestre;
}

// Works on the bimester in the combo and the trimmed entity code, not on the last run's values.
void TfrmGerarBimestral::btnIndicadoresClick()
{
    const int bimestre = bimestreEscolhido();
    if (bimestre == 0)
        return;
    desktop::tratarEvento(btnIndicadores, [this, bimestre] {
        desktop::abrirIndicadores(bimestre, edEmpresa->text().trimmed(), this);
    });
}

void TfrmGerarBimestral::btnCompararClick()
{
    // The bimester and entity chosen in the window, not those of the last run.
    const int bimestre = bimestreEscolhido();
    if (bimestre == 0)
        return;
    desktop::tratarEvento(btnComparar, [this, bimestre] {
        const QString pastaDados = config::caminhoArquivo(config::CaminhoBase(QStringLiteral("D")));
        std::optional<geracao::Comparacao> comparacao;
        try {
            // ErroComparacao is shown as a plain message and ends the handler. Any other exception
            // still goes on to tratarEvento.
            comparacao = geracao::compararBimestre(pastaDados, bimestre, false,
                                                   edEmpresa->text().trimmed());
        } catch (const geracao::ErroComparacao &e) {
            ui::ports().messages->inform(e.mensagem());
            return;
        }
        // *comparacao is always set here, since the catch above returns; the comparison is moved
        // into the modal window.
        desktop::TfrmComparacao janela(std::move(*comparacao), this);
        janela.exec();
    });
}

void TfrmGerarBimestral::btnPendenciasClick()
{
    // Returns early with no bimester; the message comes from bimestreEscolhido.
    if (bimestreEscolhido() == 0)
        return;
    desktop::tratarEvento(btnPendencias, [this] {
        // The choices as they stand: the check reads them apart from the window.
        TfrmPendencias janela([this, e = escolhas()] { return geracao::verificarPendencias(m_dm, e); }, this);
        janela.atualizar();
        janela.exec();
    });
}

// Status list.

template <class F>
void TfrmGerarBimestral::naJanela(F &&f)
{
    // On the window's thread the call runs at once. From any other thread it is queued to this
    // object's thread, so calls sent from one thread run in the order sent. Every caller captures
    // by value, because a queued functor outlives the call that sent it.
    if (QThread::currentThread() == thread())
        f();
    else
        QMetaObject::invokeMethod(this, std::forward<F>(f), Qt::QueuedConnection);
}

void TfrmGerarBimestral::linhaIniciada(const QString &arquivo)
{
    naJanela([this, arquivo] {
        // Passing the list as parent appends the row, and the list owns it. ilst then points at
        // this newest row, which the later linha* calls update.
        ilst = new QTreeWidgetItem(lstStatus, QStringList{arquivo});
        ilst->setIcon(0, desktop::imagens::estado(int(geracao::Condicao::SendoPreenchido)));
        ilst->setData(0, PapelEstado, int(geracao::Condicao::SendoPreenchido));
        lstStatus->scrollToItem(ilst);
        // Moves keyboard focus to the list each time a row starts.
        lstStatus->setFocus();
    });
}

void TfrmGerarBimestral::linhaSemInformacao()
{
    naJanela([this] {
        // No current row, before any linhaIniciada or after limparStatus: nothing is marked.
        if (!ilst)
            return;
        ilst->setIcon(0, desktop::imagens::estado(int(geracao::Condicao::NenhumaInformacao)));
        ilst->setData(0, PapelEstado, int(geracao::Condicao::NenhumaInformacao));
    });
}

void TfrmGerarBimestral::linhaConcluida(int quantasLinhas, const QDate &dia, int erros)
{
    naJanela([this, quantasLinhas, dia, erros] {
        if (!ilst)
            return;
        ilst->setText(1, QString::number(quantasLinhas));
        // Day first, with a four-digit year.
        ilst->setText(2, dia.toString(QStringLiteral("dd/MM/yyyy")));
        ilst->setText(3, QString::number(erros));
        ilst->setTextAlignment(1, Qt::AlignRight | Qt::AlignVCenter);
        ilst->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        ilst->setIcon(0, desktop::imagens::estado(int(geracao::Condicao::Gerado)));
        ilst->setData(0, PapelEstado, int(geracao::Condicao::Gerado));
    });
}

void TfrmGerarBimestral::limparStatus()
{
    naJanela([this] {
        // ilst is cleared in the same queued call as clear(), which deletes the items, so updates
        // queued after it find null instead of a deleted row.
        ilst = nullptr;
        lstStatus->clear();
    });
}

int TfrmGerarBimestral::estadoDaLinha(int linha) const
{
    const QTreeWidgetItem *item = lstStatus->topLevelItem(linha);
    // topLevelItem returns null for an index out of range, which gives -1. Otherwise the role
    // stored by the linha* methods is returned.
    return item ? item->data(0, PapelEstado).toInt() : -1;
}

void TfrmGerarBimestral::etapa(const QString &texto)
{
    naJanela([this, texto] { lblStatus->setText(texto); });
}

void TfrmGerarBimestral::gaugeParte(int valor, int maximo)
{
    naJanela([this, valor, maximo] { definirGauge(GParte, valor, maximo); });
}

void TfrmGerarBimestral::gaugeTodos(int valor, int maximo)
{
    naJanela([this, valor, maximo] { definirGauge(GTodos, valor, maximo); });
}

// Called from the run's thread it does nothing, since processEvents only serves the calling
// thread's events.
void TfrmGerarBimestral::processarEventos()
{
    // A run apart leaves the windows' thread free to repaint.
    if (QThread::currentThread() == thread())
        QCoreApplication::processEvents();
}

void TfrmGerarBimestral::focar(Campo campo)
{
    // Queued like the other reports; focarJa does the work on the window's thread.
    naJanela([this, campo] { focarJa(campo); });
}

void TfrmGerarBimestral::focarJa(Campo campo)
{
    // A Campo value not listed here leaves focus where it is.
    switch (campo) {
    case Campo::Referencia:
        cboReferencia->setFocus();
        break;
    case Campo::Caminho:
        edCaminho->setFocus();
        break;
    case Campo::Empresa:
        edEmpresa->setFocus();
        break;
    }
}

// Lists and reports.

void TfrmGerarBimestral::mostrarPrevia(report::Report relatorio, const QString &arquivoPdf)
{
    // Lives until exec returns, so whatever it sets lasts while the preview is open.
    const desktop::CursorNormal cursor;
    // An empty PDF name gives the options {true, false, ""}: a list, printed only. A name gives
    // {false, true, name}, as for RelRec and RelDesp below.
    const bool lista = arquivoPdf.isEmpty();
    desktop::TfrmPreviaRelatorio previa(std::move(relatorio), {lista, !lista, arquivoPdf}, this);
    previa.exec();
}

void TfrmGerarBimestral::mostrarNaoImportadas(const ds::Table &lista, const QStringList &titulos)
{
    // The lambda refers to lista and titulos by reference, which are valid only if
    // naThreadDasJanelas runs it before returning.
    desktop::naThreadDasJanelas([&] { mostrarNaoImportadasJa(lista, titulos); });
}

void TfrmGerarBimestral::mostrarNaoImportadasJa(const ds::Table &lista, const QStringList &titulos)
{
    // Three value columns: revenue; five: expense. The entity line names the
    // company chosen, or the entity when the list covers all companies.
    const auto nome = [n = relatorios::entidadeDaLista(m_dm, lblNome->text())] { return n; };
    // The test is <= 3, so any list of four or more titles is printed as expense, and one of three
    // or fewer as revenue.
    mostrarPrevia(titulos.size() <= 3 ? relatorios::RelLog(lista, titulos, nome)
                                      : relatorios::RelLogDesp(lista, titulos, nome),
                  QString());
}

void TfrmGerarBimestral::imprimirRelatorios(const ds::Table &receitas, const ds::Table &despesas,
                                            const QString &ano)
{
    desktop::naThreadDasJanelas([&] { imprimirRelatoriosJa(receitas, despesas, ano); });
}

void TfrmGerarBimestral::imprimirRelatoriosJa(const ds::Table &receitas, const ds::Table &despesas,
                                              const QString &ano)
{
    // A sheet with no rows is skipped, so a run with revenue only opens one preview. Each preview
    // shown is also saved as a PDF under its report's file name.
    if (receitas.rowCount() > 0)
        mostrarPrevia(relatorios::RelRec(receitas, relatorios::titulosRelRec(ano)),
                      relatorios::arquivoPdf(relatorios::Relatorio::RelRec));
    if (despesas.rowCount() > 0)
        mostrarPrevia(relatorios::RelDesp(despesas, relatorios::anosDespesa(ano)),
                      relatorios::arquivoPdf(relatorios::Relatorio::RelDesp));
}
