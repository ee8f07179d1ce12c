#pragma once

#include "platform/firebird/Connection.h"
#include "platform/ui/ScriptedMessages.h"
#include "support/TempFolder.h"

#include <QList>
#include <QMetaType>
#include <QString>

namespace testeerros {

// A message box as the user must see it.
struct Caixa
{
    QString caption;
    QString text;
    ui::Icon icon = ui::Icon::Information;
    bool ownedByWindow = true;
};

// The usual boxes of the translators.
Caixa informacao(const QString &texto, const QString &titulo = QStringLiteral("Atenção"));
Caixa aviso(const QString &texto);
Caixa erro(const QString &texto); // caption "Erro", no owner window

// Compares every recorded box with the expected ones, in order.
void conferir(const ui::ScriptedMessages &mensagens, const QList<Caixa> &esperadas);

// Records the boxes of one test: installs scripted ports and forgets the
// boxes of earlier tests.
class PortasGravadas
{
public:
    PortasGravadas();
    ~PortasGravadas();
    ui::ScriptedMessages mensagens;

private:
    ui::Ports m_anteriores;
};

// A suite installation of its own: "TAVU.INI" (Ano 2017) in the folder, which
// becomes the program's folder, and the database of the year,
// ARQ2017/TAVU2017.FDB, with the few tables the translators look into:
// CONFIG_TAVU, CADCLI (one row, not blocked), PAI and FILHO (FK_FILHO_PAI).
// Local mode, or server mode through `servidor`.
class Instalacao
{
public:
    explicit Instalacao(bool comBanco = true, const QString &servidor = {});
    ~Instalacao();
    QString arquivoBanco() const;            // path of TAVU2017.FDB
    fb::ConnectionParams parametros() const; // a connection to it, waiting on locks
    void executar(const QString &sql);       // one statement, committed

private:
    testsupport::TempFolder m_pasta;
    QString m_servidor;
};

// The real error text of the client when no server answers on a port
// ("Unable to complete network request to host ...").
fb::ConnectionParams semServidor();

} // namespace testeerros

Q_DECLARE_METATYPE(testeerros::Caixa)
