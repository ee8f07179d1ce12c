// What a run must never do to the accountant's files: replace a file of the
// installation, leave a partial import file or mixed packets after a failure,
// let a ";" or a line break from the database forge a line, or run out of
// memory on a long code.
#include "AmbienteGeracao.h"
#include "generation/Pendencias.h"
#include "config/TravaInstalacao.h"
#include "generation/ConfiguracaoSiope.h"
#include "generation/ConjuntosImportacao.h"
#include "generation/DestinoSaida.h"
#include "generation/ListaCodigos.h"
#include "generation/Valores.h"
#include "platform/dataset/DataPacket.h"
#include "platform/firebird/Windows1252.h"
#include "platform/os/FileWrite.h"
#include "support/ArquivosTeste.h"

#include <QDir>
#include <QFile>
#include <QTest>


using Resultado = geracao::GeracaoBimestral::Resultado;
using Ambiente = AmbienteGeracao<>;
using testsupport::conteudo;

Q_DECLARE_METATYPE(Resultado)

namespace {

const QString TEXTO_DESPESA = QStringLiteral("Gerando o Arquivo CSV da Despesa");

QList<QByteArray> linhasDoArquivo(const QString &caminho)
{
    QList<QByteArray> linhas = conteudo(caminho).split('\n');
    if (!linhas.isEmpty() && linhas.last().isEmpty())
        linhas.removeLast();
    return linhas;
}

qint64 memoriaResidente()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &linha : status.readAll().split('\n'))
        if (linha.startsWith("VmRSS:"))
            return linha.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return -1;
}

} // namespace

class TstSeguranca : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // --saida naming a file the suite needs: refused before anything is
    // written, the file untouched. Found through a symbolic link or with
    // other letter case too; any existing file that is not an import file
    // (a database header) is refused the same way.
    void destinoRecusado_data()
    {
        QTest::addColumn<QString>("alvo");     // relative to the installation ("../" = the test folder)
        QTest::addColumn<QString>("original"); // the file that must stay as it was
        QTest::addColumn<QString>("motivo");
        const QString instalacao = QStringLiteral("não pode ser substituído");
        const QString estranho = QStringLiteral("não é um arquivo de importação");
        QTest::newRow("base do exercício") << "ARQ2017/TAVU2017.FDB" << "ARQ2017/TAVU2017.FDB" << instalacao;
        QTest::newRow("base do exercício seguinte") << "ARQ2018/TAVU2018.FDB" << "ARQ2018/TAVU2018.FDB" << instalacao;
        QTest::newRow("base do PCASP") << "TABDEF/TCE_PCASP.FDB" << "TABDEF/TCE_PCASP.FDB" << instalacao;
        QTest::newRow("TAVU.INI") << "TAVU.INI" << "TAVU.INI" << instalacao;
        QTest::newRow("SIOPETAVU.INI") << "ARQ2017/SIOPETAVU.INI" << "ARQ2017/SIOPETAVU.INI" << instalacao;
        QTest::newRow("lista de códigos") << "TABDEF/SIOPE_DESPESA_2017.XML" << "TABDEF/SIOPE_DESPESA_2017.XML"
                                          << instalacao;
        QTest::newRow("pacote da pasta de dados")
            << "ARQ2017/IMPORTAR_RECEITA_SIOPE.XML" << "ARQ2017/IMPORTAR_RECEITA_SIOPE.XML" << instalacao;
        QTest::newRow("outra caixa de letras") << "arq2017/tavu2017.fdb" << "ARQ2017/TAVU2017.FDB" << instalacao;
        QTest::newRow("ligação simbólica") << "../ligacao/TAVU2017.FDB" << "ARQ2017/TAVU2017.FDB" << instalacao;
        QTest::newRow("cópia de uma base") << "../saida/copia.csv" << "../saida/copia.csv" << estranho;
        // Short, printable, no line break at its end: only the end tells.
        QTest::newRow("texto sem fim de linha") << "../saida/nota.csv" << "../saida/nota.csv" << estranho;
        QTest::newRow("base de outro exercício") << "ARQ2016/TAVU2016.FDB" << "ARQ2016/TAVU2016.FDB" << instalacao;
        QTest::newRow("outro arquivo da TABDEF") << "TABDEF/LEIAME.TXT" << "TABDEF/LEIAME.TXT" << instalacao;
    }
    void destinoRecusado()
    {
        QFETCH(QString, alvo);
        QFETCH(QString, original);
        QFETCH(QString, motivo);
        Ambiente a;
        a.mensagens.answer(ui::Button::No);
        QCOMPARE(a.gerar(a.escolhas(6, true, true)), Resultado::Gerado); // SIOPETAVU.INI, packets
        // A case-insensitive file system would give "arq2017" the same folder.
        QVERIFY(QFile::link(a.dir + QStringLiteral("/ARQ2017"), a.dir + QStringLiteral("/arq2017")));
        QVERIFY(QFile::link(a.dir + QStringLiteral("/ARQ2017"), a.pasta.path() + QStringLiteral("/ligacao")));
        QVERIFY(QFile::copy(a.dir + QStringLiteral("/ARQ2017/TAVU2017.FDB"), a.saidaDir() + QStringLiteral("/copia.csv")));
        os::writeFile(a.saidaDir() + QStringLiteral("/nota.csv"), "1;2;3;4;5;6;7;8");
        QVERIFY(QDir().mkpath(a.dir + QStringLiteral("/ARQ2016")));
        QVERIFY(QFile::copy(a.dir + QStringLiteral("/ARQ2018/TAVU2018.FDB"), a.dir + QStringLiteral("/ARQ2016/TAVU2016.FDB")));
        os::writeFile(a.dir + QStringLiteral("/TABDEF/LEIAME.TXT"), "1;2;3;4;5;6;7;8\r\n");
        const QString caminhoOriginal = QDir(a.dir).absoluteFilePath(original);
        const QByteArray antes = conteudo(caminhoOriginal);
        const auto retratoAntes = testsupport::retratoDaPasta(a.dir);
        a.mensagens.clear();

        geracao::Escolhas e = a.escolhas(5, true, true);
        e.caminho = QDir::cleanPath(a.dir + u'/' + alvo);
        QCOMPARE(a.gerar(e), Resultado::Interrompido);
        QCOMPARE(a.mensagens.boxes().size(), 1);
        QVERIFY2(a.mensagens.last().text.contains(motivo), qPrintable(a.mensagens.last().text));
        QVERIFY(a.mensagens.last().text.contains(QDir::toNativeSeparators(e.caminho)));
        QCOMPARE(a.acompanhamento.focos.last(), geracao::Acompanhamento::Campo::Caminho);
        QVERIFY(conteudo(caminhoOriginal) == antes);
        QCOMPARE(testsupport::retratoDaPasta(a.dir), retratoAntes);
    }

    // An import file of an earlier run is replaced as before.
    void arquivoAnteriorSubstituido()
    {
        Ambiente a;
        a.mensagens.answer(ui::Button::No);
        QCOMPARE(a.gerar(a.escolhas(6, true, false)), Resultado::Gerado);
        const QByteArray sexto = conteudo(a.saida());
        QCOMPARE(a.gerar(a.escolhas(1, true, false)), Resultado::Gerado);
        QVERIFY(conteudo(a.saida()) != sexto);
        QVERIFY(geracao::pareceArquivoImportacao(a.saida()));
    }

    // A run that fails after its first lines: the previous import file, the
    // packets, the lists and SIOPETAVU.INI are those of the previous run,
    // and no partial or pending file remains.
    void falhaNoMeioMantemAnteriores()
    {
        Ambiente a;
        a.mensagens.answer(ui::Button::No);
        QCOMPARE(a.gerar(a.escolhas(6, true, true)), Resultado::Gerado);
        const auto saidaAntes = testsupport::retratoDaPasta(a.saidaDir());
        const auto dadosAntes = testsupport::retratoDaPasta(a.dir);
        QVERIFY(saidaAntes.contains(QStringLiteral("siope.csv")));

        // The revenue lines are written when the expense pass meets a file
        // it cannot open.
        const QString sendoGravado = a.saidaDir() + QStringLiteral("/.siope.csv.pending");
        a.acompanhamento.aoIniciar = [&](const QString &titulo) {
            if (titulo == TEXTO_DESPESA) {
                QVERIFY(QFileInfo(sendoGravado).size() > 0);
                QFile::remove(sendoGravado);
                QDir().mkpath(sendoGravado);
            }
        };
        a.mensagens.clear();
        QCOMPARE(a.gerar(a.escolhas(3, true, true, QStringLiteral("1"))), Resultado::Interrompido);
        QVERIFY(!a.mensagens.texts().contains(QStringLiteral("Arquivos Gerados Com Sucesso!")));
        QDir(sendoGravado).removeRecursively();
        QCOMPARE(testsupport::retratoDaPasta(a.saidaDir()), saidaAntes);
        QCOMPARE(testsupport::retratoDaPasta(a.dir), dadosAntes);
        QVERIFY(!QFileInfo::exists(a.pastaDados() + QStringLiteral("/.pending")));
    }

    // ";" and CR LF in a description read from the database become blanks;
    // the file keeps one line per record.
    void descricaoComSeparadores()
    {
        Ambiente a;
        a.sql(QStringLiteral("UPDATE RECTAB SET NOMRE = 'IPTU;X' || ASCII_CHAR(13) || ASCII_CHAR(10) "
                             "|| 'V;1;1;9.99;Forjada;1,00;2,00;3,00' WHERE CODRE = '1112.01.00'"));
        a.mensagens.answer(ui::Button::No);
        QCOMPARE(a.gerar(a.escolhas(6, true, false)), Resultado::Gerado);
        const QList<QByteArray> linhas = linhasDoArquivo(a.saida());
        QVERIFY(!linhas.isEmpty());
        int iptu = 0;
        for (const QByteArray &linha : linhas) {
            QVERIFY2(linha.endsWith('\r') && linha.count('\r') == 1, linha.constData());
            QCOMPARE(linha.count(';'), 7);
            QVERIFY2(!linha.startsWith("V;1;1;9.99"), linha.constData());
            if (linha.startsWith("V;1;1;4.11.12.01.00.00;")) {
                ++iptu;
                QVERIFY2(linha.contains(";IPTU X  V 1 1 9.99 Forjada 1,00 2,00 3,00;"), linha.constData());
            }
        }
        QCOMPARE(iptu, 1);
    }

    // TAB, DEL, NUL, 0x01, ESC and other control characters in a description
    // become blanks, in the import file and in the data packets alike (never
    // "?"): left in, the next run to the same output took the program's own
    // file for something else and refused to replace it.
    void descricaoComControles()
    {
        Ambiente a;
        a.sql(QStringLiteral("UPDATE RECTAB SET NOMRE = 'IPTU' || ASCII_CHAR(9) || 'X' || ASCII_CHAR(127) || 'Y' "
                             "|| ASCII_CHAR(0) || 'Z' || ASCII_CHAR(1) || 'W' || ASCII_CHAR(27) || 'V' "
                             "WHERE CODRE = '1112.01.00'"));
        a.mensagens.answer(ui::Button::No);
        QCOMPARE(a.gerar(a.escolhas(6, true, false)), Resultado::Gerado);
        const QByteArray arquivo = conteudo(a.saida());
        QVERIFY2(arquivo.contains(";IPTU X Y Z W V;"), arquivo.mid(arquivo.indexOf("IPTU"), 16).toHex().constData());
        for (char c : {'\t', '\x7f', '\0', '\x01', '\x1b'})
            QVERIFY2(!arquivo.contains(c), qPrintable(QString::number(c)));
        int pacotes = 0;
        for (const QFileInfo &f : QDir(a.pastaDados()).entryInfoList({QStringLiteral("*.XML")}, QDir::Files)) {
            const QByteArray pacote = conteudo(f.filePath());
            if (!pacote.contains("IPTU"))
                continue;
            ++pacotes;
            QVERIFY2(pacote.contains("IPTU&#9;X\x7fY Z W V") || pacote.contains("IPTU X Y Z W V"),
                     qPrintable(f.fileName() + QLatin1Char(' ') + QString::fromLatin1(pacote.mid(pacote.indexOf("IPTU"), 20).toHex())));
            QVERIFY2(!pacote.contains("IPTU?") && !pacote.contains("Y?Z"), qPrintable(f.fileName()));
        }
        QVERIFY(pacotes > 0);
        a.mensagens.clear();
        QCOMPARE(a.gerar(a.escolhas(6, true, false)), Resultado::Gerado);
    }

    // A company name holding a line break, a section or a key is one value
    // of its line in SIOPETAVU.INI: the real CAMINHO stays.
    void nomeComQuebraNoIni()
    {
        Ambiente a;
        a.mensagens.answer(ui::Button::No);
        geracao::Escolhas e = a.escolhas(1, true, false);
        e.nomeEmpresa = QStringLiteral("Prefeitura\r\n[SIOPE]\r\nCAMINHO=/forjado.csv\n\tX");
        QCOMPARE(a.gerar(e), Resultado::Gerado);
        QCOMPARE(geracao::lerCaminhoSalvo(a.pastaDados()), a.saida());
        const QString nome = geracao::lerNomeSalvo(a.pastaDados());
        QVERIFY2(nome.startsWith(QStringLiteral("Prefeitura")) && !nome.contains(QLatin1Char('\n'))
                     && !nome.contains(QLatin1Char('\r')) && !nome.contains(QLatin1Char('\t')),
                 qPrintable(nome));
        const QByteArray ini = conteudo(QDir(a.pastaDados()).filePath(QStringLiteral("SIOPETAVU.INI")));
        int secoes = 0, caminhos = 0;
        for (const QByteArray &linha : ini.split('\n')) {
            secoes += linha.startsWith('[');
            caminhos += linha.startsWith("CAMINHO=");
        }
        QCOMPARE(secoes, 1);
        QCOMPARE(caminhos, 1);

        // The run's identification (read by "historico" and "relatorio"):
        // the name on one line, its line breaks as blanks.
        const QByteArray identificacao =
            conteudo(QDir(a.pastaDados()).filePath(QStringLiteral("IDENTIFICACAO_RECEITA_SIOPE.INI")));
        int secoesId = 0, nomes = 0;
        for (const QByteArray &linha : identificacao.split('\n')) {
            secoesId += linha.startsWith('[');
            nomes += linha.startsWith("NOME=");
        }
        QCOMPARE(secoesId, 1);
        QCOMPARE(nomes, 1);
        QVERIFY2(identificacao.contains("NOME=1 - Prefeitura  [SIOPE]  CAMINHO=/forjado.csv  X\r\n")
                     || identificacao.contains("Prefeitura  [SIOPE]  CAMINHO=/forjado.csv  X\r\n"),
                 identificacao.constData());
    }

    // A value of the suite's tables that breaks the rule of its kind (a SIOPE
    // code empty, with blanks, a control character or ";"; a sheet line that
    // is not a positive number): the run stops before writing anything,
    // naming table, row and value; the check-only run lists it with the
    // command that fixes it. A code no education ficha uses stops nothing.
    void valorInvalido_data()
    {
        QTest::addColumn<QString>("comando");
        QTest::addColumn<bool>("seguinte"); // planted in the next year's database
        QTest::addColumn<bool>("despesas");
        QTest::addColumn<QString>("mensagem");
        QTest::addColumn<QString>("correcao");
        const QString receita1 = QStringLiteral("siope-gerador relacionar --tipo receita --ficha 1 --conta CONTA --gravar");
        QTest::newRow("receita com ;") << "UPDATE RECDIS SET CONTA_SIOPE = '41112;010000' WHERE FICHA = 1" << false
                                       << false << "Tabela RECDIS, ficha 1, código 1112.01.00 (exercício 2017): O código "
                                                   "SIOPE \"41112;010000\" contém \";\"" << receita1;
        QTest::newRow("receita com CR LF")
            << "UPDATE RECDIS SET CONTA_SIOPE = '41112' || ASCII_CHAR(13) || ASCII_CHAR(10) || '010000' WHERE FICHA = 1"
            << false << false << "O código SIOPE \"41112<CR><LF>010000\" contém um caractere de controle (<CR>)."
            << receita1;
        QTest::newRow("receita vazia") << "UPDATE RECDIS SET CONTA_SIOPE = '' WHERE FICHA = 1" << false << false
                                       << "Tabela RECDIS, ficha 1, código 1112.01.00 (exercício 2017): O código SIOPE "
                                          "está em branco." << receita1;
        QTest::newRow("receita só de espaços") << "UPDATE RECDIS SET CONTA_SIOPE = '   ' WHERE FICHA = 1" << false
                                               << false << "O código SIOPE \"   \" está em branco." << receita1;
        QTest::newRow("receita do ano seguinte com espaço no início")
            << "UPDATE RECDIS SET CONTA_SIOPE = ' 41112010000' WHERE FICHA = 1" << true << false
            << "Tabela RECDIS, ficha 1, código 1112.01.00 (exercício 2018): O código SIOPE \" 41112010000\" tem "
               "espaço no início."
            << "siope-gerador relacionar --tipo receita --exercicio seguinte --ficha 1 --conta CONTA --gravar";
        QTest::newRow("dedução com espaço no fim")
            << "UPDATE RECORC_DEDUCOES SET CONTA_SIOPE = '49510220104 ' WHERE FICHA = 35" << false << false
            << "Tabela RECORC_DEDUCOES, ficha 35, código 9510.22.01.04.00 (exercício 2017): O código SIOPE "
               "\"49510220104 \" tem espaço no fim."
            << "siope-gerador relacionar --tipo deducao --ficha 35 --codigo 9510.22.01.04.00 --conta CONTA --gravar";
        const QString despesa = QStringLiteral(
            "siope-gerador relacionar --tipo despesa --codigo 3.1.90.13.00 --conta CONTA --gravar");
        QTest::newRow("despesa com TAB")
            << "UPDATE TABCATEC SET CONTA_SIOPE = '3319' || ASCII_CHAR(9) || '01300' WHERE CATEC = '3.1.90.13.00'"
            << false << true
            << "Tabela TABCATEC, código 3.1.90.13.00 (exercício 2017): O código SIOPE \"3319<TAB>01300\" contém um "
               "caractere de controle (<TAB>)."
            << despesa;
        QTest::newRow("despesa com DEL")
            << "UPDATE TABCATEC SET CONTA_SIOPE = '3319' || ASCII_CHAR(127) || '01300' WHERE CATEC = '3.1.90.13.00'"
            << false << true << "\"3319<DEL>01300\" contém um caractere de controle (<DEL>)." << despesa;
        QTest::newRow("despesa com ;") << "UPDATE TABCATEC SET CONTA_SIOPE = '3190;1300' WHERE CATEC = '3.1.90.13.00'"
                                       << false << true << "\"3190;1300\" contém \";\"" << despesa;
        QTest::newRow("despesa com ; em código sem ficha")
            << "UPDATE TABCATEC SET CONTA_SIOPE = '3190;1100' WHERE NOT EXISTS (SELECT 1 FROM DESDIS D "
               "WHERE D.CATEC = TABCATEC.CATEC)"
            << false << true << QString() << QString();
        const QString campo5 = QStringLiteral("siope-gerador campos --ficha 109 --campo ID --gravar");
        for (const auto &[nome, valor, motivo] :
             {std::tuple{"linha da planilha nula", "NULL", "A linha da planilha está em branco."},
              std::tuple{"linha da planilha vazia", "''", "A linha da planilha está em branco."},
              std::tuple{"linha da planilha em branco", "'  '", "A linha da planilha está em branco."},
              std::tuple{"linha da planilha abc", "'abc'", "A linha da planilha \"abc\" não é um número inteiro positivo."},
              std::tuple{"linha da planilha -1", "'-1'", "A linha da planilha \"-1\" não é um número inteiro positivo."},
              std::tuple{"linha da planilha 0", "'0'", "A linha da planilha \"0\" não é um número inteiro positivo."},
              std::tuple{"linha da planilha com TAB", "'1' || ASCII_CHAR(9) || '4'",
                         "A linha da planilha \"1<TAB>4\" não é um número inteiro positivo."}})
            QTest::newRow(nome) << QStringLiteral("UPDATE SIOPE_TIPO SET CAMPO_PLANILHA = %1 WHERE SIOPE_ID = 5").arg(QLatin1String(valor))
                                << false << true
                                << QStringLiteral("Tabela SIOPE_TIPO, ficha 109, campo 5 (exercício 2017): ")
                                       + QString::fromUtf8(motivo)
                                       + QStringLiteral(" Fica de fora do arquivo (ficha(s) 109): Dotação Atualizada "
                                                        "2017: %1; Empenhado 2017: %1; Liquidado 2017: %2")
                                             .arg(geracao::formatarValorImpresso(48000000, QLocale()),
                                                  geracao::formatarValorImpresso(36000000, QLocale()))
                                << campo5;
    }
    void valorInvalido()
    {
        QFETCH(QString, comando);
        QFETCH(bool, seguinte);
        QFETCH(bool, despesas);
        QFETCH(QString, mensagem);
        QFETCH(QString, correcao);
        Ambiente a;
        if (seguinte)
            a.sqlSeguinte(comando);
        else
            a.sql(comando);
        a.mensagens.answer(ui::Button::No);
        const geracao::Escolhas escolhas = a.escolhas(6, !despesas, despesas);
        if (mensagem.isEmpty()) {
            QCOMPARE(a.gerar(escolhas), Resultado::Gerado);
            return;
        }
        QCOMPARE(a.gerar(escolhas), Resultado::Interrompido);
        QCOMPARE(a.mensagens.boxes().size(), 1);
        QVERIFY2(a.mensagens.last().text.contains(mensagem), qPrintable(a.mensagens.last().text));
        QVERIFY(!QFile::exists(a.saida()));

        QStringList listadas;
        for (const geracao::Pendencia &p : geracao::verificarPendencias(*a.dm, escolhas))
            if (p.tipo == geracao::TipoPendencia::ValoresInvalidos)
                listadas << geracao::comandoPara(p);
        QCOMPARE(listadas, QStringList{correcao});
    }

    // Another process holds the installation: the run is refused with its
    // host, process and start time, and writes nothing.
    void instalacaoEmUso()
    {
        Ambiente a;
        a.dm->travaLocal.reset(); // the session's lock, where the engine takes one: as in server mode
        const QString trava = a.pastaDados() + u'/' + config::ARQ_TRAVA;
        {
            QFile f(trava);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("estacao-07\n4242\n2017-12-20T10:11:12\n");
        }
        Resultado r;
        {
            const testsupport::TravaDeOutroProcesso outro(trava);
            QVERIFY(outro.travou());
            r = a.gerar(a.escolhas(6, true, true));
        }
        QCOMPARE(r, Resultado::Interrompido);
        const QString texto = a.mensagens.last().text;
        QVERIFY2(texto.startsWith(QStringLiteral("A instalação está em uso por outra execução")), qPrintable(texto));
        QVERIFY2(texto.contains(QStringLiteral("computador estacao-07, processo 4242, iniciada em 20/12/2017 10:11:12")),
                 qPrintable(texto));
        QVERIFY(!QFile::exists(a.saida()));

        // Its holder gone, the lock is taken over.
        a.mensagens.clear();
        a.mensagens.answer(ui::Button::No);
        QCOMPARE(a.gerar(a.escolhas(6, true, true)), Resultado::Gerado);
    }

    // One importable code of 20 000 characters: every prefix kept apart
    // would take about 400 MB; the list's own size is a few hundred KB.
    void listaComCodigoLongo()
    {
        testsupport::TempFolder pasta;
        const QString arquivo = pasta.file(QStringLiteral("LISTA.XML"));
        const QString longo(20000, QLatin1Char('7'));
        {
            ds::Table t({{QStringLiteral("CODIGO"), ds::FieldType::Text, 20000},
                         {QStringLiteral("CHAVE"), ds::FieldType::Text, 10}});
            t.appendRow({{QStringLiteral("CODIGO"), longo}, {QStringLiteral("CHAVE"), QStringLiteral("#1")}});
            t.appendRow({{QStringLiteral("CODIGO"), QStringLiteral("3")}, {QStringLiteral("CHAVE"), QStringLiteral("#2")}});
            t.appendRow({{QStringLiteral("CODIGO"), QStringLiteral("4")}, {QStringLiteral("CHAVE"), QStringLiteral("X")}});
            ds::packet::save(t, arquivo);
        }
        const qint64 antes = memoriaResidente();
        ds::Table tabela;
        geracao::ListaCodigos lista(tabela);
        QVERIFY(lista.carregar(arquivo));
        const qint64 crescimento = memoriaResidente() - antes;
        QVERIFY2(crescimento < 32 * 1024 * 1024, qPrintable(QString::number(crescimento)));
        QVERIFY(lista.temImportavelComPrefixo(longo.left(12345)));
        QVERIFY(lista.temImportavelComPrefixo(longo));
        QVERIFY(!lista.temImportavelComPrefixo(longo + u'7'));
        QVERIFY(lista.temImportavelComPrefixo(QStringLiteral("3")));
        QVERIFY(!lista.temImportavelComPrefixo(QStringLiteral("4")));
        QVERIFY(lista.temImportavelComPrefixo(QString()));
    }
};

QTEST_MAIN(TstSeguranca)
#include "tst_generation_seguranca.moc"
