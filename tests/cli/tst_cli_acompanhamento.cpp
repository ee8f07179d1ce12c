#include "cli/AcompanhamentoTerminal.h"
#include "platform/ui/ScriptedMessages.h"

#include <QDate>
#include <QtTest>

// The terminal's progress line during a run, as the generation drives it:
// the step's name beside its gauges, a clean line for every box and row,
// and no gauges redrawn by the resets.
class TstAcompanhamento : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void linhaDeProgresso()
    {
        QString texto;
        QTextStream out(&texto);
        AcompanhamentoTerminal a(out, true);
        ui::ScriptedMessages roteiro;
        CaixasTerminal caixas(roteiro, a);

        // Start of a run: resets draw nothing.
        a.limparStatus();
        a.gaugeParte(0, 0);
        a.gaugeTodos(0, 0);
        a.etapa(QString());
        QCOMPARE(texto, QString());

        a.gaugeTodos(0, 6);
        a.etapa(QStringLiteral("Balancete da Receita - Exercicio 2017"));
        a.linhaIniciada(QStringLiteral("Balancete da Receita - Exercicio 2017"));
        a.gaugeParte(0, 4);
        a.gaugeParte(2, 4);
        QVERIFY2(texto.endsWith(QStringLiteral("\r\x1b[2KBalancete da Receita - Exerci… [#####     ]  50% "
                                               "Total [          ]   0%")),
                 qPrintable(texto));
        a.linhaConcluida(4, QDate(2017, 12, 31), 0);
        QVERIFY(texto.endsWith(QStringLiteral("\r\x1b[2K[gerado] Balancete da Receita - Exercicio 2017: "
                                              "4 ocorrência(s), 31/12/2017, 0 erro(s)\n")));

        // The closing box starts on a line of its own, then the final reset
        // (gauges to 0, empty step) draws nothing more.
        a.gaugeTodos(6, 6);
        caixas.inform(QStringLiteral("Arquivos Gerados Com Sucesso!"));
        QCOMPARE(roteiro.boxes().size(), 1);
        QVERIFY(texto.endsWith(QStringLiteral("100%\r\x1b[2K")));
        const qsizetype antes = texto.size();
        a.gaugeParte(0, 0);
        a.gaugeTodos(0, 6);
        a.etapa(QString());
        QCOMPARE(texto.size(), antes);
    }

    // Not a terminal: plain lines, the step's name on its own.
    void semTerminal()
    {
        QString texto;
        QTextStream out(&texto);
        AcompanhamentoTerminal a(out, false);
        a.gaugeTodos(0, 5);
        a.etapa(QStringLiteral("FUNDEB - Exercício 2017 / 2018"));
        a.gaugeParte(3, 7);
        a.gaugeTodos(1, 5);
        a.etapa(QString());
        QCOMPARE(texto, QStringLiteral("... FUNDEB - Exercício 2017 / 2018\nProgresso total: 20%\n"));
    }
};

QTEST_GUILESS_MAIN(TstAcompanhamento)
#include "tst_cli_acompanhamento.moc"
