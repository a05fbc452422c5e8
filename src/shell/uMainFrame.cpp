// The main window's caption, and files dropped on it from a file manager.
#include <QDropEvent>
#include <QMimeData>

#include <functional>

#include "document/PlayerDocument.h"
#include "platform/UserDialogs.h"
#include "shell/FileDrops.h"
#include "shell/MainCaption.h"
#include "shell/ProjectController.h"
#include "shell/SongEditorController.h"
#include "shell/uMain.h"
#include "ui_uMain.h"

namespace {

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
