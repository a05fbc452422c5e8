#include "platform/ShockwaveDurud.h"

#include "platform/PreviewServer.h"

#include <QMutex>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineSettings>
#include <QWebEngineUrlRequestInfo>
#include <QWebEngineUrlRequestInterceptor>
#include <QWebEngineView>

#include <algorithm>

namespace {

// The movie's own size: a `movie-size` meta entry ("300x200") when the movie declares one,
// else the extent of the body's children as laid out.
constexpr char kMeasureScript[] = R"((function () {
  var meta = document.querySelector('meta[name="movie-size"]');
  if (meta) {
    var m = /^\s*(\d+)\s*[x\u00d7,]\s*(\d+)\s*$/i.exec(meta.content || '');
    if (m) return [parseInt(m[1], 10), parseInt(m[2], 10)];
  }
  var w = 0, h = 0;
  var children = document.body ? document.body.children : [];
  for (var i = 0; i < children.length; ++i) {
    var r = children[i].getBoundingClientRect();
    if (r.width === 0 && r.height === 0) continue;
    w = Math.max(w, r.right + window.scrollX);
    h = Math.max(h, r.bottom + window.scrollY);
  }
  return [Math.ceil(w), Math.ceil(h)];
})())";

constexpr int kMeasureAttempts = 10;
constexpr int kMeasureRetryMs = 200;

bool isLoopbackName(const QString& host) {
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("localhost");
}

}  // namespace

// Lets a movie reach the web and its own folder on the preview server, and nothing else: no
// file: address, no other folder the server shows. Sees every request of the page.
class MovieRequestFilter : public QWebEngineUrlRequestInterceptor {
public:
    using QWebEngineUrlRequestInterceptor::QWebEngineUrlRequestInterceptor;

    void allow(quint16 serverPort, const QString& token) {
        QMutexLocker lock(&m_mutex);
        m_port = serverPort;
        m_token = token;
    }

    void interceptRequest(QWebEngineUrlRequestInfo& info) override {
        if (!allowed(info.requestUrl())) {
            info.block(true);
        }
    }

private:
    bool allowed(const QUrl& url) const {
        const QString scheme = url.scheme();
        if (scheme == QLatin1String("https") || scheme == QLatin1String("data") ||
            scheme == QLatin1String("blob") || scheme == QLatin1String("about")) {
            return true;
        }
        if (scheme != QLatin1String("http")) {
            return false;
        }
        QMutexLocker lock(&m_mutex);
        if (url.port(80) != m_port || !isLoopbackName(url.host())) {
            return true;
        }
        return !m_token.isEmpty() &&
               url.path().startsWith(QLatin1Char('/') + m_token + QLatin1Char('/'));
    }

    mutable QMutex m_mutex;
    int m_port = -1;
    QString m_token;
};

TShockwaveDurudEx::TShockwaveDurudEx(QWidget* parent)
    : QWidget(parent), m_view(new QWebEngineView(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // Focusing the control focuses the page, so the movie's keyboard controls work.
    setFocusProxy(m_view);
    // A file dropped on the preview is the window's to take; the page never navigates to it.
    m_view->setAcceptDrops(false);
    configurePage();
    connect(m_view, &QWebEngineView::loadFinished, this, &TShockwaveDurudEx::onLoadFinished);
    resize(100, 100);
}

void TShockwaveDurudEx::configurePage() {
    // A profile of its own that keeps nothing on disk, so the filter below sees every request
    // of the movie and nothing of one project's visit reaches the next.
    // Made after the view, so it is destroyed after the view's page, as WebEngine requires.
    m_profile = new QWebEngineProfile(this);
    m_filter = new MovieRequestFilter(m_profile);
    m_profile->setHttpCacheType(QWebEngineProfile::NoCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    m_profile->setUrlRequestInterceptor(m_filter);
    auto* page = new QWebEnginePage(m_profile, m_view);
    m_view->setPage(page);

    QWebEngineSettings* settings = page->settings();
    // A movie is code from files users exchange: it is shown from the preview server and never
    // reads the disk. Remote songs and pictures still load over the web.
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, false);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, false);
    // The preview plays at once, as the published page does after a click.
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    // A missing movie shows an empty page, not the engine's error page.
    settings->setAttribute(QWebEngineSettings::ErrorPageEnabled, false);
    // White like the scroll box around it. A transparent page is not drawn on screen at all
    // (the widget's grab shows it, the window does not), so the box colour is used instead.
    page->setBackgroundColor(Qt::white);
}

void TShockwaveDurudEx::setPreviewServer(PreviewServer* server) {
    m_server = server;
}

PreviewServer& TShockwaveDurudEx::server() const {
    return m_server != nullptr ? *m_server : PreviewServer::shared();
}

void TShockwaveDurudEx::setMovie(const QString& path) {
    m_movie = path;
    ++m_loadGeneration;
    m_naturalSize = QSize();
    m_view->setZoomFactor(1.0);
    QUrl address;
    if (!path.isEmpty()) {
        address = server().addressOf(path);
    }
    // The movie may reach its own folder on the server and the web, nothing else.
    m_filter->allow(server().port(), server().tokenOf(address));
    if (address.isValid()) {
        m_view->setUrl(address);
    } else {
        m_view->setUrl(QUrl(QStringLiteral("about:blank")));
    }
    Q_EMIT movieChanged(path);
}

void TShockwaveDurudEx::setPreferredLanguage(const QString& code) {
    m_profile->setHttpAcceptLanguage(code);
}

void TShockwaveDurudEx::setScaleMode(int mode) {
    m_scaleMode = mode;
    applyZoom();
}

void TShockwaveDurudEx::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    applyZoom();
}

void TShockwaveDurudEx::onLoadFinished(bool ok) {
    Q_EMIT movieLoaded(ok);
    if (ok) {
        measureNaturalSize(kMeasureAttempts);
    }
}

void TShockwaveDurudEx::measureNaturalSize(int attemptsLeft) {
    const int generation = m_loadGeneration;
    m_view->page()->runJavaScript(
        QString::fromLatin1(kMeasureScript), [this, generation, attemptsLeft](const QVariant& r) {
            if (generation != m_loadGeneration) {
                return;
            }
            const QVariantList size = r.toList();
            const QSize measured =
                size.size() == 2 ? QSize(size.at(0).toInt(), size.at(1).toInt()) : QSize();
            if (measured.width() > 0 && measured.height() > 0) {
                m_naturalSize = measured;
                applyZoom();
            } else if (attemptsLeft > 1) {
                // Movies that build their player after loading get a little time to do so.
                QTimer::singleShot(kMeasureRetryMs, this, [this, generation, attemptsLeft] {
                    if (generation == m_loadGeneration) {
                        measureNaturalSize(attemptsLeft - 1);
                    }
                });
            }
        });
}

void TShockwaveDurudEx::applyZoom() {
    qreal factor = 1.0;
    if (m_scaleMode == ShowAll && !m_naturalSize.isEmpty() && width() > 0 && height() > 0) {
        factor = std::min(qreal(width()) / m_naturalSize.width(),
                          qreal(height()) / m_naturalSize.height());
        // The range WebEngine accepts.
        factor = std::clamp(factor, qreal(0.25), qreal(5.0));
    }
    m_view->setZoomFactor(factor);
}
