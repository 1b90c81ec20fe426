/*
 * Lists the codes of a store and offers to delete, copy, mail or sell them, with a button that
 * selects all or none. Store events lead to renderList, which refills the model and watches the
 * listed codes; a change in one of them restarts a short timer that ends in onSelectionChanged,
 * where the select label is worked out. Delete, copy and mail work on selectedTexts, a snapshot of
 * the selected codes' text. Hiding saves the scroll position and empties the model, and showing
 * fills it again before asking for that position.
 */
#include "screens/ScreenQRCodes.h"

#include "core/AppConfig.h"
#include "core/BaseApplication.h"
#include "core/ViewFactory.h"
#include "modals/ModalScannerViewPort.h"
#include "objects/QRCode.h"
#include "objects/QRStore.h"
#include "platform/MailComposer.h"
#include "platform/PlatformServices.h"
#include "resources/TeskFont.h"
#include "screens/MailDraftNotice.h"
#include "ui/TeskMenuBar.h"
#include "ui/base/AppContext.h"
#include "utils/LocaleLang.h"
#include "utils/Utils.h"

#include <QClipboard>
#include <QGuiApplication>

ScreenQRCodes::ScreenQRCodes(QQuickItem *parent)
    : TeskScreenWithMenu(parent)
{
    // A new start replaces the pending one, so ticking 50 codes in a row updates the label once,
    // LABEL_DELAY_MS after the last tick.
    m_labelTimer.setSingleShot(true);
    m_labelTimer.setInterval(LABEL_DELAY_MS);
    connect(&m_labelTimer, &QTimer::timeout, this, &ScreenQRCodes::onSelectionChanged);
    m_selectLabel = LocaleLang::localize(QStringLiteral("qrcodes.select_all"));
    m_selectFace = TeskFont::PrimaryFont();
}

ScreenQRCodes::~ScreenQRCodes()
{
    if (m_store)
        m_store->removeEventListeners(this);
}

ScreenQRCodes *ScreenQRCodes::create(QRStore *store, QQuickItem *parent)
{
    auto *screen = createView<ScreenQRCodes>(QStringLiteral("ScreenQRCodesView"), parent);
    if (!screen)
        return nullptr;
    screen->setStore(store);
    screen->modalScanner = ModalScannerViewPort::create(screen);
    if (screen->modalScanner) {
        screen->modalScanner->setStore(store);
        // It lives in the pop-up layer while shown, and with the screen otherwise.
        screen->modalScanner->setParentItem(nullptr);
    }
    return screen;
}

void ScreenQRCodes::setStore(QRStore *store)
{
    // Setting the same store again must not add a second pair of listeners or lose the saved
    // scroll position.
    if (m_store == store)
        return;
    if (m_store)
        m_store->removeEventListeners(this);
    m_store = store;
    if (m_store) {
        m_store->addEventListener(QRStore::EVENT_CODES_CHANGED, this, [this](const Event &) { onCodesUpdated(); });
        m_store->addEventListener(QRStore::EVENT_CODES_LOADED, this, [this](const Event &) { onCodesUpdated(); });
    }
    onCodesUpdated();
}

QString ScreenQRCodes::clipboardText(const QStringList &codes)
{
    // The last code gets a line break too: A and B give "A\nB\n", and an empty list gives an empty
    // text.
    QString text;
    for (const QString &code : codes)
        text += code + QLatin1Char('\n');
    return text;
}

QString ScreenQRCodes::mailBody(const QStringList &codes, const QString &platformName)
{
    // The empty strings become blank lines around the codes, so two codes make six lines. Unlike
    // clipboardText, the join leaves no line break at the end.
    QStringList lines{QStringLiteral("Enter the following codes into the QUELM Application to redeem:"), QString()};
    lines += codes;
    lines << QString() << QStringLiteral("Scanned using the Mirabind app for ") + platformName;
    return lines.join(QLatin1Char('\n'));
}

QString ScreenQRCodes::selectLabelKey(int selected, int rows)
{
    // With 3 of 5 rows selected the label offers to select all, with 5 of 5 to select none. The
    // rows > 0 test matters for an empty list, where 0 >= 0 would otherwise offer to select none.
    return rows > 0 && selected >= rows ? QStringLiteral("qrcodes.select_none") : QStringLiteral("qrcodes.select_all");
}

// The order must match the cases in onTapAction, which receives the position of the tapped icon.
QStringList ScreenQRCodes::actionIcons() const
{
    return {QStringLiteral("icon-trash-color"), QStringLiteral("icon-copy"), QStringLiteral("icon-email-color"),
            QStringLiteral("icon-sell-color")};
}

void ScreenQRCodes::setListPosition(qreal position)
{
    if (qFuzzyCompare(m_listPosition + 1, position + 1))
        return;
    m_listPosition = position;
    emit listPositionChanged();
}

QString ScreenQRCodes::menuBarTitle() const
{
    return LocaleLang::localize(QStringLiteral("peekmenu.quelm_codes"));
}

QString ScreenQRCodes::menuBarRightButton() const
{
    return TeskMenuBar::MENU_BUTTON_CAMERA;
}

void ScreenQRCodes::initialize()
{
    TeskScreenWithMenu::initialize();
    if (menuBar)
        menuBar->events()->addEventListener(TeskMenuBar::TAPPED_CAMERA, this, [this](const Event &) { showScanner(); });
    // Until this is set, onCodesUpdated skips rendering, so a store handed over earlier is first
    // drawn by the call below.
    m_built = true;
    renderList();
}

void ScreenQRCodes::renderList()
{
    // Any tick of a listed code moves the select label too.
    m_codeWatch = std::make_unique<QObject>();
    // The connections below use m_codeWatch as their context. Replacing that object has just ended
    // the previous ones, so repeated renderings don't pile up connections and codes no longer
    // listed stop moving the label.
    const QList<QRCode *> codes = m_store ? m_store->qrCodes() : QList<QRCode *>();
    for (QRCode *code : codes)
        connect(code, &QRCode::changed, m_codeWatch.get(), [this] { m_labelTimer.start(); });
    m_model.setRecords(codes);
    m_labelTimer.start();
}

void ScreenQRCodes::onScreenShown()
{
    TeskScreenWithMenu::onScreenShown();
    renderList();
    // NaN means there is no position to restore, which keeps it apart from 0, the top. The request
    // follows renderList because hiding had emptied the model.
    if (!std::isnan(scrollPosition))
        emit positionRequested(scrollPosition, false);
    scrollPosition = std::nan("");
}

void ScreenQRCodes::onScreenHidden()
{
    TeskScreenWithMenu::onScreenHidden();
    // Saved before the model is cleared, as an emptied list can move the view and so change
    // m_listPosition.
    scrollPosition = m_listPosition;
    m_codeWatch.reset();
    m_model.clear();
}

void ScreenQRCodes::onCodesUpdated()
{
    // A saved position belongs to the former list, so it is dropped once the codes change.
    scrollPosition = std::nan("");
    if (m_built)
        renderList();
}

void ScreenQRCodes::onTapHeader()
{
    emit positionRequested(0, true);
}

void ScreenQRCodes::onLanguageChanged()
{
    TeskScreenWithMenu::onLanguageChanged();
    onSelectionChanged();
}

void ScreenQRCodes::onSelectionChanged()
{
    const int selected = m_store ? int(m_store->selectedCodes().size()) : 0;
    m_selectFace = TeskFont::PrimaryFont();
    m_selectLabel = LocaleLang::localize(selectLabelKey(selected, m_model.count()));
    emit selectLabelChanged();
}

void ScreenQRCodes::onTapSelect()
{
    if (!m_store)
        return;
    // A partial selection is completed first: 3 of 5 selects all five, and the next tap, at 5 of
    // 5, clears them. This agrees with the label from selectLabelKey.
    const bool all = m_store->selectedCodes().size() < m_model.count();
    for (QRCode *code : m_store->qrCodes())
        code->setSelected(all);
    m_labelTimer.start();
}

void ScreenQRCodes::onTapAction(int index)
{
    switch (index) {
    case 0:
        onTapTrash();
        break;
    case 1:
        onTapCopy();
        break;
    case 2:
        onTapEmail();
        break;
    case 3:
        onTapSell();
        break;
    default:
        break;
    }
}

QStringList ScreenQRCodes::selectedTexts() const
{
    // Without a store the list stays empty, so delete, copy and mail end in their notice that
    // nothing is selected.
    QStringList texts;
    if (m_store) {
        for (QRCode *code : m_store->selectedCodes())
            texts << code->code();
    }
    return texts;
}

void ScreenQRCodes::onTapTrash()
{
    const QStringList taken = selectedTexts();
    if (!application)
        return;
    if (taken.isEmpty()) {
        application->showAlert(LocaleLang::localize(QStringLiteral("qrcodes.delete_none")));
        return;
    }
    const QString cancel = LocaleLang::localize(QStringLiteral("misc.cancel"));
    // The callback holds the texts taken at the tap and a guarded store pointer, not this.
    // Selection changes made while the question is open don't alter what is deleted, and a store
    // that is gone by then is left alone.
    const QPointer<QRStore> store = m_store;
    application->showAlertWithTitle(LocaleLang::localize(QStringLiteral("qrcodes.delete_title")),
                                    LocaleLang::localize(QStringLiteral("qrcodes.confirm_delete")),
                                    {LocaleLang::localize(QStringLiteral("misc.delete")), cancel},
                                    [store, taken, cancel](const QString &label) {
                                        if (label == cancel || !store)
                                            return;
                                        for (const QString &code : taken)
                                            store->removeCode(code);
                                    });
}

void ScreenQRCodes::onTapCopy()
{
    const QStringList codes = selectedTexts();
    if (!application)
        return;
    if (codes.isEmpty()) {
        application->showAlert(NONE_SELECTED);
        return;
    }
    QGuiApplication::clipboard()->setText(clipboardText(codes));
    application->showToast(COPIED);
}

void ScreenQRCodes::onTapEmail()
{
    const QStringList codes = selectedTexts();
    if (!application)
        return;
    if (codes.isEmpty()) {
        application->showAlert(LocaleLang::localize(QStringLiteral("qrcodes.email_none")));
        return;
    }
    // A composer set in m_composer takes precedence over the platform's.
    MailComposer &composer = m_composer ? *m_composer : PlatformServices::mailComposer();
    // The tests run left to right, so compose is reached after both checks pass. Failure at any of
    // the three steps leads to the same alert below.
    const bool sent = composer.isSupported() && composer.canSendMail()
        && composer.compose({QString(), MAIL_SUBJECT, mailBody(codes, BaseApplication::platformName)});
    if (sent) {
        MailDraftNotice::showFor(composer, application);
        return;
    }
    QString message = LocaleLang::localize(QStringLiteral("qrcodes.no_client"));
    if (BaseApplication::platformName == QLatin1String("iOS"))
        message += QLatin1Char('\n') + IOS_MAIL_HINT;
    application->showAlert(message);
}

void ScreenQRCodes::onTapSell()
{
    // No selection is needed here: the codes are not passed on, and agreeing just opens the
    // configured page, whose address is read at that moment.
    if (!application)
        return;
    const QString cancel = LocaleLang::localize(QStringLiteral("misc.cancel"));
    application->showAlertWithTitle(LocaleLang::localize(QStringLiteral("qrcodes.sell_title")),
                                    LocaleLang::localize(QStringLiteral("qrcodes.sell_desc")),
                                    {LocaleLang::localize(QStringLiteral("qrcodes.sell_codes")), cancel},
                                    [cancel](const QString &label) {
                                        if (label != cancel)
                                            Utils::openUrl(AppConfig::instance().value(SELL_LINK_SETTING).toString());
                                    });
}

void ScreenQRCodes::showScanner()
{
    // The scanner is null when its creation failed in create; the camera button then does nothing.
    if (application && modalScanner)
        application->showModal(modalScanner);
}
