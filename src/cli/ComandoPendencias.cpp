// "pendencias": the check-only run. Lists every problem a generation of the
// bimester would meet, grouped, each group with the menu entry and the
// command that fix it; writes nothing.
#include "cli/Comandos.h"
#include "cli/OpcoesComando.h"
#include "cli/RelatoErros.h"
#include "cli/TabelaTexto.h"

#include "data/BaseDados.h"
#include "generation/Pendencias.h"
#include "generation/Referencias.h"
#include "platform/ui/ConsoleMessages.h"
#include "platform/ui/Ports.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace
{

// A mistake in the options ends with 1, as in every command (nothing is listed).
enum Saida { NadaPendente = 0, Pendente = 1, ErroDeUso = 1 };

// The six text fields of each group's table; the same names are used by r.set and by the column
// list passed to escreverTabela.
QList<ds::FieldDef> campos()
{
    QList<ds::FieldDef> f;
    for (const char *nome : {"EXERCICIO", "FICHA", "CODIGO", "DESCRICAO", "DETALHE", "COMANDO"})
        f.append({QString::fromLatin1(nome)});
    return f;
}

// One section per type, in the order of tiposPendencia, each with its group name, count, whether
// it blocks the generation, how to fix it and a table. Types with no pendency are skipped.
void escreverGrupos(QTextStream &out, const QList<geracao::Pendencia> &pendencias)
{
    for (const geracao::TipoPendencia tipo : geracao::tiposPendencia()) {
        // A fresh table for each type; the full list is scanned once per type.
        ds::Table tabela(campos());
        for (const geracao::Pendencia &p : pendencias) {
            if (p.tipo != tipo)
                continue;
            ds::Record r = tabela.append();
            r.set(QStringLiteral("EXERCICIO"), p.exercicio);
            r.set(QStringLiteral("FICHA"), p.ficha);
            r.set(QStringLiteral("CODIGO"), p.codigo);
            r.set(QStringLiteral("DESCRICAO"), p.descricao);
            r.set(QStringLiteral("DETALHE"), p.detalhe);
            r.set(QStringLiteral("COMANDO"), geracao::comandoPara(p));
            tabela.post(r);
        }
        if (tabela.rowCount() == 0)
            continue;
        const geracao::Correcao c = geracao::correcaoDe(tipo);
        out << c.grupo << QStringLiteral(" (") << tabela.rowCount() << QStringLiteral(")")
            << (geracao::impedeGeracao(tipo) ? QStringLiteral(" - impede a geração")
                                             : QStringLiteral(" - aviso, não impede a geração"))
            << Qt::endl;
        out << QStringLiteral("  ") << c.texto() << Qt::endl << Qt::endl;
        escreverTabela(out, tabela,
                       {{QStringLiteral("EXERCICIO"), QStringLiteral("Exercício")},
                        {QStringLiteral("FICHA"), QStringLiteral("Ficha")},
                        {QStringLiteral("CODIGO"), QStringLiteral("Código")},
                        {QStringLiteral("DESCRICAO"), QStringLiteral("Descrição")},
                        {QStringLiteral("DETALHE"), QStringLiteral("Detalhe")},
                        {QStringLiteral("COMANDO"), QStringLiteral("Correção")}},
                       300);
        out << Qt::endl;
    }
}

// The header row, then one row per pendency, grouped in the order of tiposPendencia. The group and
// menu columns repeat on every row of a type.
void escreverCsv(QTextStream &out, const QList<geracao::Pendencia> &pendencias)
{
    auto linha = [&out](const QStringList &campos) { escreverLinhaCsv(out, campos); };
    linha({QStringLiteral("grupo"), QStringLiteral("exercicio"), QStringLiteral("ficha"),
           QStringLiteral("codigo"), QStringLiteral("descricao"), QStringLiteral("detalhe"),
           QStringLiteral("menu"), QStringLiteral("comando")});
    for (const geracao::TipoPendencia tipo : geracao::tiposPendencia()) {
        const geracao::Correcao c = geracao::correcaoDe(tipo);
        for (const geracao::Pendencia &p : pendencias)
            if (p.tipo == tipo)
                linha({c.grupo, p.exercicio, p.ficha, p.codigo, p.descricao, p.detalhe, c.menu,
                       geracao::comandoPara(p)});
    }
    out.flush();
}

} // namespace

int comandoPendencias(const QStringList &argumentos)
{
    QCommandLineParser p;
    p.setApplicationDescription(
        QStringLiteral("Lista tudo o que impediria a geração do bimestre (relacionamentos, "
                       "parâmetros, configuração) e os "
                       "códigos que o SIOPE não importaria (avisos), sem gravar nada. Sai com 0 "
                       "quando nada impede a geração (os avisos são listados) e 1 quando algo "
                       "impede."));
    p.addOptions({
        {QStringLiteral("bimestre"), QStringLiteral("Bimestre de referência (1 a 6)."),
         QStringLiteral("N")},
        {QStringLiteral("empresa"), QStringLiteral("Somente a entidade contábil N."),
         QStringLiteral("N")},
        {QStringLiteral("formato"),
         QStringLiteral("tabela (padrão) ou csv (uma linha por pendência)."),
         QStringLiteral("FORMATO")},
    });
    if (const std::optional<int> fim = lerOpcoes(p, QStringLiteral("pendencias"), argumentos))
        return *fim;

    const std::optional<BimestreEFormato> lido = lerBimestreEFormato(p);
    if (!lido)
        return ErroDeUso;

    ui::ConsoleMessages mensagens;
    ui::installPorts({&mensagens, nullptr, nullptr});

    geracao::Escolhas escolhas;
    // Bimester N takes entry N-1 of itensReferencia; the 6th bimester takes index 5.
    escolhas.referencia = geracao::itensReferencia().at(lido->bimestre - 1);
    // Empty when --empresa is absent.
    escolhas.empresa = p.value(QStringLiteral("empresa"));

    QTextStream out(stdout);
    return executarComRelato([&]() -> int {
        Tdm dm;
        const QList<geracao::Pendencia> pendencias = geracao::verificarPendencias(dm, escolhas);
        // Worked out before any output: warnings alone do not block, so they still end with 0.
        const bool impede = geracao::algumaImpede(pendencias);
        if (lido->csv) {
            escreverCsv(out, pendencias);
        } else {
            // With no pendencies, text mode prints only the "Nenhuma pendência" line, while CSV
            // mode prints only the header.
            if (!pendencias.isEmpty())
                escreverGrupos(out, pendencias);
            if (pendencias.isEmpty())
                out << QStringLiteral("Nenhuma pendência: o ") << lido->bimestre
                    << QStringLiteral("º bimestre pode ser gerado.") << Qt::endl;
            else
                out << geracao::resumoPendencias(pendencias) << Qt::endl;
        }
        // Pendente and ErroDeUso share the value 1, so the exit code alone does not tell a
        // blocking pendency from a usage mistake.
        return impede ? Pendente : NadaPendente;
    });
}
