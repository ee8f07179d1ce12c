/*
 * Picks one code from a SIOPE code list. Each showing and each search rereads the list file named
 * by Arquivo, filters it by the code and description boxes, and puts the cursor on the first row.
 * The grid model reads the list's table in place, so it must be reset after every search before
 * the grid shows the new rows. A row is chosen by double-click, which refuses title rows, or by
 * Enter in the grid or OK, which accept without that check.
 */
#include "desktop/ListaJanela.h"

#include "desktop/Eventos.h"
#include "desktop/GradeRelacionamento.h"
#include "platform/ui/Ports.h"
#include "relationships/CoresGrade.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace
{
// Key field of the list table; it is read to tell title rows from codes.
const QString CHAVE = QStringLiteral("CHAVE");
}

TFLista::TFLista(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FLista"));
    setWindowTitle(QStringLiteral("LISTA"));

    pNome = new QLabel(this);
    pNome->setObjectName(QStringLiteral("pNome"));
    pNome->setAlignment(Qt::AlignCenter);
    pNome->setStyleSheet(QStringLiteral(
        "background:#4A6D8C;color:white;font-weight:bold;font-size:13px;padding:6px"));

    edCodigo = new QLineEdit(this);
    edCodigo->setObjectName(QStringLiteral("edCodigo"));
    // Digits only; as long as the list's longest code, known once it is read.
    edCodigo->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[0-9]*")), edCodigo));
    edDescricao = new QLineEdit(this);
    edDescricao->setObjectName(QStringLiteral("edDescricao"));
    btnPesquisa = new QPushButton(QStringLiteral("&Pesquisa"), this);
    btnPesquisa->setAutoDefault(false);

    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    // Shows CODIGO and DESCRICAO of the list's table. The cell callback colours each row by
    // whether its CHAVE marks a title and whether it is the current row.
    m_modelo = new desktop::ModeloGrade(
        m_lista.tabela(),
        {{QStringLiteral("CODIGO"), QStringLiteral("Código")},
         {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")}},
        [this](int posicao, int, bool atual) {
            return relacionamento::celulaLista(
                posicao, relacionamento::ehTitulo(m_lista.tabela().text(posicao, CHAVE)), atual);
        },
        this);
    desktop::prepararGrade(DBGrid1, m_modelo);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setColumnWidth(0, 110);

    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    btnAjuda = new QPushButton(QStringLiteral("?"), this);
    btnAjuda->setAutoDefault(false);
    btnAjuda->setShortcut(Qt::Key_F1);
    btnAjuda->setToolTip(QStringLiteral("Ajuda (F1)"));
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setAutoDefault(false);
    btnVoltar = new QPushButton(QStringLiteral("&Voltar"), this);
    btnVoltar->setAutoDefault(false);

    auto *busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("Código:"), this));
    busca->addWidget(edCodigo);
    busca->addWidget(new QLabel(QStringLiteral("Descrição:"), this));
    busca->addWidget(edDescricao, 1);
    busca->addWidget(btnPesquisa);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(btnAjuda);
    rodape->addStretch(1);
    rodape->addWidget(btnOK);
    rodape->addWidget(btnVoltar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(pNome);
    layout->addLayout(busca);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(lblStatus);
    layout->addLayout(rodape);
    resize(720, 520);

    // Each keystroke in the code box searches again. The description box searches only on
    // Pesquisa, or on Enter through the event filter.
    connect(edCodigo, &QLineEdit::textChanged, this, [this] { Pesquisar(); });
    connect(btnPesquisa, &QPushButton::clicked, this, [this] { Pesquisar(); });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    connect(btnAjuda, &QPushButton::clicked, this, [this] { btnAjudaClick(); });
    // OK accepts whatever row is current, title or not.
    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnVoltar, &QPushButton::clicked, this, &QDialog::reject);
    // Enter in the two edit boxes and in the grid, and Down in the edit boxes, are handled in
    // eventFilter.
    for (QWidget *w : {static_cast<QWidget *>(edCodigo), static_cast<QWidget *>(edDescricao),
                       static_cast<QWidget *>(DBGrid1)})
        w->installEventFilter(this);
}

TFLista::~TFLista() = default;

void TFLista::irParaPrimeira()
{
    // The model is reset first so that the row count and the index below match the table after the
    // search.
    m_modelo->recarregar();
    if (m_modelo->rowCount() > 0)
        DBGrid1->setCurrentIndex(m_modelo->index(0, 0));
}

void TFLista::FormShow()
{
    Pesquisar(); // the file read again; the search's filter stays
}

void TFLista::Pesquisar()
{
    // The steps run inside tratarEvento. The file is read again on every search, so the length
    // limit and the filter apply to its contents as they are now.
    desktop::tratarEvento(this, [this] {
        m_lista.carregar(Arquivo);
        ajustarTamanhoDoCodigo();
        m_lista.pesquisar(edCodigo->text(), edDescricao->text());
        irParaPrimeira();
    });
}

void TFLista::ajustarTamanhoDoCodigo()
{
    const ds::Table &t = m_lista.tabela();
    if (!t.isOpen())
        return;
    // Example: the codes "1", "12" and "1234" give maior 4, so the box takes at most four digits.
    // An empty table leaves the previous limit in place.
    int maior = 0;
    for (int i = 0; i < t.rowCount(); ++i)
        maior = std::max(maior, int(t.text(i, QStringLiteral("CODIGO")).size()));
    if (maior > 0 && edCodigo->maxLength() != maior)
        edCodigo->setMaxLength(maior);
}

std::optional<relacionamento::EntradaLista> TFLista::entradaAtual() const
{
    const ds::Table &t = m_lista.tabela();
    if (!t.isOpen() || t.rowCount() == 0)
        return std::nullopt;
    // With no current cell, the first row is read.
    const int linha = DBGrid1->currentIndex().isValid() ? DBGrid1->currentIndex().row() : 0;
    return relacionamento::EntradaLista{t.text(linha, QStringLiteral("CODIGO")),
                                        t.text(linha, CHAVE)};
}

void TFLista::DBGrid1DblClick()
{
    const std::optional<relacionamento::EntradaLista> e = entradaAtual();
    if (!e)
        return;
    // A title row is refused with a message, and the dialog stays open.
    if (relacionamento::ehTitulo(e->chave)) {
        ui::ports().messages->inform(QStringLiteral("A Conta Relacionada Não Pode Ser Título!"));
        return;
    }
    accept();
}

void TFLista::btnAjudaClick()
{
    ui::ports().messages->inform(
        QStringLiteral("Atualize o Arquivo XML, faça o Download do Módulo:\r\n\r\n"
                       "Arquivos Auxiliares (Tabdef)\r\n\r\nInstale o Aplicativo "),
        QStringLiteral("ATENÇÃO"));
}

void TFLista::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Runs on every showing, so opening the same dialog again rereads the file.
    FormShow();
}

bool TFLista::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int tecla = static_cast<QKeyEvent *>(event)->key();
    const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
    if (watched == DBGrid1) {
        if (enter) {
            accept(); // no title check here: the caller refuses titles
            return true;
        }
    } else if (enter) {
        Pesquisar();
        return true;
    } else if (tecla == Qt::Key_Down) {
        DBGrid1->setFocus();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
