#pragma once

#include <QString>

namespace os {
struct FileKind;
}

namespace geracao {

// The statements of a run written to a file for support: for each one the
// time, the database, rows and duration, its text and its bound values (the
// connection's credentials are never bound, so never written). Runs append
// to the file, which must be a trace already (or new, or empty): never a
// file of the installation or of another kind. Active while the object
// lives; an empty path traces nothing.
class RastroComandos
{
public:
    explicit RastroComandos(const QString &arquivo);
    ~RastroComandos();
    RastroComandos(const RastroComandos &) = delete;
    RastroComandos &operator=(const RastroComandos &) = delete;

    // Why the file could not be written (in Portuguese); empty when it was
    // (or no path).
    const QString &erro() const { return m_erro; }

    // A statement trace, as a kind of output file.
    static os::FileKind tipo();

    // The path a run traces to: `escolhido`, else the environment variable
    // SIOPE_RASTRO.
    static QString caminho(const QString &escolhido);

private:
    QString m_arquivo;
    QString m_erro;
    bool m_ativo = false;
};

} // namespace geracao
