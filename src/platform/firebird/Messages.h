#pragma once

// Moving values between Qt and the client's message buffers. Not for use
// outside this folder.

#include "platform/firebird/FbApi.h"
#include "platform/firebird/ResultSet.h"

#include <QByteArray>
#include <vector>

namespace fb::api {

// Character set id of a connection character set name (NONE when unknown).
unsigned charsetId(const QString &name);
// Texts of the UTF-8 sets are UTF-8; everything else is read as Windows-1252.
QByteArray encodeText(const QString &text, unsigned charset);
QString decodeText(const QByteArray &bytes, unsigned charset);

// The layout of a statement's output message, read once at prepare time.
class OutputLayout
{
public:
    void describe(Firebird::IMessageMetadata *meta, Firebird::ThrowStatusWrapper *st);
    QList<QVariant> read(const unsigned char *message, Firebird::IAttachment *att,
                         Firebird::ITransaction *tra, Firebird::ThrowStatusWrapper *st) const;

    QList<Column> columns;
    unsigned length = 0; // bytes of one message

private:
    struct Field
    {
        unsigned type;
        int subType;
        unsigned length;
        int scale;
        unsigned charset;
        unsigned offset;
        unsigned nullOffset;
    };
    std::vector<Field> m_fields;
};

// An input message: its metadata (declared types adapted to the values
// bound) and its buffer.
struct InputMessage
{
    Ref<Firebird::IMessageMetadata> meta;
    QByteArray buffer;
};

// Builds the input message for `values`, one per parameter of `declared`.
// Blobs are created in `tra`. `connectionCharset` labels text bound to a
// parameter that is not text itself.
InputMessage buildInput(Firebird::IMessageMetadata *declared, const QList<QVariant> &values,
                        unsigned connectionCharset, Firebird::IAttachment *att,
                        Firebird::ITransaction *tra, Firebird::ThrowStatusWrapper *st);

} // namespace fb::api
