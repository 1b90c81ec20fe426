/*
 * Holds one text with its faces; both setters emit the single shared changed signal only when a
 * stored value differs, so repeating a write wakes no binding.
 */
#include "ui/base/LocalizedText.h"

LocalizedText::LocalizedText(QObject *parent)
    : QObject(parent)
{
}

void LocalizedText::setUpperCase(bool upperCase)
{
    if (m_upperCase == upperCase)
        return;
    m_upperCase = upperCase;
    emit changed();
}

void LocalizedText::set(const QString &text, const QString &face, const QString &faceSelected)
{
    if (m_text == text && m_face == face && m_faceSelected == faceSelected)
        return;
    m_text = text;
    m_face = face;
    m_faceSelected = faceSelected;
    emit changed();
}
