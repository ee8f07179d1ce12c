/*
 * Sets up generation tests: the constructor makes a sample installation in a temporary folder,
 * points the program folder at it, installs scripted message boxes and windows, and opens the data
 * module on it. The destructor undoes these in reverse order. gerar builds a new GeracaoBimestral
 * on that data module and the observer for each call, and escolhas fills the choices for one
 * bimester, writing to saida().
 */
#pragma once

#include "AcompanhamentoGravado.h"
#include "config/Locais.h"
#include "data/BaseDados.h"
#include "generation/GeracaoBimestral.h"
#include "generation/ParteDespesaPadrao.h"
#include "generation/Referencias.h"
#include "platform/firebird/Connection.h"
#include "platform/ui/ScriptedMessages.h"
#include "platform/ui/ScriptedWindows.h"
#include "support/Amostra.h"

#include <QDir>
#include <memory>

// A sample installation of its own with the data module open on it,
// scripted boxes and windows, and a run watched by `Observador`.
template <class Observador = AcompanhamentoGravado>
class AmbienteGeracao
{
public:
    explicit AmbienteGeracao(const QString &estado = QStringLiteral("SP"))
    {
        amostra::Opcoes opcoes;
        opcoes.estado = estado;
        dir = testsupport::criarAmostra(pasta, opcoes);
        // The output folder is made up front, because runs write saida() into it.
        QDir().mkpath(saidaDir());
        config::definirPastaPrograma(dir);
        // The current ports are kept so the destructor can put them back.
        anteriores = ui::ports();
        ui::installPorts({&mensagens, &janelas, nullptr});
        dm = std::make_unique<Tdm>();
    }
    ~AmbienteGeracao()
    {
        // The generation is destroyed before the data module, since it was built on *dm.
        geracao.reset();
        dm.reset();
        ui::installPorts(anteriores);
        config::definirPastaPrograma({});
    }

    QString saidaDir() const { return pasta.path() + QStringLiteral("/saida"); }
    QString saida() const { return saidaDir() + QStringLiteral("/siope.csv"); }
    QString pastaDados() const { return config::caminhoArquivo(config::CaminhoBase(QStringLiteral("D"))); }
    QString pastaTabdef() const { return config::caminhoArquivo(config::CaminhoBase(QStringLiteral("TD"))); }

    void sql(const QString &comando) { dm->Conexao.execute(comando); }
    void sqlSeguinte(const QString &comando) { dm->ConexaoSeg.execute(comando); }

    // The choices of a run of the bimester, writing to saida().
    geracao::Escolhas escolhas(int bimestre, bool receitas, bool despesas, const QString &empresa = {}) const
    {
        geracao::Escolhas e;
        // bimestre counts from 1: bimestre 1 takes at(0).
        e.referencia = geracao::itensReferencia().at(bimestre - 1);
        e.caminho = saida();
        e.empresa = empresa;
        e.receitas = receitas;
        e.despesas = despesas;
        return e;
    }

    geracao::GeracaoBimestral::Resultado gerar(const geracao::Escolhas &e)
    {
        // Each call replaces the object from any earlier run, so results of one run never carry
        // into the next.
        geracao = std::make_unique<geracao::GeracaoBimestral>(*dm, acompanhamento);
        geracao->definirParteDespesa(geracao::criarParteDespesa());
        return geracao->btnGeraArqClick(e);
    }

    // Declared first, the temporary folder is destroyed last, after everything that uses its
    // files.
    testsupport::TempFolder pasta;
    QString dir;
    ui::ScriptedMessages mensagens;
    ui::ScriptedWindows janelas;
    ui::Ports anteriores;
    std::unique_ptr<Tdm> dm;
    Observador acompanhamento;
    std::unique_ptr<geracao::GeracaoBimestral> geracao;
};
