// The web client of the announcement check.
#include "info/fetcherplugin.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QTimer>

namespace
{
constexpr int kMaxRedirects = 5;
constexpr qint64 kPieceBytes = 4096;
} // namespace

class AnnouncementFetcher : public QObject, public IAnnouncementFetcher
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID IAnnouncementFetcher_iid)
    Q_INTERFACES(IAnnouncementFetcher)

public:
    bool Fetch(const QUrl& url, const QString& userAgent, int budgetMs,
               const std::function<bool(QByteArrayView)>& feed) override
    {
        if (budgetMs <= 0) return false;
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::UserAgentHeader, userAgent);
        request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                             QNetworkRequest::AlwaysNetwork);
        request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
        request.setRawHeader("Cache-Control", "no-cache");
        request.setRawHeader("Pragma", "no-cache");
        // An uncompressed answer: what is read is what was sent, byte for byte.
        request.setRawHeader("Accept-Encoding", "identity");
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                             QNetworkRequest::NoLessSafeRedirectPolicy);
        request.setMaximumRedirectsAllowed(kMaxRedirects);
        request.setTransferTimeout(budgetMs);

        QNetworkAccessManager manager;
        QNetworkReply* reply = manager.get(request);
        bool done = false;
        bool refused = false;
        bool timedOut = false;
        QEventLoop loop;
        const auto statusIsOk = [reply] {
            return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
        };
        // The budget is watched between pieces too: a body of countless tiny chunks keeps the
        // loop so busy with them that its timer alone would come late.
        const QDeadlineTimer deadline(budgetMs);
        const auto drain = [&] {
            while (reply->bytesAvailable() > 0 && !done && !deadline.hasExpired())
                done = feed(reply->read(kPieceBytes));
        };
        QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
            if (!statusIsOk()) {
                refused = true;
                loop.quit();
                return;
            }
            drain();
            if (!done && deadline.hasExpired()) timedOut = true;
            if (done || timedOut) loop.quit();
        });
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        QTimer overall;
        overall.setSingleShot(true);
        QObject::connect(&overall, &QTimer::timeout, &loop, [&] {
            timedOut = true;
            loop.quit();
        });
        overall.start(budgetMs);
        loop.exec();
        overall.stop();

        bool complete = done;
        if (!complete && !refused && !timedOut && reply->isFinished() &&
            reply->error() == QNetworkReply::NoError && statusIsOk()) {
            drain();
            complete = true;
        }
        if (!reply->isFinished()) reply->abort();
        delete reply;
        return complete && !refused && !timedOut;
    }
};

#include "fetcher.moc"
