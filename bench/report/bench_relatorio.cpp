// The expense report of a large run: both passes and the PDF, for N and
// 10 N rows. Prints the time per row at each size and their ratio (the
// engine should be linear: meta ratio up to 1.3) and the peak memory.
//   bench_relatorio [N]   (default 2000)
#include "platform/report/Render.h"
#include "reports/Relatorios.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTextStream>
#include <sys/resource.h>

namespace {

// Rows of the expense import dataset, 25 to a sheet.
ds::Table despesas(int linhas)
{
    QList<ds::FieldDef> campos{{QStringLiteral("PLANILHA"), ds::FieldType::Text, 6},
                               {QStringLiteral("SUBFUNCAO"), ds::FieldType::Text, 3},
                               {QStringLiteral("CODIGO"), ds::FieldType::Text, 20},
                               {QStringLiteral("DESCRICAO"), ds::FieldType::Text, 80},
                               {QStringLiteral("NOME_PLANILHA"), ds::FieldType::Text, 120}};
    for (int v = 1; v <= 5; ++v)
        campos.append({QStringLiteral("VALOR%1").arg(v), ds::FieldType::Float});
    ds::Table t(campos);
    for (int i = 0; i < linhas; ++i) {
        QVariantMap r{{QStringLiteral("PLANILHA"), QString::number(100000 + i / 25)},
                      {QStringLiteral("SUBFUNCAO"), QStringLiteral("361")},
                      {QStringLiteral("CODIGO"), QString::number(331901100 + i)},
                      {QStringLiteral("DESCRICAO"), QStringLiteral("Vencimentos e Vantagens Fixas - Pessoal Civil")},
                      {QStringLiteral("NOME_PLANILHA"), QStringLiteral("Despesas Custeadas c/ Recurso Vinculado")}};
        for (int v = 1; v <= 5; ++v)
            r.insert(QStringLiteral("VALOR%1").arg(v), 1234.56 * v + i);
        t.appendRow(r);
    }
    return t;
}

struct Medida
{
    double segundos;
    int paginas;
};

Medida medir(int linhas, const QString &arquivo)
{
    const report::Report r = relatorios::RelDesp(despesas(linhas), relatorios::anosDespesa(QStringLiteral("2017")));
    QElapsedTimer relogio;
    relogio.start();
    report::savePdf(r, arquivo);
    const double s = relogio.nsecsElapsed() / 1e9;
    return {s, report::Renderer(r).pageCount()};
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int n = argc > 1 ? QByteArray(argv[1]).toInt() : 2000;
    QTemporaryDir pasta;
    QTextStream out(stdout);
    medir(200, pasta.filePath(QStringLiteral("aquece.pdf"))); // fonts and caches
    const Medida pequena = medir(n, pasta.filePath(QStringLiteral("n.pdf")));
    const Medida grande = medir(10 * n, pasta.filePath(QStringLiteral("10n.pdf")));
    const auto porLinha = [](const Medida &m, int linhas) { return m.segundos * 1e6 / linhas; };
    out << n << " linhas: " << pequena.paginas << " páginas, " << pequena.segundos << " s, "
        << porLinha(pequena, n) << " µs/linha" << Qt::endl;
    out << 10 * n << " linhas: " << grande.paginas << " páginas, " << grande.segundos << " s, "
        << porLinha(grande, 10 * n) << " µs/linha" << Qt::endl;
    out << "razão por linha (10 N / N): " << porLinha(grande, 10 * n) / porLinha(pequena, n) << " (meta <= 1,3)"
        << Qt::endl;
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    out << "pico de memória: " << uso.ru_maxrss / 1024.0 << " MiB" << Qt::endl;
    return 0;
}
