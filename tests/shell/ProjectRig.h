#pragma once

#include <QAbstractItemView>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QQueue>
#include <QSettings>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <memory>

#include "ModalAnswer.h"
#include "ScriptedDialogs.h"
#include "TestEnvironment.h"
#include "app/AppFolders.h"
#include "document/PlayerDocument.h"
#include "platform/FolderCopy.h"
#include "player/SkinChooser.h"
#include "publishing/PagePreview.h"
#include "shell/ProjectController.h"
#include "shell/Recent.h"
#include "shell/uMain.h"

// The skin most project tests start from.
inline const QString kSkin = QStringLiteral("mini-pebble");

// Answers the skin choice from a script: each call takes the next choice.
class ScriptedSkinChooser final : public SkinChooser {
public:
    SkinChoice chooseSkin(const QString& exeDir, const QString& currentSkinId) override {
        askedWithSkinIds << currentSkinId;
        if (choices.isEmpty()) {
            QTest::qFail("Unexpected skin gallery", __FILE__, __LINE__);
            return {};
        }
        SkinChoice choice = choices.dequeue();
        if (!choice.descriptorPath.isEmpty()) {
            choice.descriptorPath.prepend(exeDir);
            choice.moviePath.prepend(exeDir);
        }
        return choice;
    }
    void expectSkin(const QString& id) {
        const QString folder = QStringLiteral("Skins/") + id + QLatin1Char('/');
        choices.enqueue(
            {folder + QStringLiteral("mp3player.xml"), folder + QStringLiteral("mp3player.swf")});
    }
    void expectCancel() { choices.enqueue({}); }

    QQueue<SkinChoice> choices;
    QStringList askedWithSkinIds;
};

inline void clearRecentStore() {
    const auto store = TRecentItems::userStore();
    store->remove(TRecentItems::storeKey());
    store->sync();
}

// One main window over a private installation (a copy of the shipped data) with a scripted
// skin gallery and scripted dialogs.
class ProjectRig {
public:
    explicit ProjectRig(bool show = true, const QStringList& storedRecent = {}) {
        clearRecentStore();
        storeRecent(storedRecent);
        if (const Result staged = CopyFolderTree(QStringLiteral(BREL_DATA_DIR), exeDir); !staged) {
            QTest::qFail(qPrintable(staged.message()), __FILE__, __LINE__);
        }
        window = std::make_unique<TfrmMain>(
            FolderInputs{exeDir, PrepareAppDataDir(root.path() + QStringLiteral("data")),
                         root.path() + QStringLiteral("tmp")},
            dialogs);
        window->setSkinChooser(&skins);
        window->setApplicationExit([this] { ++exitCalls; });
        // No test starts a real browser: pages opened for a preview are recorded.
        window->pagePreview().setUrlOpener(
            [this](const QUrl& url, const std::function<void(bool)>& done) {
                browserPages << url;
                done(browserStarts);
            });
        if (show) {
            window->show();
        }
    }

    const AppFolders& folders() const { return window->folders(); }
    QString work(const QString& name) const { return folders().WorkDir + name; }
    // The album list "ListAl" or the song list "ListSg", and what it shows.
    QAbstractItemView* list(const char* name) const {
        return window->findChild<QAbstractItemView*>(QString::fromLatin1(name));
    }
    QStringList items(const char* name) const {
        const QAbstractItemModel* model = list(name)->model();
        QStringList texts;
        for (int row = 0; row < model->rowCount(); ++row) {
            texts << model->index(row, 0).data().toString();
        }
        return texts;
    }
    QList<int> selectedRows(const char* name) const {
        QList<int> rows;
        for (const QModelIndex& index : list(name)->selectionModel()->selectedRows()) {
            rows << index.row();
        }
        std::sort(rows.begin(), rows.end());
        return rows;
    }
    int currentRow(const char* name) const { return list(name)->currentIndex().row(); }
    // Moves the focus to `row`; ClearAndSelect is a click on the line.
    void setCurrentRow(
        const char* name, int row,
        QItemSelectionModel::SelectionFlags command = QItemSelectionModel::ClearAndSelect) const {
        QAbstractItemView* view = list(name);
        view->selectionModel()->setCurrentIndex(view->model()->index(row, 0), command);
    }
    // Selects exactly `rows` and focuses the last of them, as Ctrl+clicks leave a list.
    void select(const char* name, const QList<int>& rows) const {
        QAbstractItemView* view = list(name);
        view->clearSelection();
        for (int row : rows) {
            view->selectionModel()->select(view->model()->index(row, 0),
                                           QItemSelectionModel::Select);
        }
        if (!rows.isEmpty()) {
            setCurrentRow(name, rows.last(), QItemSelectionModel::NoUpdate);
        }
    }
    // A menu item, or the item of a submenu.
    QAction* action(const char* name) const {
        if (auto* item = window->findChild<QAction*>(QString::fromLatin1(name))) {
            return item;
        }
        return window->findChild<QMenu*>(QString::fromLatin1(name))->menuAction();
    }
    bool waitPanelShown() const {
        return !window->findChild<QWidget*>(QStringLiteral("pnlProgress"))->isHidden();
    }
    QStringList recent() const {
        QStringList entries;
        for (int i = 0; i < window->recentItems()->Count(); ++i) {
            entries << window->recentItems()->Entry(i);
        }
        return entries;
    }

    void newProject(const QString& skin = kSkin) {
        skins.expectSkin(skin);
        window->projects().NewProject();
    }
    // A change as any editing command makes it.
    void makeModified() {
        window->playlist().AddRemoteSong();
        QVERIFY(window->isModified());
    }
    // New, then Save As `name` in the scratch folder; returns the project file.
    QString savedProject(const QString& name) {
        newProject();
        const QString file = root.path() + name;
        dialogs.expectFile(file);
        window->projects().SaveProjectAs();
        return file;
    }
    QString songFile(int album, int song) const {
        const std::optional<SongFields> fields =
            window->document().songFields(album, song).valueOr(std::nullopt);
        return fields ? fields->file : QStringLiteral("<none>");
    }

    ScratchFolder root;
    QString exeDir = root.path() + QStringLiteral("exe/");
    ScriptedDialogs dialogs;
    ScriptedSkinChooser skins;
    int exitCalls = 0;
    // Addresses the previews opened in "the browser", and whether it starts.
    QList<QUrl> browserPages;
    bool browserStarts = true;
    std::unique_ptr<TfrmMain> window;

private:
    static void storeRecent(const QStringList& entries) {
        if (entries.isEmpty()) {
            return;
        }
        const auto store = TRecentItems::userStore();
        store->setValue(TRecentItems::storeKey() + QStringLiteral("/Count"), entries.size());
        for (int i = 0; i < entries.size(); ++i) {
            store->setValue(TRecentItems::storeKey() + QStringLiteral("/Item%1").arg(i),
                            entries[i]);
        }
        store->sync();
    }
};

// One album of a playlist that loadAlbums() puts into a rig's project.
struct Album {
    QString name;
    QStringList songs;  // titles; each song's file is "radio/<title>.mp3", present on disk
};

// Replaces the project's document from the first `startMarker` (or from just after the tag it
// begins, with `afterTag`) up to the root's end tag with `part`, then loads it as opening a
// project would.
inline void replaceDocumentPart(ProjectRig& rig, const QByteArray& startMarker,
                                const QByteArray& part, bool afterTag = false) {
    const QString path = rig.window->documentPath();
    QByteArray document = readAll(path);
    qsizetype from = document.indexOf(startMarker);
    if (afterTag) {
        from = document.indexOf('>', from) + 1;
    }
    const qsizetype to = document.lastIndexOf("</musicplayer>");
    QVERIFY(from > 0 && to >= from);
    document.replace(from, to - from, part);
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(document);
    file.close();
    QVERIFY(rig.window->document().LoadPlayerDocument(path));
}

// A project made with New whose playlist is replaced by `albums`, shown as after opening it.
inline void loadAlbums(ProjectRig& rig, const QList<Album>& albums, const QString& skin = kSkin) {
    rig.window->settings().cbdefs = 0;
    rig.newProject(skin);
    QByteArray stations;
    for (const Album& album : albums) {
        stations += "<station name=\"" + album.name.toUtf8() + "\">";
        for (const QString& title : album.songs) {
            const QByteArray file = "radio/" + title.toUtf8() + ".mp3";
            stations += "<song><title>" + title.toUtf8() + "</title><composer/><file>" + file +
                        "</file><artistpic/><song_url/></song>";
            QDir().mkpath(rig.work(QStringLiteral("radio")));
            QFile media(rig.work(QString::fromUtf8(file)));
            media.open(QIODevice::WriteOnly);
            media.write(title.toUtf8());
        }
        stations += "</station>";
    }
    replaceDocumentPart(rig, "<station", stations);
    rig.window->playlist().ShowAlbum(0);
}
