#pragma once

#include <QDialog>
#include <QPixmap>

class QLabel;

// The picker's help: a picture of the SIOPE expense areas and how an
// unrelated ficha is summed into its area's main field. Fixed border,
// system menu only, centred on the screen, client area 438 × 638.
class TfrmHelp : public QDialog
{
    Q_OBJECT

public:
    explicit TfrmHelp(QWidget *parent = nullptr);

    static const QString TEXTO;

    // The picture, drawn by the program: one area of the SIOPE expense
    // form with its main field and the specific fields of 36X.
    static QPixmap figuraAreasSiope(const QSize &tamanho);

    QLabel *Image1;
    QLabel *Label1;

protected:
    void showEvent(QShowEvent *event) override;
};
