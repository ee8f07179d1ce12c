// TrataErroBanco: the key words of a server message and the boxes they show,
// in order; the two rules that look into the year's database on a separate
// connection; and the real messages of the engine.
#include "ApoioErros.h"

#include "errors/TrataErros.h"
#include "platform/firebird/EngineError.h"
#include "platform/firebird/ReadReservation.h"

#include <QElapsedTimer>
#include <QtTest>

using namespace testeerros;

namespace {

const QString Fallback = QStringLiteral("Ocorreram Problemas...\r");
const QString Concorrente = QStringLiteral(
    "Outra estação está gravando estes mesmos dados neste momento.\rNada foi gravado: tente de novo em instantes.");
const QString EmGeracao = QStringLiteral(
    "A geração está em andamento (nesta ou em outra estação) e as tabelas que ela lê ficam reservadas até o fim "
    "dela.\rNada foi gravado: aguarde o fim da geração e grave de novo.");
const QString Anulado = QStringLiteral(
    "Atenção!!! \r\rErro de checagem! Com essa alteração o valor poderá ficar negativo devido já "
    "existir uma anulação! \rA Operação será cancelada.\r\r Checagem:");
const QString Estrangeira = QStringLiteral(
    "Atenção!!! \r\rExistem Registros que dependem do Registro que você está tentando alterar ou "
    "excluir...\rA Operação será cancelada.\r\r Erro de chave estrangeira:");
const QString Primaria = QStringLiteral(
    "Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será cancelada.\r");
const QString Obrigatorio = QStringLiteral(
    "Atenção!!! \r\rCampo de Preenchimento Obrigatório!!!\r\rFavor Informar um Valor");
const QString SemColuna = QStringLiteral(
    "Atenção!!! \r\rCampo não encontrado na Tabela do Banco de Dados...\rEfetuar Atualização do "
    "TABDEF...\r\rPode ser Necessário Atualizar o Banco do Exercicio Anterior\r\rErro Campo Não "
    "Encontrado:");
const QString Detalhe = QStringLiteral(
    "Violação de Chave Única de Detalhamento ao inserir descontos de pagamento!\r\rConforme "
    "parametrizado, o sistema está controlando o saldo financeiro do desconto pelo Detalhamento da "
    "Ficha de Receita. \r\rVerifique se existe Detalhamento da Conta Corrente igual o Detalhamento "
    "da Ficha de Receita. \r\rOBS: Esta verificação ocorre independente do Detalhamento da Conta "
    "Corrente possuir data de encerramento. \r\rDescrição do problema: \r");
const QString Bloqueado = QStringLiteral(
    "Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!\r\rA Operação "
    "será cancelada.\r\rUsuário responsável pelo bloqueio: ");

// A message of the payment-discount detail constraint (all four key words,
// none of the other rules').
const QString MsgDetalhe = QStringLiteral(
    "violation of PRIMARY or UNIQUE KEY constraint \"UNQ1_DESCON_DETALHE\" on table "
    "\"DESCON_DETALHE\"\nProblematic key value is (\"ID_RECEIT_DESCON_DETALHE\" = 3, "
    "\"ID_DESCSUB\" = 1, \"ID_SUBORD\" = 2)");
const QString MsgBloqueio = QStringLiteral(
    "exception 12\nE_BLOQUEIO\nOperação não permitida, banco de dados bloqueado!");
// How the user reads them: the engine's phrases in Portuguese, the
// exception's number and name dropped.
const QString MsgDetalheMostrada = QStringLiteral(
    "violação da chave primária ou única \"UNQ1_DESCON_DETALHE\" na tabela \"DESCON_DETALHE\"\nvalor da chave: "
    "(\"ID_RECEIT_DESCON_DETALHE\" = 3, \"ID_DESCSUB\" = 1, \"ID_SUBORD\" = 2)");
const QString MsgBloqueioMostrada = QStringLiteral("Operação não permitida, banco de dados bloqueado!");

struct Resultado
{
    bool devolveu = false;
    bool terminou = false; // ui::ProgramEnd instead of a return
};

Resultado traduzir(const QString &mensagem)
{
    Resultado r;
    try {
        r.devolveu = errors::TrataErroBanco(mensagem);
    } catch (const ui::ProgramEnd &fim) {
        r.terminou = true;
        r.devolveu = fim.status() != 0;
    }
    return r;
}

} // namespace

class TstErrosBanco : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void palavrasChave_data();
    void palavrasChave();
    void consultasNoBanco_data();
    void consultasNoBanco();
    void falhaDaConsultaAnulaOutraRegra();
    void mensagensReais();
    void deadlockReal();
    void gravacaoDuranteReservaDeLeitura();
};

void TstErrosBanco::palavrasChave_data()
{
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QList<Caixa>>("caixas");
    QTest::addColumn<bool>("termina");

    QTest::newRow("nenhuma regra") << QStringLiteral("arithmetic exception")
                                   << QList<Caixa>{erro(Fallback + "arithmetic exception")} << false;
    QTest::newRow("mensagem vazia") << QString() << QList<Caixa>{erro(Fallback)} << false;
    // A trigger's exception: its text, in the words of whoever wrote it,
    // without the engine's number, name and location.
    QTest::newRow("exceção de trigger")
        << QStringLiteral("exception 1\n-E_AUDITORIA\n-Alteração não permitida\n-At trigger 'RECDIS_AUDIT' line: 3, "
                          "col: 81")
        << QList<Caixa>{erro(Fallback + "Alteração não permitida")} << false;
    QTest::newRow("texto do motor em português")
        << QStringLiteral("validation error for column \"RECDIS\".\"VALOR\", value \"-1\"\n-At procedure 'P' line: 2, "
                          "col: 5")
        << QList<Caixa>{erro(Fallback + "valor não aceito na coluna \"RECDIS\".\"VALOR\": \"-1\"")} << false;

    // The excerpt runs from the key word to the next double quote.
    QTest::newRow("chave estrangeira")
        << QStringLiteral("violation of FOREIGN KEY constraint \"FK_FILHO_PAI\" on table \"FILHO\"")
        << QList<Caixa>{erro(Estrangeira + "\nFK_FILHO_PAI\"")} << false;
    // ... or to the end when no quote follows; the letters keep their case.
    QTest::newRow("chave estrangeira sem aspas")
        << QStringLiteral("constraint fk_Filho_Pai violated")
        << QList<Caixa>{erro(Estrangeira + "\nfk_Filho_Pai violated")} << false;
    QTest::newRow("anulação")
        << QStringLiteral("exception 3\nVALOR_MENOR_ANULADO\nvalor menor que o \"anulado\" x")
        << QList<Caixa>{erro(Anulado + "\nVALOR_MENOR_ANULADO\nvalor menor que o \"")} << false;
    QTest::newRow("índice único em minúsculas")
        << QStringLiteral("attempt to store duplicate value in unique index \"Ix_Nome\"")
        << QList<Caixa>{erro(Primaria + "ATTEMPT TO STORE DUPLICATE VALUE IN UNIQUE INDEX \"IX_NOME\"")}
        << false;
    // FK first, then PK, and no fallback.
    QTest::newRow("FK_ e PK_")
        << QStringLiteral("violation of FOREIGN KEY constraint \"FK_ITEM\" on table \"ITEM\"\nPK_PEDIDO")
        << QList<Caixa>{erro(Estrangeira + "\nFK_ITEM\""),
                        erro(Primaria + "VIOLATION OF FOREIGN KEY CONSTRAINT \"FK_ITEM\" ON TABLE \"ITEM\"\nPK_PEDIDO")}
        << false;
    QTest::newRow("obrigatório")
        << QStringLiteral("validation error for column \"NOME\", value \"*** null ***\"\nmust have a value")
        << QList<Caixa>{erro(Obrigatorio)} << false;
    // Only a to z are upper-cased: "ç" and "õ" stay, "Ç" stays.
    QTest::newRow("coluna desconhecida com acentos")
        << QStringLiteral("Column unknown\nAÇÃO_não")
        << QList<Caixa>{erro(SemColuna + "COLUMN UNKNOWN\nAÇÃO_NãO")} << false;

    // A save that met another one: said in Portuguese, the engine's words
    // left out, and the program goes on (the raw "deadlock / update
    // conflicts" text and the end of the program were shown before).
    QTest::newRow("deadlock")
        << QStringLiteral("deadlock") << QList<Caixa>{aviso(Concorrente)} << false;
    QTest::newRow("conflito de atualização")
        << QStringLiteral("deadlock\nupdate conflicts with concurrent update\nconcurrent transaction number is 71")
        << QList<Caixa>{aviso(Concorrente)} << false;
    QTest::newRow("espera esgotada por um registro")
        << QStringLiteral("lock time-out on wait transaction\ndeadlock")
        << QList<Caixa>{aviso(Concorrente)} << false;
    QTest::newRow("tabela reservada pela geração")
        << QStringLiteral("lock time-out on wait transaction\nAcquire lock for relation (DESDIS) failed")
        << QList<Caixa>{aviso(EmGeracao)} << false;
    QTest::newRow("deadlock e chave estrangeira")
        << QStringLiteral("DeadLock\nFK_X\"")
        << QList<Caixa>{aviso(Concorrente), erro(Estrangeira + "\nFK_X\"")} << false;

    // A message in capitals with an upper-case "Ó" is not the key word,
    // whose "ó" stays lower case: the fallback speaks.
    QTest::newRow("FALHA CATASTRÓFICA maiúscula")
        << QStringLiteral("FALHA CATASTRÓFICA")
        << QList<Caixa>{erro(Fallback + "FALHA CATASTRÓFICA")} << false;
}

void TstErrosBanco::palavrasChave()
{
    QFETCH(QString, mensagem);
    QFETCH(QList<Caixa>, caixas);
    QFETCH(bool, termina);

    PortasGravadas portas;
    const Resultado r = traduzir(mensagem);
    conferir(portas.mensagens, caixas);
    QCOMPARE(r.devolveu, true);
    QCOMPARE(r.terminou, termina);
}

void TstErrosBanco::consultasNoBanco_data()
{
    QTest::addColumn<bool>("comBanco");
    QTest::addColumn<QStringList>("preparo");
    QTest::addColumn<QString>("mensagem");
    QTest::addColumn<QList<Caixa>>("caixas");

    const auto config = [](const char *parametro, const char *valor) {
        return QStringLiteral("INSERT INTO CONFIG_TAVU VALUES ('CONTAS', '%1', '%2')")
            .arg(QLatin1String(parametro), QLatin1String(valor));
    };

    QTest::newRow("detalhe: receita N")
        << true << QStringList{config("RECEITA_DETALHE", "N"), config("CTA_PAG_DESCO", "S")}
        << MsgDetalhe << QList<Caixa>{aviso(Detalhe + MsgDetalheMostrada)};
    QTest::newRow("detalhe: desconto N aparado")
        << true << QStringList{config("RECEITA_DETALHE", "S"), config("CTA_PAG_DESCO", " N ")}
        << MsgDetalhe << QList<Caixa>{aviso(Detalhe + MsgDetalheMostrada)};
    // Both other than "N": the rule is silent and the fallback speaks.
    QTest::newRow("detalhe: nenhum N")
        << true << QStringList{config("RECEITA_DETALHE", "S"), config("CTA_PAG_DESCO", "S")}
        << MsgDetalhe << QList<Caixa>{erro(Fallback + MsgDetalheMostrada)};
    QTest::newRow("detalhe: sem parâmetros")
        << true << QStringList{} << QStringLiteral("UNQ1_DESCON_DETALHE _RECEIT_DESCON_DETALHE _DESCSUB _SUBORD")
        << QList<Caixa>{erro(Fallback + "UNQ1_DESCON_DETALHE _RECEIT_DESCON_DETALHE _DESCSUB _SUBORD")};
    // The look-up fails (no database): never shown, the fallback follows.
    QTest::newRow("detalhe: sem banco")
        << false << QStringList{} << QStringLiteral("UNQ1_DESCON_DETALHE _RECEIT_DESCON_DETALHE _DESCSUB _SUBORD")
        << QList<Caixa>{erro(Fallback + "UNQ1_DESCON_DETALHE _RECEIT_DESCON_DETALHE _DESCSUB _SUBORD")};
    // Three of the four key words: rule 1 does not even look.
    QTest::newRow("detalhe: três palavras")
        << false << QStringList{} << QStringLiteral("UNQ1_DESCON_DETALHE _RECEIT_DESCON_DETALHE _DESCSUB")
        << QList<Caixa>{erro(Fallback + "UNQ1_DESCON_DETALHE _RECEIT_DESCON_DETALHE _DESCSUB")};

    QTest::newRow("bloqueio: bloqueado")
        << true
        << QStringList{QStringLiteral("UPDATE CADCLI SET BLOQBANCO = 'S', BLOQNOME = 'MARIA', "
                                      "BLOQMSG = 'Fechamento do mês'")}
        << MsgBloqueio
        << QList<Caixa>{erro(Bloqueado + "MARIA\rMensagem do usuário: Fechamento do mês\r\rErro: " + MsgBloqueioMostrada)};
    QTest::newRow("bloqueio: bloqueado sem nome nem mensagem")
        << true << QStringList{QStringLiteral("UPDATE CADCLI SET BLOQBANCO = 'S'")}
        << QStringLiteral("Falha catastrófica")
        << QList<Caixa>{erro(Bloqueado + "\rMensagem do usuário: \r\rErro: Falha catastrófica")};
    QTest::newRow("bloqueio: não bloqueado mostra a mensagem do motor")
        << true << QStringList{} << MsgBloqueio << QList<Caixa>{erro(MsgBloqueioMostrada)};
    QTest::newRow("bloqueio: sem banco")
        << false << QStringList{} << MsgBloqueio << QList<Caixa>{erro(Fallback + MsgBloqueioMostrada)};
}

void TstErrosBanco::consultasNoBanco()
{
    QFETCH(bool, comBanco);
    QFETCH(QStringList, preparo);
    QFETCH(QString, mensagem);
    QFETCH(QList<Caixa>, caixas);

    Instalacao instalacao(comBanco);
    for (const QString &sql : preparo)
        instalacao.executar(sql);

    PortasGravadas portas;
    const Resultado r = traduzir(mensagem);
    conferir(portas.mensagens, caixas);
    QVERIFY(r.devolveu);
    QVERIFY(!r.terminou);
    if (comBanco) { // the separate connection was dropped: only ours is attached
        fb::Connection c;
        c.open(instalacao.parametros());
        const fb::ResultSet outras = c.query(QStringLiteral(
            "SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0 "
            "AND MON$ATTACHMENT_ID <> CURRENT_CONNECTION"));
        QCOMPARE(outras.rows.at(0).at(0).toLongLong(), 0);
    }
}

void TstErrosBanco::falhaDaConsultaAnulaOutraRegra()
{
    // A failed blocked-database look-up clears what the FK rule had set:
    // the FK box and then the fallback.
    Instalacao semBanco(false);
    const QString mensagem = QStringLiteral("FK_X\" Falha catastrófica");

    PortasGravadas portas;
    QVERIFY(traduzir(mensagem).devolveu);
    conferir(portas.mensagens, {erro(Estrangeira + "\nFK_X\""), erro(Fallback + mensagem)});
}

void TstErrosBanco::mensagensReais()
{
    Instalacao instalacao;
    const auto mensagemDe = [&instalacao](const QString &sql) {
        try {
            instalacao.executar(sql);
        } catch (const fb::EngineError &e) {
            return e.message();
        }
        return QString();
    };

    const QString duplicada = mensagemDe(QStringLiteral("INSERT INTO PAI (ID, NOME) VALUES (1, 'X')"));
    const QString semPai = mensagemDe(QStringLiteral("INSERT INTO FILHO (ID, PAI) VALUES (7, 99)"));
    const QString semColuna = mensagemDe(QStringLiteral("SELECT NAO_EXISTE FROM PAI"));
    QVERIFY(duplicada.contains(QLatin1String("\"PK_PAI\"")));
    QVERIFY(semPai.contains(QLatin1String("\"FK_FILHO_PAI\"")));
    QVERIFY(semColuna.contains(QLatin1String("Column unknown")));

    PortasGravadas portas;
    QVERIFY(errors::TrataErroBanco(duplicada));
    QVERIFY(errors::TrataErroBanco(semPai));
    QVERIFY(errors::TrataErroBanco(semColuna));
    // The FK message names the table FILHO, not a primary key: one box.
    conferir(portas.mensagens, {erro(Primaria + duplicada.toUpper()),
                                erro(Estrangeira + "\nFK_FILHO_PAI\""),
                                erro(SemColuna + semColuna.toUpper())});
}

void TstErrosBanco::deadlockReal()
{
    Instalacao instalacao;
    fb::ConnectionParams semEspera = instalacao.parametros();
    semEspera.waitOnLocks = false;
    fb::Connection a, b;
    a.open(semEspera);
    b.open(semEspera);
    a.startTransaction();
    a.execute(QStringLiteral("UPDATE PAI SET NOME = 'A' WHERE ID = 1"));
    QString mensagem;
    try {
        b.execute(QStringLiteral("UPDATE PAI SET NOME = 'B' WHERE ID = 1"));
    } catch (const fb::EngineError &e) {
        mensagem = e.message();
    }
    QVERIFY2(mensagem.contains(QLatin1String("deadlock")), qPrintable(mensagem));

    PortasGravadas portas;
    const Resultado r = traduzir(mensagem);
    QVERIFY(!r.terminou);
    conferir(portas.mensagens, {aviso(Concorrente)});
}

// A save while a generation holds the tables it reads: after a second's
// wait the user is told why, in Portuguese, and the program goes on.
void TstErrosBanco::gravacaoDuranteReservaDeLeitura()
{
    Instalacao instalacao;
    const fb::ReadReservation reserva(instalacao.parametros(), {QStringLiteral("PAI"), QStringLiteral("NAO_HA")});
    QCOMPARE(reserva.tables(), QStringList{QStringLiteral("PAI")});
    fb::Connection b;
    b.open(instalacao.parametros());
    QElapsedTimer relogio;
    relogio.start();
    QString mensagem;
    try {
        b.execute(QStringLiteral("UPDATE PAI SET NOME = 'B' WHERE ID = 1"));
    } catch (const fb::EngineError &e) {
        mensagem = e.message();
    }
    QVERIFY2(relogio.elapsed() < 10000, "the save waited on");
    PortasGravadas portas;
    const Resultado r = traduzir(mensagem);
    QVERIFY(!r.terminou);
    conferir(portas.mensagens, {aviso(EmGeracao)});
    // Reading is never held up.
    QCOMPARE(b.query(QStringLiteral("SELECT COUNT(*) FROM PAI")).size(), 1);
}

QTEST_GUILESS_MAIN(TstErrosBanco)
#include "tst_errors_banco.moc"
