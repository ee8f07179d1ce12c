#include "errors/uAppException.h"

#include "config/ErrosConfig.h"
#include "config/Locais.h"
#include "errors/Caixas.h"
#include "errors/Texto.h"
#include "errors/TrataErros.h"
#include "platform/dataset/DataError.h"
#include "platform/firebird/Connection.h"
#include "platform/firebird/EngineError.h"
#include "platform/ui/Ports.h"

#include <QCoreApplication>
#include <memory>

namespace errors {

using namespace texto;

namespace {

std::unique_ptr<TfrmAppException> &instancia()
{
    static std::unique_ptr<TfrmAppException> frm;
    return frm;
}

EventoExcecao &eventoExcecao()
{
    static EventoExcecao evento;
    return evento;
}

std::function<fb::Connection *()> &localizarConexao()
{
    static std::function<fb::Connection *()> localizar;
    return localizar;
}

// Set while the main connection is being reopened: an error there is
// reported once and does not start another reconnection.
bool reconectando = false;

const QString AtualizeEstrutura = QStringLiteral("Atualize a estrutura dos arquivos!!!");
const QString ComoAtualizar = QStringLiteral(
    "Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!");

QString conselho(const char16_t *texto)
{
    return QString::fromUtf16(texto) + enderecoDownloads();
}

// The last paragraphs of the structure messages.
QString conselhoA()
{
    return conselho(u"Caso a atualização não resolver o problema, atualize a \"Definição das "
                    u"tabelas\"-\"TABDEF\" pelo \"ATUALIZADOR AUTOMÁTICO\" ou pela internet");
}

QString conselhoB()
{
    return conselho(u"Caso a atualização não resolver o problema, atualize a \"Definição das "
                    u"tabelas\" pela internet");
}

QString conselhoC()
{
    return conselho(u"Caso a atualização não resolver o problema, atualize a \"Definição das "
                    u"tabelas\"-\"TABDEF\" pelo atualizador automático ou pela internet");
}

QString conselhoD()
{
    return conselho(u"Caso a atualização não resolver o problema, atualize a \"Definição das "
                    u"tabelas\"-\"TABDEF\" através do módulo \"atualizador automático via "
                    u"internet\" ou pelo site");
}

void estrutura(const QString &texto)
{
    caixas::informacao(texto, QStringLiteral("ERRO DE ESTRUTURA"));
}

void reconectar();

void falhaDeConexao(const QString &msg)
{
    caixas::informacao(QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!") + msg);
    reconectar();
}

// The field of "Field 'X' ...": from the character after the opening
// apostrophe up to the closing one, or the end.
QString campoDaMensagem(const QString &msg, int p)
{
    const QString resto = copia(msg, p + 7, int(msg.size()));
    const qsizetype apostrofo = resto.indexOf(QLatin1Char('\''));
    return apostrofo < 0 ? resto : resto.left(apostrofo);
}

QString nomeDoCampoDeFaixa(const QString &campo)
{
    if (campo == u"PercConsumo")
        return QStringLiteral("Percentual de Consumo");
    if (campo == u"PercPerda")
        return QStringLiteral("Percentual da Perda");
    return campo;
}

// "150 is not a valid value for field 'PercPerda'. The allowed range is 0 to 100"
QString mensagemDeFaixa(const QString &msg, int a)
{
    const int b = posicao(QStringLiteral("The allowed range is"), msg);
    const int t = posicao(QStringLiteral("to"), msg);
    const QString valor = copia(msg, 1, a - 1).trimmed();
    const QString campo = copia(msg, a + 32, b - 4 - (a + 32) + 1).trimmed();
    const QString minimo = copia(msg, b + 20, t - 1 - (b + 20) + 1).trimmed();
    const QString maximo = copia(msg, t + 2, int(msg.size())).trimmed();
    return QStringLiteral("O Valor Informado de: <") + valor
           + QStringLiteral("%> é Inválido!!  O Valor do Campo  <") + nomeDoCampoDeFaixa(campo)
           + QStringLiteral(">  deve estar entre  <") + minimo + QStringLiteral(">  e  <") + maximo
           + QStringLiteral("%>");
}

// Errors of the dataset layer: the first rule that matches speaks.
void erroDeDataset(const QString &msg)
{
    const QString M = maiusculasAscii(msg);
    auto contem = [&msg](const char16_t *trecho) { return msg.contains(QStringView(trecho)); };
    const auto informar = [](const char16_t *texto) { caixas::informacao(QString::fromUtf16(texto)); };

    if (contem(u"Field") && M.contains(u"NOT FOUND")) {
        const int p = posicao(QStringLiteral("Field"), msg);
        estrutura(QStringLiteral("O Campo \"") + campoDaMensagem(msg, p)
                  + QStringLiteral("\" não foi encontrado na tabela ") + copia(msg, 1, p - 3)
                  + QStringLiteral("!! \r") + AtualizeEstrutura + QStringLiteral("\r") + ComoAtualizar
                  + QStringLiteral("\r\r") + conselhoA());
    } else if (contem(u"Field") && M.contains(u"IS NOT OF THE EXPECTED TYPE")) {
        const int p = posicao(QStringLiteral("Field"), msg);
        estrutura(QStringLiteral("O Tipo do Campo \"") + campoDaMensagem(msg, p)
                  + QStringLiteral("\" foi modificado !!  \r") + AtualizeEstrutura
                  + QStringLiteral("\rEntre no \"Módulo Principal\"- Menu \"Utilitarios\"-\"Correção "
                                   "da Base de Dados\" - \"Correção da Estrutura\"!!!\r\r")
                  + conselhoB());
    } else if (msg == u"Key violation") {
        caixas::aviso(QStringLiteral("Não foi possível inserir este Registro. Violação de Chave!!"));
    } else if (msg == u"Master has detail records. Cannot delete or modify.") {
        informar(u"Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) "
                 u"cadastro(s).\r\rVerifique e tente novamente...");
    } else if (contem(u"a valid date")) {
        informar(u"Data inválida, favor redigitá-la.");
    } else if (const int p = posicao(QStringLiteral("must have a value"), msg); p > 0) {
        caixas::informacao(QStringLiteral("O Campo ") + copia(msg, 7, p - 2 - 7 + 1)
                           + QStringLiteral(" deve ser preenchido!!"));
    } else if (contem(u"Record locked by another user")) {
        informar(u"Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\r"
                 u"Verifique, ou tente mais tarde.");
    } else if (msg == u"Record/Key deleted") {
        informar(u"Este registro foi excluído por outro usuário!!");
    } else if (contem(u"Field value required")) {
        const int q = posicao(QStringLiteral("Field:"), msg);
        caixas::informacao(QStringLiteral("O Campo ") + copia(msg, q + 7, q + 27)
                           + QStringLiteral(" deve ser preenchido!!"));
    } else if (msg == u"Cannot perform this operation on a closed dataset") {
        informar(u"Um Arquivo utilizado por esta janela não está Aberto!!");
    } else if (contem(u"There is no default printer currently selected")) {
        informar(u"ATENÇÃO! Não existe impressora instala ou definida como padrão.");
    } else if (contem(u"Table does not exist")) {
        const int r = posicao(QStringLiteral("File:"), msg);
        caixas::informacao(QStringLiteral("O Arquivo não existe. -> ")
                           + copia(msg, r + 6, int(msg.size())));
    } else if (contem(u"Dataset not in edit or insert mode")) {
        informar(u"O Arquivo não está em modo edição ou inserção!!");
    } else if (contem(u"Cannot focus a disable")) {
        informar(u"Não é possível focar uma janela invisível ou inexistente!!");
    } else if (contem(u"empty dataset")) {
        informar(u"Operação inválida em uma tabela vazia!!");
    } else if (contem(u"Circular datalinks are not")) {
        informar(u"Ocorreu um Circular Datalink!!");
    } else if (contem(u"is not a valid floating point")) {
        informar(u"Número inválido favor redigitá-lo!");
    } else if (contem(u"Key violation")) {
        caixas::informacao(QStringLiteral("Violação de chave primária! Código já existe! Verifique! \r")
                           + msg);
    } else if (contem(u"Invalid input value.")) {
        informar(u"Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para retornar o "
                 u"conteúdo anterior");
    } else if (const int a = posicao(QStringLiteral("is not a valid value for field"), msg); a > 0) {
        caixas::informacao(mensagemDeFaixa(msg, a));
    } else if (M.contains(u"UNABLE TO COMPLETE")) {
        falhaDeConexao(msg);
    } else if (!msg.isEmpty()) {
        caixas::informacao(msg);
    }
}

void erroDeConversao(const QString &msg)
{
    caixas::informacao(QStringLiteral("Data ou Número Inválido.\r Verifique se os dados digitados "
                                      "estão dentro da faixa permitida! O seguinte Erro Ocorreu:")
                       + msg);
}

// Any other error, the driver's among them (they carry the server's text).
// The engine's text as a driver layer words it: without the generic
// "Dynamic SQL Error" / "SQL error code" lines and the "-" that starts each
// continuation line ("Table unknown\nTCERS_PARAM\n...").
QString textoComoDoDriver(const QString &mensagem)
{
    QStringList linhas;
    for (QString linha : mensagem.split(QLatin1Char('\n'))) {
        if (linha.startsWith(QLatin1Char('-')))
            linha.remove(0, 1);
        if (linha == QLatin1String("Dynamic SQL Error") || linha.startsWith(QLatin1String("SQL error code")))
            continue;
        linhas << linha;
    }
    return linhas.join(QLatin1Char('\n'));
}

// A connection the network or the server lost: the driver layer reports it
// as "Unable to complete network request", which asks for a reconnect.
bool conexaoPerdida(int codigo)
{
    return codigo == 335544721    // network error
           || codigo == 335544726 // error reading data from the connection
           || codigo == 335544727 // error writing data to the connection
           || codigo == 335544856; // connection shutdown
}

QString textoDeConexaoPerdida(const QString &mensagem)
{
    const QString texto = textoComoDoDriver(mensagem);
    if (texto.contains(QLatin1String("UNABLE TO COMPLETE"), Qt::CaseInsensitive))
        return texto;
    return QStringLiteral("Unable to complete network request: ") + texto;
}

void outroErro(const QString &msg)
{
    const QString M = maiusculasAscii(msg);
    if (M.contains(u"TABLE UNKNOWN")) {
        estrutura(QStringLiteral("A Tabela \"") + ateQuebraDeLinha(msg, 15)
                  + QStringLiteral("\" não foi encontrada no banco de dados !! \r") + AtualizeEstrutura
                  + QStringLiteral("\r") + ComoAtualizar + QStringLiteral("\r\r") + conselhoC());
    } else if (M.contains(u"COLUMN UNKNOWN")) {
        const int u = posicao(QStringLiteral("UNKNOWN"), M);
        estrutura(QStringLiteral("O Campo \"") + ateQuebraDeLinha(msg, u + 8).left(19999)
                  + QStringLiteral("\" não foi encontrado na tabela !! \r") + AtualizeEstrutura
                  + QStringLiteral("\r") + ComoAtualizar + QStringLiteral("\r\r") + conselhoD());
    } else if (M.contains(u"UNABLE TO COMPLETE")) {
        falhaDeConexao(msg);
    } else {
        caixas::informacao(QStringLiteral("O seguinte erro ocorreu...\rErro: ") + msg);
    }
}

// Closes the main connection and opens it again; opening runs its
// before-connect handler, which reads the settings again. A failure there
// is a new error, reported once through the same handler.
void reconectar()
{
    if (reconectando || !localizarConexao())
        return;
    fb::Connection *conexao = localizarConexao()();
    if (!conexao)
        return;
    reconectando = true;
    struct Fim
    {
        ~Fim() { reconectando = false; }
    } fim;
    try {
        conexao->close();
        conexao->connect();
    } catch (const ui::ProgramEnd &) {
        throw;
    } catch (...) {
        TfrmAppException().AppException(nullptr, std::current_exception());
    }
}

// The text of an error whatever its class, for the default display.
QString textoDoErro(std::exception_ptr erro)
{
    try {
        std::rethrow_exception(erro);
    } catch (const std::exception &e) { // the project's errors keep their text in what()
        return QString::fromUtf8(e.what());
    } catch (...) {
        return {};
    }
}

// The platform's own display, before the handler is installed.
void exibicaoPadrao(std::exception_ptr erro)
{
    try {
        std::rethrow_exception(erro);
    } catch (const ui::ProgramEnd &) {
        throw;
    } catch (const ui::Abort &) {
        return;
    } catch (...) {
    }
    ui::MessageBox caixa;
    caixa.caption = QCoreApplication::applicationName();
    caixa.text = textoDoErro(erro);
    caixa.icon = ui::Icon::Error;
    ui::ports().messages->show(caixa);
}

} // namespace

void TfrmAppException::AppException(QObject *Sender, std::exception_ptr E)
{
    Q_UNUSED(Sender);
    try {
        std::rethrow_exception(E);
    } catch (const ui::ProgramEnd &) {
        throw;
    } catch (const ui::Abort &) {
        // Abandoned silently: its message, if any, was already shown.
    } catch (const fb::EngineError &e) {
        // Here the engine also raises what a driver layer would report in
        // its own words (unknown column or table, a lost network): codes the
        // table does not know go to the last class, so no error is silent.
        if (conexaoPerdida(e.code()))
            outroErro(textoDeConexaoPerdida(e.message()));
        else if (temTraducaoInterBase(e.code()))
            TrataErroInterBase(e);
        else
            outroErro(textoComoDoDriver(e.message()));
    } catch (const ds::ReadError &e) {
        // A file the program reads: its message names the file and the
        // reason already; no rule of the table applies to it.
        caixas::informacao(e.message());
    } catch (const ds::DataError &e) {
        erroDeDataset(e.message());
    } catch (const config::ErroConversao &e) {
        erroDeConversao(e.message());
    } catch (...) {
        outroErro(textoDoErro(E));
    }
}

TfrmAppException *frmAppException()
{
    return instancia().get();
}

void InstalarAppException()
{
    if (!instancia())
        instancia() = std::make_unique<TfrmAppException>();
    TfrmAppException *frm = instancia().get();
    definirEventoExcecao([frm](QObject *sender, std::exception_ptr erro) {
        frm->AppException(sender, std::move(erro));
    });
}

void prepararInstalacao()
{
    config::aoLocalizarConfiguracao(&InstalarAppException);
}

void definirEventoExcecao(EventoExcecao evento)
{
    eventoExcecao() = std::move(evento);
}

void tratarExcecao(std::exception_ptr erro, QObject *sender)
{
    if (eventoExcecao())
        eventoExcecao()(sender, std::move(erro));
    else
        exibicaoPadrao(std::move(erro));
}

void definirConexaoPrincipal(std::function<fb::Connection *()> localizar)
{
    localizarConexao() = std::move(localizar);
}

QString enderecoDownloads()
{
    return QStringLiteral(" (área de downloads: https://www.example.org/siope/downloads)");
}

} // namespace errors
