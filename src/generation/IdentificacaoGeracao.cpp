/*
 * Builds, writes and reads the identification of a run and turns it into the lines reports print.
 * identificacaoDaExecucao fills it from the run's context; paraIni writes it as one INI section;
 * lerIdentificacao reads such a file back and rejects one with no run id or with a bimester
 * outside 1 to 6. gravarIdentificacaoDasPartes and identificacaoDaParte use the fixed per-part
 * names of arquivoIdentificacao to find these files. origemDosDados reads both parts' files and
 * warns when revenue and expense come from different runs. The key names and the date format below
 * are shared by writing and reading, so changing one leaves files already written unreadable.
 */
#include "generation/IdentificacaoGeracao.h"

#include "data/RegrasValores.h"

#include "generation/ConjuntosImportacao.h"
#include "generation/ContextoGeracao.h"
#include "platform/firebird/Windows1252.h"
#include "platform/os/FileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#define SI_NO_CONVERSION
#include <SimpleIni.h>

namespace geracao
{

namespace
{

const char *const SECAO = "GERACAO";
// Both paraIni and lerIdentificacao use this format; if it differs from what a file holds, the
// date reads back as an invalid QDateTime and is not rejected.
const QString FORMATO_DATA = QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz");

const char *const EXECUCAO = "EXECUCAO";
const char *const BIMESTRE = "BIMESTRE";
const char *const EMPRESA = "EMPRESA";
const char *const NOME = "NOME";
const char *const DATA_HORA = "DATA_HORA";
const char *const PARTES = "PARTES";
const char *const VERSAO = "VERSAO";

// With SI_NO_CONVERSION, SimpleIni keeps bytes as given, so each text is converted to Windows-1252
// here and converted back with fb::fromWindows1252 when read.
std::string ansi(const QString &texto)
{
    // A line break or other control character from the suite's data (a
    // company's name) would start keys or sections of its own.
    return fb::toWindows1252(regras::nomeEmArquivo(texto)).toStdString();
}

// Gives "RECEITAS,DESPESAS", "RECEITAS", "DESPESAS", or an empty text when neither part is
// exported. The reader splits on the comma and looks for each word, so the order of the words does
// not matter.
QString textoPartes(bool receitas, bool despesas)
{
    QStringList p;
    if (receitas)
        p << QStringLiteral("RECEITAS");
    if (despesas)
        p << QStringLiteral("DESPESAS");
    return p.join(QLatin1Char(','));
}

} // namespace

bool IdentificacaoGeracao::exportou(ParteGeracao parte) const
{
    return parte == ParteGeracao::Receita ? receitas : despesas;
}

QString IdentificacaoGeracao::entidade() const
{
    // An empty company number means the run covered every entity. A blank name label gives just
    // the number, for example "4".
    if (empresa.isEmpty())
        return QStringLiteral("todas as entidades");
    const QString nome = nomeEmpresa.trimmed();
    return nome.isEmpty() ? empresa : empresa + QStringLiteral(" - ") + nome;
}

QString IdentificacaoGeracao::partes() const
{
    if (receitas && despesas)
        return QStringLiteral("receitas e despesas");
    if (receitas)
        return QStringLiteral("receitas");
    return despesas ? QStringLiteral("despesas") : QStringLiteral("nenhuma");
}

QString IdentificacaoGeracao::descricao() const
{
    return QString::number(bimestre) + QStringLiteral("º bimestre, gerado em ") +
           dataHora.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")) +
           QStringLiteral(", entidade: ") + entidade() + QStringLiteral(", partes: ") + partes();
}

// The execucao text, for example "20261213-124501-123", is what origemDosDados compares to tell
// whether both parts come from one run.
IdentificacaoGeracao identificacaoDaExecucao(const ContextoGeracao &ctx)
{
    IdentificacaoGeracao id;
    id.dataHora = QDateTime::currentDateTime();
    id.execucao = id.dataHora.toString(QStringLiteral("yyyyMMdd-HHmmss-zzz"));
    id.bimestre = ctx.bimestre;
    id.empresa = ctx.empresa;
    id.nomeEmpresa = ctx.escolhas.nomeEmpresa;
    id.receitas = ctx.escolhas.receitas;
    id.despesas = ctx.escolhas.despesas;
    id.versao = QStringLiteral(SIOPE_VERSAO);
    return id;
}

QByteArray paraIni(const IdentificacaoGeracao &id, const QMap<QString, QString> &extras)
{
    // The arguments turn off UTF-8, repeated keys and multi-line values. With repeated keys off, a
    // second SetValue on the same key replaces the first.
    CSimpleIniA ini(false, false, false);
    ini.SetValue(SECAO, EXECUCAO, ansi(id.execucao).c_str());
    ini.SetValue(SECAO, BIMESTRE, ansi(QString::number(id.bimestre)).c_str());
    ini.SetValue(SECAO, EMPRESA, ansi(id.empresa).c_str());
    ini.SetValue(SECAO, NOME, ansi(id.nomeEmpresa).c_str());
    ini.SetValue(SECAO, DATA_HORA, ansi(id.dataHora.toString(FORMATO_DATA)).c_str());
    ini.SetValue(SECAO, PARTES, ansi(textoPartes(id.receitas, id.despesas)).c_str());
    ini.SetValue(SECAO, VERSAO, ansi(id.versao).c_str());
    // Extras are written after the standard keys. An extra whose key equals one of them replaces
    // that value.
    for (auto e = extras.cbegin(); e != extras.cend(); ++e)
        ini.SetValue(SECAO, ansi(e.key()).c_str(), ansi(e.value()).c_str());
    // Writes "KEY=value", with no spaces around the equals sign.
    ini.SetSpaces(false);
    std::string texto;
    ini.Save(texto, false);
    QByteArray bytes = QByteArray::fromStdString(texto);
    // First collapse CR LF to LF, then expand every LF to CR LF. The output is then CR LF whatever
    // SimpleIni emits, and no line ends in CR CR LF.
    bytes.replace("\r\n", "\n");
    bytes.replace("\n", "\r\n");
    return bytes;
}

std::optional<IdentificacaoGeracao> lerIdentificacao(const QString &arquivo,
                                                     QMap<QString, QString> *extras)
{
    CSimpleIniA ini(false, false, false);
    // A path that is not a regular file, or a load error, gives nothing.
    if (!QFileInfo(arquivo).isFile() || ini.LoadFile(QFile::encodeName(arquivo).constData()) < 0)
        return std::nullopt;
    // A missing key reads as an empty text.
    auto valor = [&ini](const char *chave) {
        return fb::fromWindows1252(QByteArray(ini.GetValue(SECAO, chave, "")));
    };
    IdentificacaoGeracao id;
    id.execucao = valor(EXECUCAO);
    // A value that is not a number converts to 0, which fails the 1-to-6 check.
    id.bimestre = valor(BIMESTRE).toInt();
    if (id.execucao.isEmpty() || id.bimestre < 1 || id.bimestre > 6)
        return std::nullopt;
    id.empresa = valor(EMPRESA);
    id.nomeEmpresa = valor(NOME);
    id.dataHora = QDateTime::fromString(valor(DATA_HORA), FORMATO_DATA);
    const QStringList partes = valor(PARTES).split(QLatin1Char(','));
    id.receitas = partes.contains(QLatin1String("RECEITAS"));
    id.despesas = partes.contains(QLatin1String("DESPESAS"));
    id.versao = valor(VERSAO);
    // Every key of the section is copied, the standard ones included. insert replaces an entry the
    // caller's map already had under the same key.
    if (extras) {
        CSimpleIniA::TNamesDepend chaves;
        ini.GetAllKeys(SECAO, chaves);
        for (const auto &chave : chaves)
            extras->insert(fb::fromWindows1252(QByteArray(chave.pItem)), valor(chave.pItem));
    }
    return id;
}

QString arquivoIdentificacao(ParteGeracao parte)
{
    return parte == ParteGeracao::Receita ? QStringLiteral("IDENTIFICACAO_RECEITA_SIOPE.INI")
                                          : QStringLiteral("IDENTIFICACAO_DESPESA_SIOPE.INI");
}

QString nomeDaParte(ParteGeracao parte)
{
    return parte == ParteGeracao::Receita ? QStringLiteral("receitas") : QStringLiteral("despesas");
}

void gravarIdentificacaoDasPartes(const QString &pastaDados, const IdentificacaoGeracao &id)
{
    // A part the run did not export gets no file. The file an earlier run wrote for that part
    // stays beside that part's packets.
    for (ParteGeracao parte : {ParteGeracao::Receita, ParteGeracao::Despesa})
        if (id.exportou(parte))
            os::writeFile(QDir(pastaDados).filePath(arquivoIdentificacao(parte)), paraIni(id));
}

std::optional<IdentificacaoGeracao> identificacaoDaParte(const QString &pastaDados,
                                                         ParteGeracao parte)
{
    return lerIdentificacao(QDir(pastaDados).filePath(arquivoIdentificacao(parte)));
}

QStringList origemDosDados(const QString &pastaDados, ParteGeracao parte, QString *nome)
{
    const ParteGeracao outra =
        parte == ParteGeracao::Receita ? ParteGeracao::Despesa : ParteGeracao::Receita;
    const std::optional<IdentificacaoGeracao> desta = identificacaoDaParte(pastaDados, parte);
    const std::optional<IdentificacaoGeracao> daOutra = identificacaoDaParte(pastaDados, outra);
    const QString importarOutra = outra == ParteGeracao::Receita
                                      ? arquivosReceita(pastaDados).importar()
                                      : arquivosDespesa(pastaDados).importar();
    const QString semIdentificacao =
        QStringLiteral("geração sem identificação (anterior a esta versão do programa)");

    QStringList linhas;
    if (desta) {
        if (nome)
            *nome = desta->nomeEmpresa;
        linhas << QStringLiteral("Dados da geração: ") + desta->descricao() + QLatin1Char('.');
    } else {
        linhas << QStringLiteral("Dados de uma ") + semIdentificacao + QLatin1Char('.');
    }
    // The other part counts as present when it has an identification, or when its import file
    // exists without one (a run from before identifications).
    const bool outraExiste = daOutra || QFileInfo(importarOutra).isFile();
    const bool mesmaGeracao = desta && daOutra && desta->execucao == daOutra->execucao;
    // No warning is given when neither part is identified, since nothing shows which run either
    // came from. Example: revenue from run A and expense with only an import file gives the
    // warning, with expense shown as unidentified.
    if (outraExiste && !mesmaGeracao && (desta || daOutra)) {
        auto origem = [&](ParteGeracao p,
                          const std::optional<IdentificacaoGeracao> &id) -> QString {
            return QStringLiteral("  ") + nomeDaParte(p) + QStringLiteral(": ") +
                   (id ? id->descricao() : semIdentificacao);
        };
        linhas << QStringLiteral(
                      "Atenção: as receitas e as despesas da pasta de dados vêm de gerações "
                      "diferentes:")
               << origem(ParteGeracao::Receita, parte == ParteGeracao::Receita ? desta : daOutra)
               << origem(ParteGeracao::Despesa, parte == ParteGeracao::Despesa ? desta : daOutra);
    }
    return linhas;
}

} // namespace geracao
