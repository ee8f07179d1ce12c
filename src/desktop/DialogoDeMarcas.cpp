/*
 * Builds the shared check-list dialog and handles its list. The dialog has a title panel, a body
 * column that subclasses fill through corpo() and rotulo(), and the Salvar/Cancela bar. showEvent
 * calls the subclass's FormShow to load the data. preencher and marcados move tick states in and
 * out by list position, and Salvar runs salvar() before closing.
 */
#include "desktop/DialogoDeMarcas.h"

#include "desktop/Eventos.h"
#include "parameters/RecursosEmDobro.h"
#include "platform/ui/Ports.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace desktop {

DialogoDeMarcas::DialogoDeMarcas(const QString &titulo, QWidget *parent) : QDialog(parent)
{
    auto *painel = new QLabel(titulo, this);
    painel->setObjectName(QStringLiteral("pTitulo"));
    painel->setAlignment(Qt::AlignCenter);
    painel->setMinimumHeight(36);
    painel->setStyleSheet(QStringLiteral(
        "#pTitulo { color: white; font-size: 14px; font-weight: bold;"
        " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #1f5c33, stop:1 #c0dcc0); }"));

    lista = new QListWidget(this);
    lista->setObjectName(QStringLiteral("lista"));

    btnSalvar = new QPushButton(QStringLiteral("&Salvar"), this);
    btnSalvar->setObjectName(QStringLiteral("btnSalvar"));
    btnSalvar->setDefault(true);
    // salvar and accept run in one guarded action. If salvar throws, accept is never reached and
    // the dialog stays open with the ticks as they are.
    connect(btnSalvar, &QPushButton::clicked, this, [this] {
        tratarEvento(btnSalvar, [this] {
            salvar();
            accept();
        });
    });
    btnCancela = new QPushButton(QStringLiteral("&Cancela"), this);
    btnCancela->setObjectName(QStringLiteral("btnCancela"));
    connect(btnCancela, &QPushButton::clicked, this, &QDialog::reject); // Esc rejects as well

    auto *barra = new QHBoxLayout;
    barra->addStretch();
    barra->addWidget(btnSalvar);
    barra->addWidget(btnCancela);

    m_corpo = new QVBoxLayout;
    m_corpo->setContentsMargins(10, 6, 10, 6);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 8);
    layout->addWidget(painel);
    // Stretch 1 gives the body, and the list in it, all the extra height when the dialog grows.
    layout->addLayout(m_corpo, 1);
    barra->setContentsMargins(10, 0, 10, 0);
    layout->addLayout(barra);
}

void DialogoDeMarcas::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimized window. Only a
    // show asked for by the program reloads the list, so unsaved ticks are kept on a restore.
    if (!event->spontaneous())
        tratarEvento(this, [this] { FormShow(); });
}

QLabel *DialogoDeMarcas::rotulo(const QString &texto, bool destaque)
{
    // The label is parented to the dialog, which owns and deletes it; the caller still has to
    // place it in corpo() or elsewhere.
    auto *label = new QLabel(texto, this);
    label->setWordWrap(true);
    if (destaque)
        label->setStyleSheet(QStringLiteral("font-weight: bold; color: #24603a;"));
    return label;
}

void DialogoDeMarcas::preencher(const QStringList &textos, const QList<bool> &marcados)
{
    lista->clear();
    for (int i = 0; i < textos.size(); ++i) {
        auto *item = new QListWidgetItem(textos.at(i), lista);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        // value(i) is false past the end of marcados, so a shorter marcados list leaves the
        // remaining items unticked.
        item->setCheckState(marcados.value(i) ? Qt::Checked : Qt::Unchecked);
    }
}

QList<bool> DialogoDeMarcas::marcados() const
{
    QList<bool> marcas;
    for (int i = 0; i < lista->count(); ++i)
        marcas.append(lista->item(i)->checkState() == Qt::Checked);
    return marcas;
}

void DialogoDeMarcas::desmarcarTodos()
{
    for (int i = 0; i < lista->count(); ++i)
        lista->item(i)->setCheckState(Qt::Unchecked);
}

void avisarRecursosEmDobro(const QList<parametros::RecursoEmDobro> &emDobro)
{
    // An empty warning text means there is nothing to say, and no box is shown.
    if (const QString aviso = parametros::avisoRecursosEmDobro(emDobro); !aviso.isEmpty())
        ui::ports().messages->warn(aviso);
}

} // namespace desktop
