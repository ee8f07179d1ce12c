/*
 * Works out, from a ficha's sub-function, resource kind and crèche mark, which SIOPE_TIPO
 * conditions and grid column changes a click on a group label yields, then turns those conditions
 * into a parameterized statement. selecionarCampos returns either a final selection or a pending
 * question in `pergunta`; the caller asks that question and calls again with the answers given so
 * far. perguntaSubfuncao leads on to perguntaCreche when the answer is 365. condicoesPossiveis
 * replays groups 1 to 10 with every non-cancel answer, and atende repeats in memory the comparison
 * the statement makes.
 */
#include "relationships/SelecaoCampos.h"

#include <QStringList>

namespace relacionamentos {

namespace {

// Sub-functions whose fields depend on the ficha's resource kind.
const QStringList SUBFUNCOES_POR_TIPO = {
    QStringLiteral("121"), QStringLiteral("122"), QStringLiteral("123"), QStringLiteral("125"),
    QStringLiteral("126"), QStringLiteral("128"), QStringLiteral("131"), QStringLiteral("306"),
    QStringLiteral("331"), QStringLiteral("841"), QStringLiteral("842"), QStringLiteral("843"),
    QStringLiteral("844"), QStringLiteral("846")};

// CHAR columns arrive padded with blanks.
QString semBrancos(const QString &texto)
{
    // Trimming lets a padded value such as "366 " match the literal codes below.
    return texto.trimmed();
}

SelecaoCampos perguntaCreche(SelecaoCampos s, std::optional<RespostaCreche> resposta)
{
    // With no answer yet, only the question is recorded; conditions and columns are left empty
    // until the caller calls again.
    if (!resposta) {
        s.pergunta = Pergunta::Creche;
        return s;
    }
    if (*resposta == RespostaCreche::Cancelar) {
        s.cancelada = true;
        return s;
    }
    s.condicoes.subfuncao = QStringLiteral("365");
    // Sub-function 365 is always narrowed to crèche ("C") or pre-school ("P") by the second
    // answer.
    s.condicoes.crechePreescola =
        *resposta == RespostaCreche::Creche ? QStringLiteral("C") : QStringLiteral("P");
    s.colunas.subfuncaoSiope = true;
    return s;
}

SelecaoCampos perguntaSubfuncao(SelecaoCampos s, std::optional<RespostaSubfuncao> respostaA,
                                std::optional<RespostaCreche> respostaB)
{
    if (!respostaA) {
        s.pergunta = Pergunta::Subfuncao;
        return s;
    }
    switch (*respostaA) {
    case RespostaSubfuncao::Cancelar:
        s.cancelada = true;
        return s;
    case RespostaSubfuncao::S365:
        // The crèche answer is passed on here, so a missing respostaB turns the pending question
        // from Subfuncao into Creche.
        return perguntaCreche(s, respostaB);
    default:
        // S361 to S364 are the enum's first four values (0 to 3), so for example S363 gives 361 +
        // 2 = "363"; S365 and Cancelar never reach this line.
        s.condicoes.subfuncao = QString::number(361 + int(*respostaA));
        s.colunas.subfuncaoSiope = true;
        return s;
    }
}

} // namespace

SelecaoCampos selecionarCampos(const FichaCampo &ficha, int grupo,
                               std::optional<RespostaSubfuncao> respostaA,
                               std::optional<RespostaCreche> respostaB)
{
    SelecaoCampos s;
    s.condicoes.grupo = grupo;
    const QString subfuncao = semBrancos(ficha.subFuncao);

    if (subfuncao == QLatin1String("366")) {
        s.condicoes.descricao = QStringLiteral("Educação de Jovens e Adultos");
        s.colunas.subfuncaoSiope = true;
    } else if (subfuncao == QLatin1String("367")) {
        s.condicoes.descricao = QStringLiteral("Educação Especial");
        s.colunas.subfuncaoSiope = true;
        s.colunas.crechePreescola = true;
        s.colunas.excetoFundeb = false;
    } else if (subfuncao == QLatin1String("368")) {
        return perguntaSubfuncao(s, respostaA, respostaB);
    } else if (SUBFUNCOES_POR_TIPO.contains(subfuncao)) {
        const QString tipo = semBrancos(ficha.TIPO);
        if (tipo == QLatin1String("NV"))
            return perguntaSubfuncao(s, respostaA, respostaB);
        if (tipo == QLatin1String("EI"))
            return perguntaCreche(s, respostaB);
        s.condicoes.subfuncao = QStringLiteral("361");
    } else if (subfuncao == QLatin1String("365")) {
        // Only an exact "S" after trimming counts as crèche; any other value, empty included,
        // selects pre-school.
        const bool creche = semBrancos(ficha.creche_preescola) == QLatin1String("S");
        s.condicoes.subfuncao = QStringLiteral("365");
        s.condicoes.crechePreescola = creche ? QStringLiteral("C") : QStringLiteral("P");
        s.colunas.crechePreescola = true;
        s.colunas.tituloCreche = creche ? QStringLiteral("CRECHE") : QStringLiteral("PRE-ESCOLA");
    } else {
        // An empty sub-function stays empty and so adds no condition to the statement.
        s.condicoes.subfuncao = subfuncao;
    }
    return s;
}

QList<CondicoesCampos> condicoesPossiveis(const FichaCampo &ficha)
{
    QList<CondicoesCampos> todas;
    auto juntar = [&todas](const SelecaoCampos &s) {
        if (s.listar() && !todas.contains(s.condicoes))
            todas.append(s.condicoes);
    };
    const RespostaSubfuncao subfuncoes[] = {RespostaSubfuncao::S361, RespostaSubfuncao::S362,
                                            RespostaSubfuncao::S363, RespostaSubfuncao::S364,
                                            RespostaSubfuncao::S365};
    const RespostaCreche creches[] = {RespostaCreche::Creche, RespostaCreche::PreEscola};
    for (int grupo = 1; grupo <= 10; ++grupo) {
        const SelecaoCampos s = selecionarCampos(ficha, grupo);
        if (s.pergunta == Pergunta::Nenhuma) {
            juntar(s);
            continue;
        }
        // For the crèche question only the crèche answers are tried; for question A every pair is
        // tried, and the pairs that differ only in an unused crèche answer are dropped as
        // duplicates by juntar.
        for (const RespostaCreche b : creches) {
            if (s.pergunta == Pergunta::Creche) {
                juntar(selecionarCampos(ficha, grupo, std::nullopt, b));
                continue;
            }
            for (const RespostaSubfuncao a : subfuncoes)
                juntar(selecionarCampos(ficha, grupo, a, b));
        }
    }
    return todas;
}

bool atende(const CondicoesCampos &c, int grupo, const QString &descricao,
            const QString &subfuncao, const QString &crechePreescola)
{
    // CHAR columns compare without their trailing blanks.
    auto igual = [](const QString &condicao, const QString &valor) {
        // An empty condition accepts any value; condition "365" accepts "365 ".
        return condicao.isEmpty() || semBrancos(valor) == semBrancos(condicao);
    };
    return grupo == c.grupo && igual(c.descricao, descricao) && igual(c.subfuncao, subfuncao) &&
           igual(c.crechePreescola, crechePreescola);
}

ConsultaCampos consultaCampos(const CondicoesCampos &condicoes)
{
    ConsultaCampos c;
    c.sql = QStringLiteral("SELECT * FROM SIOPE_TIPO WHERE GRUPO = :GRUPO");
    c.parametros.insert(QStringLiteral("GRUPO"), condicoes.grupo);
    const auto condicao = [&c](const QString &coluna, const QString &valor) {
        if (valor.isEmpty())
            return;
        // The column name doubles as the parameter name; for example, grupo 3 with subfuncao "365"
        // and crechePreescola "C" gives "... WHERE GRUPO = :GRUPO AND SUBFUNCAO = :SUBFUNCAO AND
        // CRECHE_PREESCOLA = :CRECHE_PREESCOLA ORDER BY SIOPE_ID".
        c.sql += QStringLiteral(" AND ") + coluna + QStringLiteral(" = :") + coluna;
        c.parametros.insert(coluna, valor);
    };
    condicao(QStringLiteral("DESCRICAO"), condicoes.descricao);
    condicao(QStringLiteral("SUBFUNCAO"), condicoes.subfuncao);
    condicao(QStringLiteral("CRECHE_PREESCOLA"), condicoes.crechePreescola);
    c.sql += QStringLiteral(" ORDER BY SIOPE_ID");
    return c;
}

} // namespace relacionamentos
