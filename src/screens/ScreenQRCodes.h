#pragma once

#include "screens/TeskScreenWithMenu.h"
#include "ui/renderers/RowListModel.h"

#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <cmath>

class MailComposer;
#include "modals/ModalScannerViewPort.h"
class QRCode;
#include "objects/QRStore.h"

// The scanned codes, newest first, each with its tick: select all or none, delete, copy to the
// clipboard, e-mail, or open the code-selling app; the header's camera opens the scanner.
class ScreenQRCodes : public TeskScreenWithMenu
{
    Q_OBJECT
    QML_ELEMENT
    Q_MOC_INCLUDE("modals/ModalScannerViewPort.h")
    Q_PROPERTY(RowListModel *listModel READ listModel CONSTANT)
    Q_PROPERTY(QString selectLabel READ selectLabel NOTIFY selectLabelChanged)
    Q_PROPERTY(QString selectFace READ selectFace NOTIFY selectLabelChanged)
    // The action bar's icons after the select button, in order: delete, copy, e-mail, sell.
    Q_PROPERTY(QStringList actionIcons READ actionIcons CONSTANT)
    // The list's current vertical position, kept up to date by the view.
    Q_PROPERTY(qreal listPosition READ listPosition WRITE setListPosition NOTIFY listPositionChanged)

public:
    static inline const QString NONE_SELECTED = QStringLiteral("You haven't selected any codes");
    static inline const QString COPIED = QStringLiteral("Codes copied to clipboard!");
    static inline const QString IOS_MAIL_HINT =
        QStringLiteral("On iOS, you must have an email account configured in Apple's default Mail app.");
    static inline const QString MAIL_SUBJECT = QStringLiteral("[Mirabind] QUELM Codes");
    // The setting that holds the link to the code-selling app's store page.
    static inline const QString SELL_LINK_SETTING = QStringLiteral("sell_codes_link");
    static constexpr int LABEL_DELAY_MS = 20;

    explicit ScreenQRCodes(QQuickItem *parent = nullptr);
    ~ScreenQRCodes() override;

    static ScreenQRCodes *create(QRStore *store, QQuickItem *parent = nullptr);

    void setStore(QRStore *store);
    QRStore *qrStore() const { return m_store; }
    // The platform's composer unless given.
    void setMailComposer(MailComposer *composer) { m_composer = composer; }
    ModalScannerViewPort *scanner() const { return modalScanner; }

    // The clipboard's text for these codes: each followed by a line break.
    static QString clipboardText(const QStringList &codes);
    static QString mailBody(const QStringList &codes, const QString &platformName);
    // The select button's key: all rows selected (and some rows) reads "deselect all".
    static QString selectLabelKey(int selected, int rows);

    RowListModel *listModel() { return &m_model; }
    QString selectLabel() const { return m_selectLabel; }
    QString selectFace() const { return m_selectFace; }
    QStringList actionIcons() const;
    qreal listPosition() const { return m_listPosition; }
    void setListPosition(qreal position);
    double rememberedPosition() const { return scrollPosition; }

    Q_INVOKABLE void onTapSelect();
    // The icon buttons by their place in actionIcons.
    Q_INVOKABLE void onTapAction(int index);
    Q_INVOKABLE void onTapTrash();
    Q_INVOKABLE void onTapCopy();
    Q_INVOKABLE void onTapEmail();
    Q_INVOKABLE void onTapSell();
    void showScanner();

signals:
    void selectLabelChanged();
    void listPositionChanged();
    void positionRequested(qreal position, bool animated);

protected:
    void initialize() override;
    void onScreenShown() override;
    void onScreenHidden() override;
    void onLanguageChanged() override;
    void onTapHeader() override;
    QString menuBarTitle() const override;
    QString menuBarRightButton() const override;
    uint backgroundColor() const override { return 0xF8F8F8; }

    void onCodesUpdated();
    void onSelectionChanged();

    double scrollPosition = std::nan("");
    QPointer<ModalScannerViewPort> modalScanner;

private:
    void renderList();
    QStringList selectedTexts() const;

    QPointer<QRStore> m_store;
    MailComposer *m_composer = nullptr;
    RowListModel m_model;
    QTimer m_labelTimer;
    std::unique_ptr<QObject> m_codeWatch;
    QString m_selectLabel;
    QString m_selectFace;
    qreal m_listPosition = 0;
    bool m_built = false;
};
