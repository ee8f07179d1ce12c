#include "relationships/Intercambio.h"

#include "data/RegrasValores.h"
#include "platform/dataset/DataError.h"
#include "platform/dataset/DataPacket.h"
#include "platform/ui/Ports.h"
#include "platform/ui/WaitScope.h"
#include "relationships/Relacionar.h"
#include "relationships/TrabalhoLongo.h"

#include <QFileInfo>
#include <QHash>
#include <optional>

namespace relacionamento
{

namespace
{

const QString CODIGO = QStringLiteral("CODIGO");
const QString FICHA = QStringLiteral("FICHA");
const QString SIOPE_ID = QStringLiteral("SIOPE_ID");

QList<ds::FieldDef> definicoes(Formato formato)
{
    if (formato == Formato::Campos)
        return {{FICHA, ds::FieldType::Integer}, {SIOPE_ID, ds::FieldType::Integer}};
    return {{CONTA_SIOPE, ds::FieldType::Text, 30}, {CODIGO, ds::FieldType::Text, 30}};
}

// The file's field holding the relationship and the one holding the code.
QString relacaoNoArquivo(Formato formato)
{
    return formato == Formato::Campos ? SIOPE_ID : CONTA_SIOPE;
}

QString codigoNoArquivo(Formato formato)
{
    return formato == Formato::Campos ? FICHA : CODIGO;
}

void escrever(ds::Table &t, int rowId, const QString &campo, const QVariant &valor)
{
    ds::Record r = t.edit(t.position(rowId));
    r.set(campo, valor);
    t.post(r);
}

// A value of the field file must be a whole number; anything else refuses
// the file before a row changes.
void conferirInteiros(const ds::Table &arquivo, const QString &caminho)
{
    for (int i = 0; i < arquivo.rowCount(); ++i)
        for (const QString &campo : {FICHA, SIOPE_ID}) {
            const QString texto = arquivo.text(i, campo).trimmed();
            bool ok = texto.isEmpty();
            if (!ok)
                texto.toLongLong(&ok);
            if (!ok)
                throw ds::DataError(QStringLiteral("O arquivo \"") + caminho +
                                    QStringLiteral("\" não é um arquivo de relacionamento válido: "
                                                   "o valor \"") +
                                    texto + QStringLiteral("\" de ") + campo +
                                    QStringLiteral(" não é um número inteiro."));
        }
}

} // namespace

Destino destino(Conjunto &conjunto, const ListaSiope &lista)
{
    const Tipo tipo = conjunto.tipo();
    return {&conjunto.tabela(), Formato::Codigos, conjunto.campoCodigo(), CONTA_SIOPE,
            tipo != Tipo::Receita, [tipo, &lista](int, const QString &conta) {
                return motivoRecusa(tipo, conta, lista);
            }};
}

Destino destinoCampos(ds::Table &cdsRelaciona,
                      std::function<QString(int rowId, const QString &relacao)> recusa)
{
    return {&cdsRelaciona, Formato::Campos, FICHA, SIOPE_ID, false, std::move(recusa)};
}

QStringList camposArquivo(Formato formato)
{
    QStringList nomes;
    for (const ds::FieldDef &f : definicoes(formato))
        nomes << f.name;
    return nomes;
}

QString comExtensaoXml(const QString &nome)
{
    return nome.toUpper().contains(QLatin1String(".XML")) ? nome : nome + QStringLiteral(".xml");
}

ds::Table montarArquivo(const Destino &d)
{
    const Formato f = d.formato;
    ds::Table arquivo(definicoes(f));
    const ds::Table &t = *d.tabela;
    for (int i = 0; i < t.rowCount(); ++i) {
        pararSeCancelado();
        const QVariant relacao = t.value(i, d.campoRelacao);
        if (!relacao.isValid() || relacao.toString().isEmpty())
            continue;
        arquivo.appendRow({{relacaoNoArquivo(f), relacao},
                           {codigoNoArquivo(f), t.value(i, d.campoCodigo)}});
    }
    return arquivo;
}

int gravarArquivo(const Destino &d, const QString &caminho)
{
    // One write, whole or not at all: the previous export stays until the
    // new one is on disk.
    const ds::Table arquivo = montarArquivo(d);
    ds::packet::save(arquivo, caminho, pararSeCancelado);
    return arquivo.rowCount();
}

ds::Table lerArquivo(Formato formato, const QString &caminho)
{
    ds::Table arquivo;
    try {
        ds::packet::load(arquivo, caminho, camposArquivo(formato));
    } catch (const ds::ReadError &e) {
        // A file that cannot be read says so as the loader words it; one
        // that is not a packet, or a packet of another kind, is told as
        // what it should have been.
        if (e.kind() == ds::ReadError::Kind::MissingField)
            throw ds::DataError(QStringLiteral("O arquivo \"") + caminho +
                                QStringLiteral("\" não é um arquivo de relacionamento: ele deve ter "
                                               "os campos ") +
                                camposArquivo(formato).join(QStringLiteral(" e ")) + QLatin1Char('.'));
        if (e.kind() == ds::ReadError::Kind::NotAPacket)
            throw ds::DataError(QStringLiteral("O arquivo \"") + caminho +
                                QStringLiteral("\" não é um arquivo de relacionamento válido (pacote de "
                                               "dados XML): ") +
                                e.reason() + QLatin1Char('.'));
        throw;
    }
    if (formato == Formato::Campos)
        conferirInteiros(arquivo, caminho);
    return arquivo;
}

Importacao aplicarArquivo(const Destino &d, const ds::Table &arquivo)
{
    ds::Table &t = *d.tabela;
    const QString campoRelacao = relacaoNoArquivo(d.formato);
    const QString campoCodigo = codigoNoArquivo(d.formato);
    Importacao feito;
    QHash<QString, QList<int>> mesmoCodigo; // row ids of each code, in the grid's order
    bool mesmoCodigoLido = false;
    for (int r = 0; r < arquivo.rowCount(); ++r) {
        pararSeCancelado();
        QString codigo = arquivo.text(r, campoCodigo);
        QString relacao = arquivo.text(r, campoRelacao);
        if (d.formato == Formato::Campos) {
            codigo = codigo.trimmed();
            relacao = relacao.trimmed();
            if (!relacao.isEmpty())
                relacao = QString::number(relacao.toLongLong());
        }
        auto ignorar = [&](const QString &motivo) {
            feito.ignorados.append({r + 1, codigo, relacao, motivo});
        };
        // An empty code would be a prefix of every row, and an empty
        // relationship would store nothing: both are listed.
        if (codigo.isEmpty()) {
            ignorar(QStringLiteral("registro sem código"));
            continue;
        }
        if (relacao.isEmpty()) {
            ignorar(QStringLiteral("relacionamento em branco"));
            continue;
        }
        // A code's rule does not depend on the row: a record that breaks it
        // is listed whether or not a row has its code.
        if (d.recusa && d.formato == Formato::Codigos) {
            const QString motivo = d.recusa(-1, relacao);
            if (!motivo.isEmpty()) {
                ignorar(motivo);
                continue;
            }
        }
        QList<int> linhas;
        if (d.porPrefixo) {
            // A plain text comparison: "%", "_" and quotes are characters.
            for (int i = 0; i < t.rowCount(); ++i)
                if (t.text(i, d.campoCodigo).startsWith(codigo) &&
                    t.text(i, d.campoRelacao).isEmpty())
                    linhas << t.rowId(i);
        } else if (const int i = t.find(d.campoCodigo, codigo); i >= 0) {
            linhas << t.rowId(i);
        }
        // No row has the code, or every row of the prefix is related already.
        if (linhas.isEmpty())
            continue;
        if (d.recusa && d.formato == Formato::Campos) {
            const QString motivo = d.recusa(linhas.first(), relacao);
            if (!motivo.isEmpty()) {
                ignorar(motivo);
                continue;
            }
        }
        if (!d.porPrefixo && d.formato == Formato::Codigos && t.fieldIndex(FICHA) >= 0) {
            // Only the first row of a code receives it: the others still
            // without a relationship are named, once per code.
            if (!mesmoCodigoLido)
                for (int i = 0; i < t.rowCount(); ++i)
                    mesmoCodigo[t.text(i, d.campoCodigo)].append(t.rowId(i));
            mesmoCodigoLido = true;
            const QString primeira = t.text(t.position(linhas.first()), FICHA);
            for (int id : mesmoCodigo.take(codigo))
                if (id != linhas.first() && t.text(t.position(id), d.campoRelacao).isEmpty())
                    ignorar(QStringLiteral("a ficha ") + t.text(t.position(id), FICHA) +
                        QStringLiteral(" tem o mesmo código e ficou sem este relacionamento (só a "
                                       "primeira, a ficha ") +
                        primeira + QStringLiteral(", o recebe)"));
        }
        for (int id : linhas) {
            if (t.text(t.position(id), d.campoRelacao) == relacao)
                continue;
            escrever(t, id, d.campoRelacao, relacao);
            feito.alteradas.insert(id);
        }
    }
    return feito;
}

QString textoIgnorados(const QList<Ignorado> &ignorados)
{
    QStringList linhas;
    for (const Ignorado &i : ignorados)
        linhas << QStringLiteral("Registro %1 (%2 -> %3): %4")
                      .arg(i.registro)
                      .arg(i.codigo.isEmpty() ? QStringLiteral("sem código") : regras::visivel(i.codigo),
                           regras::visivel(i.relacao.left(40)), i.motivo);
    return linhas.join(QStringLiteral("\r\n"));
}

QString textoExportado(const QString &caminho)
{
    return EXPORTADO + QStringLiteral("\r\r") + ui::savedFileText(caminho);
}

int exportar(const Destino &d)
{
    const QString escolhido = ui::saveFileName(TITULO_EXPORTAR, FILTRO_ARQUIVOS);
    if (escolhido.isEmpty())
        return -1;
    const QString caminho = comExtensaoXml(escolhido);
    // Apart from the windows, which only paint the rows meanwhile; a
    // cancel leaves the file as it was.
    int registros = 0;
    {
        const ui::WaitScope espera;
        registros = espera.runCancellable([&] { return gravarArquivo(d, caminho); }, EXPORTACAO_CANCELADA);
    }
    ui::ports().messages->inform(textoExportado(caminho));
    return registros;
}

int importar(const Destino &d)
{
    const QString caminho = ui::openFileName(TITULO_IMPORTAR, FILTRO_ARQUIVOS);
    if (caminho.isEmpty() || !QFileInfo(caminho).isFile())
        return -1;
    // Read and applied apart from the windows, to a copy of the rows they
    // show; the changes reach the rows only when the whole file is
    // applied, so that a cancel leaves them as they were.
    ds::Table copia = *d.tabela;
    Destino naCopia = d;
    naCopia.tabela = &copia;
    std::optional<Importacao> feito;
    {
        const ui::WaitScope espera;
        feito = espera.runCancellable(
            [&]() -> std::optional<Importacao> {
                const ds::Table arquivo = lerArquivo(d.formato, caminho);
                if (arquivo.rowCount() == 0)
                    return std::nullopt;
                return aplicarArquivo(naCopia, arquivo);
            },
            IMPORTACAO_CANCELADA);
    }
    if (!feito) {
        ui::ports().messages->inform(ARQUIVO_VAZIO);
        return -1;
    }
    for (int id : d.tabela->rowIds())
        if (feito->alteradas.contains(id))
            escrever(*d.tabela, id, d.campoRelacao, copia.value(copia.position(id), d.campoRelacao));
    ui::ports().messages->inform(
        feito->ignorados.isEmpty()
            ? IMPORTADO
            : IMPORTADO + QStringLiteral("\r\n\r\nRegistros não aplicados:\r\n") +
                  textoIgnorados(feito->ignorados));
    return int(feito->alteradas.size());
}

} // namespace relacionamento
