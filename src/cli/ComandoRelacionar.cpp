/*
 * Implements the "relacionar" command on one receita, dedução or despesa set of the current or
 * following year. After the options are checked, the set is opened as the window opens it and each
 * row's SIOPE code is copied into a snapshot. At most one action then runs: set one row's code
 * (--conta), clear one row, clear all rows, or the automatic relationship. With no action the grid
 * is listed instead. After the action, the rows whose code differs from the snapshot are printed,
 * or the automatic choices are listed. gravarAlteracoes then saves the set's pending changes only
 * when --gravar is given.
 */
#include "cli/Comandos.h"
#include "cli/OpcoesComando.h"
#include "cli/ConjuntosRelacionar.h"
#include "cli/JanelasTerminal.h"
#include "cli/RelatoErros.h"
#include "cli/TabelaTexto.h"

#include "data/BaseDados.h"
#include "data/RegrasValores.h"
#include "platform/ui/ConsoleMessages.h"
#include "platform/ui/Ports.h"
#include "relationships/Relacionar.h"

#include <QCommandLineParser>
#include <QHash>
#include <QTextStream>
#include <optional>

using relacionamento::Exercicio;
using relacionamento::Tipo;

namespace
{

// The rows as the grid shows them: the codes the window paints red marked
// with the reason, the rows changed since they were read flagged with "*".
void listar(QTextStream &out, const relacionamento::Relacionar &r,
            const relacionamento::Conjunto &conjunto)
{
    const ds::Table &t = conjunto.tabela();
    // A one-character ALTERADO column comes first, followed by every column of the set as text.
    QList<ds::FieldDef> campos{{QStringLiteral("ALTERADO"), ds::FieldType::Text, 1}};
    QList<geracao::ColunaRelatorio> colunas{{QStringLiteral("ALTERADO"), QStringLiteral(" ")}};
    for (const relacionamento::Coluna &c : conjunto.colunas()) {
        campos.append({c.campo, ds::FieldType::Text, 0});
        colunas.append({c.campo, c.titulo});
    }
    ds::Table vista(campos);
    for (int i = 0; i < t.rowCount(); ++i) {
        QVariantMap linha;
        // Any row state other than Original, such as a new or edited row, gets the "*" mark.
        if (t.rowState(i) != ds::RowState::Original)
            linha.insert(QStringLiteral("ALTERADO"), QStringLiteral("*"));
        for (const relacionamento::Coluna &c : conjunto.colunas())
            linha.insert(c.campo, t.text(i, c.campo));
        const QString conta = t.text(i, relacionamento::CONTA_SIOPE);
        const QString situacao = r.situacao(conjunto.exercicio(), i);
        // A code with blanks or control characters is shown between quotes.
        const QString mostrada = regras::motivoTextoCodigo(conta).isEmpty() ? conta : regras::visivel(conta);
        // An empty code takes precedence over the situation. Otherwise a situation is added in
        // parentheses, as in "41721010500 (reason)".
        if (conta.isEmpty())
            linha.insert(relacionamento::CONTA_SIOPE, QStringLiteral("(sem relacionamento)"));
        else if (!situacao.isEmpty())
            linha.insert(relacionamento::CONTA_SIOPE,
                         QString(mostrada + QStringLiteral(" (") + situacao + QLatin1Char(')')));
        else
            linha.insert(relacionamento::CONTA_SIOPE, mostrada);
        vista.appendRow(linha);
    }
    escreverTabela(out, vista, colunas);
}

// "1721.01.05 (ficha 7): 41721010500 -> (vazio)"
QString descrever(const relacionamento::Conjunto &c, int rowId, const QString &antes)
{
    const ds::Table &t = c.tabela();
    // Converts the row id into the row's current position before reading its fields.
    const int i = t.position(rowId);
    QString texto = QStringLiteral("  ") + t.text(i, c.campoCodigo());
    // The ficha is added only when the table has a FICHA field.
    if (t.fieldIndex(QStringLiteral("FICHA")) >= 0)
        texto += QStringLiteral(" (ficha ") + t.text(i, QStringLiteral("FICHA")) + QLatin1Char(')');
    const QString depois = t.text(i, relacionamento::CONTA_SIOPE);
    // An empty value on either side of the arrow is shown as "(vazio)".
    auto vazio = [](const QString &v) { return v.isEmpty() ? QStringLiteral("(vazio)") : v; };
    return texto + QStringLiteral(": ") + vazio(antes) + QStringLiteral(" -> ") + vazio(depois) +
           QStringLiteral("  ") + t.text(i, c.campoDescricao());
}

// Each row the automatic relationship related: its code and description,
// the SIOPE code chosen with the list's own description of it, and whether
// the choice needed a shortened prefix of the code (to be reviewed).
void listarAutomatico(QTextStream &out, const relacionamento::Relacionar &r,
                      const relacionamento::Conjunto &conjunto, const QList<int> &relacionadas)
{
    const ds::Table &t = conjunto.tabela();
    const QStringList nomes{QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"),
                            QStringLiteral("CONTA"), QStringLiteral("DESCRICAO_SIOPE"),
                            QStringLiteral("ENCURTADO")};
    QList<ds::FieldDef> campos;
    for (const QString &n : nomes)
        campos.append({n, ds::FieldType::Text, 0});
    ds::Table vista(campos);
    // relacionadas holds row ids; a row for which escolhaAutomatica returns nothing is left out of
    // the table.
    for (int id : relacionadas) {
        const std::optional<relacionamento::Relacionar::EscolhaAutomatica> e =
            r.escolhaAutomatica(conjunto.exercicio(), id);
        if (!e)
            continue;
        const int i = t.position(id);
        vista.appendRow({{nomes.at(0), t.text(i, conjunto.campoCodigo())},
                         {nomes.at(1), t.text(i, conjunto.campoDescricao())},
                         {nomes.at(2), e->conta},
                         {nomes.at(3), e->descricaoSiope},
                         {nomes.at(4), e->prefixoEncurtado()
                                           ? QStringLiteral("sim, %1 dígito(s) a menos").arg(e->encurtado)
                                           : QStringLiteral("não")}});
    }
    escreverTabela(out, vista,
                   {{nomes.at(0), QStringLiteral("CÓDIGO")},
                    {nomes.at(1), QStringLiteral("DESCRIÇÃO")},
                    {nomes.at(2), QStringLiteral("CÓDIGO SIOPE")},
                    {nomes.at(3), QStringLiteral("DESCRIÇÃO SIOPE")},
                    {nomes.at(4), QStringLiteral("PREFIXO ENCURTADO")}},
                   60);
}

// The row chosen with --codigo and --ficha. valida() is true when at least one of the two was
// given.
struct Selecao {
    QString codigo;
    std::optional<qint64> ficha;
    bool valida() const { return !codigo.isEmpty() || ficha.has_value(); }
};

// The one row --codigo and --ficha choose; nothing, after saying why.
std::optional<int> linhaEscolhida(const relacionamento::Conjunto &c, const Selecao &s,
                                  QTextStream &err)
{
    const QList<int> ids = c.selecionar(s.codigo, s.ficha);
    // Names the selection for messages, with a comma only when both parts are present. For
    // example, codigo "1721" with ficha 7 gives "código 1721, ficha 7", and ficha 7 alone gives
    // "ficha 7".
    const QString qual = (s.codigo.isEmpty() ? QString() : QStringLiteral("código ") + s.codigo) +
                         (s.codigo.isEmpty() || !s.ficha ? QString() : QStringLiteral(", ")) +
                         (s.ficha ? QStringLiteral("ficha ") + QString::number(*s.ficha) : QString());
    if (ids.isEmpty()) {
        err << QStringLiteral("Nenhuma linha com ") << qual
            << QStringLiteral(" neste relacionamento; nada foi alterado.") << Qt::endl;
        return std::nullopt;
    }
    // Several matches are refused rather than picking one, so the command changes nothing.
    if (ids.size() > 1) {
        err << QString::number(ids.size()) << QStringLiteral(" linhas com ") << qual
            << QStringLiteral(": escolha uma com --ficha e --codigo; nada foi alterado.")
            << Qt::endl;
        return std::nullopt;
    }
    return ids.first();
}

// The values of the SIOPE code of every row, by row id.
QHash<int, QString> contas(const relacionamento::Conjunto &c)
{
    // Keyed by row id, so each value can be compared later with the row found at its current
    // position.
    QHash<int, QString> r;
    const ds::Table &t = c.tabela();
    for (int i = 0; i < t.rowCount(); ++i)
        r.insert(t.rowId(i), t.text(i, relacionamento::CONTA_SIOPE));
    return r;
}

} // namespace

int comandoRelacionar(const QStringList &argumentos)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Lista os códigos de receita, dedução ou despesa com o seu código SIOPE, relaciona uma "
        "linha a um código SIOPE escolhido (as regras da tecla F2), limpa uma linha ou todas, faz "
        "o relacionamento automático e grava (a mesma lógica da janela de relacionamento)."));
    p.addOptions({
        {QStringLiteral("tipo"), QStringLiteral("receita, deducao ou despesa."),
         QStringLiteral("TIPO")},
        {QStringLiteral("exercicio"),
         QStringLiteral("atual (padrão) ou seguinte (valores orçados)."),
         QStringLiteral("EXERCICIO")},
        {QStringLiteral("codigo"),
         QStringLiteral("A linha do código CODIGO (CODRE, código da dedução ou CATEC)."),
         QStringLiteral("CODIGO")},
        {QStringLiteral("ficha"), QStringLiteral("A linha da ficha N (receita e dedução)."),
         QStringLiteral("N")},
        {QStringLiteral("conta"),
         QStringLiteral("Relaciona a linha escolhida ao código SIOPE CONTA, como a tecla F2."),
         QStringLiteral("CONTA")},
        {QStringLiteral("limpar"),
         QStringLiteral("Limpa o código SIOPE da linha escolhida (\"Limpar Campo\").")},
        {QStringLiteral("limpar-todos"),
         QStringLiteral("Limpa o código SIOPE de todas as linhas (\"Limpar Todos\").")},
        {QStringLiteral("automatico"),
         QStringLiteral("Executa o relacionamento automático (receita e despesa).")},
        {QStringLiteral("gravar"),
         QStringLiteral("Grava na base de dados; sem esta opção nada é gravado.")},
    });
    if (const std::optional<int> fim = lerOpcoes(p, QStringLiteral("relacionar"), argumentos))
        return *fim;

    QTextStream out(stdout);
    QTextStream err(stderr);
    // --tipo has no default: without a known value the command stops with status 1.
    const std::optional<Tipo> tipo = lerTipo(p.value(QStringLiteral("tipo")));
    if (!tipo) {
        err << QStringLiteral("Informe --tipo receita, deducao ou despesa.") << Qt::endl;
        return 1;
    }
    const std::optional<Exercicio> lido = lerExercicio(p.value(QStringLiteral("exercicio")));
    if (!lido) {
        err << QStringLiteral("Informe --exercicio atual ou seguinte.") << Qt::endl;
        return 1;
    }
    const Exercicio exercicio = *lido;
    const bool automatico = p.isSet(QStringLiteral("automatico"));
    if (automatico && *tipo == Tipo::Deducao) {
        err << QStringLiteral("O relacionamento automático é só da receita e da despesa.")
            << Qt::endl;
        return 1;
    }
    Selecao selecao;
    selecao.codigo = p.value(QStringLiteral("codigo"));
    // --ficha must parse as a whole number and is refused for despesa.
    if (p.isSet(QStringLiteral("ficha"))) {
        bool ok = false;
        const qint64 n = p.value(QStringLiteral("ficha")).toLongLong(&ok);
        if (!ok || *tipo == Tipo::Despesa) {
            err << QStringLiteral("--ficha N vale para receita e dedução, com um número.")
                << Qt::endl;
            return 1;
        }
        selecao.ficha = n;
    }
    const bool conta = p.isSet(QStringLiteral("conta"));
    const bool limpar = p.isSet(QStringLiteral("limpar"));
    const bool limparTodos = p.isSet(QStringLiteral("limpar-todos"));
    // Counts the action flags as integers; two or more is an error.
    if (int(conta) + int(limpar) + int(limparTodos) + int(automatico) > 1) {
        err << QStringLiteral("Use só uma de --conta, --limpar, --limpar-todos e --automatico.")
            << Qt::endl;
        return 1;
    }
    if ((conta || limpar) != selecao.valida()) {
        err << QStringLiteral("--conta e --limpar pedem a linha: --codigo CODIGO ou --ficha N "
                              "(e só elas a pedem).")
            << Qt::endl;
        return 1;
    }

    ui::ConsoleMessages mensagens;
    // Window requests from the relationship logic become terminal instructions on err; bimestre is
    // left at 0 because this command does not generate.
    JanelasTerminal janelas(err);
    ui::installPorts({&mensagens, &janelas, nullptr});

    return executarComRelato([&]() -> int {
        Tdm dm;
        relacionamento::Relacionar r(dm, *tipo);
        // The status text is printed only when the grid is listed.
        const std::optional<QString> status = abrirConjunto(r, exercicio, err);
        if (!status)
            return 1;
        relacionamento::Conjunto &conjunto = r.conjunto(exercicio);
        out << r.titulo() << QStringLiteral(" - ") << r.legendaAba(exercicio) << Qt::endl;
        // The snapshot is taken before any change, so the later comparison shows exactly what this
        // run altered.
        const QHash<int, QString> antes = contas(conjunto);

        if (conta || limpar) {
            const std::optional<int> id = linhaEscolhida(conjunto, selecao, err);
            if (!id)
                return 1;
            if (limpar) {
                r.limparLinha(exercicio, *id);
            } else {
                const relacionamento::Relacionar::Resultado feito =
                    r.relacionarCodigo(exercicio, *id, p.value(QStringLiteral("conta")));
                if (!feito.recusa.isEmpty()) {
                    err << feito.recusa << QStringLiteral(" Nada foi alterado.") << Qt::endl;
                    return 1;
                }
            }
        } else if (limparTodos) {
            r.limparTodos(exercicio);
        } else {
            // Also runs for --automatico alone, since none of the other three actions was given,
            // so the grid is listed before the automatic choices.
            listar(out, r, conjunto);
            out << *status << Qt::endl;
        }

        if (automatico) {
            // No list means the automatic relationship failed and the exit status is 1. An empty
            // list prints nothing.
            const std::optional<QList<int>> relacionadas = r.relacionarAutomatico(exercicio);
            if (!relacionadas)
                return 1;
            if (!relacionadas->isEmpty()) {
                out << Qt::endl << QStringLiteral("Relacionamento automático (confira as escolhas "
                                                  "de prefixo encurtado antes de gravar):")
                    << Qt::endl;
                listarAutomatico(out, r, conjunto, *relacionadas);
            }
        } else {
            // What --conta, --limpar or --limpar-todos changed, in the grid's order.
            const ds::Table &t = conjunto.tabela();
            for (int i = 0; i < t.rowCount(); ++i) {
                const int id = t.rowId(i);
                if (antes.value(id) != t.text(i, relacionamento::CONTA_SIOPE))
                    out << descrever(conjunto, id, antes.value(id)) << Qt::endl;
            }
        }

        // The count passed is the set's pending changes, not the rows printed above.
        return gravarAlteracoes(out, conjunto.pendentes(), p.isSet(QStringLiteral("gravar")),
                                [&] { return r.gravar(exercicio, true).isEmpty(); });
    });
}
