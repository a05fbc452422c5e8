#include "player/LivePreview.h"

#include <QScrollArea>
#include <QTimer>

#include "platform/FileNames.h"
#include "platform/ShockwaveDurud.h"

namespace {

constexpr int kRefreshDelayMs = 1000;

// Where the control starts along one axis: centred when it is smaller than the box.
int centredOffset(int boxExtent, int controlExtent) {
    return controlExtent < boxExtent ? (boxExtent - controlExtent) / 2 : 0;
}

}  // namespace

LivePreview::LivePreview(TShockwaveDurudEx* control, QScrollArea* box, const QString& exeDir,
                         QObject* parent)
    : QObject(parent),
      m_control(control),
      m_box(box),
      m_timer(new QTimer(this)),
      m_exeDir(FileNames::withSeparator(exeDir)) {
    m_timer->setObjectName(QStringLiteral("tmrRefresh"));
    m_timer->setSingleShot(true);
    m_timer->setInterval(kRefreshDelayMs);
    connect(m_timer, &QTimer::timeout, this, &LivePreview::reload);
    placeControlInBox();
}

void LivePreview::placeControlInBox() {
    m_box->setFrameShape(QFrame::NoFrame);
    // The page inside the box grows with the control, so the box scrolls when the skin is
    // bigger than the box, and fills the box otherwise.
    m_box->setWidgetResizable(true);
    if (m_box->widget() == nullptr) {
        m_box->setWidget(new QWidget);
    }
    QWidget* page = m_box->widget();
    QPalette palette = page->palette();
    palette.setColor(QPalette::Window, Qt::white);
    page->setPalette(palette);
    page->setAutoFillBackground(true);
    if (m_control->parentWidget() != page) {
        m_control->setParent(page);
    }
    fitPageToControl();
}

void LivePreview::fitPageToControl() {
    const QRect placed = m_control->geometry();
    m_box->widget()->setMinimumSize(placed.x() + placed.width(), placed.y() + placed.height());
}

void LivePreview::RequestPreviewRefresh() {
    if (m_autoRefresh) {
        arm();
    }
}

void LivePreview::ForcePreviewRefresh() {
    arm();
}

bool LivePreview::refreshPending() const {
    return m_timer->isActive();
}

void LivePreview::arm() {
    // Starting an active QTimer would restart it; the first request sets the time.
    if (!m_timer->isActive()) {
        m_timer->start();
    }
}

void LivePreview::reload() {
    // Loading another movie first makes the player start anew even when the path is unchanged,
    // so it rereads the document and media from disk.
    m_control->setMovie(noSwfMoviePath());
    m_control->setMovie(m_previewMoviePath);
    m_timer->stop();
    Q_EMIT reloaded();
}

QString LivePreview::placeholderPath(const QString& fileName) const {
    const QString relative = QStringLiteral("lang/") + m_language + QLatin1Char('/') + fileName;
    const QString found = FileNames::resolve(m_exeDir, relative);
    // A missing placeholder still gets its path: the control then shows an empty page.
    return found.isEmpty() ? m_exeDir + relative : found;
}

void LivePreview::setLanguage(const QString& language) {
    m_language = language;
    m_control->setPreferredLanguage(language);
}

QString LivePreview::noProjectMoviePath() const {
    return placeholderPath(QStringLiteral("no_project.swf"));
}

QString LivePreview::noSwfMoviePath() const {
    return placeholderPath(QStringLiteral("no_swf.swf"));
}

void LivePreview::showPlaceholder() {
    m_control->setMovie(noProjectMoviePath());
}

Result LivePreview::applySkinLayout(const SkinLayout& layout) {
    // The box has no border: its whole size is what the control is centred in.
    const QSize box = m_box->maximumViewportSize();
    if (layout.width) {
        int width = 0;
        const Result converted = LayoutInteger(*layout.width, width);
        if (!converted) {
            return converted;
        }
        m_control->resize(width, m_control->height());
        m_control->move(centredOffset(box.width(), m_control->width()), m_control->y());
        fitPageToControl();
    }
    if (layout.height) {
        int height = 0;
        const Result converted = LayoutInteger(*layout.height, height);
        if (!converted) {
            return converted;
        }
        m_control->resize(m_control->width(), height);
        m_control->move(m_control->x(), centredOffset(box.height(), m_control->height()));
        fitPageToControl();
    }
    m_skinType = layout.type;
    applyScaleMode();
    return Result::success();
}

void LivePreview::applyScaleMode() {
    // Only the pod skins are drawn to be scaled with the control.
    m_control->setScaleMode(m_skinType == QStringLiteral("pod") ? TShockwaveDurudEx::ShowAll
                                                                : TShockwaveDurudEx::NoScale);
}
