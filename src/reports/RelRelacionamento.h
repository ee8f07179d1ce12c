#pragma once

#include "platform/dataset/Table.h"
#include "platform/report/Report.h"

#include <QImage>
#include <QString>

class Tdm;

// The relationship editor's print: A4 portrait, the title block of the
// entity, and one line per row of the visible sub-tab's dataset.
namespace relatorios {

enum class PaginaRelacionamento {
    Receita, // CONTA_SIOPE, FICHA, CODRE, NOMRE
    Despesa, // CONTA_SIOPE, CATEC, NOME
    Deducao, // CONTA_SIOPE, FICHA, CODRE_REF, NOMRE
};

// The entity's title block: CADCLI's CLNT1, ENDERE, CGC and MEXER, and the
// picture of LOGO (none when the table has no picture).
struct Entidade
{
    QString nome;
    QString endereco;
    QString cnpj;
    QString exercicio;
    QImage logo;
};

// The entity a list of a run names: the chosen company's name, or, with
// none chosen (all companies, the label's ". . ." placeholder), the
// installation's entity.
QString entidadeDaLista(Tdm &dm, const QString &nomeEmpresa);

// Reads the title block through the data module's entity and logo datasets
// (opened for the read and closed after).
Entidade entidadeDoModulo(Tdm &dm);

report::Report RelRelacionamento(PaginaRelacionamento pagina, ds::Table linhas, const Entidade &entidade);

} // namespace relatorios
