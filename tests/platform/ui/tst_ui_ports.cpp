/*
 * Tests the UI ports. Scripted messages answer from a queue, then with the default button. Console
 * messages answer from an optional preset and write what they show to a C stream. endProgram
 * throws ProgramEnd. Scripted windows record each window opened and pass it to a user callback.
 * saveFileName reaches scripted dialogs through installPorts, and the save test restores the
 * previous ports afterwards.
 */
#include "platform/ui/ConsoleMessages.h"
#include "platform/ui/ScriptedFiles.h"
#include "platform/ui/ScriptedMessages.h"
#include "platform/ui/ScriptedWindows.h"

#include <QTemporaryDir>

#include <QtTest>

#include <cstdio>
#include <optional>

using namespace ui;

// Registers std::optional<bool> with the meta-type system, so the console test can use it as a
// QTest data column.
Q_DECLARE_METATYPE(std::optional<bool>)

class TstUiPorts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void scriptedAnswersInOrderThenDefault();
    void helpersBuildTheBoxes();
    void consoleAnswers_data();
    void consoleAnswers();
    void consolePrintsLines();
    void endProgramThrows();
    void scriptedWindowsRunTheUser();
    void saveChoiceGetsExtensionAndAsksBeforeReplacing_data();
    void saveChoiceGetsExtensionAndAsksBeforeReplacing();
};

void TstUiPorts::scriptedAnswersInOrderThenDefault()
{
    ScriptedMessages m;
    // Queued answers are used in call order, whatever the default. So "a?" gets No (false) and
    // "b?" gets Yes (true), even though its default is No.
    m.answer({Button::No, Button::Yes});
    QCOMPARE(m.askYesNo(QStringLiteral("a?"), QStringLiteral(" Aviso")), false);
    QCOMPARE(m.askYesNo(QStringLiteral("b?"), QStringLiteral(" Aviso"), Button::No), true);
    // Script exhausted: the default button answers.
    QCOMPARE(m.askYesNo(QStringLiteral("c?"), QStringLiteral(" Aviso"), Button::No), false);
    // With no default given, the default is Yes: the script is empty here, and the answer is true.
    QCOMPARE(m.askYesNo(QStringLiteral("d?"), QStringLiteral(" Aviso")), true);
    QCOMPARE(m.texts(), QStringList({"a?", "b?", "c?", "d?"}));
    QCOMPARE(m.pendingAnswers(), 0);
}

void TstUiPorts::helpersBuildTheBoxes()
{
    ScriptedMessages m;
    m.inform(QStringLiteral("i"));
    m.warn(QStringLiteral("w"));
    m.error(QStringLiteral("e"), QStringLiteral("Erro na Base de Dados"));
    m.askYesNo(QStringLiteral("q"), QStringLiteral(" Aviso"), Button::No);

    // boxes() records every box in call order, including those from the inform, warn and error
    // helpers. Helpers given no caption use "Atenção".
    const QList<MessageBox> &b = m.boxes();
    QCOMPARE(b.size(), 4);
    QCOMPARE(b[0].caption, QStringLiteral("Atenção"));
    QCOMPARE(b[0].icon, Icon::Information);
    QCOMPARE(b[0].buttons, QList<Button>{Button::Ok});
    QCOMPARE(b[1].caption, QStringLiteral("Atenção"));
    QCOMPARE(b[1].icon, Icon::Warning);
    QCOMPARE(b[2].caption, QStringLiteral("Erro na Base de Dados"));
    QCOMPARE(b[2].icon, Icon::Error);
    QCOMPARE(b[3].icon, Icon::Question);
    QCOMPARE(b[3].buttons, QList<Button>({Button::Yes, Button::No}));
    QCOMPARE(b[3].defaultButton, Button::No);
}

void TstUiPorts::consoleAnswers_data()
{
    QTest::addColumn<std::optional<bool>>("preset");
    QTest::addColumn<QList<Button>>("buttons");
    QTest::addColumn<Button>("defaultButton");
    QTest::addColumn<Button>("expected");

    const QList<Button> yesNo{Button::Yes, Button::No};
    const QList<Button> ok{Button::Ok};
    // A preset overrides the default only on a Yes/No box. An Ok-only notice still returns Ok
    // under --nao.
    QTest::newRow("no preset: default yes") << std::optional<bool>() << yesNo << Button::Yes << Button::Yes;
    QTest::newRow("no preset: default no") << std::optional<bool>() << yesNo << Button::No << Button::No;
    QTest::newRow("--sim over default no") << std::optional<bool>(true) << yesNo << Button::No << Button::Yes;
    QTest::newRow("--nao over default yes") << std::optional<bool>(false) << yesNo << Button::Yes << Button::No;
    QTest::newRow("notice ignores --nao") << std::optional<bool>(false) << ok << Button::Ok << Button::Ok;
}

void TstUiPorts::consoleAnswers()
{
    QFETCH(std::optional<bool>, preset);
    QFETCH(QList<Button>, buttons);
    QFETCH(Button, defaultButton);
    QFETCH(Button, expected);

    // A temporary file takes the console output, so nothing is printed to the terminal. It is
    // closed once the answer is checked.
    std::FILE *out = std::tmpfile();
    QVERIFY(out);
    ConsoleMessages m(preset, out);
    QCOMPARE(m.show({QStringLiteral("Atenção"), QStringLiteral("?"), Icon::Question, buttons, defaultButton}),
             expected);
    std::fclose(out);
}

void TstUiPorts::consolePrintsLines()
{
    std::FILE *out = std::tmpfile();
    QVERIFY(out);
    // A preset of true makes the question below answer Yes, which the console prints as "> Sim".
    ConsoleMessages m(true, out);
    m.warn(QStringLiteral("um\r\ndois\rtrês\nquatro"));
    QVERIFY(m.askYesNo(QStringLiteral("Continua?"), QStringLiteral(" Aviso"), Button::No));

    std::rewind(out);
    QByteArray written;
    char buf[256];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, out)) > 0)
        written.append(buf, qsizetype(n));
    std::fclose(out);
    // \r\n, a lone \r and \n each end one line. The question prints its caption " Aviso", leading
    // blank kept, before its text and the chosen answer.
    QCOMPARE(QString::fromUtf8(written),
             QStringLiteral("Atenção\num\ndois\ntrês\nquatro\n Aviso\nContinua?\n> Sim\n"));
}

void TstUiPorts::endProgramThrows()
{
    try {
        // endProgram must never return; the exit status travels in the exception.
        endProgram(3);
        QFAIL("endProgram returned");
    } catch (const ProgramEnd &e) {
        QCOMPARE(e.status(), 3);
    }
}

// A name typed without an extension gets the filter's (a PDF saved as
// "relatorio" is no PDF to the system); an existing file is replaced only
// after a "Sim" to a Portuguese question naming it.
void TstUiPorts::saveChoiceGetsExtensionAndAsksBeforeReplacing_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("filter");
    QTest::addColumn<QList<Button>>("answers");
    QTest::addColumn<QString>("chosen"); // empty: cancelled
    QTest::addColumn<bool>("asked");
    QTest::newRow("sem extensão") << "novo" << "Arquivo PDF|*.pdf" << QList<Button>{} << "novo.pdf" << false;
    QTest::newRow("com extensão") << "novo.PDF" << "Arquivo PDF|*.pdf" << QList<Button>{} << "novo.PDF" << false;
    QTest::newRow("filtro sem extensão") << "novo" << "Todos|*.*" << QList<Button>{} << "novo" << false;
    QTest::newRow("existente, Sim") << "existe" << "Arquivo PDF|*.pdf" << QList<Button>{Button::Yes} << "existe.pdf"
                                    << true;
    QTest::newRow("existente, Não") << "existe.pdf" << "Arquivo PDF|*.pdf" << QList<Button>{Button::No} << ""
                                    << true;
    QTest::newRow("cancelado") << "" << "Arquivo PDF|*.pdf" << QList<Button>{} << "" << false;
}

void TstUiPorts::saveChoiceGetsExtensionAndAsksBeforeReplacing()
{
    QFETCH(QString, typed);
    QFETCH(QString, filter);
    QFETCH(QList<Button>, answers);
    QFETCH(QString, chosen);
    QFETCH(bool, asked);
    QTemporaryDir dir;
    // An empty existe.pdf is created, so that the "existente" rows meet the replace question.
    QFile existing(dir.filePath(QStringLiteral("existe.pdf")));
    QVERIFY(existing.open(QIODevice::WriteOnly));
    existing.close();
    ScriptedMessages m;
    for (Button b : answers)
        m.answer(b);
    ScriptedFiles f;
    // An empty typed name means a cancelled dialog: the scripted dialog then returns a null
    // QString.
    f.answer(typed.isEmpty() ? QString() : dir.filePath(typed));
    const Ports before = ports();
    // Only the message and file slots are filled, so the call uses the scripted box and dialog.
    installPorts({&m, nullptr, nullptr, &f});
    const QString result = saveFileName(QStringLiteral("Salvar"), filter);
    // The previous ports go back before any comparison, so a failing check cannot leave the
    // scripted ports installed for later tests.
    installPorts(before);
    QCOMPARE(result, chosen.isEmpty() ? QString() : dir.filePath(chosen));
    QCOMPARE(m.boxes().size(), asked ? 1 : 0);
    if (asked) {
        // The question names the full path, with the extension already added, and breaks its lines
        // with \r.
        QCOMPARE(m.last().text, QStringLiteral("O arquivo \"") + dir.filePath(QStringLiteral("existe.pdf"))
                                    + QStringLiteral("\" já existe.\rDeseja substituí-lo?"));
        QCOMPARE(m.last().defaultButton, Button::No);
    }
}

void TstUiPorts::scriptedWindowsRunTheUser()
{
    ScriptedWindows w;
    int fixed = 0;
    // The callback runs on each openModal but counts only Vinculo, so two openings give fixed ==
    // 1.
    w.setUser([&](FixWindow f) { fixed += f == FixWindow::Vinculo; });
    // The current messages and wait ports are kept; only the windows port is replaced.
    installPorts({ports().messages, &w, ports().wait});
    ports().windows->openModal(FixWindow::Vinculo);
    ports().windows->openModal(FixWindow::Recursos);
    QCOMPARE(w.opened(), QList<FixWindow>({FixWindow::Vinculo, FixWindow::Recursos}));
    QCOMPARE(fixed, 1);
}

QTEST_GUILESS_MAIN(TstUiPorts)
#include "tst_ui_ports.moc"
