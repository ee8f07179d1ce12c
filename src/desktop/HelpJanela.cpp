/*
 * Builds the picker's help dialog: a picture of the SIOPE expense form, drawn by the program,
 * above a wrapped help text. figuraAreasSiope paints from top to bottom with one QRect, caixa,
 * that is shared with desenharArea. Each desenharArea call draws its rows and then moves caixa's
 * top below them, so the order of the calls is the order on the picture. The legends are drawn
 * where the last area left caixa. The constructor renders the picture at the dialog's width and a
 * fixed height. showEvent centres the shown dialog on the primary screen.
 */
#include "desktop/HelpJanela.h"

#include "desktop/QtMessages.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QVBoxLayout>

namespace {

// The dialog's fixed size. With the picture 500 px high, 138 px are left for the text and spacing.
constexpr int Largura = 438;
constexpr int Altura = 638;
constexpr int AlturaFigura = 500;

const QColor Azul(0x1F, 0x4E, 0x79);
const QColor AzulClaro(0xDD, 0xEB, 0xF7);
const QColor Destaque(0xFF, 0xF2, 0xCC);

// texto is a UTF-16 literal. principal marks an area's main field, which is drawn highlighted,
// bold and less indented.
struct Campo
{
    const char16_t *texto;
    bool principal;
};

// One area as the SIOPE form shows it: the main field, then the fields
// of the sub-functions that can be related to it.
void desenharArea(QPainter &p, QRect &caixa, const QString &titulo, std::initializer_list<Campo> campos)
{
    // The header and every field row are 24 px high.
    const int alturaLinha = 24;
    QRect cabecalho(caixa.left(), caixa.top(), caixa.width(), alturaLinha);
    p.fillRect(cabecalho, Azul);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setBold(true);
    p.setFont(f);
    p.drawText(cabecalho.adjusted(6, 0, -6, 0), Qt::AlignVCenter | Qt::AlignLeft, titulo);

    // The first field row starts right under the header.
    int y = cabecalho.bottom() + 1;
    for (const Campo &c : campos) {
        const QRect linha(caixa.left(), y, caixa.width(), alturaLinha);
        p.fillRect(linha, c.principal ? Destaque : AzulClaro);
        p.setPen(QPen(Azul, 1));
        p.drawRect(linha.adjusted(0, 0, -1, -1));
        f.setBold(c.principal);
        p.setFont(f);
        p.setPen(Qt::black);
        // Sub-function rows are indented 22 px against 6 px for the main field, so they read as
        // belonging to it.
        const int recuo = c.principal ? 6 : 22;
        // The value cell at the right, as in the form.
        const QRect valor(linha.right() - 78, linha.top() + 4, 72, alturaLinha - 8);
        // The label is cut 12 px short of the value cell so long names do not run into it.
        p.drawText(linha.adjusted(recuo, 0, -(valor.width() + 12), 0), Qt::AlignVCenter | Qt::AlignLeft,
                   QString::fromUtf16(c.texto));
        p.fillRect(valor, Qt::white);
        p.setPen(QPen(Qt::gray, 1));
        p.drawRect(valor);
        p.drawText(valor.adjusted(0, 0, -4, 0), Qt::AlignVCenter | Qt::AlignRight, QStringLiteral("0,00"));
        y += alturaLinha;
    }
    // caixa is a reference, and its new top is what places the next area. Example: a header at top
    // T with 4 fields ends at y = T+24+96 = T+120, so the next area starts at T+134.
    caixa.setTop(y + 14);
}

// A colour swatch and its note.
void desenharLegenda(QPainter &p, int x, int y, int largura, const QColor &cor, const QString &texto)
{
    // The swatch is 18×12 and the note starts 26 px to its right, with 34 px of height for two
    // wrapped lines.
    const QRect amostra(x, y + 2, 18, 12);
    p.fillRect(amostra, cor);
    p.setPen(QPen(Azul, 1));
    p.drawRect(amostra);
    p.setPen(Qt::black);
    p.drawText(QRect(x + 26, y, largura - 26, 34), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, texto);
}

} // namespace

// "\r" marks the line breaks. The text is passed through QtMessages::textoExibido before it is
// shown.
const QString TfrmHelp::TEXTO = QStringLiteral(
    "Relacione a ficha de despesa da subfunção do tipo 36X de acordo com a sua área \rdentro do SIOPE.\r\r"
    "OBS: Caso a ficha não seja relacionada, ela será unificada dentro do campo principal, \rna figura acima, "
    "por exemplo, ficará dentro do campo \rENSINO FUNDAMENTAL - EXCETO FUNDEB.");

QPixmap TfrmHelp::figuraAreasSiope(const QSize &tamanho)
{
    // The pixmap is filled white first, because a new QPixmap's contents are undefined.
    QPixmap figura(tamanho);
    figura.fill(Qt::white);
    QPainter p(&figura);
    p.setRenderHint(QPainter::Antialiasing);
    QFont fonte(QStringLiteral("Tahoma"));
    fonte.setPixelSize(11);
    p.setFont(fonte);

    // The form's title bar.
    const QRect barra(0, 0, tamanho.width(), 30);
    p.fillRect(barra, QColor(0x2E, 0x75, 0xB6));
    QFont titulo = fonte;
    titulo.setBold(true);
    titulo.setPixelSize(13);
    p.setFont(titulo);
    p.setPen(Qt::white);
    p.drawText(barra.adjusted(8, 0, -8, 0), Qt::AlignVCenter | Qt::AlignLeft,
               QStringLiteral("SIOPE - Despesas com Educação"));
    p.setFont(fonte);

    // Only caixa's left, width and top are used later; its height is never read. Traced for a
    // height of 500: top 41, then 63 after the subtitle. The areas end at 197, 307 and 417, and
    // the legends sit at 417 and 453, ending at 487.
    QRect caixa(10, barra.bottom() + 12, tamanho.width() - 20, tamanho.height());
    p.setPen(Qt::black);
    p.drawText(QRect(caixa.left(), caixa.top(), caixa.width(), 16), Qt::AlignLeft | Qt::AlignVCenter,
               QStringLiteral("Despesas Próprias Custeadas com Impostos e Transferências"));
    caixa.setTop(caixa.top() + 22);

    desenharArea(p, caixa, QStringLiteral("Ensino Fundamental"),
                 {{u"ENSINO FUNDAMENTAL - EXCETO FUNDEB", true},
                  {u"Educação de Jovens e Adultos (366)", false},
                  {u"Educação Especial (367)", false},
                  {u"Educação Básica (368)", false}});
    desenharArea(p, caixa, QStringLiteral("Educação Infantil"),
                 {{u"EDUCAÇÃO INFANTIL - EXCETO FUNDEB", true},
                  {u"Creche (365)", false},
                  {u"Pré-Escola (365)", false}});
    desenharArea(p, caixa, QStringLiteral("Demais Despesas"),
                 {{u"OUTRAS DESPESAS - EXCETO FUNDEB", true},
                  {u"Administração Geral (122)", false},
                  {u"Alimentação e Nutrição (306)", false}});

    // The notes: where an unrelated ficha goes, and where a related one.
    desenharLegenda(p, caixa.left(), caixa.top(), caixa.width(), Destaque,
                    QStringLiteral("Campo principal da área: recebe as fichas que não forem relacionadas."));
    // The second note is drawn 36 px below the first, just past its 34 px of text.
    desenharLegenda(p, caixa.left(), caixa.top() + 36, caixa.width(), AzulClaro,
                    QStringLiteral("Campos específicos (subfunções 36X): escolhidos para cada ficha com F2."));
    return figura;
}

TfrmHelp::TfrmHelp(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Ajuda"));
    // Fixed border, system menu only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    // The fixed size matches the width the picture is drawn at, so the image fills the dialog edge
    // to edge.
    setFixedSize(Largura, Altura);
    setStyleSheet(QStringLiteral("TfrmHelp { background: white; }"));

    // Image1 and Label1 are public members named as the form names them.
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(figuraAreasSiope(QSize(Largura, AlturaFigura)));
    Label1 = new QLabel(desktop::QtMessages::textoExibido(TEXTO), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setWordWrap(true);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Tahoma, or the metric-compatible sans serif where there is none.
    QFont tahoma(QStringLiteral("Tahoma"));
    // setFamilies gives a fallback list, so Liberation Sans is used where Tahoma is not installed.
    tahoma.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("Liberation Sans")});
    tahoma.setPointSize(8);
    Label1->setFont(tahoma);
    Label1->setStyleSheet(QStringLiteral("color: black;"));

    auto *layout = new QVBoxLayout(this);
    // There is no margin on the left, top or right, so the 438 px picture touches the dialog's
    // edges. The text gets its own side margins below.
    layout->setContentsMargins(0, 0, 0, 6);
    layout->setSpacing(4);
    layout->addWidget(Image1);
    // Stretch 1 gives the label whatever height the picture leaves.
    layout->addWidget(Label1, 1);
    Label1->setContentsMargins(8, 0, 8, 0);
}

void TfrmHelp::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // With no primary screen the dialog stays where the system put it. Centring uses the frame
    // geometry, so the title bar is counted.
    if (const QScreen *tela = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(tela->availableGeometry().center());
        move(r.topLeft());
    }
}
