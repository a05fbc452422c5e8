#include "player/GalleryPaging.h"

#include <algorithm>

#include "player/SkinFolders.h"

namespace {

// The page-entry value and the slot it enters are each other's mirror: 4 enters the first
// tile, 1 the last, 2 and 3 their own tiles.
int mirrorFirstAndLast(int value) {
    if (value == 1 || value == GalleryPaging::TilesPerPage) {
        return GalleryPaging::TilesPerPage + 1 - value;
    }
    return value;
}

}  // namespace

void GalleryPaging::open(const QString& skinsFolder, const QStringList& skins,
                         const QString& currentSkinId) {
    m_skinsFolder = skinsFolder;
    m_folderOf.clear();
    openOn(skins, currentSkinId);
}

void GalleryPaging::open(const SkinShelf& shelf, const QString& currentSkinId) {
    m_skinsFolder.clear();
    m_folderOf = shelf.folderOf;
    openOn(shelf.ids, currentSkinId);
}

void GalleryPaging::openOn(const QStringList& skins, const QString& currentSkinId) {
    clearResult();
    clearSelection();
    m_skins = skins;
    const int position =
        currentSkinId.isEmpty() ? -1 : static_cast<int>(skins.indexOf(currentSkinId));
    if (position >= 0) {
        m_pageIndex = position / TilesPerPage;
        m_selectedSlot = position % TilesPerPage + 1;
    }
    // A page remembered from an opening with more skins may no longer exist.
    m_pageIndex = std::clamp(m_pageIndex, 0, std::max(0, pageCount() - 1));
    m_pageEntryValue = mirrorFirstAndLast(m_selectedSlot);
    m_pageCross = false;
    showCurrentPage();
}

QString GalleryPaging::skinFolderOf(const QString& skinId) const {
    return m_folderOf.value(skinId, m_skinsFolder);
}

void GalleryPaging::end(GalleryEnding ending) {
    if (ending == GalleryEnding::Ok && !m_selectedSkinId.isEmpty()) {
        m_chosenDescriptorPath = SkinFilePath(skinFolderOf(m_selectedSkinId), m_selectedSkinId,
                                              QStringLiteral("mp3player.xml"));
        m_chosen = true;
    } else if (ending != GalleryEnding::TitleBarClose || !m_chosen) {
        // OK with no skin to select offers no choice either.
        clearResult();
    }
    // The page and slot stay for the next opening; the list is read again then.
    m_skins.clear();
    m_selectedSkinId.clear();
}

int GalleryPaging::pageCount() const {
    return (skinCount() + TilesPerPage - 1) / TilesPerPage;
}

int GalleryPaging::selectedSlot() const {
    return m_selectedSkinId.isEmpty() ? 0 : m_selectedSlot;
}

GalleryTile GalleryPaging::tile(int slot) const {
    if (slot < 1 || slot > visibleTileCount()) {
        return {};
    }
    return {true, m_skins.at(firstIndexOnPage() + slot - 1)};
}

void GalleryPaging::selectTile(int slot) {
    if (slot < 1 || slot > visibleTileCount()) {
        return;
    }
    m_selectedSlot = slot;
    m_selectedSkinId = m_skins.at(firstIndexOnPage() + slot - 1);
    m_chosenMoviePath = SkinFilePath(skinFolderOf(m_selectedSkinId), m_selectedSkinId,
                                     QStringLiteral("mp3player.swf"));
}

bool GalleryPaging::isPrevSkinEnabled() const {
    return selectedSlot() != 0 && !(m_selectedSlot == 1 && m_pageIndex == 0);
}

bool GalleryPaging::isNextSkinEnabled() const {
    // Disabled on the last skin: slot 4 of the last page, or a tile no other tile follows.
    return selectedSlot() != 0 && firstIndexOnPage() + m_selectedSlot < skinCount();
}

void GalleryPaging::prevSkin() {
    if (!isPrevSkinEnabled()) {
        return;
    }
    if (m_selectedSlot > 1) {
        selectTile(m_selectedSlot - 1);
        return;
    }
    // Leaving slot 1 backwards: its value 1 enters the previous page at the last tile.
    m_pageEntryValue = m_selectedSlot;
    m_pageCross = true;
    changePage(m_pageIndex - 1);
}

void GalleryPaging::nextSkin() {
    if (!isNextSkinEnabled()) {
        return;
    }
    if (m_selectedSlot < TilesPerPage) {
        selectTile(m_selectedSlot + 1);
        return;
    }
    // Leaving slot 4 forwards: its value 4 enters the next page at the first tile.
    m_pageEntryValue = m_selectedSlot;
    m_pageCross = true;
    changePage(m_pageIndex + 1);
}

bool GalleryPaging::canShowPreviousPage() const {
    return firstIndexOnPage() >= TilesPerPage;
}

bool GalleryPaging::canShowNextPage() const {
    return firstIndexOnPage() < skinCount() - TilesPerPage;
}

void GalleryPaging::showPage(int pageIndex) {
    if (pageIndex >= 0 && pageIndex < pageCount()) {
        changePage(pageIndex);
    }
}

void GalleryPaging::showPreviousPage() {
    if (canShowPreviousPage()) {
        changePage(m_pageIndex - 1);
    }
}

void GalleryPaging::showNextPage() {
    if (canShowNextPage()) {
        changePage(m_pageIndex + 1);
    }
}

QList<PageStripLabel> GalleryPaging::pageStrip() const {
    // The strip shows the group of four page numbers the current page belongs to.
    const int current = m_pageIndex + 1;
    const int firstNumber = (current - 1) / TilesPerPage * TilesPerPage + 1;
    QList<PageStripLabel> labels;
    for (int number = firstNumber; number < firstNumber + TilesPerPage; ++number) {
        const bool exists = number <= pageCount();
        labels.append({number, exists ? QString::number(number) : QString(), exists,
                       exists && number == current});
    }
    return labels;
}

int GalleryPaging::visibleTileCount() const {
    return std::clamp(skinCount() - firstIndexOnPage(), 0, static_cast<int>(TilesPerPage));
}

void GalleryPaging::changePage(int pageIndex) {
    if (m_pageCross) {
        m_pageCross = false;
    } else {
        m_pageEntryValue = TilesPerPage;  // opened from the strip or the keyboard: first tile
    }
    m_pageIndex = pageIndex;
    showCurrentPage();
}

void GalleryPaging::showCurrentPage() {
    const int visible = visibleTileCount();
    if (visible == 0) {
        clearSelection();
        return;
    }
    // A remembered slot past the last skin of a short page enters at its last skin instead.
    selectTile(std::min(mirrorFirstAndLast(m_pageEntryValue), visible));
}

void GalleryPaging::clearSelection() {
    m_selectedSkinId.clear();
}

void GalleryPaging::clearResult() {
    m_chosen = false;
    m_chosenMoviePath.clear();
    m_chosenDescriptorPath.clear();
}
