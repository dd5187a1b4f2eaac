#include "info/announcement.h"

#include "core/profile.h"
#include "info/fetcherplugin.h"
#include "info/hostprobe.h"
#include "info/navigationrule.h"
#include "info/popupplugin.h"
#include "info/quenorinfo.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QPluginLoader>
#include <algorithm>
#include <climits>
#include <future>
#include <memory>
#include <unistd.h>

namespace
{
// The whole check, probe included, never holds the start back longer than this.
constexpr int kCheckBudgetMs = 10000;
// An answering host accepts a connection well within this.
constexpr int kProbeMs = 3000;
// Kept from the fetch's share of the budget, so that the whole check, the number's storing
// included, ends within it on a busy machine.
constexpr int kLettingGoMs = 500;

// The number is the user's alone: never read from the machine-wide file, nor from the
// organisation's files that QSettings would fall back on.
Profile announcementFile()
{
    return Profile(QStringLiteral("Quenor"), QStringLiteral("Tavrel"));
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
    const quint16 port =
        quint16(service.port(service.scheme() == QLatin1String("https") ? 443 : 80));
    return hostAcceptsConnections(service.host(), port, qMin(kProbeMs, remainingMs(deadline)));
}

// The separately loaded pieces live beside the executable in the build tree and under
// lib/tavrel when installed; TAVREL_PLUGIN_DIR, when set, is looked in first.
QStringList modulePaths(const QString& file)
{
    QStringList paths;
    const QString first = qEnvironmentVariable("TAVREL_PLUGIN_DIR");
    if (!first.isEmpty()) paths << first + u'/' + file;
    const QString dir = QCoreApplication::applicationDirPath();
    paths << dir + u'/' + file << QDir::cleanPath(dir + QStringLiteral("/../lib/tavrel/") + file);
    return paths;
}

template <class Interface> Interface* loadModule(const QString& file)
{
    for (const QString& path : modulePaths(file)) {
        if (!QFile::exists(path)) continue;
        QPluginLoader loader(path);
        if (auto* module = qobject_cast<Interface*>(loader.instance())) return module;
    }
    return nullptr;
}
} // namespace

bool AnnouncementReader::feed(QByteArrayView chunk)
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

std::optional<QByteArray> AnnouncementReader::numberLine() const
{
    if (!m_hasNumber) return std::nullopt;
    return m_number;
}

AnnouncementBody readAnnouncementBody(QByteArrayView body)
{
    AnnouncementReader reader;
    reader.feed(body);
    return {reader.page(), reader.numberLine()};
}

int announcementNumber(QByteArrayView text)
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

QUrl announcementRequestUrl(const QUrl& service, const QString& last)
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

QUrl announcementServiceUrl()
{
    const QUrl url(makerWebAddress(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return QUrl();
    if (url.scheme() != QLatin1String("http") && url.scheme() != QLatin1String("https"))
        return QUrl();
    return url;
}

QString readLastAnnouncement()
{
    const QString none = QStringLiteral("0");
    const QVariant v = announcementFile().value(kAnnonce);
    if (v.typeId() != QMetaType::QString) return none;
    QString text = v.toString();
    const qsizetype nul = text.indexOf(QChar(0));
    if (nul >= 0) text.truncate(nul);
    // The stored text is read into room for 259 characters: a longer one cannot be read.
    if (text.size() > AnnouncementReader::kPageChars) return none;
    return text;
}

void storeLastAnnouncement(int number)
{
    Profile file = announcementFile();
    file.setValue(kAnnonce, QString::number(number));
    file.sync(); // failures are not reported
}

bool checkAnnouncement(AnnouncementPopup& popup, const std::function<void()>& meanwhile)
{
    popup.setHasAnnouncement(false);
    const QDeadlineTimer deadline(kCheckBudgetMs);
    const QUrl service = announcementServiceUrl();
    if (service.isEmpty()) {
        if (meanwhile) meanwhile();
        return false;
    }
    bool reachable = false;
    if (meanwhile) {
        // The probe mostly waits on the network: the caller's work goes on beside it.
        std::future<bool> answer = std::async(
            std::launch::async, [&service, &deadline] { return probe(service, deadline); });
        meanwhile();
        reachable = answer.get();
    } else {
        reachable = probe(service, deadline);
    }
    if (!reachable) return false;

    auto* fetcher = loadModule<IAnnouncementFetcher>(QStringLiteral("tavrelnet.so"));
    if (!fetcher) return false;
    AnnouncementReader reader;
    const bool complete = fetcher->Fetch(
        announcementRequestUrl(service, readLastAnnouncement()),
        QCoreApplication::applicationName(), std::max(0, remainingMs(deadline) - kLettingGoMs),
        [&reader](QByteArrayView piece) { return reader.feed(piece); });
    if (!complete) return false;

    if (reader.page().isEmpty()) return false;
    popup.setPageAddress(QString::fromUtf8(reader.page()));
    popup.setHasAnnouncement(true);
    if (const auto number = reader.numberLine()) storeLastAnnouncement(announcementNumber(*number));
    return true;
}

int AnnouncementPopup::exec()
{
    const QString address = m_pageAddress.trimmed();
    // A first line with nothing but its line feed is an announcement all the same: the pop-up
    // opens on an empty page, which the user closes.
    if (!address.isEmpty()) {
        switch (beforeNavigate(address)) {
        case NavigationVerdict::Close:
            return 1; // the page asked to be dismissed before it was shown
        case NavigationVerdict::Refuse:
            return 0;
        case NavigationVerdict::Load:
            break;
        }
    }
    // The web engine's own sandbox cannot run as root.
    if (::geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    // The browser is a module of its own, so that the program does not carry a web engine
    // at every start.
    if (auto* browser = loadModule<IPopUpBrowser>(QStringLiteral("tavrelpopup.so")))
        return browser->runPopUp(address.isEmpty() ? QUrl() : QUrl(address, QUrl::StrictMode));
    return 0;
}
