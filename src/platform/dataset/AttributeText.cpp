#include "platform/dataset/AttributeText.h"

#include <array>
#include <bit>
#ifdef __SSE2__
#include <emmintrin.h>
#include <tmmintrin.h>
#endif

namespace ds::xml {

namespace {

char *put(char *p, const char *text)
{
    while (*text)
        *p++ = *text++;
    return p;
}

// Where writing stands: the output and the next character.
struct Cursor
{
    char *p;
    const char16_t *u;
};

// Writes the character at `u` (two for a surrogate pair) and moves past it.
// Out of line, and by value: the callers' loops keep their cursor in registers.
Q_NEVER_INLINE Cursor escapeOne(char *p, const char16_t *u, const char16_t *end)
{
    const char16_t c = *u++;
    if (c < 0x80) {
        switch (c) {
        case '&': return {put(p, "&amp;"), u};
        case '<': return {put(p, "&lt;"), u};
        case '>': return {put(p, "&gt;"), u};
        case '"': return {put(p, "&quot;"), u};
        case '\t': return {put(p, "&#9;"), u};
        case '\n': return {put(p, "&#10;"), u};
        case '\r': return {put(p, "&#13;"), u};
        default: *p++ = c < 0x20 ? ' ' : char(c); return {p, u};
        }
    }
    if (c < 0x800) {
        *p++ = char(0xC0 | (c >> 6));
        *p++ = char(0x80 | (c & 0x3F));
    } else if (QChar::isHighSurrogate(c) && u < end && QChar::isLowSurrogate(*u)) {
        const char32_t cp = QChar::surrogateToUcs4(c, *u++);
        *p++ = char(0xF0 | (cp >> 18));
        *p++ = char(0x80 | ((cp >> 12) & 0x3F));
        *p++ = char(0x80 | ((cp >> 6) & 0x3F));
        *p++ = char(0x80 | (cp & 0x3F));
    } else if (QChar::isSurrogate(c)) {
        *p++ = '?';
    } else {
        *p++ = char(0xE0 | (c >> 12));
        *p++ = char(0x80 | ((c >> 6) & 0x3F));
        *p++ = char(0x80 | (c & 0x3F));
    }
    return {p, u};
}

// The common characters inline (printable ASCII, and the two-byte letters of
// Portuguese), the rest through escapeOne.
inline Cursor plainOrEscaped(char *p, const char16_t *u, const char16_t *end)
{
    const char16_t c = *u;
    if (c >= 0x20 && c < 0x80 && c != '&' && c != '<' && c != '>' && c != '"') {
        *p = char(c);
        return {p + 1, u + 1};
    }
    if (c >= 0x80 && c < 0x800) {
        p[0] = char(0xC0 | (c >> 6));
        p[1] = char(0x80 | (c & 0x3F));
        return {p + 2, u + 1};
    }
    return escapeOne(p, u, end);
}

#ifdef __SSE2__
// 0xFFFF in each lane that holds printable ASCII other than & < > ".
inline __m128i plainLanes(__m128i v)
{
    // 0x20 <= v <= 0x7F as unsigned numbers, by saturating differences.
    const __m128i inRange = _mm_cmpeq_epi16(
        _mm_or_si128(_mm_subs_epu16(v, _mm_set1_epi16(0x7F)), _mm_subs_epu16(_mm_set1_epi16(0x20), v)),
        _mm_setzero_si128());
    const __m128i special =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('&')), _mm_cmpeq_epi16(v, _mm_set1_epi16('<'))),
                     _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('>')), _mm_cmpeq_epi16(v, _mm_set1_epi16('"'))));
    return _mm_andnot_si128(special, inRange);
}

// A block of N (16 or 8) characters: its characters narrowed to bytes
// (right for the plain ones), and one bit per character that is not plain.
template <int N>
struct Block
{
    __m128i bytes;
    unsigned special;

    explicit Block(const char16_t *u)
    {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(u));
        const __m128i b = N == 16 ? _mm_loadu_si128(reinterpret_cast<const __m128i *>(u + 8)) : a;
        bytes = _mm_packus_epi16(a, b);
        const __m128i plain = _mm_packs_epi16(plainLanes(a), N == 16 ? plainLanes(b) : _mm_setzero_si128());
        special = ~unsigned(_mm_movemask_epi8(plain)) & ((1u << N) - 1);
    }
};

inline void store16(char *p, __m128i bytes)
{
    _mm_storeu_si128(reinterpret_cast<__m128i *>(p), bytes);
}

// Writes the n characters at `u` (n <= 16) whose narrowed bytes start at
// `bytes` (16 readable bytes past each of the n) and whose characters that
// are not plain are the bits of `special`: each run of plain ones in one
// store, each other one alone. A surrogate pair at the end takes the
// character after the n.
inline Cursor walk(char *p, const char16_t *u, int n, const char *bytes, unsigned special,
                   const char16_t *end)
{
    int s = 0;
    while (special) {
        const int e = std::countr_zero(special);
        store16(p, _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + s)));
        const Cursor next = plainOrEscaped(p + (e - s), u + e, end);
        p = next.p;
        s = int(next.u - u);
        special = s >= n ? 0 : special & (~0u << s);
    }
    if (s < n) {
        store16(p, _mm_loadu_si128(reinterpret_cast<const __m128i *>(bytes + s)));
        p += n - s;
        s = n;
    }
    return {p, u + s};
}

// One bit per character of u[0..15] that is a two-byte letter (0x80 to 0x7FF).
inline unsigned letters16(const char16_t *u)
{
    auto lanes = [](__m128i v) {
        return _mm_andnot_si128(_mm_cmpeq_epi16(_mm_subs_epu16(v, _mm_set1_epi16(0x7F)), _mm_setzero_si128()),
                                _mm_cmpeq_epi16(_mm_subs_epu16(v, _mm_set1_epi16(0x7FF)), _mm_setzero_si128()));
    };
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(u));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(u + 8));
    return unsigned(_mm_movemask_epi8(_mm_packs_epi16(lanes(a), lanes(b))));
}

// For each set of two-byte lanes among eight: where each output byte comes
// from (the low byte of a lane, then its high byte for a two-byte one), and
// how many bytes there are.
struct Expansion
{
    alignas(16) std::array<std::array<quint8, 16>, 256> shuffle{};
    std::array<quint8, 256> length{};
};

constexpr Expansion kExpansion = [] {
    Expansion e;
    for (int mask = 0; mask < 256; ++mask) {
        int k = 0;
        for (int lane = 0; lane < 8; ++lane) {
            e.shuffle[mask][k++] = quint8(2 * lane);
            if (mask & (1 << lane))
                e.shuffle[mask][k++] = quint8(2 * lane + 1);
        }
        for (int i = k; i < 16; ++i)
            e.shuffle[mask][i] = 0x80; // a zero byte
        e.length[mask] = quint8(k);
    }
    return e;
}();

// Eight characters, each printable ASCII or a two-byte letter (`two`, a bit
// per lane), to UTF-8 in one shuffle.
__attribute__((target("ssse3"))) char *expand8(char *p, const char16_t *u, unsigned two)
{
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(u));
    const __m128i lead = _mm_or_si128(_mm_srli_epi16(v, 6), _mm_set1_epi16(0xC0));
    const __m128i trail = _mm_or_si128(_mm_and_si128(v, _mm_set1_epi16(0x3F)), _mm_set1_epi16(0x80));
    const __m128i pair = _mm_or_si128(lead, _mm_slli_epi16(trail, 8));
    const __m128i isTwo = _mm_cmpgt_epi16(v, _mm_set1_epi16(0x7F));
    const __m128i words = _mm_or_si128(_mm_and_si128(isTwo, pair), _mm_andnot_si128(isTwo, v));
    const __m128i shuffle = _mm_load_si128(reinterpret_cast<const __m128i *>(kExpansion.shuffle[two].data()));
    store16(p, _mm_shuffle_epi8(words, shuffle));
    return p + kExpansion.length[two];
}

// SSSE3 is not part of the x86-64 baseline: asked of the processor once.
const bool kHasSsse3 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("ssse3") != 0;
}();

// A text of at least N characters, a block at a time; the last few come from
// the block that ends with the text, past the characters already written.
template <int N>
Cursor blocks(char *p, const char16_t *u, const char16_t *end)
{
    alignas(16) char narrowed[48] = {};
    while (end - u >= N) {
        const Block<N> block(u);
        if (block.special == 0) {
            store16(p, block.bytes);
            p += N;
            u += N;
            continue;
        }
        if (N == 16 && kHasSsse3) {
            const unsigned letters = letters16(u);
            if ((block.special & ~letters) == 0) {
                p = expand8(p, u, letters & 0xFF);
                p = expand8(p, u + 8, letters >> 8);
                u += 16;
                continue;
            }
        }
        _mm_store_si128(reinterpret_cast<__m128i *>(narrowed), block.bytes);
        const Cursor next = walk(p, u, N, narrowed, block.special, end);
        p = next.p;
        u = next.u;
    }
    const int left = int(end - u);
    if (left > 0) {
        const Block<N> block(end - N);
        _mm_store_si128(reinterpret_cast<__m128i *>(narrowed), block.bytes);
        return walk(p, u, left, narrowed + (N - left), block.special >> (N - left), end);
    }
    return {p, u};
}
#endif

} // namespace

char *writeAttributeText(char *out, QStringView text)
{
    const char16_t *end = text.utf16() + text.size();
    Cursor at{out, text.utf16()};
#ifdef __SSE2__
    if (text.size() >= 16)
        at = blocks<16>(at.p, at.u, end);
    else if (text.size() >= 8)
        at = blocks<8>(at.p, at.u, end);
#endif
    while (at.u < end)
        at = plainOrEscaped(at.p, at.u, end);
    return at.p;
}

} // namespace ds::xml
