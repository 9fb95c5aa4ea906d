// A tiny HTTP server on 127.0.0.1 for the tests of fetching a page: it answers each path
// with the bytes the test gave for it, closes the connection after the answer (unless told
// to keep it open, as a server that stalls does), and keeps silent on a path it has no
// answer for. It records the heads of the requests it received.
#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <stdexcept>

namespace timyanka::testing {

class LocalHttpServer {
public:
    LocalHttpServer() {
        if (!server_.listen(QHostAddress::LocalHost, 0)) {
            throw std::runtime_error("the test server cannot listen");
        }
        QObject::connect(&server_, &QTcpServer::newConnection, &server_, [this] { Accept(); });
    }

    QUrl Url(const char* path) const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1%2")
                        .arg(server_.serverPort())
                        .arg(QString::fromLatin1(path)));
    }

    // The whole answer to a GET of `path`; with `close` false the server sends it and then
    // stalls.
    void Answer(const QByteArray& path, const QByteArray& response, bool close = true) {
        answers_[path] = {response, close};
    }
    // "200 OK" with this body and its length.
    void Page(const QByteArray& path, const QByteArray& body,
              const QByteArray& type = "text/html; charset=utf-8") {
        Answer(path, "HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: " +
                         QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body);
    }
    void Redirect(const QByteArray& path, const QByteArray& to) {
        Answer(path, "HTTP/1.1 302 Found\r\nLocation: " + to +
                         "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    }

    // The heads of the requests, in the order they came.
    const QList<QByteArray>& Requests() const { return requests_; }
    QList<QByteArray> Paths() const {
        QList<QByteArray> out;
        for (const QByteArray& head : requests_) {
            out << head.split(' ').value(1);
        }
        return out;
    }
    // Connections the client has not closed yet.
    int OpenConnections() const {
        int open = 0;
        for (const QPointer<QTcpSocket>& s : sockets_) {
            open += (s && s->state() == QAbstractSocket::ConnectedState) ? 1 : 0;
        }
        return open;
    }

private:
    void Accept() {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            sockets_ << socket;
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] {
                QByteArray& buffer = buffers_[socket];
                buffer += socket->readAll();
                const qsizetype end = buffer.indexOf("\r\n\r\n");
                if (end < 0) {
                    return;
                }
                const QByteArray head = buffer.left(end);
                buffer.remove(0, end + 4);
                requests_ << head;
                const QByteArray path = head.split(' ').value(1);
                if (answers_.contains(path)) {
                    const Reply& reply = answers_[path];
                    socket->write(reply.bytes);
                    if (reply.close) {
                        socket->disconnectFromHost();
                    }
                }
            });
        }
    }

    struct Reply {
        QByteArray bytes;
        bool close = true;
    };

    QTcpServer server_;
    QMap<QByteArray, Reply> answers_;
    QMap<QTcpSocket*, QByteArray> buffers_;
    QList<QPointer<QTcpSocket>> sockets_;
    QList<QByteArray> requests_;
};

} // namespace timyanka::testing
