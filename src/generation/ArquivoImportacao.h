#pragma once

#include <QString>
#include <QStringList>
#include <exception>
#include <stdexcept>

namespace geracao {

// The import text file that the SIOPE application reads: no header, one
// line per record, fields joined by ";", lines ended by CR LF, text in
// Windows-1252. Fields: prefix, company, sheet, code, description, amounts.
class ArquivoImportacao
{
public:
    // A line could not be written (typically the file is held by another
    // program). Lines already written stay in the file.
    class Falha : public std::exception
    {
    public:
        const char *what() const noexcept override { return "import file not writable"; }
    };

    // A field other than the description holds ";" or a line break: written
    // as is it would break the line or forge another one. mensagem() says
    // which.
    class CampoInvalido : public std::runtime_error
    {
    public:
        explicit CampoInvalido(const QString &mensagem)
            : std::runtime_error(mensagem.toStdString()), m_mensagem(mensagem)
        {
        }
        const QString &mensagem() const { return m_mensagem; }

    private:
        QString m_mensagem;
    };

    // Lines go to `trabalho` (by default the file itself); whoever gave
    // another path puts it in place of `caminho` at the end of the run.
    explicit ArquivoImportacao(QString caminho, QString trabalho = {});

    const QString &caminho() const { return m_caminho; }
    // Creates the file being written, empty; throws os::WriteError.
    void recriar();
    // Appends one line; throws Falha (the file was taken away since
    // recriar()), os::WriteError (naming caminho(): a write failed, e.g. a
    // full disk) or CampoInvalido.
    void escreverLinha(QStringList campos);
    int linhasEscritas() const { return m_linhas; }

private:
    QString m_caminho;
    QString m_trabalho;
    int m_linhas = 0;
};

// ";", CR, LF and every other control character (TAB, DEL...) of a text
// from the database, each turned into a blank.
QString semSeparadores(QString texto);
// True when `texto` holds ";", CR or LF.
bool temSeparador(const QString &texto);

} // namespace geracao
