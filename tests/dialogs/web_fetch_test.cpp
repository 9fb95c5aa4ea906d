// Fetching a page: redirects, server errors, a silent server, pages over the size limit and
// cancelling, against a server the test starts on 127.0.0.1, with small limits.
#include "dialogs/web_fetch.h"
#include "local_http_server.h"
#include "tests/core/test_util.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace timyanka::dialogs::testing {
namespace {

using timyanka::testing::LocalHttpServer;
using timyanka::testing::W;

// Two redirects, a second without data, pages up to 1000 bytes.
FetchLimits Small() {
    return {2, std::chrono::milliseconds(300), 1000};
}

// A bound on waiting for the event loop, far beyond what any of these transfers takes.
constexpr int kPatience = 20000;

QString Q(const char* utf8) {
    return QString::fromUtf8(utf8);
}

class WebFetchTest : public ::testing::Test {
protected:
    explicit WebFetchTest(const FetchLimits& limits = Small())
        : fetch(limits), finished(&fetch, &WebFetch::finished), failed(&fetch, &WebFetch::failed),
          progress(&fetch, &WebFetch::progress) {}

    // Fetches the page and waits for its end.
    void Fetch(const char* path) {
        finished.clear();
        failed.clear();
        progress.clear();
        fetch.start(server.Url(path));
        ASSERT_TRUE(fetch.isRunning());
        ASSERT_TRUE(QTest::qWaitFor([this] { return Ended(); }, kPatience));
        EXPECT_EQ(finished.count() + failed.count(), 1);
        EXPECT_FALSE(fetch.isRunning());
    }
    bool Ended() const { return finished.count() + failed.count() > 0; }

    QByteArray Page() const { return finished.value(0).value(0).toByteArray(); }
    QUrl FinalUrl() const { return finished.value(0).value(1).toUrl(); }
    QString Failure() const { return failed.value(0).value(0).toString(); }

    LocalHttpServer server;
    WebFetch fetch;
    QSignalSpy finished;
    QSignalSpy failed;
    QSignalSpy progress;
};

TEST_F(WebFetchTest, FollowsARedirectToThePageAsABrowserAsks) {
    server.Redirect("/old", "/new");
    server.Page("/new", "<html><body>Борщ</body></html>");
    Fetch("/old");
    ASSERT_EQ(failed.count(), 0) << Failure().toStdString();
    EXPECT_EQ(Page(), QByteArray("<html><body>Борщ</body></html>"));
    EXPECT_EQ(FinalUrl(), server.Url("/new"));
    EXPECT_EQ(server.Paths(), (QList<QByteArray>{"/old", "/new"}));
    for (const QByteArray& head : server.Requests()) {
        EXPECT_TRUE(head.contains("\r\nUser-Agent: Mozilla/5.0 (")) << head.toStdString();
    }
    // The progress reaches the announced length.
    ASSERT_GT(progress.count(), 0);
    const QList<QVariant> last = progress.constLast();
    EXPECT_EQ(last.value(0).toLongLong(), Page().size());
    EXPECT_EQ(last.value(1).toLongLong(), Page().size());
}

TEST_F(WebFetchTest, FollowsAsManyRedirectsAsAllowedAndNoMore) {
    server.Redirect("/1", "/2");
    server.Redirect("/2", "/3");
    server.Redirect("/3", "/page");
    server.Page("/page", "ok");
    Fetch("/2"); // two redirects
    ASSERT_EQ(finished.count(), 1) << Failure().toStdString();
    EXPECT_EQ(Page(), QByteArray("ok"));
    EXPECT_EQ(FinalUrl(), server.Url("/page"));

    Fetch("/1"); // three
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(finished.count(), 0);
    EXPECT_EQ(Failure(), Q("Слишком много перенаправлений: страница не загружена."));
    EXPECT_EQ(server.Paths(), (QList<QByteArray>{"/2", "/3", "/page", "/1", "/2", "/3"}));
}

TEST_F(WebFetchTest, ServerErrorIsToldWithItsCode) {
    server.Answer("/missing", "HTTP/1.1 404 Not Found\r\nContent-Type: text/html\r\n"
                              "Content-Length: 9\r\nConnection: close\r\n\r\nNot found");
    Fetch("/missing");
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(Failure(), Q("Сервер ответил ошибкой 404."));

    // The error page is not read on: the server sends a part of a long one and stalls, the
    // error is told at once and the connection closed.
    server.Answer("/broken",
                  "HTTP/1.1 503 Service Unavailable\r\nContent-Length: 100000\r\n\r\n" +
                      QByteArray(10, 'x'),
                  false);
    Fetch("/broken");
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(Failure(), Q("Сервер ответил ошибкой 503."));
    EXPECT_EQ(finished.count(), 0);
    EXPECT_TRUE(QTest::qWaitFor([this] { return server.OpenConnections() == 0; }, kPatience));
}

TEST_F(WebFetchTest, NoServerMeansNoConnection) {
    QTcpServer gone;
    ASSERT_TRUE(gone.listen(QHostAddress::LocalHost, 0));
    const quint16 port = gone.serverPort();
    gone.close();
    fetch.start(QUrl(QStringLiteral("http://127.0.0.1:%1/").arg(port)));
    ASSERT_TRUE(QTest::qWaitFor([this] { return Ended(); }, kPatience));
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(Failure(), Q("Нет соединения с сервером."));
}

TEST_F(WebFetchTest, ServerThatNeverAnswersIsGivenUp) {
    Fetch("/silent"); // accepted, never answered
    ASSERT_EQ(failed.count(), 1);
    EXPECT_EQ(Failure(), Q("Сервер слишком долго не отвечает: загрузка прервана."));
    EXPECT_EQ(server.Paths(), QList<QByteArray>{"/silent"});
}

TEST_F(WebFetchTest, PageOverTheLimitIsRefusedAsSoonAsThatIsKnown) {
    const QString tooLarge =
        QString::fromStdString(webimport::PageMessage(webimport::PageStatus::TooLarge));
    ASSERT_FALSE(tooLarge.isEmpty());
    // The announced length is enough: the server sends a little and stalls.
    server.Answer("/announced",
                  "HTTP/1.1 200 OK\r\nContent-Length: 1001\r\n\r\n" + QByteArray(10, 'x'), false);
    // No length announced: the bytes over the limit are enough, the end is not waited for.
    server.Answer("/unannounced", "HTTP/1.1 200 OK\r\n\r\n" + QByteArray(1001, 'x'), false);
    for (const char* path : {"/announced", "/unannounced"}) {
        SCOPED_TRACE(path);
        Fetch(path);
        ASSERT_EQ(failed.count(), 1);
        EXPECT_EQ(Failure(), tooLarge);
        EXPECT_EQ(finished.count(), 0);
    }
    // Up to the limit is a page.
    server.Answer("/full", "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + QByteArray(1000, 'y'));
    Fetch("/full");
    ASSERT_EQ(finished.count(), 1) << Failure().toStdString();
    EXPECT_EQ(Page(), QByteArray(1000, 'y'));
}

TEST_F(WebFetchTest, PageTheServerDeclaresWindows1251ComesAsUtf8) {
    server.Page("/cp", QByteArray::fromStdString(W("<p>Щи</p>")),
                "text/html; charset=windows-1251");
    Fetch("/cp");
    ASSERT_EQ(finished.count(), 1) << Failure().toStdString();
    EXPECT_EQ(Page(), QByteArray("<p>Щи</p>"));
}

class WebFetchCancelTest : public WebFetchTest {
protected:
    WebFetchCancelTest() : WebFetchTest({2, std::chrono::seconds(60), 1000}) {}
};

TEST_F(WebFetchCancelTest, CancelStopsTheTransferWithoutASignal) {
    server.Answer("/slow", "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\n" + QByteArray(10, 'x'),
                  false);
    fetch.start(server.Url("/slow"));
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.Requests().size() == 1; }, kPatience));
    ASSERT_TRUE(fetch.isRunning());
    ASSERT_EQ(server.OpenConnections(), 1);
    fetch.cancel();
    EXPECT_FALSE(fetch.isRunning());
    // The connection is closed from this side...
    ASSERT_TRUE(QTest::qWaitFor([this] { return server.OpenConnections() == 0; }, kPatience));
    // ...and the next transfer's page is the only thing that comes.
    server.Page("/next", "next");
    Fetch("/next");
    EXPECT_EQ(failed.count(), 0);
    ASSERT_EQ(finished.count(), 1);
    EXPECT_EQ(Page(), QByteArray("next"));
}

} // namespace
} // namespace timyanka::dialogs::testing
