/*
 * Holds an answer either as its AMF tree or as a QVariant and converts the tree at most once.
 * Lookups go to the tree until toVariant has run and to the cached Qt form afterwards.
 */
#include "network/AnswerValue.h"

AnswerValue::AnswerValue(const QVariant &value)
    : m_variant(value)
{
}

AnswerValue::AnswerValue(const AmfValue &tree)
    : m_tree(tree)
    , m_converted(false)
{
}

AnswerValue &AnswerValue::operator=(const QVariant &value)
{
    // Dropping the tree keeps tree() and isValid() from describing the replaced value.
    m_tree.reset();
    m_variant = value;
    m_converted = true;
    return *this;
}

const QVariant &AnswerValue::toVariant() const
{
    // The flag is false only when a tree was given, so m_tree can be dereferenced here. The cache
    // is written from a const method, so threads sharing one object need their own locking.
    if (!m_converted) {
        m_variant = m_tree->toVariant();
        m_converted = true;
    }
    return m_variant;
}

bool AnswerValue::isValid() const
{
    // Only an undefined tree gives an invalid QVariant.
    return m_tree ? !m_tree->isUndefined() : m_variant.isValid();
}

QVariant AnswerValue::value(const QString &key) const
{
    if (m_tree && !m_converted)
        return m_tree->value(key).toVariant();
    return toVariant().toMap().value(key);
}

bool AnswerValue::contains(const QString &key) const
{
    if (m_tree && !m_converted)
        return m_tree->contains(key);
    return toVariant().toMap().contains(key);
}

AnswerValue AnswerValue::member(const QString &key) const
{
    if (m_tree && !m_converted)
        return AnswerValue(m_tree->value(key));
    return AnswerValue(toVariant().toMap().value(key));
}
