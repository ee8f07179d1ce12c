// Speed of the in-memory table and its data packet on the expense import
// dataset's fields: build, save, load, look-up and append. Prints rates and
// ratios measured in one run; no pass or fail.

#include "platform/dataset/DataPacket.h"

#include <QCoreApplication>
#include <QFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

using namespace ds;

namespace {

// Builds the schema that both the large and the small table use, so their look-ups run on the same
// shape: nine text fields with lengths, then VALOR1 to VALOR5 as Float fields with no length.
QList<FieldDef> expenseFields()
{
    QList<FieldDef> fields = {{QStringLiteral("PREFIXO"), FieldType::Text, 2},
                              {QStringLiteral("EMPRESA"), FieldType::Text, 3},
                              {QStringLiteral("PLANILHA"), FieldType::Text, 6},
                              {QStringLiteral("SUBFUNCAO"), FieldType::Text, 3},
                              {QStringLiteral("CODIGO"), FieldType::Text, 20},
                              {QStringLiteral("DESCRICAO"), FieldType::Text, 80},
                              {QStringLiteral("NOME_PLANILHA"), FieldType::Text, 120},
                              {QStringLiteral("TIPO"), FieldType::Text, 2},
                              {QStringLiteral("FUNDEB_COPIA"), FieldType::Text, 1}};
    for (int i = 1; i <= 5; ++i)
        fields.append({QStringLiteral("VALOR%1").arg(i), FieldType::Float});
    return fields;
}

QString planilha(int i)
{
    // Cycles through 37 values, 100 to 136. For example, i = 40 gives "103". It is not unique
    // alone; paired with codigo(i), which differs for every i, the pair picks out one row.
    return QString::number(100 + i % 37);
}

QString codigo(int i)
{
    // Pads i to eight digits, so i = 42 gives "3.3.90.00000042".
    return QStringLiteral("3.3.90.%1").arg(i, 8, 10, QLatin1Char('0'));
}

// Rows are numbered from `from`. Appending with from = rows onto a table that already holds rows 0
// to rows-1 therefore produces keys that do not clash with the existing ones.
void appendRows(Table &t, int from, int count, QRandomGenerator &random)
{
    const QString descricao = QStringLiteral("Material de Consumo - Educação Básica, ficha nº ");
    const QString nome = QStringLiteral("Despesas Próprias Custeadas com Impostos e Transferências - MDE");
    for (int i = from; i < from + count; ++i) {
        // Each row is taken from append, filled field by field, then handed back through post.
        Record r = t.append();
        r.set(QStringLiteral("PREFIXO"), QStringLiteral("D"));
        r.set(QStringLiteral("EMPRESA"), QStringLiteral("1"));
        r.set(QStringLiteral("PLANILHA"), planilha(i));
        r.set(QStringLiteral("SUBFUNCAO"), QStringLiteral("361"));
        r.set(QStringLiteral("CODIGO"), codigo(i));
        r.set(QStringLiteral("DESCRICAO"), QString(descricao + QString::number(i)));
        r.set(QStringLiteral("NOME_PLANILHA"), nome);
        r.set(QStringLiteral("TIPO"), QStringLiteral("1"));
        r.set(QStringLiteral("FUNDEB_COPIA"), i % 2 ? QStringLiteral("S") : QStringLiteral("N"));
        for (int v = 1; v <= 5; ++v)
            r.set(QStringLiteral("VALOR%1").arg(v), double(random.bounded(100000000)) / 100.0);
        t.post(r);
    }
}

// CPU time of this process (user and system): stable on a shared machine.
double cpuNow()
{
    timespec t;
    // Uses the POSIX process clock, which counts CPU time across all of the process's threads
    // rather than wall time.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

double seconds(const std::function<void()> &work, int repeat = 1)
{
    // Starts above any real time so the first run replaces it. With repeat = 0 the function
    // returns 1e300.
    double best = 1e300;
    for (int i = 0; i < repeat; ++i) {
        const double start = cpuNow();
        work();
        best = std::min(best, cpuNow() - start);
    }
    return best;
}

// Time per look-up by (PLANILHA, CODIGO), index already built.
double lookupSeconds(const Table &t, int rows, int calls, QRandomGenerator &random)
{
    const QStringList key = {QStringLiteral("PLANILHA"), QStringLiteral("CODIGO")};
    // This first call pays for building the index, which keeps that cost out of the timed loop
    // below.
    t.find(key, {planilha(0), codigo(0)}); // builds the index
    QList<QVariantList> probes;
    for (int i = 0; i < calls; ++i) {
        // Every probe names a row from 0 to rows-1 that exists, so each find should return an
        // index of 0 or more; found counts those hits.
        const int r = int(random.bounded(rows));
        probes.append({planilha(r), codigo(r)});
    }
    int found = 0;
    const double s = seconds([&] {
        for (const QVariantList &p : probes)
            found += t.find(key, p) >= 0;
    });
    if (found != calls)
        std::printf("  (warning: %d of %d look-ups failed)\n", calls - found, calls);
    // Averages over the calls. For example, 0.005 s for 100000 calls is 50 ns per call.
    return s / calls;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rows = 100000;
    // The fixed seed makes the rows, the values and the probes identical from run to run.
    QRandomGenerator random(2017);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("IMPORTAR_DESPESA_SIOPE.XML"));

    std::printf("times are CPU time of this process\n");
    Table table(expenseFields(), QStringLiteral("cdsGERAR_CSV"));
    // Appends 100000 rows, timed once.
    const double build = seconds([&] { appendRows(table, 0, rows, random); });
    std::printf("build  %d rows: %8.0f rows/s\n", rows, rows / build);

    // Save and the plain writes take turns, so that a busy moment of the
    // machine does not fall on one of them only; the best of each counts.
    const QByteArray bytes = packet::toXml(table);
    const QString plainPath = dir.filePath(QStringLiteral("PLAIN.XML"));
    double save = 1e300, plain = 1e300, plainAtomic = 1e300;
    for (int round = 0; round < 9; ++round) {
        save = std::min(save, seconds([&] { packet::save(table, path); }));
        plain = std::min(plain, seconds([&] {
                             QFile f(plainPath);
                             if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
                                 std::printf("plain write failed\n");
                         }));
        plainAtomic = std::min(plainAtomic, seconds([&] {
                                   QSaveFile f(plainPath);
                                   // QSaveFile writes to a temporary file and only replaces
                                   // plainPath on commit. A failure at any of the three steps is
                                   // reported.
                                   if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
                                       std::printf("plain atomic write failed\n");
                               }));
    }
    std::printf("save   %d rows: %8.0f rows/s (%.1f MB in %.1f ms; plain write %.1f ms, through a temporary %.1f ms)\n",
                rows, rows / save, bytes.size() / 1e6, save * 1e3, plain * 1e3, plainAtomic * 1e3);
    std::printf("       save / plain write of the same bytes:            %.2f (target within 3)\n", save / plain);
    std::printf("       save / plain write through a temporary + rename: %.2f\n", save / plainAtomic);

    // Starts empty; the load fills it from the file that save wrote.
    Table loaded;
    const double load = seconds([&] { packet::load(loaded, path); });
    std::printf("load   %d rows: %8.0f rows/s\n", loaded.rowCount(), loaded.rowCount() / load);

    // The small table holds rows / 10 = 10000 rows. Timing the same number of look-ups against the
    // 100000-row loaded table gives the ratio printed below.
    Table small(expenseFields());
    appendRows(small, 0, rows / 10, random);
    const double perCallSmall = lookupSeconds(small, rows / 10, rows, random);
    const double perCallLarge = lookupSeconds(loaded, rows, rows, random);
    std::printf("find   (PLANILHA, CODIGO) x %d: %.0f ns/call at %d rows, %.0f ns/call at %d rows; ratio %.2f "
                "(O(1): near 1, a scan would be 10)\n",
                rows, perCallSmall * 1e9, rows / 10, perCallLarge * 1e9, rows, perCallLarge / perCallSmall);

    // Appends to a table with no order and no filter, index kept up to date.
    const double append = seconds([&] { appendRows(loaded, rows, rows, random); });
    std::printf("append %d rows onto %d: %8.0f rows/s\n", rows, rows, rows / append);
    // The appends started at key rows, so the table now holds 2 * rows distinct keys, and the
    // probes are drawn from all of them.
    const double perCallAfter = lookupSeconds(loaded, 2 * rows, rows, random);
    std::printf("find   after the appends, %d rows: %.0f ns/call\n", loaded.rowCount(), perCallAfter * 1e9);
    return 0;
}
