/*
 * Recognises the sub-function a run stores for the education list call, and turns it into the text
 * the reports show. comGruposExibidos copies a table row by row into one with unlimited GRUPO,
 * NOME_GRUPO and SUBFUNCAO, rewriting those of list rows. comCampos wraps a table in a
 * FonteCalculada: it looks up a field's computation first and otherwise reads the stored table.
 */
#include "reports/SubfuncoesLista.h"

#include "platform/report/TableSource.h"

namespace relatorios {

namespace {

class FonteCalculada : public report::TableSource
{
public:
    FonteCalculada(ds::Table tabela, QHash<QString, Calculo> calculados)
        : TableSource(std::move(tabela)), m_calculados(std::move(calculados))
    {
    }

    // A field named in m_calculados is computed on each read; any other field comes straight from
    // the table. The computation is handed armazenado(), which reads stored fields only. A
    // computed field that replaces a stored one can therefore read the stored value of the same
    // name without calling itself.
    QVariant value(int row, const QString &field) const override
    {
        const auto calculo = m_calculados.constFind(field);
        return calculo == m_calculados.cend() ? TableSource::value(row, field) : (*calculo)(armazenado(), row);
    }

private:
    // The stored fields, for the computations.
    class Armazenado : public report::DataSource
    {
    public:
        explicit Armazenado(const TableSource &fonte) : m_fonte(fonte) {}
        int rowCount() const override { return m_fonte.rowCount(); }
        // The qualified call skips FonteCalculada's override and reads the table as stored.
        QVariant value(int row, const QString &field) const override { return m_fonte.TableSource::value(row, field); }

    private:
        // A borrowed reference; armazenado() builds a fresh Armazenado over this source for each
        // computed read.
        const TableSource &m_fonte;
    };
    Armazenado armazenado() const { return Armazenado(*this); }

    QHash<QString, Calculo> m_calculados;
};

} // namespace

const QStringList &subfuncoesDaLista()
{
    // Built once on first call and returned by reference; nomeDaLista joins the entries in this
    // order.
    static const QStringList lista{
        QStringLiteral("121"), QStringLiteral("122"), QStringLiteral("123"), QStringLiteral("125"),
        QStringLiteral("126"), QStringLiteral("128"), QStringLiteral("131"), QStringLiteral("306"),
        QStringLiteral("331"), QStringLiteral("841"), QStringLiteral("842"), QStringLiteral("843"),
        QStringLiteral("844"), QStringLiteral("846")};
    return lista;
}

bool ehSubfuncaoDaLista(const QString &subfuncaoGravada)
{
    // A sub-function is digits; only the list begins with its quote.
    return subfuncaoGravada.startsWith(QLatin1Char('\''));
}

QString subfuncaoExibida(const QString &subfuncaoGravada)
{
    return ehSubfuncaoDaLista(subfuncaoGravada) ? QStringLiteral("Lista") : subfuncaoGravada;
}

QString nomeDaLista()
{
    // The result is "Subfunções " followed by the fourteen codes, separated by comma and space.
    return QStringLiteral("Subfunções ") + subfuncoesDaLista().join(QStringLiteral(", "));
}

ds::Table comGruposExibidos(const ds::Table &lista)
{
    const QString grupo = QStringLiteral("GRUPO"), nome = QStringLiteral("NOME_GRUPO"),
                  subfuncao = QStringLiteral("SUBFUNCAO");
    // The stored fields are three characters: the shown ones take the names whole.
    QList<ds::FieldDef> campos = lista.fields();
    for (ds::FieldDef &f : campos)
        if (f.name == grupo || f.name == nome || f.name == subfuncao)
            f.size = 0;
    ds::Table exibida(campos, lista.name());
    for (int i = 0; i < lista.rowCount(); ++i) {
        ds::Record r = exibida.append();
        for (const ds::FieldDef &f : campos)
            r.set(f.name, lista.value(i, f.name));
        // Only GRUPO decides the list case. A row whose GRUPO starts with the quote gets GRUPO
        // Lista and the joined list name in NOME_GRUPO; other rows keep the copied values.
        if (ehSubfuncaoDaLista(lista.text(i, grupo))) {
            r.set(grupo, subfuncaoExibida(lista.text(i, grupo)));
            r.set(nome, nomeDaLista());
        }
        // SUBFUNCAO is optional in the input. When present it is rewritten on every row, and it
        // stays unchanged unless it carries the quote.
        if (lista.fieldIndex(subfuncao) >= 0)
            r.set(subfuncao, subfuncaoExibida(lista.text(i, subfuncao)));
        exibida.post(r);
    }
    return exibida;
}

std::shared_ptr<const report::DataSource> comCampos(ds::Table tabela, QHash<QString, Calculo> calculados)
{
    return std::make_shared<FonteCalculada>(std::move(tabela), std::move(calculados));
}

} // namespace relatorios
