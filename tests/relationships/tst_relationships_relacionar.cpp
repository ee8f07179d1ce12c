// The relationship editor's logic on a real sample installation (SP): F2
// and its prefix writes, refusals, clear actions, the automatic
// relationship, the save in one transaction and the missing code list.
#include "generation/AmbienteGeracao.h"

#include "relationships/ListaSiope.h"
#include "relationships/Relacionar.h"

#include <QFile>
#include <QTest>

using namespace relacionamento;

namespace
{

class PickerRoteiro : public EscolhaLista
{
  public:
    std::optional<EntradaLista> escolher(const PedidoLista &p) override
    {
        // The request is stored before answering, so a test can inspect the filter, title, status
        // and file even when the choice is cancelled.
        pedidos.append(p);
        return resposta;
    }
    // Stays std::nullopt unless a test sets it; F2 then writes nothing and returns 0.
    std::optional<EntradaLista> resposta;
    QList<PedidoLista> pedidos;
};

// The waiting window's captions, and whether every show was hidden again.
class EsperaGravada : public ui::WaitPort
{
  public:
    // The second argument is ignored; only the caption is kept, and each show raises the open
    // count.
    void show(const QString &caption, const QString &) override
    {
        captions.append(caption);
        ++abertas;
    }
    void hide() override { --abertas; }
    QStringList captions;
    // Shows minus hides. Zero after a call means every show was matched by a hide; a positive
    // value means the window was left open.
    int abertas = 0;
};

// %1 is the revenue code of the new account; the description is fixed.
const QString NOVA_CONTA_RECEITA =
    QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('%1', 'Conta de teste')");
// %1 is the ficha number and %2 its revenue code. CONTA_SIOPE is inserted NULL, so the new ficha
// starts without a relationship. EXTRA 'N' keeps it out of the extra-budgetary case.
const QString NOVA_FICHA_RECEITA =
    QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, VINGRUPO, VINCODIGO, "
                   "FONCODIGO, PREVISAO, CONTA_SIOPE) "
                   "VALUES (%1, 1, '%2', 'N', '110', '000', '01', 0, NULL)");

} // namespace

// Each test builds its own `Ambiente` on the sample installation and drives `Relacionar` directly.
// Choices are scripted through `PickerRoteiro`, and answers to questions through `a.mensagens`.
class TestRelacionar : public QObject
{
    Q_OBJECT

    using Ambiente = AmbienteGeracao<>;

    // `seguinte` selects the following year's connection (ConexaoSeg) instead of the current one.
    // The connection is opened on demand before the statement runs.
    static void sql(Ambiente &a, const QString &comando, bool seguinte = false)
    {
        fb::Connection &c = seguinte ? a.dm->ConexaoSeg : a.dm->Conexao;
        c.ensureOpen();
        c.execute(comando);
    }
    // Returns the first column of the first row, or an invalid QVariant when the query yields no
    // row.
    static QVariant valor(Ambiente &a, const QString &consulta, bool seguinte = false)
    {
        fb::Connection &c = seguinte ? a.dm->ConexaoSeg : a.dm->Conexao;
        c.ensureOpen();
        const fb::ResultSet r = c.query(consulta);
        return r.isEmpty() ? QVariant() : r.rows.first().first();
    }
    // Converted with toString, so a missing row compares equal to QString(); the tests use that as
    // "no relationship" in the database.
    static QString contaDaFicha(Ambiente &a, int ficha, bool seguinte = false)
    {
        return valor(a,
                     QStringLiteral("SELECT CONTA_SIOPE FROM RECDIS WHERE FICHA = %1").arg(ficha),
                     seguinte)
            .toString();
    }
    // Row index of the given code in the set's code field; tests read a negative result as "not
    // listed".
    static int linha(Conjunto &c, const QString &codigo)
    {
        return c.tabela().find(c.campoCodigo(), codigo);
    }

  private Q_SLOTS:
    // The status bar's count agrees in number with the rows: a single row
    // is no "Registros".
    void registrosEncontrados_data()
    {
        // The text must switch between singular and plural: 0 and 2 or more take "Registros ...
        // Encontrados", only 1 takes the singular.
        QTest::addColumn<int>("quantos");
        QTest::addColumn<QString>("texto");
        QTest::newRow("nenhum") << 0 << "0 Registros Encontrados...";
        QTest::newRow("um") << 1 << "1 Registro Encontrado...";
        QTest::newRow("dois") << 2 << "2 Registros Encontrados...";
        QTest::newRow("onze") << 11 << "11 Registros Encontrados...";
    }
    void registrosEncontrados()
    {
        QFETCH(int, quantos);
        QFETCH(QString, texto);
        // The free function is checked on its own, without building a `Relacionar`.
        QCOMPARE(relacionamento::registrosEncontrados(quantos), texto);
    }

    // What each sub-tab lists: education expense codes only (fichas of
    // function 12 not extra-budgetary, directly or through a commitment's
    // breakdown), revenue without deductions, deductions of the state.
    void conjuntos_data()
    {
        // `Tipo` travels as int through the data table and is cast back in the test.
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("seguinte");
        // Exact row count expected in that year's set, e.g. 11 for the current year's expense.
        QTest::addColumn<int>("linhas");
        // Codes that must be listed (`tem`) and codes that must be absent (`naoTem`), checked
        // through `linha`.
        QTest::addColumn<QStringList>("tem");
        QTest::addColumn<QStringList>("naoTem");
        // The same code can change sides between years: 3.1.90.16.00 is absent from the current
        // expense set but listed in the following one.
        QTest::newRow("despesa atual")
            << int(Tipo::Despesa) << false << 11
            << QStringList{"3.1.90.04.00", "3.3.90.39.05", "4.4.90.51.00", "4.4.90.52.00"}
            << QStringList{"3.3.90.14.00", "3.3.90.40.00", "3.3.90.47.00", "3.1.90.16.00"};
        QTest::newRow("despesa seguinte")
            << int(Tipo::Despesa) << true << 10 << QStringList{"3.1.90.16.00"}
            << QStringList{"4.4.90.51.00", "3.3.90.39.05"};
        QTest::newRow("receita atual")
            << int(Tipo::Receita) << false << 21 << QStringList{"1112.01.00", "2421.01.00"}
            << QStringList{"1990.99.00", "9510.21.01.02", "1721.99.01"};
        QTest::newRow("receita seguinte")
            << int(Tipo::Receita) << true << 21 << QStringList{"1721.99.01"}
            << QStringList{"2421.01.00", "9510.21.01.02"};
        QTest::newRow("dedução atual")
            << int(Tipo::Deducao) << false << 5 << QStringList{"9510.22.01.04.00"} << QStringList{};
        QTest::newRow("dedução seguinte")
            << int(Tipo::Deducao) << true << 5 << QStringList{"9510.21.01.02.00"} << QStringList{};
    }
    void conjuntos()
    {
        QFETCH(int, tipo);
        QFETCH(bool, seguinte);
        QFETCH(int, linhas);
        QFETCH(QStringList, tem);
        QFETCH(QStringList, naoTem);
        Ambiente a;
        // FormShow must run before `conjunto` is read; it is what loads the sets.
        Relacionar r(*a.dm, Tipo(tipo));
        r.FormShow();
        const Exercicio ex = seguinte ? Exercicio::Seguinte : Exercicio::Atual;
        // The following year's set is only read after switching to its sub-tab. The switch is what
        // loads it.
        if (seguinte)
            r.trocarAba(Exercicio::Atual, ex);
        Conjunto &c = r.conjunto(ex);
        QCOMPARE(c.tabela().rowCount(), linhas);
        for (const QString &codigo : tem)
            QVERIFY2(linha(c, codigo) >= 0, qPrintable(codigo));
        for (const QString &codigo : naoTem)
            QVERIFY2(linha(c, codigo) < 0, qPrintable(codigo));
        // Rows must come in ascending order of their code, compared as strings, so "3.1..." sorts
        // before "3.3...".
        for (int i = 1; i < c.tabela().rowCount(); ++i)
            QVERIFY(c.tabela().text(i - 1, c.campoCodigo()) <= c.tabela().text(i, c.campoCodigo()));
    }

    void pedidoF2_data()
    {
        // `preparo` holds SQL run on the current database before the form opens. `filtro` is the
        // code prefix the picker must be asked to filter by.
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QStringList>("preparo");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("filtro");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<QString>("arquivo");
        const QString receita = QStringLiteral("Lista de Códigos da Receita do SIOPE");
        // An account and ficha 901 are added so the set has a revenue row beginning with 9. Its
        // filter must then be "49", not "4" plus its digits.
        QTest::newRow("receita começando com 9 filtra 49")
            << int(Tipo::Receita)
            << QStringList{NOVA_CONTA_RECEITA.arg(QStringLiteral("9720.01.00")),
                           NOVA_FICHA_RECEITA.arg(901).arg(QStringLiteral("9720.01.00"))}
            << "9720.01.00"
            << "49" << receita << ARQ_LISTA_RECEITA;
        // Filter "41112": "4" followed by the first four digits of 1112.01.00.
        QTest::newRow("receita: 4 e os quatro primeiros")
            << int(Tipo::Receita) << QStringList{} << "1112.01.00"
            << "41112" << receita << ARQ_LISTA_RECEITA;
        QTest::newRow("dedução: sempre 49")
            << int(Tipo::Deducao) << QStringList{} << "9510.22.01.01.00"
            << "49" << receita << ARQ_LISTA_RECEITA;
        // Filter "3339039": "3" followed by the first six digits of 3.3.90.39.05 with the dots
        // removed (339039).
        QTest::newRow("despesa: 3 e seis dígitos sem pontos")
            << int(Tipo::Despesa) << QStringList{} << "3.3.90.39.05"
            << "3339039"
            << "Lista de Códigos da Despesa do SIOPE" << ARQ_LISTA_DESPESA;
    }
    void pedidoF2()
    {
        QFETCH(int, tipo);
        QFETCH(QStringList, preparo);
        QFETCH(QString, codigo);
        QFETCH(QString, filtro);
        QFETCH(QString, titulo);
        QFETCH(QString, arquivo);
        Ambiente a;
        for (const QString &s : preparo)
            sql(a, s);
        Relacionar r(*a.dm, Tipo(tipo));
        r.FormShow();
        Conjunto &c = r.conjunto(Exercicio::Atual);
        const int p = linha(c, codigo);
        QVERIFY(p >= 0);
        PickerRoteiro picker;
        // With no answer scripted, F2 reports 0 rows written, yet the request must still have
        // reached the picker exactly once.
        QCOMPARE(r.F2(Exercicio::Atual, p, picker), 0); // cancelled: nothing written
        QCOMPARE(picker.pedidos.size(), 1);
        const PedidoLista &pedido = picker.pedidos.first();
        QCOMPARE(pedido.codigo, filtro);
        QCOMPARE(pedido.titulo, titulo);
        // The status line is the row's code, " - ", and the row's own description.
        QCOMPARE(pedido.status,
                 codigo + QStringLiteral(" - ") + c.tabela().text(p, c.campoDescricao()));
        // The list is read from the TABDEF folder, and the file must really exist there.
        QVERIFY2(pedido.arquivo.endsWith(QStringLiteral("/TABDEF/") + arquivo),
                 qPrintable(pedido.arquivo));
        QVERIFY(QFile::exists(pedido.arquivo));
        // A cancelled choice leaves nothing pending in the set.
        QCOMPARE(c.pendentes(), 0);
    }

    // The current year fills only the sub-accounts still empty; the
    // following year overwrites them all. Saved on that year's database.
    void prefixoReceita_data()
    {
        QTest::addColumn<bool>("seguinte");
        // Expected CONTA_SIOPE of fichas 900, 5, 6 and 7, in that order. Ficha 900 is inserted
        // NULL and ficha 6 is cleared, so in the current year only those two take the new code.
        QTest::addColumn<QStringList>("esperadas"); // fichas 900, 5, 6, 7
        const QString nova = QStringLiteral("41721990100");
        QTest::newRow("exercício atual: só as vazias")
            << false
            << QStringList{nova, QStringLiteral("41721010200"), nova,
                           QStringLiteral("41721010500")};
        QTest::newRow("exercício seguinte: sobrescreve")
            << true << QStringList{nova, nova, nova, nova};
    }
    void prefixoReceita()
    {
        QFETCH(bool, seguinte);
        QFETCH(QStringList, esperadas);
        Ambiente a;
        // Both databases get the same setup: account 1721.01, ficha 900 under it, and ficha 6
        // emptied. Either year can then be tested against identical data.
        for (bool s : {false, true}) {
            sql(a, NOVA_CONTA_RECEITA.arg(QStringLiteral("1721.01")), s);
            sql(a, NOVA_FICHA_RECEITA.arg(900).arg(QStringLiteral("1721.01")), s);
            sql(a, QStringLiteral("UPDATE RECDIS SET CONTA_SIOPE = NULL WHERE FICHA = 6"), s);
        }
        Relacionar r(*a.dm, Tipo::Receita);
        r.FormShow();
        // The sample has a following year; without one the "seguinte" row could not switch
        // sub-tabs.
        QVERIFY(r.temExercicioSeguinte());
        const Exercicio ex = seguinte ? Exercicio::Seguinte : Exercicio::Atual;
        if (seguinte)
            r.trocarAba(Exercicio::Atual, ex);
        Conjunto &c = r.conjunto(ex);
        PickerRoteiro picker;
        picker.resposta = EntradaLista{QStringLiteral("41721990100"), QStringLiteral("#R12")};
        // F2 on the row coded 1721.01 writes to every row whose code begins with it. The current
        // year writes 2 (fichas 900 and 6), the following year all 4.
        const int escritas = r.F2(ex, linha(c, QStringLiteral("1721.01")), picker);
        const QList<int> fichas{900, 5, 6, 7};
        QCOMPARE(escritas, seguinte ? 4 : 2);
        // Every write counts as a pending change until `gravar` runs.
        QCOMPARE(c.pendentes(), seguinte ? 4 : 2);
        for (int i = 0; i < fichas.size(); ++i)
            QCOMPARE(
                c.tabela().text(c.tabela().find(QStringLiteral("FICHA"), fichas[i]), CONTA_SIOPE),
                esperadas[i]);

        a.mensagens.clear();
        // An empty failure list means success. The single message names the year saved:
        // bimonthly/annual for the current year, annual for the following one.
        QVERIFY(r.gravar(ex).isEmpty());
        QCOMPARE(
            a.mensagens.texts(),
            QStringList{
                seguinte
                    ? QStringLiteral("Alteração Salva Com Sucesso [Anual - Exercicio Seguinte]")
                    : QStringLiteral(
                          "Alteração Salva Com Sucesso [Bimestral/Anual - Exercicio Atual]")});
        // A successful save clears every pending change of the set.
        QCOMPARE(c.pendentes(), 0);
        for (int i = 0; i < fichas.size(); ++i)
            QCOMPARE(contaDaFicha(a, fichas[i], seguinte), esperadas[i]);
        // The other year's database is untouched.
        QCOMPARE(contaDaFicha(a, 5, !seguinte), QStringLiteral("41721010200"));
    }

    void prefixoDespesa()
    {
        Ambiente a;
        sql(a, QStringLiteral("INSERT INTO TABCATEC (CATEC, NOME, CATEGORIA, GRUPO, MODALIDADE, "
                              "ELEMENTO, DESDOBRO, "
                              "CONTA_SIOPE) VALUES ('3.3.90.39', 'Serviços PJ', '3', '3', '90', "
                              "'39', '00', NULL)"));
        Relacionar r(*a.dm, Tipo::Despesa);
        r.FormShow();
        Conjunto &c = r.conjunto(Exercicio::Atual);
        PickerRoteiro picker;
        picker.resposta = EntradaLista{QStringLiteral("333903600"), QStringLiteral("#D07")};
        QCOMPARE(r.F2(Exercicio::Atual, linha(c, QStringLiteral("3.3.90.39")), picker), 3);
        QCOMPARE(picker.pedidos.first().codigo, QStringLiteral("3339039"));
        for (const char *catec : {"3.3.90.39", "3.3.90.39.00", "3.3.90.39.05"})
            QCOMPARE(c.tabela().text(linha(c, QString::fromLatin1(catec)), CONTA_SIOPE),
                     QStringLiteral("333903600"));
        QCOMPARE(c.tabela().text(linha(c, QStringLiteral("3.3.90.30.00")), CONTA_SIOPE),
                 QStringLiteral("333903000"));
        QCOMPARE(c.pendentes(), 3);
    }

    void recusas_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("chave");
        QTest::addColumn<QString>("mensagem");
        const QString titulo = QStringLiteral("A Conta Relacionada Não Pode Ser Título!");
        // A deduction must be related to a code beginning with 49; a revenue code such as
        // 41112010000 is refused.
        QTest::newRow("dedução fora de 49") << int(Tipo::Deducao) << "41112010000"
                                            << "#R01"
                                            << "A Conta Relacionada Não é um Conta de Dedução!";
        // Key "N" marks a title entry, and a title can never be related.
        QTest::newRow("título N") << int(Tipo::Receita) << "41100000000"
                                  << "N" << titulo;
        // An empty key also counts as a title, here for an expense code.
        QTest::newRow("título de chave vazia") << int(Tipo::Despesa) << "331900000"
                                               << "" << titulo;
        // The code begins with 49, but its key "N" makes it a title, so the title message is the
        // one expected.
        QTest::newRow("título de dedução: título primeiro") << int(Tipo::Deducao) << "49510000000"
                                                            << "N" << titulo;
    }
    void recusas()
    {
        QFETCH(int, tipo);
        QFETCH(QString, codigo);
        QFETCH(QString, chave);
        QFETCH(QString, mensagem);
        Ambiente a;
        Relacionar r(*a.dm, Tipo(tipo));
        r.FormShow();
        a.mensagens.clear();
        PickerRoteiro picker;
        picker.resposta = EntradaLista{codigo, chave};
        // Every refusal writes nothing (F2 returns 0) and shows one information box captioned
        // "Atenção". Nothing is left pending.
        QCOMPARE(r.F2(Exercicio::Atual, 0, picker), 0);
        QCOMPARE(a.mensagens.texts(), QStringList{mensagem});
        QCOMPARE(a.mensagens.last().caption, QStringLiteral("Atenção"));
        QCOMPARE(a.mensagens.last().icon, ui::Icon::Information);
        QCOMPARE(r.conjunto(Exercicio::Atual).pendentes(), 0);
    }

    void automatico_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QStringList>("preparo");
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("esperada");
        // The list's own description of the entry chosen, and how many
        // characters of the code were dropped to find it: a far-fetched
        // choice must be seen as such.
        QTest::addColumn<QString>("descricaoSiope");
        // Characters dropped from the end of the row's code before an entry was found; 0 means the
        // entry came from the code as it stands.
        QTest::addColumn<int>("encurtado");
        // With 8 characters dropped no similar entry remains, so the first entry of the type that
        // is not a title is taken.
        QTest::newRow("8 dígitos sem parecido: o 1º não título do tipo")
            << int(Tipo::Receita)
            << QStringList{NOVA_CONTA_RECEITA.arg(QStringLiteral("7000.00.00")),
                           NOVA_FICHA_RECEITA.arg(902).arg(QStringLiteral("7000.00.00"))}
            << "7000.00.00"
            << "41111010000" // not 41110000000 "IMPOSTOS", a title with an empty CHAVE
            << "Alínea 01 da rubrica 1111" << 8;
        // Ficha 7 is emptied so that its code 1721.01.05 is the only row without a relationship.
        // It finds its own entry, 41721010500, with nothing dropped.
        QTest::newRow("receita com entrada: a mais próxima")
            << int(Tipo::Receita)
            << QStringList{QStringLiteral("UPDATE RECDIS SET CONTA_SIOPE = NULL WHERE FICHA = 7")}
            << "1721.01.05"
            << "41721010500" << "Cota-Parte do Imposto Territorial Rural - ITR" << 0;
        QTest::newRow("despesa: o desdobro")
            << int(Tipo::Despesa)
            << QStringList{QStringLiteral(
                   "UPDATE TABCATEC SET CONTA_SIOPE = NULL WHERE CATEC = '3.3.90.39.05'")}
            << "3.3.90.39.05"
            << "333903905" << "Serviços Técnicos Profissionais" << 0;
        // Element 93 is not in the list. Three characters are dropped before a match is found, and
        // the nearest entry that is not a title, 333909100, is chosen.
        QTest::newRow("despesa: elemento fora da lista, o mais próximo que não é título")
            << int(Tipo::Despesa)
            << QStringList{QStringLiteral(
                   "UPDATE TABCATEC SET CONTA_SIOPE = NULL WHERE CATEC = '3.3.90.93.00'")}
            << "3.3.90.93.00"
            << "333909100" // element 93 is not in the list; never 333900000 "Aplicações Diretas", a title
            << "Elemento 91 - Grupo 3.3, Modalidade 90" << 3;
    }
    void automatico()
    {
        QFETCH(int, tipo);
        QFETCH(QStringList, preparo);
        QFETCH(QString, codigo);
        QFETCH(QString, esperada);
        QFETCH(QString, descricaoSiope);
        QFETCH(int, encurtado);
        Ambiente a;
        EsperaGravada espera;
        // Installs the test's message, window and wait recorders, so the wait window that
        // `relacionarAutomatico` shows can be observed.
        ui::installPorts({&a.mensagens, &a.janelas, &espera});
        for (const QString &s : preparo)
            sql(a, s);
        Relacionar r(*a.dm, Tipo(tipo));
        r.FormShow();
        Conjunto &c = r.conjunto(Exercicio::Atual);
        // Snapshot taken before the run; every row that already had a relationship is compared
        // against it at the end.
        ds::Table antes = c.tabela();
        a.mensagens.clear();
        espera.captions.clear();
        const std::optional<QList<int>> relacionadas = r.relacionarAutomatico(Exercicio::Atual);
        // Exactly one wait window is shown: revenue uses the "Verificando Relacionamentos"
        // caption, the other types an empty one.
        QCOMPARE(espera.captions,
                 QStringList{Tipo(tipo) == Tipo::Receita
                                 ? QStringLiteral(" Aguarde... Verificando Relacionamentos ")
                                 : QString()});
        QCOMPARE(espera.abertas, 0);
        // The result lists identifiers of the rows related. `position` maps one back to its row in
        // the table.
        QVERIFY(relacionadas);
        QCOMPARE(relacionadas->size(), 1);
        QCOMPARE(c.tabela().text(c.tabela().position(relacionadas->first()), c.campoCodigo()),
                 codigo);
        QCOMPARE(c.tabela().text(linha(c, codigo), CONTA_SIOPE), esperada);
        // The choice kept for that row gives the code written, the list's description and how far
        // the code was shortened.
        const std::optional<Relacionar::EscolhaAutomatica> escolha =
            r.escolhaAutomatica(Exercicio::Atual, relacionadas->first());
        QVERIFY(escolha);
        QCOMPARE(escolha->conta, esperada);
        QCOMPARE(escolha->descricaoSiope, descricaoSiope);
        QCOMPARE(escolha->encurtado, encurtado);
        // The grid: the SIOPE description beside the row's, the shortened
        // choice marked (and painted apart by the window).
        QCOMPARE(r.automaticaEncurtada(Exercicio::Atual, linha(c, codigo)), encurtado > 0);
        // The " [automático, prefixo encurtado: confira]" suffix is added only when characters
        // were dropped.
        QCOMPARE(r.descricaoSiope(Exercicio::Atual, linha(c, codigo)),
                 descricaoSiope + (encurtado > 0 ? QStringLiteral(" [automático, prefixo encurtado: confira]")
                                                 : QString()));
        // One success message, counting the single code related and asking the user to check it
        // before saving.
        QCOMPARE(a.mensagens.texts(), QStringList{QStringLiteral(
                                          "Relacionamento Automático Executado com Sucesso!\r\n\r\n"
                                          "1 código foi relacionado; confira-o antes de salvar.")});
        // Related rows are never changed, even with a code the list lacks
        // (revenue 1699.01.00) or a prefix of an entry (expense 3.3.90.36.00).
        QCOMPARE(c.pendentes(), 1);
        // Each row that had a CONTA_SIOPE before is found again by its code and must keep that
        // same value.
        for (int i = 0; i < antes.rowCount(); ++i)
            if (!antes.text(i, CONTA_SIOPE).isEmpty())
                QCOMPARE(c.tabela().text(linha(c, antes.text(i, c.campoCodigo())), CONTA_SIOPE),
                         antes.text(i, CONTA_SIOPE));
    }

    void limparTodosGravar()
    {
        Ambiente a;
        {
            // The form lives in its own block, so it is gone before the generation below reads the
            // database.
            Relacionar r(*a.dm, Tipo::Receita);
            r.FormShow();
            Conjunto &c = r.conjunto(Exercicio::Atual);
            // `limparTodos` empties every row of the set, and each one becomes pending.
            r.limparTodos(Exercicio::Atual);
            QCOMPARE(c.pendentes(), c.tabela().rowCount());
            QVERIFY(r.gravar(Exercicio::Atual).isEmpty());
            // After the save no ficha of the set has a CONTA_SIOPE value left in the database.
            for (int i = 0; i < c.tabela().rowCount(); ++i)
                QVERIFY(!valor(a, QStringLiteral("SELECT CONTA_SIOPE FROM RECDIS WHERE FICHA = %1")
                                      .arg(c.tabela().text(i, QStringLiteral("FICHA"))))
                             .isValid());
        }
        a.mensagens.clear();
        // Generation with empty relationships must not end as Gerado. Its messages must include
        // the revenue warning for the current year.
        QVERIFY(a.gerar(a.escolhas(1, true, false)) !=
                geracao::GeracaoBimestral::Resultado::Gerado);
        QVERIFY2(a.mensagens.texts().contains(
                     QStringLiteral("Existem Registros sem Relacionamento na Receita Adm Direta do "
                                    "Exercicio Atual.")),
                 qPrintable(a.mensagens.texts().join(QLatin1Char('|'))));
    }

    void fecharPergunta_data()
    {
        QTest::addColumn<bool>("sim");
        QTest::newRow("Não: a base fica como estava") << false;
        QTest::newRow("Sim: grava, sem a mensagem de sucesso") << true;
    }
    void fecharPergunta()
    {
        QFETCH(bool, sim);
        Ambiente a;
        Relacionar r(*a.dm, Tipo::Receita);
        r.FormShow();
        Conjunto &c = r.conjunto(Exercicio::Atual);
        // Clearing ficha 1 leaves one pending change, so closing has to ask.
        r.limparCampo(Exercicio::Atual, c.tabela().find(QStringLiteral("FICHA"), 1));
        a.mensagens.clear();
        // The answer is scripted before `fechar`, which asks exactly one question.
        a.mensagens.answer(sim ? ui::Button::Yes : ui::Button::No);
        r.fechar(Exercicio::Atual);
        QCOMPARE(a.mensagens.texts(),
                 QStringList{
                     QStringLiteral("Existem Dados Sem Gravar, Deseja Gravar Antes de Fechar?")});
        QCOMPARE(a.mensagens.last().icon, ui::Icon::Question);
        // Yes saves the cleared value (empty in the database); No keeps the sample's 41112010000.
        // Either way no success message joins the question.
        QCOMPARE(contaDaFicha(a, 1), sim ? QString() : QStringLiteral("41112010000"));
    }

    // Leaving a sub-tab with changes asks to save them (no success message);
    // the sub-tab entered is read again.
    void trocaDeAba_data()
    {
        QTest::addColumn<bool>("sim");
        QTest::newRow("Sim grava") << true;
        QTest::newRow("Não descarta ao voltar") << false;
    }
    void trocaDeAba()
    {
        QFETCH(bool, sim);
        Ambiente a;
        Relacionar r(*a.dm, Tipo::Despesa);
        r.FormShow();
        Conjunto &atual = r.conjunto(Exercicio::Atual);
        // Clearing 3.3.90.30.00 in the current year makes leaving the sub-tab ask about saving.
        r.limparCampo(Exercicio::Atual, linha(atual, QStringLiteral("3.3.90.30.00")));
        a.mensagens.clear();
        a.mensagens.answer(sim ? ui::Button::Yes : ui::Button::No);
        // The returned status is the record count of the sub-tab entered, in the
        // `registrosEncontrados` format.
        const QString status = r.trocarAba(Exercicio::Atual, Exercicio::Seguinte);
        QCOMPARE(status, QString::number(r.conjunto(Exercicio::Seguinte).tabela().rowCount()) +
                             QStringLiteral(" Registros Encontrados..."));
        QCOMPARE(a.mensagens.texts(),
                 QStringList{
                     QStringLiteral("Existem Dados Sem Gravar, Deseja Gravar Antes de Fechar?")});
        QCOMPARE(r.PENDENTES, !sim); // set by the question, cleared by the save
        // Yes writes the cleared cell (empty in the database); No leaves 333903000 there.
        QCOMPARE(valor(a, QStringLiteral(
                              "SELECT CONTA_SIOPE FROM TABCATEC WHERE CATEC = '3.3.90.30.00'"))
                     .toString(),
                 sim ? QString() : QStringLiteral("333903000"));
        // Returning re-reads the current year: the set has nothing pending and shows what the
        // database holds.
        r.trocarAba(Exercicio::Seguinte, Exercicio::Atual);
        QCOMPARE(atual.pendentes(), 0);
        QCOMPARE(atual.tabela().text(linha(atual, QStringLiteral("3.3.90.30.00")), CONTA_SIOPE),
                 sim ? QString() : QStringLiteral("333903000"));
    }

    // One failed row rolls the whole save back; every change stays pending
    // and the failures are told once, with the code and the translated text.
    void gravacaoComFalha_data()
    {
        // One or more SQL statements, separated by "\n--\n", that break the save after the rows
        // have been changed in memory.
        QTest::addColumn<QString>("preparo");
        QTest::addColumn<int>("falhas");
        QTest::addColumn<QString>("trecho");
        // Only the row with ficha 35 is missing, so one failure is reported, with that row's code.
        QTest::newRow("linha apagada por outro usuário")
            << "DELETE FROM RECORC_DEDUCOES WHERE FICHA = 35" << 1
            << "9510.22.01.04.00: Ocorreram Problemas... Record not found or changed by another "
               "user";
        // With the database blocked, both changed rows fail, and the blocking text is shown.
        QTest::newRow("base bloqueada")
            << "UPDATE CADCLI SET BLOQBANCO = 'S', BLOQNOME = 'Fulano'" << 2
            << "Operação não permitida, banco de dados bloqueado para manutenção!";
        // A trigger's exception: what it says, without the engine's number,
        // name and location ("At trigger 'RECDIS_AUDIT' line: 1, col: 72").
        QTest::newRow("exceção de trigger")
            << "CREATE EXCEPTION E_AUDITORIA 'Gravacao recusada pela auditoria'\n--\n"
               "CREATE TRIGGER RECDIS_AUDIT FOR RECORC_DEDUCOES BEFORE UPDATE AS BEGIN "
               "IF (NEW.CONTA_SIOPE IS NULL) THEN EXCEPTION E_AUDITORIA; END"
            << 2 << "9510.21.01.02.00: Ocorreram Problemas... Gravacao recusada pela auditoria";
    }
    void gravacaoComFalha()
    {
        QFETCH(QString, preparo);
        QFETCH(int, falhas);
        QFETCH(QString, trecho);
        Ambiente a;
        Relacionar r(*a.dm, Tipo::Deducao);
        r.FormShow();
        Conjunto &c = r.conjunto(Exercicio::Atual);
        // The two deductions are cleared first; the failure is arranged only afterwards, directly
        // in the database.
        r.limparCampo(Exercicio::Atual, linha(c, QStringLiteral("9510.21.01.02.00")));
        r.limparCampo(Exercicio::Atual, linha(c, QStringLiteral("9510.22.01.04.00")));
        // Statements are run one at a time, so the exception is created before the trigger that
        // raises it.
        for (const QString &comando : preparo.split(QStringLiteral("\n--\n")))
            sql(a, comando);
        a.mensagens.clear();
        // `gravar` returns one `Falha` per row that could not be saved.
        const QList<Falha> f = r.gravar(Exercicio::Atual);
        QCOMPARE(f.size(), falhas);
        QCOMPARE(a.mensagens.boxes().size(), 1); // one box, no success message
        QVERIFY2(a.mensagens.last().text.contains(trecho), qPrintable(a.mensagens.last().text));
        // The text must leave out the engine's location, number and exception name, keeping only
        // its message.
        for (const char *motor : {"At trigger", "line:", "exception 1", "E_AUDITORIA"})
            QVERIFY2(!a.mensagens.last().text.contains(QLatin1String(motor)), qPrintable(a.mensagens.last().text));
        QVERIFY(
            a.mensagens.last().text.startsWith(QStringLiteral("Nenhuma alteração foi gravada")));
        // After the rollback both changes remain pending and can be saved again.
        QCOMPARE(c.pendentes(), 2);
        // Ficha 31 keeps its original 49510210102 in the database, even when only the other row
        // failed.
        QCOMPARE(
            valor(a, QStringLiteral("SELECT CONTA_SIOPE FROM RECORC_DEDUCOES WHERE FICHA = 31"))
                .toString(),
            QStringLiteral("49510210102"));
        // No transaction is left open on the current connection after the failure.
        QVERIFY(!a.dm->Conexao.inTransaction());
    }

    void listaAusente()
    {
        Ambiente a;
        // Deletes the revenue list from the TABDEF folder, so the form opens without it.
        QVERIFY(QFile::remove(a.pastaTabdef() + QLatin1Char('/') + ARQ_LISTA_RECEITA));
        Relacionar r(*a.dm, Tipo::Receita);
        r.FormShow();
        const QString mensagem =
            QStringLiteral("Tabdef está desatualizado! Atualize o Modulo \"Definição das Tabelas\"!"
                           "\r\nO seguinte erro ocorreu: Arquivo XML não Encontrado");
        // FormShow reports the missing list once.
        QCOMPARE(a.mensagens.texts(), QStringList{mensagem});
        PickerRoteiro picker;
        // F2 reports it again and returns 0 without ever asking the picker.
        QCOMPARE(r.F2(Exercicio::Atual, 0, picker), 0);
        QVERIFY(picker.pedidos.isEmpty());
        // The automatic relationship gives no result (nullopt) and reports it a third time.
        QVERIFY(!r.relacionarAutomatico(Exercicio::Atual));
        QCOMPARE(a.mensagens.texts(), (QStringList{mensagem, mensagem, mensagem}));
        // Without a list only empty codes are drawn red.
        Conjunto &c = r.conjunto(Exercicio::Atual);
        // 1699.01.00 is outside the list when one is loaded, but without a list it is not marked.
        QVERIFY(!r.codigoEmFalta(Exercicio::Atual, linha(c, QStringLiteral("1699.01.00"))));
    }

    // The red first cell and the reason the listings give for it.
    void codigoEmFalta_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<QString>("preparo");
        QTest::addColumn<QString>("codigo");
        // Reason shown for the red cell: empty when the code is importable, otherwise "não
        // importável" or "título".
        QTest::addColumn<QString>("situacao");
        QTest::newRow("importável") << int(Tipo::Receita) << "" << "1112.01.00" << "";
        QTest::newRow("fora da lista") << int(Tipo::Receita) << "" << "1699.01.00" << "não importável";
        // An entry with key S still counts as not importable.
        QTest::newRow("entrada de chave S, não importável")
            << int(Tipo::Receita) << "" << "1721.33.00" << "não importável";
        // Ficha 1 is given 41110000000, a title entry, so its row is marked as a title.
        QTest::newRow("título")
            << int(Tipo::Receita) << "UPDATE RECDIS SET CONTA_SIOPE = '41110000000' WHERE FICHA = 1"
            << "1112.01.00" << "título";
        // 3339036 is no entry of the list, but begins an importable one.
        QTest::newRow("despesa: prefixo de uma entrada importável")
            << int(Tipo::Despesa) << "" << "3.3.90.36.00" << "";
        QTest::newRow("despesa: título") << int(Tipo::Despesa)
                                         << "UPDATE TABCATEC SET CONTA_SIOPE = '333900000' WHERE CATEC = "
                                            "'3.3.90.36.00'"
                                         << "3.3.90.36.00" << "título";
    }
    void codigoEmFalta()
    {
        QFETCH(int, tipo);
        QFETCH(QString, preparo);
        QFETCH(QString, codigo);
        QFETCH(QString, situacao);
        Ambiente a;
        if (!preparo.isEmpty())
            sql(a, preparo);
        Relacionar r(*a.dm, Tipo(tipo));
        r.FormShow();
        Conjunto &c = r.conjunto(Exercicio::Atual);
        const int p = linha(c, codigo);
        // `codigoEmFalta` must be true exactly when `situacao` gives a reason.
        QCOMPARE(r.situacao(Exercicio::Atual, p), situacao);
        QCOMPARE(r.codigoEmFalta(Exercicio::Atual, p), !situacao.isEmpty());
        // Whatever its state was, a cleared row is marked with "sem relacionamento".
        r.limparCampo(Exercicio::Atual, p);
        const int depois = c.tabela().find(c.campoCodigo(), codigo);
        QVERIFY(r.codigoEmFalta(Exercicio::Atual, depois));
        QCOMPARE(r.situacao(Exercicio::Atual, depois), QStringLiteral("sem relacionamento"));
    }

    void pesquisaLista_data()
    {
        QTest::addColumn<QString>("codigo");
        QTest::addColumn<QString>("descricao");
        // Expected row count of the list after the search, e.g. 88 entries for codes beginning
        // with "4172".
        QTest::addColumn<int>("entradas");
        // The sample's full-size list: its own 36 entries and those of its
        // revenue chart.
        QTest::newRow("tudo") << ""
                              << "" << 2878;
        QTest::newRow("prefixo do código") << "4172"
                                           << "" << 88;
        QTest::newRow("descrição sem caixa, em qualquer lugar") << ""
                                                                << "fundeb" << 54;
        // Both filters combine: codes beginning with 49 whose description contains "fpm" leave a
        // single entry.
        QTest::newRow("os dois") << "49"
                                 << "fpm" << 1;
    }
    void pesquisaLista()
    {
        QFETCH(QString, codigo);
        QFETCH(QString, descricao);
        QFETCH(int, entradas);
        Ambiente a;
        ListaSiope lista;
        // `carregar` returns false when the file cannot be loaded; the sample's list must load.
        QVERIFY(lista.carregar(a.pastaTabdef() + QLatin1Char('/') + ARQ_LISTA_RECEITA));
        // A first search narrows the list to codes beginning with "9". The second search must
        // start from the full list again, not from that result.
        lista.pesquisar(QStringLiteral("9"), QString()); // a search before is forgotten
        lista.pesquisar(codigo, descricao);
        QCOMPARE(lista.tabela().rowCount(), entradas);
        // Codes must be strictly ascending, so no entry appears twice after the search.
        for (int i = 1; i < lista.tabela().rowCount(); ++i)
            QVERIFY(lista.tabela().text(i - 1, QStringLiteral("CODIGO")) <
                    lista.tabela().text(i, QStringLiteral("CODIGO")));
    }
};

// Runs the tests without a GUI application; `Relacionar` is driven only through its methods and
// the recording ports.
QTEST_GUILESS_MAIN(TestRelacionar)
#include "tst_relationships_relacionar.moc"
