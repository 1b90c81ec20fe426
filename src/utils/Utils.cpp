/*
 * Rounds the size of an amount first and adds sign and symbol to the text afterwards, and hands
 * accepted links to a replaceable opener.
 */
#include "utils/Utils.h"

#include "utils/Numbers.h"

#include <QDesktopServices>

#include <cmath>

namespace {

Utils::UrlOpener &urlOpener()
{
    // One opener shared by openUrl() and setUrlOpener(), made on first use and empty until a test
    // sets it.
    static Utils::UrlOpener opener;
    return opener;
}

} // namespace

QString Utils::formatCurrency(double n, bool includeCents, const QString &symbol)
{
    if (symbol == QStringLiteral("¥"))
        includeCents = false;
    const bool negative = n < 0;
    const double amount = std::fabs(n);
    double whole = std::floor(amount);
    double cents = Numbers::round((amount - whole) * 100);
    // Carries a full hundred: 1.999 gives whole 1 and cents 100, which becomes 2.00.
    if (cents >= 100) {
        cents = 0;
        whole += 1;
    }

    QString text = (negative ? QStringLiteral("-") : QString()) + symbol + Numbers::groupThousands(Numbers::toText(whole));
    if (includeCents) {
        // Pads one digit, so 5 cents reads ".05".
        const QString centsText = Numbers::toText(cents);
        text += QLatin1Char('.') + (centsText.size() < 2 ? QLatin1Char('0') + centsText : centsText);
    }
    return text;
}

QString Utils::formatCommas(double value)
{
    const QString digits = Numbers::groupThousands(Numbers::toText(Numbers::round(std::fabs(value))));
    return value < 0 ? QLatin1Char('-') + digits : digits;
}

bool Utils::openUrl(const QString &url)
{
    const QUrl address(url, QUrl::StrictMode);
    const QString scheme = address.scheme();
    // QUrl lower-cases the scheme, so "HTTPS" passes too. A web address needs a host; mailto has
    // none.
    const bool web = (scheme == QLatin1String("http") || scheme == QLatin1String("https")) && !address.host().isEmpty();
    const bool mail = scheme == QLatin1String("mailto");
    if (!address.isValid() || !(web || mail)) {
        qWarning("Utils::openUrl: refused an address that is not http, https or mailto");
        return false;
    }
    const UrlOpener &opener = urlOpener();
    return opener ? opener(address) : QDesktopServices::openUrl(address);
}

void Utils::setUrlOpener(UrlOpener opener)
{
    urlOpener() = std::move(opener);
}
