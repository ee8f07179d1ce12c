#include "generation/Pendencias.h"

#include "config/Locais.h"
#include "data/BaseDados.h"
#include "data/RegrasValores.h"
#include "generation/DespesaPlanilhas.h"
#include "generation/ListaCodigos.h"
#include "generation/ParteDespesaPadrao.h"
#include "generation/ParteReceita.h"
#include "generation/Periodo.h"
#include "generation/Valores.h"
#include "generation/ValoresLidos.h"
#include "generation/VerificacoesEnvio.h"
#include "platform/firebird/BackgroundQuery.h"
#include "platform/os/Cancellation.h"
#include "platform/ui/Ports.h"
#include "relationships/RelacionaSiope.h"
#include "reports/Relatorios.h"

#include <QDir>
#include <QLocale>
#include <QMap>
#include <memory>

namespace geracao
{

namespace
{

// Keeps the text of a box that a check shows before it stops (a fund code
// that cannot go into a condition, for instance): it becomes a problem.
class MensagensGuardadas : public ui::MessagePort
{
  public:
    ui::Button show(const ui::MessageBox &box) override
    {
        ultima = box.text;
        return box.defaultButton;
    }
    QString ultima;
};

Pendencia configuracao(const QString &ano, const QString &descricao)
{
    Pendencia p;
    p.tipo = TipoPendencia::Configuracao;
    p.exercicio = ano;
    p.descricao = descricao;
    return p;
}

// Amounts of one code, in cents, with their captions.
struct Valores {
    QString descricao;
    QList<qint64> centavos;
};

// Why a related code is left out of what SIOPE imports; empty when it is
// not. A title is never imported, whatever the run's own test says.
QString motivo(const ListaCodigos &lista, const QString &codigo, bool importa)
{
    if (lista.titulo(codigo))
        return QStringLiteral("na lista do SIOPE é só um título");
    if (importa)
        return {};
    return lista.contem(codigo) ? QStringLiteral("na lista do SIOPE não é importável")
                                : QStringLiteral("não está na lista do SIOPE");
}

class Verificacao
{
  public:
    Verificacao(Tdm &dm, const Escolhas &escolhas)
        : m_ctx(dm, m_acompanhamento, m_mensagens), m_despesa(criarParteDespesa())
    {
        m_ctx.escolhas = escolhas;
        m_ctx.pendencias = &m_pendencias;
    }

    QList<Pendencia> executar()
    {
        try {
            if (validar()) {
                verificar();
                marcarOutrasLinhas();
            }
        } catch (const Parada &) {
            // Stopped by the user's cancel: no list, the caller says so.
            if (os::userCancelRequested())
                throw;
            m_pendencias.append(configuracao(m_ctx.ano(), m_mensagens.ultima));
        } catch (const ui::Abort &) {
            if (os::userCancelRequested())
                throw;
            m_pendencias.append(configuracao(m_ctx.ano(), m_mensagens.ultima));
        }
        return m_pendencias;
    }

  private:
    // What the run validates before its checks; false when nothing more
    // can be checked.
    bool validar()
    {
        m_ctx.bimestre = bimestreDaReferencia(m_ctx.escolhas.referencia);
        if (m_ctx.bimestre == 0) {
            m_pendencias.append(
                configuracao(m_ctx.ano(), QStringLiteral("Escolha o Bimestre de Referência !")));
            return false;
        }
        if (m_ctx.ano() != QLatin1String("2017"))
            m_pendencias.append(
                configuracao(m_ctx.ano(), QStringLiteral("Não Disponivel para o Exercício ") +
                                              m_ctx.ano() + QStringLiteral(" !")));
        const std::optional<QString> empresa = empresaEscolhida(m_ctx.escolhas.empresa);
        if (!empresa) {
            m_pendencias.append(
                configuracao(m_ctx.ano(), QStringLiteral("Entidade Contábil inválida: \"") +
                                              m_ctx.escolhas.empresa.trimmed() + QStringLiteral("\"")));
            return false;
        }
        m_ctx.empresa = *empresa;
        m_ctx.DATA_INICIAL = dataInicial(m_ctx.ano());
        m_ctx.DATA_FINAL = dataFinal(m_ctx.bimestre, m_ctx.ano());
        if (m_ctx.sextoBimestre() && !anoSeguinteDisponivel()) {
            m_ctx.semAnoSeguinte = true;
            m_pendencias.append(configuracao(
                m_ctx.anoSeguinte(),
                QStringLiteral("Não foi encontrada a base de dados do exercício seguinte (") +
                    m_ctx.anoSeguinte() +
                    QStringLiteral("): o 6º bimestre precisa do orçamento dela")));
        }
        return true;
    }

    bool anoSeguinteDisponivel()
    {
        try {
            return config::TestaConexao(QStringLiteral("TAVU") + m_ctx.anoSeguinte() +
                                            QStringLiteral(".FDB"),
                                        QStringLiteral("DS"));
        } catch (const std::exception &) {
            return false;
        }
    }

    // The checks in the order of a run.
    void verificar()
    {
        // One state of each database for the whole check, the expense
        // amounts read on another connection included.
        m_reservaAtual = dados::reservarLeitura(m_ctx.dm.Conexao);
        if (m_ctx.escolhas.despesas) {
            m_despesa->verificarCondicoes(m_ctx);
            anteciparFichasForaDoArquivo();
            // The expense amounts are read on another connection meanwhile.
            m_valoresDespesa = std::make_unique<fb::BackgroundQuery>(
                m_ctx.dm.Conexao.params(), sqlValoresDespesa(), m_ctx.parametrosDoPeriodo(),
                [linhas = m_linhasValoresDespesa](const fb::ResultSet &colunas, QList<QVariant> &valores) {
                    if (linhas->columns.isEmpty())
                        linhas->columns = colunas.columns;
                    linhas->rows.append(std::move(valores));
                });
            m_despesa->verificarElementos(m_ctx);
            if (!m_reservaSeguinte)
                m_reservaSeguinte = dados::reservarLeitura(m_ctx.dm.ConexaoSeg);
        }
        m_despesa->verificarEducacaoInfantil(m_ctx);
        verificarValoresLidos(m_ctx);
        if (m_ctx.escolhas.despesas) {
            camposNaoOferecidos();
            fichasForaDoArquivo();
        }

        const QString tabdef = config::caminhoArquivo(config::CaminhoBase(QStringLiteral("TD")));
        ListaCodigos receitas(m_listaReceita);
        const bool comListaReceita = carregar(receitas, tabdef, ARQ_LISTA_RECEITA);
        if (m_ctx.escolhas.receitas)
            receita::verificarRelacionamentos(m_ctx);
        ListaCodigos despesas(m_listaDespesa);
        const bool comListaDespesa =
            m_ctx.escolhas.despesas && carregar(despesas, tabdef, ARQ_LISTA_DESPESA);

        if (m_ctx.escolhas.receitas && comListaReceita)
            receitasNaoImportaveis(receitas);
        if (comListaDespesa)
            despesasNaoImportaveis(despesas);
    }

    // Each education ficha whose stored field is one the field picker would
    // not offer it: the run places it where the field says; the accountant
    // reviews it. Only the related fichas are read, not their amounts.
    void camposNaoOferecidos()
    {
        relacionamentos::RelacionaSiope campos(m_ctx.dm);
        const fb::ResultSet r = m_ctx.dm.Conexao.query(QStringLiteral(
            "SELECT D.FICHA, D.SUBFUNCAO, D.EDCRECHE, D.TIPO, D.SIOPE_ID, M.DESCRICAO FROM DESDIS D "
            "LEFT JOIN SIOPE_TIPO M ON M.SIOPE_ID = D.SIOPE_ID WHERE D.SIOPE_ID IS NOT NULL AND D.EXTRA = 'N' "
            "AND D.FUNCAO = '12' AND (D.SUBFUNCAO LIKE '36%' OR D.SUBFUNCAO LIKE '1%' OR D.SUBFUNCAO = '306' "
            "OR D.SUBFUNCAO = '331' OR D.SUBFUNCAO LIKE '8%') ORDER BY D.FICHA"));
        for (int i = 0; i < r.size(); ++i) {
            const auto texto = [&](const char *coluna) { return r.value(i, QString::fromLatin1(coluna)).toString(); };
            const relacionamentos::FichaCampo ficha{texto("SUBFUNCAO"), texto("EDCRECHE"), texto("TIPO"),
                                                    texto("FICHA")};
            const QString motivo = campos.motivoCampo(ficha, r.value(i, QStringLiteral("SIOPE_ID")).toLongLong());
            if (motivo.isEmpty())
                continue;
            Pendencia p;
            p.tipo = TipoPendencia::CamposNaoOferecidos;
            p.exercicio = m_ctx.ano();
            p.ficha = ficha.ficha;
            p.codigo = texto("SIOPE_ID");
            p.descricao = texto("DESCRICAO").trimmed();
            p.detalhe = motivo;
            m_pendencias.append(p);
        }
    }

    // Each education ficha the expense sheets would leave out, with its
    // amounts. The sheets select by the fund-source conditions: without
    // them (a problem listed above) the selection would be another's.
    void fichasForaDoArquivo()
    {
        if (m_planilhas)
            m_pendencias += m_planilhas->foraDoArquivo();
    }

    // Starts reading, on a connection of its own, the rows fichasForaDoArquivo
    // needs, once the fund-source conditions are known.
    void anteciparFichasForaDoArquivo()
    {
        const bool semCondicoes = std::any_of(m_pendencias.cbegin(), m_pendencias.cend(), [](const Pendencia &p) {
            return p.tipo == TipoPendencia::Configuracao || p.tipo == TipoPendencia::RecursosProprios
                   || p.tipo == TipoPendencia::RecursosVinculados;
        });
        if (semCondicoes)
            return;
        m_planilhas = std::make_unique<despesa::PlanilhasDespesa>(m_ctx, despesa::PlanilhasDespesa::SemArquivo{});
        m_planilhas->antecipar();
    }

    // Whether the command that fixes a row would also write rows whose code
    // begins with that row's code (the picker's prefix rule).
    bool temOutrasLinhas(bool seguinte, const QString &tabela, const QString &codigo, const QString &ficha)
    {
        fb::Connection &c = seguinte ? m_ctx.dm.ConexaoSeg : m_ctx.dm.Conexao;
        if (codigo.isEmpty())
            return false;
        const fb::ResultSet r =
            tabela == QLatin1String("RECDIS")
                ? c.query(QStringLiteral("SELECT COUNT(*) FROM RECDIS WHERE EXTRA = 'N' AND FICHA <> :FICHA "
                                         "AND CODRE STARTING WITH :CODIGO"),
                          {{QStringLiteral("FICHA"), ficha.toLongLong()}, {QStringLiteral("CODIGO"), codigo}})
                : c.query(QStringLiteral("SELECT COUNT(*) FROM TABCATEC WHERE CATEC <> :CODIGO "
                                         "AND CATEC STARTING WITH :CODIGO"),
                          {{QStringLiteral("CODIGO"), codigo}});
        return !r.isEmpty() && r.rows.at(0).at(0).toLongLong() > 0;
    }

    void marcarOutrasLinhas()
    {
        for (Pendencia &p : m_pendencias) {
            QString tabela = p.tabela;
            if (p.tipo == TipoPendencia::Receitas)
                tabela = QStringLiteral("RECDIS");
            else if (p.tipo == TipoPendencia::ElementosDespesa)
                tabela = QStringLiteral("TABCATEC");
            else if (p.tipo != TipoPendencia::ValoresInvalidos)
                continue;
            if (tabela == QLatin1String("RECDIS") || tabela == QLatin1String("TABCATEC"))
                p.outrasLinhas = temOutrasLinhas(p.anoSeguinte, tabela, p.codigo, p.ficha);
        }
    }

    // The commands that relate again every row related to `conta` (a code
    // SIOPE will not import), in both years the run reads.
    QStringList comandosDoCodigo(TipoPendencia tipo, const QString &conta)
    {
        QStringList comandos;
        const bool receita = tipo == TipoPendencia::ReceitasNaoImportaveis;
        for (const bool seguinte : {false, true}) {
            if (seguinte && !m_ctx.comAnoSeguinte())
                break;
            fb::Connection &c = seguinte ? m_ctx.dm.ConexaoSeg : m_ctx.dm.Conexao;
            const fb::ResultSet r = c.query(
                receita ? QStringLiteral("SELECT FICHA, CODRE FROM RECDIS WHERE EXTRA = 'N' AND CONTA_SIOPE = :CONTA "
                                         "ORDER BY FICHA")
                        : QStringLiteral("SELECT CATEC, CATEC AS CODRE FROM TABCATEC X WHERE CONTA_SIOPE = :CONTA AND "
                                         "EXISTS (SELECT 1 FROM DESDIS D WHERE D.CATEC = X.CATEC AND D.FUNCAO = '12' "
                                         "AND D.EXTRA = 'N') ORDER BY CATEC"),
                {{QStringLiteral("CONTA"), conta}});
            // The revenue sheet also holds the deductions' codes.
            const fb::ResultSet deducoes =
                receita ? c.query(QStringLiteral("SELECT FICHA, CODRE_REF FROM RECORC_DEDUCOES WHERE CONTA_SIOPE = "
                                                 ":CONTA ORDER BY FICHA, CODRE_REF"),
                                  {{QStringLiteral("CONTA"), conta}})
                        : fb::ResultSet();
            for (int i = 0; i < deducoes.size(); ++i)
                comandos << comandoRelacionar("deducao", seguinte,
                                              QStringLiteral(" --ficha ") + deducoes.rows.at(i).at(0).toString()
                                                  + QStringLiteral(" --codigo ")
                                                  + deducoes.rows.at(i).at(1).toString().trimmed(),
                                              false);
            for (int i = 0; i < r.size(); ++i) {
                const QString linha = r.rows.at(i).at(0).toString().trimmed();
                const QString codigo = r.rows.at(i).at(1).toString().trimmed();
                const bool outras = temOutrasLinhas(seguinte, receita ? QStringLiteral("RECDIS") : QStringLiteral("TABCATEC"),
                                                    codigo, linha);
                comandos << comandoRelacionar(receita ? "receita" : "despesa", seguinte,
                                              (receita ? QStringLiteral(" --ficha ") : QStringLiteral(" --codigo ")) + linha,
                                              outras);
            }
            if (!receita)
                break; // the expense codes of the next year are not read for amounts
        }
        return comandos;
    }

    bool carregar(ListaCodigos &lista, const QString &pasta, const QString &arquivo)
    {
        if (lista.carregar(QDir(pasta).filePath(arquivo)))
            return true;
        m_pendencias.append(configuracao(
            m_ctx.ano(), QStringLiteral("Arquivo de Parametro Não Encontrado: ") + arquivo +
                             QStringLiteral(". Faça uma Atualização do Módulo "
                                            "\"Arquivos Auxiliares (Tabdef)\"")));
        return false;
    }

    // The revenue sheet's codes, summed as the sheet sums them.
    void receitasNaoImportaveis(const ListaCodigos &lista)
    {
        QMap<QString, Valores> codigos;
        auto somar = [&codigos](const ds::Table &t, int coluna, bool comRealizado) {
            for (int i = 0; i < t.rowCount(); ++i) {
                Valores &v = codigos[t.text(i, QStringLiteral("CODRE"))];
                if (v.descricao.isEmpty())
                    v.descricao = t.text(i, QStringLiteral("DESCRICAO")).trimmed();
                v.centavos.resize(3);
                v.centavos[coluna] +=
                    centavos(t.value(i, QStringLiteral("ORCADA_INICIAL_ANTERIOR")));
                if (comRealizado)
                    v.centavos[1] += centavos(t.value(i, QStringLiteral("REALIZADO_ANTERIOR")));
            }
        };
        somar(receita::abrirBalanceteExercicio(m_ctx), 0, true);
        if (m_ctx.comAnoSeguinte())
            somar(receita::abrirBalanceteExercicioSeguinte(m_ctx), 2, false);

        QStringList titulos = relatorios::titulosRelLog(m_ctx.ano());
        if (!m_ctx.comAnoSeguinte())
            titulos.removeLast();
        for (auto it = codigos.cbegin(); it != codigos.cend(); ++it)
            naoImportavel(TipoPendencia::ReceitasNaoImportaveis, lista, it.key(),
                          lista.importaReceita(it.key()), it.value(), titulos);
    }

    // The amounts of the period of the education fichas related to each code.
    QString sqlValoresDespesa() const
    {
        QString sql = QStringLiteral(
            "SELECT C.CONTA_SIOPE AS CODIGO, MIN(C.NOME) AS NOME, (SUM(A.DOTAC) + SUM(A.ALTDO)) AS "
            "DOT_ATUAL, "
            "SUM(A.EMPATUAL) AS EMPENHADO, SUM(A.LIQATUAL) AS LIQUIDADO, SUM(A.PAGOATUAL) AS PAGO "
            "FROM DESPESA_NIVEL(:DATAINI,:DATAFIM) as A INNER JOIN DESDIS AS D on D.FICHA = "
            "A.FICHA "
            "INNER JOIN TABCATEC AS C on C.CATEC = A.CATEC "
            "WHERE (D.EXTRA = 'N') AND (D.FUNCAO = '12') AND (C.CONTA_SIOPE <> '') ");
        if (!m_ctx.empresa.isEmpty())
            sql += QStringLiteral("AND (D.EMPRESA = :EMPRESA) ");
        return sql + QStringLiteral("GROUP BY C.CONTA_SIOPE ORDER BY C.CONTA_SIOPE");
    }

    // What the connection of its own read, or the statement run here when
    // it did not read it all.
    fb::ResultSet valoresDespesa()
    {
        if (m_valoresDespesa && m_valoresDespesa->wait())
            return std::move(*m_linhasValoresDespesa);
        return m_ctx.dm.Conexao.query(sqlValoresDespesa(), m_ctx.parametrosDoPeriodo());
    }

    void despesasNaoImportaveis(const ListaCodigos &lista)
    {
        const fb::ResultSet r = valoresDespesa();
        const QStringList titulos = titulosValoresDespesa(m_ctx.ano());
        for (int i = 0; i < r.size(); ++i) {
            const QString codigo = r.value(i, QStringLiteral("CODIGO")).toString();
            Valores v{r.value(i, QStringLiteral("NOME")).toString().trimmed(), {}};
            for (const char *coluna : {"DOT_ATUAL", "EMPENHADO", "LIQUIDADO", "PAGO"})
                v.centavos.append(centavos(r.value(i, QString::fromLatin1(coluna))));
            naoImportavel(TipoPendencia::DespesasNaoImportaveis, lista, codigo,
                          lista.importaDespesa(codigo), v, titulos);
        }
    }

    void naoImportavel(TipoPendencia tipo, const ListaCodigos &lista, const QString &codigo,
                       bool importa, const Valores &valores, const QStringList &titulos)
    {
        // A ficha without code is already listed as not related, and a code
        // that breaks the rule of codes as a value that cannot go to the file.
        if (codigo.isEmpty() || !regras::motivoTextoCodigo(codigo).isEmpty())
            return;
        const QString porque = motivo(lista, codigo, importa);
        if (porque.isEmpty())
            return;
        Pendencia p;
        p.tipo = tipo;
        p.exercicio = m_ctx.ano();
        p.codigo = codigo;
        p.descricao = valores.descricao;
        p.detalhe = porque + QStringLiteral(" — fica de fora: ") +
                    descreverValores(titulos, valores.centavos);
        p.comandos = comandosDoCodigo(tipo, codigo);
        m_pendencias.append(p);
    }

    SemAcompanhamento m_acompanhamento;
    MensagensGuardadas m_mensagens;
    ContextoGeracao m_ctx;
    std::unique_ptr<ParteDespesa> m_despesa;
    ds::Table m_listaReceita, m_listaDespesa;
    QList<Pendencia> m_pendencias;
    std::shared_ptr<fb::ResultSet> m_linhasValoresDespesa = std::make_shared<fb::ResultSet>();
    // Declared last: a check that ends early stops it before anything else goes.
    std::unique_ptr<fb::ReadReservation> m_reservaAtual, m_reservaSeguinte;
    std::unique_ptr<fb::BackgroundQuery> m_valoresDespesa;
    std::unique_ptr<despesa::PlanilhasDespesa> m_planilhas;
};

} // namespace

QList<Pendencia> verificarPendencias(Tdm &dm, const Escolhas &escolhas)
{
    QList<Pendencia> pendencias = Verificacao(dm, escolhas).executar();
    pendencias += pendenciasDoEnvio(dm.ANO, bimestreDaReferencia(escolhas.referencia),
                                    escolhas.empresa);
    return pendencias;
}

} // namespace geracao
