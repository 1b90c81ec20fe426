#pragma once

#include "ui/base/LocalizationRegistry.h"
#include "ui/base/LocalizedText.h"

#include <QHash>
#include <QString>

// The localised texts of one screen or dialog by key: each made once, registered with the
// owner's registry and filled at once, so a view can bind to it before the first language change.
class LocalizedTextSet
{
public:
    enum class Kind { Text, Button, Input };

    LocalizedTextSet(QObject *owner, LocalizationRegistry &registry) : m_owner(owner), m_registry(registry) {}

    LocalizedText *add(Kind kind, const QString &key, const QString &font = {}, const QString &fontSelected = {});
    // Null for a key never added.
    LocalizedText *get(const QString &key) const { return m_texts.value(key); }

private:
    QObject *m_owner;
    LocalizationRegistry &m_registry;
    QHash<QString, LocalizedText *> m_texts;
};
