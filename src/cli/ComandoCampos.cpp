/*
 * Serves the "campos" command, which works on the table of education expense fichas and the SIOPE
 * field each one goes to. comandoCampos checks the option combination, installs a console message
 * port and opens RelacionaSiope over a Tdm. It then dispatches to one of three paths: listar for
 * all fichas, linhaDaFicha plus listarPossiveis for the fields a single ficha accepts, or definir
 * to set or clear that ficha's field. Every path reads or changes r.cdsRelaciona(); definir's
 * change reaches the database only through salvar, which runs only with --gravar.
 */
#include "cli/Comandos.h"
#include "cli/OpcoesComando.h"
#include "cli/RelatoErros.h"
#include "cli/TabelaTexto.h"

#include "data/BaseDados.h"
#include "platform/ui/ConsoleMessages.h"
#include "platform/ui/Ports.h"
#include "relationships/GruposSiope.h"
#include "relationships/RelacionaSiope.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace {

// Exit statuses; every refusal and failure ends with 1.
enum Saida { Ok = 0, Falhou = 1 };

const QString FICHA = QStringLiteral("FICHA");
const QString SIOPE_ID = QStringLiteral("SIOPE_ID");

// "14 - Despesas com FUNDEB / Educação de Jovens e Adultos (366)", or "nenhum".
QString descreverCampo(const ds::Table &t, int linha)
{
    // A null SIOPE_ID is a ficha with no field. Otherwise id, group name, field description and
    // SIOPE subfunction are joined as in the example above.
    if (!t.value(linha, SIOPE_ID).isValid())
        return QStringLiteral("nenhum (vai para o campo principal da área)");
    return t.text(linha, SIOPE_ID) + QStringLiteral(" - ") + t.text(linha, QStringLiteral("NOMEGRUPO"))
           + QStringLiteral(" / ") + t.text(linha, QStringLiteral("DESCRICAOSIOPE")) + QStringLiteral(" (")
           + t.text(linha, QStringLiteral("SUBFUNCAOSIOPE")) + QLatin1Char(')');
}

// With semCampo, the filter is set on r's own table, so only rows whose SIOPE_ID is null are
// printed; the last line printed is r.status().
int listar(relacionamentos::RelacionaSiope &r, bool semCampo, QTextStream &out)
{
    ds::Table &t = r.cdsRelaciona();
    if (semCampo)
        t.setFilter([](const ds::RowRef &linha) { return !linha.value(SIOPE_ID).isValid(); });
    escreverTabela(out, t,
                   {{FICHA, QStringLiteral("FICHA")},
                    {QStringLiteral("SUBFUNCAO"), QStringLiteral("SUBFUNÇÃO")},
                    {QStringLiteral("TIPO"), QStringLiteral("TIPO")},
                    {QStringLiteral("EDCRECHE"), QStringLiteral("CRECHE")},
                    {QStringLiteral("CATEC"), QStringLiteral("CÓDIGO")},
                    {QStringLiteral("NOME"), QStringLiteral("DESCRIÇÃO")},
                    {SIOPE_ID, QStringLiteral("CAMPO SIOPE")},
                    {QStringLiteral("NOMEGRUPO"), QStringLiteral("GRUPO")},
                    {QStringLiteral("DESCRICAOSIOPE"), QStringLiteral("DESCRIÇÃO DO CAMPO")},
                    {QStringLiteral("SUBFUNCAOSIOPE"), QStringLiteral("SUBFUNÇÃO SIOPE")}});
    out << r.status() << Qt::endl;
    return Ok;
}

// The ficha's row; nothing, after saying so, when it is not listed.
std::optional<int> linhaDaFicha(relacionamentos::RelacionaSiope &r, int ficha, QTextStream &err)
{
    // find gives a negative row when no row has this FICHA, e.g. a ficha outside function 12; the
    // caller then ends with Falhou.
    const int linha = r.cdsRelaciona().find(FICHA, ficha);
    if (linha < 0) {
        err << QStringLiteral("A ficha %1 não está entre as fichas de educação do exercício (função 12, "
                              "orçamentária, com dotação no ano).")
                   .arg(ficha)
            << Qt::endl;
        return std::nullopt;
    }
    return linha;
}

// The fields the picker offers the ficha, as --campo accepts them.
int listarPossiveis(relacionamentos::RelacionaSiope &r, int linha, QTextStream &out)
{
    // Prints the ficha's current field first. Each row of camposPossiveis is then copied into a
    // fresh table: the text columns are trimmed, and the numeric GRUPO is replaced by its label
    // from rotuloGrupo.
    const ds::Table &t = r.cdsRelaciona();
    out << QStringLiteral("Ficha %1 (subfunção %2, tipo %3): campo atual: ")
               .arg(t.text(linha, FICHA), t.text(linha, QStringLiteral("SUBFUNCAO")).trimmed(),
                    t.text(linha, QStringLiteral("TIPO")).trimmed())
        << descreverCampo(t, linha) << Qt::endl;
    const fb::ResultSet campos = r.camposPossiveis(linha);
    ds::Table lista({{SIOPE_ID}, {QStringLiteral("GRUPO")}, {QStringLiteral("DESCRICAO")},
                     {QStringLiteral("SUBFUNCAO")}, {QStringLiteral("CRECHE_PREESCOLA")}});
    for (int i = 0; i < campos.size(); ++i) {
        QVariantMap v;
        for (const QString &c : {SIOPE_ID, QStringLiteral("DESCRICAO"), QStringLiteral("SUBFUNCAO"),
                                 QStringLiteral("CRECHE_PREESCOLA")})
            v.insert(c, campos.value(i, c).toString().trimmed());
        // The group number becomes its readable label, so the column shows a name rather than the
        // code.
        v.insert(QStringLiteral("GRUPO"),
                 relacionamentos::rotuloGrupo(campos.value(i, QStringLiteral("GRUPO")).toInt()));
        lista.appendRow(v);
    }
    out << QStringLiteral("Campos que a lista do SIOPE oferece a esta ficha (use um deles em --campo):")
        << Qt::endl;
    escreverTabela(out, lista,
                   {{SIOPE_ID, QStringLiteral("CAMPO")},
                    {QStringLiteral("GRUPO"), QStringLiteral("GRUPO")},
                    {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRIÇÃO")},
                    {QStringLiteral("SUBFUNCAO"), QStringLiteral("SUBFUNÇÃO SIOPE")},
                    {QStringLiteral("CRECHE_PREESCOLA"), QStringLiteral("CRECHE(C) ou PRE-ESCOLA(P)")}});
    return Ok;
}

// --campo ID, or --limpar (campo nothing), on the ficha's row.
int definir(relacionamentos::RelacionaSiope &r, int ficha, std::optional<qint64> campo, bool gravar,
            QTextStream &out, QTextStream &err)
{
    ds::Table &t = r.cdsRelaciona();
    const std::optional<int> linha = linhaDaFicha(r, ficha, err);
    if (!linha)
        return Falhou;
    // The row's id is kept so that, after the change, position(id) finds the row again instead of
    // relying on the old index.
    const int id = t.rowId(*linha);
    out << QStringLiteral("Ficha %1: campo atual: ").arg(ficha) << descreverCampo(t, *linha) << Qt::endl;
    if (campo) {
        const QString motivo = r.motivoCampo(*linha, *campo);
        // A non-empty reason refuses the field without calling definirCampo, thanks to
        // short-circuiting. A false from definirCampo also refuses it; in both cases the table is
        // left as it was and 1 is returned.
        if (!motivo.isEmpty() || !r.definirCampo(*linha, *campo)) {
            err << motivo << QStringLiteral(" Nada foi alterado; \"siope-gerador campos --ficha ")
                << ficha << QStringLiteral("\" lista os campos que ela aceita.") << Qt::endl;
            return Falhou;
        }
    } else {
        // Reached only with --limpar, because comandoCampos passes nullopt for campo in that case.
        r.limparCampo(*linha);
    }
    out << QStringLiteral("Ficha %1: novo campo:   ").arg(ficha) << descreverCampo(t, t.position(id)) << Qt::endl;
    // Without --gravar the change stays in the in-memory table only, so the run shows the before
    // and after lines and nothing persists.
    if (!gravar) {
        out << QStringLiteral("Nada foi gravado (use --gravar para gravar).") << Qt::endl;
        return Ok;
    }
    // The exit status follows salvar: 0 when the write succeeded, 1 otherwise.
    return r.salvar() ? Ok : Falhou;
}

} // namespace

int comandoCampos(const QStringList &argumentos)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Lista as fichas de despesa da educação com o seu campo do SIOPE, ou muda o campo de uma ficha "
        "(o mesmo que a janela \"Relacionamento dos Campos da Despesa no SIOPE\")."));
    p.addOptions({
        {QStringLiteral("sem-campo"), QStringLiteral("Lista só as fichas sem campo do SIOPE.")},
        {QStringLiteral("ficha"),
         QStringLiteral("A ficha cujo campo muda; sozinha, lista os campos que ela aceita."),
         QStringLiteral("N")},
        {QStringLiteral("campo"),
         QStringLiteral("O novo campo da ficha (SIOPE_ID), um dos que a lista oferece a ela."),
         QStringLiteral("ID")},
        {QStringLiteral("limpar"), QStringLiteral("Limpa o campo da ficha (\"Limpar Campo\").")},
        {QStringLiteral("gravar"), QStringLiteral("Grava a mudança; sem esta opção nada é gravado.")},
    });
    if (const std::optional<int> fim = lerOpcoes(p, QStringLiteral("campos"), argumentos))
        return *fim;

    QTextStream out(stdout);
    QTextStream err(stderr);
    // "mudar" covers both ways of changing a field: --campo or --limpar.
    const bool temFicha = p.isSet(QStringLiteral("ficha"));
    const bool limpar = p.isSet(QStringLiteral("limpar"));
    const bool mudar = p.isSet(QStringLiteral("campo")) || limpar;
    bool fichaOk = false, campoOk = false;
    const int ficha = p.value(QStringLiteral("ficha")).toInt(&fichaOk);
    const qint64 campo = p.value(QStringLiteral("campo")).toLongLong(&campoOk);
    // Refused cases: --ficha not an integer; --campo or --limpar without --ficha; --campo not a
    // number; --campo together with --limpar. For example, "--ficha 7 --limpar" passes, but
    // "--campo 12" alone is refused.
    if ((temFicha && !fichaOk) || (mudar && !temFicha) ||
        (p.isSet(QStringLiteral("campo")) && (!campoOk || limpar))) {
        err << QStringLiteral("Informe --ficha N (lista os campos que ela aceita) e --campo ID (um "
                              "número) ou --limpar para mudar o campo de uma ficha.")
            << Qt::endl;
        return Falhou;
    }
    // --gravar only makes sense when a change is asked for; on its own it is refused rather than
    // ignored.
    if (!mudar && p.isSet(QStringLiteral("gravar"))) {
        err << QStringLiteral("--gravar vale só com --ficha e --campo ou --limpar.") << Qt::endl;
        return Falhou;
    }

    ui::ConsoleMessages mensagens;
    // Only the message port is installed; the other two ports are left null.
    ui::installPorts({&mensagens, nullptr, nullptr});
    return executarComRelato([&]() -> int {
        Tdm dm;
        relacionamentos::RelacionaSiope r(dm);
        r.abrir(false);
        // No --ficha lists every ficha, or only those without a field with --sem-campo.
        if (!temFicha)
            return listar(r, p.isSet(QStringLiteral("sem-campo")), out);
        // --ficha alone lists the fields the ficha accepts; an unknown ficha ends with 1 after
        // linhaDaFicha's message.
        if (!mudar) {
            const std::optional<int> linha = linhaDaFicha(r, ficha, err);
            return linha ? listarPossiveis(r, *linha, out) : Falhou;
        }
        // --limpar passes no field, which makes definir clear the ficha's field instead of setting
        // one.
        return definir(r, ficha, limpar ? std::nullopt : std::optional<qint64>(campo),
                       p.isSet(QStringLiteral("gravar")), out, err);
    });
}
