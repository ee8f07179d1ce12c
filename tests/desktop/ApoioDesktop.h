/*
 * Sets up, for one desktop test, a sample installation in its own temporary folder, scripted
 * message, window and waiting ports, and a Tdm built on first use. The destructor works in
 * reverse. The data module goes first, while the test's ports and program folder are still in
 * place; then the earlier ports and an empty program folder return.
 */
#pragma once

#include "config/Locais.h"
#include "data/BaseDados.h"
#include "platform/ui/NoWait.h"
#include "platform/ui/Ports.h"
#include "platform/ui/ScriptedMessages.h"
#include "platform/ui/ScriptedWindows.h"
#include "support/Amostra.h"
#include "support/TempFolder.h"

#include <QCoreApplication>
#include <QLocale>
#include <memory>

// A sample installation of its own, the scripted ports and, once created,
// the main data module, for the desktop's tests.
struct ApoioDesktop
{
    testsupport::TempFolder pasta;
    QString instalacao;
    ui::ScriptedMessages mensagens;
    ui::ScriptedWindows janelas;
    ui::NoWait espera;
    std::unique_ptr<Tdm> dm;
    // Captured during member initialisation, before the constructor installs the test's ports, so
    // the destructor restores what was in force before.
    ui::Ports anteriores = ui::ports();

    explicit ApoioDesktop(const amostra::Opcoes &opcoes = {})
    {
        QCoreApplication::setApplicationName(QStringLiteral("Gerador de Arquivos - SIOPE"));
        QCoreApplication::setApplicationVersion(QStringLiteral(SIOPE_VERSAO));
        QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
        instalacao = testsupport::criarAmostra(pasta, opcoes);
        config::definirPastaPrograma(instalacao);
        ui::installPorts({&mensagens, &janelas, &espera});
    }
    ~ApoioDesktop()
    {
        dm.reset();
        ui::installPorts(anteriores);
        config::definirPastaPrograma({});
    }

    // DESDIS.SIOPE_ID of a ficha, as the database holds it now.
    QVariant siopeIdNoBanco(int ficha)
    {
        return conectar()
            .Conexao.query(QStringLiteral("SELECT SIOPE_ID FROM DESDIS WHERE FICHA = :F"), {{"F", ficha}})
            .value(0, QStringLiteral("SIOPE_ID"));
    }

    // Builds Tdm on the first call and reuses it afterwards, so a test can change the sample
    // before the module reads it.
    Tdm &conectar()
    {
        if (!dm)
            dm = std::make_unique<Tdm>();
        return *dm;
    }
};
