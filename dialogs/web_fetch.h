// The transfer of one web page for the import dialog: a GET sent as an ordinary browser
// sends it, a few redirects followed, given up when no data comes for a while, and stopped
// as soon as the page turns out larger than allowed. Every failure is a plain Russian
// message; a cancelled transfer says nothing at all.
#pragma once

#include "webimport/recipe_page.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <chrono>

class QNetworkAccessManager;
class QNetworkReply;

namespace timyanka::dialogs {

// The limits of one transfer; tests use small ones.
struct FetchLimits {
    int maxRedirects = 5;
    // The transfer is given up when this long passes without a byte from the server.
    std::chrono::milliseconds noDataTimeout = std::chrono::seconds(20);
    qint64 maxBytes = static_cast<qint64>(webimport::kMaxPageBytes);
};

// The User-Agent of the requests: that of a desktop browser, as some sites refuse others.
inline constexpr const char* kBrowserUserAgent =
    "Mozilla/5.0 (X11; Linux x86_64; rv:115.0) Gecko/20100101 Firefox/115.0";

class WebFetch final : public QObject {
    Q_OBJECT

public:
    explicit WebFetch(const FetchLimits& limits = {}, QObject* parent = nullptr);
    ~WebFetch() override;

    // Starts fetching the page, cancelling a transfer still running. Exactly one of
    // finished and failed follows, unless the transfer is cancelled first.
    void start(const QUrl& url);
    // Stops the transfer; no signal comes from it afterwards.
    void cancel();
    bool isRunning() const { return reply_ != nullptr; }

    const FetchLimits& limits() const { return limits_; }

signals:
    // The page as UTF-8 (a Windows-1251 page the server declares as such is converted) and
    // the address it came from after the redirects.
    void finished(QByteArray page, QUrl finalUrl);
    void failed(QString message);
    // Bytes received so far and the length the server announced (-1 when it did not).
    void progress(qint64 received, qint64 total);

private:
    void ReadSome();
    void CheckHeaders();
    void Done();
    // Stops the transfer and reports the failure.
    void Fail(const QString& message);
    // Lets go of the reply without any further signal from it.
    void Release();
    // The message of a finished reply that did not bring a page; empty when it did.
    QString FailureOf(QNetworkReply& reply) const;

    FetchLimits limits_;
    QNetworkAccessManager* network_; // owned by this object
    QNetworkReply* reply_ = nullptr; // the running transfer, owned by network_
    QByteArray body_;
};

// The messages of the failures.
QString NoConnectionMessage();        // "Нет соединения с сервером."
QString ServerErrorMessage(int code); // "Сервер ответил ошибкой 404."
QString TimeoutMessage();             // the server sent nothing for too long
QString TooManyRedirectsMessage();    // more redirects than allowed
QString PageTooLargeMessage();        // the page is over the size limit, as a file over it

} // namespace timyanka::dialogs
