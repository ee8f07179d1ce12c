#pragma once

#include <QList>
#include <QString>
#include <QVariantMap>
#include <optional>

// Which SIOPE fields the field picker lists when a group label is clicked,
// by the ficha's sub-function, resource kind and crèche mark. No database
// and no window: the picker asks the questions this function calls for and
// runs the statement it describes.
namespace relacionamentos {

// What the field window hands the picker about the current ficha.
struct FichaCampo
{
    QString subFuncao;        // DESDIS.SUBFUNCAO
    QString creche_preescola; // DESDIS.EDCRECHE: "S" marks a crèche ficha
    QString TIPO;             // DESDIS.TIPO
    QString ficha = {};       // DESDIS.FICHA, for messages
};

// Question A, "Qual SubFunção do SIOPE deseja utilizar?", and question B,
// "Creche ou Pré-Escola?"; the values follow the order of their buttons.
enum class RespostaSubfuncao { S361, S362, S363, S364, S365, Cancelar };
enum class RespostaCreche { Creche, PreEscola, Cancelar };
enum class Pergunta { Nenhuma, Subfuncao, Creche };

// The conditions on SIOPE_TIPO; an empty text is no condition.
struct CondicoesCampos
{
    int grupo = 0;
    QString descricao;
    QString subfuncao;
    QString crechePreescola;

    bool operator==(const CondicoesCampos &) const = default;
};

// Column changes of the picker's grid; they last for the picker's life.
// nullopt (or an empty title) leaves the column as it is.
struct MudancaColunas
{
    std::optional<bool> subfuncaoSiope;  // "SUBFUNCAO SIOPE"
    std::optional<bool> crechePreescola; // "CRECHE(C) ou PRE-ESCOLA(P)"
    std::optional<bool> excetoFundeb;    // "EXCETO FUNDEB"
    QString tituloCreche;                // new title of the crèche column

    bool operator==(const MudancaColunas &) const = default;
};

struct SelecaoCampos
{
    // A question still to ask: call again with its answer.
    Pergunta pergunta = Pergunta::Nenhuma;
    // A question was cancelled: the list and the columns stay as they are.
    bool cancelada = false;
    CondicoesCampos condicoes;
    MudancaColunas colunas;

    // True when the fields are to be listed now.
    bool listar() const { return pergunta == Pergunta::Nenhuma && !cancelada; }
};

// The selection for a click on the label of `grupo`, given the answers to
// the questions asked so far for this click.
SelecaoCampos selecionarCampos(const FichaCampo &ficha, int grupo,
                               std::optional<RespostaSubfuncao> respostaA = std::nullopt,
                               std::optional<RespostaCreche> respostaB = std::nullopt);

// Every list the picker can show for the ficha: one selection per group
// and per answer to its questions (a cancel shows nothing new).
QList<CondicoesCampos> condicoesPossiveis(const FichaCampo &ficha);

// Whether a SIOPE_TIPO row (GRUPO, DESCRICAO, SUBFUNCAO, CRECHE_PREESCOLA)
// is listed under the conditions, as the statement compares them.
bool atende(const CondicoesCampos &condicoes, int grupo, const QString &descricao,
            const QString &subfuncao, const QString &crechePreescola);

// The statement of the list: SIOPE_TIPO under the conditions, bound as
// parameters, in SIOPE_ID order.
struct ConsultaCampos
{
    QString sql;
    QVariantMap parametros;
};
ConsultaCampos consultaCampos(const CondicoesCampos &condicoes);

} // namespace relacionamentos
