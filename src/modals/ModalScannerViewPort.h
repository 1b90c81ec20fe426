#pragma once

#include "modals/TeskModal.h"
#include "platform/QRScannerService.h"

#include <QColor>
#include <QPointer>
#include <QTimer>
#include <QVideoSink>

#include "objects/QRStore.h"

class SoundPlayer;

// The QR scanner: the camera's picture inside a square, every read added to the code store,
// the square's colour, a sound and a line of text telling at once whether the code was new;
// reads are paused for 1200 ms after each one. Made once by the code list and reused.
class ModalScannerViewPort : public TeskModal
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString titleText READ titleText NOTIFY textsChanged)
    Q_PROPERTY(QString instructionsText READ instructionsText NOTIFY textsChanged)
    Q_PROPERTY(QString doneText READ doneText NOTIFY textsChanged)
    Q_PROPERTY(QString titleFace READ titleFace NOTIFY textsChanged)
    Q_PROPERTY(QColor boxColor READ boxColor NOTIFY feedbackChanged)
    Q_PROPERTY(QString codeText READ codeText NOTIFY feedbackChanged)
    Q_PROPERTY(QColor codeColor READ codeColor NOTIFY feedbackChanged)
    Q_PROPERTY(bool previewShown READ previewShown NOTIFY previewShownChanged)
    // The square the picture lies in, and the sink of the picture shown in it, from the view.
    Q_PROPERTY(QQuickItem *scannerBox READ scannerBox WRITE setScannerBox NOTIFY scannerBoxChanged)
    Q_PROPERTY(QObject *previewSink READ previewSinkObject WRITE setPreviewSink NOTIFY previewSinkChanged)

public:
    static constexpr uint COLOR_WAITING = 0x00B5FF;
    static constexpr uint COLOR_NEW_BOX = 0x70C951;
    static constexpr uint COLOR_NEW_TEXT = 0x7ED321;
    static constexpr uint COLOR_DUPLICATE = 0xFB493B;
    static constexpr int PAUSE_MS = 1200;
    static constexpr int START_DELAY_MS = 100;
    static inline const QString SOUND_SCAN = QStringLiteral("audio/scan-beep.mp3");
    static inline const QString SOUND_DUPE = QStringLiteral("audio/scan-dupe.mp3");

    explicit ModalScannerViewPort(QQuickItem *parent = nullptr);
    ~ModalScannerViewPort() override;

    static ModalScannerViewPort *create(QQuickItem *parent = nullptr);

    // The platform's scanner and sounds, and the application's code store, unless given.
    void setScanner(QRScannerService *scanner) { m_scanner = scanner; }
    void setSoundPlayer(SoundPlayer *player) { m_sounds = player; }
    void setStore(QRStore *store) { m_store = store; }

    // The side of the square: round(stage width × 0.5) + 10.
    static qreal boxSide(qreal stageWidth);
    // The camera's frame: the square's corner on the stage plus 5 each way, 10 smaller.
    static QRect viewportFor(QPointF boxTopLeftOnStage, qreal side);

    QString titleText() const { return m_titleText; }
    QString instructionsText() const { return m_instructionsText; }
    QString doneText() const { return m_doneText; }
    QString titleFace() const { return m_titleFace; }
    QColor boxColor() const { return QColor::fromRgb(m_boxColor); }
    QString codeText() const { return m_codeText; }
    QColor codeColor() const { return m_codeColor; }
    bool previewShown() const { return m_previewShown; }
    QQuickItem *scannerBox() const { return m_scannerBox; }
    void setScannerBox(QQuickItem *box);
    QVideoSink *previewSink() const { return m_previewSink; }
    QObject *previewSinkObject() const { return m_previewSink; }
    // A QVideoSink; anything else shows no picture.
    void setPreviewSink(QObject *sink);

    bool isScanningAllowed() const { return scanningAllowed; }
    bool isPausing() const { return delayTimer.isActive(); }
    QRect viewport() const { return viewportOptions; }

    void closeModal(bool tween = true, bool forceClose = false) override;

signals:
    void textsChanged();
    void feedbackChanged();
    void previewShownChanged();
    void scannerBoxChanged();
    void previewSinkChanged();

protected:
    void initialize() override;
    void onAddedToStage() override;
    void onRemovedFromStage() override;
    void onLanguageChanged() override;
    void updatePolish() override;

    void startScanner();
    void resumeScanning();
    void onScan(const QString &text);
    void onScannerPermissionsChange(CameraAuthorisation status);
    void onScannerClosed();

    ScannerOptions scannerOptions;
    CameraOptions cameraOptions;
    QRect viewportOptions;
    bool scanningAllowed = false;
    QTimer delayTimer;
    bool modalClosing = false;
    int soundScan = -1;
    int soundDupe = -1;

private:
    QRScannerService *scanner() const;
    bool supported() const;
    void readTexts();
    void showUnable();
    void setFeedback(uint box, const QString &text, const QColor &textColor);
    void updatePreviewShown();
    // The camera's frame from where the square stands on the stage once everything above it
    // is laid out.
    QRect measureViewport();
    // Any move of the square or of what holds it measures the frame again.
    void followScannerBox();

    QPointer<QRScannerService> m_scanner;
    SoundPlayer *m_sounds = nullptr;
    QPointer<QRStore> m_store;
    QPointer<QQuickItem> m_scannerBox;
    QPointer<QVideoSink> m_previewSink;
    QTimer m_startDelay;
    QList<QMetaObject::Connection> m_boxWatch;
    bool m_onStage = false;
    bool m_previewShown = false;
    QString m_titleText;
    QString m_instructionsText;
    QString m_doneText;
    QString m_titleFace;
    uint m_boxColor = COLOR_WAITING;
    QString m_codeText = QStringLiteral(".");
    QColor m_codeColor = Qt::white;
};
