#pragma once

#include "platform/dataset/Table.h"

#include <QDate>
#include <QString>
#include <QStringList>

namespace geracao {

// The states of a status row, as its images show them.
enum class Condicao { Gerado = 1, SendoPreenchido = 2, NenhumaInformacao = 3 };

// What a run reports while it works. The window, the command line and the
// tests all watch a run through this interface.
class Acompanhamento
{
public:
    virtual ~Acompanhamento() = default;

    // The status list (ESCREVE_ESTATUS).
    virtual void linhaIniciada(const QString &arquivo) = 0;                   // "2"
    virtual void linhaSemInformacao() = 0;                                     // "3"
    virtual void linhaConcluida(int quantasLinhas, const QDate &data, int erros) = 0; // "1"
    virtual void limparStatus() = 0;

    virtual void etapa(const QString &texto) = 0; // lblStatus
    virtual void gaugeParte(int valor, int maximo) = 0;
    virtual void gaugeTodos(int valor, int maximo) = 0;

    // Lets the window repaint between rows.
    virtual void processarEventos() {}

    enum class Campo { Referencia, Caminho, Empresa };
    virtual void focar(Campo) {}

    // The user asked to see a not-importable list; `titulos` are the value
    // captions of the report.
    virtual void mostrarNaoImportadas(const ds::Table &lista, const QStringList &titulos) = 0;
    // "Imprimir Relatórios": the import dataset files of the run, to be shown
    // as the printed revenue and expense reports.
    virtual void imprimirRelatorios(const ds::Table &receitas, const ds::Table &despesas,
                                    const QString &ano) = 0;
};

// Follows nothing: a run that nobody watches (the check-only run, benchmarks).
class SemAcompanhamento : public Acompanhamento
{
  public:
    void linhaIniciada(const QString &) override {}
    void linhaSemInformacao() override {}
    void linhaConcluida(int, const QDate &, int) override {}
    void limparStatus() override {}
    void etapa(const QString &) override {}
    void gaugeParte(int, int) override {}
    void gaugeTodos(int, int) override {}
    void mostrarNaoImportadas(const ds::Table &, const QStringList &) override {}
    void imprimirRelatorios(const ds::Table &, const ds::Table &, const QString &) override {}
};

} // namespace geracao
