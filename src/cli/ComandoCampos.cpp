#include "cli/Comandos.h"
#include "cli/OpcoesComando.h"
#include "cli/RelatoErros.h"
#include "cli/TabelaTexto.h"

#include "data/BaseDados.h"
#include "platform/ui/ConsoleMessages.h"
#include "platform/ui/Ports.h"
#include "relationships/RelacionaSiope.h"

#include <QCommandLineParser>
#include <QTextStream>

namespace {

enum Saida { Ok = 0, Falhou = 1 };

const QString FICHA = QStringLiteral("FICHA");
const QString SIOPE_ID = QStringLiteral("SIOPE_ID");

// "14 - Depesas com FUNDEB / Educação de Jovens e Adultos (366)", or "nenhum".
QString descreverCampo(const ds::Table &t, int linha)
{
    if (!t.value(linha, SIOPE_ID).isValid())
        return QStringLiteral("nenhum (vai para o campo principal da área)");
    return t.text(linha, SIOPE_ID) + QStringLiteral(" - ") + t.text(linha, QStringLiteral("NOMEGRUPO"))
           + QStringLiteral(" / ") + t.text(linha, QStringLiteral("DESCRICAOSIOPE")) + QStringLiteral(" (")
           + t.text(linha, QStringLiteral("SUBFUNCAOSIOPE")) + QLatin1Char(')');
}

int listar(relacionamentos::RelacionaSiope &r, bool semCampo, QTextStream &out)
{
    ds::Table &t = r.cdsRelaciona();
    if (semCampo)
        t.setFilter([](const ds::RowRef &linha) { return !linha.value(SIOPE_ID).isValid(); });
    escreverTabela(out, t,
                   {{FICHA, QStringLiteral("FICHA")},
                    {QStringLiteral("SUBFUNCAO"), QStringLiteral("SUBFUNÇÃO")},
                    {QStringLiteral("TIPO"), QStringLiteral("TIPO")},
                    {QStringLiteral("EDCRECHE"), QStringLiteral("CRECHE")},
                    {QStringLiteral("CATEC"), QStringLiteral("CÓDIGO")},
                    {QStringLiteral("NOME"), QStringLiteral("DESCRIÇÃO")},
                    {SIOPE_ID, QStringLiteral("CAMPO SIOPE")},
                    {QStringLiteral("NOMEGRUPO"), QStringLiteral("GRUPO")},
                    {QStringLiteral("DESCRICAOSIOPE"), QStringLiteral("DESCRIÇÃO DO CAMPO")},
                    {QStringLiteral("SUBFUNCAOSIOPE"), QStringLiteral("SUBFUNÇÃO SIOPE")}});
    out << r.status() << Qt::endl;
    return Ok;
}

int definir(relacionamentos::RelacionaSiope &r, int ficha, qint64 campo, bool gravar, QTextStream &out,
            QTextStream &err)
{
    ds::Table &t = r.cdsRelaciona();
    const int linha = t.find(FICHA, ficha);
    if (linha < 0) {
        err << QStringLiteral("A ficha %1 não está entre as fichas de educação do exercício (função 12, "
                              "orçamentária, com dotação no ano).")
                   .arg(ficha)
            << Qt::endl;
        return Falhou;
    }
    const int id = t.rowId(linha);
    out << QStringLiteral("Ficha %1: campo atual: ").arg(ficha) << descreverCampo(t, linha) << Qt::endl;
    if (!r.definirCampo(linha, campo)) {
        err << QStringLiteral("O campo %1 não existe na tabela de campos do SIOPE (SIOPE_TIPO); nada foi alterado.")
                   .arg(campo)
            << Qt::endl;
        return Falhou;
    }
    out << QStringLiteral("Ficha %1: novo campo:   ").arg(ficha) << descreverCampo(t, t.position(id)) << Qt::endl;
    if (!gravar) {
        out << QStringLiteral("Nada foi gravado (use --gravar para gravar).") << Qt::endl;
        return Ok;
    }
    return r.salvar() ? Ok : Falhou;
}

} // namespace

int comandoCampos(const QStringList &argumentos)
{
    QCommandLineParser p;
    p.setApplicationDescription(QStringLiteral(
        "Lista as fichas de despesa da educação com o seu campo do SIOPE, ou muda o campo de uma ficha "
        "(o mesmo que a janela \"Relacionamento dos Campos da Despesa no SIOPE\")."));
    p.addOptions({
        {QStringLiteral("sem-campo"), QStringLiteral("Lista só as fichas sem campo do SIOPE.")},
        {QStringLiteral("ficha"), QStringLiteral("A ficha cujo campo muda."), QStringLiteral("N")},
        {QStringLiteral("campo"), QStringLiteral("O novo campo da ficha (SIOPE_ID)."), QStringLiteral("ID")},
        {QStringLiteral("gravar"), QStringLiteral("Grava a mudança; sem esta opção nada é gravado.")},
    });
    if (const std::optional<int> fim = lerOpcoes(p, QStringLiteral("campos"), argumentos))
        return *fim;

    QTextStream out(stdout);
    QTextStream err(stderr);
    const bool mudar = p.isSet(QStringLiteral("ficha")) || p.isSet(QStringLiteral("campo"));
    bool fichaOk = false, campoOk = false;
    const int ficha = p.value(QStringLiteral("ficha")).toInt(&fichaOk);
    const qint64 campo = p.value(QStringLiteral("campo")).toLongLong(&campoOk);
    if (mudar && (!fichaOk || !campoOk || campo <= 0)) {
        err << QStringLiteral("Informe --ficha N e --campo ID (números) para mudar o campo de uma ficha.") << Qt::endl;
        return Falhou;
    }
    if (!mudar && p.isSet(QStringLiteral("gravar"))) {
        err << QStringLiteral("--gravar vale só com --ficha e --campo.") << Qt::endl;
        return Falhou;
    }

    ui::ConsoleMessages mensagens;
    ui::installPorts({&mensagens, nullptr, nullptr});
    return executarComRelato([&]() -> int {
        Tdm dm;
        relacionamentos::RelacionaSiope r(dm);
        r.abrir(false);
        if (!mudar)
            return listar(r, p.isSet(QStringLiteral("sem-campo")), out);
        return definir(r, ficha, campo, p.isSet(QStringLiteral("gravar")), out, err);
    });
}
