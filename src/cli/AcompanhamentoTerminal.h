#pragma once

#include "generation/Acompanhamento.h"
#include "platform/ui/Ports.h"

#include <QTextStream>

// Shows a run on the terminal: each status row when it completes, and the
// running step's name with the step and overall gauges as a progress line
// that rewrites itself (plain lines when the output is not a terminal).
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

    // Clears the progress line so that what follows starts a line of its
    // own; nothing is drawn again until the next step starts.
    void encerrarLinha();

private:
    void desenharProgresso();
    void apagarProgresso();

    QTextStream &m_out;
    bool m_terminal;
    QString m_linha;
    QString m_etapa;
    int m_parte = 0, m_maxParte = 0, m_todos = 0, m_maxTodos = 0;
    bool m_progressoVisivel = false;
};

// The boxes of a run on the terminal: each starts on a line of its own.
class CaixasTerminal : public ui::MessagePort
{
public:
    CaixasTerminal(ui::MessagePort &caixas, AcompanhamentoTerminal &acompanhamento);
    ui::Button show(const ui::MessageBox &box) override;

private:
    ui::MessagePort &m_caixas;
    AcompanhamentoTerminal &m_acompanhamento;
};
