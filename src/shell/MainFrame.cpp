#include "shell/MainFrame.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMainWindow>
#include <QScreen>
#include <QSettings>
#include <QSplitter>

#include <algorithm>
#include <utility>

#include "shell/MainPlacement.h"
#include "shell/Recent.h"
#include "ui_uMain.h"

namespace {

constexpr int kPreviewBandHeight = 250;
constexpr int kSmallestPagesHeight = 200;
// Panes may be made small by code (the edit area on a low screen); the splitters' own limit
// keeps the user's drags above 120 pixels.
constexpr int kSmallestPane = 40;
constexpr int kAlbumPanelWidth = 290;

QString placementKey(const char* name) {
    return QStringLiteral("Software/Brellin Durud Ridad Player/Window/") + QLatin1String(name);
}

}  // namespace

MainFrame::MainFrame(QMainWindow& window, Ui::TfrmMain& form, QObject* parent)
    : QObject(parent), m_window(window), m_form(form) {
    setUpPreviewBand();
    setUpPanes();
    connect(m_form.CtrlPage, &QTabWidget::currentChanged, this, [this] {
        if (!m_switchingPagesInCode) {
            Q_EMIT pageChangedByUser();
        }
    });
}

void MainFrame::setUpPreviewBand() {
    // The preview band and the pages share the height below the tool bar; the band takes what
    // the window gains, and the user may drag the border between them.
    m_previewSplit = new QSplitter(Qt::Vertical, m_form.centralwidget);
    m_previewSplit->setObjectName(QStringLiteral("splPreview"));
    m_previewSplit->setChildrenCollapsible(false);
    const int at = m_form.layMain->indexOf(m_form.panPlayer);
    m_form.layMain->removeWidget(m_form.panPlayer);
    m_form.layMain->removeWidget(m_form.CtrlPage);
    m_previewSplit->addWidget(m_form.panPlayer);
    m_previewSplit->addWidget(m_form.CtrlPage);
    m_previewSplit->setStretchFactor(0, 1);
    m_previewSplit->setStretchFactor(1, 0);
    m_form.layMain->insertWidget(at, m_previewSplit, 1);
    m_form.panPlayer->setMinimumHeight(kPreviewBandHeight);
    // The pages' controls would ask for more than their designed height; on a low screen, or
    // when the user gives the preview more, the edit area scrolls instead.
    m_form.CtrlPage->setMinimumHeight(kSmallestPagesHeight);
    m_form.panPlayer->setMaximumHeight(QWIDGETSIZE_MAX);
    m_previewSplit->installEventFilter(this);
    connect(m_previewSplit, &QSplitter::splitterMoved, this, [this] { m_previewDragged = true; });
}

void MainFrame::setUpPanes() {
    for (QWidget* pane : std::initializer_list<QWidget*>{m_form.panAlbums, m_form.panSongs,
                                                         m_form.splVert, m_form.sbEdit}) {
        pane->setMinimumSize(kSmallestPane, kSmallestPane);
    }
    m_form.splVert->setSizes({kAlbumPanelWidth, kMainDesignedSize.width() - kAlbumPanelWidth});
    m_form.splVert->setStretchFactor(0, 0);
    m_form.splVert->setStretchFactor(1, 1);
    m_form.splHorz->setStretchFactor(0, 1);
    m_form.splHorz->setStretchFactor(1, 0);
    m_form.splHorz->installEventFilter(this);
    connect(m_form.splHorz, &QSplitter::splitterMoved, this, [this] { m_editHeight = 0; });
}

void MainFrame::placeOnScreen(const QRect& screen) {
    const MainPlacement placement = StartupPlacement(screen);
    // The designed size is where the window starts; the user may make it larger or maximise it
    // (the preview band takes the room), or as small as the designed limits.
    m_window.setMinimumSize(kMainMinimumWidth, kMainMinimumHeight);
    m_window.setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    m_window.resize(placement.geometry.size());
    m_window.move(placement.geometry.topLeft());
    m_editHeight = placement.compact ? kLowScreenEditHeight : kDesignedEditHeight;
    applyEditHeight();
}

void MainFrame::applyEditHeight() {
    QSplitter* split = m_form.splHorz;
    if (m_editHeight <= 0 || split->height() <= 0) {
        return;
    }
    const int above = split->height() - split->handleWidth() - m_editHeight;
    split->setSizes({above, m_editHeight});
}

void MainFrame::applyPreviewBandHeight() {
    if (m_previewDragged || m_previewSplit->height() <= 0) {
        return;
    }
    // At the designed window height the band has its designed height; what the window has
    // beyond that is the band's.
    const int band =
        kPreviewBandHeight + std::max(0, m_window.height() - kMainDesignedSize.height());
    m_previewSplit->setSizes(
        {band, std::max(0, m_previewSplit->height() - m_previewSplit->handleWidth() - band)});
}

bool MainFrame::eventFilter(QObject* watched, QEvent* event) {
    // A splitter gets its height only when the window is laid out; until the user drags it,
    // each new height keeps the edit area at the height the placement chose and gives the
    // preview band what the window gained.
    if (event->type() == QEvent::Resize) {
        if (watched == m_form.splHorz) {
            applyEditHeight();
        } else if (watched == m_previewSplit) {
            applyPreviewBandHeight();
        }
    }
    return QObject::eventFilter(watched, event);
}

void MainFrame::restorePlacement() {
    const auto store = TRecentItems::userStore();
    const QRect remembered = store->value(placementKey("Geometry")).toRect();
    const QScreen* screen = QGuiApplication::screenAt(remembered.center());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return;
    }
    const QRect kept =
        KeptOnScreen(remembered, screen->availableGeometry(), m_window.minimumSize());
    if (!kept.isValid()) {
        return;
    }
    m_window.setGeometry(kept);
    if (store->value(placementKey("Maximized")).toBool()) {
        m_window.setWindowState(m_window.windowState() | Qt::WindowMaximized);
    }
}

void MainFrame::rememberPlacement() const {
    if (!m_firstShowDone) {
        return;
    }
    const auto store = TRecentItems::userStore();
    store->setValue(placementKey("Geometry"), m_window.normalGeometry());
    store->setValue(placementKey("Maximized"), m_window.isMaximized());
    store->sync();
}

bool MainFrame::takeFirstShow() {
    return !std::exchange(m_firstShowDone, true);
}

void MainFrame::showPage(QWidget* page) {
    m_switchingPagesInCode = true;
    m_form.CtrlPage->setCurrentWidget(page);
    m_switchingPagesInCode = false;
}
