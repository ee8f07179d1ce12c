#pragma once

#include "generation/HistoricoGeracoes.h"
#include "generation/Pendencia.h"

#include <QDate>
#include <QList>
#include <QString>

// What SIOPE's consistency filters and its calendar would meet in the latest
// kept run of a bimester, said before the file is sent. Warnings only: the
// file is made all the same.
namespace geracao
{

struct AvisoEnvio {
    enum class Tipo {
        PagoAcimaDoLiquidado,
        LiquidadoAcimaDoEmpenhado,
        EmpenhadoAcimaDaDotacao,
        ValorAcumuladoCaiu,
        BimestreAnteriorSemGeracao,
        CodigosForaDaLista,
        PrazoDeEnvio,
    };
    Tipo tipo;
    QString linha;  // "Despesa, linha 7, código 331901100, tipo EF", or what it is about
    QString codigo; // the line's code, when it is about one
    QString texto;  // what is wrong and what to check
};

// The day the SIOPE expects the bimester of `ano`: 30 days after its end
// (the 6th: 30 January of the next year).
QDate prazoDeEnvio(int ano, int bimestre);

// The checks on `g`, a kept run of `bimestre` of `ano`, with the other runs
// kept in `pastaDados` (the previous bimesters, the comparison), on `hoje`.
QList<AvisoEnvio> verificarEnvio(const QString &pastaDados, const GeracaoGuardada &g, int ano,
                                 const QDate &hoje);
// The same on the latest kept run of `bimestre` (of entity `empresa` when
// given); none when there is no such run.
QList<AvisoEnvio> verificarEnvioDoBimestre(const QString &pastaDados, int ano, int bimestre,
                                           const QString &empresa, const QDate &hoje);

// The same in the installation of "TAVU.INI" (its year and data folder), today.
QList<AvisoEnvio> verificarEnvioDaInstalacao(int bimestre, const QString &empresa);

// The warnings of the latest kept run of `bimestre` in the installation's
// data folder, today, as problems of the check-only run (none stops a run).
QList<Pendencia> pendenciasDoEnvio(const QString &ano, int bimestre, const QString &empresa);

// The line a window shows under a run: how many warnings the latest kept run
// of `bimestre` has and where to see them; empty when none.
QString resumoDoEnvio(int bimestre, const QString &empresa);

} // namespace geracao
