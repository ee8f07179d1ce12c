// AppException: one box (or none) per error by its class and text, and the
// reconnection of the main connection after a lost connection.
#include "ApoioErros.h"

#include "config/ErrosConfig.h"
#include "errors/uAppException.h"
#include "platform/dataset/DataError.h"
#include "platform/dataset/Table.h"
#include "platform/firebird/EngineError.h"

#include <QtTest>
#include <stdexcept>

using namespace testeerros;

// Lets std::exception_ptr be a QtTest data column that is read back with QFETCH, so each row can
// carry an exception of any class, a plain int included.
Q_DECLARE_METATYPE(std::exception_ptr)

namespace {

// Caption of the structure boxes; it is passed as the second argument of informacao and replaces
// the default "Atenção".
const QString Estrutura = QStringLiteral("ERRO DE ESTRUTURA");
const QString Atualize = QStringLiteral("Atualize a estrutura dos arquivos!!!");
const QString Como = QStringLiteral(
    "Como: \"Módulo Principal\"- Menu \"Utilitarios\"-\"Atualização da Base de Dados\" !!!");
const QString FalhaConexao = QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!");
// Prefix of the raw-text report: the error's text follows "Erro: " directly, and an exception that
// has no text leaves the prefix on its own, as the int row shows.
const QString OutroErro = QStringLiteral("O seguinte erro ocorreu...\rErro: ");

// Four near-identical advice paragraphs. Each ends with errors::enderecoDownloads(), so the
// expectation follows whatever that returns. Per the rows below, A goes with a dataset field not
// found, B with a changed field type, C with an unknown table and D with an unknown column.
QString conselhoA()
{
    return QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das "
                          "tabelas\"-\"TABDEF\" pelo \"ATUALIZADOR AUTOMÁTICO\" ou pela internet")
           + errors::enderecoDownloads();
}
QString conselhoB()
{
    return QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das "
                          "tabelas\" pela internet")
           + errors::enderecoDownloads();
}
QString conselhoC()
{
    return QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das "
                          "tabelas\"-\"TABDEF\" pelo atualizador automático ou pela internet")
           + errors::enderecoDownloads();
}
QString conselhoD()
{
    return QStringLiteral("Caso a atualização não resolver o problema, atualize a \"Definição das "
                          "tabelas\"-\"TABDEF\" através do módulo \"atualizador automático via "
                          "internet\" ou pelo site")
           + errors::enderecoDownloads();
}

// Wraps an exception of class E, built from the UTF-8 text, so the handler receives exactly that
// class; E must be constructible from a QString.
template<class E>
std::exception_ptr de(const char *texto)
{
    return std::make_exception_ptr(E(QString::fromUtf8(texto)));
}

std::exception_ptr dados(const char *texto) { return de<ds::DataError>(texto); }

// The driver's errors carry the server's text and have no class of their own.
std::exception_ptr driver(const char *texto)
{
    // A std::runtime_error carries the server's bytes unconverted, and the handler can classify it
    // by its text alone.
    return std::make_exception_ptr(std::runtime_error(texto));
}

void tratar(std::exception_ptr e)
{
    // Builds a fresh handler object per call, with a null sender. Whatever it shows goes to the
    // ports installed by the PortasGravadas in scope, and any exception it lets through, such as
    // ui::ProgramEnd, leaves this function.
    errors::TfrmAppException().AppException(nullptr, std::move(e));
}

// The text the client really reports when no server answers.
QString textoSemServidor()
{
    // Opening a connection to a port with no server must throw fb::EngineError. If the open
    // succeeds instead, the empty result makes the check in reconectaAposFalhaDeRede_data fail and
    // print that empty text.
    try {
        fb::Connection c;
        c.open(semServidor());
    } catch (const fb::EngineError &e) {
        return e.message();
    }
    return {};
}

// A main connection whose before-connect handler counts its calls and then
// does what the test asks.
struct ConexaoPrincipal
{
    // The connection that the error handler is given as the main one; the tests read its state
    // after the handler has run.
    fb::Connection conexao;
    // Number of times the before-connect handler ran: 1 after the first connect, 2 after one
    // reconnection.
    int preparos = 0;
    std::function<void(fb::ConnectionParams &)> preparo;

    explicit ConexaoPrincipal(std::function<void(fb::ConnectionParams &)> p) : preparo(std::move(p))
    {
        // The lambda captures this, so a ConexaoPrincipal must stay at the address where it was
        // built and must not be copied or moved afterwards.
        conexao.setBeforeConnect([this](fb::ConnectionParams &params) {
            ++preparos;
            preparo(params);
        });
        // From here on, the handler reaches this connection through the registered provider.
        errors::definirConexaoPrincipal([this] { return &conexao; });
    }
    // Clears the provider so later tests cannot reach a destroyed connection. The destructor body
    // runs before the members are destroyed, so the provider is gone before conexao is.
    ~ConexaoPrincipal() { errors::definirConexaoPrincipal({}); }
};

} // namespace

// QtTest runs the slots in declaration order; each _data slot fills the rows of the slot that
// bears its name.
class TstErrosAppException : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void umaCaixaPorErro_data();
    void umaCaixaPorErro();
    void campoNaoEncontradoDeUmaTabela();
    void textosReaisDoMotor();
    void fimDoProgramaNaoEhEngolido();
    void reconectaAposFalhaDeRede_data();
    void reconectaAposFalhaDeRede();
    void semConexaoPrincipalNadaMais();
    void falhaAoReconectarUmaVezSo_data();
    void falhaAoReconectarUmaVezSo();
    void fimDoProgramaAoReconectar();
};

// Each row pairs one exception with the boxes expected from it, in order; an empty list means the
// handler must show nothing at all.
void TstErrosAppException::umaCaixaPorErro_data()
{
    QTest::addColumn<std::exception_ptr>("erro");
    QTest::addColumn<QList<Caixa>>("caixas");

    // Engine errors: their code table, nothing outside it.
    QTest::newRow("motor: código da tabela")
        << std::make_exception_ptr(fb::EngineError(335544665, QStringLiteral("violation of PRIMARY")))
        << QList<Caixa>{informacao(QStringLiteral("Chave Primária já existente. Regitro não pode ser duplicado"))};
    // Codes the table does not know are reported as the driver layer would:
    // never silently.
    QTest::newRow("motor: código fora da tabela")
        << std::make_exception_ptr(fb::EngineError(335544347, QStringLiteral("validation error for column X")))
        << QList<Caixa>{informacao(OutroErro + QStringLiteral("validation error for column X"))};
    // A save that met another one: Portuguese words, not the engine's.
    QTest::newRow("motor: gravação concorrente")
        << std::make_exception_ptr(fb::EngineError(335544336, QStringLiteral("deadlock\nupdate conflicts with concurrent update")))
        << QList<Caixa>{aviso(QStringLiteral("Outra estação está gravando estes mesmos dados neste momento.\rNada foi gravado: tente de novo em instantes."))};
    // This engine code shows no box, whatever text it carries.
    QTest::newRow("motor: 335544752")
        << std::make_exception_ptr(fb::EngineError(335544752, QStringLiteral("x"))) << QList<Caixa>{};

    // Dataset errors, rule by rule.
    QTest::newRow("2.1 campo não encontrado")
        << dados("cdsGERAR: Field 'CODRE' not found")
        << QList<Caixa>{informacao("O Campo \"CODRE\" não foi encontrado na tabela cdsGERAR!! \r" + Atualize + "\r" + Como + "\r\r" + conselhoA(), Estrutura)};
    // A packet file that cannot be used speaks for itself, whatever its
    // path holds that a rule would match.
    QTest::newRow("pacote sem um campo")
        << std::make_exception_ptr(ds::ReadError(ds::ReadError::Kind::MissingField,
                                                 QStringLiteral("/dados/Field not found/Key violation.XML"),
                                                 QStringLiteral("falta o campo \"CODIGO\"")))
        << QList<Caixa>{informacao(QStringLiteral("O arquivo \"/dados/Field not found/Key violation.XML\" não pode "
                                                  "ser usado: falta o campo \"CODIGO\"."))};
    // Without a "name: " prefix the table name is empty, which leaves a space before "!!".
    QTest::newRow("2.1 sem nome de tabela")
        << dados("Field 'CODRE' not found")
        << QList<Caixa>{informacao("O Campo \"CODRE\" não foi encontrado na tabela !! \r" + Atualize + "\r" + Como + "\r\r" + conselhoA(), Estrutura)};
    // The field name comes from the first quoted name. The expected text has two spaces before the
    // first line break.
    QTest::newRow("2.2 tipo modificado")
        << dados("Type mismatch for field 'VALOR', expecting: Float actual: String. Field 'VALOR' is not of the expected type")
        << QList<Caixa>{informacao("O Tipo do Campo \"VALOR\" foi modificado !!  \r" + Atualize
                                   + "\rEntre no \"Módulo Principal\"- Menu \"Utilitarios\"-\"Correção da Base de Dados\" - \"Correção da Estrutura\"!!!\r\r"
                                   + conselhoB(), Estrutura)};
    // Only the exact text gets the warning box. The next row has more text after it, so it gets
    // the other wording followed by the whole raw text.
    QTest::newRow("2.3 Key violation exata")
        << dados("Key violation") << QList<Caixa>{aviso(QStringLiteral("Não foi possível inserir este Registro. Violação de Chave!!"))};
    QTest::newRow("2.18 Key violation com mais texto")
        << dados("Key violation.\nPK_PAI")
        << QList<Caixa>{informacao(QStringLiteral("Violação de chave primária! Código já existe! Verifique! \rKey violation.\nPK_PAI"))};
    QTest::newRow("2.4 detalhes")
        << dados("Master has detail records. Cannot delete or modify.")
        << QList<Caixa>{informacao(QStringLiteral("Não é possivel deletar este registro.\rEstá sendo utilizado em outro(s) cadastro(s).\r\rVerifique e tente novamente..."))};
    QTest::newRow("2.5 data") << dados("'31/02/2017' is not a valid date")
                              << QList<Caixa>{informacao(QStringLiteral("Data inválida, favor redigitá-la."))};
    QTest::newRow("2.6 deve ter valor") << dados("Field 'NOME' must have a value")
                                        << QList<Caixa>{informacao(QStringLiteral("O Campo 'NOME' deve ser preenchido!!"))};
    QTest::newRow("2.7 registro travado")
        << dados("Record locked by another user.")
        << QList<Caixa>{informacao(QStringLiteral("Acesso ao registro foi negado.\r\rO mesmo esta em uso por outro usuário.\r\rVerifique, ou tente mais tarde."))};
    QTest::newRow("2.8 excluído") << dados("Record/Key deleted")
                                  << QList<Caixa>{informacao(QStringLiteral("Este registro foi excluído por outro usuário!!"))};
    // The trailing period breaks the exact match of the previous row, so the raw text is shown as
    // it stands.
    QTest::newRow("2.8 não exato") << dados("Record/Key deleted.")
                                   << QList<Caixa>{informacao(QStringLiteral("Record/Key deleted."))};
    QTest::newRow("2.9 valor exigido") << dados("Field value required. Field: CODIGO")
                                       << QList<Caixa>{informacao(QStringLiteral("O Campo CODIGO deve ser preenchido!!"))};
    QTest::newRow("2.10 tabela fechada")
        << dados("Cannot perform this operation on a closed dataset")
        << QList<Caixa>{informacao(QStringLiteral("Um Arquivo utilizado por esta janela não está Aberto!!"))};
    QTest::newRow("2.11 impressora")
        << dados("There is no default printer currently selected")
        << QList<Caixa>{informacao(QStringLiteral("ATENÇÃO! Não existe impressora instala ou definida como padrão."))};
    QTest::newRow("2.12 arquivo") << dados("Table does not exist. File: CLIENTES.DB")
                                  << QList<Caixa>{informacao(QStringLiteral("O Arquivo não existe. -> CLIENTES.DB"))};
    QTest::newRow("2.13 modo edição") << dados("Dataset not in edit or insert mode")
                                      << QList<Caixa>{informacao(QStringLiteral("O Arquivo não está em modo edição ou inserção!!"))};
    QTest::newRow("2.14 foco") << dados("Cannot focus a disabled or invisible window")
                               << QList<Caixa>{informacao(QStringLiteral("Não é possível focar uma janela invisível ou inexistente!!"))};
    QTest::newRow("2.15 vazia") << dados("Cannot perform this operation on an empty dataset")
                                << QList<Caixa>{informacao(QStringLiteral("Operação inválida em uma tabela vazia!!"))};
    QTest::newRow("2.16 circular") << dados("Circular datalinks are not allowed")
                                   << QList<Caixa>{informacao(QStringLiteral("Ocorreu um Circular Datalink!!"))};
    QTest::newRow("2.17 número") << dados("'1,2,3' is not a valid floating point value")
                                 << QList<Caixa>{informacao(QStringLiteral("Número inválido favor redigitá-lo!"))};
    QTest::newRow("2.19 entrada") << dados("Invalid input value.  Use escape key to abandon changes")
                                  << QList<Caixa>{informacao(QStringLiteral("Conteúdo do campo informado Inválido!! Após [Ok], Pressione [Esc] para retornar o conteúdo anterior"))};
    QTest::newRow("2.20 PercPerda")
        << dados("150 is not a valid value for field 'PercPerda'. The allowed range is 0 to 100")
        << QList<Caixa>{informacao(QStringLiteral("O Valor Informado de: <150%> é Inválido!!  O Valor do Campo  <Percentual da Perda>  deve estar entre  <0>  e  <100%>"))};
    QTest::newRow("2.20 PercConsumo")
        << dados("-5 is not a valid value for field 'PercConsumo'. The allowed range is 0 to 100")
        << QList<Caixa>{informacao(QStringLiteral("O Valor Informado de: <-5%> é Inválido!!  O Valor do Campo  <Percentual de Consumo>  deve estar entre  <0>  e  <100%>"))};
    // Worked example: "1000 … field 'Quantidade' … 1 to 999" gives <1000%>, <Quantidade>, <1> and
    // <999%>. Only PercPerda and PercConsumo get a Portuguese label, and the percent sign is added
    // whatever the field.
    QTest::newRow("2.20 outro campo")
        << dados("1000 is not a valid value for field 'Quantidade'. The allowed range is 1 to 999")
        << QList<Caixa>{informacao(QStringLiteral("O Valor Informado de: <1000%> é Inválido!!  O Valor do Campo  <Quantidade>  deve estar entre  <1>  e  <999%>"))};
    // The server's text is appended right after FalhaConexao, with no separator.
    QTest::newRow("2.21 conexão") << dados("Unable to complete network request to host \"srv\"")
                                  << QList<Caixa>{informacao(FalhaConexao + "Unable to complete network request to host \"srv\"")};
    QTest::newRow("2.22 outra") << dados("Ordem inválida") << QList<Caixa>{informacao(QStringLiteral("Ordem inválida"))};
    // An empty dataset message shows nothing.
    QTest::newRow("2.22 vazia") << dados("") << QList<Caixa>{};

    // The original text follows "Ocorreu:" without a space.
    QTest::newRow("conversão")
        << de<config::ErroConversao>("'20x7' is not a valid integer value")
        << QList<Caixa>{informacao(QStringLiteral("Data ou Número Inválido.\r Verifique se os dados digitados estão dentro da faixa permitida! O seguinte Erro Ocorreu:'20x7' is not a valid integer value"))};
    // ui::Abort is silent: it shows no box, and tratar returns normally.
    QTest::newRow("abandono") << std::make_exception_ptr(ui::Abort()) << QList<Caixa>{};

    // Any other class: the driver's texts, then the raw one.
    QTest::newRow("5.1 tabela")
        << driver("Table unknown\nCADXYZ\nAt line 1, column 15")
        << QList<Caixa>{informacao("A Tabela \"CADXYZ\" não foi encontrada no banco de dados !! \r" + Atualize + "\r" + Como + "\r\r" + conselhoC(), Estrutura)};
    // Here the column name follows the key words on the same line. The table name stays empty and
    // the advice is D.
    QTest::newRow("5.2 coluna sem quebra")
        << de<fb::UsageError>("column unknown CODRE")
        << QList<Caixa>{informacao("O Campo \"CODRE\" não foi encontrado na tabela !! \r" + Atualize + "\r" + Como + "\r\r" + conselhoD(), Estrutura)};
    // The lower-case wording is also recognised as a lost connection.
    QTest::newRow("5.3 conexão") << driver("unable to complete network request")
                                 << QList<Caixa>{informacao(FalhaConexao + "unable to complete network request")};
    QTest::newRow("5.4 uso") << de<fb::UsageError>("A transaction is already active")
                             << QList<Caixa>{informacao(OutroErro + "A transaction is already active")};
    // A local-configuration error has no wording of its own, so it gets the raw report.
    QTest::newRow("5.4 local") << de<config::ErroLocal>("Não é possível criar o diretório: X:\\TABDEF\\")
                               << QList<Caixa>{informacao(OutroErro + "Não é possível criar o diretório: X:\\TABDEF\\")};
    // An exception of no class at all (an int) still gets the raw report, with nothing after
    // "Erro: ".
    QTest::newRow("5.4 sem classe") << std::make_exception_ptr(42) << QList<Caixa>{informacao(OutroErro)};
}

// The PortasGravadas is created after the fetch and before the call, so only this row's boxes are
// compared.
void TstErrosAppException::umaCaixaPorErro()
{
    QFETCH(std::exception_ptr, erro);
    QFETCH(QList<Caixa>, caixas);

    PortasGravadas portas;
    tratar(erro);
    conferir(portas.mensagens, caixas);
}

void TstErrosAppException::campoNaoEncontradoDeUmaTabela()
{
    // A real table named Q whose only field is CODIGO. Asking it for X lets the test check the
    // text the dataset layer really throws, table name included.
    ds::Table q({{QStringLiteral("CODIGO")}}, QStringLiteral("Q"));
    PortasGravadas portas;
    try {
        q.field(QStringLiteral("X"));
        QFAIL("a tabela achou um campo que não tem");
    } catch (...) {
        tratar(std::current_exception());
    }
    conferir(portas.mensagens, {informacao("O Campo \"X\" não foi encontrado na tabela Q!! \r" + Atualize + "\r" + Como + "\r\r" + conselhoA(), Estrutura)});
}

// Needs the suite installation with its database. The two statements fail in loop order, so the
// column box comes before the table box.
void TstErrosAppException::textosReaisDoMotor()
{
    // What the engine says about a missing column or table: codes outside
    // the translation table, read as the driver layer words them.
    Instalacao instalacao;
    PortasGravadas portas;
    for (const char *sql : {"SELECT NAO_EXISTE FROM PAI", "SELECT * FROM NAO_EXISTE"}) {
        try {
            instalacao.executar(QString::fromLatin1(sql));
            QFAIL("o motor aceitou o comando");
        } catch (const fb::EngineError &) {
            tratar(std::current_exception());
        }
    }
    conferir(portas.mensagens,
             {informacao("O Campo \"NAO_EXISTE\" não foi encontrado na tabela !! \r" + Atualize + "\r" + Como + "\r\r" + conselhoD(), Estrutura),
              informacao("A Tabela \"NAO_EXISTE\" não foi encontrada no banco de dados !! \r" + Atualize + "\r" + Como + "\r\r" + conselhoC(), Estrutura)});
}

// ui::ProgramEnd must leave the handler with its status intact (3 here) and without any box being
// shown.
void TstErrosAppException::fimDoProgramaNaoEhEngolido()
{
    PortasGravadas portas;
    bool repassou = false;
    try {
        tratar(std::make_exception_ptr(ui::ProgramEnd(3)));
    } catch (const ui::ProgramEnd &fim) {
        repassou = fim.status() == 3;
    }
    QVERIFY(repassou);
    // boxes() holds what the scripted ports recorded; zero shows the end passed through without a
    // message.
    QCOMPARE(portas.mensagens.boxes().size(), 0);
}

void TstErrosAppException::reconectaAposFalhaDeRede_data()
{
    QTest::addColumn<std::exception_ptr>("erro");
    // The text comes from a real failed open, so both rows test what the client actually reports,
    // once inside a dataset error and once as a bare runtime_error.
    const QString texto = textoSemServidor();
    // A failed QVERIFY2 in a _data slot fails the test function before any row runs, and it prints
    // the text the client gave.
    QVERIFY2(texto.contains(QLatin1String("Unable to complete network request")), qPrintable(texto));
    QTest::newRow("tabela de dados (2.21)") << std::make_exception_ptr(ds::DataError(texto));
    QTest::newRow("driver (5.3)") << std::make_exception_ptr(std::runtime_error(texto.toStdString()));
}

void TstErrosAppException::reconectaAposFalhaDeRede()
{
    QFETCH(std::exception_ptr, erro);
    Instalacao instalacao;
    // The handler fills in the connection parameters on every connect, so a reconnection reaches
    // the same database.
    ConexaoPrincipal principal([&instalacao](fb::ConnectionParams &p) { p = instalacao.parametros(); });
    principal.conexao.connect();
    // Leaves a transaction open, so the test can check afterwards that the reconnection dropped
    // it.
    principal.conexao.startTransaction();

    PortasGravadas portas;
    tratar(erro);
    QCOMPARE(portas.mensagens.boxes().size(), 1);
    // Uses startsWith because the client's text continues with the host details.
    QVERIFY(portas.mensagens.boxes()[0].text.startsWith(FalhaConexao + "Unable to complete network request"));
    // Closed (its transaction gone) and connected again through its handler.
    QCOMPARE(principal.preparos, 2);
    QVERIFY(principal.conexao.isOpen());
    QVERIFY(!principal.conexao.inTransaction());
    // Reading PAI through the reconnected connection shows that the new attachment serves queries.
    QCOMPARE(principal.conexao.query(QStringLiteral("SELECT NOME FROM PAI")).value(0, QStringLiteral("NOME")).toString(),
             QStringLiteral("UM"));
}

void TstErrosAppException::semConexaoPrincipalNadaMais()
{
    PortasGravadas portas;
    // Neither a missing provider nor one returning null may stop the handler: each call shows only
    // the connection box.
    errors::definirConexaoPrincipal({});
    tratar(dados("Unable to complete network request"));
    errors::definirConexaoPrincipal([] { return static_cast<fb::Connection *>(nullptr); });
    tratar(dados("Unable to complete network request"));
    // Leaves no provider behind for the tests that follow.
    errors::definirConexaoPrincipal({});
    conferir(portas.mensagens, {informacao(FalhaConexao + "Unable to complete network request"),
                                informacao(FalhaConexao + "Unable to complete network request")});
}

using Preparo = std::function<void(fb::ConnectionParams &)>;
// Lets a std::function be a data column of falhaAoReconectarUmaVezSo.
Q_DECLARE_METATYPE(Preparo)

void TstErrosAppException::falhaAoReconectarUmaVezSo_data()
{
    QTest::addColumn<Preparo>("preparo");
    QTest::addColumn<QString>("segunda"); // the start of the second box

    // The engine's network error is a lost connection too: shown, but no
    // second reconnection.
    QTest::newRow("servidor fora do ar") << Preparo([](fb::ConnectionParams &p) { p = semServidor(); })
                                         << FalhaConexao + "Unable to complete network request to host";
    // A lost connection again: shown, but no second reconnection.
    QTest::newRow("perdida de novo") << Preparo([](fb::ConnectionParams &) {
        // The before-connect handler throws here itself, so the reconnection fails with a dataset
        // error whose text also names a lost connection.
        throw ds::DataError(QStringLiteral("Unable to complete network request again"));
    }) << FalhaConexao + "Unable to complete network request again";
}

void TstErrosAppException::falhaAoReconectarUmaVezSo()
{
    QFETCH(Preparo, preparo);
    QFETCH(QString, segunda);
    // The connection is never opened beforehand; its handler runs only when the error handler
    // tries to reconnect.
    ConexaoPrincipal principal(preparo);

    PortasGravadas portas;
    tratar(dados("Unable to complete network request"));
    // One box for the original error and one for the failed reconnection. A lost connection during
    // the reconnection starts no further attempt, so preparos stays 1 and the connection stays
    // closed.
    QCOMPARE(portas.mensagens.boxes().size(), 2);
    QCOMPARE(portas.mensagens.boxes()[0].text, FalhaConexao + "Unable to complete network request");
    QVERIFY2(portas.mensagens.boxes()[1].text.startsWith(segunda), qPrintable(portas.mensagens.boxes()[1].text));
    QCOMPARE(principal.preparos, 1);
    QVERIFY(!principal.conexao.isOpen());
}

void TstErrosAppException::fimDoProgramaAoReconectar()
{
    // The main database is gone: its handler shows its own message and ends
    // the program; the handler lets that through.
    ConexaoPrincipal principal([](fb::ConnectionParams &) { ui::endProgram(1); });
    PortasGravadas portas;
    bool terminou = false;
    try {
        tratar(dados("Unable to complete network request"));
    } catch (const ui::ProgramEnd &) {
        terminou = true;
    }
    QVERIFY(terminou);
    // Only the first box is recorded, because the program ends before anything else is shown.
    conferir(portas.mensagens, {informacao(FalhaConexao + "Unable to complete network request")});
}

// Creates no GUI application object; the boxes are only recorded by the scripted ports.
QTEST_GUILESS_MAIN(TstErrosAppException)
#include "tst_errors_appexception.moc"
