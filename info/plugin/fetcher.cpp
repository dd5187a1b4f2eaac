// The web client of the announcement check.
#include "info/fetcherplugin.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QList>
#include <QMutex>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QObject>
#include <QThread>
#include <QTimer>
#include <memory>

namespace
{
constexpr int kMaxRedirects = 5;
constexpr qint64 kPieceBytes = 4096;
// The network library waits up to five seconds for its own thread when a manager goes; the
// program's end waits a little longer than that for a fetch still letting go.
constexpr int kEndWaitMs = 6000;

// What the caller and the thread that fetches share. Once the caller has taken its answer or
// given up, `feed` is never called again: the caller's reader may be gone.
struct Exchange {
    QMutex mutex;
    std::function<bool(QByteArrayView)> feed;
    bool answered = false; // the fetch has its outcome
    bool complete = false;
    bool leftAlone = false;        // the caller returned
    QEventLoop* waiting = nullptr; // the caller's, while it waits
};

// The fetches given up on by their callers end on their own threads; each is joined by a later
// fetch once it has ended, and at the latest when the application goes, before the network
// library does.
QMutex g_threadsMutex;
QList<QThread*> g_threads;

void joinEnded()
{
    QMutexLocker lock(&g_threadsMutex);
    for (qsizetype i = g_threads.size() - 1; i >= 0; --i) {
        if (!g_threads[i]->isFinished()) continue;
        g_threads[i]->wait();
        delete g_threads.takeAt(i);
    }
}

void joinAllAtEnd()
{
    QMutexLocker lock(&g_threadsMutex);
    for (QThread* thread : std::as_const(g_threads)) {
        // One still running past the wait is left to the process's end, never destroyed while
        // it runs.
        if (thread->wait(QDeadlineTimer(kEndWaitMs))) delete thread;
    }
    g_threads.clear();
}

QNetworkRequest announcementRequest(const QUrl& url, const QString& userAgent, int budgetMs)
{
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
    return request;
}

// Runs on a thread of its own: the manager, its reply and its network thread are made and
// destroyed there, so that letting go of a server still sending (the network thread can be
// deep in a chunk-size line that never ends) costs the caller nothing.
void fetchOnThisThread(const QNetworkRequest& request, const QDeadlineTimer& deadline,
                       const std::shared_ptr<Exchange>& exchange)
{
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(request);
    bool done = false;
    bool refused = false;
    bool timedOut = false;
    QEventLoop loop;
    const auto statusIsOk = [reply] {
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
    };
    const auto feed = [&exchange](QByteArrayView piece) {
        QMutexLocker lock(&exchange->mutex);
        return exchange->leftAlone || exchange->feed(piece);
    };
    // The budget is watched between pieces too: a body of countless tiny chunks keeps the
    // loop so busy with them that its timer alone would come late.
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
    // A coarse timer may come a twentieth of its interval late: half a second of a ten-second
    // budget.
    overall.setTimerType(Qt::PreciseTimer);
    QObject::connect(&overall, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    overall.start(int(deadline.remainingTime()));
    loop.exec();
    overall.stop();

    bool complete = done;
    if (!complete && !refused && !timedOut && reply->isFinished() &&
        reply->error() == QNetworkReply::NoError && statusIsOk()) {
        drain();
        complete = true;
    }
    {
        QMutexLocker lock(&exchange->mutex);
        exchange->answered = true;
        exchange->complete = complete && !refused && !timedOut;
        // Posted while the caller cannot be leaving: it takes this lock before it goes.
        if (exchange->waiting)
            QMetaObject::invokeMethod(exchange->waiting, &QEventLoop::quit, Qt::QueuedConnection);
    }
    if (!reply->isFinished()) reply->abort();
    delete reply;
}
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
        const QDeadlineTimer deadline(budgetMs, Qt::PreciseTimer);
        joinEnded();
        static const bool joinedAtEnd = [] {
            qAddPostRoutine(joinAllAtEnd);
            return true;
        }();
        Q_UNUSED(joinedAtEnd);

        auto exchange = std::make_shared<Exchange>();
        exchange->feed = feed;
        // The caller's thread keeps handling its events while it waits, as it would for a
        // fetch of its own.
        QEventLoop waiting;
        exchange->waiting = &waiting;
        const QNetworkRequest request = announcementRequest(url, userAgent, budgetMs);
        QThread* thread = QThread::create(
            [request, deadline, exchange] { fetchOnThisThread(request, deadline, exchange); });
        {
            QMutexLocker lock(&g_threadsMutex);
            g_threads.append(thread);
        }
        thread->start();

        QTimer overall;
        overall.setSingleShot(true);
        overall.setTimerType(Qt::PreciseTimer);
        QObject::connect(&overall, &QTimer::timeout, &waiting, &QEventLoop::quit);
        overall.start(int(deadline.remainingTime()));
        {
            QMutexLocker lock(&exchange->mutex);
            if (!exchange->answered) {
                lock.unlock();
                waiting.exec();
            }
        }
        overall.stop();

        QMutexLocker lock(&exchange->mutex);
        // A fetch without its answer by now is left to end on its own thread.
        exchange->leftAlone = true;
        exchange->waiting = nullptr;
        exchange->feed = nullptr;
        return exchange->answered && exchange->complete;
    }
};

#include "fetcher.moc"
