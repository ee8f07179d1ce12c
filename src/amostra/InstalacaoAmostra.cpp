#include "amostra/InstalacaoAmostra.h"

#include "amostra/DadosAmostra.h"
#include "amostra/ListasSiope.h"
#include "amostra/PlanoContas.h"
#include "amostra/ScriptSql.h"
#include "config/Locais.h"
#include "platform/dataset/DataError.h"
#include "platform/dataset/DataPacket.h"
#include "platform/firebird/Connection.h"
#include "platform/firebird/EngineError.h"
#include "platform/os/StopSignals.h"
#include "platform/os/Output.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <memory>
#include <mutex>
#include <vector>

namespace amostra {

Erro::Erro(QString mensagem) : m_mensagem(std::move(mensagem)), m_what(m_mensagem.toStdString())
{
}

namespace {

const int kAno = 2017;
const int kDeslocamentoEscala = 10000; // fichas da amostra são menores que isso

QByteArray lerRecurso(const QString &nome)
{
    const QString caminho = pastaDados() + u'/' + nome;
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw Erro(QStringLiteral("Arquivo da amostra não encontrado: ") + caminho);
    return f.readAll();
}

QString lerTexto(const QString &nome)
{
    return QString::fromUtf8(lerRecurso(nome));
}

QString comBarra(const QString &pasta)
{
    return pasta.endsWith(u'/') ? pasta : pasta + u'/';
}

QString pastaAbsoluta(const QString &pasta)
{
    return comBarra(QDir::cleanPath(QFileInfo(pasta).absoluteFilePath()));
}

// In Bahia the prefix 95 is not a deduction, so there the deduction codes
// start with 9710 instead of 9510 (see the state table of the revenue filters).
QString prefixoDeducao(const QString &estado)
{
    return estado == QLatin1String("BA") ? QStringLiteral("9710") : QStringLiteral("9510");
}

fb::ConnectionParams parametros(const QString &arquivo)
{
    fb::ConnectionParams p;
    p.database = arquivo;
    p.user = config::usuarioBanco();
    p.password = config::senhaBanco();
    p.charset = QStringLiteral("WIN1252");
    // A sample database needs no synchronous writes, and with them every
    // DDL commit waits for the disk: the schema would take seconds.
    p.forcedWrites = false;
    return p;
}

void executarEscala(fb::Connection &conexao, int escala)
{
    if (escala <= 1)
        return;
    std::vector<std::unique_ptr<fb::Statement>> comandos;
    for (const QString &texto : dividirScript(lerTexto(QStringLiteral("escala.sql"))))
        comandos.push_back(conexao.prepare(texto));
    for (int copia = 1; copia < escala; ++copia) {
        for (auto &comando : comandos) {
            comando->setParam(QStringLiteral("DESLOC"), copia * kDeslocamentoEscala);
            comando->execute();
        }
    }
}

void trocarPrefixoDeducao(fb::Connection &conexao, const QString &estado)
{
    const QString prefixo = prefixoDeducao(estado);
    if (prefixo == QLatin1String("9510"))
        return;
    const fb::Params valores{{QStringLiteral("PREFIXO"), prefixo}};
    conexao.execute(QStringLiteral("UPDATE RECTAB SET CODRE = CAST(:PREFIXO AS VARCHAR(4)) || SUBSTRING(CODRE FROM 5) "
                                   "WHERE CODRE STARTING WITH '9510'"),
                    valores);
    conexao.execute(QStringLiteral("UPDATE RECORC_DEDUCOES SET CODRE_REF = CAST(:PREFIXO AS VARCHAR(4)) || "
                                   "SUBSTRING(CODRE_REF FROM 5) WHERE CODRE_REF STARTING WITH '9510'"),
                    valores);
}

// What one creation made, file by file and folder by folder, removed when
// it does not finish (a failure, a stop asked by a signal, or the process
// ended by the stop's watcher): no half-made installation is left behind.
class Feitos
{
public:
    Feitos() : m_estado(std::make_shared<Estado>()), m_limpeza([e = m_estado] { e->desfazer(); }) {}
    ~Feitos()
    {
        if (!m_concluido)
            m_estado->desfazer();
    }
    Feitos(const Feitos &) = delete;
    Feitos &operator=(const Feitos &) = delete;

    // Before the file is written.
    void arquivo(const QString &caminho)
    {
        const std::lock_guard lock(m_estado->mutex);
        m_estado->arquivos << caminho;
    }
    // Creates the folder and what leads to it; those it made are undone.
    bool pasta(const QString &caminho)
    {
        QStringList novas;
        for (QDir d(QDir::cleanPath(caminho)); !d.exists(); d.setPath(QFileInfo(d.path()).path())) {
            novas.prepend(d.path());
            if (d.isRoot())
                break;
        }
        {
            const std::lock_guard lock(m_estado->mutex);
            m_estado->pastas << novas;
        }
        return QDir().mkpath(caminho);
    }
    void concluir() { m_concluido = true; }

private:
    struct Estado
    {
        std::mutex mutex;
        QStringList arquivos, pastas;
        void desfazer()
        {
            const std::lock_guard lock(mutex);
            for (const QString &a : std::as_const(arquivos))
                QFile::remove(a);
            for (auto it = pastas.crbegin(); it != pastas.crend(); ++it)
                QDir().rmdir(*it); // only when empty: nothing of anyone else goes
            arquivos.clear();
            pastas.clear();
        }
    };
    std::shared_ptr<Estado> m_estado;
    os::StopCleanup m_limpeza;
    bool m_concluido = false;
};

void removerArquivo(const QString &arquivo)
{
    if (QFile::exists(arquivo) && !QFile::remove(arquivo))
        throw Erro(QStringLiteral("Não foi possível substituir ") + arquivo);
}

// Creates the database file, runs the structure scripts (each statement
// committed on its own) and then `dados` inside one transaction.
void criarBase(Feitos &feitos, const QString &arquivo, const QStringList &estrutura,
               const std::function<void(fb::Connection &)> &dados)
{
    feitos.pasta(QFileInfo(arquivo).absolutePath());
    removerArquivo(arquivo);
    feitos.arquivo(arquivo);
    const fb::ConnectionParams p = parametros(arquivo);
    fb::Connection conexao;
    try {
        conexao.createDatabase(p);
        conexao.close();
        conexao.open(p); // switches to asynchronous writes

        for (const QString &script : estrutura)
            executarScript(conexao, lerTexto(script), script);
        conexao.startTransaction();
        dados(conexao);
        conexao.commit();
        conexao.close();
    } catch (const fb::EngineError &e) {
        throw Erro(arquivo + QStringLiteral(": ") + e.message());
    } catch (const fb::UsageError &e) {
        throw Erro(arquivo + QStringLiteral(": ") + e.message());
    }
}

void criarBaseExercicio(Feitos &feitos, const QString &arquivo, int ano, const Opcoes &opcoes)
{
    const QStringList estrutura{QStringLiteral("schema.sql"), QStringLiteral("procedimentos.sql")};
    criarBase(feitos, arquivo, estrutura, [&](fb::Connection &conexao) {
        const fb::Params valores{{QStringLiteral("EST"), opcoes.estado},
                                 {QStringLiteral("LOGO"), lerRecurso(QStringLiteral("logo.png"))}};
        for (const QString &script : {QStringLiteral("dados_comuns.sql"), QStringLiteral("dados_%1.sql").arg(ano)})
            executarScript(conexao, lerTexto(script), script, valores);
        inserirPlanos(conexao);
        trocarPrefixoDeducao(conexao, opcoes.estado);
        executarEscala(conexao, opcoes.escala);
        if (ano == kAno)
            executarScript(conexao, lerTexto(QStringLiteral("lancamentos_2017.sql")),
                           QStringLiteral("lancamentos_2017.sql"));
    });
}

// The seed list completed with the codes of the charts; `ausentes` stay out.
void gravarLista(const QString &origem, const QString &arquivo,
                 void (*completar)(ds::Table &, const QStringList &), const QStringList &ausentes)
{
    try {
        ds::Table lista = listaDeCodigos(lerTexto(origem), origem);
        completar(lista, ausentes);
        ds::packet::save(lista, arquivo);
    } catch (const ds::SaveError &e) {
        throw Erro(e.message());
    } catch (const ds::DataError &e) {
        throw Erro(arquivo + QStringLiteral(": ") + e.message());
    }
}

// Any file of the sample, written or replaced (with --substituir) whatever
// it holds; never a file of the installation the program is set up for,
// which is checked for every file before the first one is touched.
const os::FileKind ARQUIVO_DA_AMOSTRA{QStringLiteral("arquivo da instalação de exemplo"), {}};

// Every file of the sample stays in the folder it was asked for: a link in
// it to another installation's folder (ARQ2017 -> a real year's folder)
// would have that installation's database deleted and made anew.
void verificarDestinos(const QStringList &arquivos, const QString &pasta)
{
    for (const QString &arquivo : arquivos) {
        QString motivo = os::outsideFolder(arquivo, pasta);
        if (motivo.isEmpty())
            motivo = os::refusal(arquivo, ARQUIVO_DA_AMOSTRA);
        if (!motivo.isEmpty())
            throw Erro(os::WriteError(arquivo, motivo).message());
    }
}

} // namespace

QString arquivoDeInstalacao(const QString &pasta)
{
    if (const QString ini = config::localizarArquivo(pasta, QStringLiteral("TAVU.INI")); QFileInfo(ini).isFile())
        return ini;
    // Folders reached by links too: what a link leads to is what an
    // overwrite through it would destroy.
    QDirIterator it(pasta, {QStringLiteral("*.FDB")}, QDir::Files | QDir::Hidden,
                    QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
    return it.hasNext() ? it.next() : QString();
}

void escreverTavuIni(const QString &pasta, const Opcoes &opcoes)
{
    const QString base = pastaAbsoluta(pasta);
    QStringList linhas{QStringLiteral("[TAVU]"),
                       QStringLiteral("Ano=%1").arg(kAno),
                       QStringLiteral("TERMINAL_SERVICES=N"),
                       QStringLiteral("Servidor=") + (opcoes.servidor ? opcoes.host : QString()),
                       QStringLiteral("SO_Servidor=LINUX"),
                       QStringLiteral("Caminho_Base_Dados=") + base};
    if (opcoes.servidor)
        linhas << QStringLiteral("Diretorio_Servidor=") + base;
    QDir().mkpath(base);
    try {
        os::writeOutput(base + QStringLiteral("TAVU.INI"),
                        (linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8(), ARQUIVO_DA_AMOSTRA);
    } catch (const os::WriteError &e) {
        throw Erro(e.message());
    }
}

void criarInstalacao(const QString &pasta, const Opcoes &opcoes, std::function<void(const QString &)> progresso)
{
    if (opcoes.escala < 1)
        throw Erro(QStringLiteral("A escala deve ser 1 ou mais."));
    if (opcoes.escala > 100000)
        throw Erro(QStringLiteral("A escala deve ser no máximo 100000."));
    auto passo = [&](const QString &texto) {
        if (os::stopRequested() != 0)
            throw Erro(QStringLiteral("Criação da instalação de exemplo interrompida."));
        if (progresso && !texto.isEmpty())
            progresso(texto);
    };
    const QString base = pastaAbsoluta(pasta);
    Feitos feitos;
    if (!feitos.pasta(base))
        throw Erro(QStringLiteral("Não foi possível criar a pasta ") + base);
    const QString tabdef = comBarra(config::baseInstalacao(base)) + QStringLiteral("TABDEF/");
    verificarDestinos({base + QStringLiteral("TAVU.INI"), base + QStringLiteral("ARQ%1/TAVU%1.FDB").arg(kAno),
                       base + QStringLiteral("ARQ%1/TAVU%1.FDB").arg(kAno + 1)},
                      base);
    verificarDestinos({tabdef + QStringLiteral("TCE_PCASP.FDB"), tabdef + QStringLiteral("SIOPE_RECEITA_2016.XML"),
                       tabdef + QStringLiteral("SIOPE_DESPESA_2017.XML")},
                      config::baseInstalacao(base));
    // An installation being replaced stops being one first: interrupted, it
    // leaves no TAVU.INI naming databases already gone.
    removerArquivo(base + QStringLiteral("TAVU.INI"));

    for (int ano : {kAno, kAno + 1}) {
        const QString nome = QStringLiteral("ARQ%1/TAVU%1.FDB").arg(ano);
        passo(QStringLiteral("Criando ") + nome);
        criarBaseExercicio(feitos, base + nome, ano, opcoes);
    }

    passo(QStringLiteral("Criando TABDEF/TCE_PCASP.FDB"));
    criarBase(feitos, tabdef + QStringLiteral("TCE_PCASP.FDB"), {QStringLiteral("pcasp.sql")},
              [](fb::Connection &) {});

    passo(QStringLiteral("Gravando as listas de códigos do SIOPE"));
    // The codes the seed leaves out of the lists on purpose (the README's
    // "not importable" codes) stay out of the completed lists too.
    const QString receita = tabdef + QStringLiteral("SIOPE_RECEITA_2016.XML");
    const QString despesa = tabdef + QStringLiteral("SIOPE_DESPESA_2017.XML");
    feitos.arquivo(receita);
    gravarLista(QStringLiteral("listas/SIOPE_RECEITA_2016.txt"), receita, completarListaReceita,
                {QStringLiteral("41699010000")});
    feitos.arquivo(despesa);
    gravarLista(QStringLiteral("listas/SIOPE_DESPESA_2017.txt"), despesa, completarListaDespesa,
                {QStringLiteral("333903200"), QStringLiteral("3339093")});

    // Last: an installation is found by its TAVU.INI.
    passo(QStringLiteral("Gravando TAVU.INI"));
    feitos.arquivo(base + QStringLiteral("TAVU.INI"));
    escreverTavuIni(base, opcoes);
    passo(QString());
    feitos.concluir();
}

} // namespace amostra
