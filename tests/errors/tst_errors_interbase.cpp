// TrataErroInterBase: the fixed message of each engine error code, and the
// codes that show nothing, with codes made up and codes the engine really
// reports.
#include "ApoioErros.h"

#include "errors/TrataErros.h"
#include "platform/firebird/EngineError.h"

#include <QtTest>
#include <functional>

using namespace testeerros;

using ProduzErro = std::function<void(Instalacao &)>;
// Registering ProduzErro as a metatype is what lets it be a QTest data column, since both
// addColumn<ProduzErro> and QFETCH need it.
Q_DECLARE_METATYPE(ProduzErro)

// What `produz` makes the engine refuse, through TrataErroInterBase.
void tratarRecusa(Instalacao &instalacao, const ProduzErro &produz)
{
    // Only fb::EngineError is caught here, so any other exception leaves this function and fails
    // the test; if produz returns normally, QFAIL records the failure and returns before anything
    // is handled.
    try {
        produz(instalacao);
        QFAIL("o banco aceitou o que devia recusar");
    } catch (const fb::EngineError &e) {
        // The error goes to TrataErroInterBase while still inside the catch, so the boxes it shows
        // land in whatever PortasGravadas the caller has open.
        errors::TrataErroInterBase(e);
    }
}

// Each test slot here is data-driven: its _data slot adds named rows and QTest runs the slot once
// per row, reading the row back with QFETCH.
class TstErrosInterBase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tabelaDeCodigos_data();
    void tabelaDeCodigos();
    void contatoDeSuporte_data();
    void contatoDeSuporte();
    void errosReais_data();
    void errosReais();
    void gravacaoConcorrente_data();
    void gravacaoConcorrente();
};

void TstErrosInterBase::tabelaDeCodigos_data()
{
    // Any int is accepted, including zero and negative values, which the last rows use.
    QTest::addColumn<int>("codigo");
    QTest::addColumn<QString>("esperado"); // empty: no box at all

    // Every engine error here carries the text "msg do motor"; "appended"
    // rows must show it right after their own text, "fixed" rows never.
    const QString m = QStringLiteral("msg do motor");
    // Row names are the codes themselves, so a failing row reports which code's text differed.
    QTest::newRow("335544321") << 335544321 << QStringLiteral("Expressão numérica inválida ou string truncada. Contate Suporte");
    QTest::newRow("335544324") << 335544324 << QStringLiteral("Endereço inválido para o Banco de dados. Conexão não está Ativa") + m;
    QTest::newRow("335544346") << 335544346 << QStringLiteral("Tabelas de Sistema Corrompidas");
    QTest::newRow("335544363") << 335544363 << QStringLiteral("Operação inválida. Transação inválida ou Nula. Reinicie o Computador ");
    QTest::newRow("335544375") << 335544375 << QStringLiteral("O Serviço do Interbase está desligado.\rCausas prováveis:\r(*) O Interbase Server não foi instalado\r(*) O Interbase Server foi desinstalado do Servidor\r(*) O Serviço do Interbase Server não está sendo ativado na inicalização do Windows\rdigite CTRL+ALT+DEL Verifique se o serviço INTERBASE SERVER está ativo");
    QTest::newRow("335544402") << 335544402 << QStringLiteral("Internal ERROR. ") + m;
    QTest::newRow("335544404") << 335544404 << QStringLiteral("Foi detecado corrupção no Banco de Dados.\r Anote o módulo que está operando e contate Suporte Técnico do Gerador SIOPE\rou email suporte.siope@example.org");
    QTest::newRow("335544415") << 335544415 << QStringLiteral("Internal ERROR. ") + m;
    QTest::newRow("335544451") << 335544451 << QStringLiteral("A atualização atual conflita com outro processo na rede\rO Registro pode estar sendo atualizado por outro Usuário");
    QTest::newRow("335544466") << 335544466 << QStringLiteral("Este registro não pode ser excluído porque\rExistem outros que dependem dele e que não foram excluídos");
    QTest::newRow("335544472") << 335544472 << QStringLiteral("Você não tem Acesso ao Banco de Dados. Erro de Acesso, contate o Administrador") + m;
    QTest::newRow("335544517") << 335544517 << QStringLiteral("Exceção encontrata no banco de dados. ") + m;
    QTest::newRow("335544531") << 335544531 << QStringLiteral("Voce não pode entrar com um Registro NULO.");
    QTest::newRow("335544665") << 335544665 << QStringLiteral("Chave Primária já existente. Regitro não pode ser duplicado");
    QTest::newRow("335544676") << 335544676 << QStringLiteral("Falta de Memória no Servidor Interbase");
    QTest::newRow("335544706") << 335544706 << QStringLiteral("O Nome do Servidor não foi Encontrado ") + m;
    QTest::newRow("335544721") << 335544721 << QStringLiteral("O servidor de rede selecionado no Brindelo não foi encontrado ") + m;
    QTest::newRow("335544722") << 335544722 << QStringLiteral("Erro na Conexão de Rede Local ") + m;
    QTest::newRow("335544726") << 335544726 << QStringLiteral("Erro Lendo dados da Conexão. Contate o Adminstrador da Rede");
    QTest::newRow("335544741") << 335544741 << QStringLiteral("Base de Dados está fora do ar. Favor entrar\rem contato com o responsável pela rede na \rlocalidade selecionada ou tente mais tarde.");
    QTest::newRow("335544751") << 335544751 << QStringLiteral("O Protocolo de Rede informado na Conexão com o servidor Interbase é Inválido");
    QTest::newRow("335544753") << 335544753 << QStringLiteral("Usuário Já Existente no Interbase");
    QTest::newRow("335544754") << 335544754 << QStringLiteral("Erro Adicionando Usuário");
    QTest::newRow("335544755") << 335544755 << QStringLiteral("Erro Modificando dados do Usuário");
    QTest::newRow("335544756") << 335544756 << QStringLiteral("Erro deletando Usuário do Servidor Interbase");
    // Between two rows of the table, and the engine's everyday codes.
    QTest::newRow("335544752 nada") << 335544752 << QString();
    QTest::newRow("335544569 nada") << 335544569 << QString();
    // Zero and the negated form of a listed code are both expected to show nothing, so only the
    // exact positive codes in the table produce a box.
    QTest::newRow("zero nada") << 0 << QString();
    QTest::newRow("negativo nada") << -335544665 << QString();
}

void TstErrosInterBase::tabelaDeCodigos()
{
    QFETCH(int, codigo);
    QFETCH(QString, esperado);
    // Both contact variables are cleared so the 335544404 row always gets the built-in contact
    // text instead of whatever the environment holds.
    qunsetenv("SIOPE_SUPORTE_NOME");
    qunsetenv("SIOPE_SUPORTE_EMAIL");

    PortasGravadas portas;
    // The error is built directly with a made-up code and the fixed engine text, so no database is
    // needed for these rows.
    errors::TrataErroInterBase(fb::EngineError(codigo, QStringLiteral("msg do motor")));
    // An empty expected text means no box may be recorded at all; otherwise exactly one
    // information box with that text.
    conferir(portas.mensagens, esperado.isEmpty() ? QList<Caixa>{} : QList<Caixa>{informacao(esperado)});
}

void TstErrosInterBase::contatoDeSuporte_data()
{
    // The columns are byte arrays because qputenv takes its value as a QByteArray.
    QTest::addColumn<QByteArray>("nome");
    QTest::addColumn<QByteArray>("email");
    QTest::addColumn<QString>("contato"); // the end of the 335544404 message

    // With nothing usable in either variable, the message ends with the built-in support name and
    // email.
    QTest::newRow("padrão") << QByteArray() << QByteArray()
                            << QStringLiteral("Suporte Técnico do Gerador SIOPE\rou email suporte.siope@example.org");
    // Blank values count as unset: a message must never name nobody.
    QTest::newRow("em branco") << QByteArray("  ") << QByteArray("")
                               << QStringLiteral("Suporte Técnico do Gerador SIOPE\rou email suporte.siope@example.org");
    QTest::newRow("definido") << QByteArray("Central Prefeitura") << QByteArray("ti@prefeitura.example.org")
                              << QStringLiteral("Central Prefeitura\rou email ti@prefeitura.example.org");
}

void TstErrosInterBase::contatoDeSuporte()
{
    QFETCH(QByteArray, nome);
    QFETCH(QByteArray, email);
    QFETCH(QString, contato);
    // The variables are set before the handler runs, since the message is built from them at that
    // moment.
    qputenv("SIOPE_SUPORTE_NOME", nome);
    qputenv("SIOPE_SUPORTE_EMAIL", email);

    PortasGravadas portas;
    // Only code 335544404 carries the support contact, so the engine text passed here never
    // appears in the expected box.
    errors::TrataErroInterBase(fb::EngineError(335544404, QStringLiteral("database file appears corrupt")));
    conferir(portas.mensagens, {informacao(QStringLiteral("Foi detecado corrupção no Banco de Dados.\r "
                                                          "Anote o módulo que está operando e contate ")
                                           + contato)});
    // Clearing the variables again keeps these values from reaching later rows or slots in the
    // same process.
    qunsetenv("SIOPE_SUPORTE_NOME");
    qunsetenv("SIOPE_SUPORTE_EMAIL");
}

void TstErrosInterBase::errosReais_data()
{
    // Each row carries code that makes the installation's database refuse something.
    QTest::addColumn<ProduzErro>("produz");
    QTest::addColumn<QString>("esperado");

    // The expected duplicate-key message relies on the installation already holding the PAI row
    // with ID 1.
    QTest::newRow("chave duplicada") << ProduzErro([](Instalacao &i) {
        i.executar(QStringLiteral("INSERT INTO PAI (ID, NOME) VALUES (1, 'DE NOVO')"));
    }) << QStringLiteral("Chave Primária já existente. Regitro não pode ser duplicado");
    QTest::newRow("chave estrangeira sem pai") << ProduzErro([](Instalacao &i) {
        i.executar(QStringLiteral("INSERT INTO FILHO (ID, PAI) VALUES (1, 99)"));
    }) << QStringLiteral("Este registro não pode ser excluído porque\rExistem outros que dependem dele e que não foram excluídos");
    // Parent 1 gets a child first, so deleting it is refused while FILHO still refers to it.
    QTest::newRow("pai com filhos") << ProduzErro([](Instalacao &i) {
        i.executar(QStringLiteral("INSERT INTO FILHO (ID, PAI) VALUES (1, 1)"));
        i.executar(QStringLiteral("DELETE FROM PAI WHERE ID = 1"));
    }) << QStringLiteral("Este registro não pode ser excluído porque\rExistem outros que dependem dele e que não foram excluídos");
    // A missing column or table is "Dynamic SQL Error" (335544569): not in
    // the table, so nothing is shown.
    QTest::newRow("coluna inexistente") << ProduzErro([](Instalacao &i) {
        i.executar(QStringLiteral("UPDATE PAI SET NAO_EXISTE = 1"));
    }) << QString();
    QTest::newRow("tabela inexistente") << ProduzErro([](Instalacao &i) {
        i.executar(QStringLiteral("DELETE FROM NAO_EXISTE"));
    }) << QString();
}

void TstErrosInterBase::errosReais()
{
    QFETCH(ProduzErro, produz);
    QFETCH(QString, esperado);
    // A new Instalacao object is made for every row, so what one row executes is done on that
    // row's own installation.
    Instalacao instalacao;

    PortasGravadas portas;
    tratarRecusa(instalacao, produz);
    // As in tabelaDeCodigos, an empty expected text requires that nothing at all was shown.
    conferir(portas.mensagens, esperado.isEmpty() ? QList<Caixa>{} : QList<Caixa>{informacao(esperado)});
}

// A save that met another one: one warning in Portuguese, whatever text the
// engine gave (an empty box would say nothing).
void TstErrosInterBase::gravacaoConcorrente_data()
{
    QTest::addColumn<ProduzErro>("produz");

    // These three codes are thrown directly with the same engine text, so the rows show the
    // warning depends on the code alone; the lambda captures codigo by value because the loop
    // variable is gone by the time a row runs.
    for (int codigo : {335544336, 335544345, 335544510})
        QTest::newRow(qPrintable(QStringLiteral("%1 com outro texto").arg(codigo))) << ProduzErro([codigo](Instalacao &) {
            throw fb::EngineError(codigo, QStringLiteral("msg do motor"));
        });
    // A real conflict: with waiting on locks turned off, b's update of the row that a changed
    // inside its open transaction fails at once instead of blocking.
    QTest::newRow("conflito de atualização sem espera") << ProduzErro([](Instalacao &i) {
        fb::ConnectionParams semEspera = i.parametros();
        semEspera.waitOnLocks = false;
        // Both connections are locals of the lambda, so they are destroyed when the engine error
        // leaves it.
        fb::Connection a, b;
        a.open(semEspera);
        b.open(semEspera);
        a.startTransaction();
        a.execute(QStringLiteral("UPDATE PAI SET NOME = 'A' WHERE ID = 1"));
        b.execute(QStringLiteral("UPDATE PAI SET NOME = 'B' WHERE ID = 1"));
    });
}

void TstErrosInterBase::gravacaoConcorrente()
{
    QFETCH(ProduzErro, produz);
    Instalacao instalacao;

    PortasGravadas portas;
    tratarRecusa(instalacao, produz);
    // Every row, made-up or real, must end in exactly this one warning box.
    conferir(portas.mensagens, {aviso(QStringLiteral("Outra estação está gravando estes mesmos dados neste momento.\r"
                                                     "Nada foi gravado: tente de novo em instantes."))});
}

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TstErrosInterBase)
#include "tst_errors_interbase.moc"
