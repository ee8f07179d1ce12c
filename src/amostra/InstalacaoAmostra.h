#pragma once

#include <QString>
#include <exception>
#include <functional>
#include <string>

// A complete sample installation of the accounting suite: the settings file,
// the databases of 2017 and 2018, the reference chart database and the two
// SIOPE code lists, with the data described in sample/README.md.
namespace amostra {

struct Opcoes
{
    QString estado = QStringLiteral("SP"); // CADCLI.EST of both years
    int escala = 1;                         // copies of every ficha (and so of the postings)
    bool servidor = false;                  // TAVU.INI in server mode
    QString host = QStringLiteral("localhost");
};

class Erro : public std::exception
{
public:
    explicit Erro(QString mensagem);
    const QString &mensagem() const noexcept { return m_mensagem; }
    const char *what() const noexcept override { return m_what.c_str(); }

private:
    QString m_mensagem;
    std::string m_what;
};

// Writes under `pasta` (created when needed; files of an earlier sample are
// replaced): TAVU.INI, ARQ2017/TAVU2017.FDB, ARQ2018/TAVU2018.FDB,
// TABDEF/TCE_PCASP.FDB, TABDEF/SIOPE_RECEITA_2016.XML and
// TABDEF/SIOPE_DESPESA_2017.XML. `progresso` hears one line per step.
// Throws Erro, before any file is touched, when one of them is a file of
// the installation the program is set up for or leads by a link out of
// `pasta` (of the TABDEF's folder, for its files).
void criarInstalacao(const QString &pasta, const Opcoes &opcoes = {},
                     std::function<void(const QString &)> progresso = {});

// The first file of an existing installation under `pasta`: its TAVU.INI or
// a database (.FDB) in it or in any folder below it, names in any case;
// empty when there is none. What an overwrite would destroy.
QString arquivoDeInstalacao(const QString &pasta);

// Only the settings file, for an installation copied to `pasta`: year 2017,
// Caminho_Base_Dados = pasta + "/", SO_Servidor=LINUX; in server mode also
// Servidor = host and Diretorio_Servidor = pasta + "/" (the server reaches
// the same files on this machine). Throws Erro.
void escreverTavuIni(const QString &pasta, const Opcoes &opcoes = {});

} // namespace amostra
