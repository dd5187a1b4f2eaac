// The announcement check: the body reader, the request it sends, the answers it takes and
// those it refuses, against a real HTTP server on 127.0.0.1; the pop-up's navigation rule.
#include "cannedserver.h"
#include "info/announcement.h"
#include "info/hostprobe.h"
#include "info/navigationrule.h"
#include "testmain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSettings>
#include <QThread>
#include <arpa/inet.h>
#include <climits>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{
// A QSettings can be neither copied nor moved. Returning the temporary directly builds it in the
// caller's variable, so this has to stay a single return expression; the same goes for user().
QSettings machine()
{
    return QSettings(QSettings::NativeFormat, QSettings::SystemScope, QStringLiteral("Quenor"),
                     QStringLiteral("Tavrel"));
}
QSettings user()
{
    return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Quenor"),
                     QStringLiteral("Tavrel"));
}
// Sets the address that checkAnnouncement() will ask, and syncs so that the program's own
// QSettings object finds it.
void setService(const QString& address)
{
    QSettings s = machine();
    s.setValue(QStringLiteral("Service"), address);
    s.sync();
}
// Stores the last announcement number, or removes it when given an invalid QVariant. The key has
// three n's, exactly as checkAnnouncement() writes it; the tests that read the number back depend
// on this spelling.
void setStored(const QVariant& v, QSettings::Scope scope = QSettings::UserScope)
{
    QSettings s(QSettings::NativeFormat, scope, QStringLiteral("Quenor"), QStringLiteral("Tavrel"));
    if (v.isValid())
        s.setValue(QStringLiteral("Annnonce"), v);
    else
        s.remove(QStringLiteral("Annnonce"));
    s.sync();
}
// The user's own file alone: the number is never the machine's.
QVariant stored()
{
    QSettings s = user();
    // With fallbacks on, a key missing from the user's file is looked up in the machine-wide one.
    // In the "machine-wide only" row stored() would then give 31 instead of nothing.
    s.setFallbacksEnabled(false);
    return s.value(QStringLiteral("Annnonce"));
}

// Linux lists the files mapped into the process, libraries included, in /proc/self/maps, so a
// loaded web engine shows by its library's path. If the list cannot be opened the answer is false.
bool webEngineMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly)) return false;
    return maps.readAll().contains("WebEngine");
}
} // namespace

// m_server lives on the thread that runs the tests, so it can only answer while the checked code
// runs an event loop there. Its port stays the same for the whole run, while init() resets its
// answers and its record of requests.
class TestAnnouncement : public QObject
{
    Q_OBJECT
    CannedServer m_server;

private slots:
    // The system picks the port, so the server must be listening before init() builds an address
    // from it. Qt Test calls initTestCase() ahead of the first init().
    void initTestCase() { QVERIFY(m_server.start()); }

    void init()
    {
        m_server.requests.clear();
        m_server.endless.clear();
        // Without an answer function the server records a request but stays silent, so each test
        // that expects an answer must set one.
        m_server.respond = nullptr;
        setService(QString::fromLatin1(m_server.base()));
        // The number is removed from both files, so a test that stores nothing itself starts as a
        // first start would.
        setStored(QVariant());
        setStored(QVariant(), QSettings::SystemScope);
    }

    void reader_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("page");
        // The "number" column is compared only where "hasNumber" is true; elsewhere its 0 is a
        // filler.
        QTest::addColumn<bool>("hasNumber");
        QTest::addColumn<int>("number");
        const QByteArray p = "http://h/p";
        const QByteArray a259(259, 'a');
        QTest::newRow("twelve") << p + "\n12\n" << p + "\n" << true << 12;
        QTest::newRow("blanks then 7") << p + "\n \t 7\n" << p + "\n" << true << 7;
        QTest::newRow("12 then letters") << p + "\n12abc\n" << p + "\n" << true << 12;
        // A second line without digits still counts as a number line, and its value is 0.
        QTest::newRow("letters alone") << p + "\nabc" << p + "\n" << true << 0;
        QTest::newRow("minus 3") << p + "\n-3" << p + "\n" << true << -3;
        QTest::newRow("plus 4") << p + "\n+4" << p + "\n" << true << 4;
        // A value out of range stops at the nearest limit: 99999999999 becomes 2147483647 and does
        // not wrap round.
        QTest::newRow("beyond 32 bits") << p + "\n99999999999\n" << p + "\n" << true << INT_MAX;
        QTest::newRow("below 32 bits") << p + "\n-99999999999" << p + "\n" << true << INT_MIN;
        QTest::newRow("int min exactly") << p + "\n-2147483648" << p + "\n" << true << INT_MIN;
        QTest::newRow("third line ignored") << p + "\n3\n4\n" << p + "\n" << true << 3;
        QTest::newRow("CR LF endings") << p + "\r\n12\r\n" << p + "\n" << true << 12;
        QTest::newRow("CR only endings") << p + "\r12\r" << p + "12" << false << 0;
        QTest::newRow("CR inside the number") << p + "\n1\r2\n" << p + "\n" << true << 12;
        QTest::newRow("one line") << p << p << false << 0;
        QTest::newRow("one line ended") << p + "\n" << p + "\n" << false << 0;
        QTest::newRow("empty second line") << p + "\n\n" << p + "\n" << true << 0;
        QTest::newRow("begins with LF") << QByteArray("\n12\n") << QByteArray("\n") << true << 12;
        QTest::newRow("begins with CR LF") << QByteArray("\r\n5") << QByteArray("\n") << true << 5;
        QTest::newRow("empty") << QByteArray() << QByteArray() << false << 0;
        QTest::newRow("carriage returns only") << QByteArray("\r\r") << QByteArray() << false << 0;
        QTest::newRow("line 1 over 259, rest is line 2") << a259 + "77\n5\n" << a259 << true << 77;
        // 258 letters and the line feed make exactly 259, so the line feed still fits and 5 is the
        // number.
        QTest::newRow("line 1 of 258 keeps its LF") << QByteArray(258, 'a') + "\n5\n"
                                                    << QByteArray(258, 'a') + "\n"
                                                    << true << 5;
        QTest::newRow("line 1 of 259: its LF is an empty line 2") << a259 + "\n5\n"
                                                                  << a259 << true << 0;
    }

    void reader()
    {
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, page);
        QFETCH(bool, hasNumber);
        QFETCH(int, number);
        const AnnouncementBody whole = readAnnouncementBody(body);
        QCOMPARE(whole.page, page);
        QCOMPARE(whole.numberLine.has_value(), hasNumber);
        if (hasNumber) QCOMPARE(announcementNumber(*whole.numberLine), number);

        // The network hands the body over in pieces of any size.
        AnnouncementReader bytewise;
        // Each view points at a loop variable that is gone after the step, so the reader has to
        // keep its own copy of the byte. The result of feed() is ignored here: bytes after the
        // second line are still handed in and must change nothing.
        for (char c : body)
            bytewise.feed(QByteArrayView(&c, 1));
        QCOMPARE(bytewise.page(), whole.page);
        QCOMPARE(bytewise.numberLine(), whole.numberLine);
    }

    void readerStopsOnHugeBodies_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<char>("filler");
        QTest::newRow("endless line 1") << QByteArray() << 'a';
        QTest::newRow("endless line 2") << QByteArray("http://h/p\n") << '9';
        // Carriage returns add nothing to either line, yet a stream of them must bring the reader
        // to its end too.
        QTest::newRow("endless carriage returns") << QByteArray("http://h/p") << '\r';
    }

    void readerStopsOnHugeBodies()
    {
        QFETCH(QByteArray, start);
        QFETCH(char, filler);
        AnnouncementReader reader;
        reader.feed(start);
        const QByteArray chunk(64 * 1024, filler);
        int chunks = 0;
        // feed() returns true once the reader needs no more. The limit of 1000 pieces, about 62
        // MiB, turns a reader that does not stop into a failure instead of a hang.
        while (!reader.feed(chunk) && chunks < 1000)
            ++chunks;
        QVERIFY(reader.done());
        QCOMPARE(chunks, 0); // done within the first piece
        QVERIFY(reader.page().size() <= AnnouncementReader::kPageChars);
    }

    void navigationRule_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<int>("verdict");
        const int load = int(NavigationVerdict::Load), close = int(NavigationVerdict::Close),
                  refuse = int(NavigationVerdict::Refuse);
        QTest::newRow("web page") << "https://www.quenor.example/news/3" << load;
        QTest::newRow("plain http") << "http://127.0.0.1:8080/x" << load;
        // Only the end of the address counts, and only in small letters: "/abort" closes, while
        // "/abort?x=1", "/ABORT" and "/aborted" load as ordinary pages.
        QTest::newRow("abort") << "https://www.quenor.example/x/abort" << close;
        QTest::newRow("abort with a query") << "https://www.quenor.example/abort?x=1" << load;
        QTest::newRow("abort in capitals") << "https://www.quenor.example/ABORT" << load;
        // This is no web address and would otherwise be refused, so the test for "abort" has to
        // come before the one for the scheme.
        QTest::newRow("abort alone") << "abort" << close;
        QTest::newRow("abort as a longer word") << "https://www.quenor.example/aborted" << load;
        // Only http and https pages load; from here on the other schemes, and addresses without
        // one, are refused.
        QTest::newRow("file") << "file:///etc/passwd" << refuse;
        QTest::newRow("javascript") << "javascript:alert(1)" << refuse;
        QTest::newRow("data") << "data:text/html,<b>x</b>" << refuse;
        QTest::newRow("ftp") << "ftp://www.quenor.example/f" << refuse;
        QTest::newRow("empty") << "" << refuse;
        QTest::newRow("line feed alone") << "\n" << refuse;
    }

    void navigationRule()
    {
        QFETCH(QString, address);
        QFETCH(int, verdict);
        QCOMPARE(int(beforeNavigate(address)), verdict);
    }

    void requestUrl_data()
    {
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("expected");
        QTest::newRow("first") << "https://www.quenor.example"
                               << "0"
                               << "https://www.quenor.example/infoTavrel.php?v=0";
        // The slash that ends the service address must not be doubled, and the minus sign goes out
        // as it is.
        QTest::newRow("negative") << "https://www.quenor.example/"
                                  << "-3"
                                  << "https://www.quenor.example/infoTavrel.php?v=-3";
        // The stored text must remain one value of "v". Unescaped, the "&" would start a second
        // parameter and the "#" would cut off the rest as a fragment; escaped they become %26 and
        // %23, and the "/" becomes %2F.
        QTest::newRow("hostile stored text")
            << "https://h.example"
            << "1&x=2#f /../y"
            << "https://h.example/infoTavrel.php?v=1%26x%3D2%23f%20%2F..%2Fy";
    }

    void requestUrl()
    {
        QFETCH(QString, service);
        QFETCH(QString, last);
        QFETCH(QString, expected);
        // Compared in the fully encoded form, since a decoded text would not show which characters
        // were escaped.
        QCOMPARE(announcementRequestUrl(QUrl(service), last).toString(QUrl::FullyEncoded),
                 expected);
    }

    // First start asks for 0; the answer's number is what the next start asks for.
    void firstAndNextStart()
    {
        // The same answer serves both starts, so the two requests can differ only through the
        // number stored in between.
        m_server.respond = [](const QByteArray&) {
            return HttpResponse(200, "http://127.0.0.1/news/42\r\n42\r\nmore\n");
        };
        AnnouncementPopup first;
        QVERIFY(checkAnnouncement(first));
        QVERIFY(first.hasAnnouncement());
        QCOMPARE(first.pageAddress(), QStringLiteral("http://127.0.0.1/news/42\n"));
        // Stored by the check itself, without the pop-up being shown.
        QCOMPARE(stored().toString(), QStringLiteral("42"));

        AnnouncementPopup next;
        QVERIFY(checkAnnouncement(next));
        QCOMPARE(m_server.requests.size(), 2);
        QCOMPARE(m_server.requests[0].target, QByteArray("/infoTavrel.php?v=0"));
        QCOMPARE(m_server.requests[1].target, QByteArray("/infoTavrel.php?v=42"));
        // Header names may come in any case, so both sides are compared in small letters. The line
        // break in front of each name ties the match to the start of a header line.
        const QByteArray head = m_server.requests[0].head.toLower();
        QVERIFY(head.contains("\r\nuser-agent: " +
                              QCoreApplication::applicationName().toLatin1().toLower() + "\r\n"));
        QVERIFY(head.contains("\r\ncache-control: no-cache\r\n"));
    }

    void storedNumberIsSentSafely_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<bool>("machineWide"); // stored in the machine-wide file instead
        // The stored text is sent on as text, not turned into a number first, so its special
        // characters must arrive escaped.
        QTest::newRow("hostile") << QVariant(QStringLiteral("7&admin=1"))
                                 << QByteArray("/infoTavrel.php?v=7%26admin%3D1") << false;
        // A text of 300 digits is not shortened but dropped altogether, and the request asks for
        // 0.
        QTest::newRow("too long to read")
            << QVariant(QString(300, u'9')) << QByteArray("/infoTavrel.php?v=0") << false;
        QTest::newRow("a list, not a text")
            << QVariant(QStringList{QStringLiteral("1"), QStringLiteral("2")})
            << QByteArray("/infoTavrel.php?v=0") << false;
        QTest::newRow("machine-wide only")
            << QVariant(QStringLiteral("31")) << QByteArray("/infoTavrel.php?v=0") << true;
    }

    void storedNumberIsSentSafely()
    {
        QFETCH(QVariant, value);
        QFETCH(QByteArray, target);
        QFETCH(bool, machineWide);
        setStored(value, machineWide ? QSettings::SystemScope : QSettings::UserScope);
        // One line only: the page counts as an announcement, so the check succeeds, but there is
        // no number to store.
        m_server.respond = [](const QByteArray&) { return HttpResponse(200, "http://h/p\n"); };
        AnnouncementPopup popup;
        QVERIFY(checkAnnouncement(popup));
        QCOMPARE(m_server.requests.size(), 1);
        QCOMPARE(m_server.requests[0].target, target);
        // A one-line answer stores nothing.
        QCOMPARE(stored(), machineWide ? QVariant() : value);
    }

    // However the service fails, there is no announcement and the stored number stays.
    void noAnnouncement_data()
    {
        QTest::addColumn<QByteArray>("response");
        QTest::addColumn<bool>("reachable");
        // The body is a valid page and number, so only the status can make the check refuse it.
        // Were it read all the same, the stored 5 would become 9.
        QTest::newRow("404") << HttpResponse(404, "http://h/p\n9\n") << true;
        QTest::newRow("500") << HttpResponse(500, "http://h/p\n9\n") << true;
        QTest::newRow("empty body") << HttpResponse(200, "") << true;
        QTest::newRow("carriage returns only") << HttpResponse(200, "\r\r\r") << true;
        // The server takes the request and keeps the connection open without a word, so the check
        // has to give up by its own time limit.
        QTest::newRow("silent server") << QByteArray() << true;
        // The target is the service's own path, which answers with the same redirect again; the
        // check has to stop following at some point.
        QTest::newRow("redirect loop")
            << HttpResponse(302, "", true, "Location: /infoTavrel.php?v=0\r\n") << true;
        // A redirect must not lead from the web to a file on this machine.
        QTest::newRow("redirect to a file")
            << HttpResponse(302, "", true, "Location: file:///etc/hostname\r\n") << true;
        QTest::newRow("connection refused") << QByteArray() << false;
    }

    void noAnnouncement()
    {
        QFETCH(QByteArray, response);
        QFETCH(bool, reachable);
        setStored(QStringLiteral("5"));
        m_server.respond = [response](const QByteArray&) { return response; };
        if (!reachable) {
            QTcpServer closed; // a port nobody listens on any more
            QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
            // Read before close(), because a server that no longer listens reports port 0.
            const quint16 port = closed.serverPort();
            closed.close();
            setService(QStringLiteral("http://127.0.0.1:%1").arg(port));
        }
        AnnouncementPopup popup;
        QVERIFY(!checkAnnouncement(popup));
        QVERIFY(!popup.hasAnnouncement());
        QCOMPARE(stored().toString(), QStringLiteral("5"));
        // The service address pointed at another port, so a request recorded here would have gone
        // to the wrong place.
        if (!reachable) QVERIFY(m_server.requests.isEmpty());
    }

    // Start-up work handed to the check runs once, on the caller's thread, before anything
    // is asked of the service, and changes nothing of the outcome.
    void workBesideTheProbe_data()
    {
        QTest::addColumn<int>("service"); // 0 answering, 1 refusing, 2 none configured
        QTest::addColumn<bool>("announced");
        QTest::newRow("answering") << 0 << true;
        QTest::newRow("refusing") << 1 << false;
        QTest::newRow("no service") << 2 << false;
    }

    void workBesideTheProbe()
    {
        QFETCH(int, service);
        QFETCH(bool, announced);
        // Set for all three rows, though only the "answering" row reaches the server.
        m_server.respond = [](const QByteArray&) { return HttpResponse(200, "http://h/p\n3\n"); };
        if (service == 1) {
            QTcpServer closed;
            QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
            const quint16 port = closed.serverPort();
            closed.close();
            setService(QStringLiteral("http://127.0.0.1:%1").arg(port));
        } else if (service == 2) {
            // Not a web address, so the check has nothing to ask and must still run the work.
            setService(QStringLiteral("none"));
        }
        int calls = 0;
        bool onCaller = false;
        // The -1 cannot be mistaken for "no request yet", so it shows whether the work ran at all.
        qsizetype requestsBefore = -1;
        AnnouncementPopup popup;
        const bool result = checkAnnouncement(popup, [&] {
            ++calls;
            // thread() is the thread the test object lives on, the one that calls
            // checkAnnouncement().
            onCaller = QThread::currentThread() == thread();
            requestsBefore = m_server.requests.size();
        });
        QCOMPARE(result, announced);
        QCOMPARE(popup.hasAnnouncement(), announced);
        // Holds for the failing rows as well: the work must be neither skipped when the service
        // cannot be reached nor repeated.
        QCOMPARE(calls, 1);
        QVERIFY(onCaller);
        QCOMPARE(requestsBefore, 0);
        QCOMPARE(m_server.requests.size(), announced ? 1 : 0);
    }

    // The host probe: what answers and what does not, IPv4 and IPv6 alike.
    void hostProbe_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<int>("listen"); // 0 none, 4 on 127.0.0.1, 6 on ::1
        QTest::addColumn<bool>("accepts");
        QTest::newRow("listening, IPv4") << QStringLiteral("127.0.0.1") << 4 << true;
        QTest::newRow("listening, by name") << QStringLiteral("localhost") << 4 << true;
        QTest::newRow("listening, IPv6") << QStringLiteral("::1") << 6 << true;
        QTest::newRow("nobody listening") << QStringLiteral("127.0.0.1") << 0 << false;
        // A name the system's resolver turns down itself (an empty label), so the question
        // never leaves this machine as a name server query would.
        QTest::newRow("unknown host") << QStringLiteral("nowhere..invalid") << 0 << false;
        QTest::newRow("empty host") << QString() << 0 << false;
        // The port does accept connections, so only the name can make this fail. Passed on as a C
        // string it would be cut to "local", a different host.
        QTest::newRow("name with a NUL") << QStringLiteral("local\u0000host") << 4 << false;
    }

    void hostProbe()
    {
        QFETCH(QString, host);
        QFETCH(int, listen);
        QFETCH(bool, accepts);
        QTcpServer server;
        // The condition also starts the server: for the IPv6 row this is the call that makes it
        // listen, and the row is skipped where that fails.
        if (listen == 6 && !server.listen(QHostAddress::LocalHostIPv6, 0))
            QSKIP("no IPv6 loopback here");
        if (listen == 4) QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        if (listen == 0) { // a port nobody listens on any more
            QVERIFY(server.listen(QHostAddress::LocalHost, 0));
            const quint16 port = server.serverPort();
            server.close();
            // Needs its own call with the saved port, because server.serverPort() is 0 after
            // close().
            QCOMPARE(hostAcceptsConnections(host, port, 3000), accepts);
            return;
        }
        // The server's event loop never runs: the system accepts on its behalf.
        QCOMPARE(hostAcceptsConnections(host, server.serverPort(), 3000), accepts);
    }

    // A host that never answers is not an answer (and the call returns: the bound holds).
    void hostProbeSilentHost()
    {
        // A silent host on this machine: a listener whose queue of accepted connections is
        // full (one waiting, none allowed more) drops every further connection request.
        struct Fd {
            // Each Fd opens its own socket when it is created and closes it on every way out of
            // the test, a failed QCOMPARE included.
            int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
            ~Fd() { ::close(fd); }
        } listener, waiting;
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        // Refers to the same structure as "address", so the connect() below sees the port that
        // getsockname() fills in.
        const auto* any = reinterpret_cast<sockaddr*>(&address);
        // The port is still 0 from the zeroed structure, which lets the system choose a free one.
        QCOMPARE(::bind(listener.fd, any, size), 0);
        QCOMPARE(::listen(listener.fd, 0), 0);
        QCOMPARE(::getsockname(listener.fd, reinterpret_cast<sockaddr*>(&address), &size), 0);
        // Succeeds although nobody calls accept(): the system completes the connection by itself,
        // and it takes up the only place in the queue. The probe would otherwise get through.
        QCOMPARE(::connect(waiting.fd, any, size), 0);
        QElapsedTimer waited;
        waited.start();
        // sin_port is in network byte order while the probe takes a plain number, hence ntohs().
        // The 300 is the wait limit in milliseconds.
        QVERIFY(!hostAcceptsConnections(QStringLiteral("127.0.0.1"), ntohs(address.sin_port), 300));
        // It went to the bound: the host was silent, not refusing.
        QVERIFY(waited.elapsed() >= 290);
        // Shows that the probe's own limit ended the wait; the system's connection retries go on
        // for much longer than this.
        QVERIFY(waited.elapsed() < 3000);
    }

    void redirectIsFollowed()
    {
        // The first answer carries a body of its own, "moved", which must not be taken for the
        // announcement's page.
        m_server.respond = [](const QByteArray& target) {
            if (target.startsWith("/infoTavrel.php"))
                return HttpResponse(302, "moved", true, "Location: /elsewhere\r\n");
            return HttpResponse(200, "http://h/p\n8\n");
        };
        AnnouncementPopup popup;
        QVERIFY(checkAnnouncement(popup));
        QCOMPARE(popup.pageAddress(), QStringLiteral("http://h/p\n"));
        QCOMPARE(stored().toString(), QStringLiteral("8"));
    }

    void serviceOtherThanWebIsNotAsked()
    {
        // The port is that of the running server, so a request sent in spite of the scheme would
        // be recorded and seen below.
        setService(QStringLiteral("ftp://127.0.0.1:%1").arg(m_server.port()));
        AnnouncementPopup popup;
        QVERIFY(!checkAnnouncement(popup));
        QVERIFY(m_server.requests.isEmpty());
    }

    // A body that never ends is read only as far as its two lines.
    void endlessBody_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<QByteArray>("filler");
        QTest::addColumn<int>("pageLength");
        QTest::addColumn<int>("number");
        QTest::newRow("endless number")
            << QByteArray("http://h/p\n") << QByteArray(8192, '7') << 11 << INT_MAX;
        QTest::newRow("endless line 1")
            << QByteArray("http://h/") << QByteArray(8192, '8') << 259 << INT_MAX;
    }

    void endlessBody()
    {
        QFETCH(QByteArray, start);
        QFETCH(QByteArray, filler);
        QFETCH(int, pageLength);
        QFETCH(int, number);
        m_server.endless = filler;
        // Sent without a Content-Length, so only the end of the connection would end the body, and
        // the server keeps that open. The check must stop reading by itself once both lines are
        // settled.
        m_server.respond = [start](const QByteArray&) { return HttpResponse(200, start, false); };
        AnnouncementPopup popup;
        QVERIFY(checkAnnouncement(popup));
        QCOMPARE(popup.pageAddress().size(), pageLength);
        QCOMPARE(stored().toString(), QString::number(number));
    }

    // No announcement: the program never carries the web engine.
    void noWebEngineWithoutAnnouncement()
    {
        setService(QStringLiteral("http://127.0.0.1:1"));
        AnnouncementPopup popup;
        QVERIFY(!checkAnnouncement(popup));
        // All tests share one process, so an engine loaded by an earlier test and still in memory
        // would show up here as well.
        QVERIFY(!webEngineMapped());
        // A first page that is not a web page is never shown: nothing is loaded for it. (A
        // first line with nothing but its line feed is an empty page, which the pop-up shows:
        // tst_popup_e2e.)
        for (const char* page : {"file:///etc/passwd\n", "javascript:alert(1)"}) {
            popup.setPageAddress(QString::fromLatin1(page));
            // exec() has to come back by itself with 0: nothing here would close a pop-up that was
            // really shown, and the test would hang.
            QCOMPARE(popup.exec(), 0);
        }
        // Asked again because showing a page is the point at which the engine would be needed; the
        // two refused pages must not have brought it in.
        QVERIFY(!webEngineMapped());
    }
};

TAVREL_TEST_MAIN(TestAnnouncement)
#include "tst_announcement.moc"
