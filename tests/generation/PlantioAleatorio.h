#pragma once

#include "platform/firebird/Connection.h"

#include <QDate>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

// Plants, on a sample installation, random expense fichas and postings that
// make the expense sheets depend on details the sample alone never
// exercises: several fichas of one sub-function and code with different
// names, kinds and SIOPE fields (ties), classifications with an empty and a
// NULL SIOPE code, sub-function 365 fichas marked crèche, pre-school or
// both, FUNDEB "FM"/"FO" pairs and "FO" codes alone (with and without the
// prefixes that get no copy), fichas of other companies, extra-budgetary
// fichas and other functions, next-year budget for some of them. The run's
// checks still pass. The same seed plants the same data.
class PlantioAleatorio
{
public:
    explicit PlantioAleatorio(quint32 semente) : m_r(semente) {}

    void plantar(fb::Connection &atual, fb::Connection &seguinte)
    {
        for (fb::Connection *c : {&atual, &seguinte}) {
            // A second name for a code in use, and two classifications
            // without a code. Fichas of the last two carry the elements of a
            // related classification, as the element check reads them.
            c->execute(QStringLiteral(
                "INSERT INTO TABCATEC (CATEC, NOME, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, "
                "CONTA_SIOPE) VALUES ('9.9.91.01.00', 'Material de Consumo - Escolas', '9', '9', '91', "
                "'01', '00', '333903000')"));
            c->execute(QStringLiteral(
                "INSERT INTO TABCATEC (CATEC, NOME, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, "
                "CONTA_SIOPE) VALUES ('9.9.92.02.00', 'Código vazio', '9', '9', '92', '02', '00', '')"));
            c->execute(QStringLiteral(
                "INSERT INTO TABCATEC (CATEC, NOME, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, "
                "CONTA_SIOPE) VALUES ('9.9.93.03.00', 'Código nulo', '9', '9', '93', '03', '00', NULL)"));
        }
        int ficha = 70000;
        for (int i = 0; i < 60; ++i) {
            const Ficha f = sortear(++ficha);
            inserir(atual, f);
            lancamentos(atual, f);
            const int destino = int(m_r.bounded(3));
            if (destino > 0) // next year too, with another appropriation
                inserir(seguinte, sortear(f.ficha, &f));
        }
        for (int i = 0; i < 15; ++i) // next year only
            inserir(seguinte, sortear(++ficha));
    }

    // Makes the accounting database's DESPESA_NIVEL return the amounts of
    // some fichas over two rows, as a procedure may: the appropriation and
    // the commitments on one, the changes, liquidations and payments on the
    // other (the second under a classification with the same code and
    // another name for some), each row leaving NULL what the other carries;
    // and some fichas with no appropriation at all (NULL).
    static void dividirLinhas(fb::Connection &c)
    {
        c.executeImmediate(QStringLiteral(
            "CREATE OR ALTER PROCEDURE DESPESA_NIVEL (DATAINI DATE, DATAFIM DATE) "
            "RETURNS (FICHA INTEGER, CATEC VARCHAR(12), DOTAC NUMERIC(15,2), ALTDO NUMERIC(15,2), "
            "EMPATUAL NUMERIC(15,2), LIQATUAL NUMERIC(15,2), PAGOATUAL NUMERIC(15,2)) AS "
            "DECLARE ALT NUMERIC(15,2); DECLARE LIQ NUMERIC(15,2); DECLARE PAG NUMERIC(15,2); "
            "BEGIN "
            "  FOR SELECT D.FICHA, D.CATEC, IIF(MOD(D.FICHA, 5) = 0, NULL, D.DOTAC), "
            "    COALESCE((SELECT SUM(X.VALOR) FROM DESALT X WHERE X.FICHA = D.FICHA "
            "              AND X.DTALT BETWEEN :DATAINI AND :DATAFIM), 0), "
            "    COALESCE((SELECT SUM(E.VALOR) FROM DESPES E WHERE E.FICHA = D.FICHA "
            "              AND E.DTEMP BETWEEN :DATAINI AND :DATAFIM), 0), "
            "    COALESCE((SELECT SUM(L.VALOR) FROM DESLIQ L WHERE L.FICHA = D.FICHA "
            "              AND L.DTLIQ BETWEEN :DATAINI AND :DATAFIM), 0), "
            "    COALESCE((SELECT SUM(P.VALOR) FROM DESPAG P WHERE P.FICHA = D.FICHA "
            "              AND P.DTPAG BETWEEN :DATAINI AND :DATAFIM), 0) "
            "  FROM DESDIS D ORDER BY D.FICHA "
            "  INTO :FICHA, :CATEC, :DOTAC, :ALT, :EMPATUAL, :LIQ, :PAG "
            "  DO BEGIN "
            "    IF (MOD(FICHA, 2) = 0) THEN BEGIN "
            "      ALTDO = ALT; LIQATUAL = LIQ; PAGOATUAL = PAG; SUSPEND; "
            "    END ELSE BEGIN "
            "      ALTDO = NULL; LIQATUAL = NULL; PAGOATUAL = NULL; SUSPEND; "
            "      IF (MOD(FICHA, 3) = 0 AND CATEC = '3.3.90.30.00') THEN CATEC = '9.9.91.01.00'; "
            "      DOTAC = NULL; EMPATUAL = NULL; ALTDO = ALT; LIQATUAL = LIQ; PAGOATUAL = PAG; SUSPEND; "
            "    END "
            "  END "
            "END"));
    }

private:
    struct Ficha
    {
        int ficha = 0, empresa = 1;
        QString funcao, subfuncao, catec, tipo, extra, fonte, vinculo, siopeId, creche, preEscola;
        qint64 dotac = 0; // cents
    };

    template <class T>
    const T &um(const QList<T> &l)
    {
        return l.at(int(m_r.bounded(int(l.size()))));
    }

    QString nulo(const QString &v) const
    {
        return v.isEmpty() ? QStringLiteral("NULL") : QLatin1Char('\'') + v + QLatin1Char('\'');
    }

    static QString valor(qint64 cents)
    {
        return QString::number(cents / 100) + u'.' + QString::number(cents % 100).rightJustified(2, u'0');
    }

    // A random ficha; `base` keeps its classification for the next year.
    Ficha sortear(int numero, const Ficha *base = nullptr)
    {
        Ficha f;
        f.ficha = numero;
        if (base) {
            f = *base;
        } else {
            f.empresa = 1 + int(m_r.bounded(3));
            f.funcao = m_r.bounded(12) == 0 ? QStringLiteral("10") : QStringLiteral("12");
            f.extra = m_r.bounded(15) == 0 ? QStringLiteral("S") : QStringLiteral("N");
            f.subfuncao = um(QStringList{"361", "361", "361", "365", "365", "365", "362", "366", "367",
                                         "368", "122", "306", "846", "242", "271", "364"});
            f.tipo = um(QStringList{"EI", "EF", "NV", "FM", "FO", "FO", "ED", "QE"});
            f.catec = um(QStringList{"3.3.90.30.00", "9.9.91.01.00", "9.9.92.02.00", "9.9.93.03.00",
                                     "3.1.90.11.00", "3.1.90.04.00", "3.3.90.39.00", "3.3.90.32.00",
                                     "4.4.90.52.00"});
            // Fund code / group, linked group / code; 280 001 is the education salary.
            const QStringList fonte = um(QList<QStringList>{{"01", "001", "220", "001"},
                                                            {"04", "004", "220", "002"},
                                                            {"02", "002", "280", "002"},
                                                            {"05", "005", "280", "001"},
                                                            {"05", "005", "290", "001"},
                                                            {"02", "002", "260", "061"}});
            f.fonte = fonte.at(0) + u'/' + fonte.at(1);
            f.vinculo = fonte.at(2) + u'/' + fonte.at(3);
            const bool relacionadaObrigatoria = f.subfuncao.startsWith(QLatin1String("36"))
                                                && f.subfuncao.toInt() >= 366;
            f.siopeId = relacionadaObrigatoria || m_r.bounded(3) == 0
                            ? um(QStringList{"1", "2", "5", "6", "7", "11", "14", "18", "19", "21"})
                            : QString();
            if (f.subfuncao == QLatin1String("365")) {
                const QStringList marcas = um(QList<QStringList>{{"S", "N"}, {"N", "S"}, {"S", "S"}, {"S", ""}});
                f.creche = marcas.at(0);
                f.preEscola = marcas.at(1);
            }
        }
        f.ficha = numero;
        f.dotac = m_r.bounded(4) == 0 ? 0 : qint64(m_r.bounded(10000000));
        return f;
    }

    void inserir(fb::Connection &c, const Ficha &f)
    {
        const QStringList fonte = f.fonte.split(u'/'), vinculo = f.vinculo.split(u'/');
        // The elements of Material de Consumo for the classifications
        // without a code, so that the element check passes.
        const bool semCodigo = f.catec.startsWith(QLatin1String("9.9.92")) || f.catec.startsWith(QLatin1String("9.9.93"));
        const QString elementos = semCodigo ? QStringLiteral("'3', '3', '90', '30', '00'")
                                            : QStringLiteral("NULL, NULL, NULL, NULL, NULL");
        c.execute(QStringLiteral("INSERT INTO DESDIS (FICHA, EMPRESA, FUNCAO, SUBFUNCAO, PROGRAMA, PROJATIV, "
                                 "CATEC, CATEGORIA, GRUPO, MODALIDADE, ELEMENTO, DESDOBRO, TIPO, EXTRA, DOTAC, "
                                 "FONGRUPO, FONCODIGO, VINGRUPO, VINCODIGO, SIOPE_ID, EDCRECHE, EDPREESCOLA) "
                                 "VALUES (%1, %2, '%3', '%4', '0010', '2010', '%5', %6, '%7', '%8', %9, '%10', "
                                 "'%11', '%12', '%13', %14, %15, %16)")
                      .arg(f.ficha)
                      .arg(f.empresa)
                      .arg(f.funcao, f.subfuncao, f.catec, elementos, f.tipo, f.extra, valor(f.dotac),
                           fonte.at(1), fonte.at(0))
                      .arg(vinculo.at(0), vinculo.at(1), f.siopeId.isEmpty() ? QStringLiteral("NULL") : f.siopeId,
                           nulo(f.creche), nulo(f.preEscola)));
    }

    // Commitments, liquidations, payments and changes on random days of the
    // year, some on the last day of a bimester.
    void lancamentos(fb::Connection &c, const Ficha &f)
    {
        const bool semCodigo = f.catec.startsWith(QLatin1String("9.9.92")) || f.catec.startsWith(QLatin1String("9.9.93"));
        const QString elementos = semCodigo ? QStringLiteral("'3', '3', '90', '30', '00'")
                                            : QStringLiteral("NULL, NULL, NULL, NULL, NULL");
        auto data = [&] {
            if (m_r.bounded(4) == 0)
                return QDate(2017, 2 * (1 + int(m_r.bounded(6))), 1).addMonths(1).addDays(-1);
            return QDate(2017, 1, 1).addDays(int(m_r.bounded(365)));
        };
        auto texto = [](const QDate &d) -> QString { return QStringLiteral("DATE '") + d.toString(Qt::ISODate) + u'\''; };
        const int empenhos = int(m_r.bounded(4));
        for (int e = 0; e < empenhos; ++e) {
            const int empenho = ++m_lancamento;
            const qint64 v = qint64(m_r.bounded(1000000)) + 1;
            c.execute(QStringLiteral("INSERT INTO DESPES (EMPENHO, FICHA, DTEMP, VALOR, CATEGORIA, GRUPO, "
                                     "MODALIDADE, ELEMENTO, DESDOBRO) VALUES (%1, %2, %3, %4, %5)")
                          .arg(empenho)
                          .arg(f.ficha)
                          .arg(texto(data()), valor(v), elementos));
            if (m_r.bounded(2))
                c.execute(QStringLiteral("INSERT INTO DESLIQ (LIQUIDACAO, EMPENHO, FICHA, DTLIQ, VALOR) "
                                         "VALUES (%1, %2, %3, %4, %5)")
                              .arg(++m_lancamento)
                              .arg(empenho)
                              .arg(f.ficha)
                              .arg(texto(data()), valor(v / 2)));
            if (m_r.bounded(2))
                c.execute(QStringLiteral("INSERT INTO DESPAG (PAGAMENTO, EMPENHO, FICHA, DTPAG, VALOR) "
                                         "VALUES (%1, %2, %3, %4, %5)")
                              .arg(++m_lancamento)
                              .arg(empenho)
                              .arg(f.ficha)
                              .arg(texto(data()), valor(v / 3)));
        }
        if (m_r.bounded(3) == 0) {
            const QString sinal = m_r.bounded(2) ? QString() : QStringLiteral("-");
            const QString alteracao = sinal + valor(qint64(m_r.bounded(500000)));
            c.execute(QStringLiteral("INSERT INTO DESALT (ALTERACAO, FICHA, DTALT, VALOR) VALUES (%1, %2, %3, %4)")
                          .arg(++m_lancamento)
                          .arg(f.ficha)
                          .arg(texto(data()), alteracao));
        }
    }

    QRandomGenerator m_r;
    int m_lancamento = 90000000;
};
