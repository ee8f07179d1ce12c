/*
 * Drives the SIOPE field picker. A group click runs the sub-function questions through
 * selecionarCampos until none is left. It then opens the SIOPE field query for the chosen
 * conditions into the picker's table, and only after that updates the columns and the status
 * label. The table, the columns and the status are shared with the reader methods, so they change
 * together on success and not at all on a cancelled question.
 */
#include "relationships/CamposSiope.h"

#include "data/BaseDados.h"
#include "platform/dataset/Provider.h"
#include "platform/ui/Ports.h"
#include "relationships/GruposSiope.h"

namespace relacionamentos {

const QString CamposSiope::PERGUNTA_SUBFUNCAO = QStringLiteral("Qual SubFunção do SIOPE deseja utilizar?");
const QString CamposSiope::PERGUNTA_CRECHE = QStringLiteral("Creche ou Pré-Escola?");

namespace {

// Asks through the message port; with none, the question is cancelled.
int perguntar(const QString &texto, const QStringList &opcoes)
{
    ui::MessagePort *mensagens = ui::ports().messages;
    // The last option is always Cancelar: with six options it is index 5.
    const int cancelar = int(opcoes.size()) - 1;
    if (!mensagens)
        return cancelar;
    const int i = mensagens->choose({QStringLiteral("Atenção"), texto, ui::Icon::Question, opcoes, 0, cancelar});
    // Any index the port returns outside the options counts as Cancelar.
    return i >= 0 && i < opcoes.size() ? i : cancelar;
}

// Only what the selection set changes the columns: an unset optional or an empty title keeps the
// current value, so the defaults survive a selection that mentions nothing.
void aplicar(ColunasCampos &colunas, const MudancaColunas &mudanca)
{
    if (mudanca.subfuncaoSiope)
        colunas.subfuncaoSiope = *mudanca.subfuncaoSiope;
    if (mudanca.crechePreescola)
        colunas.crechePreescola = *mudanca.crechePreescola;
    if (mudanca.excetoFundeb)
        colunas.excetoFundeb = *mudanca.excetoFundeb;
    if (!mudanca.tituloCreche.isEmpty())
        colunas.tituloCreche = mudanca.tituloCreche;
}

} // namespace

CamposSiope::CamposSiope(Tdm &dm, FichaCampo ficha) : m_dm(dm), m_ficha(std::move(ficha))
{
    m_campos.setName(QStringLiteral("cdsCampos"));
}

bool CamposSiope::clicarGrupo(int grupo)
{
    std::optional<RespostaSubfuncao> a;
    std::optional<RespostaCreche> b;
    SelecaoCampos s = selecionarCampos(m_ficha, grupo);
    // At most two questions: the sub-function, then crèche or pre-school.
    while (s.pergunta != Pergunta::Nenhuma) {
        // The chosen index is cast straight to the answer: 0 to 4 for the codes 361 to 365, 5 for
        // Cancelar.
        if (s.pergunta == Pergunta::Subfuncao)
            a = RespostaSubfuncao(perguntar(PERGUNTA_SUBFUNCAO, {QStringLiteral("361"), QStringLiteral("362"),
                                                                 QStringLiteral("363"), QStringLiteral("364"),
                                                                 QStringLiteral("365"), QStringLiteral("Cancelar")}));
        else
            b = RespostaCreche(perguntar(PERGUNTA_CRECHE, {QStringLiteral("Creche"), QStringLiteral("Pré-Escola"),
                                                           QStringLiteral("Cancelar")}));
        s = selecionarCampos(m_ficha, grupo, a, b);
    }
    if (s.cancelada)
        return false;

    const ConsultaCampos consulta = consultaCampos(s.condicoes);
    ds::Provider provider(m_dm.Conexao);
    provider.setCommandText(consulta.sql);
    for (auto it = consulta.parametros.cbegin(); it != consulta.parametros.cend(); ++it)
        provider.setParam(it.key(), it.value());
    // The columns and the status are set after the open, so if opening throws they stay unchanged.
    provider.open(m_campos);
    aplicar(m_colunas, s.colunas);
    m_status = rotuloGrupo(grupo);
    return true;
}

qint64 CamposSiope::campoEscolhido(int posicao) const
{
    // A closed table, or a position outside 0 to rowCount-1, gives 0 instead of reading a missing
    // row.
    if (!m_campos.isOpen() || posicao < 0 || posicao >= m_campos.rowCount())
        return 0;
    return m_campos.value(posicao, QStringLiteral("SIOPE_ID")).toLongLong();
}

} // namespace relacionamentos
