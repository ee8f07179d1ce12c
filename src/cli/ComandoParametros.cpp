// "parametros": the generation parameters of the desktop's "Parâmetros"
// menu, shown and stored from a terminal with the same logic as the
// dialogs.
#include "cli/Comandos.h"
#include "cli/RelatoErros.h"
#include "cli/TabelaTexto.h"

#include "data/BaseDados.h"
#include "generation/FichasEmDobro.h"
#include "parameters/EducacaoInfantil.h"
#include "config/Locais.h"
#include "parameters/Estados.h"
#include "parameters/RecursosProprios.h"
#include "parameters/Vinculos.h"
#include "platform/ui/ConsoleMessages.h"
#include "platform/ui/Ports.h"

#include <QTextStream>
#include <optional>

namespace {

// Printed for -h or --help, and after the error text when the options cannot be read.
const char *const USO_PARAMETROS =
    "Uso: siope-gerador parametros [opções]\n"
    "\n"
    "Sem opções, mostra os parâmetros da geração guardados na base do exercício:\n"
    "os grupos de vínculos dos recursos vinculados, as fontes de recursos próprios\n"
    "e as fichas de educação infantil (função 365) ainda sem classificação, do\n"
    "exercício e do seguinte (quando a base dele existe).\n"
    "\n"
    "  --listar                    mostra também o que pode ser escolhido: as fontes\n"
    "                              das fichas da educação com nome e marca atual e os\n"
    "                              grupos de vínculos das fichas de receita com nome\n"
    "  --vinculos 220,230          grava os grupos de vínculos dos recursos vinculados\n"
    "  --limpar-vinculos           apaga a escolha dos grupos de vínculos\n"
    "  --recursos-proprios 01,02   marca estas fontes como recursos próprios e as\n"
    "                              demais fontes das fichas da educação como vinculadas\n"
    "  --creche FICHA...           marca as fichas como creche\n"
    "  --pre-escola FICHA...       marca as fichas como pré-escola\n"
    "  --exercicio atual|seguinte  a base das fichas de --creche e --pre-escola: a do\n"
    "                              exercício (padrão) ou a do seguinte, cujo orçamento\n"
    "                              o 6º bimestre informa\n"
    "\n"
    "Um grupo, fonte ou ficha que não existe é recusado e nada é gravado.\n"
    "Uma fonte marcada como recurso próprio cujas fichas estão num grupo de vínculo\n"
    "escolhido é somada duas vezes pela geração: o comando avisa.\n";

using parametros::EducacaoInfantil;

// The next year as text, from dm.ANO plus one; a non-numeric ANO gives 0 from toInt, hence "1".
QString anoSeguinte(const Tdm &dm)
{
    return QString::number(dm.ANO.toInt() + 1);
}

// The parsed command line. The optional lists tell "option not given" apart from a given list,
// which matters for --vinculos and --recursos-proprios.
struct Pedido
{
    std::optional<QStringList> vinculos;
    bool limparVinculos = false;
    std::optional<QStringList> recursos;
    QStringList creche;
    QStringList preEscola;
    bool anoSeguinte = false; // --exercicio seguinte
    bool listar = false;

    // listar and anoSeguinte do not count, so "--listar" alone only shows and stores nothing.
    bool vazio() const
    {
        return !vinculos && !limparVinculos && !recursos && creche.isEmpty() && preEscola.isEmpty();
    }
};

// Values of an option: the arguments up to the next option, each split at
// commas ("220,230", "220 230" and "--vinculos=220,230" alike).
QStringList valores(const QStringList &argumentos, int &i, const QString &embutido)
{
    QStringList brutos;
    // embutido is null unless the argument had "=": "--vinculos=" gives an empty, non-null string,
    // which splits to no values and is then refused by lerPedido.
    if (!embutido.isNull())
        brutos.append(embutido);
    // Takes the following arguments up to the next one starting with "--" and advances the
    // caller's i past them. For "--vinculos 220 230,240 --listar", i ends on "230,240" and the
    // list is 220, 230, 240.
    while (i + 1 < argumentos.size() && !argumentos.at(i + 1).startsWith(QLatin1String("--")))
        brutos.append(argumentos.at(++i));
    QStringList lista;
    for (const QString &b : brutos)
        for (const QString &v : b.split(QLatin1Char(','), Qt::SkipEmptyParts))
            if (const QString t = v.trimmed(); !t.isEmpty())
                lista.append(t);
    return lista;
}

// The request, or an error text.
std::optional<Pedido> lerPedido(const QStringList &argumentos, QString &erro)
{
    Pedido pedido;
    for (int i = 0; i < argumentos.size(); ++i) {
        QString nome = argumentos.at(i);
        QString embutido;
        // Only an argument starting with "--" whose "=" is not the first character is split into
        // name and embedded value.
        if (const int igual = nome.indexOf(QLatin1Char('=')); nome.startsWith(QLatin1String("--")) && igual > 0) {
            embutido = nome.mid(igual + 1);
            nome = nome.left(igual);
        }
        if (nome == QLatin1String("--limpar-vinculos")) {
            pedido.limparVinculos = true;
            continue;
        }
        if (nome == QLatin1String("--listar")) {
            pedido.listar = true;
            continue;
        }
        if (nome == QLatin1String("--exercicio")) {
            const QStringList ano = valores(argumentos, i, embutido);
            // Exactly one value is accepted: "--exercicio atual seguinte" gives two items and is
            // refused, as is a missing value.
            if (ano != QStringList{QStringLiteral("atual")} && ano != QStringList{QStringLiteral("seguinte")}) {
                erro = QStringLiteral("Use --exercicio atual ou --exercicio seguinte.");
                return std::nullopt;
            }
            // constFirst is reached only after the list matched a single-element list.
            pedido.anoSeguinte = ano.constFirst() == QLatin1String("seguinte");
            continue;
        }
        // A stray value not taken by a preceding option, such as "220" given first, also lands
        // here as an unknown option.
        const bool conhecida = nome == QLatin1String("--vinculos") || nome == QLatin1String("--recursos-proprios")
                               || nome == QLatin1String("--creche") || nome == QLatin1String("--pre-escola");
        if (!conhecida) {
            erro = QStringLiteral("Opção desconhecida: ") + nome;
            return std::nullopt;
        }
        const QStringList lista = valores(argumentos, i, embutido);
        if (lista.isEmpty()) {
            erro = QStringLiteral("Informe os valores de ") + nome + QLatin1Char('.');
            return std::nullopt;
        }
        // Repeating --vinculos or --recursos-proprios keeps the last list, while --creche and
        // --pre-escola add up.
        if (nome == QLatin1String("--vinculos"))
            pedido.vinculos = lista;
        else if (nome == QLatin1String("--recursos-proprios"))
            pedido.recursos = lista;
        else if (nome == QLatin1String("--creche"))
            pedido.creche += lista;
        else
            pedido.preEscola += lista;
    }
    // --exercicio seguinte is refused beside any vínculo or recurso change, even though those
    // options were parsed.
    if (pedido.anoSeguinte && (pedido.vinculos || pedido.limparVinculos || pedido.recursos)) {
        erro = QStringLiteral("--exercicio seguinte vale só para --creche e --pre-escola: os vínculos e os "
                              "recursos próprios são lidos da base do exercício.");
        return std::nullopt;
    }
    if (pedido.vinculos && pedido.limparVinculos) {
        erro = QStringLiteral("Use --vinculos ou --limpar-vinculos, não os dois.");
        return std::nullopt;
    }
    // The overlap check compares the texts as given, so "07" and "7" are not caught here.
    for (const QString &f : pedido.creche)
        if (pedido.preEscola.contains(f)) {
            erro = QStringLiteral("A ficha ") + f + QStringLiteral(" não pode ser creche e pré-escola.");
            return std::nullopt;
        }
    return pedido;
}

// Whether the next year's database is there (its fichas are listed then).
bool comAnoSeguinte(Tdm &dm)
{
    // Any exception while testing the connection counts as "no next-year database".
    try {
        return config::TestaConexao(QStringLiteral("TAVU") + anoSeguinte(dm) + QStringLiteral(".FDB"),
                                    QStringLiteral("DS"));
    } catch (const std::exception &) {
        return false;
    }
}

// The count comes from naoClassificadas, while the rows listed come from the filter below: fichas
// with neither the creche nor the pré-escola mark.
void mostrarFichas(QTextStream &out, fb::Connection &conexao, const QString &ano)
{
    EducacaoInfantil fichas(conexao);
    fichas.abrir();
    const QList<int> pendentes = fichas.naoClassificadas();
    out << QStringLiteral("Fichas de educação infantil sem classificação (creche ou pré-escola) do exercício ")
        << ano << QStringLiteral(": ") << pendentes.size() << Qt::endl;
    if (pendentes.isEmpty())
        return;
    fichas.Q_FICHA.setFilter([](const ds::RowRef &r) {
        return r.value(EducacaoInfantil::campo(EducacaoInfantil::Marca::Creche)).isNull()
               && r.value(EducacaoInfantil::campo(EducacaoInfantil::Marca::PreEscola)).isNull();
    });
    escreverTabela(out, fichas.Q_FICHA,
                   {{QStringLiteral("FICHA"), QStringLiteral("FICHA")},
                    {QStringLiteral("TIPO"), QStringLiteral("TIPO")},
                    {QStringLiteral("PROGRAMA"), QStringLiteral("PROGRAMA")},
                    {QStringLiteral("PROJ/ATIV."), QStringLiteral("PROJ/ATIV.")}});
}

// What can be chosen, with the current choice.
void mostrarCandidatos(QTextStream &out, Tdm &dm)
{
    // Shows each education source with its VINCULADO mark, then each receita group marked if it is
    // in the stored SIOPE_VINCULO.
    fb::Connection &c = dm.Conexao;
    out << QStringLiteral("Fontes de recursos das fichas da educação (marca VINCULADO):") << Qt::endl;
    for (const parametros::FonteRecurso &f : parametros::fontesDaEducacao(c))
        out << QStringLiteral("  ") << f.texto() << QStringLiteral(" [")
            << (f.proprio()                            ? QStringLiteral("N - recurso próprio")
                : f.vinculado == QLatin1String("S") ? QStringLiteral("S - vinculado")
                                                       : QStringLiteral("sem marca"))
            << QLatin1Char(']') << Qt::endl;
    const QList<parametros::GrupoVinculo> grupos = parametros::gruposDasReceitas(c);
    // gruposMarcados is read by index beside grupos, and value(i) gives false past its end.
    const QList<bool> escolhidos = parametros::gruposMarcados(grupos, parametros::lerSiopeVinculo(c));
    out << QStringLiteral("Grupos de vínculos das fichas de receita:") << Qt::endl;
    for (int i = 0; i < grupos.size(); ++i)
        out << QStringLiteral("  ") << grupos.at(i).texto()
            << (escolhidos.value(i) ? QStringLiteral(" [escolhido]") : QString()) << Qt::endl;
}

// Order: the UF warning, the stored vínculo groups, the own-resource sources, the double-count
// warning, the optional candidates, then the unclassified fichas of the year and of the next year.
void mostrar(QTextStream &out, Tdm &dm, bool listar)
{
    fb::Connection &c = dm.Conexao;
    // Shown when the state's chart of accounts sets own resources; the stored choices are still
    // listed below.
    if (!parametros::escolheFontesManualmente(dm.est))
        out << QStringLiteral("A UF \"") << dm.est
            << QStringLiteral("\" tem a condição de recurso próprio do plano de contas: a geração não usa "
                              "os vínculos nem os recursos próprios abaixo.")
            << Qt::endl;
    const QString valor = parametros::lerSiopeVinculo(c);
    out << QStringLiteral("Grupos de vínculos dos recursos vinculados (SIOPE_VINCULO \"") << valor
        << QStringLiteral("\"):") << Qt::endl;
    // The stored value is split into group codes; none means the run will ask for the choice.
    const QStringList grupos = parametros::codigosDoVinculo(valor);
    if (grupos.isEmpty())
        out << QStringLiteral("  nenhum escolhido: a geração pede a escolha") << Qt::endl;
    for (const QString &g : grupos)
        out << QStringLiteral("  ") << g << QStringLiteral(" - ") << parametros::nomeDoGrupo(c, g) << Qt::endl;
    if (const QString aviso = parametros::avisoFinalIgnorado(valor); !aviso.isEmpty())
        out << QStringLiteral("  ") << aviso << Qt::endl;

    const QList<parametros::FonteRecurso> fontes = parametros::fontesDaEducacao(c);
    out << QStringLiteral("Fontes de recursos próprios (VINCULADO \"N\"):") << Qt::endl;
    if (parametros::codigosProprios(fontes).isEmpty())
        out << QStringLiteral("  nenhuma escolhida: a geração pede a escolha") << Qt::endl;
    for (const parametros::FonteRecurso &f : fontes)
        if (f.proprio())
            out << QStringLiteral("  ") << f.texto() << Qt::endl;
    // Only where a run with these choices counts a ficha twice (never when
    // the state's chart sets own resources: the run does not use them).
    if (const QString aviso = parametros::avisoRecursosEmDobro(geracao::despesa::recursosEmDobro(dm));
        !aviso.isEmpty())
        out << QStringLiteral("Atenção: ") << aviso << Qt::endl;

    if (listar)
        mostrarCandidatos(out, dm);

    mostrarFichas(out, c, dm.ANO);
    // The next year's fichas are shown only when its database passes the connection test.
    if (comAnoSeguinte(dm))
        mostrarFichas(out, dm.ConexaoSeg, anoSeguinte(dm));
}

// Checks every value first; stores only when all are known. Returns false
// (after saying what is unknown) when something was refused.
bool gravar(QTextStream &err, Tdm &dm, const Pedido &pedido)
{
    fb::Connection &c = dm.Conexao;
    QStringList recusas;

    // Each kind of change is checked before anything is stored; the refusals are collected so all
    // of them are reported together.
    QList<parametros::GrupoVinculo> grupos;
    if (pedido.vinculos) {
        QStringList desconhecidos;
        grupos = parametros::escolherGrupos(parametros::gruposDasReceitas(c), *pedido.vinculos, desconhecidos);
        if (!desconhecidos.isEmpty())
            recusas.append(QStringLiteral("Grupo de vínculo sem ficha de receita: ")
                           + desconhecidos.join(QStringLiteral(", ")));
    }

    QList<parametros::FonteRecurso> fontes;
    QList<bool> proprias;
    if (pedido.recursos) {
        QStringList desconhecidas;
        fontes = parametros::fontesDaEducacao(c);
        proprias = parametros::escolherFontes(fontes, *pedido.recursos, desconhecidas);
        if (!desconhecidas.isEmpty())
            recusas.append(QStringLiteral("Fonte de recurso sem ficha da educação: ")
                           + desconhecidas.join(QStringLiteral(", ")));
    }

    // The fichas of the year asked for; the next year's database opens here.
    EducacaoInfantil fichas(pedido.anoSeguinte ? dm.ConexaoSeg : c);
    // Fichas are marked in memory as they are checked, but they reach the database only through
    // confirmar below, so a refusal anywhere drops the marks.
    const bool classificar = !pedido.creche.isEmpty() || !pedido.preEscola.isEmpty();
    if (classificar) {
        fichas.abrir();
        QStringList desconhecidas;
        auto marcar = [&](const QStringList &lista, EducacaoInfantil::Marca marca) {
            for (const QString &f : lista) {
                bool ok = false;
                // A ficha that is not a number, or not found in the education-infantil set, is
                // refused.
                const qint64 numero = f.toLongLong(&ok);
                const int posicao = ok ? fichas.posicaoDaFicha(numero) : -1;
                if (posicao < 0)
                    desconhecidas.append(f);
                else
                    fichas.marcar(posicao, marca);
            }
        };
        marcar(pedido.creche, EducacaoInfantil::Marca::Creche);
        // Pré-escola is applied after creche; lerPedido has already refused a ficha given in both.
        marcar(pedido.preEscola, EducacaoInfantil::Marca::PreEscola);
        if (!desconhecidas.isEmpty())
            recusas.append(QStringLiteral("Ficha que não é de educação infantil (função 365) no exercício ")
                           + (pedido.anoSeguinte ? anoSeguinte(dm) : dm.ANO) + QStringLiteral(": ")
                           + desconhecidas.join(QStringLiteral(", ")));
    }

    // A single refusal stops every write, including the parts that were valid.
    if (!recusas.isEmpty()) {
        for (const QString &r : recusas)
            err << r << Qt::endl;
        err << QStringLiteral("Nada foi gravado.") << Qt::endl;
        return false;
    }

    // The ficha classification is stored first; if it fails, the sources and vínculo groups are
    // not stored either.
    if (classificar && !fichas.confirmar()) {
        err << QStringLiteral("A classificação das fichas não foi gravada.") << Qt::endl;
        return false;
    }
    if (pedido.recursos)
        parametros::salvarRecursos(c, fontes, proprias);
    if (pedido.limparVinculos)
        parametros::apagarVinculos(c);
    // An empty group selection writes nothing; only --limpar-vinculos erases the stored choice.
    if (pedido.vinculos && !grupos.isEmpty())
        parametros::salvarVinculos(c, grupos);
    return true;
}

} // namespace

// Parses its options by hand instead of with QCommandLineParser, so that an option can take
// several values. It stores the changes asked for, then shows the parameters.
int comandoParametros(const QStringList &argumentos)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    // -h or --help anywhere wins over every other option.
    if (argumentos.contains(QLatin1String("--help")) || argumentos.contains(QLatin1String("-h"))) {
        out << USO_PARAMETROS;
        return 0;
    }
    QString erro;
    const std::optional<Pedido> pedido = lerPedido(argumentos, erro);
    if (!pedido) {
        // The reason, a blank line, then the usage text; exit 1.
        err << erro << Qt::endl << Qt::endl << USO_PARAMETROS;
        return 1;
    }

    ui::ConsoleMessages mensagens;
    ui::installPorts({&mensagens, nullptr, nullptr});
    return executarComRelato([&]() -> int {
        Tdm dm;
        // Changes are stored before the listing, so the listing shows the new values. After a
        // refusal the command ends with 1 and shows nothing.
        if (!pedido->vazio()) {
            if (!gravar(err, dm, *pedido))
                return 1;
            out << QStringLiteral("Parâmetros gravados.") << Qt::endl << Qt::endl;
        }
        mostrar(out, dm, pedido->listar);
        return 0;
    });
}
