#pragma once
// The interface of the separately loaded web client that asks the announcement service:
// the network library behind it is loaded only once the service's host has answered.
#include <QByteArrayView>
#include <QString>
#include <QUrl>
#include <QtPlugin>
#include <functional>

class IAnnouncementFetcher
{
public:
    virtual ~IAnnouncementFetcher() = default;
    // GETs `request` (no cache, identity encoding, safe redirects only) and hands each piece
    // of a 200 answer's body to `feed`, which returns true once it needs nothing more.
    // True when the body was read to its end or to what `feed` wanted, within `budgetMs`;
    // false for any other status, malformed framing, an error or the end of the budget. The
    // calling thread handles its events meanwhile; this returns at the end of the budget at
    // the latest, whatever the server still sends, and leaves nothing running behind it.
    virtual bool Fetch(const QUrl& request, const QString& userAgent, int budgetMs,
                       const std::function<bool(QByteArrayView)>& feed) = 0;
};

#define IAnnouncementFetcher_iid "org.quenor.Tavrel.AnnouncementFetcher/1"
Q_DECLARE_INTERFACE(IAnnouncementFetcher, IAnnouncementFetcher_iid)
