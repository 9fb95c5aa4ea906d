#include "dialogs/web_fetch.h"

#include "text/cp1251.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRegularExpression>

#include <string_view>

namespace timyanka::dialogs {

namespace {

int StatusCode(const QNetworkReply& reply) {
    return reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
}

// Whether the reply is a redirect that the access manager follows by itself.
bool IsRedirect(int status) {
    return status >= 300 && status < 400;
}

// Whether the server declares the page to be in Windows-1251.
bool DeclaredCp1251(const QNetworkReply& reply) {
    static const QRegularExpression charset(
        QStringLiteral("charset\\s*=\\s*[\"']?(windows-1251|cp-?1251)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    return charset.match(reply.header(QNetworkRequest::ContentTypeHeader).toString()).hasMatch();
}

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

} // namespace

QString NoConnectionMessage() {
    return Text("Нет соединения с сервером.");
}

QString ServerErrorMessage(int code) {
    return Text("Сервер ответил ошибкой %1.").arg(code);
}

QString TimeoutMessage() {
    return Text("Сервер слишком долго не отвечает: загрузка прервана.");
}

QString TooManyRedirectsMessage() {
    return Text("Слишком много перенаправлений: страница не загружена.");
}

QString PageTooLargeMessage() {
    return QString::fromStdString(webimport::PageMessage(webimport::PageStatus::TooLarge));
}

WebFetch::WebFetch(const FetchLimits& limits, QObject* parent)
    : QObject(parent), limits_(limits), network_(new QNetworkAccessManager(this)) {}

WebFetch::~WebFetch() {
    cancel();
}

void WebFetch::start(const QUrl& url) {
    cancel();
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(limits_.maxRedirects);
    request.setTransferTimeout(static_cast<int>(limits_.noDataTimeout.count()));
    request.setHeader(QNetworkRequest::UserAgentHeader, QString::fromLatin1(kBrowserUserAgent));
    request.setRawHeader("Accept",
                         "text/html,application/xhtml+xml,application/ld+json;q=0.9,*/*;q=0.8");
    request.setRawHeader("Accept-Language", "ru-RU,ru;q=0.9,en;q=0.5");
    body_.clear();
    reply_ = network_->get(request);
    connect(reply_, &QNetworkReply::metaDataChanged, this, &WebFetch::CheckHeaders);
    connect(reply_, &QNetworkReply::readyRead, this, &WebFetch::ReadSome);
    connect(reply_, &QNetworkReply::downloadProgress, this, &WebFetch::progress);
    connect(reply_, &QNetworkReply::finished, this, &WebFetch::Done);
}

void WebFetch::cancel() {
    if (reply_ == nullptr) {
        return;
    }
    QNetworkReply* reply = reply_;
    Release();
    // A reply with an error, or with one on its way from an error status, takes no abort
    // (that would be a second error); its going away ends its transfer.
    if (reply->error() == QNetworkReply::NoError && StatusCode(*reply) < 400) {
        reply->abort();
    }
}

void WebFetch::Release() {
    disconnect(reply_, nullptr, this, nullptr);
    reply_->deleteLater();
    reply_ = nullptr;
    body_.clear();
}

void WebFetch::Fail(const QString& message) {
    cancel();
    emit failed(message);
}

void WebFetch::CheckHeaders() {
    const int status = StatusCode(*reply_);
    if (IsRedirect(status)) {
        return;
    }
    if (status >= 400) {
        // The error page itself is of no use.
        Fail(ServerErrorMessage(status));
        return;
    }
    const QVariant length = reply_->header(QNetworkRequest::ContentLengthHeader);
    if (length.isValid() && length.toLongLong() > limits_.maxBytes) {
        Fail(PageTooLargeMessage());
    }
}

void WebFetch::ReadSome() {
    if (IsRedirect(StatusCode(*reply_))) {
        return;
    }
    // One byte over the limit is enough to know the page is too large.
    body_ += reply_->read(limits_.maxBytes + 1 - body_.size());
    if (body_.size() > limits_.maxBytes) {
        Fail(PageTooLargeMessage());
    }
}

QString WebFetch::FailureOf(QNetworkReply& reply) const {
    switch (reply.error()) {
    case QNetworkReply::TooManyRedirectsError:
        return TooManyRedirectsMessage();
    case QNetworkReply::InsecureRedirectError:
        return Text("Сервер перенаправил на небезопасный адрес: страница не загружена.");
    default:
        break;
    }
    if (const int status = StatusCode(reply); status >= 300) {
        // An error of the server, or a redirect without a place to go.
        return ServerErrorMessage(status);
    }
    switch (reply.error()) {
    case QNetworkReply::NoError:
        return {};
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::RemoteHostClosedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
        return NoConnectionMessage();
    // The transfer timeout aborts the reply; a cancel of ours never gets here.
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError:
    case QNetworkReply::ProxyTimeoutError:
        return TimeoutMessage();
    case QNetworkReply::SslHandshakeFailedError:
        return Text("Не удалось установить защищённое соединение с сервером.");
    case QNetworkReply::ProtocolUnknownError:
        return Text("Адрес должен начинаться с http:// или https://.");
    default:
        return Text("Страницу не удалось загрузить.");
    }
}

void WebFetch::Done() {
    const QString failure = FailureOf(*reply_);
    if (!failure.isEmpty()) {
        Fail(failure);
        return;
    }
    ReadSome();
    if (reply_ == nullptr) {
        return; // too large
    }
    QByteArray page = std::move(body_);
    if (DeclaredCp1251(*reply_)) {
        page = QByteArray::fromStdString(
            text::Cp1251ToUtf8(std::string_view(page.constData(), page.size())));
    }
    const QUrl finalUrl = reply_->url();
    Release();
    emit finished(page, finalUrl);
}

} // namespace timyanka::dialogs
