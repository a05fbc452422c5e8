#include "player/LivePreview.h"

#include <QApplication>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QWheelEvent>

#include <cstdlib>

#include "platform/FileNames.h"
#include "platform/ShockwaveDurud.h"

namespace {

constexpr int kRefreshDelayMs = 1000;
// One notch of a mouse wheel, in eighths of a degree.
constexpr int kWheelNotch = 120;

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
    m_box->viewport()->installEventFilter(this);
    watchForWheel(m_control);
}

void LivePreview::watchForWheel(QObject* object) {
    object->installEventFilter(this);
    for (QObject* child : object->children()) {
        if (child->isWidgetType()) {
            watchForWheel(child);
        }
    }
}

bool LivePreview::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Resize:
            if (watched == m_box->viewport()) {
                centreControl();
            }
            break;
        case QEvent::ChildAdded:
            // The web view makes its drawing widget when it first shows a page.
            if (QObject* child = static_cast<QChildEvent*>(event)->child(); child->isWidgetType()) {
                watchForWheel(child);
            }
            break;
        case QEvent::Wheel:
            if (watched != m_box->viewport()) {
                return scrollBoxBy(static_cast<QWheelEvent*>(event)->angleDelta());
            }
            break;
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

bool LivePreview::scrollBoxBy(const QPoint& angleDelta) {
    const bool across = std::abs(angleDelta.x()) > std::abs(angleDelta.y());
    const int delta = across ? angleDelta.x() : angleDelta.y();
    QScrollBar* bar = across ? m_box->horizontalScrollBar() : m_box->verticalScrollBar();
    if (delta == 0) {
        return false;
    }
    // Turning the wheel away from the user (a positive delta) moves towards the top or left.
    const int target = delta > 0 ? bar->minimum() : bar->maximum();
    if (bar->value() == target) {
        return false;
    }
    // A notch moves the usual number of lines; a touchpad's small deltas move a little each.
    const int pixels = delta * QApplication::wheelScrollLines() * bar->singleStep() / kWheelNotch;
    const int step = pixels != 0 ? pixels : (delta > 0 ? 1 : -1);
    bar->setValue(bar->value() - step);
    return true;
}

void LivePreview::centreControl() {
    const QSize box = m_box->maximumViewportSize();
    m_control->move(centredOffset(box.width(), m_control->width()),
                    centredOffset(box.height(), m_control->height()));
    fitPageToControl();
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
        const ResultOf<int> width = LayoutInteger(*layout.width);
        if (!width) {
            return width.status();
        }
        m_control->resize(width.value(), m_control->height());
        m_control->move(centredOffset(box.width(), m_control->width()), m_control->y());
        fitPageToControl();
    }
    if (layout.height) {
        const ResultOf<int> height = LayoutInteger(*layout.height);
        if (!height) {
            return height.status();
        }
        m_control->resize(m_control->width(), height.value());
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
