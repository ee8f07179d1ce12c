// The relacionamentos command as support runs it: relationships carried from
// the current year's database into the next year's, the field relationships
// exported and imported back, and a malformed file refused.
#include "ProgramaTeste.h"
#include "platform/firebird/Connection.h"
#include "support/Amostra.h"
#include "support/TempFolder.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>
#include <memory>

using programa::naPasta;
using programa::rodar;
using programa::Saida;

// Each slot builds its own sample installation in a temporary folder, runs the relacionamentos
// command through rodar, and checks the exit status, the text printed, and the database rows it
// reads back with a fresh connection of its own.
class TestComandoRelacionamentos : public QObject
{
    Q_OBJECT

    // The relacionamentos command with `opcoes`, on the installation `dir`.
    static QStringList relacionamentos(const QString &dir, const QStringList &opcoes)
    {
        // The command name goes first, so callers pass only the action and its options; for
        // example {"exportar", "--tipo", "receita", f} becomes "relacionamentos exportar --tipo
        // receita f" in the folder `dir`.
        return naPasta(dir, QStringList{QStringLiteral("relacionamentos")} + opcoes);
    }

    // The year picks both the folder and the file name: for 2017 the path is
    // dir/ARQ2017/TAVU2017.FDB. The caller owns the returned connection, and it stays open only as
    // long as the unique_ptr lives.
    static std::unique_ptr<fb::Connection> conectar(const QString &dir, int ano)
    {
        auto c = std::make_unique<fb::Connection>();
        c->open(testsupport::parametrosSuite(dir + QStringLiteral("/ARQ%1/TAVU%1.FDB").arg(ano)));
        return c;
    }

    // "FICHA=CONTA_SIOPE" of every revenue ficha of a year.
    static QStringList receitas(const QString &dir, int ano)
    {
        // Rows come ordered by FICHA, so two calls give lists that compare equal whenever the data
        // is the same. A NULL CONTA_SIOPE becomes empty text, so an unrelated ficha shows as
        // "31=".
        const std::unique_ptr<fb::Connection> c = conectar(dir, ano);
        QStringList r;
        for (const QList<QVariant> &l :
             c->query(QStringLiteral("SELECT FICHA, CONTA_SIOPE FROM RECDIS ORDER BY FICHA")).rows)
            r << l.at(0).toString() + QLatin1Char('=') + l.at(1).toString();
        return r;
    }

    // The first column of the first row of `sql` on a year's database, as text.
    static QString valor(const QString &dir, int ano, const QString &sql)
    {
        // The temporary connection is dropped at the end of this statement. rows.at(0) needs at
        // least one row, which the LIST aggregate queries used by the callers always return.
        return conectar(dir, ano)->query(sql).rows.at(0).at(0).toString();
    }

    static void executar(const QString &dir, int ano, const QString &sql)
    {
        const std::unique_ptr<fb::Connection> c = conectar(dir, ano);
        // The connection is released when this returns, so the statement's connection is gone
        // before the next run of the program.
        c->execute(sql);
    }

  private Q_SLOTS:
    // Carries the current year's revenue relationships into the next year. The import is first run
    // as a preview, which must change nothing, and then run with --gravar; the number of rows
    // saved must match the number the preview announced.
    void anoSeguinte()
    {
        testsupport::TempFolder pasta;
        const QString dir = testsupport::criarAmostra(pasta);
        // A known code on ficha 1, so the export and the carry-over can be checked for a value set
        // by the test.
        executar(dir, 2017, QStringLiteral("UPDATE RECDIS SET CONTA_SIOPE = '41112080000' WHERE FICHA = 1"));
        // With every 2018 code cleared, each filled row after the import can only have come from
        // the import; the count check at the end relies on this.
        executar(dir, 2018, QStringLiteral("UPDATE RECDIS SET CONTA_SIOPE = NULL"));
        // The path is given without an extension, and the check below shows the export adds
        // ".xml".
        const QString arquivo = pasta.path() + QStringLiteral("/receita");

        Saida s = rodar(relacionamentos(dir, {QStringLiteral("exportar"), QStringLiteral("--tipo"),
                                              QStringLiteral("receita"), arquivo}));
        QCOMPARE(s.status, 0);
        QVERIFY2(s.texto.contains(QStringLiteral("Exportado Com Sucesso!")), qPrintable(s.texto));
        QVERIFY(QFile::exists(arquivo + QStringLiteral(".xml")));

        const QStringList importar{QStringLiteral("importar"), QStringLiteral("--tipo"), QStringLiteral("receita"),
                                   QStringLiteral("--exercicio"), QStringLiteral("seguinte"),
                                   arquivo + QStringLiteral(".xml")};
        // A snapshot taken before the run without --gravar, which must leave 2018 as it was.
        const QStringList antes = receitas(dir, 2018);
        s = rodar(relacionamentos(dir, importar));
        QCOMPARE(s.status, 0);
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("linhas alteradas: (\\d+)")).match(s.texto);
        QVERIFY2(m.hasMatch(), qPrintable(s.texto));
        // The number after "linhas alteradas: " in the preview, for example 25 from "linhas
        // alteradas: 25". The saved run must report this same number.
        const int alteradas = m.captured(1).toInt();
        // More than ten rows shows that the sample's relationships were carried over in bulk, not
        // just ficha 1.
        QVERIFY(alteradas > 10);
        QVERIFY(s.texto.contains(QStringLiteral("use --gravar")));
        // The preview wrote nothing, so the 2018 list is unchanged.
        QCOMPARE(receitas(dir, 2018), antes);

        s = rodar(relacionamentos(dir, importar + QStringList{QStringLiteral("--gravar")}));
        QCOMPARE(s.status, 0);
        QVERIFY2(s.texto.contains(QString::number(alteradas) + QStringLiteral(" alteração(ões) gravada(s).")),
                 qPrintable(s.texto));
        const QStringList depois = receitas(dir, 2018);
        // Since 2018 started with no codes, the count of rows whose text does not end in "=" is
        // the count of rows the import wrote, and it must equal the count reported by the preview.
        QCOMPARE(int(std::count_if(depois.begin(), depois.end(),
                                   [](const QString &l) { return !l.endsWith(QLatin1Char('=')); })),
                 alteradas);
        // Ficha 1 carries the value set at the start into the next year.
        QVERIFY(depois.contains(QStringLiteral("1=41112080000")));
        QVERIFY(depois.contains(QStringLiteral("7=41721010500")));
        // Outside the following year's tab: not touched.
        QVERIFY(depois.contains(QStringLiteral("31=")));
    }

    // Exports the 2017 ficha fields, clears every SIOPE_ID, and imports the file back with
    // --gravar. The FICHA=SIOPE_ID list must then equal the one read before the export.
    void campos()
    {
        testsupport::TempFolder pasta;
        const QString dir = testsupport::criarAmostra(pasta);
        // The upper-case ".XML" path is given to both the export and the import.
        const QString arquivo = pasta.path() + QStringLiteral("/campos.XML");
        // Reopens the 2017 database on each call and lists "FICHA=SIOPE_ID" ordered by ficha, with
        // NULL shown as empty text after "=".
        auto campos = [&] {
            QStringList r;
            const std::unique_ptr<fb::Connection> c = conectar(dir, 2017);
            for (const QList<QVariant> &l :
                 c->query(QStringLiteral("SELECT FICHA, SIOPE_ID FROM DESDIS ORDER BY FICHA")).rows)
                r << l.at(0).toString() + QLatin1Char('=') + l.at(1).toString();
            return r;
        };
        const QStringList original = campos();
        QCOMPARE(rodar(relacionamentos(dir, {QStringLiteral("exportar"), QStringLiteral("--tipo"),
                                             QStringLiteral("campos"), arquivo}))
                     .status,
                 0);
        // Clearing every field makes sure that the list matches again only if the import itself
        // wrote each value back.
        executar(dir, 2017, QStringLiteral("UPDATE DESDIS SET SIOPE_ID = NULL"));
        const Saida s = rodar(
            relacionamentos(dir, {QStringLiteral("importar"), QStringLiteral("--tipo"),
                                  QStringLiteral("campos"), arquivo, QStringLiteral("--gravar")}));
        QCOMPARE(s.status, 0);
        QVERIFY2(s.texto.contains(QStringLiteral("gravada(s).")), qPrintable(s.texto));
        QCOMPARE(campos(), original);
    }


    // A code relationship file (CONTA_SIOPE, CODIGO) with these records.
    static void arquivoCodigos(const QString &caminho, const QList<QPair<QByteArray, QByteArray>> &registros)
    {
        // Values are written into the attributes without escaping, so callers pass XML entities
        // such as &#193; themselves. The file is closed when `f` goes out of scope, before the
        // caller runs the command. Record order sets the "Registro N" numbers in the output.
        QFile f(caminho);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The WIDTH of 300000 on CONTA_SIOPE lets a 200000-character value fit the declared field,
        // so that record is refused by the code rule and not by the file's metadata.
        f.write("<?xml version=\"1.0\" standalone=\"yes\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                "<FIELD attrname=\"CONTA_SIOPE\" fieldtype=\"string\" WIDTH=\"300000\"/>"
                "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"30\"/>"
                "</FIELDS><PARAMS/></METADATA><ROWDATA>");
        for (const auto &[conta, codigo] : registros)
            f.write("<ROW CONTA_SIOPE=\"" + conta + "\" CODIGO=\"" + codigo + "\"/>");
        f.write("</ROWDATA></DATAPACKET>");
    }

    // The deduction import of the command (the window's function): every
    // record under the rules of F2, the refused ones named with the rule;
    // only the accepted one is stored.
    void importarDeducoesComRegras()
    {
        // Five records after clearing every deduction code: the first four break one rule each (a
        // title account, an account that is not a deduction, a code of 200000 characters, a code
        // of blanks), and only the fifth is valid. Exit status 0 shows that refused records do not
        // fail the command.
        testsupport::TempFolder pasta;
        const QString dir = testsupport::criarAmostra(pasta);
        executar(dir, 2017, QStringLiteral("UPDATE RECORC_DEDUCOES SET CONTA_SIOPE = NULL"));
        const QString arquivo = pasta.path() + QStringLiteral("/deducoes.xml");
        arquivoCodigos(arquivo, {{"41000000000", "9510.21.01.02.00"},
                                 {"41112043100", "9510.21.01.05.00"},
                                 {QByteArray(200000, '4'), "9510.22.01.01.00"},
                                 {"   ", "9510.22.01.02.00"},
                                 {"49510220104", "9510.22.01.04.00"}});
        const Saida s = rodar(
            relacionamentos(dir, {QStringLiteral("importar"), QStringLiteral("--tipo"),
                                  QStringLiteral("deducao"), arquivo, QStringLiteral("--gravar")}));
        QCOMPARE(s.status, 0);
        for (const QString &linha :
             {QStringLiteral("Registro 1 (\"9510.21.01.02.00\" -> \"41000000000\"): A Conta Relacionada Não Pode Ser "
                             "Título!"),
              QStringLiteral("Registro 2 (\"9510.21.01.05.00\" -> \"41112043100\"): A Conta Relacionada Não é um Conta "
                             "de Dedução!"),
              QStringLiteral("Registro 3 (\"9510.22.01.01.00\" -> \"4444444444444444444444444444444444444444\"): O "
                             "código SIOPE tem mais de 25 caracteres."),
              QStringLiteral("Registro 4 (\"9510.22.01.02.00\" -> \"   \"): O código SIOPE \"   \" está em branco."),
              QStringLiteral("linhas alteradas: 1"), QStringLiteral("1 alteração(ões) gravada(s).")})
            QVERIFY2(s.texto.contains(linha), qPrintable(linha + QStringLiteral("\n---\n") + s.texto));
        // Only ficha 35 holds a code afterwards. The other deductions stay NULL, shown as "-" by
        // COALESCE, because each of their records was refused.
        QCOMPARE(valor(dir, 2017, QStringLiteral("SELECT LIST(FICHA || '=' || COALESCE(CONTA_SIOPE, '-'), ',') FROM "
                                         "(SELECT * FROM RECORC_DEDUCOES ORDER BY FICHA)")),
                 QStringLiteral("31=-,32=-,33=-,34=-,35=49510220104"));
    }

    // Imports, with --gravar, a field file whose SIOPE_ID field has the type
    // `tipoCampo` and whose rows are `linhas` (<ROW .../> elements).
    static Saida importarCampos(const QString &dir, const QString &arquivo, const QByteArray &tipoCampo,
                                const QByteArray &linhas)
    {
        // The field type is placed into the FIELD element, so tests can declare SIOPE_ID either as
        // an integer ("i4") or as a string. This lets values such as "-5" reach the command's own
        // check.
        QFile f(arquivo);
        if (!f.open(QIODevice::WriteOnly))
            return {};
        f.write("<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                "<FIELD attrname=\"FICHA\" fieldtype=\"i4\"/><FIELD attrname=\"SIOPE_ID\" " + tipoCampo
                + "/></FIELDS><PARAMS/></METADATA><ROWDATA>" + linhas + "</ROWDATA></DATAPACKET>");
        // The file is closed before the program runs, so the bytes are on disk when the command
        // reads them.
        f.close();
        return rodar(relacionamentos(dir, {QStringLiteral("importar"), QStringLiteral("--tipo"),
                                           QStringLiteral("campos"), arquivo, QStringLiteral("--gravar")}));
    }

    // Records whose SIOPE code breaks the rule of codes, for every kind and
    // both years: each is listed with the code between quotes and the rule,
    // none is stored (never trimmed into a valid one), and the file's valid
    // record is stored.
    void importarCodigosRecusados_data()
    {
        // One row for each kind and year: `tabela` and `coluna` name the table and key read back
        // at the end, `codigo` is the key written as CODIGO in every record, and `valida` is the
        // one code that must be stored.
        QTest::addColumn<QString>("tipo");
        QTest::addColumn<int>("ano");
        QTest::addColumn<QString>("tabela");
        QTest::addColumn<QString>("coluna");
        QTest::addColumn<QByteArray>("codigo");
        QTest::addColumn<QByteArray>("valida");
        for (const int ano : {2017, 2018}) {
            const QByteArray sufixo = ano == 2017 ? " atual" : " seguinte";
            QTest::newRow(QByteArray("receita" + sufixo).constData()) << "receita" << ano << "RECDIS" << "CODRE" << QByteArray("1721.01.05")
                                              << QByteArray("41721010500");
            QTest::newRow(QByteArray("dedução" + sufixo).constData()) << "deducao" << ano << "RECORC_DEDUCOES" << "CODRE_REF"
                                              << QByteArray("9510.22.01.04.00") << QByteArray("49510220104");
            QTest::newRow(QByteArray("despesa" + sufixo).constData()) << "despesa" << ano << "TABCATEC" << "CATEC"
                                              << QByteArray("3.3.90.30.00") << QByteArray("333903000");
        }
    }
    void importarCodigosRecusados()
    {
        QFETCH(QString, tipo);
        QFETCH(int, ano);
        QFETCH(QString, tabela);
        QFETCH(QString, coluna);
        QFETCH(QByteArray, codigo);
        QFETCH(QByteArray, valida);
        testsupport::TempFolder pasta;
        const QString dir = testsupport::criarAmostra(pasta);
        // Clearing the table first leaves the final LIST with only the rows this import wrote.
        executar(dir, ano, QStringLiteral("UPDATE %1 SET CONTA_SIOPE = NULL").arg(tabela));
        const QString arquivo = pasta.path() + QStringLiteral("/codigos.xml");
        // The value as written in the file, and what the listing shows of it.
        const QList<QPair<QByteArray, QString>> invalidos{
            {"41999999999", QStringLiteral("\"41999999999\"): O código \"41999999999\" não está na lista")},
            {" 41721010500", QStringLiteral("\" 41721010500\"): O código SIOPE \" 41721010500\" tem espaço no início.")},
            {"41721010500 ", QStringLiteral("\"41721010500 \"): O código SIOPE \"41721010500 \" tem espaço no fim.")},
            {"417210 10500", QStringLiteral("\"417210 10500\"): O código SIOPE \"417210 10500\" tem espaço no meio.")},
            {"4172101050&#193;", QStringLiteral("\"4172101050Á\"): O código \"4172101050Á\" não está na lista")},
            {"abc", QStringLiteral("\"abc\"): O código \"abc\" não está na lista")},
            {"417&#9;21010500", QStringLiteral("\"417<TAB>21010500\"): O código SIOPE \"417<TAB>21010500\" contém um "
                                               "caractere de controle (<TAB>).")},
            {"4172101&#127;0500", QStringLiteral("contém um caractere de controle (<DEL>).")},
            {"", QStringLiteral("-> \"\"): relacionamento em branco")},
        };
        // Every invalid value gets the same key, and the valid one comes last. So records 1 to 9
        // must be refused and record 10 stored over the same ficha or code.
        QList<QPair<QByteArray, QByteArray>> registros;
        for (const auto &[conta, mostra] : invalidos)
            registros.append({conta, codigo});
        registros.append({valida, codigo});
        arquivoCodigos(arquivo, registros);
        QStringList opcoes{QStringLiteral("importar"), QStringLiteral("--tipo"), tipo, arquivo, QStringLiteral("--gravar")};
        // 2018 rows target the next year's database through --exercicio seguinte.
        if (ano == 2018)
            opcoes << QStringLiteral("--exercicio") << QStringLiteral("seguinte");
        const Saida s = rodar(relacionamentos(dir, opcoes));
        QCOMPARE(s.status, 0);
        // The heading counts the refused records; here it is 9, the size of `invalidos`.
        QVERIFY2(s.texto.contains(QStringLiteral("Registros não aplicados (%1):").arg(invalidos.size())), qPrintable(s.texto));
        // Record i+1 must name the key and show the value as decoded from the XML: &#193; appears
        // as Á, and the tab as <TAB>.
        for (int i = 0; i < invalidos.size(); ++i)
            QVERIFY2(s.texto.contains(QStringLiteral("Registro %1 (\"").arg(i + 1) + QString::fromLatin1(codigo)
                                      + QStringLiteral("\" -> "))
                         && s.texto.contains(invalidos.at(i).second),
                     qPrintable(invalidos.at(i).second + QStringLiteral("\n---\n") + s.texto));
        // Exactly one row may hold a code, the valid one, for example "1721.01.05=41721010500". A
        // value with spaces removed would also match a listed code, so this shows that no refused
        // value was trimmed into a valid one and stored.
        QCOMPARE(valor(dir, ano, QStringLiteral("SELECT LIST(%2 || '=' || CONTA_SIOPE, ',') FROM %1 WHERE CONTA_SIOPE IS NOT NULL")
                              .arg(tabela, coluna)),
                 QString::fromLatin1(codigo + '=' + valida));
    }

    // Fields the field picker does not offer the ficha are refused as F2
    // and "campos --campo" refuse them: a 361 field on a 366 ficha, a
    // pre-school field on a crèche ficha. The valid records are stored.
    void importarCamposNaoOferecidos()
    {
        // Fichas 105 and 109 are cleared. Each gets one refused field and one accepted field, in
        // the order 109→28, 105→4, 109→5, 105→3. Only the accepted fields may end up stored, which
        // gives "105=3,109=5".
        testsupport::TempFolder pasta;
        const QString dir = testsupport::criarAmostra(pasta);
        executar(dir, 2017, QStringLiteral("UPDATE DESDIS SET SIOPE_ID = NULL WHERE FICHA IN (105, 109)"));
        const Saida s = importarCampos(dir, pasta.path() + QStringLiteral("/campos.xml"), "fieldtype=\"i4\"",
                                       "<ROW FICHA=\"109\" SIOPE_ID=\"28\"/><ROW FICHA=\"105\" SIOPE_ID=\"4\"/>"
                                       "<ROW FICHA=\"109\" SIOPE_ID=\"5\"/><ROW FICHA=\"105\" SIOPE_ID=\"3\"/>");
        QCOMPARE(s.status, 0);
        for (const QString &linha :
             {QStringLiteral("Registro 1 (\"109\" -> \"28\"): Ficha 109 (subfunção 366): o campo 28 (Precatórios do "
                             "FUNDEF - Ensino Fundamental, subfunção 361) não é um dos campos que a lista de campos "
                             "oferece a esta ficha (campos oferecidos: 5, 14, 20, 21)."),
              QStringLiteral("Registro 2 (\"105\" -> \"4\"): Ficha 105 (subfunção 365): o campo 4 "),
              QStringLiteral("2 alteração(ões) gravada(s).")})
            QVERIFY2(s.texto.contains(linha), qPrintable(linha + QStringLiteral("\n---\n") + s.texto));
        QCOMPARE(valor(dir, 2017, QStringLiteral("SELECT LIST(FICHA || '=' || SIOPE_ID, ',') FROM (SELECT * FROM DESDIS WHERE "
                                         "FICHA IN (105, 109) ORDER BY FICHA)")),
                 QStringLiteral("105=3,109=5"));
    }

    // Two fichas of one revenue code: the first receives it, the other is
    // named as left without it.
    void importarReceitaDeDuasFichas()
    {
        // Fichas 7 and 12 are given the same revenue code, and the file has a single record for
        // it. The test does not fix which ficha receives the code; it finds out from the rows.
        testsupport::TempFolder pasta;
        const QString dir = testsupport::criarAmostra(pasta);
        executar(dir, 2017,
                 QStringLiteral("UPDATE RECDIS SET CODRE = '1721.01.05', CONTA_SIOPE = NULL WHERE FICHA IN (7, 12)"));
        const QString arquivo = pasta.path() + QStringLiteral("/receita.xml");
        arquivoCodigos(arquivo, {{"41721010500", "1721.01.05"}});
        const Saida s = rodar(
            relacionamentos(dir, {QStringLiteral("importar"), QStringLiteral("--tipo"),
                                  QStringLiteral("receita"), arquivo, QStringLiteral("--gravar")}));
        QCOMPARE(s.status, 0);
        const QStringList depois = receitas(dir, 2017);
        // Whichever ficha received the code, the other must still be empty and must be the ficha
        // named in the message.
        const bool seteRecebeu = depois.contains(QStringLiteral("7=41721010500"));
        QCOMPARE(depois.contains(seteRecebeu ? QStringLiteral("12=") : QStringLiteral("7=")), true);
        const QString vazia = seteRecebeu ? QStringLiteral("12") : QStringLiteral("7");
        QVERIFY2(s.texto.contains(QStringLiteral("a ficha ") + vazia +
                                  QStringLiteral(" tem o mesmo código e ficou sem este relacionamento")),
                 qPrintable(s.texto));
    }

    // Field ids SIOPE_TIPO lacks are refused naming the ficha, before the
    // save: no foreign-key or overflow text from the engine.
    void importarCamposRecusados()
    {
        // The SIOPE_ID values are declared as strings so that -5, 9999 and 4294967303 (above 2^32)
        // reach the command unconverted. Ficha 109 also gets field 14, one of the fields its
        // subfunction is offered, and that is the only record stored.
        testsupport::TempFolder pasta;
        const QString dir = testsupport::criarAmostra(pasta);
        const Saida s = importarCampos(dir, pasta.path() + QStringLiteral("/campos.xml"),
                                       "fieldtype=\"string\" WIDTH=\"20\"",
                                       "<ROW FICHA=\"101\" SIOPE_ID=\"-5\"/><ROW FICHA=\"102\" SIOPE_ID=\"9999\"/>"
                                       "<ROW FICHA=\"103\" SIOPE_ID=\"4294967303\"/>"
                                       "<ROW FICHA=\"109\" SIOPE_ID=\"14\"/>");
        QCOMPARE(s.status, 0);
        for (const QString &linha :
             {QStringLiteral("Ficha 101: o campo -5 não existe na tabela de campos do SIOPE"),
              QStringLiteral("Ficha 102: o campo 9999 não existe"), QStringLiteral("Ficha 103: o campo 4294967303 não existe"),
              QStringLiteral("1 alteração(ões) gravada(s).")})
            QVERIFY2(s.texto.contains(linha), qPrintable(linha + QStringLiteral("\n---\n") + s.texto));
        // The refusals come from the command's own check, so no overflow text from the database
        // engine appears.
        QVERIFY(!s.texto.contains(QStringLiteral("overflow")));
        const std::unique_ptr<fb::Connection> c = conectar(dir, 2017);
        // The valid record on ficha 109 was stored despite the three refusals in the same file.
        QCOMPARE(c->query(QStringLiteral("SELECT SIOPE_ID FROM DESDIS WHERE FICHA = 109")).rows.at(0).at(0).toInt(), 14);
    }

    // A file that is not a relationship file of the kind asked is refused
    // before a row changes, in Portuguese, naming the file and the reason.
    void malformado_data()
    {
        QTest::addColumn<QByteArray>("conteudo"); // "<pasta>" and "<ausente>" for no file
        QTest::addColumn<QString>("motivo");
        // A well-formed relationship file. The "XML truncado" and "valor errado" rows are derived
        // from it.
        const QByteArray pacote = "<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                                  "<FIELD attrname=\"CONTA_SIOPE\" fieldtype=\"string\" WIDTH=\"30\"/>"
                                  "<FIELD attrname=\"CODIGO\" fieldtype=\"string\" WIDTH=\"30\"/>"
                                  "</FIELDS><PARAMS/></METADATA><ROWDATA><ROW CONTA_SIOPE=\"41112\" CODIGO=\"1\"/>"
                                  "</ROWDATA></DATAPACKET>";
        // Prefix shared by the parse refusals. It begins with the quote that closes the path in
        // the message.
        const QString invalido = QStringLiteral("\" não é um arquivo de relacionamento válido (pacote de dados XML): ");
        QTest::newRow("sem um campo")
            << QByteArray("<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"><METADATA><FIELDS>"
                          "<FIELD attrname=\"CONTA_SIOPE\" fieldtype=\"string\" WIDTH=\"30\"/>"
                          "</FIELDS><PARAMS/></METADATA><ROWDATA><ROW CONTA_SIOPE=\"41112\"/></ROWDATA></DATAPACKET>")
            << QStringLiteral("\" não é um arquivo de relacionamento: ele deve ter os campos CONTA_SIOPE e CODIGO.");
        // Cutting the last 40 bytes removes the closing tags and part of the ROW element, so the
        // parser reaches the end of the file early.
        QTest::newRow("XML truncado") << pacote.left(pacote.size() - 40)
                                      << invalido + QStringLiteral("o arquivo termina antes do fim do XML (linha 1, coluna");
        QTest::newRow("sem METADATA") << QByteArray("<?xml version=\"1.0\"?><DATAPACKET Version=\"2.0\"/>")
                                      << invalido + QStringLiteral("falta a descrição dos campos (METADATA).");
        QTest::newRow("outro XML") << QByteArray("<?xml version=\"1.0\"?><html><body/></html>")
                                   << invalido + QStringLiteral("o elemento principal é <html>, e não <DATAPACKET>.");
        QTest::newRow("PDF") << QByteArray("%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n")
                             << invalido + QStringLiteral("o texto não é XML bem formado (linha 1, coluna");
        QTest::newRow("vazio") << QByteArray() << invalido + QStringLiteral("o arquivo termina antes do fim do XML");
        // Only CODIGO's FIELD element is followed directly by "</FIELDS>", so only CODIGO becomes
        // an integer ("i4"). The value "x" then fails as a value, not as XML.
        QTest::newRow("valor errado") << QByteArray(pacote).replace("fieldtype=\"string\" WIDTH=\"30\"/>"
                                                                   "</FIELDS>",
                                                                   "fieldtype=\"i4\"/></FIELDS>")
                                                              .replace("CODIGO=\"1\"", "CODIGO=\"x\"")
                                      << invalido + QStringLiteral("linha 1, campo 'CODIGO': valor inválido 'x'.");
        QTest::newRow("pasta") << QByteArray("<pasta>") << QStringLiteral("\": é uma pasta.");
        QTest::newRow("ausente") << QByteArray("<ausente>") << QStringLiteral("\": o arquivo não existe.");
    }
    void malformado()
    {
        QFETCH(QByteArray, conteudo);
        QFETCH(QString, motivo);
        testsupport::TempFolder pasta;
        const QString dir = testsupport::criarAmostra(pasta);
        const QString arquivo = pasta.path() + QStringLiteral("/ruim.xml");
        // A directory named ruim.xml makes the path exist without being a readable file.
        if (conteudo == "<pasta>") {
            QVERIFY(QDir(pasta.path()).mkdir(QStringLiteral("ruim.xml")));
        } else if (conteudo != "<ausente>") {
            QFile f(arquivo);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(conteudo);
        }
        // The snapshot taken after clearing must still hold after the refused run, proving no row
        // changed.
        executar(dir, 2017, QStringLiteral("UPDATE RECDIS SET CONTA_SIOPE = NULL"));
        const QStringList antes = receitas(dir, 2017);
        const Saida s = rodar(
            relacionamentos(dir, {QStringLiteral("importar"), QStringLiteral("--tipo"),
                                  QStringLiteral("receita"), arquivo, QStringLiteral("--gravar")}));
        QCOMPARE(s.status, 1);
        // The message quotes the path, and `motivo` starts with the closing quote, so both must
        // appear together.
        QVERIFY2(s.texto.contains(QStringLiteral("\"") + arquivo + motivo), qPrintable(s.texto));
        // None of these English fragments from file or parser errors may show through; the checks
        // ignore case.
        for (const char *ingles : {"not found", "cannot", "invalid", "error", "unexpected", "expected", "premature",
                                   "unknown", "No such", "denied", "directory"})
            QVERIFY2(!s.texto.contains(QLatin1String(ingles), Qt::CaseInsensitive), qPrintable(s.texto));
        QCOMPARE(receitas(dir, 2017), antes);
    }

    void opcoesInvalidas_data()
    {
        QTest::addColumn<QStringList>("opcoes");
        QTest::addColumn<QString>("mostra");
        // Without an action word, the usage text is printed.
        QTest::newRow("sem ação") << QStringList{"--tipo", "receita", "a.xml"} << "Uso: siope-gerador relacionamentos";
        QTest::newRow("tipo errado") << QStringList{"exportar", "--tipo", "x", "a.xml"}
                                     << "Informe --tipo receita, deducao, despesa ou campos.";
        QTest::newRow("campos do ano seguinte")
            << QStringList{"exportar", "--tipo", "campos", "--exercicio", "seguinte", "a.xml"}
            << "Os campos do SIOPE das fichas são só do exercício atual.";
        QTest::newRow("arquivo inexistente") << QStringList{"importar", "--tipo", "despesa", "/nao/existe.xml"}
                                             << "não existe";
    }
    void opcoesInvalidas()
    {
        QFETCH(QStringList, opcoes);
        QFETCH(QString, mostra);
        testsupport::TempFolder pasta;
        // The folder is empty and holds no installation; each row's expected text must still come
        // out, with status 1.
        const Saida s = rodar(relacionamentos(pasta.path(), opcoes));
        QCOMPARE(s.status, 1);
        QVERIFY2(s.texto.contains(mostra), qPrintable(s.texto));
    }
};

QTEST_GUILESS_MAIN(TestComandoRelacionamentos)
#include "tst_cli_relacionamentos.moc"
