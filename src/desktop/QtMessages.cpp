#include "desktop/QtMessages.h"

#include "desktop/AguardeVista.h"
#include "desktop/FocoDeVolta.h"
#include "desktop/NaThreadDasJanelas.h"
#include "desktop/CursorNormal.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

namespace desktop {

namespace {

QMessageBox::Icon icone(ui::Icon icon)
{
    switch (icon) {
    case ui::Icon::Information:
        return QMessageBox::Information;
    case ui::Icon::Warning:
        return QMessageBox::Warning;
    case ui::Icon::Error:
        return QMessageBox::Critical;
    case ui::Icon::Question:
        return QMessageBox::Question;
    case ui::Icon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButton botao(ui::Button b)
{
    switch (b) {
    case ui::Button::Ok:
        return QMessageBox::Ok;
    case ui::Button::Yes:
        return QMessageBox::Yes;
    case ui::Button::No:
        return QMessageBox::No;
    case ui::Button::Cancel:
        return QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

// The button Esc answers: Cancel, else No, else the only button.
QMessageBox::StandardButton botaoEsc(const QList<ui::Button> &botoes)
{
    if (botoes.contains(ui::Button::Cancel))
        return QMessageBox::Cancel;
    if (botoes.contains(ui::Button::No))
        return QMessageBox::No;
    return botoes.size() == 1 ? botao(botoes.first()) : QMessageBox::NoButton;
}

} // namespace

QString QtMessages::textoExibido(const QString &texto)
{
    QString t = texto;
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    t.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return t;
}

namespace {

// A box during a long operation gets the ordinary pointer back; the
// keyboard goes back where it was when the box closes.
int executar(QMessageBox &caixa)
{
    const CursorNormal cursor;
    const FocoDeVolta foco;
    return caixa.exec();
}

// A box sits on the window being worked on: the modal dialog open (a box
// on the main window behind it would hide it), else the active window,
// else the main window. The waiting window steps aside for a box and owns
// none.
QWidget *donoDaCaixa(QWidget *principal)
{
    for (QWidget *w : {QApplication::activeModalWidget(), QApplication::activeWindow()})
        if (w && w != TfrmAguardeVista::frmAguardeVista() && w->isVisible())
            return w;
    return principal;
}

} // namespace

int QtMessages::choose(const ui::Choice &choice)
{
    return naThreadDasJanelas([&] { return escolher(choice); });
}

int QtMessages::escolher(const ui::Choice &choice)
{
    QMessageBox caixa(icone(choice.icon), choice.caption, textoExibido(choice.text), QMessageBox::NoButton,
                      donoDaCaixa(m_dono.data()));
    caixa.setTextFormat(Qt::PlainText);
    QList<QAbstractButton *> botoes;
    for (const QString &opcao : choice.options)
        botoes.append(caixa.addButton(opcao, QMessageBox::ActionRole));
    if (choice.defaultOption >= 0 && choice.defaultOption < botoes.size())
        caixa.setDefaultButton(qobject_cast<QPushButton *>(botoes.at(choice.defaultOption)));
    if (choice.cancelOption >= 0 && choice.cancelOption < botoes.size())
        caixa.setEscapeButton(botoes.at(choice.cancelOption));
    executar(caixa);
    const int i = int(botoes.indexOf(caixa.clickedButton()));
    return i >= 0 ? i : choice.cancelOption;
}

ui::Button QtMessages::show(const ui::MessageBox &box)
{
    return naThreadDasJanelas([&] { return mostrar(box); });
}

ui::Button QtMessages::mostrar(const ui::MessageBox &box)
{
    QWidget *dono = box.ownedByWindow ? donoDaCaixa(m_dono.data()) : nullptr;
    QMessageBox caixa(icone(box.icon), box.caption, textoExibido(box.text), QMessageBox::NoButton, dono);
    caixa.setTextFormat(Qt::PlainText);
    const QList<ui::Button> botoes = box.buttons.isEmpty() ? QList<ui::Button>{ui::Button::Ok} : box.buttons;
    for (ui::Button b : botoes)
        caixa.addButton(botao(b));
    caixa.setDefaultButton(botao(botoes.contains(box.defaultButton) ? box.defaultButton : botoes.first()));
    if (const QMessageBox::StandardButton esc = botaoEsc(botoes); esc != QMessageBox::NoButton)
        caixa.setEscapeButton(esc);

    const int resposta = executar(caixa);
    switch (resposta) {
    case QMessageBox::Yes:
        return ui::Button::Yes;
    case QMessageBox::No:
        return ui::Button::No;
    case QMessageBox::Cancel:
        return ui::Button::Cancel;
    case QMessageBox::Ok:
        return ui::Button::Ok;
    default:
        // Closed without a button (window manager): as Esc would answer.
        return botoes.contains(ui::Button::No) ? ui::Button::No
               : botoes.contains(ui::Button::Cancel) ? ui::Button::Cancel
                                                      : botoes.first();
    }
}

} // namespace desktop
