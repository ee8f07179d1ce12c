#pragma once

#include "platform/ui/Ports.h"

#include <QList>
#include <QString>
#include <optional>

namespace geracao
{

// The kinds of problem that keep a run from going through or leave amounts
// out of the import file, in the order a run meets them.
enum class TipoPendencia {
    Configuracao,           // settings: databases, code lists, fiscal year
    Subfuncoes366,          // education fichas of 366-368 without SIOPE field
    RecursosProprios,       // no own-resource fund source chosen
    RecursosVinculados,     // no linked-resource group chosen
    RecursosEmDobro,        // own fund source in a chosen linked group: counted twice (a warning)
    ElementosDespesa,       // expense classifications without SIOPE code
    EducacaoInfantil,       // infant-education fichas neither crèche nor pre-school
    EducacaoInfantilSeguinte, // the same in the next year's database (6th bimester)
    Receitas,               // revenue fichas without SIOPE code
    Deducoes,               // revenue deductions without SIOPE code
    ReceitasNaoImportaveis, // related revenue codes SIOPE will not import
    DespesasNaoImportaveis, // related expense codes SIOPE will not import
    ValoresInvalidos,       // values of the suite's tables that cannot go into the file
    CamposNaoOferecidos,    // stored SIOPE fields the field picker would not offer the ficha (a warning)
    FichasForaDoArquivo,    // education fichas a sheet selects but puts on no line (a warning)
    VerificacoesEnvio,      // SIOPE's consistency checks on the latest kept run (a warning)
};

// One problem: what it is about and where.
struct Pendencia {
    TipoPendencia tipo = TipoPendencia::Configuracao;
    QString exercicio; // the fiscal year whose database holds it
    QString codigo;
    QString descricao;
    QString ficha;
    QString detalhe; // amounts left out, the reason...
    bool anoSeguinte = false; // in the following year's database
    QString tabela;  // the suite's table holding a value that breaks its rule
    QString valor;   // that value
    // The fix command would change other rows than this one (a code that
    // begins others): it is printed without --gravar, to be previewed.
    bool outrasLinhas = false;
    // The fixes of a warning about a SIOPE code: one command per row
    // related to it (comandoRelacionar), run one after the other.
    QStringList comandos;
};

// False for the warnings: codes SIOPE will not import leave amounts out of
// the import file, but the run goes through; everything else stops it.
bool impedeGeracao(TipoPendencia tipo);
// Whether any of them stops a run.
bool algumaImpede(const QList<Pendencia> &pendencias);
// The check-only run's summary: "a geração pode ser feita" when nothing
// stops it (warnings counted), else how many problems stop it.
QString resumoPendencias(const QList<Pendencia> &pendencias);

// What a run says when it ends with education fichas left out of the file
// (TipoPendencia::FichasForaDoArquivo): each ficha with its amounts (the
// first twenty, and how many more), and how to bring them in.
QString avisoForaDoArquivo(const QList<Pendencia> &foraDoArquivo);

// Where a kind of problem is fixed.
struct Correcao {
    QString grupo;                       // the group's title in the list
    QString menu;                        // "Menu" → "entry" of the desktop module
    QString comando;                     // the command that fixes it from a terminal
    std::optional<ui::FixWindow> janela; // the window a double-click opens

    // "Corrija no menu ... ou com: ..."
    QString texto() const;
    // The same for a window: only the menu entry.
    QString textoNoMenu() const;
};
Correcao correcaoDe(TipoPendencia tipo);
// "Menu" → "entry" of the desktop module that opens `janela`.
QString entradaDeMenu(ui::FixWindow janela);
// The command that fixes this very problem, its ficha, code and year filled
// in; what the user chooses is left as CONTA or ID. Several commands are
// joined by " && ".
QString comandoPara(const Pendencia &pendencia);
// "siope-gerador relacionar --tipo TIPO [--exercicio seguinte] LINHA --conta
// CONTA --gravar", without --gravar when it would change other rows too
// (its preview lists them).
QString comandoRelacionar(const char *tipo, bool anoSeguinte, const QString &linha, bool outrasLinhas);
// Where the window that fixes it opens: the problem's year and row.
ui::FixPlace lugarDe(const Pendencia &pendencia);
// Every kind, in the order of the list.
QList<TipoPendencia> tiposPendencia();

// A failed check: its message and icon (as a run shows them before it
// stops), the window that fixes it and what it found.
struct Falha {
    TipoPendencia tipo;
    QString mensagem;
    ui::Icon icone = ui::Icon::Warning;
    std::optional<ui::FixWindow> janela;
    QList<Pendencia> itens; // the window opens on the first one's year and row
};

} // namespace geracao
