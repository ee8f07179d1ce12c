/*
 * Fills the expense import dataset from four groups of sheet calls and records the rows that end
 * on no line. gruposDespesa lists the calls, pecas turns a call into SQL pieces, and
 * selecaoExercicio and selecaoFundeb turn those pieces into source selections. preencher asks the
 * source for the rows and adds them, run by run, into lines found by sheet line and code. The
 * source hears of the selections through prever before any read, and gerarGrupo sets the context's
 * salary condition before its calls, since preencher reads it from there. Each filling call saves
 * the dataset when it changed.
 */
#include "generation/DespesaPlanilhas.h"

#include "data/BaseDados.h"
#include "generation/ConjuntosImportacao.h"
#include "generation/ContextoGeracao.h"
#include "generation/DespesaVerificacoes.h"
#include "generation/Valores.h"
#include "platform/dataset/DataPacket.h"
#include "reports/SubfuncoesLista.h"

#include <QSet>
#include <algorithm>
#include <optional>
#include <utility>

namespace geracao::despesa {

namespace {

const QString PLANILHA = QStringLiteral("PLANILHA");
const QString CODIGO = QStringLiteral("CODIGO");
const QString TIPO = QStringLiteral("TIPO");
const QString FUNDEB_COPIA = QStringLiteral("FUNDEB_COPIA");
const QString FUNCAO_EDUCACAO = QStringLiteral("12");

// Read once at start-up. LISTA_SUBFUNCOES is the quoted text that chamadaLista stores in
// SUBFUNCAO, so pecas can place it straight inside IN (...).
const QStringList SUBFUNCOES_LISTA = relatorios::subfuncoesDaLista();
const QString LISTA_SUBFUNCOES = listaEntreAspas(SUBFUNCOES_LISTA);

const QStringList TIPOS_PROPRIOS = {QStringLiteral("EI"), QStringLiteral("EF"), QStringLiteral("NV")};
const QStringList TIPOS_FUNDEB = {QStringLiteral("FM"), QStringLiteral("FO")};
const QStringList TIPOS_VINCULADOS = {QStringLiteral("EF"), QStringLiteral("EI"), QStringLiteral("ED"),
                                      QStringLiteral("NV")};
// The education-salary procedure selects the linked kinds plus QE.
const QStringList TIPOS_SALARIO = TIPOS_VINCULADOS + QStringList{QStringLiteral("QE")};

// FUNDEB "FO" codes that never get a zero "FM" copy.
const QStringList SEM_COPIA_FUNDEB = {QStringLiteral("333"), QStringLiteral("332"),
                                      QStringLiteral("344"), QStringLiteral("345")};

// The kind condition of a statement, with the list quoted by listaEntreAspas.
QString tipos(const QStringList &lista)
{
    return QStringLiteral("    AND (D.TIPO IN (") + listaEntreAspas(lista) + QStringLiteral(")) ");
}

QString funcao(const QString &f)
{
    return QStringLiteral("    AND (D.FUNCAO = '") + f + QStringLiteral("') ");
}

// Keeps the non-empty conditions in order, so a selection's condicoes holds only those its
// statement adds: {F, "", SAL} gives {F, SAL}.
QStringList naoVazias(const QStringList &condicoes)
{
    QStringList r;
    for (const QString &c : condicoes)
        if (!c.isEmpty())
            r.append(c);
    return r;
}

// An invalid QVariant and a valid one holding NULL both count as empty.
bool vazio(const QVariant &v)
{
    return !v.isValid() || v.isNull();
}

// Adds a row's amount into a line's field; an empty field takes the amount,
// an empty amount adds nothing.
QVariant acumular(const QVariant &atual, const QVariant &parcela)
{
    return vazio(parcela) ? atual : somar(atual, parcela);
}

// A call with one sub-function. filtro365 names the crèche or pre-school column and stays empty
// for every other call.
ChamadaPlanilha chamada(const char *planilha, const char *subfuncao, const QString &nome,
                        const char *filtro365 = "")
{
    return {QString::fromLatin1(planilha), QString::fromLatin1(subfuncao),
            QString::fromLatin1(filtro365), nome, false};
}

// A call over the whole sub-function list with no fixed line, so only rows with a SIOPE field get
// a line.
ChamadaPlanilha chamadaLista(const QString &nome)
{
    return {QString(), LISTA_SUBFUNCOES, QString(), nome, true};
}

// The import line a run of rows adds its four amounts into (VALOR1 to
// VALOR4), kept as an edit until posted.
class LinhaAberta
{
public:
    // The dataset must outlive this object. Nothing is open until abrir.
    explicit LinhaAberta(ds::Table &importar) : m_importar(importar) {}

    // True only while a record is open for the same line, code and kind. preencher passes an empty
    // kind outside FUNDEB, so the kind never splits those lines.
    bool eh(const QString &linha, const QString &codigo, const QString &tipo) const
    {
        return m_registro && linha == m_linha && codigo == m_codigo && tipo == m_tipo;
    }

    // Starts from the record's current VALOR1 to VALOR4, so an existing line keeps what earlier
    // calls added and a new one starts empty. The previous line must be posted first, or its sums
    // are lost.
    void abrir(ds::Record registro, const QString &linha, const QString &codigo, const QString &tipo)
    {
        m_linha = linha;
        m_codigo = codigo;
        m_tipo = tipo;
        for (int i = 0; i < 4; ++i)
            m_valores[i] = registro.value(campo(i));
        m_registro = std::move(registro);
    }

    // Parcels go in order to VALOR1, VALOR2 and so on, so at most four may be passed: preencher
    // passes dotAtual, empenhado, liquidado and pago.
    void somar(std::initializer_list<const QVariant *> parcelas)
    {
        int i = 0;
        for (const QVariant *parcela : parcelas) {
            m_valores[i] = acumular(m_valores[i], *parcela);
            ++i;
        }
    }

    // Does nothing when no record is open, so callers may post before any change of line without
    // checking.
    void postar()
    {
        if (!m_registro)
            return;
        for (int i = 0; i < 4; ++i)
            m_registro->set(campo(i), m_valores[i]);
        m_importar.post(*m_registro);
        m_registro.reset();
    }

private:
    // i from 0 to 3 gives VALOR1 to VALOR4.
    static QString campo(int i) { return QStringLiteral("VALOR") + QString::number(i + 1); }

    ds::Table &m_importar;
    std::optional<ds::Record> m_registro;
    QString m_linha, m_codigo, m_tipo;
    QVariant m_valores[4];
};

} // namespace

QStringList tiposDa(Procedimento p)
{
    switch (p) {
    case Procedimento::Proprio: return TIPOS_PROPRIOS;
    case Procedimento::Fundeb: return TIPOS_FUNDEB;
    case Procedimento::Vinculada: return TIPOS_VINCULADOS;
    case Procedimento::Salario: return TIPOS_SALARIO;
    }
    // Reached only for a value outside the four enumerators.
    return {};
}

// The conditions of one sheet call, as its statement takes them.
struct PlanilhasDespesa::Pecas
{
    QString S;   // sub-function
    QString F;   // fund source of the procedure
    QString C;   // company
    QString P;   // crèche / pre-school
    QString SAL; // education salary (FILTRO_SALARIO_EDUCACAO)
    // The sub-functions the call selects, either its own one or the whole list, in the form
    // SelecaoDespesa takes.
    QStringList subfuncoes;
};

QList<GrupoDespesa> gruposDespesa(const QString &ano)
{
    // From the second group on, captions show the year and the next one: ano 2023 gives 2023 /
    // 2024.
    const QString anos = ano + QStringLiteral(" / ") + QString::number(ano.toInt() + 1);

    const QString n1 = QStringLiteral("Despesas Próprias Custeadas Com Impostos e Transferências");
    GrupoDespesa proprias{Procedimento::Proprio,
                          QStringLiteral("Desp. Próprias Custeadas C/ Impostos e Transf. - Exercício ")
                              + ano,
                          {chamada("664", "242", n1), chamada("665", "243", n1),
                           chamada("238", "271", n1), chamada("239", "272", n1),
                           chamada("240", "273", n1), chamada("173", "274", n1),
                           chamada("7", "361", n1), chamada("189", "362", n1),
                           chamada("298", "363", n1), chamada("307", "364", n1),
                           chamada("712", "365", n1 + QStringLiteral(" - Creche"), "EDCRECHE"),
                           chamada("11", "365", n1 + QStringLiteral(" - Pré-Escola"), "EDPREESCOLA"),
                           chamada("", "366", n1), chamada("", "367", n1), chamada("", "368", n1),
                           chamada("337", "392", n1), chamada("608", "695", n1),
                           chamada("338", "722", n1), chamada("602", "812", n1),
                           chamada("609", "813", n1), chamadaLista(n1)}};

    const QString n2 = QStringLiteral("Despesas com o FUNDEB");
    GrupoDespesa fundeb{Procedimento::Fundeb,
                        QStringLiteral("FUNDEB - Exercício ") + anos,
                        {chamada("32", "361", n2),
                         chamada("730", "365", n2 + QStringLiteral(" - Creche"), "EDCRECHE"),
                         chamada("359", "365", n2 + QStringLiteral(" - Pré-Escola"), "EDPREESCOLA"),
                         chamada("", "366", n2), chamada("", "367", n2), chamada("", "368", n2),
                         chamadaLista(n2)}};

    const QString n3 = QStringLiteral("Despesas Custeadas c/ Recurso Vinculado ");
    GrupoDespesa vinculadas{
        Procedimento::Vinculada,
        QStringLiteral("Despesas Custeadas C/ Recurso Vinculado - Exercício ") + anos,
        {chamada("1176", "361", n3), chamada("1190", "362", n3), chamada("1217", "363", n3),
         chamada("1205", "364", n3),
         chamada("1229", "365", QStringLiteral("Despesas Custeadas c/ Recurso Vinculado - (Creche)"),
                 "EDCRECHE"),
         chamada("1242", "365",
                 QStringLiteral("Despesas Custeadas c/ Recurso Vinculado - (Pré-Escola)"),
                 "EDPREESCOLA"),
         chamada("", "366", n3), chamada("", "367", n3), chamada("", "368", n3),
         chamada("", "121", n3), chamada("", "122", n3), chamada("", "123", n3),
         chamada("", "125", n3), chamada("", "126", n3), chamada("", "128", n3),
         chamada("", "131", n3)}};

    const QString n4 = QStringLiteral("Salario Educação");
    GrupoDespesa salario{Procedimento::Salario,
                         QStringLiteral("Salário Educação - Exercício ") + anos,
                         {chamada("771", "361", n4), chamada("784", "362", n4),
                          chamada("797", "363", n4),
                          chamada("808", "365", QStringLiteral("Salario Educação - (Creche)"),
                                  "EDCRECHE"),
                          chamada("820", "365", QStringLiteral("Salario Educação - (Pré-Escola)"),
                                  "EDPREESCOLA"),
                          chamada("", "366", n4), chamada("", "367", n4), chamada("", "368", n4),
                          chamadaLista(n4)}};

    return {proprias, fundeb, vinculadas, salario};
}

QStringList subfuncoesDa(Procedimento proc)
{
    QStringList subfuncoes;
    // The year is empty because only the sub-functions are read. A list call contributes every
    // listed sub-function, and each sub-function appears once, in the order first met.
    for (const GrupoDespesa &g : gruposDespesa(QString()))
        if (g.procedimento == proc)
            for (const ChamadaPlanilha &ch : g.chamadas)
                for (const QString &f : ch.SUBFUNCAO_IN ? SUBFUNCOES_LISTA : QStringList{ch.SUBFUNCAO})
                    if (!subfuncoes.contains(f))
                        subfuncoes.append(f);
    return subfuncoes;
}

// The import dataset is loaded whole from the file, and the calculation chooses which source reads
// the rows.
PlanilhasDespesa::PlanilhasDespesa(ContextoGeracao &ctx, Calculo calculo)
    : m_ctx(ctx), m_arquivo(arquivosDespesa(ctx.pastaDados).importar()),
      m_fonte(calculo == Calculo::PorChamada ? fontePorChamada(ctx) : fonteUmaPassagem(ctx))
{
    ds::packet::load(m_importar, m_arquivo);
    m_importar.setName(QStringLiteral("cdsGERAR_CSV"));
}

// No file path is set and nothing is loaded; this form always uses the one-pass source.
PlanilhasDespesa::PlanilhasDespesa(ContextoGeracao &ctx, SemArquivo)
    : m_ctx(ctx), m_semArquivo(true), m_fonte(fonteUmaPassagem(ctx))
{
}

PlanilhasDespesa::~PlanilhasDespesa() = default;

void PlanilhasDespesa::antecipar()
{
    prever();
    // In a check-only object the source reads the current year only, since foraDoArquivo never
    // asks for the next year.
    m_fonte->antecipar(!m_semArquivo);
}

void PlanilhasDespesa::prever()
{
    // Only the first call announces. Later calls return at once, so gerar and foraDoArquivo may
    // call it after antecipar already did.
    if (std::exchange(m_previstas, true))
        return;
    // Both education-salary conditions before the first sheet, so that one
    // statement serves the four groups.
    m_salario = condicoesSalario(m_ctx);

    QList<SelecaoDespesa> previstas;
    for (const GrupoDespesa &grupo : gruposDespesa(m_ctx.ano())) {
        // salarioDo yields the condition preencher will later find in the context for this group,
        // so each announced selection matches the one asked for. Next-year selections depend on
        // the codes the rows bring, so they are not announced here.
        const QString salario = salarioDo(grupo.procedimento);
        for (const ChamadaPlanilha &c : grupo.chamadas) {
            // Only what foraDoArquivo reads, when that is all.
            if (m_semArquivo && !c.PLANILHA.isEmpty())
                continue;
            const Pecas p = pecas(grupo.procedimento, c, salario);
            previstas.append(selecaoExercicio(grupo.procedimento, p));
            // The FO and FM completions are read only when filling, by VERIFICA_FUNDEB.
            if (grupo.procedimento == Procedimento::Fundeb && !m_semArquivo) {
                previstas.append(selecaoFundeb(QStringLiteral("FO"), p));
                previstas.append(selecaoFundeb(QStringLiteral("FM"), p));
            }
        }
    }
    m_fonte->prever(previstas);
}

void PlanilhasDespesa::gerar()
{
    // Calling antecipar again lets the source start what waited for a database. Group order
    // matters: the linked and salary groups overwrite the context's salary condition, which the
    // first two groups read unchanged.
    antecipar();
    for (const GrupoDespesa &grupo : gruposDespesa(m_ctx.ano()))
        gerarGrupo(grupo);
    m_gerada = true;
}

QList<Pendencia> PlanilhasDespesa::foraDoArquivo()
{
    // After gerar, returns the list preencher filled, without clearing it.
    if (m_gerada)
        return m_foraDoArquivo;
    prever(); // the current year's rows only: nothing is read ahead
    for (const GrupoDespesa &grupo : gruposDespesa(m_ctx.ano()))
        for (const ChamadaPlanilha &ch : grupo.chamadas) {
            // Only calls without a fixed line can leave a row out, because with a line a row
            // lacking a SIOPE field takes the call's line.
            if (!ch.PLANILHA.isEmpty())
                continue;
            const Pecas p = pecas(grupo.procedimento, ch, salarioDo(grupo.procedimento));
            for (const LinhaDespesa &l : m_fonte->exercicio(selecaoExercicio(grupo.procedimento, p)))
                if (l.siopeId.isEmpty())
                    anotarForaDoArquivo(ch, l);
        }
    // Returns and empties the list, so a second check-only call reads again instead of doubling
    // the warnings.
    return std::exchange(m_foraDoArquivo, {});
}

void PlanilhasDespesa::anotarForaDoArquivo(const ChamadaPlanilha &ch, const LinhaDespesa &l)
{
    Pendencia p;
    p.tipo = TipoPendencia::FichasForaDoArquivo;
    p.exercicio = m_ctx.ano();
    p.ficha = l.ficha.toString();
    p.codigo = l.codigo;
    p.descricao = l.nome.toString().trimmed();
    QList<qint64> valores;
    // Amounts go in cents, in the order dotAtual, empenhado, liquidado, pago, matching the titles
    // for the run's year.
    for (const QVariant *v : {&l.dotAtual, &l.empenhado, &l.liquidado, &l.pago})
        valores.append(centavos(*v));
    p.detalhe = QStringLiteral("subfunção ") + l.subfuncao + QStringLiteral(", ") + ch.NOME_PLANILHA.trimmed()
                + QStringLiteral(": sem campo do SIOPE — fica de fora: ")
                + descreverValores(titulosValoresDespesa(m_ctx.ano()), valores);
    m_foraDoArquivo.append(p);
}

QString PlanilhasDespesa::salarioDo(Procedimento p) const
{
    switch (p) {
    case Procedimento::Vinculada: return m_salario.vinculadas;
    case Procedimento::Salario: return m_salario.salario;
    // The own-resource and FUNDEB groups keep whatever the context holds.
    default: return m_ctx.FILTRO_SALARIO_EDUCACAO;
    }
}

void PlanilhasDespesa::gerarGrupo(const GrupoDespesa &grupo)
{
    m_ctx.iniciarEtapa(grupo.titulo);
    // The gauge gets one step per call.
    m_ctx.maximoParte(int(grupo.chamadas.size()));
    // Only the linked and salary groups change the context. MODO_SALARIO and the salary condition
    // stay set after the group, and preencher reads the condition from the context.
    if (grupo.procedimento == Procedimento::Vinculada || grupo.procedimento == Procedimento::Salario) {
        m_ctx.MODO_SALARIO = grupo.procedimento == Procedimento::Salario;
        m_ctx.FILTRO_SALARIO_EDUCACAO = salarioDo(grupo.procedimento);
    }
    for (const ChamadaPlanilha &c : grupo.chamadas) {
        preencher(grupo.procedimento, c);
        m_ctx.avancarParte();
    }
    // The count reported is the dataset's whole row count, including lines from earlier groups.
    m_ctx.concluirEtapa(m_importar.rowCount());
    m_ctx.avancarTodos();
}

PlanilhasDespesa::Pecas PlanilhasDespesa::pecas(Procedimento proc, const ChamadaPlanilha &ch,
                                                const QString &salario) const
{
    // A list call writes the quoted list into the text, while a single sub-function is left as the
    // :SUBFUNCAO parameter. The company piece appears only when a company is set. The crèche or
    // pre-school piece appears only on calls with FILTRO_365: EDCRECHE gives AND (D.EDCRECHE =
    // 'S'). FUNDEB and salary calls get no fund-source piece.
    Pecas p;
    if (ch.SUBFUNCAO_IN) {
        p.S = QStringLiteral("     AND (D.SUBFUNCAO IN (") + ch.SUBFUNCAO + QStringLiteral(")) ");
        p.subfuncoes = SUBFUNCOES_LISTA;
    } else {
        p.S = QStringLiteral("    AND (D.SUBFUNCAO = :SUBFUNCAO) ");
        p.subfuncoes = QStringList{ch.SUBFUNCAO};
    }
    if (!m_ctx.empresa.isEmpty())
        p.C = QStringLiteral(" AND (D.EMPRESA = :EMPRESA) ");
    if (!ch.FILTRO_365.isEmpty())
        p.P = QStringLiteral(" AND (D.") + ch.FILTRO_365 + QStringLiteral(" = 'S')");
    if (proc == Procedimento::Proprio)
        p.F = m_ctx.FILTRO_PROPRIO;
    else if (proc == Procedimento::Vinculada)
        p.F = m_ctx.FILTRO_VINCULADO;
    p.SAL = salario;
    return p;
}

SelecaoDespesa PlanilhasDespesa::selecaoExercicio(Procedimento proc, const Pecas &p)
{
    // The company piece is in sql but not in condicoes, being part of the fixed selection. The
    // sub-function goes in subfuncoes instead.
    const QStringList t = tiposDa(proc);
    return {t, p.subfuncoes, std::nullopt, naoVazias({p.F, p.P, p.SAL}),
            tipos(t) + funcao(FUNCAO_EDUCACAO) + p.S + p.F + p.C + p.P + p.SAL};
}

// FILTRO_VINCULOS is the fund-source condition of a FUNDEB call: empty.
SelecaoDespesa PlanilhasDespesa::selecaoFundeb(const QString &tipo, const Pecas &p)
{
    // One kind at a time and no salary piece, unlike selecaoExercicio.
    return {{tipo}, p.subfuncoes, std::nullopt, naoVazias({p.F, p.P}),
            tipos({tipo}) + funcao(FUNCAO_EDUCACAO) + p.S + p.F + p.C + p.P};
}

void PlanilhasDespesa::preencher(Procedimento proc, const ChamadaPlanilha &ch)
{
    // Adds one call's rows into the dataset. Rows reach lines in runs keyed by line, code and, for
    // FUNDEB, kind. In the sixth bimester each new code also adds next year's appropriation, and
    // rows with no line become warnings. FUNDEB calls are completed and saved again afterwards.
    const bool fundeb = proc == Procedimento::Fundeb;
    const bool propria = proc == Procedimento::Proprio || fundeb; // PREENCHE_DESPESA

    // The salary condition comes from the context, as gerarGrupo left it for this group.
    const Pecas p = pecas(proc, ch, m_ctx.FILTRO_SALARIO_EDUCACAO);
    const QList<LinhaDespesa> linhas = m_fonte->exercicio(selecaoExercicio(proc, p));

    if (!linhas.isEmpty()) {
        // Set as soon as a call returns rows, even if every row ends up as a warning.
        m_ctx.GEROU_ARQUIVO = true;
        // The rows of one line come one after the other: the line is looked
        // up once for them and posted when a row goes elsewhere.
        LinhaAberta aberta(m_importar);
        // The next year's appropriation goes with the first row of each code.
        QString ultimoCodigo;
        for (const LinhaDespesa &l : linhas) {
            // A row with a SIOPE field goes to that field's line, otherwise to the call's line,
            // which is empty for the 366 to 368 and list calls.
            QString linha = ch.PLANILHA;
            if (!l.siopeId.isEmpty())
                linha = l.campoPlanilha;
            // PREENCHE_DESPESA leaves rows without a line before the next-year
            // call; the other two procedures after it.
            if (linha.isEmpty() && propria) {
                anotarForaDoArquivo(ch, l);
                continue;
            }
            const QString &codigo = l.codigo;
            // Rows come ordered by sub-function and then code, so this fires once per run of a
            // code: codes A, A, B fire it for A at the first row and for B at the third. A code
            // met again under another sub-function of a list call fires it again.
            if (m_ctx.sextoBimestre() && codigo != ultimoCodigo) {
                ultimoCodigo = codigo;
                const QString codigoSql = QStringLiteral("    AND (C.CONTA_SIOPE = :CODIGO) ");
                SelecaoDespesa seguinte;
                seguinte.subfuncoes = p.subfuncoes;
                seguinte.codigo = codigo;
                // The own-resource and FUNDEB statement puts the sub-function piece last and has
                // no salary piece. The other two procedures select the linked kinds, without QE
                // even for the salary group, and keep the salary piece.
                if (propria) {
                    // FILTRO_SUBFUNCAO empty, FILTRO_SALARIO the sub-function.
                    seguinte.tipos = tiposDa(proc);
                    seguinte.condicoes = naoVazias({p.F, p.P});
                    seguinte.sql = tipos(seguinte.tipos) + funcao(FUNCAO_EDUCACAO) + codigoSql + p.F
                                   + p.C + p.P + p.S;
                } else {
                    seguinte.tipos = TIPOS_VINCULADOS;
                    seguinte.condicoes = naoVazias({p.F, p.P, p.SAL});
                    seguinte.sql = tipos(seguinte.tipos) + funcao(FUNCAO_EDUCACAO) + codigoSql + p.S
                                   + p.F + p.C + p.P + p.SAL;
                }
                // The open line is posted first because GERA_ANO_SEGUINTE may edit that same line.
                // Afterwards nothing is open, so the next row looks the line up again and reads
                // the VALOR1 to VALOR4 that GERA_ANO_SEGUINTE left untouched.
                aberta.postar();
                GERA_ANO_SEGUINTE(seguinte, linha, ch, l.tipo);
            }
            if (linha.isEmpty()) {
                anotarForaDoArquivo(ch, l);
                continue;
            }

            // FUNDEB keeps the FO and FM rows of one line and code on separate lines. The other
            // procedures look lines up by line and code only.
            const QString tipo = fundeb ? l.tipo : QString();
            if (!aberta.eh(linha, codigo, tipo)) {
                aberta.postar();
                const int achada = fundeb ? m_importar.find({PLANILHA, CODIGO, TIPO}, {linha, codigo, l.tipo})
                                          : m_importar.find({PLANILHA, CODIGO}, {linha, codigo});
                // An existing line is edited so its amounts keep growing across calls, while a new
                // one gets its fixed columns.
                ds::Record r = achada >= 0 ? m_importar.edit(achada) : m_importar.append();
                if (achada < 0) {
                    r.set(QStringLiteral("PREFIXO"), QStringLiteral("V"));
                    r.set(QStringLiteral("EMPRESA"), QStringLiteral("1"));
                    r.set(PLANILHA, linha);
                    // The list L keeps its first three characters.
                    r.set(QStringLiteral("SUBFUNCAO"), propria ? ch.SUBFUNCAO.left(3) : l.subfuncao);
                    r.set(CODIGO, codigo);
                    r.set(QStringLiteral("DESCRICAO"), l.nome);
                    r.set(QStringLiteral("NOME_PLANILHA"), ch.NOME_PLANILHA);
                    // Only own-resource and FUNDEB lines record the kind.
                    if (propria)
                        r.set(TIPO, l.tipo);
                }
                aberta.abrir(std::move(r), linha, codigo, tipo);
            }
            aberta.somar({&l.dotAtual, &l.empenhado, &l.liquidado, &l.pago});
            m_alterada = true;
        }
        // The last run is posted before saving, or its sums would not reach the file.
        aberta.postar();
        salvar();
    }
    // FUNDEB calls are completed even when they returned no rows.
    if (fundeb) {
        VERIFICA_FUNDEB(ch, p);
        salvar();
    }
}

void PlanilhasDespesa::VERIFICA_FUNDEB(const ChamadaPlanilha &ch, const Pecas &p)
{
    // Gives each FO code that has no FM ficha in this call a zero FM line marked FUNDEB_COPIA 'S',
    // so both kinds appear for it. Codes starting with a SEM_COPIA_FUNDEB prefix, such as any code
    // beginning 333, are skipped.
    const QList<LinhaDespesa> fo = m_fonte->fichas(selecaoFundeb(QStringLiteral("FO"), p));
    const QList<LinhaDespesa> fm = m_fonte->fichas(selecaoFundeb(QStringLiteral("FM"), p));

    QSet<QString> codigosFM;
    for (const LinhaDespesa &l : fm)
        codigosFM.insert(l.codigo);

    for (const LinhaDespesa &l : fo) {
        const QString &codigo = l.codigo;
        if (std::any_of(SEM_COPIA_FUNDEB.cbegin(), SEM_COPIA_FUNDEB.cend(),
                        [&](const QString &prefixo) { return codigo.startsWith(prefixo); }))
            continue;
        if (codigosFM.contains(codigo))
            continue;
        // The copy is looked up by code alone, whatever the line. One copy therefore serves every
        // call and every repeated FO row of a code, because each copy is posted before the next
        // row is checked.
        if (m_importar.find({CODIGO, TIPO, FUNDEB_COPIA}, {codigo, QStringLiteral("FM"), QStringLiteral("S")})
            >= 0)
            continue;
        ds::Record r = m_importar.append();
        r.set(CODIGO, codigo);
        r.set(TIPO, QStringLiteral("FM"));
        r.set(QStringLiteral("PREFIXO"), QStringLiteral("V"));
        r.set(QStringLiteral("EMPRESA"), QStringLiteral("1"));
        // The line is chosen as preencher does: the SIOPE field's line when the row has one, else
        // the call's line.
        r.set(PLANILHA, l.siopeId.isEmpty() ? ch.PLANILHA : l.campoPlanilha);
        r.set(QStringLiteral("SUBFUNCAO"), ch.SUBFUNCAO.left(3));
        r.set(QStringLiteral("DESCRICAO"), l.nome);
        r.set(FUNDEB_COPIA, QStringLiteral("S"));
        for (int n = 1; n <= 4; ++n)
            r.set(QStringLiteral("VALOR") + QString::number(n), paraCampo(0));
        m_importar.post(r);
        m_alterada = true;
    }
}

void PlanilhasDespesa::GERA_ANO_SEGUINTE(const SelecaoDespesa &s, const QString &CAMPO_PLANILHA,
                                         const ChamadaPlanilha &ch, const QString &tipoDaLinha)
{
    // Adds next year's initial appropriation for one code into VALOR5 of its line, and the caller
    // always sets s.codigo. The line is found by line and code without kind, even for FUNDEB, and
    // a new line takes the caller's row kind and the first row's name. Sums follow acumular: an
    // empty VALOR5 with dotAtual 100, NULL and 50 gives 150.
    const QList<LinhaDespesa> linhas = m_fonte->anoSeguinte(s);
    // No rows leave the dataset and m_alterada untouched.
    if (linhas.isEmpty())
        return;
    // Every row goes into the same line, found by the call's line and code:
    // the first row makes it when it is missing, each adds its amount.
    const QString &CODIGO_ = *s.codigo;
    const int achada = m_importar.find({PLANILHA, CODIGO}, {CAMPO_PLANILHA, CODIGO_});
    ds::Record linha = achada >= 0 ? m_importar.edit(achada) : m_importar.append();
    if (achada < 0) {
        linha.set(QStringLiteral("PREFIXO"), QStringLiteral("V"));
        linha.set(QStringLiteral("NOME_PLANILHA"), ch.NOME_PLANILHA);
        linha.set(TIPO, tipoDaLinha);
        linha.set(QStringLiteral("EMPRESA"), QStringLiteral("1"));
        linha.set(PLANILHA, CAMPO_PLANILHA);
        linha.set(QStringLiteral("SUBFUNCAO"), ch.SUBFUNCAO.left(3));
        linha.set(CODIGO, CODIGO_);
        linha.set(QStringLiteral("DESCRICAO"), linhas.first().nome);
    }
    QVariant valor5 = linha.value(QStringLiteral("VALOR5"));
    for (const LinhaDespesa &l : linhas)
        valor5 = acumular(valor5, l.dotAtual);
    linha.set(QStringLiteral("VALOR5"), valor5);
    m_importar.post(linha);
    m_alterada = true;
    // Gives the progress display a chance to handle pending events during a long fill.
    m_ctx.acompanhamento.processarEventos();
}

void PlanilhasDespesa::salvar()
{
    // Writes the whole dataset to the file only when something changed since the last save.
    if (!m_alterada)
        return;
    ds::packet::save(m_importar, m_arquivo);
    m_alterada = false;
}

} // namespace geracao::despesa
