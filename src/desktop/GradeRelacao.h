#pragma once

#include "desktop/ModeloTabela.h"

#include <QColor>
#include <QHash>
#include <functional>
#include <optional>

class QLabel;
class QTableView;

namespace desktop {

// The colours of the relationship grids: rows alternate #DFDFCE (the
// first, third, ...) and #F9F9F7, the current row is #FFB164 and bold.
namespace coresGrade {
inline const QColor LinhaImpar = QColor(0xDF, 0xDF, 0xCE);
inline const QColor LinhaPar = QColor(0xF9, 0xF9, 0xF7);
inline const QColor LinhaAtual = QColor(0xFF, 0xB1, 0x64);
inline const QColor SemRelacao = QColor(0xFF, 0x80, 0x80);
} // namespace coresGrade

// A grid model over an in-memory table drawn as the relationship windows
// draw their grids. A cell may have a colour of its own (`realce`), which
// wins over the others; with `primeiraColunaForaDaAtual` the first column
// of the current row keeps its row colour (only the font turns bold).
class ModeloGradeRelacao : public ModeloTabela
{
    Q_OBJECT

public:
    using Realce = std::function<std::optional<QColor>(int linha, int coluna)>;

    ModeloGradeRelacao(const ds::Table &tabela, QList<Coluna> colunas, QObject *parent = nullptr);

    void definirLinhaAtual(int linha);
    int linhaAtual() const { return m_atual; }
    void definirRealce(Realce realce) { m_realce = std::move(realce); }
    void definirPrimeiraColunaForaDaAtual(bool fora) { m_primeiraFora = fora; }
    void definirTitulo(int coluna, const QString &titulo);
    QString campo(int coluna) const;

    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The background of a cell (row `linha` counted from 0).
    QColor fundo(int linha, int coluna) const;

private:
    QList<Coluna> m_colunas;
    QHash<int, QString> m_titulos;
    Realce m_realce;
    int m_atual = -1;
    bool m_primeiraFora = false;
};

// The green title band of the relationship windows.
QLabel *faixaDeTitulo(const QString &texto, const QString &nome, int altura, int pixelsFonte, QWidget *pai);

// A grid as the relationship windows use it: read only, one whole row
// current at a time, drawn only in the model's colours.
void prepararGrade(QTableView *grade, ModeloGradeRelacao *modelo);

} // namespace desktop
