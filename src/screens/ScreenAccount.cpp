/*
 * Shows the signed-in user's record and runs the actions on it: changing email and password,
 * signing out, linking an Apple account, choosing an avatar and opening the deletion dialog.
 * onScreenShown() sends a visitor who isn't logged in home, otherwise it subscribes to the record
 * and renders it; onScreenHidden() ends those subscriptions. Server calls go through
 * callAMFMethod() and their handlers update the record or the view. An avatar passes from the
 * permission check to the picker, the loader and finally the cropper, each step started by a
 * signal or callback of the one before.
 */
#include "screens/ScreenAccount.h"

#include "core/ActivationTracker.h"
#include "core/BaseApplication.h"
#include "core/TraceLog.h"
#include "core/ViewFactory.h"
#include "modals/ModalAvatarEditor.h"
#include "modals/ModalDeleteAccount.h"
#include "modals/ModalLogin.h"
#include "objects/TeskUser.h"
#include "platform/AppleSignInService.h"
#include "platform/PlatformServices.h"
#include "resources/TeskFont.h"
#include "ui/TeskMenuBar.h"
#include "ui/base/AppContext.h"
#include "utils/LocaleLang.h"
#include "utils/TimeUtils.h"

#include <QQuickWindow>

#include <cmath>

namespace {
using Kind = LocalizedTextSet::Kind;
// These are getter names, not face names, so the face behind them is looked up anew for the
// current language.
const QString kPrimary = QStringLiteral("PrimaryFont");
const QString kLight = QStringLiteral("PrimaryFontLight");
} // namespace

ScreenAccount::ScreenAccount(QQuickItem *parent)
    : TeskScreenWithMenu(parent)
    , m_texts(this, localizationRegistry)
{
    // Where the sign-in buttons show depends on the platform the context tells.
    const auto offerApple = [this] {
        // With no application yet, the platform counts as not iOS. The constructor runs this once
        // for a first value, and each context change runs it again.
        m_appleOffered = PlatformServices::appleSignIn().offered(application && application->isiOS());
        emit appleOfferedChanged();
    };
    offerApple();
    connect(this, &TeskScreen::contextChanged, this, offerApple);
    // Not registered: it keeps the language the screen was made in.
    m_deleteButtonText = LocaleLang::localize(QStringLiteral("account.delete_account")).toUpper();
    m_texts.add(Kind::Button, QStringLiteral("account.title_info"), kLight, kPrimary);
    m_texts.add(Kind::Input, QStringLiteral("account.change_email"));
    m_texts.add(Kind::Input, QStringLiteral("account.new_password"));
    m_texts.add(Kind::Input, QStringLiteral("account.confirm_password"));
    m_texts.add(Kind::Button, QStringLiteral("account.update_info"), kPrimary);
    m_texts.add(Kind::Text, QStringLiteral("account.title_link_accounts"), kPrimary);
    m_texts.add(Kind::Text, QStringLiteral("account.title_link_accounts_desc"), kLight);
    m_texts.add(Kind::Button, QStringLiteral("account.apple_link_confirm_title"), kPrimary);
    m_texts.add(Kind::Text, QStringLiteral("account.delete_account"), kPrimary);
    m_texts.add(Kind::Text, QStringLiteral("account.delete_account_prompt"), kLight);
}

ScreenAccount::~ScreenAccount()
{
    // Three groups of connections end separately: those of a shown screen, those of a photo pick
    // and the single one waiting for a permission answer. Deleting the modal is harmless when none
    // exists, as deleting null does nothing.
    stopListeners();
    stopPickListeners();
    disconnect(m_authorisationConnection);
    delete avyModal.data();
}

ScreenAccount *ScreenAccount::create(QQuickItem *parent)
{
    return createView<ScreenAccount>(QStringLiteral("ScreenAccountView"), parent);
}

QString ScreenAccount::subtitleFor(const QString &collectingSince, double dateRegistered)
{
    // A date that is NaN or infinite gives an empty month, which leaves the label with a trailing
    // space. A date in March 2015 with the label "Collecting since" gives "Collecting since March
    // 2015".
    const QString month = std::isfinite(dateRegistered) ? TimeUtils::dateToString(dateRegistered, QStringLiteral("MMMM yyyy"))
                                                        : QString();
    return collectingSince + QLatin1Char(' ') + month;
}

// Yields the password argument for the update call. Two empty fields give false, meaning no new
// password, and are valid; "abc" with an empty confirmation differs, so valid becomes false and
// the result is an invalid variant. The valid pointer is written at once and must not be null.
QVariant ScreenAccount::passwordArgument(const QString &password, const QString &confirm, bool *valid)
{
    *valid = true;
    if (password.isEmpty() && confirm.isEmpty())
        return QVariant(false);
    if (password != confirm) {
        *valid = false;
        return {};
    }
    return password;
}

ModalAvatarEditor *ScreenAccount::avatarEditor() const
{
    return avyModal;
}

QString ScreenAccount::usernameFace() const
{
    return TeskFont::PrimaryFont();
}

QString ScreenAccount::subtitleFace() const
{
    return TeskFont::PrimaryFontLight();
}

void ScreenAccount::setEmail(const QString &value)
{
    if (m_email == value)
        return;
    m_email = value;
    emit fieldsChanged();
}

void ScreenAccount::setPassword(const QString &value)
{
    // Runs before the comparison, so the trace log is told the value even when the field doesn't
    // change, and also when onTapUpdate() empties it.
    TraceLog::holdSecret(QStringLiteral("account password"), value);
    if (m_password == value)
        return;
    m_password = value;
    emit fieldsChanged();
}

void ScreenAccount::setPasswordConfirm(const QString &value)
{
    TraceLog::holdSecret(QStringLiteral("account confirm"), value);
    if (m_passwordConfirm == value)
        return;
    m_passwordConfirm = value;
    emit fieldsChanged();
}

QString ScreenAccount::menuBarTitle() const
{
    return LocaleLang::localize(QStringLiteral("account.my_account"), QStringLiteral("MY ACCOUNT"));
}

void ScreenAccount::initialize()
{
    TeskScreenWithMenu::initialize();
    // The bar is looked at only after the base class has initialised, and a screen without one
    // simply gets no sign-out listener.
    if (menuBar)
        menuBar->events()->addEventListener(TeskMenuBar::TAPPED_LOGOUT, this, [this](const Event &) { onTapSignOut(); });
}

void ScreenAccount::onLanguageChanged()
{
    TeskScreenWithMenu::onLanguageChanged();
    // The face getters work out their answer on each read, so views need this signal to read them
    // again.
    emit facesChanged();
}

void ScreenAccount::goHome()
{
    // Shown from a show hook or from the record's announcements: the navigator moves on its
    // next turn, once, however often this is asked for meanwhile.
    if (m_homeQueued)
        return;
    // The flag is cleared before the check inside the queued call, so a later request can queue
    // again even if this one did nothing. The screen may have been hidden in between, in which
    // case home is not forced on the user.
    m_homeQueued = true;
    QMetaObject::invokeMethod(this, [this] {
        m_homeQueued = false;
        if (application && isShown)
            application->showHome();
    }, Qt::QueuedConnection);
}

void ScreenAccount::onScreenShown()
{
    TeskScreenWithMenu::onScreenShown();
    TeskUser *user = this->user();
    // Leaving here comes before any listener is attached, so a visitor who isn't logged in sets up
    // nothing that would need undoing.
    if (!user || !user->loggedIn()) {
        goHome();
        return;
    }
    // This object only serves as the context of the record listener. stopListeners() destroys it
    // when the screen hides, so record updates are followed only while the screen shows.
    m_shownContext = std::make_unique<QObject>();
    user->addEventListener(TeskUser::EVENT_USER_DATA_UPDATED, m_shownContext.get(), [this](const Event &) { renderUser(); });
    renderUser();
    onToggleChange(0);
    // The service is shared by the whole application, so its answers are taken only while this
    // screen is up. The connections are kept in a list for stopListeners() to undo.
    if (m_appleOffered) {
        AppleSignInService &apple = PlatformServices::appleSignIn();
        m_appleConnections << connect(&apple, &AppleSignInService::authorized, this, &ScreenAccount::onAppleAuth)
                           << connect(&apple, &AppleSignInService::failed, this, &ScreenAccount::onAppleError);
    }
}

void ScreenAccount::onScreenHidden()
{
    TeskScreenWithMenu::onScreenHidden();
    stopListeners();
    // Clearing the pointer makes the next pick create a fresh editor instead of reusing a disposed
    // one.
    if (avyModal) {
        avyModal->dispose();
        avyModal = nullptr;
    }
}

void ScreenAccount::stopListeners()
{
    m_shownContext.reset();
    for (const QMetaObject::Connection &c : std::as_const(m_appleConnections))
        disconnect(c);
    m_appleConnections.clear();
}

void ScreenAccount::renderUser()
{
    TeskUser *user = this->user();
    // The record can lose its user while the screen is shown, since this also runs on each record
    // update; the old contents then stay untouched until home appears.
    if (!user || !user->loggedIn()) {
        goHome();
        return;
    }
    m_avatarUrl = user->avatar_url;
    m_usernameText = user->username;
    // The field takes the record's email on each render, replacing whatever it held.
    setEmail(user->email);
    m_subtitleText = subtitleFor(LocaleLang::localize(QStringLiteral("account.collecting_since")), user->date_registered);
    m_appleLinked = !user->appleid.isEmpty();
    emit renderedChanged();
}

void ScreenAccount::onToggleChange(int index)
{
    // Section 0 is the only one accepted: an index of 1 or -1 changes nothing, and choosing 0
    // again emits no signal.
    if (index != 0 || m_selectedSection == index)
        return;
    m_selectedSection = index;
    emit selectedSectionChanged();
}

void ScreenAccount::onTapSignOut()
{
    if (!application)
        return;
    const QString signOut = LocaleLang::localize(QStringLiteral("account.sign_out"));
    // The alert reports the label that was tapped, so the callback compares with the very string
    // shown here. Localising again inside it could miss the match after a language change.
    const QString cancel = LocaleLang::localize(QStringLiteral("misc.cancel"));
    const QPointer<ScreenAccount> self(this);
    application->showAlertWithTitle(signOut + QLatin1Char('?'), LocaleLang::localize(QStringLiteral("account.logout_prompt")),
                                    {signOut, cancel}, [self, cancel](const QString &label) {
                                        // The alert can outlive the screen, hence the guarded
                                        // pointer. Any label other than the cancel one counts as a
                                        // confirmation.
                                        if (!self || label == cancel || !self->application)
                                            return;
                                        self->application->setShowLoading(true);
                                        // Whatever the answer, the user is signed out here.
                                        self->callAMFMethod(QStringLiteral("TeskUser.logout"), {},
                                                            [self](const AMFLoaderEventPtr &) { self->onSignedOut(); });
                                    });
}

void ScreenAccount::onSignedOut()
{
    // The record is emptied before home is shown, so that home finds nobody signed in.
    if (user())
        user()->clearUserData();
    if (application)
        application->showHome();
}

void ScreenAccount::onTapUpdate()
{
    if (!application)
        return;
    // Both checks run before the loading sign and the server call, so bad input ends in an alert
    // and keeps the typed fields.
    if (!ModalLogin::isValidEmail(m_email)) {
        application->showAlert(LocaleLang::localize(QStringLiteral("account.invalid_email")));
        return;
    }
    bool valid = false;
    const QVariant newPassword = passwordArgument(m_password, m_passwordConfirm, &valid);
    if (!valid) {
        application->showAlert(LocaleLang::localize(QStringLiteral("account.invalid_password")));
        return;
    }
    application->setShowLoading(true);
    callAMFMethod(QStringLiteral("TeskUser.updateProfile"), {m_email, newPassword},
                  {.succeeded = [this](const AMFLoaderEventPtr &e) { onUserUpdated(e); }});
    // The argument was copied out above, so emptying the fields doesn't alter the request. They
    // are emptied without waiting for the answer, so after a failed update the password has to be
    // typed again.
    setPassword({});
    setPasswordConfirm({});
}

void ScreenAccount::onUserUpdated(const AMFLoaderEventPtr &e)
{
    if (!application)
        return;
    // The event's own message comes first; when it is empty, the "message" entry of the answer is
    // used, which is empty too if the answer is not a map.
    const QString message = e->message.isEmpty() ? e->params.toMap().value(QStringLiteral("message")).toString() : e->message;
    application->showAlertWithTitle(LocaleLang::localize(QStringLiteral("misc.success")), message);
    renderUser();
}

void ScreenAccount::onTapApple()
{
    if (!application || !user())
        return;
    if (!user()->appleid.isEmpty()) {
        application->showAlert(LocaleLang::localize(QStringLiteral("account.apple_already_linked")));
        return;
    }
    const QString cancel = LocaleLang::localize(QStringLiteral("misc.cancel"));
    application->showAlertWithTitle(LocaleLang::localize(QStringLiteral("account.apple_link_confirm_title")) + QLatin1Char('?'),
                                    LocaleLang::localize(QStringLiteral("account.apple_link_confirm_desc")),
                                    {LocaleLang::localize(QStringLiteral("account.link_account")), cancel},
                                    [cancel](const QString &label) {
                                        // Only starts the sign-in. The outcome arrives through the
                                        // two service signals connected in onScreenShown(), which
                                        // lead to onAppleAuth() or onAppleError().
                                        if (label != cancel)
                                            PlatformServices::appleSignIn().start({QStringLiteral("email")});
                                    });
}

void ScreenAccount::onAppleError(const QString &errorText)
{
    if (application)
        application->showAlertWithTitle(LocaleLang::localize(QStringLiteral("account.error_connecting")), errorText);
}

void ScreenAccount::onAppleAuth(const QString &authorizationCode)
{
    if (!application)
        return;
    application->setShowLoading(true);
    callAMFMethod(QStringLiteral("TeskUser.signInWithApple"), {authorizationCode, true},
                  {.succeeded = [this](const AMFLoaderEventPtr &e) { onAppleLinked(e); },
                   .finished = [this](const AMFLoaderEventPtr &) { renderUser(); }});
}

void ScreenAccount::onAppleLinked(const AMFLoaderEventPtr &e)
{
    if (application)
        application->showAlertWithTitle(LocaleLang::localize(QStringLiteral("account.account_linked")),
                                        LocaleLang::localize(QStringLiteral("account.apple_linked")));
    const QString appleid = e->params.toMap().value(QStringLiteral("appleid")).toString();
    // An answer without an id leaves the record as it is. The linked state the view shows follows
    // at the next renderUser().
    if (!appleid.isEmpty() && user())
        user()->setAppleID(appleid);
}

void ScreenAccount::onTapAvatar()
{
    if (!application)
        return;
    PhotoLibraryService &photos = PlatformServices::photoLibrary();
    using A = PhotoLibraryService::Authorisation;
    if (!photos.isSupported()) {
        application->showAlertWithTitle(NO_PHOTOS_TITLE, NO_PHOTOS_TEXT);
        return;
    }
    switch (photos.authorisationStatus()) {
    case A::ShouldExplain:
    case A::NotDetermined:
        // A second tap before the user answers would otherwise leave two connections and open the
        // picker twice. The new one is made before the request, so an immediate answer is caught
        // too, and it ends itself after one signal.
        disconnect(m_authorisationConnection);
        m_authorisationConnection = connect(&photos, &PhotoLibraryService::authorisationChanged, this,
                                            &ScreenAccount::authorisationChangedHandler, Qt::SingleShotConnection);
        photos.requestAuthorisation();
        return;
    case A::Denied:
    // An unknown status is treated as a refusal here, whereas in authorisationChangedHandler() it
    // is ignored.
    case A::Unknown:
    case A::Restricted:
        showAccessDenied();
        return;
    case A::Authorised:
        showImagePicker();
        return;
    }
}

void ScreenAccount::showAccessDenied()
{
    if (!application)
        return;
    // The callback holds the application and not the screen, so the settings button still works
    // once the screen is gone.
    application->showAlertWithTitle(DENIED_TITLE, DENIED_TEXT, {QStringLiteral("OK"), OPEN_SETTINGS},
                                    [app = QPointer<AppContext>(application)](const QString &label) {
                                        if (label != OPEN_SETTINGS || !app)
                                            return;
                                        PhotoLibraryService &photos = PlatformServices::photoLibrary();
                                        if (photos.canOpenSettings())
                                            photos.openSettings();
                                        else
                                            app->showAlertWithTitle(OPEN_FAILED_TITLE, OPEN_FAILED_TEXT);
                                    });
}

void ScreenAccount::authorisationChangedHandler(PhotoLibraryService::Authorisation status)
{
    using A = PhotoLibraryService::Authorisation;
    switch (status) {
    // The explanation doesn't ask again by itself; the next tap on the avatar does, through
    // onTapAvatar().
    case A::ShouldExplain:
        if (application)
            application->showAlertWithTitle(EXPLAIN_TITLE, EXPLAIN_TEXT);
        return;
    case A::Authorised:
        showImagePicker();
        return;
    case A::Restricted:
    case A::Denied:
        showAccessDenied();
        return;
    default:
        return;
    }
}

void ScreenAccount::stopPickListeners()
{
    for (const QMetaObject::Connection &c : std::as_const(m_pickConnections))
        disconnect(c);
    m_pickConnections.clear();
}

void ScreenAccount::showImagePicker()
{
    PhotoLibraryService &photos = PlatformServices::photoLibrary();
    // A pick that was dismissed, or never answered, leaves nothing behind that could open the
    // editor a second time.
    stopPickListeners();
    // This connection must be the first in the list, because its handler ends it by position 0.
    // The other two stay on for the result of the load.
    m_pickConnections << connect(&photos, &PhotoLibraryService::selected, this, [this](const QList<PhotoAsset> &assets) {
        disconnect(m_pickConnections.value(0));
        // Only the first asset is used. An empty choice, or a first asset that is not an image,
        // ends the pick without an alert.
        if (assets.isEmpty() || !assets.first().isImage) {
            stopPickListeners();
            return;
        }
        // The size handed to the loader is the stage in whole units times the window's pixel
        // ratio: 400 by 800 at a ratio of 2 asks for 800 by 1600. Without a window it stays
        // unscaled.
        QSize display(int(BaseApplication::stageWidth), int(BaseApplication::stageHeight));
        if (window())
            display *= window()->effectiveDevicePixelRatio();
        PlatformServices::photoLibrary().load(assets.first(), display);
    });
    m_pickConnections << connect(&photos, &PhotoLibraryService::loadError, this, [this](const QString &message) {
        stopPickListeners();
        if (application)
            application->showAlertWithTitle(LocaleLang::localize(QStringLiteral("account.error_loading")), message);
    });
    m_pickConnections << connect(&photos, &PhotoLibraryService::loaded, this, [this](const QImage &image) {
        stopPickListeners();
        const QPointer<ScreenAccount> self(this);
        // The step may run later, when the application is active again, so it keeps its own copy
        // of the image and checks that the screen still exists.
        auto show = [self, image] {
            if (self)
                self->showAvatarCropper(image);
        };
        if (ActivationTracker *tracker = ActivationTracker::instance())
            tracker->runWhenActive(show);
        else
            show();
    });
    // Browsing starts last, with all three handlers in place, so no answer can come too early.
    photos.browse();
}

void ScreenAccount::showAvatarCropper(const QImage &image)
{
    // Loading may finish after the user has left the screen; the image is then dropped.
    if (!application || !isShown)
        return;
    // An editor that still exists is reused with the new image, and a failed creation ends the
    // step quietly.
    if (!avyModal)
        avyModal = ModalAvatarEditor::create();
    if (!avyModal)
        return;
    avyModal->setImage(image);
    application->showModal(avyModal);
}

void ScreenAccount::onTapDeleteAccount()
{
    // Nothing is deleted here; the modal takes over from this point, and if it can't be created
    // the tap has no effect.
    if (application)
        if (ModalDeleteAccount *modal = ModalDeleteAccount::create())
            application->showModal(modal);
}
