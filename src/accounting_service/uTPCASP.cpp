/*
 * Implements the chart-of-accounts service for one state and fiscal year. The constructor runs its
 * statements through the injected data access object only so that a failing one stops creation; it
 * discards the answers. FiltroRecursoProprio builds the own-resource SQL condition from the state
 * code alone. GO gets a composite rule, the other listed states look up a suffix in a static
 * table, and any other state gets an empty string.
 */
#include "accounting_service/uTPCASP.h"

#include <QStringList>

TPCASP::TPCASP(const QString &Estado, const QString &Exercicio,
               std::shared_ptr<IPCASPDataAccess> DataAccess)
    : FEstado(Estado), FExercicio(Exercicio), FDataAccess(std::move(DataAccess))
{
    // The answers feed chart lookups this module never asks; what counts is
    // that the statements run, so a missing table or column fails here.
    FDataAccess->ConsultaPrincipal(QStringLiteral("select pcasp from cadcli"), {});
    // Only for MG is the cgc column of cadcli also read.
    if (FEstado == QLatin1String("MG"))
        FDataAccess->ConsultaPrincipal(QStringLiteral("select cgc from cadcli"), {});
    FDataAccess->ConsultaPCASP(
        QStringLiteral("select UTILIZA_RECEITA_PADRAO,UTILIZA_DESPESA_PADRAO,UTILIZA_PLANO_PADRAO "
                       "from ESTADOS_PCASP where uf = :UF"),
        {{QStringLiteral("UF"), FEstado}});
}

namespace {

struct RegraRecursoProprio
{
    QStringList estados;
    // For alias D and state BA the result is " ( CAST(D.FONCODIGO AS INTEGER) IN (0,01) ) ".
    const char *sufixo; // after " ( CAST(" + alias
};

const QList<RegraRecursoProprio> &regras()
{
    // This function-local static is built once, on the first call. The lookup loop returns at the
    // first row that names the state.
    static const QList<RegraRecursoProprio> tabela = {
        {{"BA"}, ".FONCODIGO AS INTEGER) IN (0,01) ) "},
        {{"CE"}, ".FONCODIGO AS INTEGER) IN (1) ) "},
        {{"MT", "MS"}, ".FONCODIGO AS INTEGER) IN (0,1) ) "},
        {{"PA"}, ".FONGRUPO AS INTEGER) IN (1,3) ) "},
        {{"PI", "RR"}, ".FONGRUPO AS INTEGER) IN (1,901) ) "},
        {{"SP"}, ".FONGRUPO AS INTEGER) IN (1,4,91,94) ) "},
        {{"RS"}, ".FONCODIGO AS INTEGER) IN (0001,0020) ) "},
        {{"MG"}, ".VINGRUPO AS INTEGER) IN (000,001) ) "},
        {{"AM"}, ".FONCODIGO AS INTEGER) IN (010) ) "},
        {{"AP", "MA", "RO"}, ".FONCODIGO AS INTEGER) IN (00,01) ) "},
        {{"RN"}, ".FONCODIGO AS INTEGER) IN (00,000) ) "},
        {{"PB"}, ".FONCODIGO AS INTEGER) IN (00,001,111) ) "},
        {{"RJ"}, ".FONCODIGO AS INTEGER) IN (0,00,11) ) "},
        {{"TO"}, ".FONCODIGO AS INTEGER) IN (00) ) "},
    };
    return tabela;
}

} // namespace

QString TPCASP::FiltroRecursoProprio(const QString &alias) const
{
    // GO is handled separately because its condition ORs two casts and also compares VINGRUPO as
    // text, which a single suffix cannot express.
    if (FEstado == QLatin1String("GO")) {
        return QStringLiteral(" ((CAST(") + alias
               + QStringLiteral(".FONCODIGO AS INTEGER) IN (0,5,16,17,89)) OR ")
               + QStringLiteral(" (CAST(") + alias
               + QStringLiteral(".FONCODIGO AS INTEGER) IN (90,91,92,93) AND ") + alias
               + QStringLiteral(".VINGRUPO IN ('024','028','032'))) ");
    }
    for (const RegraRecursoProprio &regra : regras()) {
        // The match is exact and case-sensitive: "sp" finds no rule and yields the empty string.
        if (regra.estados.contains(FEstado, Qt::CaseSensitive))
            return QStringLiteral(" ( CAST(") + alias + QLatin1String(regra.sufixo);
    }
    return {};
}
