#include "info/announcement.h"

#include "info/navigationrule.h"
#include "info/popupplugin.h"
#include "info/quenorinfo.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPluginLoader>
#include <QSettings>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <climits>
#include <unistd.h>

namespace
{
// The whole check, probe included, never holds the start back longer than this.
constexpr int kCheckBudgetMs = 10000;
// An answering host accepts a connection well within this.
constexpr int kProbeMs = 3000;
constexpr int kMaxRedirects = 5;

QSettings announcementSettings()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quenor"),
                     QStringLiteral("Tavrel"));
}
const QString kAnnonce = QStringLiteral("Annnonce");

int remainingMs(const QDeadlineTimer& deadline)
{
    return int(std::clamp<qint64>(deadline.remainingTime(), 0, kCheckBudgetMs));
}

// A connection test to the service's host: an unknown host or a refused connection answers
// at once, a host that does not answer costs at most the probe's bound.
bool probe(const QUrl& service, const QDeadlineTimer& deadline)
{
    const int bound = qMin(kProbeMs, remainingMs(deadline));
    if (bound <= 0) return false;
    QTcpSocket socket;
    QEventLoop loop;
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::connected, &loop, &QEventLoop::quit);
    QObject::connect(&socket, &QTcpSocket::errorOccurred, &loop, &QEventLoop::quit);
    const quint16 port =
        quint16(service.port(service.scheme() == QLatin1String("https") ? 443 : 80));
    socket.connectToHost(service.host(), port);
    timer.start(bound);
    if (socket.state() != QAbstractSocket::ConnectedState &&
        socket.state() != QAbstractSocket::UnconnectedState)
        loop.exec();
    const bool ok = socket.state() == QAbstractSocket::ConnectedState;
    socket.abort();
    return ok;
}
} // namespace

bool CAnnouncementReader::feed(QByteArrayView chunk)
{
    for (const char c : chunk) {
        if (m_state == State::Done) break;
        if (++m_total > kMaxBodyBytes) {
            m_state = State::Done;
            break;
        }
        if (c == '\r') continue;
        if (m_state == State::Page) {
            if (m_page.size() < kPageChars) {
                m_page.append(c);
                if (c == '\n' || m_page.size() == kPageChars) m_state = State::Number;
                continue;
            }
            m_state = State::Number; // a full line 1 leaves this character to line 2
        }
        m_hasNumber = true;
        if (c == '\n') {
            m_state = State::Done;
        } else if (m_number.size() < kNumberLineBytes) {
            m_number.append(c);
        } else {
            m_state = State::Done; // enough digits to clamp: stop reading here
        }
    }
    return done();
}

std::optional<QByteArray> CAnnouncementReader::numberLine() const
{
    if (!m_hasNumber) return std::nullopt;
    return m_number;
}

AnnouncementBody ReadAnnouncementBody(QByteArrayView body)
{
    CAnnouncementReader reader;
    reader.feed(body);
    return {reader.page(), reader.numberLine()};
}

int AnnouncementNumber(QByteArrayView text)
{
    qsizetype i = 0;
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
    };
    while (i < text.size() && blank(text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0; // kept within INT_MAX + 1, so it never overflows
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > 1LL + INT_MAX) value = 1LL + INT_MAX;
    }
    if (negative) return value > INT_MAX ? INT_MIN : int(-value);
    return value > INT_MAX ? INT_MAX : int(value);
}

QUrl AnnouncementRequestUrl(const QUrl& service, const QString& last)
{
    QUrl url = service;
    QString path = service.path();
    while (path.endsWith(u'/'))
        path.chop(1);
    url.setPath(path + QStringLiteral("/infoTavrel.php"));
    url.setFragment(QString());
    url.setQuery(QStringLiteral("v=") + QString::fromLatin1(QUrl::toPercentEncoding(last)),
                 QUrl::StrictMode);
    return url;
}

QUrl AnnouncementServiceUrl()
{
    const QUrl url(MakerWebAddress(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return QUrl();
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        return QUrl();
    return url;
}

QString ReadLastAnnouncement()
{
    const QString none = QStringLiteral("0");
    QSettings settings = announcementSettings();
    if (settings.status() != QSettings::NoError) return none;
    const QVariant v = settings.value(kAnnonce);
    if (v.typeId() != QMetaType::QString) return none;
    QString text = v.toString();
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0) text.truncate(nul);
    // The stored text is read into room for 259 characters: a longer one cannot be read.
    if (text.size() > CAnnouncementReader::kPageChars) return none;
    return text;
}

void StoreLastAnnouncement(int number)
{
    QSettings settings = announcementSettings();
    settings.setValue(kAnnonce, QString::number(number));
    settings.sync(); // failures are not reported
}

bool CheckAnnouncement(CPopUpOnLine& popup)
{
    popup.m_hasAnnouncement = false;
    const QDeadlineTimer deadline(kCheckBudgetMs);
    const QUrl service = AnnouncementServiceUrl();
    if (service.isEmpty()) return false;
    if (!probe(service, deadline)) return false;

    QNetworkRequest request(AnnouncementRequestUrl(service, ReadLastAnnouncement()));
    request.setHeader(QNetworkRequest::UserAgentHeader, QCoreApplication::applicationName());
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
    const int budget = remainingMs(deadline);
    if (budget <= 0) return false;
    request.setTransferTimeout(budget);

    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(request);
    CAnnouncementReader reader;
    bool refused = false;
    QEventLoop loop;
    const auto statusIsOk = [reply] {
        return reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 200;
    };
    QObject::connect(reply, &QNetworkReply::readyRead, &loop, [&] {
        if (!statusIsOk()) {
            refused = true;
            loop.quit();
            return;
        }
        while (reply->bytesAvailable() > 0 && !reader.done())
            reader.feed(reply->read(4096));
        if (reader.done()) loop.quit();
    });
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    QTimer overall;
    overall.setSingleShot(true);
    bool timedOut = false;
    QObject::connect(&overall, &QTimer::timeout, &loop, [&] {
        timedOut = true;
        loop.quit();
    });
    overall.start(budget);
    loop.exec();
    overall.stop();

    bool complete = reader.done();
    if (!complete && !refused && !timedOut && reply->isFinished() &&
        reply->error() == QNetworkReply::NoError && statusIsOk()) {
        while (reply->bytesAvailable() > 0 && !reader.done())
            reader.feed(reply->read(4096));
        complete = true;
    }
    if (!reply->isFinished()) reply->abort();
    delete reply;
    if (!complete || refused || timedOut) return false;

    if (reader.page().isEmpty()) return false;
    popup.m_pageAddress = QString::fromUtf8(reader.page());
    popup.m_hasAnnouncement = true;
    if (const auto number = reader.numberLine()) StoreLastAnnouncement(AnnouncementNumber(*number));
    return true;
}

namespace
{
// The browser pop-up is a plugin, so that the program does not carry a web engine at every
// start: beside the executable in the build tree, under lib/tavrel when installed.
QStringList popUpPluginPaths()
{
    const QString dir = QCoreApplication::applicationDirPath();
    return {dir + QStringLiteral("/tavrelpopup.so"),
            QDir::cleanPath(dir + QStringLiteral("/../lib/tavrel/tavrelpopup.so"))};
}
} // namespace

int CPopUpOnLine::DoModal()
{
    const QString address = m_pageAddress.trimmed();
    switch (BeforeNavigate(address)) {
    case NavigationVerdict::Close:
        return 1; // the page asked to be dismissed before it was shown
    case NavigationVerdict::Refuse:
        return 0;
    case NavigationVerdict::Load:
        break;
    }
    // The web engine's own sandbox cannot run as root.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    for (const QString& path : popUpPluginPaths()) {
        if (!QFile::exists(path)) continue;
        QPluginLoader loader(path);
        auto* browser = qobject_cast<IPopUpBrowser*>(loader.instance());
        if (browser) return browser->RunPopUp(QUrl(address, QUrl::StrictMode));
    }
    return 0;
}
