/*
 * Reads call arguments by position and strict type, without letting QVariant convert between them:
 * the text "5" is not a number here and 1 is not a boolean. Each getter returns false for an index
 * past the end or a wrong type and then leaves *out untouched, so a caller may preset a default.
 * Whole numbers pass through toInteger(), which number() and integerList() share. Indexes must not
 * be negative, as only the upper end is checked.
 */
#include "GatewayCall.h"

#include <cmath>

bool Arguments::string(qsizetype i, QString *out) const
{
    if (i >= m_values.size() || m_values[i].typeId() != QMetaType::QString)
        return false;
    *out = m_values[i].toString();
    return true;
}

bool Arguments::toInteger(const QVariant &value, qint64 *out)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        *out = value.toLongLong();
        return true;
    // Accepts 2.0 as 2 and refuses 2.5, infinity and NaN.
    case QMetaType::Double: {
        const double d = value.toDouble();
        // 2^53: beyond it a double no longer holds every whole number
        if (!std::isfinite(d) || d != std::floor(d) || std::fabs(d) > 9007199254740992.0)
            return false;
        *out = qint64(d);
        return true;
    }
    default:
        return false;
    }
}

bool Arguments::integer(qsizetype i, qint64 *out) const
{
    return i < m_values.size() && toInteger(m_values[i], out);
}

bool Arguments::number(qsizetype i, double *out) const
{
    if (i >= m_values.size())
        return false;
    qint64 whole = 0;
    // Integers are tried first, so 3 and 3.0 both give 3.0; only fractions and very large doubles
    // reach the check below.
    if (toInteger(m_values[i], &whole)) {
        *out = double(whole);
        return true;
    }
    if (m_values[i].typeId() != QMetaType::Double || !std::isfinite(m_values[i].toDouble()))
        return false;
    *out = m_values[i].toDouble();
    return true;
}

bool Arguments::boolean(qsizetype i, bool *out) const
{
    if (i >= m_values.size() || m_values[i].typeId() != QMetaType::Bool)
        return false;
    *out = m_values[i].toBool();
    return true;
}

bool Arguments::bytes(qsizetype i, QByteArray *out) const
{
    if (i >= m_values.size() || m_values[i].typeId() != QMetaType::QByteArray)
        return false;
    *out = m_values[i].toByteArray();
    return true;
}

bool Arguments::map(qsizetype i, QVariantMap *out) const
{
    if (i >= m_values.size() || m_values[i].typeId() != QMetaType::QVariantMap)
        return false;
    *out = m_values[i].toMap();
    return true;
}

bool Arguments::integerList(qsizetype i, QList<qint64> *out) const
{
    if (i >= m_values.size() || m_values[i].typeId() != QMetaType::QVariantList)
        return false;
    const QVariantList list = m_values[i].toList();
    // Collected apart from *out, so that [1, 2, "x"] fails without handing over the first two. An
    // empty list succeeds.
    QList<qint64> ids;
    ids.reserve(list.size());
    for (const QVariant &v : list) {
        qint64 id = 0;
        if (!toInteger(v, &id))
            return false;
        ids.append(id);
    }
    *out = ids;
    return true;
}
