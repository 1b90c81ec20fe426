#pragma once

#include "network/amf/AmfValue.h"

#include <QString>
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

#include <optional>

// A value of a remote call's outcome: the AMF tree it arrived as, or Qt values given to it. Its
// Qt form is made the first time it is asked for, so that a large answer read from its tree (a
// set answer into records) is never turned into Qt values at all. Every reading gives what the
// same reading of the Qt form gives.
class AnswerValue
{
public:
    AnswerValue() = default;
    AnswerValue(const QVariant &value);
    explicit AnswerValue(const AmfValue &tree);

    AnswerValue &operator=(const QVariant &value);

    // The Qt form (an invalid QVariant for an undefined tree).
    const QVariant &toVariant() const;
    operator const QVariant &() const { return toVariant(); }
    bool isValid() const;
    QVariantMap toMap() const { return toVariant().toMap(); }
    QVariantList toList() const { return toVariant().toList(); }
    QString toString() const { return toVariant().toString(); }

    // A member of a map, without making the Qt form of the others: what toMap().value(key) gives.
    QVariant value(const QString &key) const;
    // What toMap().contains(key) gives.
    bool contains(const QString &key) const;
    // The member as an answer value of its own (a part of the tree when held as one).
    AnswerValue member(const QString &key) const;

    // The tree when the value is held as one, else null.
    const AmfValue *tree() const { return m_tree ? &*m_tree : nullptr; }

private:
    std::optional<AmfValue> m_tree;
    mutable QVariant m_variant;
    mutable bool m_converted = true;
};
