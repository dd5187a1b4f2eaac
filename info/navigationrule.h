#pragma once
// What the announcement pop-up does with a navigation before it happens. Shared by the
// program (the first page) and the browser plugin (every later navigation); no browser
// types here, so the rule is tested without one.
#include <QString>
#include <QUrl>

enum class NavigationVerdict {
    Load,  // go on
    Close, // cancel it and close the pop-up: the page asked to be dismissed
    Refuse // cancel it: only web pages are ever loaded
};

// The page closes the pop-up by navigating to an address whose text after the last "/" is
// exactly "abort". Any scheme but http and https is refused (files, scripts, inline data).
inline NavigationVerdict beforeNavigate(const QString& address)
{
    const QString last = address.mid(address.lastIndexOf(u'/') + 1);
    if (last == QLatin1String("abort")) return NavigationVerdict::Close;
    const QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return NavigationVerdict::Refuse;
    const QString scheme = url.scheme();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return NavigationVerdict::Refuse;
    return NavigationVerdict::Load;
}

inline NavigationVerdict beforeNavigate(const QUrl& url)
{
    return beforeNavigate(url.toString(QUrl::FullyEncoded));
}
