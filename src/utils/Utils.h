#pragma once

#include <QString>
#include <QUrl>

#include <functional>

// Money amounts and counts as text, always with "," between thousands and "." before the
// cents whatever the interface language, and opening links through the system.
class Utils
{
public:
    using UrlOpener = std::function<bool(const QUrl &)>;

    Utils() = delete;

    static QString formatCurrency(double n, bool includeCents = false, const QString &symbol = QStringLiteral("$"));
    static QString formatCommas(double value);

    // Hands an http, https or mailto address to the system; any other address is refused
    // (false) without reaching it. False also when the system refuses the request.
    static bool openUrl(const QString &url);

    // Tests: replaces the system's opener (QDesktopServices); an empty function restores it.
    static void setUrlOpener(UrlOpener opener);
};
