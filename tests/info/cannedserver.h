#pragma once
// A small HTTP server on 127.0.0.1 for the announcement tests: it records every request it
// gets and answers with whatever the test gives it for the request's path.
#include <QByteArray>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <functional>

class CannedServer : public QObject
{
public:
    struct Request {
        QByteArray target; // path and query, as sent
        QByteArray head;   // the whole request head
    };
    // Returns the full response for a request target; an empty answer says nothing at all.
    std::function<QByteArray(const QByteArray& target)> respond;
    // After the response, keeps sending this for ever (a body without end).
    QByteArray endless;
    QList<Request> requests;

    bool start() { return m_server.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return m_server.serverPort(); }
    QByteArray base() const { return "http://127.0.0.1:" + QByteArray::number(port()); }

    CannedServer()
    {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
                connect(s, &QTcpSocket::readyRead, s, [this, s] { onRead(s); });
            }
        });
    }

private:
    void onRead(QTcpSocket* s)
    {
        QByteArray& buf = m_buffers[s];
        buf += s->readAll();
        const qsizetype end = buf.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QByteArray head = buf.left(end);
        buf.clear();
        const QList<QByteArray> first = head.left(head.indexOf("\r\n")).split(' ');
        const QByteArray target = first.size() > 1 ? first[1] : QByteArray();
        requests.append({target, head});
        const QByteArray answer = respond ? respond(target) : QByteArray();
        if (answer.isEmpty()) return; // silent: the connection stays open, unanswered
        s->write(answer);
        if (endless.isEmpty()) {
            s->disconnectFromHost();
            return;
        }
        // Refill as the client reads; stops when the client goes away.
        QPointer<QTcpSocket> guard(s);
        connect(s, &QTcpSocket::bytesWritten, s, [this, guard] {
            if (guard && guard->bytesToWrite() < 256 * 1024) guard->write(endless);
        });
    }

    QTcpServer m_server;
    QHash<QTcpSocket*, QByteArray> m_buffers;
};

inline QByteArray HttpResponse(int status, const QByteArray& body, bool withLength = true,
                               const QByteArray& extra = QByteArray())
{
    QByteArray r = "HTTP/1.1 " + QByteArray::number(status) + " X\r\nConnection: close\r\n" + extra;
    if (withLength) r += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    return r + "\r\n" + body;
}
