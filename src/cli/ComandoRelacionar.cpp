#include "cli/Comandos.h"
#include "cli/OpcoesComando.h"
#include "cli/ConjuntosRelacionar.h"
#include "cli/JanelasTerminal.h"
#include "cli/RelatoErros.h"
#include "cli/TabelaTexto.h"

#include "data/BaseDados.h"
#include "platform/ui/ConsoleMessages.h"
#include "platform/ui/Ports.h"
#include "relationships/Relacionar.h"

#include <QCommandLineParser>
#include <QTextStream>
#include <optional>

using relacionamento::Exercicio;
using relacionamento::Tipo;

namespace
{

// The rows as the grid shows them, the empty codes marked and the rows
// changed since they were read flagged with "*".
void listar(QTextStream &out, const relacionamento::Conjunto &conjunto)
{
    const ds::Table &t = conjunto.tabela();
    QList<ds::FieldDef> campos{{QStringLiteral("ALTERADO"), ds::FieldType::Text, 1}};
    QList<geracao::ColunaRelatorio> colunas{{QStringLiteral("ALTERADO"), QStringLiteral(" ")}};
    for (const relacionamento::Coluna &c : conjunto.colunas()) {
        campos.append({c.campo, ds::FieldType::Text, 0});
        colunas.append({c.campo, c.titulo});
    }
    ds::Table vista(campos);
    for (int i = 0; i < t.rowCount(); ++i) {
        QVariantMap linha;
        if (t.rowState(i) != ds::RowState::Original)
            linha.insert(QStringLiteral("ALTERADO"), QStringLiteral("*"));
        for (const relacionamento::Coluna &c : conjunto.colunas())
            linha.insert(c.campo, t.text(i, c.campo));
        if (t.text(i, relacionamento::CONTA_SIOPE).isEmpty())
            linha.insert(relacionamento::CONTA_SIOPE, QStringLiteral("(sem relacionamento)"));
        vista.appendRow(linha);
    }
    escreverTabela(out, vista, colunas);
}

} // namespace

int comandoRelacionar(const QStringList &argumentos)
{
    QCommandLineParser p;
    p.setApplicationDescription(
        QStringLiteral("Lista os códigos de receita, dedução ou despesa com o seu código SIOPE, "
                       "faz o relacionamento "
                       "automático e grava (a mesma lógica da janela de relacionamento)."));
    p.addOptions({
        {QStringLiteral("tipo"), QStringLiteral("receita, deducao ou despesa."),
         QStringLiteral("TIPO")},
        {QStringLiteral("exercicio"),
         QStringLiteral("atual (padrão) ou seguinte (valores orçados)."),
         QStringLiteral("EXERCICIO")},
        {QStringLiteral("automatico"),
         QStringLiteral("Executa o relacionamento automático (receita e despesa).")},
        {QStringLiteral("gravar"),
         QStringLiteral("Grava na base de dados; sem esta opção nada é gravado.")},
    });
    if (const std::optional<int> fim = lerOpcoes(p, QStringLiteral("relacionar"), argumentos))
        return *fim;

    QTextStream out(stdout);
    QTextStream err(stderr);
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

    ui::ConsoleMessages mensagens;
    JanelasTerminal janelas(err);
    ui::installPorts({&mensagens, &janelas, nullptr});

    return executarComRelato([&]() -> int {
        Tdm dm;
        relacionamento::Relacionar r(dm, *tipo);
        const std::optional<QString> status = abrirConjunto(r, exercicio, err);
        if (!status)
            return 1;
        relacionamento::Conjunto &conjunto = r.conjunto(exercicio);
        out << r.titulo() << QStringLiteral(" - ") << r.legendaAba(exercicio) << Qt::endl;
        listar(out, conjunto);
        out << *status << Qt::endl;

        if (automatico) {
            const std::optional<QList<int>> relacionadas = r.relacionarAutomatico(exercicio);
            if (!relacionadas)
                return 1;
            const ds::Table &t = conjunto.tabela();
            if (!relacionadas->isEmpty())
                out << Qt::endl << QStringLiteral("Relacionamento automático:") << Qt::endl;
            for (int id : *relacionadas) {
                const int i = t.position(id);
                out << QStringLiteral("  ") << t.text(i, conjunto.campoCodigo())
                    << QStringLiteral(" -> ") << t.text(i, relacionamento::CONTA_SIOPE)
                    << QStringLiteral("  ") << t.text(i, conjunto.campoDescricao()) << Qt::endl;
            }
        }

        return gravarAlteracoes(out, conjunto.pendentes(), p.isSet(QStringLiteral("gravar")),
                                [&] { return r.gravar(exercicio, true).isEmpty(); });
    });
}
