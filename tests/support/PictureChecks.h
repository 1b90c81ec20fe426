#pragma once

#include <QImage>
#include <QStringList>

class QQuickItem;

// What a picture of the window shows, so that a picture test also fails when it is wrong.
namespace pictures {

// The texts of the text items under the item that can be seen: visible, not fully transparent
// up the tree, and at least partly inside the window.
QStringList shownTexts(QQuickItem *root);
// The texts of the list that no seen text holds (a seen text may hold more around it).
QStringList missingTexts(QQuickItem *root, const QStringList &wanted);
// Not blank: no one colour covers nearly all of the picture.
bool hasContent(const QImage &shot);

} // namespace pictures
