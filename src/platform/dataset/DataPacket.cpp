#include "platform/dataset/DataPacket.h"

#include "platform/dataset/PacketReader.h"
#include "platform/dataset/PacketWriter.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>

#include <algorithm>

namespace ds::packet {

QByteArray toXml(const Table &table)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    writeXml(table, buffer);
    return buffer.data();
}

Table fromXml(const QByteArray &xml, const QString &source)
{
    Parsed parsed = parseXml(xml, source);
    Table table;
    table.loadRows(std::move(parsed.fields), std::move(parsed.rows), std::move(parsed.states),
                   std::move(parsed.originals));
    table.setParams(parsed.params);
    return table;
}

void save(const Table &table, const QString &path)
{
    QSaveFile file(path);
    // Unbuffered (the writer has a buffer of its own): a write that fails
    // in QSaveFile's buffer at close is not seen by commit(), and a full
    // disk would leave a truncated packet reported as saved.
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    if (ok)
        ok = writeXml(table, file) && file.commit();
    if (!ok)
        throw SaveError(path, file.errorString());
}

void load(Table &table, const QString &path, const QStringList &required)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DataError(path + QStringLiteral(": cannot be read: ") + file.errorString());
    const QByteArray bytes = file.readAll();
    if (file.error() != QFile::NoError)
        throw DataError(path + QStringLiteral(": cannot be read: ") + file.errorString());
    file.close();

    Parsed parsed = parseXml(bytes, path);
    auto has = [&parsed](const QString &name) {
        return std::any_of(parsed.fields.begin(), parsed.fields.end(), [&name](const FieldDef &f) {
            return f.name.compare(name, Qt::CaseInsensitive) == 0;
        });
    };
    // The fields the caller needs, and those its order and unique key name.
    for (const QStringList &names : {required, table.order(), table.uniqueKey()})
        for (const QString &name : names)
            if (!has(name))
                throw DataError(path + QStringLiteral(": Field '%1' not found").arg(name));
    table.loadRows(std::move(parsed.fields), std::move(parsed.rows), std::move(parsed.states),
                   std::move(parsed.originals));
    table.setParams(parsed.params);
}

} // namespace ds::packet
