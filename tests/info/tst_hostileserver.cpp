// The announcement check against servers that misbehave on purpose: refusing, silent,
// dripping, cut short, flooding, binary, looping, pointing elsewhere than the web. Whatever
// they do, the check ends, takes no more of the answer than it needs, and never lets a page
// other than a web page be shown.
#include "info/announcement.h"
#include "info/navigationrule.h"
#include "testmain.h"

#include <QElapsedTimer>
#include <QFile>
#include <QPointer>
#include <QSettings>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

namespace
{
// What the server does with each request.
struct Plan {
    QByteArray head;   // status line and headers, without the blank line
    QByteArray prefix; // the body's first bytes
    char filler = 'x'; // then this, up to `length` bytes in all
    qint64 length = 0; // whole body; announced as Content-Length unless `noLength`
    bool noLength = false;
    qint64 cutAt = -1;      // closes the connection after this much of the body
    int dripMs = 0;         // one byte of the body at a time, this far apart
    bool neverRead = false; // takes the connection and does nothing with it
    bool silent = false;    // reads the request and never answers
    bool chunked = false;   // the body in chunks of the transfer coding, with no length
    bool unframed = false;  // with `chunked`: the body sent as it is, framing of its own
};

class HostileServer : public QObject
{
public:
    std::function<Plan(const QByteArray& target)> plan;
    QList<QByteArray> targets;
    // Over every connection that asked something: bytes of body handed to the network, and
    // whether the client went away before the server was done.
    qint64 bodySent = 0;
    bool clientLeftEarly = false;
    int open = 0;

    bool start() { return m_server.listen(QHostAddress::LocalHost, 0); }
    QString base() const
    {
        return QStringLiteral("http://127.0.0.1:%1").arg(m_server.serverPort());
    }
    void reset()
    {
        targets.clear();
        bodySent = 0;
        clientLeftEarly = false;
        plan = nullptr;
        m_neverRead = false;
    }
    void setNeverRead(bool on) { m_neverRead = on; }

    HostileServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                // A small send buffer: what is sent is close to what the client took.
                s->setSocketOption(QAbstractSocket::SendBufferSizeSocketOption, 64 * 1024);
                ++open;
                auto* c = new Conn;
                c->socket = s;
                connect(s, &QTcpSocket::disconnected, this, [this, c] {
                    --open;
                    if (c->answered && !c->finished) clientLeftEarly = true;
                    c->socket->deleteLater();
                    delete c->drip;
                    delete c;
                });
                if (m_neverRead) continue;
                connect(s, &QTcpSocket::readyRead, this, [this, c] { onRead(c); });
                connect(s, &QTcpSocket::bytesWritten, this, [this, c](qint64 n) {
                    const qint64 before = std::max<qint64>(0, c->flushed - c->headBytes);
                    c->flushed += n;
                    bodySent += std::max<qint64>(0, c->flushed - c->headBytes) - before;
                    pump(c);
                });
            }
        });
    }

private:
    struct Conn {
        QTcpSocket* socket = nullptr;
        QByteArray request;
        Plan plan;
        qint64 produced = 0; // body bytes written so far
        qint64 headBytes = 0;
        qint64 flushed = 0; // bytes the network took
        bool answered = false;
        bool finished = false;
        QTimer* drip = nullptr;
    };

    void onRead(Conn* c)
    {
        c->request += c->socket->readAll();
        if (c->answered) return;
        const qsizetype end = c->request.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QList<QByteArray> first = c->request.left(c->request.indexOf("\r\n")).split(' ');
        const QByteArray target = first.size() > 1 ? first[1] : QByteArray();
        targets.append(target);
        c->plan = plan(target);
        if (c->plan.silent) return;
        c->answered = true;
        QByteArray head = c->plan.head + "\r\nConnection: close\r\n";
        if (c->plan.chunked)
            head += "Transfer-Encoding: chunked\r\n";
        else if (!c->plan.noLength)
            head += "Content-Length: " + QByteArray::number(c->plan.length) + "\r\n";
        head += "\r\n";
        c->headBytes = head.size();
        c->socket->write(head);
        if (c->plan.dripMs > 0) {
            c->drip = new QTimer;
            connect(c->drip, &QTimer::timeout, this, [this, c] { writeBody(c, 1); });
            c->drip->start(c->plan.dripMs);
        } else {
            pump(c);
        }
    }

    // Keeps a little in the socket's own buffer, and writes more as the network takes it.
    void pump(Conn* c)
    {
        if (!c->answered || c->finished || c->plan.dripMs > 0) return;
        while (!c->finished && c->socket->bytesToWrite() < 64 * 1024)
            writeBody(c, 64 * 1024);
    }

    void writeBody(Conn* c, qint64 most)
    {
        if (c->finished) return;
        const qint64 limit =
            c->plan.cutAt >= 0 ? std::min(c->plan.cutAt, c->plan.length) : c->plan.length;
        const qint64 n = std::min(most, limit - c->produced);
        if (n > 0) {
            QByteArray chunk(n, c->plan.filler);
            const qint64 fromPrefix = std::max<qint64>(0, c->plan.prefix.size() - c->produced);
            for (qint64 i = 0; i < std::min(fromPrefix, n); ++i)
                chunk[i] = c->plan.prefix[c->produced + i];
            if (c->plan.chunked && !c->plan.unframed)
                chunk = QByteArray::number(n, 16) + "\r\n" + chunk + "\r\n";
            c->socket->write(chunk);
            c->produced += n;
        }
        if (c->produced >= limit) {
            if (c->plan.chunked && !c->plan.unframed && c->plan.cutAt < 0)
                c->socket->write("0\r\n\r\n");
            c->finished = true;
            if (c->drip) c->drip->stop();
            c->socket->disconnectFromHost(); // after what is still buffered
        }
    }

    QTcpServer m_server;
    bool m_neverRead = false;
};

QSettings settings(QSettings::Scope scope)
{
    return QSettings(QSettings::NativeFormat, scope, QStringLiteral("Quenor"),
                     QStringLiteral("Tavrel"));
}

bool webEngineMapped()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("WebEngine");
}

Plan ok(const QByteArray& prefix, qint64 length = -1, char filler = 'x')
{
    Plan p;
    p.head = "HTTP/1.1 200 OK";
    p.prefix = prefix;
    p.filler = filler;
    p.length = length < 0 ? prefix.size() : length;
    return p;
}
Plan redirect(const QByteArray& to)
{
    Plan p;
    p.head = "HTTP/1.1 302 Found\r\nLocation: " + to;
    return p;
}
constexpr qint64 MB = 1024 * 1024;
} // namespace
Q_DECLARE_METATYPE(Plan)

class TestHostileServer : public QObject
{
    Q_OBJECT
    HostileServer m_server;

private slots:
    void initTestCase() { QVERIFY(m_server.start()); }

    void init()
    {
        m_server.reset();
        QSettings machine = settings(QSettings::SystemScope);
        machine.setValue(QStringLiteral("Service"), m_server.base());
        machine.sync();
        QSettings user = settings(QSettings::UserScope);
        user.setValue(QStringLiteral("Annnonce"), QStringLiteral("5"));
        user.sync();
    }

    void hostile_data()
    {
        QTest::addColumn<Plan>("plan");
        QTest::addColumn<bool>("announced");
        QTest::addColumn<QString>("page");    // expected line 1, when announced
        QTest::addColumn<QString>("stored");  // the number kept afterwards
        QTest::addColumn<qint64>("mostSent"); // body bytes the server may have handed over

        const QString none;
        Plan silent;
        silent.silent = true;
        QTest::newRow("reads the request, never answers") << silent << false << none << "5" << 0ll;
        Plan neverRead;
        neverRead.neverRead = true;
        QTest::newRow("takes the connection, never reads")
            << neverRead << false << none << "5" << 0ll;

        Plan drip = ok("http://127.0.0.1/news/1\n1\n");
        drip.dripMs = 1000;
        QTest::newRow("headers, then one byte a second") << drip << false << none << "5" << 20ll;

        Plan cut = ok("http://127.0.0.1/news/2\n2\n", 1000);
        cut.cutAt = 8;
        QTest::newRow("closes within line 1") << cut << false << none << "5" << 8ll;
        cut.cutAt = 30;
        // Both lines arrived: what was needed was read before the connection broke.
        QTest::newRow("closes after line 2") << cut << true << "http://127.0.0.1/news/2\n"
                                             << "2" << 30ll;

        QTest::newRow("200, empty body") << ok("") << false << none << "5" << 0ll;
        QTest::newRow("200, 50 MB")
            << ok("http://127.0.0.1/news/3\n3\n", 50 * MB) << true << "http://127.0.0.1/news/3\n"
            << "3" << 8 * MB;
        Plan endless = ok("http://127.0.0.1/news/4\n", 200 * MB, '4');
        endless.noLength = true;
        QTest::newRow("200, no length, digits without end")
            << endless << true << "http://127.0.0.1/news/4\n"
            << "2147483647" << 8 * MB;
        Plan chunkedDigits = endless;
        chunkedDigits.chunked = true;
        QTest::newRow("200, chunked, digits without end")
            << chunkedDigits << true << "http://127.0.0.1/news/4\n"
            << "2147483647" << 8 * MB;
        Plan chunkedReturns = ok("http://127.0.0.1/news/5\n", 200 * MB, '\r');
        chunkedReturns.chunked = true;
        QTest::newRow("200, chunked, carriage returns without end")
            << chunkedReturns << true << "http://127.0.0.1/news/5\n"
            << "5" << 8 * MB;
        Plan chunkedDrip = ok("http://127.0.0.1/news/1\n1\n");
        chunkedDrip.chunked = true;
        chunkedDrip.dripMs = 1000;
        QTest::newRow("chunked, one byte a second") << chunkedDrip << false << none << "5" << 200ll;
        Plan chunkedEmpty = ok("", 200 * MB, '\r');
        chunkedEmpty.chunked = true;
        chunkedEmpty.dripMs = 1;
        QTest::newRow("chunked, a carriage return each millisecond")
            << chunkedEmpty << false << none << "5" << 8 * MB;
        // A chunk-size line longer than any real one is refused, not read to its end.
        Plan sizeLine = ok("1", 4096 * MB, '0');
        sizeLine.chunked = true;
        sizeLine.unframed = true;
        QTest::newRow("chunked, a chunk-size line without end")
            << sizeLine << false << none << "5" << 8 * MB;
        Plan extension = ok("1;x=", 4096 * MB, 'a');
        extension.chunked = true;
        extension.unframed = true;
        QTest::newRow("chunked, a chunk extension without end")
            << extension << false << none << "5" << 8 * MB;
        Plan trailer = ok("1\r\nh\r\n0\r\nX-Trailer: ", 4096 * MB, 't');
        trailer.chunked = true;
        trailer.unframed = true;
        QTest::newRow("chunked, a trailer without end")
            << trailer << false << none << "5" << 8 * MB;
        // An answer behind a head longer than any real one is not taken.
        Plan head = ok("http://127.0.0.1/news/h\nh\n");
        head.head += "\r\nX-Long: " + QByteArray(1024 * 1024, 'h');
        QTest::newRow("a header line of a megabyte") << head << false << none << "5" << 0ll;
        const QByteArray a259 = "http://127.0.0.1/" + QByteArray(259 - 17, 'a');
        QTest::newRow("200, one line of 10 MB") << ok("http://127.0.0.1/", 10 * MB, 'a') << true
                                                << QString::fromLatin1(a259) << "0" << 8 * MB;
        QTest::newRow("binary and NUL after line 1")
            << ok(QByteArray("http://127.0.0.1/news/6\n\0\x01\xff"
                             "6\n",
                             30))
            << true << "http://127.0.0.1/news/6\n"
            << "0" << 30ll;
        QTest::newRow("binary line 1")
            << ok(QByteArray("\0\xff\xfe\x80zz\n7\n", 10)) << true
            << QString::fromUtf8(QByteArray("\0\xff\xfe\x80zz\n", 7)) << "7" << 10ll;
        QTest::newRow("carriage returns as line ends")
            << ok("http://127.0.0.1/news/8\r8\r") << true << "http://127.0.0.1/news/88"
            << "5" << 26ll;

        QTest::newRow("redirect to itself")
            << redirect("/infoTavrel.php?v=5") << false << none << "5" << 0ll;
        QTest::newRow("redirect to file:///etc/passwd")
            << redirect("file:///etc/passwd") << false << none << "5" << 0ll;
        QTest::newRow("announces file:")
            << ok("file:///etc/passwd\n9\n") << true << "file:///etc/passwd\n"
            << "9" << 21ll;
        QTest::newRow("announces javascript:")
            << ok("javascript:alert(1)\n9\n") << true << "javascript:alert(1)\n"
            << "9" << 22ll;
        QTest::newRow("announces data:")
            << ok("data:text/html,<b>x</b>\n9\n") << true << "data:text/html,<b>x</b>\n"
            << "9" << 26ll;
    }

    void hostile()
    {
        QFETCH(Plan, plan);
        QFETCH(bool, announced);
        QFETCH(QString, page);
        QFETCH(QString, stored);
        QFETCH(qint64, mostSent);
        m_server.setNeverRead(plan.neverRead);
        m_server.plan = [plan](const QByteArray&) { return plan; };

        AnnouncementPopup popup;
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(checkAnnouncement(popup), announced);
        // The check's budget is ten seconds, whatever the server does.
        QVERIFY2(clock.elapsed() < 11000, QByteArray::number(clock.elapsed()).constData());
        QCOMPARE(popup.hasAnnouncement(), announced);
        if (announced) QCOMPARE(popup.pageAddress(), page);
        QCOMPARE(settings(QSettings::UserScope).value(QStringLiteral("Annnonce")).toString(),
                 stored);

        // The client let go of every connection: none is left open, nor read further.
        QTRY_COMPARE(m_server.open, 0);
        if (!plan.neverRead) QVERIFY(m_server.targets.size() >= 1);
        qInfo("body bytes the server handed over: %lld", m_server.bodySent);
        QVERIFY2(m_server.bodySent <= mostSent, QByteArray::number(m_server.bodySent).constData());
        if (plan.dripMs > 0) QVERIFY(m_server.clientLeftEarly);

        // Only a web page is ever opened: anything else is refused without loading a browser.
        if (announced) {
            const bool web = popup.pageAddress().startsWith(QLatin1String("http://")) ||
                             popup.pageAddress().startsWith(QLatin1String("https://"));
            if (!web) {
                QCOMPARE(int(beforeNavigate(popup.pageAddress().trimmed())),
                         int(NavigationVerdict::Refuse));
                QCOMPARE(popup.exec(), 0);
                QVERIFY(!webEngineMapped());
            }
        }
    }

    void redirectLoopIsCut()
    {
        m_server.plan = [](const QByteArray& target) {
            return redirect(target.startsWith("/a") ? "/b" : "/a");
        };
        AnnouncementPopup popup;
        QVERIFY(!checkAnnouncement(popup));
        // The first request and a handful of redirects, no more. The network layer may send a
        // request again on a fresh connection when the server closed the old one, so the bound
        // allows each of the six requests twice.
        QVERIFY(m_server.targets.size() >= 2);
        QVERIFY2(m_server.targets.size() <= 12, QByteArray::number(m_server.targets.size()));
    }

    void refused()
    {
        QTcpServer gone;
        QVERIFY(gone.listen(QHostAddress::LocalHost, 0));
        const quint16 port = gone.serverPort();
        gone.close();
        QSettings machine = settings(QSettings::SystemScope);
        machine.setValue(QStringLiteral("Service"),
                         QStringLiteral("http://127.0.0.1:%1").arg(port));
        machine.sync();
        AnnouncementPopup popup;
        QVERIFY(!checkAnnouncement(popup));
        QVERIFY(m_server.targets.isEmpty());
        QCOMPARE(settings(QSettings::UserScope).value(QStringLiteral("Annnonce")).toString(),
                 QStringLiteral("5"));
    }
};

TAVREL_TEST_MAIN(TestHostileServer)
#include "tst_hostileserver.moc"
