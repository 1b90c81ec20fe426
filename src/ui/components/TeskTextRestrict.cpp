/*
 * Filters text by a list of characters and ranges: filter() asks allows() about each character,
 * then cuts the result to length.
 */
#include "ui/components/TeskTextRestrict.h"

bool TeskTextRestrict::allows(const QString &restrict, QChar c)
{
    if (restrict.isEmpty())
        return true;
    // A lone "^" excludes nothing and so allows every character.
    bool exclude = restrict.startsWith(QLatin1Char('^'));
    bool inClass = false;
    for (qsizetype i = exclude ? 1 : 0; i < restrict.size(); ++i) {
        QChar first = restrict.at(i);
        if (first == QLatin1Char('\\') && i + 1 < restrict.size())
            first = restrict.at(++i);
        // In "a-z" this takes three characters as one range. A "-" at the end of the list, or one
        // after a backslash, stands for itself.
        if (i + 2 < restrict.size() && restrict.at(i + 1) == QLatin1Char('-')) {
            QChar last = restrict.at(i + 2);
            i += 2;
            if (last == QLatin1Char('\\') && i + 1 < restrict.size())
                last = restrict.at(++i);
            if (c >= first && c <= last)
                inClass = true;
        } else if (c == first) {
            inClass = true;
        }
    }
    return exclude ? !inClass : inClass;
}

QString TeskTextRestrict::filter(const QString &text, const QString &restrict, int maxChars)
{
    QString kept;
    kept.reserve(text.size());
    for (const QChar c : text) {
        if (allows(restrict, c))
            kept.append(c);
    }
    // Cut last, so dropped characters do not use up the limit.
    if (maxChars > 0 && kept.size() > maxChars)
        kept.truncate(maxChars);
    return kept;
}
