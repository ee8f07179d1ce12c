#include "generation/DespesaPlanilhas.h"

#include "data/BaseDados.h"
#include "generation/ConjuntosImportacao.h"
#include "generation/ContextoGeracao.h"
#include "generation/DespesaVerificacoes.h"
#include "generation/Valores.h"
#include "platform/dataset/DataPacket.h"
#include "platform/firebird/NamedParams.h"

#include <QDate>
#include <QSet>
#include <algorithm>

namespace geracao::despesa {

namespace {

const QString PLANILHA = QStringLiteral("PLANILHA");
const QString CODIGO = QStringLiteral("CODIGO");
const QString TIPO = QStringLiteral("TIPO");
const QString FUNDEB_COPIA = QStringLiteral("FUNDEB_COPIA");
const QString FUNCAO_EDUCACAO = QStringLiteral("12");

const QString LISTA_SUBFUNCOES = QStringLiteral(
    "'121','122','123','125','126','128','131','306','331','841','842','843','844','846'");

const QString TIPOS_PROPRIOS = QStringLiteral("'EI','EF','NV'");
const QString TIPOS_FUNDEB = QStringLiteral("'FM','FO'");
const QString TIPOS_VINCULADOS = QStringLiteral("'EF','EI','ED','NV'");
const QString TIPOS_SALARIO = QStringLiteral("'EF','EI','ED','NV','QE'");

// FUNDEB "FO" codes that never get a zero "FM" copy.
const QStringList SEM_COPIA_FUNDEB = {QStringLiteral("333"), QStringLiteral("332"),
                                      QStringLiteral("344"), QStringLiteral("345")};

const QString CAMPOS_FICHA = QStringLiteral(
    "SELECT D.FICHA, D.CATEC, D.SUBFUNCAO, C.NOME, D.SIOPE_ID, M.CAMPO_PLANILHA, D.TIPO, "
    "C.CONTA_SIOPE as CODIGO");
const QString VALORES_EXERCICIO = QStringLiteral(
    ", (SUM(A.DOTAC) + SUM(A.ALTDO)) AS DOT_ATUAL, SUM(A.EMPATUAL) AS EMPENHADO, SUM(A.LIQATUAL) "
    "AS LIQUIDADO, SUM(A.PAGOATUAL) AS PAGO");
const QString VALOR_ANO_SEGUINTE = QStringLiteral(", (SUM(A.DOTAC)) AS DOT_ATUAL");

// The period goes to the procedure as bound dates.
QString sqlDespesaNivel(const QString &colunas, const QString &condicoes)
{
    return CAMPOS_FICHA + colunas
           + QStringLiteral(" FROM DESPESA_NIVEL(:DATAINI,:DATAFIM) as A "
                            "INNER JOIN DESDIS AS D on D.FICHA = A.FICHA "
                            "INNER JOIN TABCATEC AS C on C.CATEC = A.CATEC "
                            "LEFT JOIN SIOPE_TIPO M ON M.SIOPE_ID = D.SIOPE_ID "
                            "WHERE (D.EXTRA = 'N') ")
           + condicoes
           + QStringLiteral("GROUP BY 1, 2, 3, 4, 5, 6, 7, 8 "
                            "ORDER BY D.SUBFUNCAO, C.CONTA_SIOPE ");
}

QString tipos(const QString &lista)
{
    return QStringLiteral("    AND (D.TIPO IN (") + lista + QStringLiteral(")) ");
}

QString funcao(const QString &f)
{
    return QStringLiteral("    AND (D.FUNCAO = '") + f + QStringLiteral("') ");
}

QString tiposDa(Procedimento p)
{
    switch (p) {
    case Procedimento::Proprio: return TIPOS_PROPRIOS;
    case Procedimento::Fundeb: return TIPOS_FUNDEB;
    case Procedimento::Vinculada: return TIPOS_VINCULADOS;
    case Procedimento::Salario: return TIPOS_SALARIO;
    }
    return {};
}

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

// Only the parameters the statement names: the engine layer refuses others.
fb::Params usados(const QStringList &nomes, const fb::Params &todos)
{
    fb::Params p;
    for (const QString &nome : nomes)
        p.insert(nome, todos.value(nome));
    return p;
}

ChamadaPlanilha chamada(const char *planilha, const char *subfuncao, const QString &nome,
                        const char *filtro365 = "")
{
    return {QString::fromLatin1(planilha), QString::fromLatin1(subfuncao),
            QString::fromLatin1(filtro365), nome, false};
}

ChamadaPlanilha chamadaLista(const QString &nome)
{
    return {QString(), LISTA_SUBFUNCOES, QString(), nome, true};
}

} // namespace

// The conditions of one sheet call, as its statement takes them.
struct PlanilhasDespesa::Pecas
{
    QString S;  // sub-function
    QString F;  // fund source of the procedure
    QString C;  // company
    QString P;  // crèche / pre-school
    fb::Params parametros;
};

struct PlanilhasDespesa::AnoSeguinte
{
    QString CODIGO, CAMPO_PLANILHA, TIPO, SUBFUNCAO, FUNCAO, NOME_PLANILHA;
    QString FILTRO_365_SQL, FILTRO_EMPRESA, FILTRO_VINCULOS, FILTRO_SALARIO, FILTRO_SUBFUNCAO;
    QString tipoDaLinha; // TIPO of the caller's current row
    const fb::Params *parametros;
};

QList<GrupoDespesa> gruposDespesa(const QString &ano)
{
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

PlanilhasDespesa::PlanilhasDespesa(ContextoGeracao &ctx)
    : m_ctx(ctx), m_arquivo(arquivosDespesa(ctx.pastaDados).importar())
{
    ds::packet::load(m_importar, m_arquivo);
    m_importar.setName(QStringLiteral("cdsGERAR_CSV"));
}

PlanilhasDespesa::~PlanilhasDespesa() = default;

void PlanilhasDespesa::gerar()
{
    for (const GrupoDespesa &grupo : gruposDespesa(m_ctx.ano()))
        gerarGrupo(grupo);
}

void PlanilhasDespesa::gerarGrupo(const GrupoDespesa &grupo)
{
    m_ctx.iniciarEtapa(grupo.titulo);
    m_ctx.maximoParte(int(grupo.chamadas.size()));
    if (grupo.procedimento == Procedimento::Vinculada || grupo.procedimento == Procedimento::Salario) {
        m_ctx.MODO_SALARIO = grupo.procedimento == Procedimento::Salario;
        verifica_Estado_Filtro(m_ctx);
    }
    for (const ChamadaPlanilha &c : grupo.chamadas) {
        preencher(grupo.procedimento, c);
        m_ctx.avancarParte();
    }
    m_ctx.concluirEtapa(m_importar.rowCount());
    m_ctx.avancarTodos();
}

void PlanilhasDespesa::preencher(Procedimento proc, const ChamadaPlanilha &ch)
{
    const bool fundeb = proc == Procedimento::Fundeb;
    const bool propria = proc == Procedimento::Proprio || fundeb; // PREENCHE_DESPESA

    Pecas pecas;
    pecas.parametros.insert(QStringLiteral("DATAINI"),
                            QDate::fromString(m_ctx.DATA_INICIAL, QStringLiteral("dd/MM/yyyy")));
    pecas.parametros.insert(QStringLiteral("DATAFIM"),
                            QDate::fromString(m_ctx.DATA_FINAL, QStringLiteral("dd/MM/yyyy")));
    if (ch.SUBFUNCAO_IN) {
        pecas.S = QStringLiteral("     AND (D.SUBFUNCAO IN (") + ch.SUBFUNCAO + QStringLiteral(")) ");
    } else {
        pecas.S = QStringLiteral("    AND (D.SUBFUNCAO = :SUBFUNCAO) ");
        pecas.parametros.insert(QStringLiteral("SUBFUNCAO"), ch.SUBFUNCAO);
    }
    if (!m_ctx.empresa.isEmpty()) {
        pecas.C = QStringLiteral(" AND (D.EMPRESA = :EMPRESA) ");
        pecas.parametros.insert(QStringLiteral("EMPRESA"), m_ctx.empresa.toLongLong());
    }
    if (!ch.FILTRO_365.isEmpty())
        pecas.P = QStringLiteral(" AND (D.") + ch.FILTRO_365 + QStringLiteral(" = 'S')");
    if (proc == Procedimento::Proprio)
        pecas.F = m_ctx.FILTRO_PROPRIO;
    else if (proc == Procedimento::Vinculada)
        pecas.F = m_ctx.FILTRO_VINCULADO;

    const QString sql = sqlDespesaNivel(VALORES_EXERCICIO,
                                        tipos(tiposDa(proc)) + funcao(FUNCAO_EDUCACAO) + pecas.S
                                            + pecas.F + pecas.C + pecas.P
                                            + m_ctx.FILTRO_SALARIO_EDUCACAO);
    ds::Provider &provider = m_ctx.dm.dspDESPESA_ATU;
    ds::Table &linhas = m_ctx.dm.cdsDESPESA_ATU;
    provider.setCommandText(sql);
    provider.clearParams();
    // The provider binds only the names its statement uses.
    for (auto it = pecas.parametros.cbegin(); it != pecas.parametros.cend(); ++it)
        provider.setParam(it.key(), it.value());
    provider.open(linhas);
    linhas.setFilter({});
    linhas.setOrder({});

    if (linhas.rowCount() > 0) {
        m_ctx.GEROU_ARQUIVO = true;
        // The next year's appropriation goes with the first row of each code.
        QString ultimoCodigo;
        for (int i = 0; i < linhas.rowCount(); ++i) {
            QString linha = ch.PLANILHA;
            if (!linhas.text(i, QStringLiteral("SIOPE_ID")).isEmpty())
                linha = linhas.text(i, QStringLiteral("CAMPO_PLANILHA"));
            // PREENCHE_DESPESA leaves rows without a line before the next-year
            // call; the other two procedures after it.
            if (linha.isEmpty() && propria)
                continue;
            const QString codigo = linhas.text(i, CODIGO);
            const QString tipoDaLinha = linhas.text(i, TIPO);
            if (m_ctx.sextoBimestre() && codigo != ultimoCodigo) {
                ultimoCodigo = codigo;
                AnoSeguinte a;
                a.CODIGO = codigo;
                a.CAMPO_PLANILHA = linha;
                a.SUBFUNCAO = ch.SUBFUNCAO;
                a.FUNCAO = FUNCAO_EDUCACAO;
                a.NOME_PLANILHA = ch.NOME_PLANILHA;
                a.FILTRO_365_SQL = pecas.P;
                a.FILTRO_EMPRESA = pecas.C;
                a.tipoDaLinha = tipoDaLinha;
                a.parametros = &pecas.parametros;
                if (propria) {
                    a.TIPO = tiposDa(proc);
                    a.FILTRO_VINCULOS = pecas.F;
                    a.FILTRO_SALARIO = pecas.S;
                } else {
                    a.TIPO = TIPOS_VINCULADOS;
                    a.FILTRO_VINCULOS = pecas.F;
                    a.FILTRO_SALARIO = m_ctx.FILTRO_SALARIO_EDUCACAO;
                    a.FILTRO_SUBFUNCAO = pecas.S;
                }
                GERA_ANO_SEGUINTE(a);
            }
            if (linha.isEmpty())
                continue;

            const int achada = fundeb ? m_importar.find({PLANILHA, CODIGO, TIPO},
                                                        {linha, codigo, tipoDaLinha})
                                      : m_importar.find({PLANILHA, CODIGO}, {linha, codigo});
            ds::Record r = achada >= 0 ? m_importar.edit(achada) : m_importar.append();
            if (achada < 0) {
                r.set(QStringLiteral("PREFIXO"), QStringLiteral("V"));
                r.set(QStringLiteral("EMPRESA"), QStringLiteral("1"));
                r.set(PLANILHA, linha);
                // The list L keeps its first three characters.
                r.set(QStringLiteral("SUBFUNCAO"),
                      propria ? ch.SUBFUNCAO.left(3) : linhas.text(i, QStringLiteral("SUBFUNCAO")));
                r.set(CODIGO, codigo);
                r.set(QStringLiteral("DESCRICAO"), linhas.value(i, QStringLiteral("NOME")));
                r.set(QStringLiteral("NOME_PLANILHA"), ch.NOME_PLANILHA);
                if (propria)
                    r.set(TIPO, tipoDaLinha);
            }
            const char *colunas[][2] = {{"VALOR1", "DOT_ATUAL"},
                                        {"VALOR2", "EMPENHADO"},
                                        {"VALOR3", "LIQUIDADO"},
                                        {"VALOR4", "PAGO"}};
            for (const auto &c : colunas) {
                const QString campo = QString::fromLatin1(c[0]);
                r.set(campo, acumular(r.value(campo), linhas.value(i, QString::fromLatin1(c[1]))));
            }
            m_importar.post(r);
            m_alterada = true;
        }
        salvar();
    }
    if (fundeb) {
        VERIFICA_FUNDEB(ch, pecas);
        salvar();
    }
}

void PlanilhasDespesa::VERIFICA_FUNDEB(const ChamadaPlanilha &ch, const Pecas &pecas)
{
    // FILTRO_VINCULOS is the fund-source condition of a FUNDEB call: empty.
    auto sql = [&](const char *tipo) {
        return sqlDespesaNivel(QString(), QStringLiteral("    AND (D.TIPO IN ('")
                                              + QLatin1String(tipo) + QStringLiteral("')) ")
                                              + funcao(FUNCAO_EDUCACAO) + pecas.S + pecas.F
                                              + pecas.C + pecas.P);
    };
    const QString sqlFO = sql("FO"), sqlFM = sql("FM");
    fb::Connection &conexao = m_ctx.dm.Conexao;
    const fb::ResultSet fo = conexao.query(sqlFO, usados(fb::parseNamedParams(sqlFO).names, pecas.parametros));
    const fb::ResultSet fm = conexao.query(sqlFM, usados(fb::parseNamedParams(sqlFM).names, pecas.parametros));

    auto texto = [](const fb::ResultSet &r, int i, const char *coluna) {
        const QVariant v = r.value(i, QString::fromLatin1(coluna));
        return vazio(v) ? QString() : v.toString();
    };
    QSet<QString> codigosFM;
    for (int i = 0; i < fm.size(); ++i)
        codigosFM.insert(texto(fm, i, "CODIGO"));

    for (int i = 0; i < fo.size(); ++i) {
        const QString codigo = texto(fo, i, "CODIGO");
        if (std::any_of(SEM_COPIA_FUNDEB.cbegin(), SEM_COPIA_FUNDEB.cend(),
                        [&](const QString &p) { return codigo.startsWith(p); }))
            continue;
        if (codigosFM.contains(codigo))
            continue;
        if (m_importar.find({CODIGO, TIPO, FUNDEB_COPIA},
                            {codigo, QStringLiteral("FM"), QStringLiteral("S")})
            >= 0)
            continue;
        ds::Record r = m_importar.append();
        r.set(CODIGO, codigo);
        r.set(TIPO, QStringLiteral("FM"));
        r.set(QStringLiteral("PREFIXO"), QStringLiteral("V"));
        r.set(QStringLiteral("EMPRESA"), QStringLiteral("1"));
        r.set(PLANILHA, texto(fo, i, "SIOPE_ID").isEmpty() ? ch.PLANILHA
                                                          : texto(fo, i, "CAMPO_PLANILHA"));
        r.set(QStringLiteral("SUBFUNCAO"), ch.SUBFUNCAO.left(3));
        r.set(QStringLiteral("DESCRICAO"), fo.value(i, QStringLiteral("NOME")));
        r.set(FUNDEB_COPIA, QStringLiteral("S"));
        for (int n = 1; n <= 4; ++n)
            r.set(QStringLiteral("VALOR") + QString::number(n), paraCampo(0));
        m_importar.post(r);
        m_alterada = true;
    }
}

void PlanilhasDespesa::GERA_ANO_SEGUINTE(const AnoSeguinte &a)
{
    const QString sql = sqlDespesaNivel(
        VALOR_ANO_SEGUINTE, tipos(a.TIPO) + funcao(a.FUNCAO)
                                + QStringLiteral("    AND (C.CONTA_SIOPE = :CODIGO) ")
                                + a.FILTRO_SUBFUNCAO + a.FILTRO_VINCULOS + a.FILTRO_EMPRESA
                                + a.FILTRO_365_SQL + a.FILTRO_SALARIO);
    std::shared_ptr<fb::Statement> &consulta = m_anoSeguinte[sql];
    if (!consulta)
        consulta = m_ctx.dm.ConexaoSeg.prepare(sql);
    fb::Params todos = *a.parametros;
    todos.insert(QStringLiteral("CODIGO"), a.CODIGO);
    consulta->setParams(usados(consulta->paramNames(), todos));
    const fb::ResultSet r = consulta->open();

    for (int i = 0; i < r.size(); ++i) {
        const int achada = m_importar.find({PLANILHA, CODIGO}, {a.CAMPO_PLANILHA, a.CODIGO});
        ds::Record linha = achada >= 0 ? m_importar.edit(achada) : m_importar.append();
        if (achada < 0) {
            linha.set(QStringLiteral("PREFIXO"), QStringLiteral("V"));
            linha.set(QStringLiteral("NOME_PLANILHA"), a.NOME_PLANILHA);
            linha.set(TIPO, a.tipoDaLinha);
            linha.set(QStringLiteral("EMPRESA"), QStringLiteral("1"));
            linha.set(PLANILHA, a.CAMPO_PLANILHA);
            linha.set(QStringLiteral("SUBFUNCAO"), a.SUBFUNCAO.left(3));
            linha.set(CODIGO, a.CODIGO);
            linha.set(QStringLiteral("DESCRICAO"), r.value(i, QStringLiteral("NOME")));
        }
        linha.set(QStringLiteral("VALOR5"),
                  acumular(linha.value(QStringLiteral("VALOR5")), r.value(i, QStringLiteral("DOT_ATUAL"))));
        m_importar.post(linha);
        m_alterada = true;
        m_ctx.acompanhamento.processarEventos();
    }
}

void PlanilhasDespesa::salvar()
{
    if (!m_alterada)
        return;
    ds::packet::save(m_importar, m_arquivo);
    m_alterada = false;
}

} // namespace geracao::despesa
