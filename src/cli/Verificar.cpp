/*
 * Runs the installation check of the verificar command and prints each finding to the given
 * stream. comandoVerificar goes in order: settings file, mode, the six locations, a connection
 * probe for each of three databases, the decimal separator, and last the entity read through a
 * newly built data module. The module is built only when the year's and the PCASP databases
 * opened. A stop during a probe or during the module's creation becomes ui::Abort, not a reported
 * failure.
 */
#include "cli/Verificar.h"

#include "platform/os/StopSignals.h"

#include "config/Locais.h"
#include "data/BaseDados.h"
#include "generation/Valores.h"
#include "platform/ui/Ports.h"

#include <QFileInfo>

#include <exception>

namespace {

QString textoErro(const std::exception &e)
{
    return QString::fromUtf8(e.what());
}

// The location of a code, or the error that it gives.
QString local(const QString &codigo)
{
    try {
        // A location that cannot be worked out is printed as its error, so one bad code does not
        // end the listing.
        return config::CaminhoBase(codigo);
    } catch (const std::exception &e) {
        return QStringLiteral("erro: ") + textoErro(e);
    }
}

// One database to probe: its file name, the location code it is looked for under, and whether the
// probe opened it.
struct Base
{
    QString arquivo;
    QString codigo;
    bool abriu = false;
};

void escreveEntidade(QTextStream &out)
{
    Tdm dm;
    dm.DSPCliente.open(dm.qrCliente);
    // An empty table shows a note instead of reading row 0.
    const QString entidade = dm.qrCliente.rowCount() > 0
                                 ? dm.qrCliente.text(0, QStringLiteral("CLNT1"))
                                 : QStringLiteral("(CADCLI sem registro)");
    dm.qrCliente.close();
    out << QStringLiteral("Entidade: ") << entidade << Qt::endl;
    out << QStringLiteral("Estado: ") << dm.est << Qt::endl;
    out << QStringLiteral("Exercício: ") << dm.ANO << Qt::endl;
}

} // namespace

int comandoVerificar(QTextStream &out)
{
    const QString tavuIni = config::arquivoTavuIni();
    if (!QFileInfo::exists(tavuIni)) {
        out << QStringLiteral("TAVU.INI não encontrado em ") << QFileInfo(tavuIni).absolutePath() << Qt::endl
            << QStringLiteral("Informe a pasta da instalação da suíte com --pasta DIR (ou a variável SIOPE_PASTA),\n"
                              "ou crie uma instalação de exemplo: siope-gerador amostra DIR")
            << Qt::endl;
        // Without the settings file nothing else can be checked, so the command ends at once with
        // 1.
        return 1;
    }
    out << QStringLiteral("Arquivo de configuração: ") << tavuIni << Qt::endl;

    const config::Configuracao c = config::lerConfiguracao();
    const QString modo = c.modoLocal() ? QStringLiteral("local")
                                       : QString(QStringLiteral("servidor (") + c.servidor + u')');
    out << QStringLiteral("Modo: ") << modo << Qt::endl;

    out << QStringLiteral("Locais:") << Qt::endl;
    for (const char *codigo : {"B", "D", "BS", "DS", "TB", "TD"}) {
        const QString cod = QLatin1String(codigo);
        out << QStringLiteral("  ") << cod.leftJustified(3) << local(cod) << Qt::endl;
    }

    QString anoSeguinte;
    try {
        // If the next year cannot be derived, anoSeguinte stays empty and the second base is
        // probed under the name TAVU.FDB.
        anoSeguinte = c.anoSeguinte();
    } catch (const std::exception &) {
        // the DS line above already shows the error
    }
    QList<Base> bases{
        {QStringLiteral("TAVU") + c.ano + QStringLiteral(".FDB"), QStringLiteral("D")},
        {QStringLiteral("TAVU") + anoSeguinte + QStringLiteral(".FDB"), QStringLiteral("DS")},
        {QStringLiteral("TCE_PCASP.FDB"), QStringLiteral("TD")},
    };
    out << QStringLiteral("Bases de dados:") << Qt::endl;
    bool todas = true;
    for (Base &base : bases) {
        const QString motivo = config::motivoSemConexao(base.arquivo, base.codigo);
        // A probe broken by a stop says nothing true about the database.
        if (os::stopRequested() != 0)
            throw ui::Abort();
        // An empty reason means the probe connected.
        base.abriu = motivo.isEmpty();
        todas = todas && base.abriu;
        out << QStringLiteral("  ") << base.arquivo << QStringLiteral(" (") << base.codigo
            << QStringLiteral("): ") << (base.abriu ? QStringLiteral("abre") : QStringLiteral("não abre"))
            << Qt::endl;
        if (!base.abriu)
            out << QStringLiteral("      motivo: ") << motivo << Qt::endl;
    }

    const geracao::SeparadorDecimal separador = geracao::separadorDecimal();
    out << QStringLiteral("Separador decimal dos valores: \"") << separador.caractere << QStringLiteral("\" (")
        << separador.motivo << u')' << Qt::endl;

    // The data module needs the year's and the reference databases; without
    // them its creation would only end the program with a message.
    if (!bases[0].abriu || !bases[2].abriu) {
        // bases[0] is the year's database and bases[2] the PCASP one. The next year's base is not
        // needed for the module, but its failure still makes the final status 1.
        out << QStringLiteral("Módulo de dados não criado: falta a base do exercício ou a do PCASP.")
            << Qt::endl;
        return 1;
    }
    try {
        escreveEntidade(out);
    } catch (const ui::ProgramEnd &) {
        throw;
    } catch (const ui::Abort &) {
        throw;
    } catch (const std::exception &e) {
        // A failure caused by a stop is not reported as an installation fault.
        if (os::stopRequested() != 0)
            throw ui::Abort();
        out << QStringLiteral("Erro ao criar o módulo de dados: ") << textoErro(e) << Qt::endl;
        return 1;
    }
    // Reached only when the entity was read. The status still reflects every probe, so a missing
    // next-year base gives 1 here.
    return todas ? 0 : 1;
}
