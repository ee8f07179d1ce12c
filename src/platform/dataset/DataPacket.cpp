/*
 * Joins Table to the XML packet format. toXml and save serialize through writeXml into a memory
 * buffer, and save hands the bytes to os::writeOutput. fromXml and load parse with parseXml and
 * pass the fields, rows, states and originals to Table::loadRows, then set the params. load reads
 * the file and checks it whole before calling loadRows, so a failure throws before the table is
 * touched.
 */
#include "platform/dataset/DataPacket.h"

#include "platform/dataset/PacketReader.h"
#include "platform/dataset/PacketWriter.h"

#include "platform/os/Output.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace ds::packet {

namespace {

// In Portuguese whatever the locale: Qt's text is English, or the
// system's words in the system's language.
QString whyUnreadable(const QFile &file)
{
    // The checks run from the most specific to the least: missing, folder, no read permission, and
    // only then the QFile error kind.
    const QFileInfo info(file.fileName());
    if (!info.exists())
        return QStringLiteral("o arquivo não existe");
    if (info.isDir())
        return QStringLiteral("é uma pasta");
    if (!info.isReadable())
        return QStringLiteral("sem permissão de leitura");
    return file.error() == QFileDevice::OpenError ? QStringLiteral("o arquivo não pôde ser aberto")
                                                   : QStringLiteral("erro de leitura no disco");
}

} // namespace

QByteArray toXml(const Table &table)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    writeXml(table, buffer);
    // The buffer owns the bytes; data() returns them before the buffer goes out of scope.
    return buffer.data();
}

Table fromXml(const QByteArray &xml, const QString &source)
{
    Parsed parsed = parseXml(xml, source);
    Table table;
    // Each part of `parsed` is moved, since it is not used afterwards.
    table.loadRows(std::move(parsed.fields), std::move(parsed.rows), std::move(parsed.states),
                   std::move(parsed.originals));
    table.setParams(parsed.params);
    return table;
}

os::FileKind packetWithFields(const QList<FieldDef> &fields)
{
    QStringList names;
    for (const FieldDef &f : fields)
        names << f.name.toUpper();
    // The description upper-cases the names: fields "cod" and "Nome" read "pacote de dados com os
    // campos COD, NOME".
    return {QStringLiteral("pacote de dados com os campos ") + names.join(QStringLiteral(", ")),
            [names](const QString &path) {
                QFile file(path);
                if (!file.open(QIODevice::ReadOnly))
                    return false;
                try {
                    QStringList found;
                    for (const FieldDef &f : parseXml(file.readAll(), path).fields)
                        found << f.name.toUpper();
                    return found == names;
                } catch (const DataError &) {
                    // Catching DataError also catches ReadError, so a file that is not a packet
                    // simply counts as not replaceable.
                    return false;
                }
            }};
}

void save(const Table &table, const QString &path, const std::function<void()> &beforeWrite)
{
    // The XML is made first, so beforeWrite runs only once the table has serialized.
    const QByteArray xml = toXml(table);
    if (beforeWrite)
        beforeWrite();
    try {
        os::writeOutput(path, xml, packetWithFields(table.fields()));
    } catch (const os::WriteError &e) {
        // os::WriteError is turned into SaveError, keeping the path and the system's reason.
        throw SaveError(path, e.reason());
    }
}

void load(Table &table, const QString &path, const QStringList &required)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw ReadError(ReadError::Kind::Unreadable, path, whyUnreadable(file));
    const QByteArray bytes = file.readAll();
    // readAll does not throw; a failed read is seen only in the file's error state.
    if (file.error() != QFile::NoError)
        throw ReadError(ReadError::Kind::Unreadable, path, whyUnreadable(file));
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
                throw ReadError(ReadError::Kind::MissingField, path,
                                QStringLiteral("falta o campo \"%1\"").arg(name));
    // Reached only after every needed field was found.
    table.loadRows(std::move(parsed.fields), std::move(parsed.rows), std::move(parsed.states),
                   std::move(parsed.originals));
    table.setParams(parsed.params);
}

} // namespace ds::packet
