#pragma once

#include "modals/TeskModal.h"

// The collection settings: up to three switches kept in the native defaults (list sets without
// owned cards, count variants, count secret rares). Every change of a switch, tapped or set at a
// showing, is written and saved at once. Its owner makes it once and reuses it.
class ModalCollectionSettings : public TeskModal
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool showSetsGroup READ showSetsGroup NOTIFY showSetsGroupChanged)
    Q_PROPERTY(bool showUncollected READ showUncollected WRITE setShowUncollected NOTIFY switchesChanged)
    Q_PROPERTY(bool includeVariants READ includeVariants WRITE setIncludeVariants NOTIFY switchesChanged)
    Q_PROPERTY(bool includeSecrets READ includeSecrets WRITE setIncludeSecrets NOTIFY switchesChanged)
    Q_PROPERTY(QString titleText READ titleText NOTIFY textsChanged)
    Q_PROPERTY(QString setsLabel READ setsLabel NOTIFY textsChanged)
    Q_PROPERTY(QString variantsLabel READ variantsLabel NOTIFY textsChanged)
    Q_PROPERTY(QString secretsLabel READ secretsLabel NOTIFY textsChanged)
    Q_PROPERTY(QString doneText READ doneText NOTIFY textsChanged)

public:
    static inline const QString SHOW_UNCOLLECTED = QStringLiteral("collection_show_uncollected");
    static inline const QString SHOW_VARIANTS = QStringLiteral("collection_include_variants");
    static inline const QString SHOW_SECRETS = QStringLiteral("collection_include_secrets");

    explicit ModalCollectionSettings(QQuickItem *parent = nullptr);

    // The dialog from its view; without the sets group the first switch is left out.
    static ModalCollectionSettings *create(bool showSetsGroup = true, QQuickItem *parent = nullptr);

    bool showSetsGroup() const { return _showSetsGroup; }
    bool showUncollected() const { return m_showUncollected; }
    void setShowUncollected(bool on);
    bool includeVariants() const { return m_includeVariants; }
    void setIncludeVariants(bool on);
    bool includeSecrets() const { return m_includeSecrets; }
    void setIncludeSecrets(bool on);

    QString titleText() const;
    QString setsLabel() const;
    QString variantsLabel() const;
    QString secretsLabel() const;
    QString doneText() const;

    Q_INVOKABLE void onTapDone();

signals:
    void showSetsGroupChanged();
    void switchesChanged();
    void textsChanged();

protected:
    void onAddedToStage() override;
    void onLanguageChanged() override;

private:
    void write(bool &field, const QString &key, bool on);

    bool _showSetsGroup = true;
    bool m_showUncollected = false;
    bool m_includeVariants = false;
    bool m_includeSecrets = false;
};
