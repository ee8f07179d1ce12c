#pragma once

#include "generation/Acompanhamento.h"

#include <QList>
#include <functional>

// Records what a run shows: the status rows, the gauges' last values and
// the lists it offered. `aoIniciar` lets a test act when a step starts.
class AcompanhamentoGravado : public geracao::Acompanhamento
{
public:
    struct Linha
    {
        QString arquivo;
        geracao::Condicao condicao = geracao::Condicao::SendoPreenchido;
        // Stays -1 until linhaConcluida records how many were generated.
        int quantas = -1;
    };

    QList<Linha> linhas;
    QList<int> maximosTodos;
    int todos = 0, maximoTodos = 0, parte = 0, maximoParte = 0;
    QList<Campo> focos;
    QList<ds::Table> listasMostradas;
    QList<QStringList> titulosMostrados;
    int impressoes = 0;
    std::function<void(const QString &)> aoIniciar;

    void linhaIniciada(const QString &arquivo) override
    {
        linhas.append({arquivo});
        if (aoIniciar)
            aoIniciar(arquivo);
    }
    void linhaSemInformacao() override { linhas.last().condicao = geracao::Condicao::NenhumaInformacao; }
    void linhaConcluida(int quantas, const QDate &, int) override
    {
        linhas.last().condicao = geracao::Condicao::Gerado;
        linhas.last().quantas = quantas;
    }
    void limparStatus() override { linhas.clear(); }
    void etapa(const QString &) override {}
    void gaugeParte(int valor, int maximo) override
    {
        parte = valor;
        maximoParte = maximo;
    }
    void gaugeTodos(int valor, int maximo) override
    {
        todos = valor;
        // A maximum is appended only when it differs from the last one, so maxima 5, 5, 8 give [5,
        // 8]; since maximoTodos starts at 0, a first maximum of 0 is never appended.
        if (maximo != maximoTodos)
            maximosTodos.append(maximo);
        maximoTodos = maximo;
    }
    void focar(Campo campo) override { focos.append(campo); }
    void mostrarNaoImportadas(const ds::Table &lista, const QStringList &titulos) override
    {
        listasMostradas.append(lista);
        titulosMostrados.append(titulos);
    }
    // Only the number of print requests is kept; the tables and text are dropped.
    void imprimirRelatorios(const ds::Table &, const ds::Table &, const QString &) override { ++impressoes; }

    QStringList titulos() const
    {
        QStringList t;
        for (const Linha &l : linhas)
            t << l.arquivo;
        return t;
    }
};
