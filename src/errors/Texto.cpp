#include "errors/Texto.h"

namespace errors::texto {

QString maiusculasAscii(const QString &texto)
{
    QString resultado = texto;
    for (QChar &c : resultado) {
        if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
            c = QChar(c.unicode() - ('a' - 'A'));
    }
    return resultado;
}

int posicao(const QString &trecho, const QString &texto)
{
    return int(texto.indexOf(trecho)) + 1;
}

QString copia(const QString &texto, int inicio, int quantos)
{
    if (quantos < 1)
        return {};
    return texto.mid(qMax(inicio, 1) - 1, quantos);
}

QString ateQuebraDeLinha(const QString &texto, int inicio)
{
    const QString resto = texto.mid(qMax(inicio, 1) - 1);
    const qsizetype quebra = resto.indexOf(QLatin1Char('\n'));
    return quebra < 0 ? resto : resto.left(quebra);
}

} // namespace errors::texto
