#pragma once

#include <QString>
#include <QStringList>
#include <exception>

namespace geracao {

// The import text file that the SIOPE application reads: no header, one
// line per record, fields joined by ";", lines ended by CR LF, text in
// Windows-1252.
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

    explicit ArquivoImportacao(QString caminho);

    const QString &caminho() const { return m_caminho; }
    // Deletes an existing file and creates it empty; throws Falha.
    void recriar();
    // Appends one line; throws Falha.
    void escreverLinha(const QStringList &campos);
    int linhasEscritas() const { return m_linhas; }

private:
    QString m_caminho;
    int m_linhas = 0;
};

} // namespace geracao
