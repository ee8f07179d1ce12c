#pragma once

#include "generation/Pendencia.h"

#include <QDialog>
#include <functional>

class QKeyEvent;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

// "Verificar Pendências": the problems of the check-only run, grouped by
// kind, each group with the menu entry that fixes it. A double-click (or
// Enter) opens the window that fixes the problem (through the window
// port) and the list is checked again when it closes.
class TfrmPendencias : public QDialog
{
    Q_OBJECT

  public:
    using Verificar = std::function<QList<geracao::Pendencia>()>;
    explicit TfrmPendencias(Verificar verificar, QWidget *parent = nullptr);

    // Runs the check-only run again and shows what it found.
    void atualizar();
    // A double-click on a group or on one of its problems.
    void corrigir(QTreeWidgetItem *item);

    QLabel *lblResumo;
    QTreeWidget *lstPendencias;
    // The current line in full, whatever its columns show: followed by the
    // keyboard, unlike a tooltip.
    QLabel *lblDetalhe;

  protected:
    // Enter on a problem opens its window, as a double-click does.
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void mostrarDetalhe(const QTreeWidgetItem *item);

    Verificar m_verificar;
};
