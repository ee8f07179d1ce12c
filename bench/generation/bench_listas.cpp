// Loading a SIOPE code list with one very long importable code: time and
// memory must grow with the file, not with the square of the code.
// Prints, for codes of L and 2L characters, the file size, the load time
// (best of five) and the growth of the resident memory, then the ratios
// (linear: about 2; quadratic: about 4).
#include "generation/ListaCodigos.h"
#include "platform/dataset/DataPacket.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTextStream>

#include <algorithm>

namespace {

qint64 memoriaResidente()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &linha : status.readAll().split('\n'))
        if (linha.startsWith("VmRSS:"))
            return linha.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    return 0;
}

QString criarLista(const QString &pasta, int tamanho)
{
    const QString arquivo = pasta + QStringLiteral("/lista-%1.xml").arg(tamanho);
    ds::Table t({{QStringLiteral("CODIGO"), ds::FieldType::Text, tamanho},
                 {QStringLiteral("CHAVE"), ds::FieldType::Text, 10}});
    t.appendRow({{QStringLiteral("CODIGO"), QString(tamanho, QLatin1Char('3'))}, {QStringLiteral("CHAVE"), QStringLiteral("#1")}});
    for (int i = 0; i < 500; ++i)
        t.appendRow({{QStringLiteral("CODIGO"), QString::number(331100000 + i)}, {QStringLiteral("CHAVE"), QStringLiteral("#")}});
    ds::packet::save(t, arquivo);
    return arquivo;
}

struct Medida
{
    qint64 bytes = 0;
    double ms = 0;
    qint64 memoria = 0;
};

Medida medir(const QString &arquivo)
{
    Medida m;
    m.bytes = QFileInfo(arquivo).size();
    m.ms = 1e18;
    for (int rodada = 0; rodada < 5; ++rodada) {
        const qint64 antes = memoriaResidente();
        ds::Table tabela;
        geracao::ListaCodigos lista(tabela);
        QElapsedTimer relogio;
        relogio.start();
        lista.carregar(arquivo);
        m.ms = std::min(m.ms, relogio.nsecsElapsed() / 1e6);
        m.memoria = std::max(m.memoria, memoriaResidente() - antes);
    }
    return m;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTemporaryDir pasta;
    const int l = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 100000;
    const Medida a = medir(criarLista(pasta.path(), l));
    const Medida b = medir(criarLista(pasta.path(), 2 * l));
    for (const auto &[tamanho, m] : {std::pair{l, a}, std::pair{2 * l, b}})
        out << QStringLiteral("código de %1 caracteres: arquivo %2 KB, %3 ms, memória +%4 KB\n")
                   .arg(tamanho)
                   .arg(m.bytes / 1024)
                   .arg(m.ms, 0, 'f', 2)
                   .arg(m.memoria / 1024);
    out << QStringLiteral("razão de tempo 2L/L: %1 (linear: ~2; quadrático: ~4)\n").arg(b.ms / a.ms, 0, 'f', 2);
    out << QStringLiteral("memória por byte do arquivo (2L): %1\n")
               .arg(double(b.memoria) / double(b.bytes), 0, 'f', 2);
    // Keeping every prefix of the code apart (two bytes per character).
    const double prefixos = double(2 * l) * double(2 * l + 1) / 2 * 2;
    out << QStringLiteral("todos os prefixos do código de 2L guardados: %1 MB\n").arg(prefixos / 1048576, 0, 'f', 0);
    return 0;
}
