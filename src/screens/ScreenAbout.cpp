#include "screens/ScreenAbout.h"

#include "core/AppConfig.h"
#include "core/BaseApplication.h"
#include "core/ViewFactory.h"
#include "platform/MailComposer.h"
#include "platform/PlatformServices.h"
#include "resources/TeskFont.h"
#include "screens/MailDraftNotice.h"
#include "ui/base/AppContext.h"
#include "utils/LocaleLang.h"
#include "utils/Utils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QTimer>
#include <QUrl>

Q_LOGGING_CATEGORY(lcAbout, "mirabind.about", QtInfoMsg)

namespace {
QString setting(const char *key)
{
    return AppConfig::instance().value(QString::fromLatin1(key)).toString();
}
} // namespace

ScreenAbout::ScreenAbout(QQuickItem *parent)
    : TeskScreenWithMenu(parent)
{
    // The entries point at this object's own members, so the lists are usable just as long as the
    // screen itself. The two fixed English titles serve as their own keys.
    m_titles = {{&m_aboutTitle, QStringLiteral("about.about_title")},
                {&m_privacyTitle, PRIVACY_TERMS},
                {&m_contactTitle, QStringLiteral("about.contact_title")},
                {&m_debugTitle, DEBUG}};
    m_descriptions = {{&m_aboutMain, QStringLiteral("about.about_main")},
                      {&m_contactDesc, QStringLiteral("about.contact_desc")},
                      {&m_copyright, QStringLiteral("about.copyright")}};
}

ScreenAbout *ScreenAbout::create(QQuickItem *parent)
{
    return createView<ScreenAbout>(QStringLiteral("ScreenAboutView"), parent);
}

QString ScreenAbout::mailBody(const QString &platformName, const QString &version)
{
    return QStringLiteral("\n\n\n\nPlatform: ") + platformName + QStringLiteral("\nVersion: ") + version;
}

QStringList ScreenAbout::traceLogPlaces(const QString &documentsDir)
{
    const QDir documents(documentsDir);
    return {QDir::toNativeSeparators(documents.filePath(QStringLiteral("Logs/tracelog.txt"))),
            QDir::toNativeSeparators(documents.filePath(QStringLiteral("tracelog.txt")))};
}

QString ScreenAbout::contactAddress()
{
    return setting("contact_email");
}

QString ScreenAbout::menuBarTitle() const
{
    return LocaleLang::localize(QStringLiteral("peekmenu.about")).toUpper();
}

void ScreenAbout::initialize()
{
    TeskScreenWithMenu::initialize();
    m_built = true;
    applyTexts();
}

void ScreenAbout::onLanguageChanged()
{
    TeskScreenWithMenu::onLanguageChanged();
    // A language change that comes before initialize() is skipped here, because initialize()
    // applies the texts itself.
    if (m_built)
        applyTexts();
}

void ScreenAbout::applyTexts()
{
    // Titles fall back to their key, so the fixed English ones show as written.
    for (const Registered &title : std::as_const(m_titles))
        title.text->set(LocaleLang::localize(title.key, title.key), TeskFont::PrimaryFont());
    for (const Registered &description : std::as_const(m_descriptions))
        description.text->set(LocaleLang::localize(description.key), TeskFont::PrimaryFontLight());
    // This line joins a localised word with the version number, so it can't sit in the tables of
    // plain keys.
    m_versionLine.set(LocaleLang::localize(QStringLiteral("about.version")) + QLatin1Char(' ') + BaseApplication::APPVERSION,
                      TeskFont::PrimaryFontLight());
}

// Counts taps that follow each other within 500 ms, as each one restarts the timer that clears the
// count. Taps at 0, 300 and 700 ms reach 3, since the gaps are 300 and 400; a pause of 600 ms
// before the third would have cleared the count, leaving it at 1.
void ScreenAbout::onTapCopyright()
{
    ++m_tapCount;
    if (!m_tapTimer) {
        m_tapTimer = new QTimer(this);
        m_tapTimer->setSingleShot(true);
        m_tapTimer->setTimerType(Qt::PreciseTimer);
        m_tapTimer->setInterval(500);
        connect(m_tapTimer, &QTimer::timeout, this, [this] { m_tapCount = 0; });
    }
    m_tapTimer->stop();
    // From the third tap on the timer stays stopped, so the count is kept. The third tap moves the
    // group from Hidden to BeforeIcons, the fourth to AfterIcons, and further taps find the slot
    // unchanged and emit nothing.
    if (m_tapCount >= 3) {
        // Placed two items before the column's end: before the icons while it is not counted
        // yet, after them once it counts itself.
        const DebugSlot slot = m_debugSlot == DebugSlot::Hidden ? DebugSlot::BeforeIcons : DebugSlot::AfterIcons;
        if (slot != m_debugSlot) {
            m_debugSlot = slot;
            emit debugSlotChanged();
        }
        return;
    }
    m_tapTimer->start();
}

void ScreenAbout::onTapPrivacy()
{
    Utils::openUrl(setting("privacy_url"));
}

void ScreenAbout::onTapTerms()
{
    Utils::openUrl(setting("terms_url"));
}

void ScreenAbout::onTapContact(Contact contact)
{
    switch (contact) {
    case Contact::Email: {
        const QString version = BaseApplication::APPVERSION;
        Mail mail;
        mail.to = contactAddress();
        mail.subject = QStringLiteral("Mirabind Contact [") + version + QLatin1Char(']');
        mail.body = mailBody(BaseApplication::platformName, version);
        // The link is the fallback when there is no composer or composing fails, and it carries
        // the address alone, without subject or body. Percent-encoding turns a plus sign into %2B
        // but leaves the @ readable.
        if (!canComposeMail() || !composeMail(mail))
            Utils::openUrl(QStringLiteral("mailto:") + QString::fromLatin1(QUrl::toPercentEncoding(contactAddress(), "@")));
        return;
    }
    case Contact::Facebook:
        Utils::openUrl(setting("facebook_url"));
        return;
    case Contact::Twitter:
        Utils::openUrl(setting("twitter_url"));
        return;
    case Contact::Messenger:
        Utils::openUrl(setting("messenger_url"));
        return;
    }
}

void ScreenAbout::onTapSendDebugLog()
{
    const QStringList places = traceLogPlaces(AppConfig::instance().documentsDir());
    QString found;
    // The first place that holds a regular file wins; a directory of that name doesn't count.
    for (const QString &place : places) {
        if (QFileInfo(place).isFile()) {
            found = place;
            break;
        }
    }
    if (found.isEmpty()) {
        if (application)
            application->showAlertWithTitle(QStringLiteral("File Doesn't Exist"), QStringLiteral("Checked: ") + places.last());
        return;
    }
    // Without a usable composer, or when composeMail() returns false, control falls through to the
    // alert at the end. There is no link fallback here, as the log has to travel as an attachment.
    if (canComposeMail()) {
        Mail mail;
        mail.to = contactAddress();
        mail.subject = QStringLiteral("Mirabind Debug Log");
        mail.body = mailBody(BaseApplication::platformName, BaseApplication::APPVERSION);
        mail.attachmentPath = found;
        mail.attachmentName = QStringLiteral("mirabind.log.txt");
        mail.attachmentType = QStringLiteral("text/plain");
        if (composeMail(mail))
            return;
    }
    if (application)
        application->showAlertWithTitle(QStringLiteral("Can't email file"), QStringLiteral("Mail client not found"));
}

bool ScreenAbout::canComposeMail() const
{
    const MailComposer &composer = PlatformServices::mailComposer();
    return composer.isSupported() && composer.canSendMail();
}

bool ScreenAbout::composeMail(const Mail &mail)
{
    MailMessage message{mail.to, mail.subject, mail.body, mail.cc, mail.bcc};
    // The whole file is read into memory before the composer is called, so an unreadable
    // attachment returns false with no mail started.
    if (!mail.attachmentPath.isEmpty()) {
        QFile file(mail.attachmentPath);
        if (!file.open(QIODevice::ReadOnly)) {
            qCInfo(lcAbout, "cannot read the attachment %s", qPrintable(mail.attachmentPath));
            return false;
        }
        message.attachments << MailAttachment{mail.attachmentName, mail.attachmentType, file.readAll()};
    }
    MailComposer &composer = PlatformServices::mailComposer();
    if (!composer.compose(message))
        return false;
    // A draft that no program opened still counts as composed. Returning true keeps the callers
    // from starting their own fallback on top of this notice.
    MailDraftNotice::showFor(composer, application);
    return true;
}
