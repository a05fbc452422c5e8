#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "player/SkinFolders.h"

// One tile of the page on show: hidden past the last skin.
struct GalleryTile {
    bool visible = false;
    QString skinId;
};

// One page-number label of the page strip under the tiles. A label past the last page is
// blank and disabled; the label of the page on show is drawn as the current one.
struct PageStripLabel {
    int page = 0;  // 1-based page number the label stands for
    QString text;  // the number, or empty when the page does not exist
    bool enabled = false;
    bool current = false;
};

// How the gallery window was left.
enum class GalleryEnding { Ok, Cancel, TitleBarClose };

// The skin gallery's rules without the window: the skins shown four to a page, the selected
// tile, moving between skins and pages, the page strip and the chosen skin. One object lives
// as long as the window, so the page and tile last left are where the next opening starts
// when the project's skin is not in the list.
class GalleryPaging {
public:
    static constexpr int TilesPerPage = 4;

    // Starts an opening: `skins` are the skin ids in listing order, `currentSkinId` the skin of
    // the open project (empty when none). Opens on the current skin when it is listed (exact,
    // case-sensitive), else where the gallery was last left. No result yet.
    void open(const QString& skinsFolder, const QStringList& skins, const QString& currentSkinId);
    // The same for skins from several folders.
    void open(const SkinShelf& shelf, const QString& currentSkinId);
    // Ends the opening: OK chooses the selected skin; any other ending chooses nothing.
    void end(GalleryEnding ending);

    int skinCount() const { return static_cast<int>(m_skins.size()); }
    int pageCount() const;
    int pageIndex() const { return m_pageIndex; }
    // 1 to 4; 0 while no tile is selected (no skins at all).
    int selectedSlot() const;
    QString selectedSkinId() const { return m_selectedSkinId; }
    GalleryTile tile(int slot) const;

    // Tiles (click, double click before OK, the Prev Skin and Next Skin buttons, Up and Down).
    void selectTile(int slot);
    bool isPrevSkinEnabled() const;
    bool isNextSkinEnabled() const;
    void prevSkin();
    void nextSkin();

    // Pages (page strip, "<" and ">", Left and Right): a new page opens on its first tile.
    bool canShowPreviousPage() const;
    bool canShowNextPage() const;
    void showPage(int pageIndex);
    void showPreviousPage();
    void showNextPage();

    // The page strip: four page-number labels and the state of "<" and ">".
    QList<PageStripLabel> pageStrip() const;
    bool isStripPrevEnabled() const { return canShowPreviousPage(); }
    bool isStripNextEnabled() const { return canShowNextPage(); }

    // Result of the last opening.
    bool chosen() const { return m_chosen; }
    QString chosenMoviePath() const { return m_chosenMoviePath; }
    QString chosenDescriptorPath() const { return m_chosenDescriptorPath; }

private:
    int firstIndexOnPage() const { return m_pageIndex * TilesPerPage; }
    int visibleTileCount() const;
    void changePage(int pageIndex);
    void showCurrentPage();
    void clearSelection();
    void clearResult();

    void openOn(const QStringList& skins, const QString& currentSkinId);
    QString skinFolderOf(const QString& skinId) const;

    QString m_skinsFolder;
    QHash<QString, QString> m_folderOf;  // skins from several folders: where each one is
    QStringList m_skins;
    int m_pageIndex = 0;
    int m_selectedSlot = 1;
    // Which tile a page opens on: 4 the first, 1 the last, 2 and 3 those tiles.
    int m_pageEntryValue = 4;
    // Set while Prev Skin or Next Skin crosses into another page, which then keeps its entry.
    bool m_pageCross = false;
    QString m_selectedSkinId;
    bool m_chosen = false;
    QString m_chosenMoviePath;
    QString m_chosenDescriptorPath;
};
