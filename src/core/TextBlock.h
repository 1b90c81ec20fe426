#pragma once

#include <QByteArrayView>
#include <QString>

// Several texts of one record made in one allocation. Every QString made here shares the
// block and keeps it alive; a text that is changed copies itself out as usual, and the block
// goes when its last text does. A card's seven texts then cost one allocation, not seven.
namespace TextBlock {

// out[i] becomes the text of the UTF-8 bytes utf8[i], as QString::fromUtf8 reads them, for
// each i whose view is not null; the others are left as they are.
void fromUtf8(const QByteArrayView *utf8, qsizetype count, QString *out);
// The same, into *out[i]: texts that are not side by side (a record's members) are written in
// place.
void fromUtf8(const QByteArrayView *utf8, qsizetype count, QString *const *out);

} // namespace TextBlock
