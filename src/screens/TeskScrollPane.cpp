/*
 * Constructs a plain item; scrolling is left to whoever handles scrollRequested.
 */
#include "screens/TeskScrollPane.h"

TeskScrollPane::TeskScrollPane(QQuickItem *parent)
    : QQuickItem(parent)
{
}
