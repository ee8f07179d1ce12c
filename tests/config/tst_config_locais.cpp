/*
 * Checks how the settings layer turns TAVU.INI into base folders, reads INI files and picks
 * between the program's file and a per-user copy. Most tests build an InstalacaoTeste, write the
 * TAVU section, call CaminhoBase, CaminhoIni or lerConfiguracao, and compare the result with text
 * in which {tmp} is expanded. init clears two environment variables so each test starts from the
 * program folder. The data rows cover server and local modes, backslash versus slash separators,
 * the TAVU_8 marker, TABDEF overrides, folder creation and years that fail to convert.
 */
#include "InstalacaoTeste.h"

#include <QtTest>

using namespace config;

class TstConfigLocais : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void locais_data();
    void locais();
    void chavesEmQualquerCaixa();
    void leituraIni_data();
    void leituraIni();
    void pastaDoPrograma();
    void porUsuario_data();
    void porUsuario();
    void copiaUmaVezSo();
    void ganchoACadaLeitura();
};

void TstConfigLocais::init()
{
    // A set APPDATA could move reading to a per-user copy, and SIOPE_PASTA would change the
    // program folder.
    qunsetenv("APPDATA");
    qunsetenv("SIOPE_PASTA");
}

void TstConfigLocais::locais_data()
{
    QTest::addColumn<QStringList>("linhas");
    QTest::addColumn<QString>("codigo");
    QTest::addColumn<QString>("esperado");
    QTest::addColumn<QString>("erro");   // "local:" or "conversao:" + message
    QTest::addColumn<QString>("criada"); // folder that must exist afterwards

    const QStringList srv{"Servidor=SRV", "Caminho_Base_Dados=C:\\Sis\\TAVU_8\\",
                          "Diretorio_Servidor=\\\\SRV\\Sis\\TAVU_8\\", "Ano=2017"};
    // B is Servidor, a colon, Caminho_Base_Dados, then "ARQ" plus Ano and a backslash. With these
    // settings that gives SRV:C:\Sis\TAVU_8\ARQ2017\.
    QTest::newRow("server B") << srv << "B" << "SRV:C:\\Sis\\TAVU_8\\ARQ2017\\" << "" << "";
    // D uses the workstation's Diretorio_Servidor instead of the server path, with no server
    // prefix.
    QTest::newRow("server D") << srv << "D" << "\\\\SRV\\Sis\\TAVU_8\\ARQ2017\\" << "" << "";
    // The S suffix adds one to the year, so 2017 gives ARQ2018.
    QTest::newRow("server BS") << srv << "BS" << "SRV:C:\\Sis\\TAVU_8\\ARQ2018\\" << "" << "";
    QTest::newRow("server DS") << srv << "DS" << "\\\\SRV\\Sis\\TAVU_8\\ARQ2018\\" << "" << "";
    // TB keeps the path up to and including the TAVU_8 marker, then appends a backslash, TABDEF
    // and another backslash.
    QTest::newRow("server TB drops and adds the separator") << srv << "TB" << "SRV:C:\\Sis\\TAVU_8\\TABDEF\\" << "" << "";
    QTest::newRow("code in lower case") << srv << "tb" << "SRV:C:\\Sis\\TAVU_8\\TABDEF\\" << "" << "";
    // An unknown code yields an empty string rather than an error.
    QTest::newRow("unknown code") << srv << "X" << "" << "" << "";

    const QStringList servidorLinux{"Servidor=SRV", "SO_Servidor=LINUX", "Caminho_Base_Dados=/dados/TAVU_8/",
                            "Diretorio_Servidor=\\\\SRV\\Sis\\TAVU_8\\", "Ano=2017"};
    // SO_Servidor=LINUX makes server-side paths use '/'. D stays with backslashes because it is
    // the workstation's folder.
    QTest::newRow("LINUX B") << servidorLinux << "B" << "SRV:/dados/TAVU_8/ARQ2017/" << "" << "";
    QTest::newRow("LINUX D keeps backslashes") << servidorLinux << "D" << "\\\\SRV\\Sis\\TAVU_8\\ARQ2017\\" << "" << "";
    QTest::newRow("LINUX BS") << servidorLinux << "BS" << "SRV:/dados/TAVU_8/ARQ2018/" << "" << "";
    QTest::newRow("LINUX TB") << servidorLinux << "TB" << "SRV:/dados/TAVU_8/TABDEF/" << "" << "";

    QStringList minusculo = servidorLinux;
    minusculo[1] = "SO_Servidor=linux";
    // Only the upper-case value switches separators. With "linux", backslashes are appended after
    // a slash-style folder, giving mixed separators.
    QTest::newRow("linux counts as Windows B") << minusculo << "B" << "SRV:/dados/TAVU_8/ARQ2017\\" << "" << "";
    QTest::newRow("linux counts as Windows TB") << minusculo << "TB" << "SRV:/dados/TAVU_8\\TABDEF\\" << "" << "";

    QStringList marca = srv;
    marca[1] = "Caminho_Base_Dados=C:\\Sis\\tavu_8\\x\\";
    // The marker is found in any case and written back as TAVU_8, and anything after it is
    // dropped. B still uses the whole path unchanged.
    QTest::newRow("tavu_8 in any case: base") << marca << "TB" << "SRV:C:\\Sis\\TAVU_8\\TABDEF\\" << "" << "";
    QTest::newRow("tavu_8 in any case: B whole") << marca << "B" << "SRV:C:\\Sis\\tavu_8\\x\\ARQ2017\\" << "" << "";
    marca[1] = "Caminho_Base_Dados=C:\\Tavu_8Novo\\";
    QTest::newRow("marker inside a name") << marca << "TB" << "SRV:C:\\TAVU_8\\TABDEF\\" << "" << "";

    QStringList semMarca = srv;
    semMarca[1] = "Caminho_Base_Dados=C:\\Dados\\";
    // With no marker the whole folder is used for TB, and a missing trailing separator is added. B
    // only appends, so C:\Dados gives C:\DadosARQ2017\.
    QTest::newRow("no marker, trailing separator") << semMarca << "TB" << "SRV:C:\\Dados\\TABDEF\\" << "" << "";
    semMarca[1] = "Caminho_Base_Dados=C:\\Dados";
    QTest::newRow("no marker, no trailing separator") << semMarca << "TB" << "SRV:C:\\Dados\\TABDEF\\" << "" << "";
    QTest::newRow("no trailing separator in B") << semMarca << "B" << "SRV:C:\\DadosARQ2017\\" << "" << "";

    QStringList tabdef = srv;
    tabdef << "ServidorTABDEF=REF" << "Caminho_Base_Dados_TABDEF=D:\\Ref";
    // These two keys replace the server and the folder for TB. D:\Ref has no marker and no
    // trailing separator, so one is added.
    QTest::newRow("TABDEF server and folder") << tabdef << "TB" << "REF:D:\\Ref\\TABDEF\\" << "" << "";
    // Empty values count as absent, so Servidor and Caminho_Base_Dados apply.
    QTest::newRow("empty TABDEF keys take the defaults")
        << (QStringList(srv) << "ServidorTABDEF=" << "Caminho_Base_Dados_TABDEF=") << "TB"
        << "SRV:C:\\Sis\\TAVU_8\\TABDEF\\" << "" << "";

    // Server-mode TD: the workstation folder is created when missing.
    QStringList td{"Servidor=SRV", "Caminho_Base_Dados=C:\\Sis\\TAVU_8\\",
                   "Diretorio_Servidor={tmp}\\inst\\Tavu_8\\sub\\", "Ano=2017"};
    QTest::newRow("TD from Diretorio_Servidor") << td << "TD" << "{tmp}\\inst\\TAVU_8\\TABDEF\\" << ""
                                                << "{tmp}/inst/TAVU_8/TABDEF";
    // A TABDEF folder of blanks only counts as unset.
    QTest::newRow("TD with blank TABDEF folder") << (QStringList(td) << "Diretorio_Servidor_TABDEF=   ") << "TD"
                                                 << "{tmp}\\inst\\TAVU_8\\TABDEF\\" << ""
                                                 << "{tmp}/inst/TAVU_8/TABDEF";
    QTest::newRow("TD from Diretorio_Servidor_TABDEF") << (QStringList(td) << "Diretorio_Servidor_TABDEF={tmp}\\ref\\")
                                                       << "TD" << "{tmp}\\ref\\TABDEF\\" << "" << "{tmp}/ref/TABDEF";
    // The TABDEF folder points below the TAVU.INI file, so the folder cannot be made. ErroLocal
    // carries the full attempted path.
    QTest::newRow("TD cannot be created") << (QStringList(td) << "Diretorio_Servidor_TABDEF={tmp}/programa/TAVU.INI")
                                          << "TD" << ""
                                          << "local:Não é possível criar o diretório: {tmp}/programa/TAVU.INI\\TABDEF\\"
                                          << "";

    // In local mode Diretorio_Servidor is ignored, and B and D resolve to the same folder.
    const QStringList local{"SO_Servidor=LINUX", "Caminho_Base_Dados={tmp}/TAVU_8/", "Ano=2017",
                            "Diretorio_Servidor=\\\\SRV\\ignorado\\"};
    QTest::newRow("local D") << local << "D" << "{tmp}/TAVU_8/ARQ2017/" << "" << "";
    QTest::newRow("local B") << local << "B" << "{tmp}/TAVU_8/ARQ2017/" << "" << "";
    QTest::newRow("local DS") << local << "DS" << "{tmp}/TAVU_8/ARQ2018/" << "" << "";
    QTest::newRow("local BS") << local << "BS" << "{tmp}/TAVU_8/ARQ2018/" << "" << "";
    QTest::newRow("local TD") << local << "TD" << "{tmp}/TAVU_8/TABDEF/" << "" << "";
    QTest::newRow("local TB") << local << "TB" << "{tmp}/TAVU_8/TABDEF/" << "" << "";

    const QStringList localWindows{"Caminho_Base_Dados=C:\\Sis\\TAVU_8\\", "Ano=2017"};
    QTest::newRow("local Windows D") << localWindows << "D" << "C:\\Sis\\TAVU_8\\ARQ2017\\" << "" << "";
    QTest::newRow("local Windows TB") << localWindows << "TB" << "C:\\Sis\\TAVU_8\\TABDEF\\" << "" << "";
    // Without a marker TD uses the folder as given. No year is needed for TD.
    QTest::newRow("local no marker TD") << QStringList{"SO_Servidor=LINUX", "Caminho_Base_Dados=/dados/"} << "TD"
                                        << "/dados/TABDEF/" << "" << "";

    QStringList anoRuim = local;
    anoRuim[2] = "Ano=abc";
    // D uses Ano as text, so "abc" gives ARQabc. DS and BS must add one, so the conversion runs
    // and throws ErroConversao.
    QTest::newRow("bad year, D") << anoRuim << "D" << "{tmp}/TAVU_8/ARQabc/" << "" << "";
    QTest::newRow("bad year, DS") << anoRuim << "DS" << "" << "conversao:'abc' is not a valid integer value" << "";
    QTest::newRow("bad year, BS") << anoRuim << "BS" << "" << "conversao:'abc' is not a valid integer value" << "";
    // With Ano removed the year is empty text, which fails conversion the same way.
    anoRuim.removeAt(2);
    QTest::newRow("no year, BS") << anoRuim << "BS" << "" << "conversao:'' is not a valid integer value" << "";
}

void TstConfigLocais::locais()
{
    QFETCH(QStringList, linhas);
    QFETCH(QString, codigo);
    QFETCH(QString, esperado);
    QFETCH(QString, erro);
    QFETCH(QString, criada);

    InstalacaoTeste inst;
    inst.escrever(linhas);
    try {
        QCOMPARE(CaminhoBase(codigo), inst.expandir(esperado));
        // Reached only when CaminhoBase returned, so any row that expects an error fails here.
        QVERIFY2(erro.isEmpty(), "no error raised");
    } catch (const ErroLocal &e) {
        QCOMPARE(QStringLiteral("local:") + e.message(), inst.expandir(erro));
    } catch (const ErroConversao &e) {
        QCOMPARE(QStringLiteral("conversao:") + e.message(), inst.expandir(erro));
    }
    // The created folder is checked whether the call returned or threw.
    if (!criada.isEmpty())
        QVERIFY(QFileInfo(inst.expandir(criada)).isDir());
}

void TstConfigLocais::chavesEmQualquerCaixa()
{
    InstalacaoTeste inst;
    // Section, keys and file name in other cases are still found. Blanks around the key and the
    // value of "ano = 2017 " are trimmed.
    inst.escrever({"servidor=SRV", "CAMINHO_BASE_DADOS=C:\\Sis\\TAVU_8\\", "ano = 2017 ", "so_servidor=LINUX"},
                  QStringLiteral("tavu.ini"), QStringLiteral("[tavu]"));
    // The value LINUX switches the appended separator to '/', while Caminho_Base_Dados keeps its
    // backslashes, giving a mixed path.
    QCOMPARE(CaminhoBase(QStringLiteral("B")), QStringLiteral("SRV:C:\\Sis\\TAVU_8\\ARQ2017/"));
    // Returns the name as it exists on disk, in its own case.
    QCOMPARE(arquivoTavuIni(), inst.programa() + QStringLiteral("/tavu.ini"));
    const Configuracao c = lerConfiguracao();
    QCOMPARE(c.ano, QStringLiteral("2017"));
    QCOMPARE(c.soServidor, QStringLiteral("LINUX"));
}

void TstConfigLocais::leituraIni_data()
{
    QTest::addColumn<QByteArray>("conteudo");
    QTest::addColumn<QString>("esperado"); // value of TAVU/Diretorio_Servidor; "<none>" when missing

    // No UTF-8 mark and bytes that are not valid UTF-8, so the text is read as Windows-1252.
    QTest::newRow("Windows-1252") << QByteArray("[TAVU]\r\nDiretorio_Servidor=\\\\SRV\\Usu\xe1rios\\\r\n")
                                  << QStringLiteral("\\\\SRV\\Usuários\\");
    // A UTF-8 byte-order mark makes the file be read as UTF-8.
    QTest::newRow("UTF-8 with mark") << QByteArray("\xef\xbb\xbf[TAVU]\nDiretorio_Servidor=Usu\xc3\xa1rios\n")
                                     << QStringLiteral("Usuários");
    // Key lookup ignores case, and the first of repeated keys wins.
    QTest::newRow("first of a repeated key") << QByteArray("[TAVU]\nDiretorio_Servidor=a\ndiretorio_servidor=b\n")
                                             << QStringLiteral("a");
    // Surrounding double quotes are removed while the blanks inside them are kept.
    QTest::newRow("quotes dropped") << QByteArray("[TAVU]\nDiretorio_Servidor=\" C:\\x \"\n")
                                    << QStringLiteral(" C:\\x ");
    // The section name must match as a whole, and lines starting with ';' are skipped. In both
    // rows the default is returned.
    QTest::newRow("other section") << QByteArray("[TAVUX]\nDiretorio_Servidor=a\n") << QStringLiteral("<none>");
    QTest::newRow("comment") << QByteArray("[TAVU]\n;Diretorio_Servidor=a\n") << QStringLiteral("<none>");
}

void TstConfigLocais::leituraIni()
{
    QFETCH(QByteArray, conteudo);
    QFETCH(QString, esperado);

    testsupport::TempFolder tmp;
    QFile f(tmp.file(QStringLiteral("X.INI")));
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
    f.close();

    const ArquivoIni ini(f.fileName());
    QVERIFY(ini.existe());
    QCOMPARE(ini.valor(QStringLiteral("tavu"), QStringLiteral("DIRETORIO_SERVIDOR"), QStringLiteral("<none>")),
             esperado);
    // existe is false for a file that is not there.
    QVERIFY(!ArquivoIni(tmp.file(QStringLiteral("Y.INI"))).existe());
}

void TstConfigLocais::pastaDoPrograma()
{
    testsupport::TempFolder a;
    // With nothing set, the program folder is the executable's folder with a trailing '/'.
    QCOMPARE(pastaPrograma(), QCoreApplication::applicationDirPath() + QLatin1Char('/'));
    qputenv("SIOPE_PASTA", a.path().toUtf8());
    // SIOPE_PASTA overrides the default, definirPastaPrograma overrides both, and an empty value
    // falls back to SIOPE_PASTA.
    QCOMPARE(pastaPrograma(), a.path() + QLatin1Char('/'));
    definirPastaPrograma(QStringLiteral("/opt/siope/"));
    QCOMPARE(pastaPrograma(), QStringLiteral("/opt/siope/"));
    definirPastaPrograma({});
    QCOMPARE(pastaPrograma(), a.path() + QLatin1Char('/'));
}

void TstConfigLocais::porUsuario_data()
{
    QTest::addColumn<QString>("terminal");
    QTest::addColumn<QString>("appData");  // "{tmp}" expanded; "-" leaves APPDATA unset
    QTest::addColumn<QString>("esperado"); // "{programa}" or the per-user folder text
    QTest::addColumn<QString>("copia");    // where the private copy must be, or empty

    // TERMINAL_SERVICES=S with APPDATA set moves the settings to a per-user TAVU_8 folder under
    // APPDATA, and TAVU.INI is copied there.
    QTest::newRow("S") << "S" << "{tmp}/dados" << "{tmp}/dados/Vantoker/TAVU_8/"
                       << "{tmp}/dados/Vantoker/TAVU_8/TAVU.INI";
    // Quotes and blanks around S are stripped, quoted or not.
    QTest::newRow("blanks around S") << "\" S \"" << "{tmp}/dados" << "{tmp}/dados/Vantoker/TAVU_8/"
                                     << "{tmp}/dados/Vantoker/TAVU_8/TAVU.INI";
    QTest::newRow("blanks unquoted") << " S " << "{tmp}/dados" << "{tmp}/dados/Vantoker/TAVU_8/"
                                     << "{tmp}/dados/Vantoker/TAVU_8/TAVU.INI";
    // Only upper-case S enables the per-user folder.
    QTest::newRow("lower-case s") << "s" << "{tmp}/dados" << "{programa}" << "";
    QTest::newRow("N") << "N" << "{tmp}/dados" << "{programa}" << "";
    QTest::newRow("missing key") << "" << "{tmp}/dados" << "{programa}" << "";
    // A blank or unset APPDATA falls back to the program folder.
    QTest::newRow("APPDATA blank") << "S" << "   " << "{programa}" << "";
    QTest::newRow("APPDATA unset") << "S" << "-" << "{programa}" << "";
    // A relative APPDATA is joined with backslashes in the returned text, but the copy lands under
    // the current folder.
    QTest::newRow("APPDATA without slash") << "S" << "dados" << "dados\\Vantoker\\TAVU_8\\"
                                           << "{tmp}/dados/Vantoker/TAVU_8/TAVU.INI";
    // APPDATA points below a file, so the per-user folder cannot be made and the program folder is
    // used.
    QTest::newRow("per-user folder cannot be made") << "S" << "{tmp}/programa/TAVU.INI" << "{programa}" << "";
}

void TstConfigLocais::porUsuario()
{
    QFETCH(QString, terminal);
    QFETCH(QString, appData);
    QFETCH(QString, esperado);
    QFETCH(QString, copia);

    InstalacaoTeste inst;
    QStringList linhas{"Ano=2017"};
    if (!terminal.isEmpty())
        linhas << QStringLiteral("TERMINAL_SERVICES=") + terminal;
    inst.escrever(linhas);
    if (appData != QLatin1String("-"))
        qputenv("APPDATA", inst.expandir(appData).toUtf8());
    const QString anterior = QDir::currentPath();
    QDir::setCurrent(inst.tmp()); // a relative APPDATA is relative to here

    const QString pasta = CaminhoIni(QStringLiteral("TAVU.INI"));
    // Restored before comparing, so a failure does not leave the current folder changed.
    QDir::setCurrent(anterior);
    QCOMPARE(pasta, esperado == QLatin1String("{programa}") ? inst.programa() + QLatin1Char('/') : inst.expandir(esperado));
    if (!copia.isEmpty())
        QVERIFY(QFileInfo(inst.expandir(copia)).isFile());
}

void TstConfigLocais::copiaUmaVezSo()
{
    InstalacaoTeste inst;
    // The program's file is named in mixed case and is still found.
    inst.escrever({"TERMINAL_SERVICES=S", "Ano=2017"}, QStringLiteral("Tavu.Ini"));
    qputenv("APPDATA", inst.tmp().toUtf8());
    const QString copia = inst.tmp() + QStringLiteral("/Vantoker/TAVU_8/TAVU.INI");

    // The first read creates the private copy and reads the year from it.
    QCOMPARE(lerConfiguracao().ano, QStringLiteral("2017"));
    QVERIFY(QFileInfo(copia).isFile());

    // Later edits of the program's file are not seen; edits of the copy are.
    inst.escrever({"TERMINAL_SERVICES=S", "Ano=2030"}, QStringLiteral("Tavu.Ini"));
    // The copy already exists, so it is not refreshed from the program's file.
    QCOMPARE(lerConfiguracao().ano, QStringLiteral("2017"));
    inst.escreverEm(copia, {"TERMINAL_SERVICES=S", "Ano=2031"});
    QCOMPARE(lerConfiguracao().ano, QStringLiteral("2031"));

    // A private copy in another case of the name is the user's copy too.
    QVERIFY(QFile::rename(copia, inst.tmp() + QStringLiteral("/Vantoker/TAVU_8/tavu.ini")));
    QCOMPARE(lerConfiguracao().ano, QStringLiteral("2031"));
    // The renamed file is used as it is, and no new upper-case copy is made.
    QVERIFY(!QFileInfo(copia).exists());
}

void TstConfigLocais::ganchoACadaLeitura()
{
    InstalacaoTeste inst;
    inst.escrever({"Ano=2017", "Caminho_Base_Dados=/x/"});
    int vezes = 0;
    // The hook counts each lookup of the settings: one for CaminhoIni and one for the first
    // CaminhoBase. An empty hook is installed before the third call, so vezes ends at 2.
    aoLocalizarConfiguracao([&] { ++vezes; });
    CaminhoIni(QStringLiteral("TAVU.INI"));
    CaminhoBase(QStringLiteral("D"));
    aoLocalizarConfiguracao({});
    CaminhoBase(QStringLiteral("D"));
    QCOMPARE(vezes, 2);
}

QTEST_GUILESS_MAIN(TstConfigLocais)
#include "tst_config_locais.moc"
