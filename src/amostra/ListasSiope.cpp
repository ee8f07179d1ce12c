/*
 * Parses pipe-separated text into a code-list table with five text fields. Each line is trimmed,
 * and blank and "--" lines are skipped. Every other line must split into exactly five parts, and
 * an empty part becomes a null value. The line number in the error is 1-based over all lines,
 * skipped ones included.
 */
#include "amostra/ListasSiope.h"

#include "amostra/InstalacaoAmostra.h"

namespace amostra {

ds::Table listaDeCodigos(const QString &texto, const QString &origem)
{
    const QList<ds::FieldDef> campos = {
        {QStringLiteral("TIPO"), ds::FieldType::Text, 30},
        {QStringLiteral("CODIGO"), ds::FieldType::Text, 30},
        {QStringLiteral("DESCRICAO"), ds::FieldType::Text, 255},
        {QStringLiteral("CHAVE"), ds::FieldType::Text, 30},
        {QStringLiteral("TAG"), ds::FieldType::Text, 30},
    };
    QList<QList<QVariant>> linhas;
    const QStringList textos = texto.split(u'\n');
    for (qsizetype i = 0; i < textos.size(); ++i) {
        const QString linha = textos[i].trimmed();
        if (linha.isEmpty() || linha.startsWith(QLatin1String("--")))
            continue;
        const QStringList partes = linha.split(u'|');
        // A '|' inside a description is not escaped, so it produces a sixth part and throws.
        if (partes.size() != campos.size())
            throw Erro(QStringLiteral("%1, linha %2: esperados 5 campos separados por \"|\"").arg(origem).arg(i + 1));
        QList<QVariant> valores;
        for (const QString &parte : partes)
            valores << (parte.isEmpty() ? QVariant() : QVariant(parte));
        linhas << valores;
    }
    ds::Table tabela;
    tabela.loadRows(campos, linhas);
    return tabela;
}

} // namespace amostra
