/*
 * Judges what a window shows in two ways: by walking the item tree for readable texts, and by
 * sampling a grabbed image for its colours. Texts come in tree order, a parent before its
 * children.
 */
#include "PictureChecks.h"

#include <QHash>
#include <QQuickItem>
#include <QQuickWindow>

namespace pictures {

namespace {

bool seen(QQuickItem *item)
{
    if (!item->isVisible() || item->width() <= 0 || item->height() <= 0)
        return false;
    // Visibility already takes hidden ancestors into account, but opacity is each item's own, so
    // the chain is walked.
    for (QQuickItem *up = item; up; up = up->parentItem()) {
        if (up->opacity() <= 0)
            return false;
    }
    const QQuickWindow *window = item->window();
    if (!window)
        return false;
    const QRectF onScreen = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
    return onScreen.intersects(QRectF(0, 0, window->width(), window->height()));
}

void collect(QQuickItem *item, QStringList *texts)
{
    if (!item->isVisible())
        return;
    // Compared by class name, as these Qt classes have no public header. An item that fails seen()
    // still has its children searched.
    if ((item->inherits("QQuickText") || item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"))
        && seen(item)) {
        const QString text = item->property("text").toString();
        if (!text.isEmpty())
            texts->append(text);
    }
    for (QQuickItem *child : item->childItems())
        collect(child, texts);
}

} // namespace

QStringList shownTexts(QQuickItem *root)
{
    QStringList texts;
    if (root)
        collect(root, &texts);
    return texts;
}

QStringList missingTexts(QQuickItem *root, const QStringList &wanted)
{
    const QStringList shown = shownTexts(root);
    QStringList missing;
    for (const QString &text : wanted) {
        const bool found = std::any_of(shown.begin(), shown.end(), [&](const QString &s) { return s.contains(text); });
        if (!found)
            missing << text;
    }
    return missing;
}

bool hasContent(const QImage &shot)
{
    if (shot.isNull())
        return false;
    QHash<QRgb, int> counts;
    int samples = 0;
    for (int y = 0; y < shot.height(); y += 8) {
        for (int x = 0; x < shot.width(); x += 8) {
            ++counts[shot.pixel(x, y)];
            ++samples;
        }
    }
    int commonest = 0;
    for (const int n : std::as_const(counts))
        commonest = std::max(commonest, n);
    // A 540×960 picture gives 68 × 120 = 8160 samples and a limit of 7915, so at least 246 samples
    // must differ from the commonest colour.
    return commonest < samples * 97 / 100;
}

} // namespace pictures
