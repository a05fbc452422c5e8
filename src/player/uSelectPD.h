#pragma once

#include <QDialog>
#include <QLabel>
#include <QList>

#include <memory>

#include "player/GalleryPaging.h"
#include "player/SkinChooser.h"

namespace Ui {
class TfrmSelectPD;
}
class TfraPlayerDesign;

// A label of the gallery's page strip that reports a click.
class TMyLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;

Q_SIGNALS:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
};

// The skin gallery: the installed skins four to a page, a large preview of the selected one,
// and the choice of one of them. Created once at start-up and shown modally when needed; the
// page and tile last left are where the next opening starts.
class TfrmSelectPD : public QDialog, public SkinChooser {
    Q_OBJECT
public:
    explicit TfrmSelectPD(QWidget* parent = nullptr);
    ~TfrmSelectPD() override;

    // The user's own skins folder, listed after the installation's (where skin packages go).
    void setUserSkinsFolder(const QString& folder) { m_userSkinsFolder = folder; }
    // Lists the skins of `exeDir` (and the user's) and shows the page of `currentSkinId` (empty
    // when no project is open), without a result yet.
    void prepare(const QString& exeDir, const QString& currentSkinId);
    // prepare() and the modal loop; true when a skin was chosen with OK.
    bool execute(const QString& exeDir, const QString& currentSkinId);
    // execute() with its result: both paths empty unless a skin was chosen.
    SkinChoice chooseSkin(const QString& exeDir, const QString& currentSkinId) override;

    // Result of the last opening: empty unless it ended with OK and a skin selected (the movie
    // path also follows the selection while the gallery is open).
    bool chosen() const { return m_paging.chosen(); }
    QString chosenMoviePath() const { return m_paging.chosenMoviePath(); }
    QString chosenDescriptorPath() const { return m_paging.chosenDescriptorPath(); }

public Q_SLOTS:
    void accept() override;
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void createPageStrip();
    TMyLabel* createStripLabel(const QString& name, const QString& text, int left);
    void connectControls();
    void finish(GalleryEnding ending);

    void selectTile(int slot);
    void showPage(int pageIndex);
    void showPreviousPage();
    void showNextPage();
    void prevSkin();
    void nextSkin();

    void showCurrentPage();
    void showSelection();
    void showPreview(const QString& skinId);
    void updatePageStrip();

    std::unique_ptr<Ui::TfrmSelectPD> ui;
    QList<TfraPlayerDesign*> m_tiles;
    TMyLabel* MyLabel_Prev = nullptr;
    QList<TMyLabel*> m_pageLabels;
    TMyLabel* MyLabel_Next = nullptr;
    GalleryPaging m_paging;
    QString skinsFolderOf(const QString& skinId) const;

    QString m_exeDir;
    QString m_skinsFolder;
    QString m_userSkinsFolder;
    SkinShelf m_shelf;
    bool m_open = false;
    bool m_closingByTitleBar = false;
};
