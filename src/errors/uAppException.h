#pragma once

#include <QString>
#include <exception>
#include <functional>

class QObject;

namespace fb {
class Connection;
}

namespace errors {

// The one handler of every error that escapes an event handler (or a
// command): it classifies the error, shows exactly one message box in
// Portuguese (a few errors show none) and, after a lost connection,
// reconnects the main connection. The operation that failed is abandoned;
// the program goes on.
//
//   fb::EngineError        -> TrataErroInterBase (its code table)
//   ds::ReadError          -> its own text (the file and the reason)
//   ds::DataError          -> the dataset rules ("Field 'X' not found", "Key violation", ...)
//   config::ErroConversao  -> the conversion message
//   ui::Abort              -> nothing (its message was already shown)
//   anything else          -> the driver rules ("Table unknown", "Column unknown",
//                             "Unable to complete ...", else the raw text)
//
// ui::ProgramEnd is never reported: AppException rethrows it, so the caller
// ends the program with its status.
class TfrmAppException
{
public:
    void AppException(QObject *Sender, std::exception_ptr E);
};

// The single instance, created by the first installation; null before it.
TfrmAppException *frmAppException();

// Creates frmAppException when it does not exist yet and makes its
// AppException the application's exception event. The settings lookup
// (config::CaminhoIni) runs it each time once prepararInstalacao was called.
void InstalarAppException();

// Hooks InstalarAppException into every settings lookup. Called once by the
// entry at start, before the main data module connects.
void prepararInstalacao();

// The application's exception event. The desktop's event loop and the
// command line hand it every error that escaped; until the handler is
// installed, the default display shows the raw text in an error box.
// ui::ProgramEnd is rethrown, as by AppException.
using EventoExcecao = std::function<void(QObject *sender, std::exception_ptr erro)>;
void definirEventoExcecao(EventoExcecao evento); // empty: back to the default display
void tratarExcecao(std::exception_ptr erro, QObject *sender = nullptr);

// Where the main connection ("dm" and its "Conexao") is found for the
// reconnection after a lost connection; the main data module sets it. When
// unset, or when it returns null, nothing is reconnected.
void definirConexaoPrincipal(std::function<fb::Connection *()> localizar);

// The pointer to the maker's download area that closes the structure messages.
QString enderecoDownloads();

} // namespace errors
