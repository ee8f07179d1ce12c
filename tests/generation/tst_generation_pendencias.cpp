// The check-only run: each check lists what it finds where a run stops on
// it with its message, the not-importable codes come with the amounts they
// would leave out, and settings that a run would stop on are listed too.
#include "AmbienteGeracao.h"

#include "generation/Pendencias.h"

#include <QLocale>
#include <QTest>

Q_DECLARE_METATYPE(geracao::TipoPendencia)

namespace
{

using geracao::Pendencia;
using geracao::TipoPendencia;
using Resultado = geracao::GeracaoBimestral::Resultado;

bool naoImportavel(const Pendencia &p)
{
    return p.tipo == TipoPendencia::ReceitasNaoImportaveis ||
           p.tipo == TipoPendencia::DespesasNaoImportaveis;
}

// What the sample leaves out of the file on purpose: three codes SIOPE will
// not import and one ficha without field.
bool daAmostra(const Pendencia &p)
{
    return naoImportavel(p) || p.tipo == TipoPendencia::FichasForaDoArquivo;
}

// "tipo exercício ficha código" of the problems other than those the sample
// plants on purpose.
QStringList bloqueios(const QList<Pendencia> &pendencias)
{
    QStringList r;
    for (const Pendencia &p : pendencias)
        if (!daAmostra(p))
            r.append(
                QStringLiteral("%1 %2 %3 %4").arg(int(p.tipo)).arg(p.exercicio, p.ficha, p.codigo));
    return r;
}

} // namespace

class TestePendencias : public QObject
{
    Q_OBJECT

    QList<Pendencia> verificar(AmbienteGeracao<> &a, int bimestre)
    {
        return geracao::verificarPendencias(*a.dm, a.escolhas(bimestre, true, true));
    }

  private Q_SLOTS:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); }

    // Each row: what is planted, the one problem the list shows for it and
    // the message a run stops with. Both come from the same check.
    void mesmaVerificacaoDaGeracao_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<int>("bimestre");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("sqlSeguinte");
        QTest::addColumn<QString>("pendencia");
        QTest::addColumn<QString>("mensagem");

        auto tipo = [](TipoPendencia t) { return QString::number(int(t)); };
        QTest::newRow("366 sem campo")
            << "SP" << 2 << "UPDATE DESDIS SET SIOPE_ID = NULL WHERE FICHA = 110"
            << "" << tipo(TipoPendencia::Subfuncoes366) + " 2017 110 3.3.90.39.00"
            << "Existem Fichas com SubFunções 366 ou 367 ou 368 sem relacionar, por favor "
               "relacione !";
        QTest::newRow("nenhum recurso próprio")
            << "PR" << 2 << "UPDATE FONCODIGO SET VINCULADO = 'S'"
            << "" << tipo(TipoPendencia::RecursosProprios) + " 2017  "
            << "Não Existem Recursos Próprios Selecionados, por favor selecione !";
        QTest::newRow("vínculo sem grupo inteiro")
            << "PR" << 2 << "UPDATE CADCLI SET SIOPE_VINCULO = '12'"
            << "" << tipo(TipoPendencia::RecursosVinculados) + " 2017  12"
            << "Não Existem Recursos Vinculados Selecionados, por favor selecione !";
        QTest::newRow("elemento")
            << "SP" << 2 << "UPDATE TABCATEC SET CONTA_SIOPE = '' WHERE CATEC = '3.3.90.36.00'"
            << "" << tipo(TipoPendencia::ElementosDespesa) + " 2017  3.3.90.36.00"
            << "Existem Registros sem Relacionamento na Despesa Adm Direta do Exercicio Atual.";
        QTest::newRow("elemento do ano seguinte")
            << "SP" << 6 << ""
            << "UPDATE TABCATEC SET CONTA_SIOPE = NULL WHERE CATEC = '3.1.90.16.00'"
            << tipo(TipoPendencia::ElementosDespesa) + " 2018  3.1.90.16.00"
            << "Existem Registros sem Relacionamento na Despesa Adm Direta do Exercicio Seguinte.";
        QTest::newRow("educação infantil")
            << "SP" << 2
            << "UPDATE DESDIS SET EDCRECHE = NULL, EDPREESCOLA = NULL WHERE FICHA = 145"
            << "" << tipo(TipoPendencia::EducacaoInfantil) + " 2017 145 12.365.0011.2022"
            << "Existe Fichas de Educação Infantil, Informe se são \"Creche\" ou \"Pré-Escola\"";
        QTest::newRow("educação infantil do ano seguinte")
            << "SP" << 6 << ""
            << "UPDATE DESDIS SET EDCRECHE = NULL, EDPREESCOLA = NULL WHERE FICHA = 105"
            << tipo(TipoPendencia::EducacaoInfantilSeguinte) + " 2018 105 12.365.0011.2020"
            << "Existe Fichas de Educação Infantil no Exercicio Seguinte (2018), Informe se são \"Creche\" ou "
               "\"Pré-Escola\"";
        QTest::newRow("receita")
            << "SP" << 2 << "UPDATE RECDIS SET CONTA_SIOPE = NULL WHERE FICHA = 3"
            << "" << tipo(TipoPendencia::Receitas) + " 2017 3 1112.08.00"
            << "Existem Registros sem Relacionamento na Receita Adm Direta do Exercicio Atual.";
        QTest::newRow("dedução") << "SP" << 2
                                 << "UPDATE RECORC_DEDUCOES SET CONTA_SIOPE = NULL WHERE FICHA = 33"
                                 << "" << tipo(TipoPendencia::Deducoes) + " 2017 33 9510.22.01.01.00"
                                 << "Existem Registros sem Relacionamento na Receita de Dedução "
                                    "Adm Direta do Exercicio Atual.";
        QTest::newRow("receita do ano seguinte")
            << "SP" << 6 << ""
            << "UPDATE RECDIS SET CONTA_SIOPE = NULL WHERE FICHA = 23"
            << tipo(TipoPendencia::Receitas) + " 2018 23 1721.99.01"
            << "Existem Registros sem Relacionamento na Receita Adm Direta do Exercicio Seguinte.";
    }

    void mesmaVerificacaoDaGeracao()
    {
        QFETCH(QString, estado);
        QFETCH(int, bimestre);
        QFETCH(QString, sql);
        QFETCH(QString, sqlSeguinte);
        QFETCH(QString, pendencia);
        QFETCH(QString, mensagem);

        AmbienteGeracao<> a(estado);
        for (const QString &s : sql.split(QLatin1Char(';'), Qt::SkipEmptyParts))
            a.sql(s);
        if (!sqlSeguinte.isEmpty())
            a.sqlSeguinte(sqlSeguinte);

        const QList<Pendencia> pendencias = verificar(a, bimestre);
        QCOMPARE(bloqueios(pendencias), QStringList{pendencia});
        // The check-only run showed nothing and wrote nothing.
        QVERIFY(a.mensagens.boxes().isEmpty());
        QVERIFY(a.janelas.opened().isEmpty());
        QVERIFY(QDir(a.pastaDados())
                    .entryList({QStringLiteral("*.XML"), QStringLiteral("*.INI")}, QDir::Files)
                    .isEmpty());

        QCOMPARE(a.gerar(a.escolhas(bimestre, true, true)), Resultado::Interrompido);
        QCOMPARE(a.mensagens.texts(), QStringList{mensagem});
    }

    // Planted together, they are all listed, in the order of the run's checks.
    void todasDeUmaVez()
    {
        AmbienteGeracao<> a(QStringLiteral("PR"));
        a.sql(QStringLiteral("UPDATE RECDIS SET CONTA_SIOPE = NULL WHERE FICHA IN (3, 4)"));
        a.sql(QStringLiteral("UPDATE DESDIS SET SIOPE_ID = NULL WHERE FICHA IN (109, 110)"));
        a.sql(QStringLiteral("UPDATE CADCLI SET SIOPE_VINCULO = NULL"));
        const QStringList r = bloqueios(verificar(a, 2));
        QCOMPARE(r.size(), 5);
        QVERIFY(r.at(0).startsWith(QString::number(int(TipoPendencia::Subfuncoes366))));
        QVERIFY(r.at(1).startsWith(QString::number(int(TipoPendencia::Subfuncoes366))));
        QVERIFY(r.at(2).startsWith(QString::number(int(TipoPendencia::RecursosVinculados))));
        QCOMPARE(r.at(3), QString::number(int(TipoPendencia::Receitas)) +
                              QStringLiteral(" 2017 3 1112.08.00"));
        QCOMPARE(r.at(4), QString::number(int(TipoPendencia::Receitas)) +
                              QStringLiteral(" 2017 4 1113.05.00"));
    }

    // An own fund source whose fichas are in a chosen linked group: listed
    // as a warning; the run goes through as before.
    void recursosEmDobroSoAvisam()
    {
        AmbienteGeracao<> a(QStringLiteral("PR"));
        a.sql(QStringLiteral("UPDATE FONCODIGO SET VINCULADO = 'N' WHERE FONCODIGO = '02'"));
        const QList<Pendencia> pendencias = verificar(a, 2);
        QCOMPARE(bloqueios(pendencias),
                 QStringList{QString::number(int(TipoPendencia::RecursosEmDobro)) + QStringLiteral(" 2017  02")});
        QVERIFY(pendencias.constFirst().detalhe.contains(QStringLiteral("grupo de vínculo escolhido 290")));
        QCOMPARE(a.gerar(a.escolhas(2, true, true)), Resultado::Gerado);
    }

    // A stored field the field picker would not offer the ficha (a 361 field
    // on a 366 ficha): a warning naming the ficha, the field and the fields
    // offered, with the command that changes it; the run goes through.
    void campoNaoOferecidoSoAvisa()
    {
        AmbienteGeracao<> a;
        a.sql(QStringLiteral("UPDATE DESDIS SET SIOPE_ID = 28 WHERE FICHA = 109"));
        const QList<Pendencia> pendencias = verificar(a, 2);
        QCOMPARE(bloqueios(pendencias), QStringList{QString::number(int(TipoPendencia::CamposNaoOferecidos))
                                                    + QStringLiteral(" 2017 109 28")});
        QVERIFY2(pendencias.constFirst().detalhe.contains(QStringLiteral(
                     "o campo 28 (Precatórios do FUNDEF - Ensino Fundamental, subfunção 361) não é um dos campos "
                     "que a lista de campos oferece a esta ficha (campos oferecidos: 5, 14, 20, 21).")),
                 qPrintable(pendencias.constFirst().detalhe));
        QCOMPARE(geracao::comandoPara(pendencias.constFirst()),
                 QStringLiteral("siope-gerador campos --ficha 109 --campo ID --gravar"));
        QVERIFY(!geracao::impedeGeracao(TipoPendencia::CamposNaoOferecidos));
        QCOMPARE(a.gerar(a.escolhas(2, true, true)), Resultado::Gerado);
    }

    // An education ficha without field in a sub-function whose line only a
    // field gives (the sample's ficha 114, list L) goes to no line: both the
    // check-only run and the run say so with its amounts; related to a
    // field, it goes in and neither says anything.
    void fichaForaDoArquivo()
    {
        AmbienteGeracao<> a;
        auto foraDoArquivo = [&] {
            QList<Pendencia> r;
            for (const Pendencia &p : verificar(a, 6))
                if (p.tipo == TipoPendencia::FichasForaDoArquivo)
                    r.append(p);
            return r;
        };
        auto avisoDaGeracao = [&] {
            a.mensagens.clear();
            const Resultado r = a.gerar(a.escolhas(6, true, true));
            QString aviso;
            for (const ui::MessageBox &b : a.mensagens.boxes())
                if (b.text.contains(QStringLiteral("Ficha ")))
                    aviso += b.text;
            return std::pair{r, aviso};
        };
        const QList<Pendencia> antes = foraDoArquivo();
        QCOMPARE(antes.size(), 1);
        const Pendencia &p = antes.constFirst();
        QCOMPARE(p.ficha, QStringLiteral("114"));
        const QString valores = QStringLiteral("Dotação Atualizada 2017: 48.000,00; Empenhado 2017: 48.000,00; "
                                               "Liquidado 2017: 36.000,00; Pago 2017: 24.000,00");
        QVERIFY2(p.detalhe.startsWith(QStringLiteral("subfunção 331, ")) && p.detalhe.endsWith(valores),
                 qPrintable(p.detalhe));
        QVERIFY(!geracao::impedeGeracao(p.tipo));
        QCOMPARE(geracao::comandoPara(p), QStringLiteral("siope-gerador campos --ficha 114 --campo ID --gravar"));
        const auto [gerou, aviso] = avisoDaGeracao();
        QCOMPARE(gerou, Resultado::Gerado);
        QVERIFY2(aviso.contains(QStringLiteral("Ficha 114 (333903900 Outros Serviços de Terceiros - Pessoa Jurídica), "))
                     && aviso.contains(valores),
                 qPrintable(aviso));

        // Many: the run's message shows the first twenty and counts the rest.
        const QString muitas = geracao::avisoForaDoArquivo(QList<Pendencia>(25, p));
        QCOMPARE(muitas.count(QStringLiteral("Ficha 114 (")), 20);
        QVERIFY2(muitas.contains(QStringLiteral("... e mais 5 (")), qPrintable(muitas));

        a.sql(QStringLiteral("UPDATE DESDIS SET SIOPE_ID = 9 WHERE FICHA = 114"));
        QVERIFY(foraDoArquivo().isEmpty());
        const auto [gerouDepois, avisoDepois] = avisoDaGeracao();
        QCOMPARE(gerouDepois, Resultado::Gerado);
        QCOMPARE(avisoDepois, QString());
    }

    // The codes the run would put in its not-importable lists, with the
    // amounts the sheets give them (sample README). A health ficha's code
    // that SIOPE would not import is none of education's.
    void naoImportaveisComValores()
    {
        AmbienteGeracao<> a;
        a.sql(QStringLiteral("UPDATE TABCATEC SET CONTA_SIOPE = '339999999' WHERE CATEC = '3.3.90.40.00'"));
        QStringList r;
        for (const Pendencia &p : verificar(a, 6))
            if (naoImportavel(p))
                r.append(QString::number(int(p.tipo)) + QLatin1Char(' ') + p.codigo + QLatin1Char(' ') +
                         p.detalhe);
        const QString receita = QString::number(int(TipoPendencia::ReceitasNaoImportaveis));
        const QString despesa = QString::number(int(TipoPendencia::DespesasNaoImportaveis));
        QCOMPARE(r, (QStringList{
                        receita + " 41699010000 não está na lista do SIOPE — fica de fora: "
                                  "Previsão Atualizada 2017: "
                                  "120.000,00; Receitas Realizadas 2017: 120.000,00; Receitas "
                                  "Orçadas 2018: 120.000,00",
                        despesa + " 333903200 na lista do SIOPE não é importável — fica de fora: "
                                  "Dotação Atualizada "
                                  "2017: 48.000,00; Empenhado 2017: 48.000,00; Liquidado 2017: "
                                  "36.000,00; Pago 2017: "
                                  "24.000,00",
                        despesa + " 333909300 não está na lista do SIOPE — fica de fora: Dotação "
                                  "Atualizada 2017: "
                                  "9.600,00; Empenhado 2017: 9.600,00; Liquidado 2017: 7.200,00; "
                                  "Pago 2017: 4.800,00",
                    }));
    }

    // What a run needs from the installation.
    void configuracao_data()
    {
        QTest::addColumn<QString>("arquivo");
        QTest::addColumn<QString>("descricao");
        QTest::newRow("lista da receita")
            << "TABDEF/SIOPE_RECEITA_2016.XML"
            << "Arquivo de Parametro Não Encontrado: SIOPE_RECEITA_2016.XML. Faça uma "
               "Atualização do Módulo \"Arquivos Auxiliares (Tabdef)\"";
        QTest::newRow("lista da despesa")
            << "TABDEF/SIOPE_DESPESA_2017.XML"
            << "Arquivo de Parametro Não Encontrado: SIOPE_DESPESA_2017.XML. Faça uma "
               "Atualização do Módulo \"Arquivos Auxiliares (Tabdef)\"";
        QTest::newRow("base do ano seguinte")
            << "ARQ2018/TAVU2018.FDB"
            << "Não foi encontrada a base de dados do exercício seguinte (2018): o 6º bimestre "
               "precisa do orçamento dela";
    }
    void configuracao()
    {
        QFETCH(QString, arquivo);
        QFETCH(QString, descricao);
        AmbienteGeracao<> a;
        QVERIFY(QFile::rename(a.dir + QLatin1Char('/') + arquivo,
                              a.dir + QLatin1Char('/') + arquivo + ".fora"));
        QStringList r;
        for (const Pendencia &p : verificar(a, 6))
            if (p.tipo == TipoPendencia::Configuracao)
                r.append(p.descricao);
        QCOMPARE(r, QStringList{descricao});
        QVERIFY(a.mensagens.boxes().isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestePendencias)
#include "tst_generation_pendencias.moc"
