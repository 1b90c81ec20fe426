/*
 * Ties the platform's scanner service to the dialog's time on the stage: showing it starts the
 * camera or asks for access, and closing it stops the scan. Each accepted read shuts the
 * scanningAllowed gate, goes to the code store, sets the feedback and starts delayTimer, whose
 * timeout opens the gate again. The camera's frame lives in viewportOptions, measured at a start
 * and again from updatePolish when the square or one of its holders moves. The service's signals
 * may come at any moment, so their handlers check m_onStage before they act.
 */
#include "modals/ModalScannerViewPort.h"

#include "core/BaseApplication.h"
#include "core/ViewFactory.h"
#include "objects/QRStore.h"
#include "platform/PlatformServices.h"
#include "platform/SoundPlayer.h"
#include "resources/TeskFont.h"
#include "ui/base/AppContext.h"
#include "utils/LocaleLang.h"

#include <QVideoSink>

#include <cmath>

ModalScannerViewPort::ModalScannerViewPort(QQuickItem *parent)
    : TeskModal(parent)
{
    // A coarse timer may end the pause up to 5% early.
    delayTimer.setTimerType(Qt::PreciseTimer);
    delayTimer.setSingleShot(true);
    delayTimer.setInterval(PAUSE_MS);
    m_startDelay.setTimerType(Qt::PreciseTimer);
    m_startDelay.setSingleShot(true);
    m_startDelay.setInterval(START_DELAY_MS);
    connect(&m_startDelay, &QTimer::timeout, this, &ModalScannerViewPort::startScanner);
    readTexts();
}

ModalScannerViewPort::~ModalScannerViewPort()
{
    // The dialog doesn't own the scanner, so deleting the dialog while it is shown has to end the
    // scan explicitly.
    if (m_onStage && supported() && scanner()->isScanning())
        scanner()->stopScan();
}

ModalScannerViewPort *ModalScannerViewPort::create(QQuickItem *parent)
{
    return createView<ModalScannerViewPort>(QStringLiteral("ModalScannerViewPortView"), parent);
}

qreal ModalScannerViewPort::boxSide(qreal stageWidth)
{
    // Halves round up: a stage 375 wide gives 187.5, so 188, and a side of 198.
    return std::floor(stageWidth * 0.5 + 0.5) + 10;
}

QRect ModalScannerViewPort::viewportFor(QPointF boxTopLeftOnStage, qreal side)
{
    // Rounds halves upwards below zero too, so -2.5 becomes -2 where std::round gives -3. A corner
    // at (88.5, 120) with side 198 gives x 94, y 125 and a frame of 188 by 188.
    const auto round = [](qreal v) { return int(std::floor(v + 0.5)); };
    return {round(boxTopLeftOnStage.x() + 5), round(boxTopLeftOnStage.y() + 5), round(side - 10), round(side - 10)};
}

QRScannerService *ModalScannerViewPort::scanner() const
{
    // Looked up anew at each call, but the signals are connected in initialize, so another scanner
    // has to be set before that runs.
    return m_scanner ? m_scanner.data() : &PlatformServices::qrScanner();
}

bool ModalScannerViewPort::supported() const
{
    return scanner()->isSupported();
}

void ModalScannerViewPort::setScannerBox(QQuickItem *box)
{
    if (m_scannerBox == box)
        return;
    // Off the stage only the pointer is kept; onAddedToStage sets up the watch for it.
    m_scannerBox = box;
    if (m_onStage)
        followScannerBox();
    emit scannerBoxChanged();
}

void ModalScannerViewPort::setPreviewSink(QObject *object)
{
    auto *sink = qobject_cast<QVideoSink *>(object);
    if (m_previewSink == sink)
        return;
    // The scanner gets the sink as an argument of startScan, so a changed one takes effect at the
    // next start.
    m_previewSink = sink;
    emit previewSinkChanged();
}

void ModalScannerViewPort::readTexts()
{
    m_titleFace = TeskFont::PrimaryFont();
    m_titleText = LocaleLang::localize(QStringLiteral("qrcodes.code_scanner")).toUpper();
    m_doneText = LocaleLang::localize(QStringLiteral("qrcodes.done")).toUpper();
    m_instructionsText = LocaleLang::localize(QStringLiteral("qrcodes.instructions"));
    emit textsChanged();
}

void ModalScannerViewPort::initialize()
{
    TeskModal::initialize();
    readTexts();
    // Without a scanner nothing is connected or loaded; onAddedToStage then tells the user and
    // closes.
    if (!supported())
        return;
    QRScannerService *service = scanner();
    connect(&delayTimer, &QTimer::timeout, this, &ModalScannerViewPort::resumeScanning);
    connect(service, &QRScannerService::codeFound, this, &ModalScannerViewPort::onScan);
    connect(service, &QRScannerService::authorisationChanged, this, &ModalScannerViewPort::onScannerPermissionsChange);
    connect(service, &QRScannerService::scanCancelled, this, &ModalScannerViewPort::onScannerClosed);
    // The sound numbers belong to the player that loaded them, so the same player has to be in
    // place when onScan plays them.
    SoundPlayer &sounds = m_sounds ? *m_sounds : PlatformServices::soundPlayer();
    soundScan = sounds.load(SOUND_SCAN);
    soundDupe = sounds.load(SOUND_DUPE);
}

void ModalScannerViewPort::onAddedToStage()
{
    TeskModal::onAddedToStage();
    // Set before the calls below, because followScannerBox and startScanner do nothing while this
    // is false.
    m_onStage = true;
    followScannerBox();
    modalClosing = false;
    setFeedback(COLOR_WAITING, QStringLiteral("."), Qt::white);
    if (!supported()) {
        // The alert may be answered after the dialog is gone, hence the guarded pointer instead of
        // a bare this.
        const QPointer<ModalScannerViewPort> self(this);
        if (application)
            application->showAlertWithTitle(LocaleLang::localize(QStringLiteral("qrcodes.scanner_unavail_title")),
                                            LocaleLang::localize(QStringLiteral("qrcodes.scanner_unavail_desc")),
                                            {QStringLiteral("OK")}, [self](const QString &) {
                                                if (self)
                                                    self->closeModal();
                                            });
        return;
    }
    switch (scanner()->authorisationStatus()) {
    case CameraAuthorisation::Authorised:
        startScanner();
        break;
    case CameraAuthorisation::NotDetermined:
    case CameraAuthorisation::ShouldExplain:
        // The answer comes through authorisationChanged, and onScannerPermissionsChange then
        // starts the camera or closes.
        scanner()->requestAccess();
        break;
    default:
        showUnable();
        closeModal();
        break;
    }
}

void ModalScannerViewPort::onRemovedFromStage()
{
    // Cleared first, so that followScannerBox only drops its connections and the preview counts as
    // hidden.
    m_onStage = false;
    followScannerBox();
    updatePreviewShown();
    TeskModal::onRemovedFromStage();
}

void ModalScannerViewPort::showUnable()
{
    if (application)
        application->showAlertWithTitle(LocaleLang::localize(QStringLiteral("qrcodes.scanner_unable")),
                                        LocaleLang::localize(QStringLiteral("qrcodes.scanner_unable_desc")));
}

void ModalScannerViewPort::onScannerPermissionsChange(CameraAuthorisation status)
{
    // The camera runs only while the dialog is shown.
    if (!m_onStage || modalClosing)
        return;
    if (status == CameraAuthorisation::Authorised) {
        // A second grant within the 100 ms restarts the timer instead of starting twice; closing
        // the dialog stops it.
        m_startDelay.start();
        return;
    }
    showUnable();
    closeModal();
}

void ModalScannerViewPort::startScanner()
{
    if (!m_onStage || !supported() || scanner()->isScanning())
        return;
    viewportOptions = measureViewport();
    // Opened before startScan, so a code reported during that call is already accepted.
    scanningAllowed = true;
    scanner()->startScan(scannerOptions, cameraOptions, viewportOptions, m_previewSink);
    updatePreviewShown();
}

QRect ModalScannerViewPort::measureViewport()
{
    if (!m_scannerBox)
        return viewportFor({}, boxSide(BaseApplication::stageWidth));
    // The dialog is placed by the pop-up layer only after its content has been laid out, which
    // happens at the next frame: lay out the square's holders now, innermost first.
    for (QQuickItem *holder = m_scannerBox->parentItem(); holder; holder = holder->parentItem()) {
        // The base version is called directly: ensurePolished would enter this class's
        // updatePolish, which calls measureViewport again.
        if (holder == this)
            TeskModal::updatePolish();
        else
            holder->ensurePolished();
    }
    return viewportFor(m_scannerBox->mapToScene({0, 0}), m_scannerBox->width());
}

void ModalScannerViewPort::followScannerBox()
{
    // Old connections go first; otherwise each showing would add another set, and holders of an
    // earlier square would still trigger measuring.
    for (const QMetaObject::Connection &connection : std::as_const(m_boxWatch))
        disconnect(connection);
    m_boxWatch.clear();
    if (!m_onStage || !m_scannerBox)
        return;
    // A holder's move shifts the square on the stage without changing the square's own x or y, so
    // the whole parent chain is watched. polish only schedules the work, which lets several moves
    // before a frame end in one measurement.
    for (QQuickItem *item = m_scannerBox; item; item = item->parentItem()) {
        m_boxWatch << connect(item, &QQuickItem::xChanged, this, &QQuickItem::polish);
        m_boxWatch << connect(item, &QQuickItem::yChanged, this, &QQuickItem::polish);
    }
    m_boxWatch << connect(m_scannerBox, &QQuickItem::widthChanged, this, &QQuickItem::polish);
}

void ModalScannerViewPort::updatePolish()
{
    TeskModal::updatePolish();
    // Kept up to date from the first start on, so a restart after a pause uses it too.
    if (!m_onStage || !viewportOptions.isValid())
        return;
    const QRect moved = measureViewport();
    // Polishing also happens for other reasons, so the scanner is told only when the frame really
    // differs.
    if (moved == viewportOptions)
        return;
    viewportOptions = moved;
    if (supported() && scanner()->isScanning())
        scanner()->moveViewport(viewportOptions);
}

void ModalScannerViewPort::onScan(const QString &text)
{
    // During the pause every read is dropped, a different code included; the camera itself keeps
    // running.
    if (!scanningAllowed || modalClosing || !m_onStage)
        return;
    delayTimer.stop();
    scanningAllowed = false;
    // A given store wins over the application's. With neither, the code isn't added and the
    // duplicate feedback is shown.
    QRStore *store = m_store ? m_store.data() : application ? application->qrStore() : nullptr;
    const bool added = store && store->addCode(text);
    SoundPlayer &sounds = m_sounds ? *m_sounds : PlatformServices::soundPlayer();
    if (added) {
        sounds.play(soundScan);
        setFeedback(COLOR_NEW_BOX, text, QColor::fromRgb(COLOR_NEW_TEXT));
    } else {
        sounds.play(soundDupe);
        setFeedback(COLOR_DUPLICATE, LocaleLang::localize(QStringLiteral("qrcodes.duplicate")).toUpper(),
                    QColor::fromRgb(COLOR_DUPLICATE));
    }
    delayTimer.start();
}

void ModalScannerViewPort::resumeScanning()
{
    delayTimer.stop();
    if (modalClosing || !m_onStage)
        return;
    setFeedback(COLOR_WAITING, QString(), QColor::fromRgb(COLOR_DUPLICATE));
    scanningAllowed = true;
    // If the scan ended during the pause it is started again, with the frame updatePolish has kept
    // current.
    if (supported() && !scanner()->isScanning())
        scanner()->startScan(scannerOptions, cameraOptions, viewportOptions, m_previewSink);
    updatePreviewShown();
}

void ModalScannerViewPort::onScannerClosed()
{
    delayTimer.stop();
    if (!m_onStage)
        return;
    modalClosing = true;
    closeModal();
}

void ModalScannerViewPort::closeModal(bool tween, bool forceClose)
{
    if (supported() && scanner()->isScanning())
        scanner()->stopScan();
    delayTimer.stop();
    m_startDelay.stop();
    // A code that arrives after the stop is never taken.
    scanningAllowed = false;
    // Stays true while the base class closes, so a permission answer arriving meanwhile can't
    // raise an alert or close a second time.
    modalClosing = true;
    // Closing may delete the dialog, so members are touched afterwards only if it still exists.
    const QPointer<ModalScannerViewPort> self(this);
    TeskModal::closeModal(tween, forceClose);
    if (!self)
        return;
    modalClosing = false;
    updatePreviewShown();
}

void ModalScannerViewPort::onLanguageChanged()
{
    TeskModal::onLanguageChanged();
    readTexts();
}

void ModalScannerViewPort::setFeedback(uint box, const QString &text, const QColor &textColor)
{
    m_boxColor = box;
    m_codeText = text;
    m_codeColor = textColor;
    emit feedbackChanged();
}

void ModalScannerViewPort::updatePreviewShown()
{
    // Derived from the scanner's real state and not from what was asked of it, so this has to be
    // called after each start or stop.
    const bool shown = m_onStage && supported() && scanner()->isScanning();
    if (shown == m_previewShown)
        return;
    m_previewShown = shown;
    emit previewShownChanged();
}
