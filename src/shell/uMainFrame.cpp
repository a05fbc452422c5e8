// The main window's frame: its caption, its size and place (remembered between runs), the room
// the preview band takes when the window grows, and files dropped from a file manager.
#include <QAction>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMimeData>
#include <QScreen>
#include <QSettings>
#include <QSplitter>

#include <functional>

#include "document/PlayerDocument.h"
#include "platform/UserDialogs.h"
#include "shell/DocumentHistory.h"
#include "shell/FileDrops.h"
#include "shell/MainCaption.h"
#include "shell/MainPlacement.h"
#include "shell/ProjectController.h"
#include "shell/Recent.h"
#include "shell/SongEditorController.h"
#include "shell/uMain.h"
#include "ui_uMain.h"

namespace {

constexpr int kPreviewBandHeight = 250;
constexpr int kSmallestPagesHeight = 200;

QString placementKey(const char* name) {
    return QStringLiteral("Software/Brellin Durud Ridad Player/Window/") + QLatin1String(name);
}

bool carriesFiles(const QMimeData* data) {
    return data != nullptr && data->hasUrls() && !data->urls().isEmpty();
}

// Takes drags of files (from a file manager) on the widgets it watches before they reach the
// widgets themselves, so a list's own drag and drop of its lines is left as it is. The drop is
// handed on after the drop event has returned: the source of the drag is not kept waiting while
// a project opens or songs are copied.
class FileDropFilter : public QObject {
public:
    using Taker = std::function<void(const QList<QUrl>&, DropPlace)>;

    FileDropFilter(Taker take, QObject* parent) : QObject(parent), m_take(std::move(take)) {}

    void watch(QWidget* widget, DropPlace place) {
        m_places.append({widget, place});
        widget->setAcceptDrops(true);
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop) {
            return false;
        }
        auto* drop = static_cast<QDropEvent*>(event);
        if (!carriesFiles(drop->mimeData())) {
            return false;
        }
        // The files are copied, never moved away from where the user keeps them.
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        if (type == QEvent::Drop) {
            const QList<QUrl> urls = drop->mimeData()->urls();
            const DropPlace place = placeOf(watched);
            QMetaObject::invokeMethod(
                parent(), [this, urls, place] { m_take(urls, place); }, Qt::QueuedConnection);
        }
        return true;
    }

private:
    DropPlace placeOf(const QObject* widget) const {
        for (const auto& [watched, place] : m_places) {
            if (watched == widget) {
                return place;
            }
        }
        return DropPlace::Window;
    }

    Taker m_take;
    QList<QPair<const QObject*, DropPlace>> m_places;
};

}  // namespace

void TfrmMain::updateCaption() {
    setWindowTitle(
        MainCaption(m_programCaption, !documentPath().isEmpty(),
                    m_projectController ? m_projectController->projectFilePath() : QString()));
}

void TfrmMain::setUpResizing() {
    // The preview band and the pages share the height below the tool bar; the band takes what
    // the window gains, and the user may drag the border between them.
    auto* split = new QSplitter(Qt::Vertical, ui->centralwidget);
    split->setObjectName(QStringLiteral("splPreview"));
    split->setChildrenCollapsible(false);
    const int at = ui->layMain->indexOf(ui->panPlayer);
    ui->layMain->removeWidget(ui->panPlayer);
    ui->layMain->removeWidget(ui->CtrlPage);
    split->addWidget(ui->panPlayer);
    split->addWidget(ui->CtrlPage);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 0);
    ui->layMain->insertWidget(at, split, 1);
    ui->panPlayer->setMinimumHeight(kPreviewBandHeight);
    // The pages' controls would ask for more than their designed height; on a low screen, or
    // when the user gives the preview more, the edit area scrolls instead.
    ui->CtrlPage->setMinimumHeight(kSmallestPagesHeight);
    ui->panPlayer->setMaximumHeight(QWIDGETSIZE_MAX);
    split->installEventFilter(this);
    connect(split, &QSplitter::splitterMoved, this, [this] { m_previewDragged = true; });
}

void TfrmMain::applyPreviewBandHeight() {
    auto* split = findChild<QSplitter*>(QStringLiteral("splPreview"));
    if (split == nullptr || m_previewDragged || split->height() <= 0) {
        return;
    }
    // At the designed window height the band has its designed height; what the window has
    // beyond that is the band's.
    const int band = kPreviewBandHeight + std::max(0, height() - kMainDesignedSize.height());
    split->setSizes({band, std::max(0, split->height() - split->handleWidth() - band)});
}

void TfrmMain::restorePlacement() {
    const auto store = TRecentItems::userStore();
    const QRect remembered = store->value(placementKey("Geometry")).toRect();
    const QScreen* screen = QGuiApplication::screenAt(remembered.center());
    if (screen == nullptr) {
        screen = QGuiApplication::primaryScreen();
    }
    if (screen == nullptr) {
        return;
    }
    const QRect kept = KeptOnScreen(remembered, screen->availableGeometry(), minimumSize());
    if (!kept.isValid()) {
        return;
    }
    setGeometry(kept);
    if (store->value(placementKey("Maximized")).toBool()) {
        setWindowState(windowState() | Qt::WindowMaximized);
    }
}

void TfrmMain::rememberPlacement() const {
    const auto store = TRecentItems::userStore();
    store->setValue(placementKey("Geometry"), normalGeometry());
    store->setValue(placementKey("Maximized"), isMaximized());
    store->sync();
}

void TfrmMain::setUpFileDrops() {
    auto* filter = new FileDropFilter(
        [this](const QList<QUrl>& urls, DropPlace place) { takeFileDrop(urls, place); }, this);
    filter->watch(ui->ListSg->viewport(), DropPlace::SongList);
    filter->watch(ui->ListAl->viewport(), DropPlace::Window);
    filter->watch(this, DropPlace::Window);
}

void TfrmMain::takeFileDrop(const QList<QUrl>& urls, DropPlace place) {
    raise();
    activateWindow();
    m_songEditor->commitPending();
    const bool projectOpen = !documentPath().isEmpty();
    const DropDecision decision = DecideFileDrop(urls, projectOpen ? place : DropPlace::Window,
                                                 projectOpen && ui->ListAl->currentRow() >= 0);
    switch (decision.action) {
        case DropDecision::Action::OpenProject:
            openProjectFromOutside(decision.project);
            return;
        case DropDecision::Action::AddSongs:
            m_playlist->addLocalSongFiles(decision.songs);
            break;
        case DropDecision::Action::Refuse:
            break;
    }
    if (!decision.message.isEmpty()) {
        m_dialogs.message(this, UserDialogs::Kind::Warning, decision.message);
    }
}
