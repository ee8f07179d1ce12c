#include "platform/firebird/Windows1252.h"

#include <cerrno>
#include <iconv.h>

namespace fb {

namespace {

// The five bytes that code page 1252 leaves undefined; like Windows, they
// map to the C1 control characters of the same value, so they round-trip.
bool isUndefinedByte(unsigned v)
{
    return v == 0x81 || v == 0x8D || v == 0x8F || v == 0x90 || v == 0x9D;
}

bool isAscii(const char *p, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        if (static_cast<unsigned char>(p[i]) >= 0x80)
            return false;
    }
    return true;
}

// One conversion descriptor per direction and thread, opened on first use.
class Converter
{
public:
    Converter(const char *to, const char *from) : m_cd(iconv_open(to, from)) {}
    ~Converter() { if (m_cd != iconv_t(-1)) iconv_close(m_cd); }
    Converter(const Converter &) = delete;
    Converter &operator=(const Converter &) = delete;

    // Converts all of `in`; `onInvalid` handles an input it cannot convert
    // (writes at dst and moves it on, returns how many input bytes it used).
    template<class OnInvalid>
    QByteArray run(const QByteArray &in, qsizetype outPerIn, OnInvalid onInvalid)
    {
        iconv(m_cd, nullptr, nullptr, nullptr, nullptr);
        QByteArray out(in.size() * outPerIn + 4, Qt::Uninitialized);
        char *src = const_cast<char *>(in.constData());
        size_t srcLeft = size_t(in.size());
        char *dst = out.data();
        size_t dstLeft = size_t(out.size());
        while (srcLeft > 0) {
            if (iconv(m_cd, &src, &srcLeft, &dst, &dstLeft) != size_t(-1))
                break;
            if (errno == E2BIG)
                break; // cannot happen: the output buffer has room for the worst case
            const qsizetype used = onInvalid(reinterpret_cast<const unsigned char *>(src), qsizetype(srcLeft), dst);
            src += used;
            srcLeft -= size_t(used);
            dstLeft = size_t(out.size() - (dst - out.data()));
        }
        out.truncate(dst - out.data());
        return out;
    }

private:
    iconv_t m_cd;
};

// Length of the UTF-8 sequence that starts with byte b.
qsizetype utf8Length(unsigned char b)
{
    return b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
}

} // namespace

QString fromWindows1252(const QByteArray &bytes)
{
    if (isAscii(bytes.constData(), bytes.size()))
        return QString::fromLatin1(bytes);
    thread_local Converter toUtf8("UTF-8", "CP1252");
    const QByteArray utf8 = toUtf8.run(bytes, 3, [](const unsigned char *p, qsizetype, char *&dst) {
        // An undefined byte: U+0080..U+009F is C2 xx in UTF-8.
        const unsigned v = isUndefinedByte(*p) ? *p : '?';
        if (v >= 0x80)
            *dst++ = char(0xC2);
        *dst++ = char(v);
        return qsizetype(1);
    });
    return QString::fromUtf8(utf8);
}

QByteArray toWindows1252(const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    if (isAscii(utf8.constData(), utf8.size()))
        return utf8;
    thread_local Converter fromUtf8("CP1252", "UTF-8");
    return fromUtf8.run(utf8, 1, [](const unsigned char *p, qsizetype left, char *&dst) {
        const qsizetype len = qMin(utf8Length(*p), left);
        const bool c1 = len == 2 && p[0] == 0xC2 && isUndefinedByte(p[1]);
        *dst++ = c1 ? char(p[1]) : '?';
        return len;
    });
}

} // namespace fb
