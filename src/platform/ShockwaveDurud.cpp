#include "platform/ShockwaveDurud.h"

#include <QFile>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineSettings>
#include <QWebEngineView>

#include <algorithm>

namespace {

// WebEngine turns page content into a data: address, which Chromium caps at 2 MB.
constexpr qsizetype kMaxDataUrlLength = 2 * 1024 * 1024;
const QString kMimeType = QStringLiteral("text/html;charset=UTF-8");

// Stands in for a movie too big to hand over directly: it reads its own address (the movie
// file) and writes the movie into itself, keeping the movie's address and folder.
constexpr char kLargeMovieLoader[] = R"(<!DOCTYPE html><html><head><meta charset="utf-8"></head>
<body><script>
var request = new XMLHttpRequest();
request.open('GET', location.href);
request.overrideMimeType('text/html;charset=utf-8');
request.onload = function () {
  document.open();
  document.write(request.responseText);
  document.close();
};
request.send();
</script></body></html>)";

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

bool fitsDataUrl(const QByteArray& bytes) {
    return bytes.toPercentEncoding().size() + kMimeType.size() + 6 < kMaxDataUrlLength;
}

}  // namespace

TShockwaveDurudEx::TShockwaveDurudEx(QWidget* parent)
    : QWidget(parent), m_view(new QWebEngineView(this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // Focusing the control focuses the page, so the movie's keyboard controls work.
    setFocusProxy(m_view);
    configurePage();
    connect(m_view, &QWebEngineView::loadFinished, this, &TShockwaveDurudEx::onLoadFinished);
    resize(100, 100);
}

void TShockwaveDurudEx::configurePage() {
    QWebEngineSettings* settings = m_view->settings();
    // The movie reads its data document, pictures and music from its own folder and may link
    // to remote media; the preview plays at once, as the published page does after a click.
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessFileUrls, true);
    settings->setAttribute(QWebEngineSettings::LocalContentCanAccessRemoteUrls, true);
    settings->setAttribute(QWebEngineSettings::PlaybackRequiresUserGesture, false);
    settings->setAttribute(QWebEngineSettings::JavascriptEnabled, true);
    // White like the scroll box around it. A transparent page is not drawn on screen at all
    // (the widget's grab shows it, the window does not), so the box colour is used instead.
    m_view->page()->setBackgroundColor(Qt::white);
}

void TShockwaveDurudEx::setMovie(const QString& path) {
    m_movie = path;
    ++m_loadGeneration;
    m_naturalSize = QSize();
    m_view->setZoomFactor(1.0);
    QByteArray bytes;
    QFile file(path);
    if (!path.isEmpty() && file.open(QIODevice::ReadOnly)) {
        bytes = file.readAll();
    }
    const QUrl base =
        path.isEmpty() ? QUrl(QStringLiteral("about:blank")) : QUrl::fromLocalFile(path);
    if (fitsDataUrl(bytes)) {
        m_view->page()->setContent(bytes, kMimeType, base);
    } else {
        m_view->page()->setContent(QByteArray(kLargeMovieLoader), kMimeType, base);
    }
    Q_EMIT movieChanged(path);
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
