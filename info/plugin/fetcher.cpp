// The web client of the announcement check. It reads the service's HTTP answer itself, on the
// caller's thread: the network library's own client reads a chunk-size line without end byte by
// byte on a thread that does not stop while the server sends, and whose end cannot be waited
// for. Here every line of the answer's framing is bounded, and letting go is closing a socket.
#include "info/fetcherplugin.h"

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QObject>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>
#include <memory>

namespace
{
constexpr int kMaxRedirects = 5;
constexpr qint64 kPieceBytes = 4096;
// No answer's status line and headers come near this.
constexpr qsizetype kMaxHeadBytes = 64 * 1024;
// A chunk-size line is a few hex digits, maybe with an extension; a longer one is refused.
constexpr qsizetype kMaxChunkLineBytes = 1024;
// The trailer after the last chunk, all its lines together.
constexpr qsizetype kMaxTrailerBytes = 8 * 1024;

enum class Outcome { Complete, Redirect, Failed };

// The answer to one request, as its bytes come: the head, then the body in its framing.
class AnswerReader
{
public:
    explicit AnswerReader(const std::function<bool(QByteArrayView)>& feed) : m_feed(feed) {}

    // Takes the next bytes; false once the answer is settled (see outcome()).
    bool take(QByteArrayView bytes, const QDeadlineTimer& deadline)
    {
        qsizetype at = 0;
        while (m_state != State::Settled && at < bytes.size()) {
            if (deadline.hasExpired()) return settle(Outcome::Failed);
            at += step(bytes.sliced(at));
        }
        return m_state != State::Settled;
    }
    // The server closed the connection.
    void closed()
    {
        if (m_state == State::Settled) return;
        // Only a body without length or chunks ends with its connection.
        settle(m_state == State::UntilClose ? Outcome::Complete : Outcome::Failed);
    }
    // The connection failed.
    void broken()
    {
        if (m_state != State::Settled) settle(Outcome::Failed);
    }
    bool settled() const { return m_state == State::Settled; }
    Outcome outcome() const { return m_outcome; }
    const QByteArray& location() const { return m_location; }

private:
    enum class State { Head, Length, UntilClose, ChunkLine, ChunkData, ChunkEnd, Trailer, Settled };

    bool settle(Outcome outcome)
    {
        m_state = State::Settled;
        m_outcome = outcome;
        return false;
    }
    // Hands body bytes on; settles as complete once the reader wants nothing more.
    void deliver(QByteArrayView bytes)
    {
        for (qsizetype at = 0; at < bytes.size() && m_state != State::Settled; at += kPieceBytes)
            if (m_feed(bytes.sliced(at, std::min(kPieceBytes, bytes.size() - at))))
                settle(Outcome::Complete);
    }

    // Consumes a part of `bytes` (at least one) and returns how much.
    qsizetype step(QByteArrayView bytes)
    {
        switch (m_state) {
        case State::Head:
            return readHead(bytes);
        case State::Length: {
            const qsizetype n = qsizetype(std::min<qint64>(m_left, bytes.size()));
            deliver(bytes.first(n));
            m_left -= n;
            if (m_left == 0 && m_state != State::Settled) settle(Outcome::Complete);
            return n;
        }
        case State::UntilClose:
            deliver(bytes);
            return bytes.size();
        case State::ChunkLine:
        case State::Trailer:
            return readFramingLine(bytes);
        case State::ChunkData: {
            const qsizetype n = qsizetype(std::min<qint64>(m_left, bytes.size()));
            deliver(bytes.first(n));
            m_left -= n;
            if (m_left == 0 && m_state != State::Settled) m_state = State::ChunkEnd;
            return n;
        }
        case State::ChunkEnd:
            // The line end after a chunk's data, and nothing else.
            if (bytes[0] == '\n') {
                m_state = State::ChunkLine;
            } else if (bytes[0] != '\r') {
                settle(Outcome::Failed);
            }
            return 1;
        case State::Settled:
            break;
        }
        return bytes.size();
    }

    qsizetype readHead(QByteArrayView bytes)
    {
        const qsizetype end = bytes.indexOf('\n');
        const qsizetype n = end < 0 ? bytes.size() : end + 1;
        m_line.append(bytes.first(n));
        m_headBytes += n;
        if (m_headBytes > kMaxHeadBytes) {
            settle(Outcome::Failed);
            return n;
        }
        if (end < 0) return n;
        QByteArray line = std::exchange(m_line, {});
        line.chop(1);
        if (line.endsWith('\r')) line.chop(1);
        if (m_status < 0) {
            // "HTTP/1.1 200 OK"
            const QList<QByteArray> parts = line.split(' ');
            bool ok = false;
            const int status =
                parts.size() >= 2 && parts[0].startsWith("HTTP/1.") && parts[1].size() == 3
                    ? parts[1].toInt(&ok)
                    : -1;
            if (!ok || status < 100) {
                settle(Outcome::Failed);
                return n;
            }
            m_status = status;
            return n;
        }
        if (!line.isEmpty()) {
            const qsizetype colon = line.indexOf(':');
            if (colon <= 0) return n; // not a header: passed over
            const QByteArray name = line.left(colon).trimmed().toLower();
            const QByteArray value = line.mid(colon + 1).trimmed();
            if (name == "content-length") {
                bool ok = value.size() <= 18 && !value.isEmpty();
                for (const char c : value)
                    ok = ok && c >= '0' && c <= '9';
                const qint64 length = ok ? value.toLongLong() : -1;
                if (length < 0 || (m_length >= 0 && length != m_length)) m_badLength = true;
                m_length = length;
            } else if (name == "transfer-encoding") {
                m_transferCoded = true;
                const QList<QByteArray> codings = value.toLower().split(',');
                m_chunked = codings.last().trimmed() == "chunked";
            } else if (name == "location") {
                m_location = value;
            }
            return n;
        }
        // The blank line: the head is complete.
        if (m_status < 200) {
            // An interim answer; the real one follows (a switch of protocols is not asked for).
            if (m_status == 101) {
                settle(Outcome::Failed);
                return n;
            }
            *this = AnswerReader(m_feed);
            return n;
        }
        switch (m_status) {
        case 301:
        case 302:
        case 303:
        case 307:
        case 308:
            settle(m_location.isEmpty() ? Outcome::Failed : Outcome::Redirect);
            return n;
        case 200:
            break;
        default:
            settle(Outcome::Failed);
            return n;
        }
        if (m_transferCoded) {
            m_state = m_chunked ? State::ChunkLine : State::UntilClose;
        } else if (m_badLength) {
            settle(Outcome::Failed);
        } else if (m_length == 0) {
            settle(Outcome::Complete);
        } else if (m_length > 0) {
            m_left = m_length;
            m_state = State::Length;
        } else {
            m_state = State::UntilClose;
        }
        return n;
    }

    // A chunk-size line, or a trailer line; each is bounded.
    qsizetype readFramingLine(QByteArrayView bytes)
    {
        const qsizetype end = bytes.indexOf('\n');
        const qsizetype n = end < 0 ? bytes.size() : end + 1;
        m_line.append(bytes.first(n));
        m_trailerBytes += m_state == State::Trailer ? n : 0;
        if (m_line.size() > kMaxChunkLineBytes + 2 || m_trailerBytes > kMaxTrailerBytes) {
            settle(Outcome::Failed);
            return n;
        }
        if (end < 0) return n;
        QByteArray line = std::exchange(m_line, {});
        line.chop(1);
        if (line.endsWith('\r')) line.chop(1);
        if (m_state == State::Trailer) {
            if (line.isEmpty()) settle(Outcome::Complete);
            return n;
        }
        // "1a;name=value": the size in hex, the extension ignored.
        const qsizetype semicolon = line.indexOf(';');
        const QByteArray digits = (semicolon < 0 ? line : line.left(semicolon)).trimmed();
        bool ok = !digits.isEmpty() && digits.size() <= 15;
        for (const char c : digits)
            ok = ok && ((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
        if (!ok) {
            settle(Outcome::Failed);
            return n;
        }
        m_left = digits.toLongLong(nullptr, 16);
        m_state = m_left == 0 ? State::Trailer : State::ChunkData;
        return n;
    }

    std::function<bool(QByteArrayView)> m_feed;
    State m_state = State::Head;
    Outcome m_outcome = Outcome::Failed;
    QByteArray m_line;
    qsizetype m_headBytes = 0;
    qsizetype m_trailerBytes = 0;
    int m_status = -1;
    qint64 m_length = -1;
    bool m_badLength = false;
    bool m_transferCoded = false;
    bool m_chunked = false;
    QByteArray m_location;
    qint64 m_left = 0;
};

QByteArray requestHead(const QUrl& url, const QString& userAgent)
{
    QByteArray target = url.path(QUrl::FullyEncoded).toLatin1();
    if (target.isEmpty()) target = "/";
    if (url.hasQuery()) target += '?' + url.query(QUrl::FullyEncoded).toLatin1();
    QByteArray host = url.host(QUrl::FullyEncoded).toLatin1();
    if (host.contains(':')) host = '[' + host + ']';
    const int standard = url.scheme() == QLatin1String("https") ? 443 : 80;
    if (url.port(standard) != standard) host += ':' + QByteArray::number(url.port());
    // A line end in the name would start a header of its own.
    QByteArray agent = userAgent.toUtf8();
    agent.replace('\r', ' ').replace('\n', ' ');
    // An uncompressed answer: what is read is what was sent, byte for byte.
    return "GET " + target + " HTTP/1.1\r\nHost: " + host + "\r\nUser-Agent: " + agent +
           "\r\nCache-Control: no-cache\r\nPragma: no-cache\r\n"
           "Accept-Encoding: identity\r\nConnection: close\r\n\r\n";
}

// One request on a connection of its own.
Outcome getOnce(const QUrl& url, const QString& userAgent, const QDeadlineTimer& deadline,
                const std::function<bool(QByteArrayView)>& feed, QByteArray* location)
{
    const bool secure = url.scheme() == QLatin1String("https");
    if (secure && !QSslSocket::supportsSsl()) return Outcome::Failed;
    std::unique_ptr<QTcpSocket> socket(secure ? new QSslSocket : new QTcpSocket);
    AnswerReader answer(feed);
    QEventLoop loop;
    const auto readSome = [&] {
        while (!answer.settled() && socket->bytesAvailable() > 0)
            answer.take(socket->read(kPieceBytes), deadline);
        if (answer.settled()) loop.quit();
    };
    const auto send = [&] { socket->write(requestHead(url, userAgent)); };
    if (secure)
        QObject::connect(static_cast<QSslSocket*>(socket.get()), &QSslSocket::encrypted, &loop,
                         send);
    else
        QObject::connect(socket.get(), &QTcpSocket::connected, &loop, send);
    QObject::connect(socket.get(), &QTcpSocket::readyRead, &loop, readSome);
    QObject::connect(socket.get(), &QTcpSocket::errorOccurred, &loop, [&] {
        readSome();
        // A close by the server ends a body without length; any other error ends it all.
        if (socket->error() == QAbstractSocket::RemoteHostClosedError)
            answer.closed();
        else
            answer.broken();
        loop.quit();
    });
    QObject::connect(socket.get(), &QTcpSocket::disconnected, &loop, [&] {
        readSome();
        answer.closed();
        loop.quit();
    });
    QTimer overall;
    overall.setSingleShot(true);
    // A coarse timer may come a twentieth of its interval late: half a second of a ten-second
    // budget.
    overall.setTimerType(Qt::PreciseTimer);
    QObject::connect(&overall, &QTimer::timeout, &loop, &QEventLoop::quit);
    overall.start(int(std::max<qint64>(0, deadline.remainingTime())));
    if (secure)
        static_cast<QSslSocket*>(socket.get())
            ->connectToHostEncrypted(url.host(), quint16(url.port(443)));
    else
        socket->connectToHost(url.host(), quint16(url.port(80)));
    if (!answer.settled() && !deadline.hasExpired()) loop.exec();
    overall.stop();
    // Whatever is still coming is not read: the connection goes at once.
    socket->disconnect();
    socket->abort();
    if (!answer.settled()) return Outcome::Failed;
    if (answer.outcome() == Outcome::Redirect) *location = answer.location();
    return answer.outcome();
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
        QUrl current = url;
        for (int redirects = 0;; ++redirects) {
            const bool secure = current.scheme() == QLatin1String("https");
            if ((!secure && current.scheme() != QLatin1String("http")) || current.host().isEmpty())
                return false;
            QByteArray location;
            switch (getOnce(current, userAgent, deadline, feed, &location)) {
            case Outcome::Complete:
                return true;
            case Outcome::Failed:
                return false;
            case Outcome::Redirect:
                break;
            }
            if (redirects == kMaxRedirects) return false;
            const QUrl next = current.resolved(QUrl::fromEncoded(location, QUrl::StrictMode));
            // Never from an encrypted connection to a plain one.
            if (!next.isValid() || (secure && next.scheme() != QLatin1String("https")))
                return false;
            current = next;
        }
    }
};

#include "fetcher.moc"
