#include "generation/GeracaoBimestral.h"

#include "config/Locais.h"
#include "config/TravaInstalacao.h"
#include "data/BaseDados.h"
#include "generation/ValoresLidos.h"
#include "generation/ConfiguracaoSiope.h"
#include "generation/ConjuntosImportacao.h"
#include "generation/DestinoSaida.h"
#include "generation/HistoricoGeracoes.h"
#include "generation/ListaCodigos.h"
#include "generation/ParteDespesa.h"
#include "generation/ParteReceita.h"
#include "generation/Periodo.h"
#include "generation/RastroComandos.h"
#include "platform/dataset/DataError.h"
#include "platform/dataset/DataPacket.h"
#include "platform/os/Cancellation.h"
#include "platform/os/FileWrite.h"
#include "platform/os/PendingFiles.h"
#include "platform/os/StopSignals.h"
#include "platform/ui/Ports.h"
#include "platform/ui/WaitScope.h"
#include "reports/DadosRelatorios.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>

#include <exception>
#include <utility>

namespace geracao {

namespace {

const QString ARQUIVO_NAO_GRAVADO = QStringLiteral(
    "Não foi possivel inserir registro no arquivo de importação \"SIOPE\".\r\nSe o aplicativo do "
    "\"SIOPE\" estiver em execução feche-o e tente novamente!");

const QString LISTA_NAO_ENCONTRADA =
    QStringLiteral("Arquivo de Parametro Não Encontrado!") + QStringLiteral("\r\n")
    + QStringLiteral("Faça uma Atualização do Módulo \"Arquivos Auxiliares (Tabdef)\"");

// A write that failed (full disk): nothing of this run was put in place.
QString naoGravou(const QString &arquivo, const QString &motivo)
{
    return QStringLiteral("Não foi possível gravar o arquivo \"") + QDir::toNativeSeparators(arquivo)
           + QStringLiteral("\": ") + motivo
           + QStringLiteral("\rA geração foi interrompida; os arquivos anteriores foram mantidos.");
}

// The folder part of a path: up to and including the last separator.
QString pastaDoCaminho(const QString &caminho)
{
    const int barra = std::max(caminho.lastIndexOf(QLatin1Char('/')),
                               caminho.lastIndexOf(QLatin1Char('\\')));
    return barra < 0 ? QString() : caminho.left(barra + 1);
}

QString pastaLocal(const QString &codigo)
{
    return config::caminhoArquivo(config::CaminhoBase(codigo));
}

// The run stopped because the user cancelled it.
class Cancelamento : public std::exception
{
public:
    const char *what() const noexcept override { return "generation cancelled"; }
};

// Resets the busy flag and the gauges however the run ends.
class FimDaExecucao
{
public:
    FimDaExecucao(std::atomic<bool> &emExecucao, std::function<void()> reset)
        : m_emExecucao(emExecucao), m_reset(std::move(reset))
    {
        m_emExecucao = true;
    }
    ~FimDaExecucao()
    {
        m_emExecucao = false;
        try {
            m_reset();
        } catch (...) {
            // The reset only touches the display; the run's own error matters.
        }
    }

private:
    std::atomic<bool> &m_emExecucao;
    std::function<void()> m_reset;
};

} // namespace

GeracaoBimestral::GeracaoBimestral(Tdm &dm, Acompanhamento &acompanhamento)
    : m_dm(dm), m_acompanhamento(acompanhamento)
{
}

GeracaoBimestral::~GeracaoBimestral() = default;

void GeracaoBimestral::definirParteDespesa(std::unique_ptr<ParteDespesa> parte)
{
    m_despesa = std::move(parte);
}

GeracaoBimestral::Resultado GeracaoBimestral::btnGeraArqClick(const Escolhas &escolhas)
{
    const Resultado resultado = gerar(escolhas);
    if (resultado != Resultado::EmExecucao && resultado != Resultado::Cancelada)
        abrirCorrecao();
    return resultado;
}

void GeracaoBimestral::abrirCorrecao()
{
    if (!m_ctx || !m_ctx->correcao)
        return;
    const ContextoGeracao::Correcao correcao = *std::exchange(m_ctx->correcao, std::nullopt);
    if (ui::WindowPort *janelas = ui::ports().windows)
        janelas->openModalAt(correcao.janela, correcao.lugar);
}

GeracaoBimestral::Resultado GeracaoBimestral::gerar(const Escolhas &escolhas)
{
    if (m_emExecucao)
        return Resultado::EmExecucao;
    ui::MessagePort *mensagens = ui::ports().messages;
    Q_ASSERT(mensagens);
    m_ctx = std::make_unique<ContextoGeracao>(m_dm, m_acompanhamento, *mensagens);
    m_ctx->escolhas = escolhas;

    const QString arquivoRastro = RastroComandos::caminho(escolhas.rastro);
    RastroComandos rastro(arquivoRastro);
    if (!rastro.erro().isEmpty()) {
        mensagens->warn(naoGravou(arquivoRastro, rastro.erro()));
        return Resultado::Interrompido;
    }
    // A trace stopped in the middle of the run (a full disk) is said at the
    // end: the run went on without it.
    const auto rastroIncompleto = qScopeGuard([&] {
        if (!rastro.erro().isEmpty() && std::uncaught_exceptions() == 0)
            mensagens->warn(QStringLiteral("O rastro dos comandos em \"") + QDir::toNativeSeparators(arquivoRastro)
                            + QStringLiteral("\" ficou incompleto: ") + rastro.erro() + u'.');
    });

    // What the expense part started in the background ends with the run,
    // before the trace file closes.
    FimDaExecucao fim(m_emExecucao, [this] {
        if (m_despesa)
            m_despesa->encerrar();
        resetFinal();
    });
    try {
        executarCancelavel();
    } catch (const Cancelamento &) {
        m_ctx->mensagens.inform(QStringLiteral("Geração cancelada: nada foi gravado."));
        return Resultado::Cancelada;
    } catch (const Parada &) {
        return Resultado::Interrompido;
    } catch (const ArquivoImportacao::Falha &) {
        m_ctx->mensagens.warn(ARQUIVO_NAO_GRAVADO);
        return Resultado::Interrompido;
    } catch (const ArquivoImportacao::CampoInvalido &e) {
        m_ctx->mensagens.warn(e.mensagem());
        return Resultado::Interrompido;
    } catch (const os::WriteError &e) {
        m_ctx->mensagens.warn(naoGravou(e.path(), e.reason()));
        return Resultado::Interrompido;
    } catch (const ds::SaveError &e) {
        m_ctx->mensagens.warn(naoGravou(e.path(), e.reason()));
        return Resultado::Interrompido;
    } catch (const config::ErroTrava &e) {
        m_ctx->mensagens.warn(e.mensagem());
        return Resultado::Interrompido;
    } catch (const ui::Abort &) {
        return Resultado::Interrompido;
    }
    return m_ctx->GEROU_ARQUIVO ? Resultado::Gerado : Resultado::NadaExportado;
}

void GeracaoBimestral::executarCancelavel()
{
    try {
        executar();
    } catch (const ui::ProgramEnd &) {
        throw;
    } catch (...) {
        // The statement the cancel stopped, or the step that saw it.
        if (os::userCancelRequested())
            throw Cancelamento();
        throw;
    }
}

void GeracaoBimestral::executar()
{
    ContextoGeracao &ctx = *m_ctx;
    // 1. Reset.
    ctx.FILTRO_SALARIO_EDUCACAO.clear();
    ctx.GEROU_ARQUIVO = false;
    m_acompanhamento.limparStatus();
    ctx.zerarGauges();
    m_acompanhamento.etapa(QString());
    m_acompanhamento.processarEventos();

    validar();
    const QString pastaDados = pastaLocal(QStringLiteral("D"));
    // The whole run owns the generation's files (another workstation's run
    // would mix its packets with these) and reads the installation beside
    // other readers; what writes to it waits.
    const config::TravaInstalacao trava(pastaDados, config::TravaInstalacao::Modo::Geracao);
    ctx.pastaTabdef = pastaLocal(QStringLiteral("TD"));
    // A run killed while putting its files in place: finished now, before
    // anything reads them.
    os::PendingFiles::recover(arquivoDiario(pastaDados));
    verificarDestino(pastaDados);
    // Nothing of the previous run's files changes until this one succeeds:
    // the packets, the lists and SIOPETAVU.INI are written in a pending
    // folder and the import file under a pending name, all put in place
    // together at the end.
    os::PendingFiles pendentes(arquivoDiario(pastaDados));
    ctx.pastaDados = pendentes.folder(pastaDados, {QStringLiteral("SIOPETAVU.INI")});

    // 7. Period. It depends on the reference alone and is known before the
    // expense checks, which start the sheets' statements.
    ctx.DATA_INICIAL = dataInicial(ctx.ano());
    ctx.DATA_FINAL = dataFinal(ctx.bimestre, ctx.ano());

    // 5. Expense checks and fund-source conditions.
    if (ctx.escolhas.despesas) {
        if (!m_despesa)
            ctx.parar(QStringLiteral("A geração das despesas não está disponível nesta versão. "
                                     "Desmarque \"Exportar Despesas\"."));
        m_despesa->verificarCondicoes(ctx);
    }

    // 8. Infant-education classification, before the reservation below: the
    // window it opens saves in a table the run reads.
    if (m_despesa)
        m_despesa->verificarEducacaoInfantil(ctx);

    // From here on the run reads one state of each database: a save from
    // any workstation waits for the end of the run. The expense sheets'
    // statements start now, on connections of their own, while the run goes
    // on with the other checks and the revenue.
    const std::unique_ptr<fb::ReadReservation> reservaAtual = dados::reservarLeitura(m_dm.Conexao);
    if (ctx.escolhas.despesas) {
        m_despesa->antecipar(ctx);
        m_despesa->verificarElementos(ctx);
    }
    // The 6th bimester reads the next year's database whatever is exported:
    // open now, so that its reading is reserved as well.
    if (ctx.comAnoSeguinte())
        m_dm.ConexaoSeg.ensureOpen();
    const std::unique_ptr<fb::ReadReservation> reservaSeguinte = dados::reservarLeitura(m_dm.ConexaoSeg);
    if (ctx.escolhas.despesas)
        m_despesa->antecipar(ctx); // the next year's database is open now

    // Every value read from the suite's tables that goes into the file
    // follows its rule, or the run stops here, before anything is written.
    verificarValoresLidos(ctx);

    // 6. The choices, for the next time the window opens.
    gravarConfiguracaoSiope(ctx.pastaDados, ctx.escolhas);

    // 9. The revenue code list is needed whatever is exported.
    carregarListaReceita();

    // 10. Overall gauge.
    const bool receitas = ctx.escolhas.receitas, despesas = ctx.escolhas.despesas;
    ctx.maximoTodos(receitas && despesas ? 6 : receitas ? 1 : despesas ? 5 : 0);

    // 11. The import text file.
    ArquivoImportacao arquivo(ctx.escolhas.caminho, pendentes.file(ctx.escolhas.caminho));
    ctx.arquivo = &arquivo;
    arquivo.recriar();

    if (receitas)
        exportarReceitas();
    if (despesas)
        exportarDespesas();

    // 14, 15.
    ctx.arquivo = nullptr;
    ctx.verificarInterrupcao();
    registrarGeracao(pendentes, ctx, pastaDados); // identification and history, put in place with the rest
    if (m_antesDeConfirmar)
        m_antesDeConfirmar(pendentes, ctx);
    ctx.verificarInterrupcao();
    // The point of no return: a cancel asked until now stops the run with
    // nothing changed; one asked from now on is not heeded.
    if (os::closeCancel())
        throw Cancelamento();
    pendentes.commit();
    ctx.pastaDados = pastaDados;
    if (!ctx.foraDoArquivo.isEmpty())
        ctx.mensagens.warn(avisoForaDoArquivo(ctx.foraDoArquivo));
    ctx.mensagens.inform(ctx.GEROU_ARQUIVO ? QStringLiteral("Arquivos Gerados Com Sucesso!")
                                           : QStringLiteral("Nenhum Arquivo para Ser Exportado....!"));
    if (ctx.escolhas.imprimir)
        imprimirRelatorios();
}

QString GeracaoBimestral::arquivoDiario(const QString &pastaDados)
{
    return QDir(pastaDados).filePath(QStringLiteral(".pending.journal"));
}

namespace {

void concluirNaPasta(const QString &pastaDados)
{
    const QString diario = GeracaoBimestral::arquivoDiario(pastaDados);
    const QFileInfo preparados(QDir::cleanPath(os::PendingFiles::stagingFolder(pastaDados)));
    if (QFileInfo::exists(diario) || preparados.exists() || preparados.isSymLink()) {
        try {
            const config::TravaInstalacao trava(pastaDados, config::TravaInstalacao::Modo::Geracao);
            os::PendingFiles::recover(diario);
            // What is still staged is a dead run's that never got to put it
            // in place (or the emptied folder of the one just completed).
            os::PendingFiles::clearFolder(pastaDados);
        } catch (const config::ErroTrava &) {
            // A generation is running: it owns the files, and completes
            // what it finds itself.
        }
    }
    os::removeDeadTemporaries(pastaDados);
}

} // namespace

QString pastaDaUltimaGeracao()
{
    const QString pastaDados = pastaLocal(QStringLiteral("D"));
    concluirNaPasta(pastaDados);
    return pastaDados;
}

void concluirGravacaoInterrompida()
{
    QString pastaDados;
    try {
        const config::SemCriarPastas semCriar;
        pastaDados = pastaLocal(QStringLiteral("D"));
    } catch (const std::exception &) {
        return; // no installation to be found: the command says why
    }
    if (QFileInfo(pastaDados).isDir())
        concluirNaPasta(pastaDados);
}

void GeracaoBimestral::validar()
{
    ContextoGeracao &ctx = *m_ctx;
    ctx.bimestre = bimestreDaReferencia(ctx.escolhas.referencia);
    if (ctx.bimestre == 0) {
        m_acompanhamento.focar(Acompanhamento::Campo::Referencia);
        ctx.parar(QStringLiteral("Escolha o Bimestre de Referência !"));
    }
    if (m_dm.ANO != QLatin1String("2017")) {
        m_acompanhamento.focar(Acompanhamento::Campo::Referencia);
        ctx.parar(QStringLiteral("Não Disponivel para o Exercício ") + m_dm.ANO + QStringLiteral(" !"));
    }
    const QString pasta = pastaDoCaminho(ctx.escolhas.caminho);
    if (pasta.isEmpty() || !QFileInfo(pasta).isDir()) {
        m_acompanhamento.focar(Acompanhamento::Campo::Caminho);
        ctx.parar(QStringLiteral("Escolha um Diretório Válido para Salvar o Arquivo !"));
    }
    // The company reaches the statements only as a number.
    const std::optional<QString> empresa = empresaEscolhida(ctx.escolhas.empresa);
    if (!empresa) {
        m_acompanhamento.focar(Acompanhamento::Campo::Empresa);
        ctx.parar(QStringLiteral("Entidade Contábil inválida: \"") + ctx.escolhas.empresa.trimmed()
                  + QStringLiteral("\".\rInforme somente o número da entidade, ou deixe em branco "
                                   "para todas."));
    }
    ctx.empresa = *empresa;
}

void GeracaoBimestral::verificarDestino(const QString &pastaDados)
{
    const QString motivo = motivoDestinoRecusado(m_ctx->escolhas.caminho,
                                                 arquivosDaInstalacao(pastaDados, m_ctx->pastaTabdef));
    if (motivo.isEmpty())
        return;
    m_acompanhamento.focar(Acompanhamento::Campo::Caminho);
    m_ctx->pararComAviso(motivo);
}

void GeracaoBimestral::carregarListaReceita()
{
    m_listaReceita = std::make_unique<ListaCodigos>(m_dm.QrAux1);
    if (!m_listaReceita->carregar(QDir(m_ctx->pastaTabdef).filePath(ARQ_LISTA_RECEITA))) {
        m_ctx->mensagens.show({QStringLiteral("Atenção"), LISTA_NAO_ENCONTRADA, ui::Icon::Information,
                               {ui::Button::Ok}, ui::Button::Ok, false});
        throw Parada();
    }
}

void GeracaoBimestral::exportarReceitas()
{
    ContextoGeracao &ctx = *m_ctx;
    receita::verificarRelacionamentos(ctx);
    const ui::WaitScope espera;

    receita::CRIA_XML_RECEITA(ctx);
    receita::balanceteExercicio(ctx);
    if (ctx.sextoBimestre())
        receita::balanceteExercicioSeguinte(ctx);
    receita::gerarTexto(ctx, *m_listaReceita);
}

void GeracaoBimestral::exportarDespesas()
{
    ContextoGeracao &ctx = *m_ctx;
    const ui::WaitScope espera;

    ListaCodigos lista(m_dm.QrAux1);
    if (!lista.carregar(QDir(ctx.pastaTabdef).filePath(ARQ_LISTA_DESPESA))) {
        ctx.mensagens.show({QStringLiteral("Atenção"), LISTA_NAO_ENCONTRADA, ui::Icon::Information,
                            {ui::Button::Ok}, ui::Button::Ok, false});
        throw Parada();
    }
    m_despesa->gerar(ctx, lista);
}

void GeracaoBimestral::imprimirRelatorios()
{
    // Both parts were exported: printing checks both boxes.
    const ds::Table receitas = relatorios::IMPRIME_RECEITA(m_ctx->pastaDados);
    const ds::Table despesas = relatorios::IMPRIME_DESPESA(m_ctx->pastaDados);
    if (receitas.rowCount() == 0 && despesas.rowCount() == 0) {
        m_ctx->mensagens.inform(QStringLiteral("Não existe dados a ser impressos!"));
        return;
    }
    m_acompanhamento.imprimirRelatorios(receitas, despesas, m_ctx->ano());
}

void GeracaoBimestral::resetFinal()
{
    m_ctx->zerarGauges();
    m_acompanhamento.etapa(QString());
    m_acompanhamento.processarEventos();
}

} // namespace geracao
