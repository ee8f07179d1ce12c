#include "generation/Pendencia.h"

namespace geracao
{

namespace
{

QString menu(const char *menu, const QString &entrada)
{
    return QLatin1Char('"') + QString::fromUtf8(menu) + QStringLiteral("\" → \"") + entrada +
           QLatin1Char('"');
}

QString relacionamento(const QString &entrada)
{
    return menu("Relacionamento das Tabelas", entrada);
}

QString parametros(const QString &entrada)
{
    return menu("Parâmetros", entrada);
}

} // namespace

QString entradaDeMenu(ui::FixWindow janela)
{
    switch (janela) {
    case ui::FixWindow::RelacionaSiope366:
        return relacionamento(QStringLiteral("Relacionamento dos Campos da Despesa no SIOPE"));
    case ui::FixWindow::Recursos:
        return parametros(QStringLiteral("Selecione os Recursos Próprios que Deseja utilizar"));
    case ui::FixWindow::Vinculo:
        return parametros(QStringLiteral("Selecione os Vinculos que Deseja Utilizar"));
    case ui::FixWindow::EdInfantil:
    case ui::FixWindow::EdInfantilSeguinte:
        return parametros(QStringLiteral("Configuração da Função 365 (Creche/Pré-Escola)"));
    case ui::FixWindow::RelacionarReceita:
        return relacionamento(QStringLiteral("Relacionamento da Receita Adm Direta"));
    case ui::FixWindow::RelacionarDeducao:
        return relacionamento(QStringLiteral("Relacionamento da Receita de Dedução Adm Direta"));
    case ui::FixWindow::RelacionarDespesa:
        return relacionamento(QStringLiteral("Relacionamento da Despesa Adm Direta"));
    }
    return {};
}

Correcao correcaoDe(TipoPendencia tipo)
{
    auto com = [](const char *grupo, ui::FixWindow janela, const char *comando) {
        return Correcao{QString::fromUtf8(grupo), entradaDeMenu(janela), QString::fromUtf8(comando),
                        janela};
    };
    switch (tipo) {
    case TipoPendencia::Configuracao:
        return {QStringLiteral("Configuração da instalação"),
                QStringLiteral("\"Arquivos Auxiliares (Tabdef)\" e as bases de dados da suíte"),
                QStringLiteral("siope-gerador verificar"), std::nullopt};
    case TipoPendencia::Subfuncoes366:
        return com("Fichas das subfunções 366, 367 e 368 sem campo do SIOPE",
                   ui::FixWindow::RelacionaSiope366,
                   "siope-gerador campos --ficha N --campo ID --gravar");
    case TipoPendencia::RecursosProprios:
        return com("Recursos próprios não escolhidos", ui::FixWindow::Recursos,
                   "siope-gerador parametros --recursos-proprios FONTES");
    case TipoPendencia::RecursosVinculados:
        return com("Recursos vinculados não escolhidos", ui::FixWindow::Vinculo,
                   "siope-gerador parametros --vinculos GRUPOS");
    case TipoPendencia::RecursosEmDobro:
        return com("Fontes de recursos próprios também num grupo de vínculo escolhido (valores contados "
                   "duas vezes)",
                   ui::FixWindow::Recursos,
                   "siope-gerador parametros --recursos-proprios FONTES ou --vinculos GRUPOS");
    case TipoPendencia::ElementosDespesa:
        return com("Elementos da despesa da educação sem código do SIOPE",
                   ui::FixWindow::RelacionarDespesa,
                   "siope-gerador relacionar --tipo despesa [--exercicio seguinte]");
    case TipoPendencia::EducacaoInfantil:
        return com("Fichas de educação infantil sem \"Creche\" ou \"Pré-Escola\"",
                   ui::FixWindow::EdInfantil,
                   "siope-gerador parametros --creche FICHA... --pre-escola FICHA...");
    case TipoPendencia::EducacaoInfantilSeguinte:
        return com("Fichas de educação infantil do exercício seguinte sem \"Creche\" ou \"Pré-Escola\"",
                   ui::FixWindow::EdInfantilSeguinte,
                   "siope-gerador parametros --exercicio seguinte --creche FICHA... --pre-escola FICHA...");
    case TipoPendencia::Receitas:
        return com("Fichas de receita sem código do SIOPE", ui::FixWindow::RelacionarReceita,
                   "siope-gerador relacionar --tipo receita [--exercicio seguinte]");
    case TipoPendencia::Deducoes:
        return com("Deduções da receita sem código do SIOPE", ui::FixWindow::RelacionarDeducao,
                   "siope-gerador relacionar --tipo deducao [--exercicio seguinte]");
    case TipoPendencia::ReceitasNaoImportaveis:
        return com("Códigos de receita que o SIOPE não importará", ui::FixWindow::RelacionarReceita,
                   "siope-gerador relacionar --tipo receita [--exercicio seguinte]");
    case TipoPendencia::DespesasNaoImportaveis:
        return com("Códigos de despesa que o SIOPE não importará", ui::FixWindow::RelacionarDespesa,
                   "siope-gerador relacionar --tipo despesa [--exercicio seguinte]");
    }
    return {};
}

QString Correcao::texto() const
{
    return QStringLiteral("Corrija no menu ") + menu + QStringLiteral(" ou com: ") + comando;
}

QList<TipoPendencia> tiposPendencia()
{
    return {TipoPendencia::Configuracao,
            TipoPendencia::Subfuncoes366,
            TipoPendencia::RecursosProprios,
            TipoPendencia::RecursosVinculados,
            TipoPendencia::RecursosEmDobro,
            TipoPendencia::ElementosDespesa,
            TipoPendencia::EducacaoInfantil,
            TipoPendencia::EducacaoInfantilSeguinte,
            TipoPendencia::Receitas,
            TipoPendencia::Deducoes,
            TipoPendencia::ReceitasNaoImportaveis,
            TipoPendencia::DespesasNaoImportaveis};
}

} // namespace geracao
