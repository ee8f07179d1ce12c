#pragma once

#include "generation/ContextoGeracao.h"

#include <atomic>
#include <functional>
#include <memory>

class Tdm;

namespace os {
class PendingFiles;
}

namespace geracao {

class ParteDespesa;
class ListaCodigos;

// One generation run of the SIOPE import file for a bimester, without any
// window: the window's "Gerar Arquivos", the command line and the tests
// all run it and watch it through Acompanhamento.
class GeracaoBimestral
{
public:
    enum class Resultado {
        Gerado,        // "Arquivos Gerados Com Sucesso!"
        NadaExportado, // "Nenhum Arquivo para Ser Exportado....!"
        Interrompido,  // a validation or check stopped the run after its message
        EmExecucao,    // refused: a run is already going on
        Cancelada,     // the user cancelled it: "Geração cancelada: nada foi gravado."
    };

    GeracaoBimestral(Tdm &dm, Acompanhamento &acompanhamento);
    ~GeracaoBimestral();

    // The expense part; without one, a run that exports expenses stops
    // with a notice.
    void definirParteDespesa(std::unique_ptr<ParteDespesa> parte);

    // btnGeraArqClick. Database and file errors propagate after the final
    // reset, for the application's error handler. A run the user cancelled
    // (os::requestCancel) stops at its next step or statement, before its
    // point of no return, with nothing written; whatever that stop raised
    // is its cancel, said once. A run stopped by a check
    // opens the window that fixes it (through the window port, from
    // whatever thread calls this) only after it has ended, so that the
    // window saves; the accountant then runs again.
    Resultado btnGeraArqClick(const Escolhas &escolhas);
    // Read from any thread (the window asks while the run works apart).
    bool emExecucao() const { return m_emExecucao; }

    // Called when the run's files are written and before they are put in
    // place, with the run's pending files (ctx.pastaDados is still the
    // pending data folder): what it adds there becomes visible together
    // with them, or not at all (the reports of "gerar --pdf").
    using AntesDeConfirmar = std::function<void(os::PendingFiles &, const ContextoGeracao &)>;
    void antesDeConfirmar(AntesDeConfirmar acao) { m_antesDeConfirmar = std::move(acao); }

    // The run's journal in the data folder: the renames of a commit, for
    // the next run to finish what a killed one left.
    static QString arquivoDiario(const QString &pastaDados);

    // The run variables of the last run.
    const ContextoGeracao &contexto() const { return *m_ctx; }

private:
    Resultado gerar(const Escolhas &escolhas);
    void abrirCorrecao();
    void executarCancelavel();
    void executar();
    void validar();
    void verificarDestino(const QString &pastaDados);
    void carregarListaReceita();
    void exportarReceitas();
    void exportarDespesas();
    void imprimirRelatorios();
    void resetFinal();

    Tdm &m_dm;
    Acompanhamento &m_acompanhamento;
    std::unique_ptr<ContextoGeracao> m_ctx;
    std::unique_ptr<ParteDespesa> m_despesa;
    std::unique_ptr<ListaCodigos> m_listaReceita;
    std::atomic<bool> m_emExecucao = false;
    AntesDeConfirmar m_antesDeConfirmar;
};

// The year's data folder as the last run left it, for what reads a run's
// files (reports, history, comparison): the putting in place of a run
// killed in the middle of it is completed first, unless a generation is
// running now (that one owns the files). Throws os::WriteError.
QString pastaDaUltimaGeracao();

// What killed writers left in the year's data folder, put right before a
// command does anything else, even one it then refuses: a run's putting in
// place completed (so the new import file never stays beside the old
// packets) and dead writers' temporary files removed. Nothing when the
// installation cannot be found (the command itself says why). Throws
// os::WriteError.
void concluirGravacaoInterrompida();

} // namespace geracao
