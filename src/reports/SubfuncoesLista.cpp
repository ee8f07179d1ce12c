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
        QVariant value(int row, const QString &field) const override { return m_fonte.TableSource::value(row, field); }

    private:
        const TableSource &m_fonte;
    };
    Armazenado armazenado() const { return Armazenado(*this); }

    QHash<QString, Calculo> m_calculados;
};

} // namespace

const QStringList &subfuncoesDaLista()
{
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
    return QStringLiteral("Subfunções ") + subfuncoesDaLista().join(QStringLiteral(", "));
}

std::shared_ptr<const report::DataSource> comCampos(ds::Table tabela, QHash<QString, Calculo> calculados)
{
    return std::make_shared<FonteCalculada>(std::move(tabela), std::move(calculados));
}

} // namespace relatorios
