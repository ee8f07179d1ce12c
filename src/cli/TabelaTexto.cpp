/*
 * Writes report rows for the terminal, either as aligned text or as semicolon-separated CSV.
 * escreverTabela formats every cell first so that each column's width is known, and only then
 * writes the header, the dashes and the rows. The CSV helpers quote fields and sign amounts on
 * their own, apart from the table.
 */
#include "cli/TabelaTexto.h"

#include "generation/Valores.h"

#include <QLocale>

namespace {

bool ehValor(const QString &campo)
{
    // Any field whose name begins with VALOR counts as an amount: it is formatted as money and
    // right-aligned.
    return campo.startsWith(QLatin1String("VALOR"));
}

QString celula(const ds::Table &t, int linha, const QString &campo)
{
    if (!ehValor(campo))
        return t.text(linha, campo).trimmed();
    return geracao::formatarValorImpresso(geracao::centavos(t.value(linha, campo)), QLocale());
}

} // namespace

void escreverTabela(QTextStream &out, const ds::Table &tabela,
                    const QList<geracao::ColunaRelatorio> &colunas, int maximo)
{
    QStringList campos, cabecalhos;
    QList<int> larguras;
    for (const geracao::ColunaRelatorio &c : colunas) {
        campos << c.campo;
        cabecalhos << c.titulo;
        // Widths start at the title's size, so a column is never narrower than its header, even
        // with no rows.
        larguras << int(c.titulo.size());
    }
    QList<QStringList> linhas;
    for (int i = 0; i < tabela.rowCount(); ++i) {
        QStringList linha;
        for (int c = 0; c < campos.size(); ++c) {
            QString texto = celula(tabela, i, campos.at(c));
            if (texto.size() > maximo)
                texto = texto.left(maximo - 1) + QChar(0x2026);
            larguras[c] = std::max(larguras[c], int(texto.size()));
            linha << texto;
        }
        linhas << linha;
    }
    auto escrever = [&](const QStringList &linha) {
        for (int c = 0; c < linha.size(); ++c) {
            // Two spaces go between columns, none before the first.
            out << (c ? QStringLiteral("  ") : QString());
            out << (ehValor(campos.at(c)) ? linha.at(c).rightJustified(larguras[c])
                                         : linha.at(c).leftJustified(larguras[c]));
        }
        out << Qt::endl;
    };
    escrever(cabecalhos);
    QStringList tracos;
    for (int l : larguras)
        tracos << QString(l, QLatin1Char('-'));
    escrever(tracos);
    for (const QStringList &linha : linhas)
        escrever(linha);
}

QString campoCsv(QString texto)
{
    // A field without separator, quote or line break goes out as it is.
    if (!texto.contains(QLatin1Char(';')) && !texto.contains(QLatin1Char('"')) &&
        !texto.contains(QLatin1Char('\n')) && !texto.contains(QLatin1Char('\r')))
        return texto;
    // Inner quotes are doubled: a"b becomes "a""b".
    texto.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + texto + QLatin1Char('"');
}

void escreverLinhaCsv(QTextStream &out, const QStringList &campos)
{
    QStringList l;
    for (const QString &c : campos)
        l.append(campoCsv(c));
    out << l.join(QLatin1Char(';')) << QStringLiteral("\r\n");
}

QString valorCsv(const QVariant &valor, const QString &separador)
{
    const qint64 c = geracao::centavos(valor);
    // The minus is taken from the cents and put before what formatarValor writes, giving
    // "-1234,50" for -123450 cents with ",".
    return (c < 0 ? QStringLiteral("-") : QString()) + geracao::formatarValor(valor, separador);
}
