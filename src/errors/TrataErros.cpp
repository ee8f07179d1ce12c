/*
 * Turns database errors into message boxes. TrataErroInterBase works from an engine error code:
 * first the concurrency codes, then corruption with the support contact, then the Traducoes table.
 * TrataErroBanco works from the message text. It runs a series of independent keyword checks on an
 * ASCII upper-cased copy, so one message can raise several boxes. Two of its checks open a
 * short-lived connection to the current year's database to read settings. Boxes shown from
 * TrataErroBanco first let pending window messages run.
 */
#include "errors/TrataErros.h"

#include "config/Locais.h"
#include "errors/Caixas.h"
#include "errors/Texto.h"
#include "platform/firebird/Connection.h"
#include "platform/firebird/EngineError.h"
#include "platform/ui/Ports.h"

#include <QStringView>
#include <functional>

namespace errors {

using texto::maiusculasAscii;
using texto::textoDoMotor;

namespace {

// Fixo shows only the table text; Acrescido adds textoDoMotor of the engine message after it.
enum class Tipo { Fixo, Acrescido }; // acrescido: followed by the engine's own text

struct Traducao
{
    int codigo;
    Tipo tipo;
    // QStringView over a u"" literal, so the table can be constexpr; converted with toString when
    // shown.
    QStringView texto;
};

// 335544404 is built apart: it names the support contact.
constexpr int CodigoCorrupcao = 335544404;

// Looked up by exact code; a code not in this table or the special cases gets no box from
// TrataErroInterBase.
constexpr Traducao Traducoes[] = {
    {335544321, Tipo::Fixo, u"Expressão numérica inválida ou string truncada. Contate Suporte"},
    {335544324, Tipo::Acrescido, u"Endereço inválido para o Banco de dados. Conexão não está Ativa"},
    {335544346, Tipo::Fixo, u"Tabelas de Sistema Corrompidas"},
    {335544363, Tipo::Fixo, u"Operação inválida. Transação inválida ou Nula. Reinicie o Computador "},
    {335544375, Tipo::Fixo,
     u"O Serviço do Interbase está desligado.\rCausas prováveis:\r(*) O Interbase Server não foi "
     u"instalado\r(*) O Interbase Server foi desinstalado do Servidor\r(*) O Serviço do Interbase "
     u"Server não está sendo ativado na inicalização do Windows\rdigite CTRL+ALT+DEL Verifique se o "
     u"serviço INTERBASE SERVER está ativo"},
    {335544402, Tipo::Acrescido, u"Internal ERROR. "},
    {335544415, Tipo::Acrescido, u"Internal ERROR. "},
    {335544451, Tipo::Fixo,
     u"A atualização atual conflita com outro processo na rede\rO Registro pode estar sendo "
     u"atualizado por outro Usuário"},
    {335544466, Tipo::Fixo,
     u"Este registro não pode ser excluído porque\rExistem outros que dependem dele e que não "
     u"foram excluídos"},
    {335544472, Tipo::Acrescido,
     u"Você não tem Acesso ao Banco de Dados. Erro de Acesso, contate o Administrador"},
    {335544517, Tipo::Acrescido, u"Exceção encontrata no banco de dados. "},
    {335544531, Tipo::Fixo, u"Voce não pode entrar com um Registro NULO."},
    {335544665, Tipo::Fixo, u"Chave Primária já existente. Regitro não pode ser duplicado"},
    {335544676, Tipo::Fixo, u"Falta de Memória no Servidor Interbase"},
    {335544706, Tipo::Acrescido, u"O Nome do Servidor não foi Encontrado "},
    {335544721, Tipo::Acrescido, u"O servidor de rede selecionado no Brindelo não foi encontrado "},
    {335544722, Tipo::Acrescido, u"Erro na Conexão de Rede Local "},
    {335544726, Tipo::Fixo, u"Erro Lendo dados da Conexão. Contate o Adminstrador da Rede"},
    {335544741, Tipo::Fixo,
     u"Base de Dados está fora do ar. Favor entrar\rem contato com o responsável pela rede na "
     u"\rlocalidade selecionada ou tente mais tarde."},
    {335544751, Tipo::Fixo,
     u"O Protocolo de Rede informado na Conexão com o servidor Interbase é Inválido"},
    {335544753, Tipo::Fixo, u"Usuário Já Existente no Interbase"},
    {335544754, Tipo::Fixo, u"Erro Adicionando Usuário"},
    {335544755, Tipo::Fixo, u"Erro Modificando dados do Usuário"},
    {335544756, Tipo::Fixo, u"Erro deletando Usuário do Servidor Interbase"},
};

// The engine's codes of a save that met another one.
constexpr int CodigosConcorrencia[] = {335544336 /* deadlock */, 335544345 /* lock conflict */,
                                       335544510 /* lock time-out */};

QString variavelOu(const char *nome, const QString &padrao)
{
    // An unset or blank variable gives the default.
    const QString valor = qEnvironmentVariable(nome).trimmed();
    return valor.isEmpty() ? padrao : valor;
}

// A box before which pending window messages run.
void mostrarErro(const QString &texto)
{
    caixas::processarMensagensPendentes();
    caixas::erro(texto);
}

void mostrarAviso(const QString &texto)
{
    caixas::processarMensagensPendentes();
    caixas::aviso(texto);
}

// A line feed and the message from the key word up to and including the next
// double quote (for a constraint message: its name and the closing quote).
QString trechoDaChave(const QString &mensagem, const QString &maiusculas, const QString &chave)
{
    // The key is looked up in the upper-case copy; positions still match the original because
    // maiusculasAscii keeps the length. Callers only ask for keys they have already found.
    const qsizetype inicio = maiusculas.indexOf(chave);
    const qsizetype aspas = mensagem.indexOf(QLatin1Char('"'), inicio);
    // For `constraint "FK_X" on` with key "FK_", the piece is `FK_X"`, closing quote included;
    // with no quote after it, the rest of the message.
    const QString trecho = aspas < 0 ? mensagem.mid(inicio) : mensagem.mid(inicio, aspas - inicio + 1);
    return QLatin1Char('\n') + trecho;
}

// A separate connection of its own to the current year's database, with the
// probe's parameters, used for one look-up and then dropped. False when
// opening it or a statement failed: such a failure is never shown.
bool consultarBaseDoExercicio(const std::function<void(fb::Connection &)> &consulta)
{
    // Declared outside the try so that it is closed on every path when it goes out of scope.
    fb::Connection conexao;
    try {
        const QString ano = config::lerConfiguracao().ano;
        // The file name is "TAVU", the configured year and ".FDB".
        conexao.open(config::parametrosTeste(QStringLiteral("TAVU") + ano + QStringLiteral(".FDB"),
                                             QStringLiteral("B")));
        consulta(conexao);
        return true; // the connection closes as it goes out of scope
    } catch (const ui::ProgramEnd &) {
        throw;
    } catch (...) {
        return false;
    }
}

QString parametroContas(fb::Connection &conexao, const QString &sql)
{
    const fb::ResultSet r = conexao.query(sql);
    // Trimmed VALOR of the first row; empty when the setting has no row.
    return r.isEmpty() ? QString() : r.value(0, QStringLiteral("VALOR")).toString().trimmed();
}

} // namespace

ContatoSuporte contatoSuporte()
{
    // Each value comes from its environment variable, or the default when that is unset or blank.
    return {variavelOu("SIOPE_SUPORTE_NOME", QStringLiteral("Suporte Técnico do Gerador SIOPE")),
            variavelOu("SIOPE_SUPORTE_EMAIL", QStringLiteral("suporte.siope@example.org"))};
}

QString textoGravacaoConcorrente(const QString &mensagemDoMotor)
{
    // The relation lock is tested first, so a generation's reserved tables get their own message
    // even if the text also says deadlock.
    const QString M = maiusculasAscii(mensagemDoMotor);
    // A relation lock is a table reserved by a generation's reads.
    if (M.contains(u"ACQUIRE LOCK FOR RELATION"))
        return QStringLiteral("A geração está em andamento (nesta ou em outra estação) e as tabelas que ela lê "
                              "ficam reservadas até o fim dela.\rNada foi gravado: aguarde o fim da geração e "
                              "grave de novo.");
    // Any of these phrases gives the same retry message; no match gives an empty string, which
    // callers read as "not concurrency".
    for (const char16_t *chave : {u"DEADLOCK", u"UPDATE CONFLICTS WITH CONCURRENT UPDATE", u"LOCK TIME-OUT",
                                  u"LOCK CONFLICT ON NO WAIT", u"CONCURRENT TRANSACTION NUMBER"})
        if (M.contains(QStringView(chave)))
            return QStringLiteral("Outra estação está gravando estes mesmos dados neste momento.\rNada foi "
                                  "gravado: tente de novo em instantes.");
    return {};
}

bool temTraducaoInterBase(int codigo)
{
    if (codigo == CodigoCorrupcao || codigo == 335544752)
        return true;
    for (int c : CodigosConcorrencia)
        if (c == codigo)
            return true;
    for (const Traducao &t : Traducoes)
        if (t.codigo == codigo)
            return true;
    return false;
}

void TrataErroInterBase(const fb::EngineError &erro)
{
    // Concurrency codes are checked first; when the text has no known phrase, the generic retry
    // message is shown.
    for (int c : CodigosConcorrencia) {
        if (c == erro.code()) {
            const QString texto = textoGravacaoConcorrente(erro.message());
            // The code alone says a save met another one, whatever its text.
            caixas::aviso(texto.isEmpty() ? QStringLiteral("Outra estação está gravando estes mesmos dados neste "
                                                           "momento.\rNada foi gravado: tente de novo em instantes.")
                                          : texto);
            return;
        }
    }
    // The contact's name and email come from contatoSuporte, so the environment can change them.
    if (erro.code() == CodigoCorrupcao) {
        const ContatoSuporte contato = contatoSuporte();
        caixas::informacao(QStringLiteral("Foi detecado corrupção no Banco de Dados.\r Anote o módulo "
                                          "que está operando e contate ")
                           + contato.nome + QStringLiteral("\rou email ") + contato.email);
        return;
    }
    for (const Traducao &t : Traducoes) {
        if (t.codigo == erro.code()) {
            // Acrescido text is followed directly by the translated engine text, with no separator
            // added here.
            caixas::informacao(t.tipo == Tipo::Fixo ? t.texto.toString()
                                                    : t.texto.toString() + textoDoMotor(erro.message()));
            return;
        }
    }
}

bool TrataErroBanco(const QString &mensagem)
{
    // Keys are compared with the upper-cased copy, so lower-case engine text still matches.
    const QString M = maiusculasAscii(mensagem);
    auto tem = [&M](const char16_t *chave) { return M.contains(QStringView(chave)); };
    // Every block below runs on its own; at the end, the fallback makes sure the function returns
    // true.
    bool handled = false;

    // 1. Detail uniqueness of payment discounts: the message depends on how
    //    the installation controls the discount balance.
    if (tem(u"UNQ1_DESCON_DETALHE") && tem(u"_RECEIT_DESCON_DETALHE") && tem(u"_DESCSUB")
        && tem(u"_SUBORD")) {
        QString receitaDetalhe, ctaPagDesco;
        // Both settings are read over one connection; when it cannot be opened, no discount
        // message is shown.
        const bool consultou = consultarBaseDoExercicio([&](fb::Connection &c) {
            receitaDetalhe = parametroContas(
                c, QStringLiteral("SELECT A.* FROM CONFIG_TAVU A WHERE A.modulo = 'CONTAS' AND "
                                  "A.parametro = 'RECEITA_DETALHE' "));
            ctaPagDesco = parametroContas(
                c, QStringLiteral("SELECT A.* FROM CONFIG_TAVU A WHERE A.modulo = 'CONTAS' AND "
                                  "A.parametro = 'CTA_PAG_DESCO' "));
        });
        if (!consultou) {
            handled = false;
        } else if (receitaDetalhe == u"N" || ctaPagDesco == u"N") {
            mostrarAviso(
                QStringLiteral(
                    "Violação de Chave Única de Detalhamento ao inserir descontos de pagamento!\r\r"
                    "Conforme parametrizado, o sistema está controlando o saldo financeiro do "
                    "desconto pelo Detalhamento da Ficha de Receita. \r\rVerifique se existe "
                    "Detalhamento da Conta Corrente igual o Detalhamento da Ficha de Receita. \r\r"
                    "OBS: Esta verificação ocorre independente do Detalhamento da Conta Corrente "
                    "possuir data de encerramento. \r\rDescrição do problema: \r")
                + textoDoMotor(mensagem));
            handled = true;
        }
    }

    // 2. A save that met another one, or a generation's reserved tables:
    //    nothing was saved and the user tries again; the program goes on.
    if (const QString concorrente = textoGravacaoConcorrente(mensagem); !concorrente.isEmpty()) {
        mostrarAviso(concorrente);
        handled = true;
    }

    // 3. Annulment check.
    if (tem(u"VALOR_MENOR_ANULADO")) {
        mostrarErro(QStringLiteral("Atenção!!! \r\rErro de checagem! Com essa alteração o valor "
                                   "poderá ficar negativo devido já existir uma anulação! \rA "
                                   "Operação será cancelada.\r\r Checagem:")
                    + trechoDaChave(mensagem, M, QStringLiteral("VALOR_MENOR_ANULADO")));
        handled = true;
    }

    // 4. Foreign key.
    if (tem(u"FK_")) {
        mostrarErro(QStringLiteral("Atenção!!! \r\rExistem Registros que dependem do Registro que "
                                   "você está tentando alterar ou excluir...\rA Operação será "
                                   "cancelada.\r\r Erro de chave estrangeira:")
                    + trechoDaChave(mensagem, M, QStringLiteral("FK_")));
        handled = true;
    }

    // 5. Primary key or unique index.
    if (tem(u"UNIQUE INDEX") || tem(u"PK_")) {
        // The upper-cased message is appended, not the translated engine text.
        mostrarErro(QStringLiteral("Atenção!!! \r\rViolação de Chave Primária! Registro já "
                                   "Existe...\r\rA Operação será cancelada.\r")
                    + M);
        handled = true;
    }

    // 6. Required column.
    if (tem(u"MUST HAVE A VALUE")) {
        mostrarErro(QStringLiteral("Atenção!!! \r\rCampo de Preenchimento Obrigatório!!!\r\rFavor "
                                   "Informar um Valor"));
        handled = true;
    }

    // 7. Missing column.
    if (tem(u"COLUMN UNKNOWN")) {
        mostrarErro(QStringLiteral("Atenção!!! \r\rCampo não encontrado na Tabela do Banco de "
                                   "Dados...\rEfetuar Atualização do TABDEF...\r\rPode ser "
                                   "Necessário Atualizar o Banco do Exercicio Anterior\r\rErro "
                                   "Campo Não Encontrado:")
                    + M);
        handled = true;
    }

    // 8. Blocked database: say who blocked it and why, when it really is.
    if (tem(u"OPERAçãO NãO PERMITIDA, BANCO DE DADOS BLOQUEADO!") || tem(u"FALHA CATASTRóFICA")) {
        QString bloqueado, nome, motivo;
        const bool consultou = consultarBaseDoExercicio([&](fb::Connection &c) {
            const fb::ResultSet r =
                c.query(QStringLiteral("SELECT BLOQBANCO, BLOQNOME, BLOQMSG FROM CADCLI"));
            if (!r.isEmpty()) {
                bloqueado = r.value(0, QStringLiteral("BLOQBANCO")).toString();
                nome = r.value(0, QStringLiteral("BLOQNOME")).toString();
                motivo = r.value(0, QStringLiteral("BLOQMSG")).toString();
            }
        });
        if (!consultou) {
            handled = false;
        } else {
            // Only "S" in BLOQBANCO names who blocked the database; otherwise just the translated
            // engine text is shown.
            if (bloqueado == u"S")
                mostrarErro(QStringLiteral("Atenção!!! \r\rOperação não permitida, banco de dados "
                                           "bloqueado para manutenção!\r\rA Operação será "
                                           "cancelada.\r\rUsuário responsável pelo bloqueio: ")
                            + nome + QStringLiteral("\rMensagem do usuário: ") + motivo
                            + QStringLiteral("\r\rErro: ") + textoDoMotor(mensagem));
            else
                mostrarErro(textoDoMotor(mensagem));
            handled = true;
        }
    }

    // 9. Fallback.
    if (!handled) {
        // The engine's text in Portuguese, without where in a trigger it was raised.
        mostrarErro(QStringLiteral("Ocorreram Problemas...\r") + textoDoMotor(mensagem));
        handled = true;
    }

    return handled;
}

} // namespace errors
