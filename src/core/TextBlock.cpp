#include "core/TextBlock.h"

#include <QStringDecoder>

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#elif defined(__ARM_NEON) && defined(__aarch64__)
#include <arm_neon.h>
#endif

namespace TextBlock {

namespace {
constexpr qsizetype kMaxTexts = 16;

// Widens the bytes to as many UTF-16 units, each byte as if it were ASCII, and says whether
// every byte was. Whole chunks of 16 (or 8, or 4) bytes at a time: the last chunk of a text
// overlaps the one before it rather than ending in a loop byte by byte. Reads and writes stay
// within the text.
bool widenAscii(const unsigned char *from, qsizetype size, char16_t *to)
{
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    if (size >= 16) {
        __m128i any = zero;
        const auto widen16 = [&](qsizetype at) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from + at));
            any = _mm_or_si128(any, bytes);
            _mm_storeu_si128(reinterpret_cast<__m128i *>(to + at), _mm_unpacklo_epi8(bytes, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(to + at + 8), _mm_unpackhi_epi8(bytes, zero));
        };
        qsizetype at = 0;
        for (; at + 16 <= size; at += 16)
            widen16(at);
        if (at < size)
            widen16(size - 16);
        return _mm_movemask_epi8(any) == 0;
    }
    if (size >= 8) {
        const __m128i head = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(from));
        const __m128i tail = _mm_loadl_epi64(reinterpret_cast<const __m128i *>(from + size - 8));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to), _mm_unpacklo_epi8(head, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to + size - 8), _mm_unpacklo_epi8(tail, zero));
        return _mm_movemask_epi8(_mm_or_si128(head, tail)) == 0;
    }
#elif defined(__ARM_NEON) && defined(__aarch64__)
    if (size >= 16) {
        uint8x16_t any = vdupq_n_u8(0);
        const auto widen16 = [&](qsizetype at) {
            const uint8x16_t bytes = vld1q_u8(from + at);
            any = vorrq_u8(any, bytes);
            vst1q_u16(reinterpret_cast<uint16_t *>(to + at), vmovl_u8(vget_low_u8(bytes)));
            vst1q_u16(reinterpret_cast<uint16_t *>(to + at + 8), vmovl_high_u8(bytes));
        };
        qsizetype at = 0;
        for (; at + 16 <= size; at += 16)
            widen16(at);
        if (at < size)
            widen16(size - 16);
        return vmaxvq_u8(any) < 0x80;
    }
    if (size >= 8) {
        const uint8x8_t head = vld1_u8(from);
        const uint8x8_t tail = vld1_u8(from + size - 8);
        vst1q_u16(reinterpret_cast<uint16_t *>(to), vmovl_u8(head));
        vst1q_u16(reinterpret_cast<uint16_t *>(to + size - 8), vmovl_u8(tail));
        return vmaxv_u8(vorr_u8(head, tail)) < 0x80;
    }
#endif
    unsigned char any = 0;
    for (qsizetype n = 0; n < size; ++n) {
        any |= from[n];
        to[n] = char16_t(from[n]);
    }
    return any < 0x80;
}

void eachOnItsOwn(const QByteArrayView *utf8, qsizetype count, QString *const *out)
{
    for (qsizetype i = 0; i < count; ++i) {
        if (!utf8[i].isEmpty())
            *out[i] = QString::fromUtf8(utf8[i]);
    }
}
} // namespace

void fromUtf8(const QByteArrayView *utf8, qsizetype count, QString *out)
{
    if (count > kMaxTexts) {
        for (qsizetype i = 0; i < count; ++i) {
            if (!utf8[i].isNull())
                out[i] = QString::fromUtf8(utf8[i]);
        }
        return;
    }
    QString *each[kMaxTexts];
    for (qsizetype i = 0; i < count; ++i)
        each[i] = out + i;
    fromUtf8(utf8, count, each);
}

void fromUtf8(const QByteArrayView *utf8, qsizetype count, QString *const *out)
{
    // UTF-16 never needs more units than UTF-8 has bytes; each text keeps its terminating null,
    // as every QString does.
    qsizetype capacity = 0;
    qsizetype shared = 0;
    for (qsizetype i = 0; i < count; ++i) {
        if (utf8[i].isNull())
            continue;
        if (utf8[i].isEmpty()) {
            *out[i] = QString::fromUtf8(utf8[i]);
            continue;
        }
        capacity += utf8[i].size() + 1;
        ++shared;
    }
    if (shared == 0)
        return;
    if (shared == 1 || count > kMaxTexts) {
        eachOnItsOwn(utf8, count, out);
        return;
    }

    auto [header, data] = QTypedArrayData<char16_t>::allocate(capacity);
    if (!header) {
        eachOnItsOwn(utf8, count, out);
        return;
    }
    // Offsets first: a block with texts that are not ASCII is shrunk to what they took before
    // any text points into it.
    struct Span
    {
        qsizetype at;
        qsizetype size;
    };
    Span spans[kMaxTexts];
    qsizetype used = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const QByteArrayView bytes = utf8[i];
        if (bytes.isEmpty())
            continue;
        char16_t *at = data + used;
        // Widened as if ASCII in one pass; a text that was not is decoded again over it.
        qsizetype size = bytes.size();
        if (!widenAscii(reinterpret_cast<const unsigned char *>(bytes.data()), size, at)) {
            QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
            QChar *end = decoder.appendToBuffer(reinterpret_cast<QChar *>(at), bytes);
            size = qsizetype(reinterpret_cast<char16_t *>(end) - at);
        }
        at[size] = u'\0';
        spans[i] = {used, size};
        used += size + 1;
    }
    if (used < capacity) {
        auto [shrunk, moved] = QTypedArrayData<char16_t>::reallocateUnaligned(header, data, used, QArrayData::KeepSize);
        if (shrunk) {
            header = shrunk;
            data = moved;
        }
    }
    // One reference per text, counted in one plain store: no other thread can see the block yet,
    // and an atomic increment per text would cost more than the rest of the text.
    header->ref_.storeRelaxed(int(shared));
    for (qsizetype i = 0; i < count; ++i) {
        if (!utf8[i].isEmpty())
            *out[i] = QString(QStringPrivate(header, data + spans[i].at, spans[i].size));
    }
}

} // namespace TextBlock
