#pragma once
// The online announcement asked for at every start, and the pop-up that shows it.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

class AnnouncementPopup
{
public:
    // Whether the last check found an announcement.
    bool hasAnnouncement() const { return m_hasAnnouncement; }
    void setHasAnnouncement(bool has) { m_hasAnnouncement = has; }
    // Line 1 of the service's answer: the page to show.
    QString pageAddress() const { return m_pageAddress; }
    void setPageAddress(const QString& address) { m_pageAddress = address; }
    // Runs the pop-up modally; its result is not used. The browser is loaded only here.
    int exec();

private:
    bool m_hasAnnouncement = false;
    QString m_pageAddress;
};

// True exactly when the service named a page; `popup` then holds it. `meanwhile`, when given,
// runs once on the calling thread while the service's host is asked (at once when there is
// none to ask): start-up work that needs nothing from the answer.
bool checkAnnouncement(AnnouncementPopup& popup, const std::function<void()>& meanwhile = {});

// Reads the service's answer piece by piece and keeps only its first two lines: line 1
// (the page, at most 259 characters, its line feed kept when it fits) and line 2 (the
// announcement's number). Carriage returns are dropped wherever they occur. It stops
// wanting more as soon as line 2 is complete or the body has been too long to be an answer.
class AnnouncementReader
{
public:
    static constexpr int kPageChars = 259;
    // A number needs a few characters; the rest of an overlong line 2 is not read.
    static constexpr int kNumberLineBytes = 4096;
    // No answer is longer; bodies of endless carriage returns end here.
    static constexpr qsizetype kMaxBodyBytes = 64 * 1024;

    // Takes the next piece of the body; true once nothing more is needed.
    bool feed(QByteArrayView chunk);
    bool done() const { return m_state == State::Done; }

    // Line 1; empty when the body had nothing but carriage returns.
    const QByteArray& page() const { return m_page; }
    // Line 2 without its line feed, when the body had anything after line 1.
    std::optional<QByteArray> numberLine() const;

private:
    enum class State { Page, Number, Done };
    State m_state = State::Page;
    QByteArray m_page;
    QByteArray m_number;
    bool m_hasNumber = false;
    qsizetype m_total = 0;
};

// The whole body at once.
struct AnnouncementBody {
    QByteArray page;
    std::optional<QByteArray> numberLine;
};
AnnouncementBody readAnnouncementBody(QByteArrayView body);

// Leading blanks skipped, an optional sign, decimal digits up to the first other character;
// no digits give 0; values beyond the 32-bit signed range are clamped to its limits.
int announcementNumber(QByteArrayView text);

// The request for the announcements after `last`, which is sent percent-encoded so that a
// stored value cannot change the request. `service` is a scheme and host (and maybe a path).
QUrl announcementRequestUrl(const QUrl& service, const QString& last);

// The maker's service as an http or https address, or an empty one when it is not usable.
QUrl announcementServiceUrl();

// The last announcement number as stored for this user ("0" when missing or unreadable), and
// its update.
QString readLastAnnouncement();
void storeLastAnnouncement(int number);
