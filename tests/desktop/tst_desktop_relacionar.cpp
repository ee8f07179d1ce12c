// The relationship editor and the code list picker, driven as the user
// drives them: from the main window's menu, with F2, the picker's keys and
// "&Salvar", on a sample installation.
#include "ApoioDesktop.h"

#include "desktop/GradeRelacionamento.h"
#include "desktop/ListaJanela.h"
#include "desktop/PreviaRelatorio.h"
#include "desktop/PrincipalSIOPE.h"
#include "desktop/RelacionarJanela.h"

#include <QAction>
#include <QMap>
#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QBrush>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

using relacionamento::Tipo;

class TestRelacionarJanela : public QObject
{
    Q_OBJECT

    // Runs `acao` on the modal window of class T once it is shown.
    template <class T> static void quandoAbrir(std::function<void(T &)> acao)
    {
        QTimer::singleShot(0, [acao] {
            auto *janela = qobject_cast<T *>(QApplication::activeModalWidget());
            QVERIFY(janela);
            acao(*janela);
            if (janela->isVisible()) // a failed check must not leave the test waiting
                janela->reject();
        });
    }

    static int linhaDoCodigo(TFRelacionar &j, const QString &codigo)
    {
        relacionamento::Conjunto &c = j.logica().conjunto(j.exercicioVisivel());
        return c.tabela().find(c.campoCodigo(), codigo);
    }

    // A row as the grid shows it: its key (FICHA and code, or CATEC) and its
    // code, in the grid's order.
    struct Linha {
        QString chave;
        QString codigo;
        QString conta;
    };
    static QList<Linha> linhas(TFRelacionar &j)
    {
        const bool despesa = j.logica().tipo() == Tipo::Despesa;
        QAbstractItemModel *m = j.gradeVisivel()->model();
        QList<Linha> r;
        for (int i = 0; i < m->rowCount(); ++i) {
            auto celula = [&](int c) { return m->data(m->index(i, c)).toString(); };
            const QString codigo = celula(despesa ? 1 : 2);
            r.append({despesa ? codigo : celula(1) + QLatin1Char('|') + codigo, codigo, celula(0)});
        }
        return r;
    }
    // The position of the last row holding a SIOPE code; -1 when none does.
    static int ultimaComCodigo(const QList<Linha> &l)
    {
        int i = int(l.size()) - 1;
        while (i >= 0 && l.at(i).conta.isEmpty())
            --i;
        return i;
    }
    static QMap<QString, QString> contas(const QList<Linha> &l)
    {
        QMap<QString, QString> r;
        for (const Linha &x : l)
            r.insert(x.chave, x.conta);
        return r;
    }
    // The SIOPE codes stored for the grid's keys.
    static QMap<QString, QString> contasNoBanco(Tdm &dm, Tipo tipo, bool seguinte)
    {
        fb::Connection &c = seguinte ? dm.ConexaoSeg : dm.Conexao;
        const QString sql =
            tipo == Tipo::Receita
                ? QStringLiteral("SELECT FICHA || '|' || TRIM(CODRE), CONTA_SIOPE FROM RECDIS")
            : tipo == Tipo::Deducao
                ? QStringLiteral(
                      "SELECT FICHA || '|' || TRIM(CODRE_REF), CONTA_SIOPE FROM RECORC_DEDUCOES")
                : QStringLiteral("SELECT TRIM(CATEC), CONTA_SIOPE FROM TABCATEC");
        QMap<QString, QString> r;
        for (const QList<QVariant> &l : c.query(sql).rows)
            r.insert(l.at(0).toString(), l.at(1).toString());
        return r;
    }
    static void selecionar(TFRelacionar &j, int linha)
    {
        QTableView *g = j.gradeVisivel();
        g->setCurrentIndex(g->model()->index(linha, 1));
    }

  private Q_SLOTS:
    void menu_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("titulo");
        QTest::addColumn<int>("pagina");
        QTest::addColumn<bool>("botoes");
        QTest::addColumn<QString>("status");
        QTest::newRow("receita") << "RelacionamentodaReceitaAdmDireta1"
                                 << "Relacionamento dos Códigos SIOPE [RECEITA]" << 0 << true
                                 << "21 Registros Encontrados...";
        QTest::newRow("despesa") << "RelacionamentodaDespesaAdmDireta1"
                                 << "Relacionamento dos Códigos SIOPE [DESPESA]" << 1 << true
                                 << "11 Registros Encontrados...";
        QTest::newRow("dedução") << "RelacionamentodaReceitadeDeduoAdmDireta1"
                                 << "Relacionamento dos Códigos SIOPE [RECEITA DEDUÇÃO]" << 2
                                 << false << "5 Registros Encontrados...";
    }
    void menu()
    {
        QFETCH(QString, item);
        QFETCH(QString, titulo);
        QFETCH(int, pagina);
        QFETCH(bool, botoes);
        QFETCH(QString, status);
        ApoioDesktop apoio;
        TfrmPrincipalSIOPE2017 principal(apoio.conectar(), QStringLiteral("JOAO"));
        auto *acao = principal.findChild<QAction *>(item);
        QVERIFY(acao);
        bool viu = false;
        quandoAbrir<TFRelacionar>([&](TFRelacionar &j) {
            viu = true;
            QCOMPARE(j.windowTitle(), QStringLiteral("(TAVU - SIOPE)"));
            QCOMPARE(j.lblTitulo->text(), titulo);
            QCOMPARE(j.RzPageControlTipo->currentIndex(), pagina);
            QVERIFY(!j.RzPageControlTipo->tabBar()->isVisible());
            for (QWidget *b :
                 {static_cast<QWidget *>(j.BitRelacionar), static_cast<QWidget *>(j.BntExportar),
                  static_cast<QWidget *>(j.BntImportar)})
                QCOMPARE(b->isVisible(), botoes);
            QVERIFY(j.BitImprimir->isVisible());
            QCOMPARE(j.lblRegistros->text(), status);
            QTabWidget *abas = pagina == 0 ? j.pcReceita : pagina == 1 ? j.pcDespesa : j.pcDeduz;
            QCOMPARE(abas->tabText(0), QStringLiteral("Bimestral/Anual - Exercicio Atual - 2017"));
            QCOMPARE(abas->tabText(1),
                     QStringLiteral("Anual - Exercicio Seguinte (Valores Orçados) - 2018"));
            QVERIFY(abas->isTabVisible(1)); // the sample has the 2018 database
            QCOMPARE(j.gradeVisivel()->model()->headerData(0, Qt::Horizontal).toString(),
                     QStringLiteral("Código SIOPE [F2]"));
            j.BitFechar->click();
        });
        acao->trigger();
        QVERIFY(viu);
        QVERIFY(!QApplication::activeModalWidget());
    }

    // F2 opens the picker on the row's filter; OK writes the code, the row
    // is marked pending; "&Salvar" stores it.
    void f2PickerSalvar()
    {
        ApoioDesktop apoio;
        Tdm &dm = apoio.conectar();
        dm.Conexao.execute(QStringLiteral("UPDATE RECDIS SET CONTA_SIOPE = NULL WHERE FICHA = 7"));
        TFRelacionar j(dm, Tipo::Receita);
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        const int linha = linhaDoCodigo(j, QStringLiteral("1721.01.05"));
        QVERIFY(linha >= 0);
        QTableView *grade = j.gradeVisivel();
        grade->setCurrentIndex(grade->model()->index(linha, 1));
        QCOMPARE(j.lblPendentes->text(), QStringLiteral("Nenhuma alteração pendente"));

        bool viu = false;
        quandoAbrir<TFLista>([&](TFLista &lista) {
            viu = true;
            QCOMPARE(lista.windowTitle(), QStringLiteral("LISTA"));
            QCOMPARE(lista.pNome->text(), QStringLiteral("Lista de Códigos da Receita do SIOPE"));
            QCOMPARE(lista.edCodigo->text(), QStringLiteral("41721"));
            QVERIFY(lista.lblStatus->text().startsWith(QStringLiteral("1721.01.05 - ")));
            const ds::Table &t = lista.lista().tabela();
            QCOMPARE(t.rowCount(), 9); // the entries beginning with 41721 (two of them from the revenue chart)
            const int escolhida = t.find(QStringLiteral("CODIGO"), QStringLiteral("41721010500"));
            QVERIFY(escolhida >= 0);
            lista.DBGrid1->setCurrentIndex(lista.DBGrid1->model()->index(escolhida, 0));
            lista.btnOK->click();
        });
        grade->setFocus();
        QTest::keyClick(grade, Qt::Key_F2);
        QVERIFY(viu);

        QCOMPARE(grade->model()->data(grade->model()->index(linha, 0)).toString(),
                 QStringLiteral("41721010500"));
        QCOMPARE(grade->model()->headerData(linha, Qt::Vertical).toString(), QStringLiteral("*"));
        QCOMPARE(j.lblPendentes->text(), QStringLiteral("1 alteração pendente (*)"));
        QCOMPARE(grade->currentIndex().row(), linha);
        QCOMPARE(dm.Conexao.query(QStringLiteral("SELECT CONTA_SIOPE FROM RECDIS WHERE FICHA = 7"))
                     .rows.first()
                     .first(),
                 QVariant());

        apoio.mensagens.clear();
        j.BitSalvar->click();
        QCOMPARE(apoio.mensagens.texts(),
                 QStringList{QStringLiteral(
                     "Alteração Salva Com Sucesso [Bimestral/Anual - Exercicio Atual]")});
        QCOMPARE(dm.Conexao.query(QStringLiteral("SELECT CONTA_SIOPE FROM RECDIS WHERE FICHA = 7"))
                     .rows.first()
                     .first()
                     .toString(),
                 QStringLiteral("41721010500"));
        QCOMPARE(grade->model()->headerData(linha, Qt::Vertical).toString(), QString());
        QCOMPARE(j.lblPendentes->text(), QStringLiteral("Nenhuma alteração pendente"));
        j.close();
    }


    // Every grid action on a grid sorted by each of its columns, in every
    // kind and year: F2 writes the row chosen (and the rows its rules reach
    // from that row's own code), "Limpar Campo" clears the row chosen, the
    // save stores what the grid shows, "Limpar Todos" and the automatic
    // relationship reach every row and never relate a title, the print
    // previews the rows. Ordered by the SIOPE code, the row a write moves
    // must not hand its place (and its code) to the next one.
    void acoesEmGradeOrdenada_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::addColumn<bool>("seguinte");
        QTest::addColumn<int>("coluna");
        const char *nomes[] = {"receita", "dedução", "despesa"};
        for (Tipo tipo : {Tipo::Receita, Tipo::Deducao, Tipo::Despesa})
            for (bool seguinte : {false, true})
                for (int coluna = 0; coluna < (tipo == Tipo::Despesa ? 3 : 4); ++coluna)
                    QTest::addRow("%s %s coluna %d", nomes[int(tipo)],
                                  seguinte ? "seguinte" : "atual", coluna)
                        << int(tipo) << seguinte << coluna;
    }
    void acoesEmGradeOrdenada()
    {
        QFETCH(int, tipo);
        QFETCH(bool, seguinte);
        QFETCH(int, coluna);
        const Tipo t = Tipo(tipo);
        ApoioDesktop apoio;
        Tdm &dm = apoio.conectar();
        fb::Connection &banco = seguinte ? dm.ConexaoSeg : dm.Conexao;
        // Two rows without code, next to each other in the code order.
        banco.execute(
            t == Tipo::Receita
                ? QStringLiteral("UPDATE RECDIS SET CONTA_SIOPE = NULL WHERE FICHA IN (7, 12)")
            : t == Tipo::Deducao
                ? QStringLiteral(
                      "UPDATE RECORC_DEDUCOES SET CONTA_SIOPE = NULL WHERE FICHA IN (32, 33)")
                : QStringLiteral("UPDATE TABCATEC SET CONTA_SIOPE = NULL WHERE CATEC IN "
                                 "('3.1.90.11.00', '3.1.90.13.00')"));

        TFRelacionar j(dm, t);
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        QTabWidget *abas = t == Tipo::Receita ? j.pcReceita : t == Tipo::Deducao ? j.pcDeduz : j.pcDespesa;
        abas->setCurrentIndex(seguinte ? 1 : 0);
        QTableView *grade = j.gradeVisivel();
        QTest::mouseClick(grade->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(grade->horizontalHeader()->sectionViewportPosition(coluna) + 5, 5));
        const QList<Linha> antes = linhas(j);
        QVERIFY(antes.size() > 2);

        // F2 on the row at `linha`, choosing the n-th entry that is not a
        // title; the rows the rules reach from that row's code, as expected.
        QMap<QString, QString> esperadas = contas(antes);
        auto f2 = [&](int linha, int n) {
            const QList<Linha> agora = linhas(j);
            selecionar(j, linha);
            QString escolhida;
            quandoAbrir<TFLista>([&](TFLista &lista) {
                lista.edCodigo->setText(t == Tipo::Deducao ? QStringLiteral("49")
                                        : t == Tipo::Receita ? QStringLiteral("4")
                                                             : QStringLiteral("3"));
                const ds::Table &l = lista.lista().tabela();
                int vistas = 0;
                for (int i = 0; i < l.rowCount() && escolhida.isEmpty(); ++i)
                    if (!relacionamento::ehTitulo(l.text(i, QStringLiteral("CHAVE"))) &&
                        vistas++ == n) {
                        escolhida = l.text(i, QStringLiteral("CODIGO"));
                        lista.DBGrid1->setCurrentIndex(lista.DBGrid1->model()->index(i, 0));
                    }
                lista.btnOK->click();
            });
            grade->setFocus();
            QTest::keyClick(grade, Qt::Key_F2);
            QVERIFY(!escolhida.isEmpty());
            const Linha escolhidaLinha = agora.at(linha);
            for (const Linha &l : agora) {
                if (!l.codigo.startsWith(escolhidaLinha.codigo))
                    continue;
                const bool escreve = l.chave == escolhidaLinha.chave ||
                                     (t != Tipo::Deducao &&
                                      (t != Tipo::Receita || seguinte || l.conta.isEmpty()));
                if (escreve)
                    esperadas[l.chave] = escolhida;
            }
            QCOMPARE(contas(linhas(j)), esperadas);
            const QList<Linha> depois = linhas(j);
            int atual = -1;
            for (int i = 0; i < depois.size(); ++i)
                if (depois.at(i).chave == escolhidaLinha.chave)
                    atual = i;
            QCOMPARE(grade->currentIndex().row(), atual);
        };

        // F2 on the first row without code, then on the last row holding one.
        int alvo = -1;
        for (int i = 0; i < antes.size() && alvo < 0; ++i)
            if (antes.at(i).conta.isEmpty())
                alvo = i;
        QVERIFY(alvo >= 0);
        f2(alvo, 0);
        if (QTest::currentTestFailed())
            return;
        const int comCodigo = ultimaComCodigo(linhas(j));
        QVERIFY(comCodigo >= 0);
        f2(comCodigo, 1);
        if (QTest::currentTestFailed())
            return;

        // "Limpar Campo" on the last row holding a code.
        const QList<Linha> meio = linhas(j);
        const int limpa = ultimaComCodigo(meio);
        QVERIFY(limpa >= 0);
        selecionar(j, limpa);
        j.LimparCampo1Click();
        esperadas[meio.at(limpa).chave] = QString();
        QCOMPARE(contas(linhas(j)), esperadas);

        // The save stores what the grid shows.
        j.BitSalvar->click();
        const QMap<QString, QString> noBanco = contasNoBanco(dm, t, seguinte);
        for (auto it = esperadas.cbegin(); it != esperadas.cend(); ++it)
            QCOMPARE(noBanco.value(it.key()), it.value());

        // The print previews the sorted rows.
        int paginas = 0;
        quandoAbrir<desktop::TfrmPreviaRelatorio>(
            [&](desktop::TfrmPreviaRelatorio &previa) { paginas = previa.paginas(); });
        j.BitImprimir->click();
        QVERIFY(paginas >= 1);

        // "Limpar Todos", then the automatic relationship where it is offered.
        j.LimparTodos1Click();
        for (const Linha &l : linhas(j))
            QVERIFY2(l.conta.isEmpty(), qPrintable(l.chave));
        if (j.BitRelacionar->isVisible()) {
            j.BitRelacionar->click();
            const QList<Linha> automaticas = linhas(j);
            int comConta = 0;
            for (const Linha &l : automaticas) {
                if (l.conta.isEmpty())
                    continue;
                ++comConta;
                const std::optional<QString> chave = j.logica().lista().chave(l.conta);
                QVERIFY2(chave && !relacionamento::ehTitulo(*chave),
                         qPrintable(l.codigo + QStringLiteral(" -> ") + l.conta));
            }
            QCOMPARE(comConta, automaticas.size());
        }
        apoio.mensagens.answer(ui::Button::No);
        j.close();
    }


    // A save the database refuses keeps the editor open with its changes
    // pending; answering No then closes it without them.
    void fecharComGravacaoRecusada()
    {
        ApoioDesktop apoio;
        {
            fb::Connection c;
            c.open(testsupport::parametrosSuite(apoio.instalacao +
                                                QStringLiteral("/ARQ2017/TAVU2017.FDB")));
            c.executeImmediate(QStringLiteral("CREATE EXCEPTION E_TESTE 'Ficha recusada no teste'"));
            c.executeImmediate(QStringLiteral("CREATE TRIGGER TESTE_RECDIS FOR RECDIS BEFORE UPDATE "
                                              "AS BEGIN IF (NEW.FICHA = 7) THEN EXCEPTION E_TESTE; END"));
        }
        Tdm &dm = apoio.conectar();
        TFRelacionar j(dm, Tipo::Receita);
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        selecionar(j, linhaDoCodigo(j, QStringLiteral("1721.01.05")));
        j.LimparCampo1Click();
        apoio.mensagens.answer(ui::Button::Yes);
        j.BitFechar->click();
        QVERIFY(j.isVisible());
        QVERIFY(apoio.mensagens.texts().join(u'|').contains(QStringLiteral("Ficha recusada no teste")));
        QCOMPARE(j.lblPendentes->text(), QStringLiteral("1 alteração pendente (*)"));
        QCOMPARE(dm.Conexao.query(QStringLiteral("SELECT CONTA_SIOPE FROM RECDIS WHERE FICHA = 7"))
                     .rows.first()
                     .first()
                     .toString(),
                 QStringLiteral("41721010500"));
        apoio.mensagens.answer(ui::Button::No);
        j.BitFechar->click();
        QVERIFY(!j.isVisible());
    }

    // Without the next year's database only the current year can be edited;
    // a click on a column title orders by it and goes to the first row.
    void semExercicioSeguinteOrdemPorTitulo()
    {
        ApoioDesktop apoio;
        QVERIFY(QFile::remove(apoio.instalacao + QStringLiteral("/ARQ2018/TAVU2018.FDB")));
        TFRelacionar j(apoio.conectar(), Tipo::Receita);
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        QVERIFY(!j.pcReceita->isTabVisible(1));
        QVERIFY(j.pcReceita->isTabVisible(0));
        QTableView *grade = j.gradeVisivel();
        grade->setCurrentIndex(grade->model()->index(5, 0));
        QTest::mouseClick(grade->horizontalHeader()->viewport(), Qt::LeftButton, {},
                          QPoint(grade->horizontalHeader()->sectionViewportPosition(3) + 5, 5));
        QCOMPARE(grade->model()->data(grade->model()->index(0, 3)).toString(),
                 QStringLiteral("Convênio Estadual - Transporte Escolar"));
        QCOMPARE(grade->currentIndex().row(), 0);
        j.close();
    }

    // The automatic relationship's choices in the grid: the SIOPE entry's own
    // description beside the row's, and a choice made with a shortened
    // prefix painted apart (yellow) and marked, to be reviewed before saving.
    void automaticoMostraDescricaoEPrefixoEncurtado()
    {
        ApoioDesktop apoio;
        Tdm &dm = apoio.conectar();
        dm.Conexao.ensureOpen();
        dm.Conexao.execute(QStringLiteral("UPDATE RECDIS SET CONTA_SIOPE = NULL WHERE FICHA = 7"));
        dm.Conexao.execute(QStringLiteral("INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('7000.00.00', 'Conta de teste')"));
        dm.Conexao.execute(QStringLiteral("INSERT INTO RECDIS (FICHA, EMPRESA, CODRE, EXTRA, VINGRUPO, VINCODIGO, "
                                          "FONCODIGO, PREVISAO, CONTA_SIOPE) VALUES (902, 1, '7000.00.00', 'N', '110', "
                                          "'000', '01', 0, NULL)"));
        TFRelacionar j(dm, Tipo::Receita);
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        j.BitRelacionar->click();
        QAbstractItemModel *m = j.gradeVisivel()->model();
        const int colunas = m->columnCount();
        QCOMPARE(m->headerData(colunas - 1, Qt::Horizontal).toString(), QStringLiteral("DESCRIÇÃO SIOPE"));
        const int perto = linhaDoCodigo(j, QStringLiteral("1721.01.05"));
        const int longe = linhaDoCodigo(j, QStringLiteral("7000.00.00"));
        QCOMPARE(m->data(m->index(perto, colunas - 1)).toString(),
                 QStringLiteral("Cota-Parte do Imposto Territorial Rural - ITR"));
        QVERIFY2(m->data(m->index(longe, colunas - 1)).toString().endsWith(
                     QStringLiteral(" [automático, prefixo encurtado: confira]")),
                 qPrintable(m->data(m->index(longe, colunas - 1)).toString()));
        auto fundo = [&](int linha) {
            return m->data(m->index(linha, 0), Qt::BackgroundRole).value<QBrush>().color().rgb() & 0xFFFFFFu;
        };
        QCOMPARE(fundo(longe), 0xFFE066u);
        QVERIFY(fundo(perto) != 0xFFE066u);
        apoio.mensagens.answer(ui::Button::No);
        j.close();
    }

    // Entering the following year's tab reloads its grid; the revenue's
    // automatic relationship is offered on the current year only.
    void abaSeguinte()
    {
        ApoioDesktop apoio;
        TFRelacionar j(apoio.conectar(), Tipo::Receita);
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        QVERIFY(j.BitRelacionar->isVisible());
        j.pcReceita->setCurrentIndex(1);
        QCOMPARE(j.exercicioVisivel(), relacionamento::Exercicio::Seguinte);
        QVERIFY(!j.BitRelacionar->isVisible());
        QCOMPARE(j.lblRegistros->text(), QStringLiteral("21 Registros Encontrados..."));
        QCOMPARE(j.gradeVisivel()->model()->rowCount(), 21);
        QVERIFY(apoio.mensagens.boxes().isEmpty());
        j.pcReceita->setCurrentIndex(0);
        QVERIFY(j.BitRelacionar->isVisible());
        j.close();
    }

    // "Imprimir Relacionamento" previews the visible sub-tab's rows.
    void imprimir_data()
    {
        QTest::addColumn<int>("tipo");
        QTest::newRow("receita") << int(Tipo::Receita);
        QTest::newRow("dedução") << int(Tipo::Deducao);
        QTest::newRow("despesa") << int(Tipo::Despesa);
    }
    void imprimir()
    {
        QFETCH(int, tipo);
        ApoioDesktop apoio;
        TFRelacionar j(apoio.conectar(), Tipo(tipo));
        j.show();
        QVERIFY(QTest::qWaitForWindowExposed(&j));
        int paginas = 0;
        QString nome;
        quandoAbrir<desktop::TfrmPreviaRelatorio>([&](desktop::TfrmPreviaRelatorio &previa) {
            paginas = previa.paginas();
            nome = previa.relatorio().name;
        });
        j.BitImprimir->click();
        QCOMPARE(nome, QStringLiteral("Relacionamento"));
        QVERIFY(paginas >= 1);
        QVERIFY2(apoio.mensagens.boxes().isEmpty(), qPrintable(apoio.mensagens.texts().join(u'|')));
        j.close();
    }

    void picker()
    {
        ApoioDesktop apoio;
        TFLista lista;
        lista.Arquivo = apoio.instalacao + QStringLiteral("/TABDEF/SIOPE_RECEITA_2016.XML");
        QTest::keyClicks(lista.edCodigo, QStringLiteral("4x.9"));
        QCOMPARE(lista.edCodigo->text(), QStringLiteral("49")); // digits only
        // The sample's full-size list: its own entries and those of its chart.
        QCOMPARE(lista.lista().tabela().rowCount(), 53);
        lista.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lista));
        QCOMPARE(lista.lista().tabela().rowCount(), 53); // reloaded on show, the filter kept
        // The code box takes a whole code of the list (11 digits), no more.
        lista.edCodigo->clear();
        QTest::keyClicks(lista.edCodigo, QStringLiteral("41112010000"));
        QCOMPARE(lista.edCodigo->text(), QStringLiteral("41112010000"));
        QCOMPARE(lista.lista().tabela().rowCount(), 1);
        QTest::keyClick(lista.edCodigo, Qt::Key_9);
        QCOMPARE(lista.edCodigo->text(), QStringLiteral("41112010000"));
        lista.edCodigo->clear();
        QCOMPARE(lista.lista().tabela().rowCount(), 2878);
        lista.edDescricao->setText(QStringLiteral("salário-EDUCAÇÃO"));
        QTest::keyClick(lista.edDescricao, Qt::Key_Return);
        QCOMPARE(lista.lista().tabela().rowCount(), 2);
        QTest::keyClick(lista.edDescricao, Qt::Key_Down);
        QVERIFY(lista.DBGrid1->hasFocus());

        // A double-click on a title refuses it and the picker stays open.
        lista.edDescricao->clear();
        lista.Pesquisar();
        QCOMPARE(lista.entradaAtual()->chave, QStringLiteral("N"));
        const QRect celula = lista.DBGrid1->visualRect(lista.DBGrid1->model()->index(0, 0));
        QTest::mouseClick(lista.DBGrid1->viewport(), Qt::LeftButton, {}, celula.center());
        QTest::mouseDClick(lista.DBGrid1->viewport(), Qt::LeftButton, {}, celula.center());
        QCOMPARE(apoio.mensagens.texts(),
                 QStringList{QStringLiteral("A Conta Relacionada Não Pode Ser Título!")});
        QVERIFY(lista.isVisible());
        QCOMPARE(lista.result(), 0);

        lista.btnAjuda->click();
        QCOMPARE(apoio.mensagens.last().caption, QStringLiteral("ATENÇÃO"));
        QVERIFY(
            apoio.mensagens.last().text.contains(QStringLiteral("Arquivos Auxiliares (Tabdef)")));

        // Enter in the grid is OK, title or not: the editor refuses it.
        lista.DBGrid1->setFocus();
        QTest::keyClick(lista.DBGrid1, Qt::Key_Return);
        QCOMPARE(lista.result(), int(QDialog::Accepted));
    }
};

QTEST_MAIN(TestRelacionarJanela)
#include "tst_desktop_relacionar.moc"
