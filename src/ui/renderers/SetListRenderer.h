#pragma once

#include "ui/renderers/ListItemRenderer.h"

#include <optional>

class TeskSet;

// The tile of one set: its logo, name and symbol, with a release strip for a set that is yet
// to come out.
class SetListRenderer : public ListItemRenderer
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString logoCacheDirectory READ logoCacheDirectory NOTIFY picturesChanged)
    Q_PROPERTY(bool hasSet READ hasSet NOTIFY contentChanged)
    Q_PROPERTY(QString labelText READ labelText NOTIFY contentChanged)
    Q_PROPERTY(QString labelFace READ labelFace NOTIFY contentChanged)
    Q_PROPERTY(QString logoSource READ logoSource NOTIFY contentChanged)
    Q_PROPERTY(QString symbolSource READ symbolSource NOTIFY contentChanged)
    Q_PROPERTY(bool releaseShown READ releaseShown NOTIFY contentChanged)
    Q_PROPERTY(QString releaseText READ releaseText NOTIFY contentChanged)

public:
    explicit SetListRenderer(QQuickItem *parent = nullptr);

    // Where downloaded logos and symbols are saved.
    QString logoCacheDirectory() const;

    // The tile's item as a set, or null.
    TeskSet *teskSet() const;

    // Month/day/full year in local time, without leading zeros ("3/7/2031").
    static QString monthDayYear(double unixSeconds);
    // "<releases> M/D/YYYY" for a set released later than now, else none.
    static std::optional<QString> releaseStripText(double dateReleased, double now, const QString &releases);

    bool hasSet() const { return m_hasSet; }
    QString labelText() const { return m_labelText; }
    QString labelFace() const { return m_labelFace; }
    QString logoSource() const { return m_logoSource; }
    QString symbolSource() const { return m_symbolSource; }
    bool releaseShown() const { return m_releaseShown; }
    QString releaseText() const { return m_releaseText; }

signals:
    void contentChanged();

protected:
    void componentComplete() override;
    void renderData() override;

private:
    bool m_hasSet = false;
    QString m_labelText;
    QString m_labelFace;
    QString m_logoSource;
    QString m_symbolSource;
    bool m_releaseShown = false;
    QString m_releaseText;
};
