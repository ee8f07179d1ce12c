/*
 * Checks the two revenue filter builders, both against literal texts and against a table of
 * prefixes for each state. RETORNA_FILTROCONTAS_RE excludes the prefixes from RECDIS.CODRE with <>
 * joined by AND. RETORNA_FILTROCONTAS_REF keeps them in D.CODRE_REF with = joined by OR. esperado
 * rebuilds the exact text, spacing included, so a table row needs only the state, the prefix
 * length and the prefixes.
 */
#include "data/FiltrosReceita.h"

#include <QtTest>

// The deduction prefixes of every state row, and the exact texts of the
// conditions that the statements of the editor and of the generation use.
class TstFiltrosReceita : public QObject
{
    Q_OBJECT

private:
    // Builds one SUBSTRING comparison per prefix. A single item comes back with a trailing space
    // and no outer parentheses; several are joined and wrapped. Example: RECDIS.CODRE, "<>", 4 and
    // {"9510"} give "(SUBSTRING(RECDIS.CODRE FROM 1 FOR 4) <> '9510') ".
    static QString esperado(const QString &coluna, const QString &comparacao, const QString &juncao,
                            int digitos, const QStringList &prefixos)
    {
        QStringList itens;
        for (const QString &p : prefixos)
            itens << QStringLiteral("(SUBSTRING(%1 FROM 1 FOR %2) %3 '%4')")
                         .arg(coluna).arg(digitos).arg(comparacao, p);
        if (itens.size() == 1)
            return itens.first() + u' ';
        // The joiners carry two spaces (" AND  ", " OR  "), as in the literal texts of
        // exemplos_data.
        return u'(' + itens.join(juncao) + QStringLiteral(") ");
    }

private Q_SLOTS:
    void exemplos_data()
    {
        QTest::addColumn<bool>("deducoes");
        QTest::addColumn<QString>("estado");
        QTest::addColumn<QString>("texto");
        QTest::newRow("RE GO") << false << "GO"
            << "((SUBSTRING(RECDIS.CODRE FROM 1 FOR 2) <> '91') AND  (SUBSTRING(RECDIS.CODRE FROM 1 FOR 2) <> '93') AND  (SUBSTRING(RECDIS.CODRE FROM 1 FOR 2) <> '95') AND  (SUBSTRING(RECDIS.CODRE FROM 1 FOR 2) <> '96')) ";
        QTest::newRow("RE SP") << false << "SP" << "(SUBSTRING(RECDIS.CODRE FROM 1 FOR 4) <> '9510') ";
        QTest::newRow("REF MT") << true << "MT"
            << "((SUBSTRING(D.CODRE_REF FROM 1 FOR 2) = '91') OR  (SUBSTRING(D.CODRE_REF FROM 1 FOR 2) = '93') OR  (SUBSTRING(D.CODRE_REF FROM 1 FOR 2) = '95') OR  (SUBSTRING(D.CODRE_REF FROM 1 FOR 2) = '99')) ";
        QTest::newRow("REF SP") << true << "SP" << "(SUBSTRING(D.CODRE_REF FROM 1 FOR 4) = '9510') ";
        // State codes match only in upper case: "rs" and an empty state get the 4-digit 9510
        // filter, not the RS list.
        QTest::newRow("RE rs") << false << "rs" << "(SUBSTRING(RECDIS.CODRE FROM 1 FOR 4) <> '9510') ";
        QTest::newRow("RE vazio") << false << "" << "(SUBSTRING(RECDIS.CODRE FROM 1 FOR 4) <> '9510') ";
        QTest::newRow("REF vazio") << true << "" << "(SUBSTRING(D.CODRE_REF FROM 1 FOR 4) = '9510') ";
    }
    void exemplos()
    {
        QFETCH(bool, deducoes);
        QFETCH(QString, estado);
        QFETCH(QString, texto);
        QCOMPARE(deducoes ? RETORNA_FILTROCONTAS_REF(estado) : RETORNA_FILTROCONTAS_RE(estado), texto);
    }

    void tabelaDosEstados_data()
    {
        QTest::addColumn<QString>("estado");
        QTest::addColumn<int>("digitos");
        QTest::addColumn<QStringList>("prefixos");
        const QStringList rs{"9110", "9210", "9310", "9510", "9610", "9810", "9910"};
        const QStringList rn{"9110", "9210", "9310", "9510", "9610", "9810"};
        const QStringList mg{"91", "92", "93", "95", "96", "98", "99"};
        QTest::newRow("RS") << "RS" << 4 << rs;
        // RN, RO, PE and SE share one list, which is RS's without 9910.
        for (const char *uf : {"RN", "RO", "PE", "SE"})
            QTest::newRow(uf) << uf << 4 << rn;
        QTest::newRow("MG") << "MG" << 2 << mg;
        QTest::newRow("MS") << "MS" << 2 << mg;
        QTest::newRow("PR") << "PR" << 2 << QStringList{"91", "92", "93", "95", "98", "99"};
        QTest::newRow("BA") << "BA" << 2 << QStringList{"91", "92", "93", "96", "97", "98", "99"};
        QTest::newRow("CE") << "CE" << 4 << QStringList{"9110", "9210", "9310", "9510", "9810", "9910"};
        QTest::newRow("GO") << "GO" << 2 << QStringList{"91", "93", "95", "96"};
        QTest::newRow("MT") << "MT" << 2 << QStringList{"91", "93", "95", "99"};
        QTest::newRow("PA") << "PA" << 2 << QStringList{"91", "92", "93", "95"};
        // Any code outside the table gets the single 4-digit prefix 9510: another state, lower or
        // mixed case, empty, too long, or with a leading space.
        for (const char *uf : {"SP", "rs", "Se", "AC", "", "RSX", " RS"})
            QTest::newRow(qPrintable(QStringLiteral("outro '%1'").arg(QLatin1String(uf))))
                << uf << 4 << QStringList{"9510"};
    }
    void tabelaDosEstados()
    {
        QFETCH(QString, estado);
        QFETCH(int, digitos);
        QFETCH(QStringList, prefixos);
        // Each row checks both builders, so a single prefix list governs both texts.
        QCOMPARE(RETORNA_FILTROCONTAS_RE(estado),
                 esperado(QStringLiteral("RECDIS.CODRE"), QStringLiteral("<>"), QStringLiteral(" AND  "),
                          digitos, prefixos));
        QCOMPARE(RETORNA_FILTROCONTAS_REF(estado),
                 esperado(QStringLiteral("D.CODRE_REF"), QStringLiteral("="), QStringLiteral(" OR  "),
                          digitos, prefixos));
    }
};

QTEST_GUILESS_MAIN(TstFiltrosReceita)
#include "tst_data_filtros_receita.moc"
