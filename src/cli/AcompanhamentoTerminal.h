#pragma once

#include "generation/Acompanhamento.h"

#include <QTextStream>

// Shows a run on the terminal: each status row when it completes, and the
// step and overall gauges as a progress line that rewrites itself (plain
// lines when the output is not a terminal).
class AcompanhamentoTerminal : public geracao::Acompanhamento
{
public:
    AcompanhamentoTerminal(QTextStream &out, bool terminal);

    void linhaIniciada(const QString &arquivo) override;
    void linhaSemInformacao() override;
    void linhaConcluida(int quantasLinhas, const QDate &data, int erros) override;
    void limparStatus() override;
    void etapa(const QString &texto) override;
    void gaugeParte(int valor, int maximo) override;
    void gaugeTodos(int valor, int maximo) override;
    void mostrarNaoImportadas(const ds::Table &lista, const QStringList &titulos) override;
    void imprimirRelatorios(const ds::Table &receitas, const ds::Table &despesas,
                            const QString &ano) override;

private:
    void desenharProgresso();
    void apagarProgresso();

    QTextStream &m_out;
    bool m_terminal;
    QString m_linha;
    int m_parte = 0, m_maxParte = 0, m_todos = 0, m_maxTodos = 0;
    bool m_progressoVisivel = false;
};
