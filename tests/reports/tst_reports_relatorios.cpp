// The four reports of a run, rendered to PDF from the sample installation's
// packets and read back with pdftotext -layout: titles, every code and
// amount, group totals, page N of M, long groups, and the revenue edge cases.
#include "AmbienteGeracao.h"
#include "generation/ConjuntosImportacao.h"
#include "platform/dataset/DataError.h"
#include "platform/dataset/DataPacket.h"
#include "platform/report/Money.h"
#include "platform/report/Render.h"
#include "platform/report/TableSource.h"
#include "reports/DadosRelatorios.h"
#include "reports/RelRelacionamento.h"
#include "reports/Relatorios.h"
#include "support/TextoPdf.h"

#include <QDir>
#include <QFile>
#include <QTest>

using relatorios::Relatorio;
Q_DECLARE_METATYPE(relatorios::Relatorio)
Q_DECLARE_METATYPE(relatorios::PaginaRelacionamento)

namespace {

const QLocale BR(QLocale::Portuguese, QLocale::Brazil);

struct Leitura
{
    QStringList paginas;
    QStringList linhas; // every line of every page
};

Leitura ler(const report::Report &r, const QString &arquivo)
{
    QString erro;
    if (!report::savePdf(r, arquivo, &erro, BR))
        qWarning() << erro;
    Leitura l;
    l.paginas = testsupport::paginasPdf(arquivo);
    for (const QString &p : l.paginas)
        l.linhas << p.split(QLatin1Char('\n'));
    return l;
}

const ds::Table &tabelaDe(const report::Report &r)
{
    return static_cast<const report::TableSource &>(*r.sections.first().data).table();
}

int valores(Relatorio r)
{
    return r == Relatorio::RelLog || r == Relatorio::RelRec ? 3 : 5;
}

QStringList quantias(const ds::Table &t, int linha, int n)
{
    QStringList q;
    for (int v = 1; v <= n; ++v)
        q << report::formatMoney(report::cents(t.value(linha, QStringLiteral("VALOR%1").arg(v))), BR);
    return q;
}

// The field a report's group breaks on (the inner one of the expense list).
QString quebra(Relatorio r)
{
    return r == Relatorio::RelDesp ? QStringLiteral("PLANILHA") : QStringLiteral("GRUPO");
}

// The lines whose first word is `primeira` (any, when empty) and whose last
// words are `ultimas`.
int contar(const QStringList &linhas, const QString &primeira, const QStringList &ultimas)
{
    int n = 0;
    for (const QString &linha : linhas) {
        const QStringList w = testsupport::palavras(linha);
        if (w.size() <= ultimas.size() || (!primeira.isEmpty() && w.first() != primeira))
            continue;
        n += w.mid(w.size() - ultimas.size()) == ultimas;
    }
    return n;
}

// Every row's code with its amounts on one line, and every group's totals:
// in the group header for the lists (after the group's number), in a
// "Total" footer for the reports.
void conferirLinhasETotais(Relatorio rel, const ds::Table &t, const Leitura &l)
{
    const int n = valores(rel);
    QHash<QString, int> esperadas;
    for (int i = 0; i < t.rowCount(); ++i)
        ++esperadas[t.text(i, QStringLiteral("CODIGO")) + QLatin1Char('|') + quantias(t, i, n).join(QLatin1Char(' '))];
    for (auto it = esperadas.cbegin(); it != esperadas.cend(); ++it) {
        const QStringList partes = it.key().split(QLatin1Char('|'));
        QVERIFY2(contar(l.linhas, partes.at(0), partes.at(1).split(QLatin1Char(' '))) >= it.value(),
                 qPrintable(QStringLiteral("linha não impressa: ") + it.key()));
    }

    const bool lista = rel == Relatorio::RelLog || rel == Relatorio::RelLogDesp;
    QHash<QString, int> totais;
    for (int i = 0; i < t.rowCount();) {
        int fim = i + 1;
        // The expense list also breaks on NOME_GRUPO (outer group).
        const bool nomeGrupo = t.fieldIndex(QStringLiteral("NOME_GRUPO")) >= 0;
        while (fim < t.rowCount() && t.text(fim, quebra(rel)) == t.text(i, quebra(rel))
               && (!nomeGrupo || t.text(fim, QStringLiteral("NOME_GRUPO")) == t.text(i, QStringLiteral("NOME_GRUPO"))))
            ++fim;
        QStringList soma;
        for (int v = 1; v <= n; ++v) {
            qint64 c = 0;
            for (int j = i; j < fim; ++j)
                c += report::cents(t.value(j, QStringLiteral("VALOR%1").arg(v)));
            soma << report::formatMoney(c, BR);
        }
        // A list's columns differ in every group of the fixtures: a total
        // of the wrong column is not printed.
        if (lista)
            QVERIFY2(QSet<QString>(soma.cbegin(), soma.cend()).size() == soma.size(), qPrintable(soma.join(' ')));
        // The list call's group (stored as the first characters of its
        // quoted list, "'12") is printed "Lista".
        const QString grupo = lista ? t.text(i, QStringLiteral("GRUPO")) : QString();
        const QString rotulo = grupo.startsWith(QLatin1Char('\'')) ? QStringLiteral("Lista") : grupo;
        ++totais[(lista ? rotulo : QStringLiteral("Total")) + QLatin1Char('|') + soma.join(QLatin1Char(' '))];
        i = fim;
    }
    for (auto it = totais.cbegin(); it != totais.cend(); ++it) {
        const QStringList partes = it.key().split(QLatin1Char('|'));
        QVERIFY2(contar(l.linhas, partes.at(0), partes.at(1).split(QLatin1Char(' '))) >= it.value(),
                 qPrintable(QStringLiteral("total não impresso: ") + it.key()));
    }
}

void conferirPaginas(const report::Report &r, const Leitura &l)
{
    QCOMPARE(l.paginas.size(), report::Renderer(r).pageCount());
    for (int p = 0; p < l.paginas.size(); ++p)
        QVERIFY2(l.paginas.at(p).contains(QStringLiteral("Página %1 de %2").arg(p + 1).arg(l.paginas.size())),
                 qPrintable(l.paginas.at(p)));
}

QStringList titulos(Relatorio r)
{
    switch (r) {
    case Relatorio::RelLog:
        return {"Lista das Receitas que Não Foram Importadas para o SIOPE", "ENTIDADE DE TESTE",
                "Código da Receita", "Descrição da Receita", "Previsão Atualizada 2017",
                "Receitas Realizadas 2017", "Receitas Orçadas 2018"};
    case Relatorio::RelLogDesp:
        return {"Lista das Despesas que Não Foram Importadas para o SIOPE", "ENTIDADE DE TESTE",
                "Dotação Atualizada", "Desp. Empenhadas", "Desp. Liquidadas", "Desp. Pagas",
                "Despesa Orçadas", "Código da Despesa", "Descrição da Despesa"};
    case Relatorio::RelRec:
        return {"RECEITA", "Codigo", "Descrição", "Previsão Atualizada 2017", "Receitas Realizadas 2017",
                "Receitas Orçadas 2018"};
    case Relatorio::RelDesp:
        break;
    }
    return {"DESPESA", "Dotação Atualizada", "Desp. Empenhadas", "Desp. Liquidadas", "Desp. Pagas",
            "Despesa Orçadas", "Codigo", "Descrição da Despesa"};
}

// `t` with every row repeated `vezes` times under codes of its own, as a
// larger municipality's packet.
ds::Table multiplicar(const ds::Table &t, int vezes)
{
    ds::Table maior(t.fields());
    for (int i = 0; i < t.rowCount(); ++i)
        for (int k = 0; k < vezes; ++k) {
            ds::Record r = maior.append();
            for (const ds::FieldDef &f : t.fields())
                r.set(f.name, t.value(i, f.name));
            r.set(QStringLiteral("CODIGO"), QString(t.text(i, QStringLiteral("CODIGO")) + QString::number(k)));
            maior.post(r);
        }
    maior.setOrder(t.order());
    return maior;
}

} // namespace

class TesteRelatorios : public QObject
{
    Q_OBJECT

    std::unique_ptr<AmbienteGeracao<>> m_amb;

    QString pastaDados() const { return m_amb->pastaDados(); }

private Q_SLOTS:
    void initTestCase()
    {
        m_amb = std::make_unique<AmbienteGeracao<>>();
        // The codes of the not-importable lists get a different amount in
        // each column, so that a total of the wrong column shows.
        m_amb->sql(QStringLiteral("UPDATE RECDIS SET PREVISAO = 150000 WHERE FICHA = 21"));
        m_amb->sqlSeguinte(QStringLiteral("UPDATE RECDIS SET PREVISAO = 90000 WHERE FICHA = 21"));
        m_amb->sql(QStringLiteral("UPDATE DESDIS SET DOTAC = 60000 WHERE FICHA = 120"));
        m_amb->sql(QStringLiteral("UPDATE DESDIS SET DOTAC = 12000 WHERE FICHA = 115"));
        m_amb->sqlSeguinte(QStringLiteral("UPDATE DESDIS SET DOTAC = 30000 WHERE FICHA = 120"));
        m_amb->sqlSeguinte(QStringLiteral("UPDATE DESDIS SET DOTAC = 8400 WHERE FICHA = 115"));
        m_amb->mensagens.answer({ui::Button::No, ui::Button::No});
        QCOMPARE(m_amb->gerar(m_amb->escolhas(6, true, true)), geracao::GeracaoBimestral::Resultado::Gerado);
    }
    void cleanupTestCase() { m_amb.reset(); }

    void relatoriosDaAmostra_data()
    {
        QTest::addColumn<Relatorio>("relatorio");
        QTest::newRow("RelLog") << Relatorio::RelLog;
        QTest::newRow("RelLogDesp") << Relatorio::RelLogDesp;
        QTest::newRow("RelRec") << Relatorio::RelRec;
        QTest::newRow("RelDesp") << Relatorio::RelDesp;
    }
    void relatoriosDaAmostra()
    {
        QFETCH(Relatorio, relatorio);
        const report::Report r =
            relatorios::montar(relatorio, pastaDados(), QStringLiteral("2017"), QStringLiteral("ENTIDADE DE TESTE"));
        const ds::Table &t = tabelaDe(r);
        QVERIFY(t.rowCount() > 0);
        const Leitura l = ler(r, m_amb->pasta.file(relatorios::arquivoPdf(relatorio)));
        QVERIFY(!l.paginas.isEmpty());
        for (const QString &pagina : l.paginas) {
            for (const QString &titulo : titulos(relatorio))
                QVERIFY2(pagina.contains(titulo), qPrintable(titulo + QStringLiteral(" em\n") + pagina));
            if (valores(relatorio) == 5)
                QVERIFY(pagina.contains(QRegularExpression(QStringLiteral("2017\\s+2017\\s+2017\\s+2017\\s+2018"))));
        }
        conferirLinhasETotais(relatorio, t, l);
        conferirPaginas(r, l);
        if (relatorio == Relatorio::RelDesp) {
            // Each sheet's header: its SIOPE line, sub-function "do" sheet
            // name; the list call named "Lista", never by the first
            // characters of its quoted list.
            const QString texto = l.linhas.join(QLatin1Char('\n')).simplified();
            for (int i = 0; i < t.rowCount(); ++i) {
                const QString planilha = t.text(i, QStringLiteral("PLANILHA")).trimmed();
                const QString subfuncao = t.text(i, QStringLiteral("SUBFUNCAO"));
                const QString titulo =
                    (planilha.isEmpty() ? QString() : QStringLiteral("Linha ") + planilha + QStringLiteral(" - "))
                    + (subfuncao.startsWith(QLatin1Char('\'')) ? QStringLiteral("Lista") : subfuncao)
                    + QStringLiteral(" do ") + t.text(i, QStringLiteral("NOME_PLANILHA")).simplified();
                QVERIFY2(texto.contains(titulo), qPrintable(titulo));
            }
            QVERIFY(!texto.contains(QStringLiteral("'12")));
        }
        if (relatorio == Relatorio::RelLogDesp) {
            // The list call named by its sub-functions, never "'12".
            const QString texto = l.linhas.join(QLatin1Char('\n')).simplified();
            QVERIFY(!texto.contains(QStringLiteral("'12")));
            QVERIFY(texto.contains(QStringLiteral("Subfunções 121, 122, 123, 125, 126, 128, 131, 306, 331, 841, 842, "
                                                  "843, 844, 846")));
        }
    }

    // The group bands' light-green box, with a black border in the reports
    // and without one in the lists, where the layout puts it; rules 0.75 pt.
    void faixasERegras_data()
    {
        QTest::addColumn<Relatorio>("relatorio");
        QTest::addColumn<bool>("borda");
        QTest::newRow("RelLog") << Relatorio::RelLog << false;
        QTest::newRow("RelRec") << Relatorio::RelRec << true;
        QTest::newRow("RelDesp") << Relatorio::RelDesp << true;
    }
    void faixasERegras()
    {
        QFETCH(Relatorio, relatorio);
        QFETCH(bool, borda);
        const report::Report r = relatorios::montar(relatorio, pastaDados(), QStringLiteral("2017"), {});
        const report::Renderer renderer(r);
        constexpr int dpi = 300;
        const QImage img = renderer.image(0, dpi);
        const double margem = 6.35;
        const auto px = [](double mm) { return int(std::lround(mm * dpi / 25.4)); };

        const report::PlacedBand &cabecalho = renderer.pages().first().bands.first();
        QCOMPARE(cabecalho.band, &r.sections.first().groups.last().header);
        const report::Element &caixa = cabecalho.band->elements.first();
        QCOMPARE(caixa.kind, report::ElementKind::Rectangle);
        const double topo = margem + cabecalho.y + caixa.y, esquerda = margem + caixa.x;
        // Inside, past any text: light green.
        QCOMPARE(QColor(img.pixel(px(esquerda + caixa.width - 1), px(topo + caixa.height / 2))),
                 QColor(192, 220, 192));
        // On its top edge: black with a border, green without one.
        const QColor aresta(img.pixel(px(esquerda + caixa.width / 2), px(topo)));
        QCOMPARE(aresta == QColor(Qt::black), borda);
        QVERIFY(borda || aresta == QColor(192, 220, 192));

        // The page footer's rule: 0.75 pt thick (about 3 dots at 300 dpi).
        const report::Element &regua = r.pageFooter.elements.first();
        QCOMPARE(regua.kind, report::ElementKind::Rule);
        const double yRegua = margem + report::printableHeight(r) - r.pageFooter.height + regua.y;
        const int x = px(margem + regua.x + regua.width / 2);
        int escuros = 0;
        for (int y = px(yRegua) - 10; y <= px(yRegua) + 10; ++y)
            escuros += qGray(img.pixel(x, y)) < 128;
        QVERIFY2(escuros >= 2 && escuros <= 4, qPrintable(QString::number(escuros)));
    }

    // Ten times the sample's rows: the groups run over several pages; the
    // lists repeat their group header there, the reports do not.
    void escalaDez_data()
    {
        QTest::addColumn<Relatorio>("relatorio");
        QTest::addColumn<int>("vezes");
        // The sample's expense list has few rows: more of them to pass a page.
        QTest::newRow("RelLogDesp") << Relatorio::RelLogDesp << 40;
        QTest::newRow("RelRec") << Relatorio::RelRec << 10;
        QTest::newRow("RelDesp") << Relatorio::RelDesp << 10;
    }
    void escalaDez()
    {
        QFETCH(Relatorio, relatorio);
        QFETCH(int, vezes);
        const report::Report amostra = relatorios::montar(relatorio, pastaDados(), QStringLiteral("2017"), {});
        const ds::Table maior = multiplicar(tabelaDe(amostra), vezes);
        const QString ano = QStringLiteral("2017");
        const auto nome = [] { return QStringLiteral("..."); };
        const report::Report r =
            relatorio == Relatorio::RelLogDesp ? relatorios::RelLogDesp(maior, relatorios::anosDespesa(ano), nome)
            : relatorio == Relatorio::RelRec   ? relatorios::RelRec(maior, relatorios::titulosRelRec(ano))
                                               : relatorios::RelDesp(maior, relatorios::anosDespesa(ano));
        const Leitura l = ler(r, m_amb->pasta.file(QStringLiteral("escala.pdf")));
        conferirLinhasETotais(relatorio, maior, l);
        conferirPaginas(r, l);

        // Pages: at least the bands' height over the body's, at most one
        // more per group moved whole to a new page.
        const report::Section &s = r.sections.first();
        const report::Band &cabecalho = s.groups.last().header, &rodape = s.groups.last().footer;
        int grupos = 0;
        for (int i = 0; i < maior.rowCount(); ++i)
            grupos += i == 0 || maior.text(i, quebra(relatorio)) != maior.text(i - 1, quebra(relatorio));
        const double corpo = report::printableHeight(r) - r.pageHeader.height - r.pageFooter.height;
        const double bandas =
            maior.rowCount() * s.detail.height + grupos * (cabecalho.height + rodape.height);
        QVERIFY(l.paginas.size() >= int(std::ceil(bandas / corpo)));
        QVERIFY(l.paginas.size() <= int(std::ceil(bandas / corpo)) + grupos);
        QVERIFY(l.paginas.size() > report::Renderer(amostra).pageCount());

        // A page that starts inside a group: the lists show its header (with
        // the group's totals) above the rows; the reports go on with rows.
        int continuacoes = 0;
        for (int p = 1; p < l.paginas.size(); ++p) {
            const QStringList linhas = l.paginas.at(p).split(QLatin1Char('\n'));
            int primeira = 0; // the first body line: after the column titles
            while (primeira < linhas.size() && !linhas.at(primeira).contains(QRegularExpression(QStringLiteral("\\d,\\d\\d\\s*$"))))
                ++primeira;
            QVERIFY(primeira < linhas.size());
            const QStringList w = testsupport::palavras(linhas.at(primeira));
            const bool comecaComLinha = maior.find(QStringLiteral("CODIGO"), w.first()) >= 0;
            const bool comecaComCabecalho = !comecaComLinha && w.first() != QLatin1String("Total");
            if (relatorio == Relatorio::RelLogDesp) {
                QVERIFY2(comecaComCabecalho, qPrintable(linhas.at(primeira)));
                continuacoes += 1;
            } else {
                continuacoes += comecaComLinha;
            }
        }
        QVERIFY(continuacoes > 0);
    }

    // Codes whose second character is 1, 3 (no group), 7 and 9.
    void gruposDaReceita()
    {
        testsupport::TempFolder pasta;
        ds::Table importar(geracao::camposImportarReceita());
        const QList<std::pair<QString, double>> linhas{{QStringLiteral("41110000000"), 10.5},
                                                       {QStringLiteral("43000000000"), 1234.5},
                                                       {QStringLiteral("47000000000"), -2.0},
                                                       {QStringLiteral("49000000000"), -3.25}};
        for (const auto &[codigo, valor] : linhas)
            importar.appendRow({{QStringLiteral("PREFIXO"), QStringLiteral("V")},
                                {QStringLiteral("CODIGO"), codigo},
                                {QStringLiteral("DESCRICAO"), QString(QStringLiteral("Receita ") + codigo)},
                                {QStringLiteral("VALOR1"), valor}});
        ds::packet::save(importar, QDir(pasta.path()).filePath(geracao::ARQ_IMPORTAR_RECEITA));

        const ds::Table rel = relatorios::IMPRIME_RECEITA(pasta.path());
        QCOMPARE(rel.rowCount(), 4);
        QCOMPARE(rel.text(1, QStringLiteral("GRUPO")), QString());
        QCOMPARE(rel.text(1, QStringLiteral("NOME_GRUPO")), QString());
        QCOMPARE(rel.text(2, QStringLiteral("NOME_GRUPO")), QStringLiteral("RECEITAS CORRENTES INTRA-ORÇAMENTÁRIAS"));

        const report::Report r = relatorios::RelRec(rel, relatorios::titulosRelRec(QStringLiteral("2017")));
        const Leitura l = ler(r, pasta.file(QStringLiteral("r.pdf")));
        QStringList cheias;
        for (const QString &linha : l.linhas)
            if (!linha.trimmed().isEmpty())
                cheias << linha.simplified();
        const auto indice = [&](const QString &inicio) {
            for (int i = 0; i < cheias.size(); ++i)
                if (cheias.at(i).startsWith(inicio))
                    return int(i);
            return -1;
        };
        // The group of "3": its own group, with an empty number and name:
        // right after the previous group's total comes its row.
        const int semGrupo = indice(QStringLiteral("43000000000"));
        QVERIFY(semGrupo > 0);
        QCOMPARE(cheias.at(semGrupo - 1), QStringLiteral("Total 10,50 0,00 0,00"));
        QCOMPARE(cheias.at(semGrupo + 1), QStringLiteral("Total 1.234,50 0,00 0,00"));
        QVERIFY(indice(QStringLiteral("7 RECEITAS CORRENTES INTRA-ORÇAMENTÁRIAS")) > semGrupo);
        QVERIFY(indice(QStringLiteral("9 DEDUÇÕES DA RECEITA CORRENTE")) > semGrupo);
        QVERIFY(indice(QStringLiteral("Total -3,25 0,00 0,00")) > 0);

        // A later run without revenue: the report file is rewritten empty.
        ds::packet::save(ds::Table(geracao::camposImportarReceita()),
                         QDir(pasta.path()).filePath(geracao::ARQ_IMPORTAR_RECEITA));
        QCOMPARE(relatorios::IMPRIME_RECEITA(pasta.path()).rowCount(), 0);
        ds::Table arquivo;
        ds::packet::load(arquivo, QDir(pasta.path()).filePath(geracao::ARQ_RELATORIO_RECEITA));
        QCOMPARE(arquivo.rowCount(), 0);
        const Leitura vazia = ler(relatorios::montar(Relatorio::RelRec, pasta.path(), QStringLiteral("2017"), {}),
                                  pasta.file(QStringLiteral("vazio.pdf")));
        QCOMPARE(vazia.paginas.size(), 1);
        QVERIFY(!vazia.paginas.first().contains(QStringLiteral("41110000000")));
    }

    // The entity line asks for its text every time it prints.
    void linhaDaEntidade()
    {
        QString nome = QStringLiteral(". . . ");
        const report::Report r = relatorios::RelLog(relatorios::carregarLog(pastaDados()),
                                                    relatorios::titulosRelLog(QStringLiteral("2017")),
                                                    [&nome] { return nome; });
        // The label's placeholder; the PDF's text closes up its narrow blanks.
        const QString primeira = ler(r, m_amb->pasta.file(QStringLiteral("a.pdf"))).paginas.first();
        QVERIFY(primeira.split(QLatin1Char('\n')).value(1).remove(QLatin1Char(' ')) == QLatin1String("..."));
        nome = QStringLiteral("PREFEITURA MUNICIPAL");
        QVERIFY(ler(r, m_amb->pasta.file(QStringLiteral("b.pdf"))).paginas.first().contains(nome));
    }

    // The entity line of a list: the company chosen, or the entity for all
    // companies, whatever placeholder stands for them (the window's label,
    // the label saved by a run, no name at all).
    void entidadeDaLista_data()
    {
        QTest::addColumn<QString>("nomeEmpresa");
        QTest::addColumn<QString>("entidade");
        const QString prefeitura = QStringLiteral("PREFEITURA MUNICIPAL DE VALE DO JACARANDÁ");
        QTest::newRow("rótulo da janela") << QStringLiteral(". . . ") << prefeitura;
        QTest::newRow("rótulo gravado") << QStringLiteral("...") << prefeitura;
        QTest::newRow("sem nome") << QString() << prefeitura;
        QTest::newRow("empresa escolhida") << QStringLiteral(" FUNDO MUNICIPAL DE EDUCAÇÃO ")
                                           << QStringLiteral("FUNDO MUNICIPAL DE EDUCAÇÃO");
    }
    void entidadeDaLista()
    {
        QFETCH(QString, nomeEmpresa);
        QFETCH(QString, entidade);
        QCOMPARE(relatorios::entidadeDaLista(*m_amb->dm, nomeEmpresa), entidade);
    }

    // The relationship editor's print, from plain rows and the sample's
    // entity: portrait, title block, one line per row, page N of M.
    void relacionamento_data()
    {
        QTest::addColumn<relatorios::PaginaRelacionamento>("pagina");
        QTest::addColumn<QStringList>("campos");
        QTest::addColumn<QStringList>("titulos");
        using P = relatorios::PaginaRelacionamento;
        QTest::newRow("receita") << P::Receita << QStringList{"CONTA_SIOPE", "FICHA", "CODRE", "NOMRE"}
                                 << QStringList{"Relacionamento das Tabelas [Receita]", "Código Siope", "Ficha",
                                                "Código da Receita", "Descrição da Receita"};
        QTest::newRow("despesa") << P::Despesa << QStringList{"CONTA_SIOPE", "CATEC", "NOME"}
                                 << QStringList{"Relacionamento das Tabelas [Despesa]", "Código Siope",
                                                "Código da Despesa", "Descrição da Despesa"};
        QTest::newRow("dedução") << P::Deducao << QStringList{"CONTA_SIOPE", "FICHA", "CODRE_REF", "NOMRE"}
                                 << QStringList{"Relacionamento das Tabelas [Despesa]", "Código Siope", "Ficha",
                                                "Código da Dedução", "Descrição da Despesa"};
    }
    void relacionamento()
    {
        QFETCH(relatorios::PaginaRelacionamento, pagina);
        QFETCH(QStringList, campos);
        QFETCH(QStringList, titulos);
        QList<ds::FieldDef> campos_;
        for (const QString &c : campos)
            campos_.append({c, ds::FieldType::Text, 80});
        ds::Table linhas(campos_);
        for (int i = 0; i < 120; ++i) {
            QVariantMap v;
            for (const QString &c : campos)
                v.insert(c, QStringLiteral("%1%2").arg(c.left(3)).arg(i));
            v.insert(QStringLiteral("CONTA_SIOPE"), i % 7 ? QVariant(QStringLiteral("411120%1").arg(i)) : QVariant());
            linhas.appendRow(v);
        }
        const relatorios::Entidade entidade = relatorios::entidadeDoModulo(*m_amb->dm);
        QVERIFY(!entidade.nome.isEmpty());
        QVERIFY(!entidade.logo.isNull());
        QCOMPARE(entidade.exercicio, QStringLiteral("2017"));
        const report::Report r = relatorios::RelRelacionamento(pagina, linhas, entidade);
        QCOMPARE(report::Renderer(r).image(0, 96).size(), QSize(794, 1123)); // A4 portrait

        const Leitura l = ler(r, m_amb->pasta.file(QStringLiteral("relacionamento.pdf")));
        QVERIFY(l.paginas.size() > 1);
        conferirPaginas(r, l);
        for (const QString &p : l.paginas) {
            for (const QString &t : titulos + QStringList{entidade.nome, QStringLiteral("Exercício: 2017"),
                                                          QStringLiteral("CNPJ: ") + entidade.cnpj})
                QVERIFY2(p.contains(t), qPrintable(t));
        }
        for (int i = 0; i < linhas.rowCount(); ++i) {
            QStringList valores;
            for (const QString &c : campos)
                if (!linhas.text(i, c).isEmpty())
                    valores << linhas.text(i, c);
            QCOMPARE(contar(l.linhas, valores.first(), valores.mid(1)), 1);
        }
    }

    // A packet of the run that is missing, damaged or of another kind is
    // refused in Portuguese, naming the file and what is wrong with it.
    void arquivoRecusado_data()
    {
        QTest::addColumn<int>("dados");           // 0 receita, 1 despesa, 2 e 3 os logs de receita e despesa
        QTest::addColumn<QByteArray>("conteudo"); // vazio: nenhum arquivo
        QTest::addColumn<QString>("motivo");
        const QByteArray soCodigo = "<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                                    "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"20\"/></FIELDS>"
                                    "<PARAMS/></METADATA><ROWDATA><ROW CODIGO=\"1\"/></ROWDATA></DATAPACKET>";
        QTest::newRow("despesa ausente") << 1 << QByteArray() << QStringLiteral("\": o arquivo não existe.");
        QTest::newRow("receita truncada") << 0 << soCodigo.left(90)
                                          << QStringLiteral("\" não é um pacote de dados XML válido: o arquivo termina "
                                                            "antes do fim do XML (linha 1, coluna");
        QTest::newRow("receita sem PREFIXO") << 0 << soCodigo
                                             << QStringLiteral("\" não pode ser usado: falta o campo \"PREFIXO\".");
        QTest::newRow("despesa sem PLANILHA") << 1 << soCodigo
                                              << QStringLiteral("\" não pode ser usado: falta o campo \"PLANILHA\".");
        QTest::newRow("log de receita sem GRUPO") << 2 << soCodigo
                                                  << QStringLiteral("\" não pode ser usado: falta o campo \"GRUPO\".");
        QTest::newRow("log de despesa sem PLANILHA")
            << 3 << soCodigo << QStringLiteral("\" não pode ser usado: falta o campo \"PLANILHA\".");
    }
    void arquivoRecusado()
    {
        QFETCH(int, dados);
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, motivo);
        testsupport::TempFolder pasta;
        const QString arquivo = QDir(pasta.path()).filePath(
            QStringList{geracao::ARQ_IMPORTAR_RECEITA, geracao::ARQ_IMPORTAR_DESPESA, geracao::ARQ_REC_NAO_CSV,
                        geracao::ARQ_DEP_NAO_CSV}
                .at(dados));
        if (!conteudo.isEmpty()) {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(conteudo);
        }
        QString mensagem;
        try {
            switch (dados) {
            case 0: relatorios::IMPRIME_RECEITA(pasta.path()); break;
            case 1: relatorios::IMPRIME_DESPESA(pasta.path()); break;
            case 2: relatorios::carregarLog(pasta.path()); break;
            default: relatorios::carregarDespLog(pasta.path()); break;
            }
        } catch (const ds::DataError &e) {
            mensagem = e.message();
        }
        QVERIFY2(mensagem.contains(QStringLiteral("\"") + arquivo + motivo), qPrintable(mensagem));
        for (const char *ingles : {"not found", "cannot", "invalid", "error", "expected", "premature"})
            QVERIFY2(!mensagem.contains(QLatin1String(ingles), Qt::CaseInsensitive), qPrintable(mensagem));
    }
};

QTEST_MAIN(TesteRelatorios)
#include "tst_reports_relatorios.moc"
