/*
 * String helpers for the error translators, with Pascal-style 1-based positions. textoDoMotor
 * turns a multi-line engine error into what the user reads. It drops empty lines, location lines
 * and the number and name line of a user exception. Known English phrases are translated through
 * the Frases table, and the rest is kept.
 */
#include "errors/Texto.h"

#include <QRegularExpression>
#include <QStringList>

namespace errors::texto {

QString maiusculasAscii(const QString &texto)
{
    QString resultado = texto;
    for (QChar &c : resultado) {
        // Subtracts 32 only from a to z, so the length and positions stay the same as in the
        // input.
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    }
    return resultado;
}

int posicao(const QString &trecho, const QString &texto)
{
    // indexOf gives -1 when the piece is missing, so the result is 0; "b" in "abc" gives 2.
    return int(texto.indexOf(trecho)) + 1;
}

QString copia(const QString &texto, int inicio, int quantos)
{
    if (quantos < 1)
        return {};
    // copia("abcdef", 3, 2) gives "cd"; a start of 0 is read as 1, giving "ab".
    return texto.mid(qMax(inicio, 1) - 1, quantos);
}

QString ateQuebraDeLinha(const QString &texto, int inicio)
{
    // A start past the end gives an empty string.
    const QString resto = texto.mid(qMax(inicio, 1) - 1);
    const qsizetype quebra = resto.indexOf(QLatin1Char('\n'));
    return quebra < 0 ? resto : resto.left(quebra);
}

namespace {

struct Frase
{
    const char *ingles; // a regular expression, matched without regard to case
    const char *portugues;
};

// The engine's phrases a refused save can carry, most specific first.
const Frase Frases[] = {
    {"^validation error for column (.*), value (.*)$", "valor não aceito na coluna \\1: \\2"},
    {"^attempt to store duplicate value \\(visible to active transactions\\) in unique index (.*)$",
     "valor repetido no índice único \\1"},
    {"^violation of FOREIGN KEY constraint (.*) on table (.*)$",
     "violação da chave estrangeira \\1 na tabela \\2"},
    {"^violation of PRIMARY or UNIQUE KEY constraint (.*) on table (.*)$",
     "violação da chave primária ou única \\1 na tabela \\2"},
    {"^Problematic key value is (.*)$", "valor da chave: \\1"},
    {"^Foreign key reference target does not exist$", "o registro referido não existe"},
    {"^Foreign key references are present for the record$", "há registros que dependem deste"},
    {"^arithmetic exception, numeric overflow, or string truncation$",
     "número fora do limite ou texto longo demais para a coluna"},
    {"^string right truncation$", "texto longo demais para a coluna"},
    {"^numeric value is out of range$", "número fora do limite"},
    {"^expected length (\\d+), actual (\\d+)$", "tamanho máximo \\1, recebido \\2"},
    {"^update conflicts with concurrent update$", "conflito com uma gravação simultânea"},
    {"^concurrent transaction number is (\\d+)$", "transação simultânea número \\1"},
    {"^lock conflict on no wait transaction$", "registro em uso por outra transação"},
    {"^deadlock$", "conflito de gravação (deadlock)"},
    {"^operation was cancelled$", "operação cancelada"},
    {"^Attempt to execute an unprepared dynamic SQL statement\\.?$", "instrução não preparada"},
    {"^Dynamic SQL Error$", "erro na instrução SQL"},
    {"^SQL error code = (-?\\d+)$", "código do erro SQL: \\1"},
    {"^Column unknown$", "coluna desconhecida"},
    {"^Table unknown$", "tabela desconhecida"},
    {"^(.*) must have a value$", "\\1 precisa de um valor"},
};

bool localDoMotor(const QString &linha)
{
    // Matches "At trigger ...", "At procedure ..." and similar lines, or any line ending in "line:
    // N, col: N".
    static const QRegularExpression local(
        QStringLiteral("^At (trigger|procedure|function|block|package)\\b|\\bline: \\d+, col: \\d+$"),
        QRegularExpression::CaseInsensitiveOption);
    return local.match(linha).hasMatch();
}

} // namespace

QString textoDoMotor(const QString &mensagem)
{
    QString unico = mensagem;
    // CRLF is turned into LF first, so that the lone-CR pass does not split a CRLF into two line
    // breaks.
    unico.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList saida;
    static const QRegularExpression excecao(QStringLiteral("^exception \\d+$"),
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression identificador(QStringLiteral("^[A-Za-z_][A-Za-z0-9_$]*$"));
    bool aposExcecao = false;
    for (QString linha : unico.split(QLatin1Char('\n'))) {
        // The engine starts its continuation lines with "-", so one leading dash is dropped.
        if (linha.startsWith(QLatin1Char('-')))
            linha.remove(0, 1);
        linha = linha.trimmed();
        if (linha.isEmpty() || localDoMotor(linha))
            continue;
        // "exception 1" and the exception's name: what the trigger says follows.
        if (excecao.match(linha).hasMatch()) {
            aposExcecao = true;
            continue;
        }
        // Only an identifier right after "exception N" is taken as the exception's name; any other
        // line resets the state and is kept.
        if (aposExcecao && identificador.match(linha).hasMatch()) {
            aposExcecao = false;
            continue;
        }
        aposExcecao = false;
        for (const Frase &f : Frases) {
            // The regex is built again for every line and every phrase.
            const QRegularExpression re(QString::fromUtf8(f.ingles), QRegularExpression::CaseInsensitiveOption);
            if (const QRegularExpressionMatch m = re.match(linha); m.hasMatch()) {
                QString traduzida = QString::fromUtf8(f.portugues);
                // Goes from the highest group down, so that "\1" is not found inside "\10" and
                // above; "validation error for column X, value 5" becomes "valor não aceito na
                // coluna X: 5".
                for (int i = m.lastCapturedIndex(); i >= 1; --i)
                    traduzida.replace(QLatin1Char('\\') + QString::number(i), m.captured(i));
                // A line that no phrase matches is kept unchanged.
                linha = traduzida;
                break;
            }
        }
        saida << linha;
    }
    return saida.join(QLatin1Char('\n'));
}

} // namespace errors::texto
