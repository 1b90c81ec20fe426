/*
 * Shows an average dollar value for one set, from a stored answer or a server call. Setting the
 * set loads the stored answer into m_priceData, and showing the dialog renders it once the
 * disclaimer has been accepted. When there is nothing to render the user is offered a refresh,
 * whose answer replaces m_priceData, is stored under the key setSet reads, and passes through the
 * same renderValues. The set therefore has to be given before the dialog is shown.
 */
#include "modals/ModalSetValuation.h"

#include "core/ViewFactory.h"
#include "network/Loose.h"
#include "objects/TeskCard.h"
#include "objects/TeskSet.h"
#include "objects/TeskUser.h"
#include "platform/NativeDefaults.h"
#include "platform/PlatformServices.h"
#include "ui/base/AppContext.h"
#include "utils/Numbers.h"
#include "utils/TimeUtils.h"
#include "utils/Utils.h"

#include <QDateTime>

#include <cmath>

namespace {
const QString kValuations = QStringLiteral("valuations");
// Kept with the stored answer, so a later opening tells when the figures were fetched.
const QString kFetchedAt = QStringLiteral("fetched_at");

bool signedIn(const TeskUser *user)
{
    return user && user->loggedIn();
}
} // namespace

QString ModalSetValuation::disclaimerText()
{
    return QStringLiteral("This tool is designed to give a high level view of the value of the non-variant cards in "
                          "your collection for a particular set.\n\nThese prices are based on data obtained via APIs "
                          "and other sources. This data is not guaranteed to be accurate and is to be used as a guide "
                          "only. Nothing herein constitutes an offer to purchase.");
}

ModalSetValuation::ModalSetValuation(QQuickItem *parent)
    : TeskModal(parent)
{
    m_averageText = QStringLiteral("$0");
    m_lastUpdated = QStringLiteral("N/A");
}

ModalSetValuation *ModalSetValuation::create(QQuickItem *parent)
{
    return createView<ModalSetValuation>(QStringLiteral("ModalSetValuationView"), parent);
}

TeskSet *ModalSetValuation::set() const
{
    return _set;
}

QString ModalSetValuation::storageKey(double setID, double userID)
{
    // Stored answers are found again only by this exact text, so changing its form loses them. Set
    // 12 and user 34 give "valuation_12_34".
    return QStringLiteral("valuation_") + Numbers::toText(setID) + QLatin1Char('_') + Numbers::toText(userID);
}

QVariantList ModalSetValuation::valuationArguments(TeskSet &set, bool signedIn)
{
    if (signedIn)
        return {set.id};
    QVariantList owned;
    for (TeskCard *card : set.cards()) {
        if (card && card->in_collection())
            owned << card->id;
    }
    // The owned ids travel as one nested argument: set 12 with cards 5 and 9 owned gives [12, [5,
    // 9]].
    return {set.id, QVariant(owned)};
}

// Rates are units per dollar. With 150 yen and 0.5 euro, sources of 3000 yen, 5 euro and 30
// dollars become 20, 10 and 30, a mean of 20. A source flagged as both yen and euro counts as yen.
double ModalSetValuation::averageValue(const QVariantList &valuations, double xrYen, double xrEuro)
{
    double sum = 0;
    int counted = 0;
    for (const QVariant &item : valuations) {
        const QVariantMap source = item.toMap();
        double amount = 0;
        if (Loose::truthy(source.value(QStringLiteral("is_yen")))) {
            // Written as a negation so that NaN, infinity and zero all fail. Skipping before the
            // counter keeps such a source from pulling the mean down.
            if (!(std::isfinite(xrYen) && xrYen != 0))
                continue;
            amount = Loose::toNumber(source.value(QStringLiteral("total_yen"))) / xrYen;
        } else if (Loose::truthy(source.value(QStringLiteral("is_euro")))) {
            if (!(std::isfinite(xrEuro) && xrEuro != 0))
                continue;
            amount = Loose::toNumber(source.value(QStringLiteral("total"))) / xrEuro;
        } else {
            amount = Loose::toNumber(source.value(QStringLiteral("total")));
        }
        if (!std::isfinite(amount))
            continue;
        sum += amount;
        ++counted;
    }
    // With no usable source this gives 0 instead of the NaN of 0 / 0.
    return counted > 0 ? sum / counted : 0;
}

QString ModalSetValuation::lastUpdatedTextFor(double timestamp)
{
    // The timestamp is in seconds, with any fraction kept down to whole milliseconds.
    const QDateTime time = QDateTime::fromMSecsSinceEpoch(qint64(std::floor(timestamp * 1000)));
    const QDate date = time.date();
    const int hour = time.time().hour();
    return QStringLiteral("%1/%2/%3 %4:%5%6")
        .arg(date.month())
        .arg(date.day())
        .arg(date.year())
        .arg(hour % 12 == 0 ? 12 : hour % 12)
        .arg(time.time().minute(), 2, 10, QLatin1Char('0'))
        .arg(hour < 12 ? QStringLiteral("am") : QStringLiteral("pm"));
}

void ModalSetValuation::setSet(TeskSet *set)
{
    // Clears first, so the previous set's figures never stand beside the new set. The new ones are
    // only loaded here; drawing them waits for the showing.
    clearRender();
    _set = set;
    m_priceData = QVariant();
    if (_set) {
        const double userID = user() ? user()->userid : std::nan("");
        const QVariant stored = PlatformServices::nativeDefaults().getObject(storageKey(_set->id, userID));
        // Anything but a map counts as nothing stored, which later leads renderValues to offer a
        // fetch.
        if (stored.typeId() == QMetaType::QVariantMap)
            m_priceData = stored;
    }
    emit setChanged();
}

void ModalSetValuation::clearRender()
{
    m_logoSource.clear();
    m_averageText = QStringLiteral("$0");
    m_lastUpdated = QStringLiteral("N/A");
    m_values.clear();
    emit renderedChanged();
}

void ModalSetValuation::onAddedToStage()
{
    TeskModal::onAddedToStage();
    m_logoSource = _set ? _set->logo_url : QString();
    emit renderedChanged();
    // Set only by accepting, so a user who cancels is asked again at the next showing, while one
    // who accepted isn't asked again by this dialog object.
    if (m_shownDisclaimer) {
        renderValues();
        return;
    }
    const QPointer<ModalSetValuation> self(this);
    if (application) {
        application->showAlertWithTitle(DISCLAIMER_TITLE, disclaimerText(), {UNDERSTAND, CANCEL},
                                        [self](const QString &label) {
                                            if (!self)
                                                return;
                                            if (label == CANCEL) {
                                                self->closeModal();
                                                return;
                                            }
                                            self->m_shownDisclaimer = true;
                                            self->renderValues();
                                        });
    }
}

void ModalSetValuation::onRemovedFromStage()
{
    TeskModal::onRemovedFromStage();
    m_logoSource.clear();
    emit renderedChanged();
}

void ModalSetValuation::renderValues()
{
    // An invalid m_priceData turns into an empty map here, so "never fetched" and "no valuations"
    // take the same path.
    const QVariantMap data = m_priceData.toMap();
    const QVariantList valuations = data.value(kValuations).toList();
    if (valuations.isEmpty()) {
        const QPointer<ModalSetValuation> self(this);
        if (application) {
            application->showAlertWithTitle(NO_DATA_TITLE, NO_STORED_DATA, {REFRESH, CANCEL},
                                            [self](const QString &label) {
                                                if (!self)
                                                    return;
                                                // Any label other than Cancel starts the fetch.
                                                if (label == CANCEL)
                                                    self->closeModal();
                                                else
                                                    self->onTapRefresh();
                                            });
        }
        return;
    }
    m_values.setItems(valuations);
    const double average = averageValue(valuations, Loose::toNumber(data.value(QStringLiteral("xr_yen"))),
                                        Loose::toNumber(data.value(QStringLiteral("xr_euro"))));
    m_averageText = Utils::formatCurrency(average, true);
    const QVariant fetched = data.value(kFetchedAt);
    // Data without a fetch time is shown with the present time.
    m_lastUpdated = lastUpdatedTextFor(fetched.isValid() ? Loose::toNumber(fetched) : TimeUtils::timestamp());
    emit renderedChanged();
}

void ModalSetValuation::onTapRefresh()
{
    if (!_set)
        return;
    if (application)
        application->setShowLoading(true);
    // A refusal is an answer without valuations too.
    callAMFMethod(QStringLiteral("Mirabind.fetchCollectionValuation"), valuationArguments(*_set, signedIn(user())),
                  {.succeeded = [this](const AMFLoaderEventPtr &e) { onValuationRefresh(e); },
                   .refused = [this](const AMFLoaderEvent &) { onValuationMissing(); },
                   .failed = [this] { closeModal(true, true); }});
}

void ModalSetValuation::onValuationMissing()
{
    if (application)
        application->showAlertWithTitle(NO_DATA_TITLE, NO_DATA_RETURNED);
    closeModal(true, true);
}

void ModalSetValuation::onValuationRefresh(const AMFLoaderEventPtr &event)
{
    QVariantMap params = event->params.toMap();
    // Checked before anything is stored, so an empty answer doesn't overwrite earlier figures.
    if (params.value(kValuations).toList().isEmpty()) {
        onValuationMissing();
        return;
    }
    // Added before both copies are made, so this view and a later opening show the same time.
    params.insert(kFetchedAt, TimeUtils::timestamp());
    m_priceData = params;
    // If the set was deleted while the call ran, the figures are still shown but not stored, as
    // there is no id for the key.
    if (_set) {
        const double userID = user() ? user()->userid : std::nan("");
        NativeDefaults &defaults = PlatformServices::nativeDefaults();
        defaults.setObject(storageKey(_set->id, userID), params);
        defaults.save();
    }
    // The list is known to be non-empty by now, so this can't end in the offer to fetch again.
    renderValues();
}
