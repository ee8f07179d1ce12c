#pragma once

#include <QDialog>
#include <QList>
#include <QStringList>

class QLabel;
class QListWidget;
class QPushButton;
class QVBoxLayout;

namespace parametros {
struct RecursoEmDobro;
}

namespace desktop {

// What the two parameter dialogs with a check list share: a title panel,
// the list of items to tick and the bottom bar with "&Salvar" (default) and
// "&Cancela" (Esc). The dialog places its own labels around the list.
class DialogoDeMarcas : public QDialog
{
    Q_OBJECT

public:
    // Fills the list (cleared first): one item per text, ticked as given.
    void preencher(const QStringList &textos, const QList<bool> &marcados);
    // Whether each item is ticked, in list order.
    QList<bool> marcados() const;
    void desmarcarTodos();

    // Loads the list from the database; runs each time the dialog shows.
    virtual void FormShow() = 0;

    QListWidget *lista;
    QPushButton *btnSalvar;
    QPushButton *btnCancela;

protected:
    DialogoDeMarcas(const QString &titulo, QWidget *parent);
    // The column under the title panel, above the bottom bar.
    QVBoxLayout *corpo() const { return m_corpo; }
    QLabel *rotulo(const QString &texto, bool destaque = false);
    // Runs "&Salvar"'s action; the dialog closes with OK when it returns.
    virtual void salvar() = 0;
    void showEvent(QShowEvent *event) override;

private:
    QVBoxLayout *m_corpo;
};

// After a save: the warning (not blocking) about own fund sources whose
// fichas are in a chosen linked group, when there are any.
void avisarRecursosEmDobro(const QList<parametros::RecursoEmDobro> &emDobro);

} // namespace desktop
