#include "core/TextBlock.h"

#include <QStringDecoder>

#include <cstring>

namespace TextBlock {

namespace {
constexpr qsizetype kMaxTexts = 16;

void eachOnItsOwn(const QByteArrayView *utf8, qsizetype count, QString *out)
{
    for (qsizetype i = 0; i < count; ++i) {
        if (!utf8[i].isEmpty())
            out[i] = QString::fromUtf8(utf8[i]);
    }
}
} // namespace

void fromUtf8(const QByteArrayView *utf8, qsizetype count, QString *out)
{
    // UTF-16 never needs more units than UTF-8 has bytes; each text keeps its terminating null,
    // as every QString does.
    qsizetype capacity = 0;
    qsizetype shared = 0;
    for (qsizetype i = 0; i < count; ++i) {
        if (utf8[i].isNull())
            continue;
        if (utf8[i].isEmpty()) {
            out[i] = QString::fromUtf8(utf8[i]);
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
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    qsizetype used = 0;
    for (qsizetype i = 0; i < count; ++i) {
        const QByteArrayView bytes = utf8[i];
        if (bytes.isEmpty())
            continue;
        char16_t *at = data + used;
        // Widened as if ASCII in one pass; a text that was not is decoded again over it.
        const auto *from = reinterpret_cast<const unsigned char *>(bytes.data());
        unsigned char any = 0;
        for (qsizetype n = 0; n < bytes.size(); ++n) {
            any |= from[n];
            at[n] = char16_t(from[n]);
        }
        qsizetype size = bytes.size();
        if (any >= 0x80) {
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
    bool first = true;
    for (qsizetype i = 0; i < count; ++i) {
        if (utf8[i].isEmpty())
            continue;
        // The block starts with one reference; each further text takes one more.
        if (!first)
            header->ref();
        first = false;
        out[i] = QString(QStringPrivate(header, data + spans[i].at, spans[i].size));
    }
}

} // namespace TextBlock
