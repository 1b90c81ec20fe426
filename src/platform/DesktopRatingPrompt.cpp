/*
 * Counts launches and records when a rating prompt falls due, with the state kept in a JSON file.
 * The constructor loads that file; countLaunch() updates the state, asks RatingConditions whether
 * a prompt is due and stores everything again. A due prompt is noted in m_requests and logged
 * rather than shown.
 */
#include "platform/DesktopRatingPrompt.h"

#include "core/StorageFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

// Without a clock the system time in whole seconds is used; a given clock must count in the same
// unit to fit the stored times.
DesktopRatingPrompt::DesktopRatingPrompt(const QString &storageDir, Clock clock)
    : m_path(QDir(storageDir).filePath(QStringLiteral("RatingPrompt.json")))
    , m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentSecsSinceEpoch(); }))
{
    load();
}

void DesktopRatingPrompt::load()
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Broken JSON or missing keys read as 0, false or an empty list, so a damaged file starts the
    // count afresh.
    const QJsonObject o = QJsonDocument::fromJson(file.readAll()).object();
    m_state.launches = o.value(QStringLiteral("launches")).toInt();
    m_state.firstLaunch = qint64(o.value(QStringLiteral("first_launch")).toDouble());
    m_state.lastPrompt = qint64(o.value(QStringLiteral("last_prompt")).toDouble());
    m_state.finished = o.value(QStringLiteral("finished")).toBool();
    for (const QJsonValue &v : o.value(QStringLiteral("prompt_requests")).toArray())
        m_requests.append(qint64(v.toDouble()));
}

void DesktopRatingPrompt::store() const
{
    QJsonArray requests;
    for (qint64 t : m_requests)
        requests.append(double(t));
    const QJsonObject o{
        {QStringLiteral("launches"), m_state.launches},
        {QStringLiteral("first_launch"), double(m_state.firstLaunch)},
        {QStringLiteral("last_prompt"), double(m_state.lastPrompt)},
        {QStringLiteral("finished"), m_state.finished},
        {QStringLiteral("prompt_requests"), requests},
    };
    QSaveFile file(m_path);
    if (StorageFiles::openForWriting(file)) {
        file.write(QJsonDocument(o).toJson(QJsonDocument::Compact));
        if (file.commit())
            return;
    }
    qWarning("DesktopRatingPrompt: cannot save %s: %s", qPrintable(m_path), qPrintable(file.errorString()));
}

void DesktopRatingPrompt::countLaunch()
{
    const qint64 now = m_clock();
    // Tested before the increment, so only the first launch sets this time.
    if (m_state.launches == 0)
        m_state.firstLaunch = now;
    ++m_state.launches;
    // The check sees the count with this launch included and the previous prompt's time, which is
    // overwritten only afterwards.
    if (RatingConditions::isDue(m_state, m_configuration, now)) {
        m_state.lastPrompt = now;
        m_requests.append(now);
        qInfo("DesktopRatingPrompt: the rating prompt would show now (launch %d)", m_state.launches);
    }
    // Needed on every launch, because the count changed even when no prompt is due.
    store();
}
