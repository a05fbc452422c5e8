/*
 * Runs the skin gallery dialog on top of GalleryPaging, which owns the page, the selection and the
 * outcome; this class forwards user actions to it and redraws. Each action handler calls one
 * paging method, then showCurrentPage or showSelection reads the tiles, page strip, selected id
 * and arrow states back from the paging. prepare must run before each showing: it relists the
 * skins, opens the paging and sets m_open. finish then ends the paging at most once per opening,
 * with Ok, Cancel or TitleBarClose, and that ending decides what chosen() reports.
 */
#include "player/uSelectPD.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPixmap>

#include "player/SkinFolders.h"
#include "player/fra_PlayerDesign.h"
#include "ui_uSelectPD.h"

namespace {

constexpr int kStripTop = 24;
constexpr int kStripFirstLeft = 24;
constexpr int kStripStep = 20;
constexpr int kStripFontSize = 10;

}  // namespace

void TMyLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton && isEnabled()) {
        Q_EMIT clicked();
    }
    QLabel::mousePressEvent(event);
}

TfrmSelectPD::TfrmSelectPD(QWidget* parent)
    : QDialog(parent), ui(std::make_unique<Ui::TfrmSelectPD>()) {
    ui->setupUi(this);
    setObjectName(QStringLiteral("frmSelectPD"));
    // Tiles are numbered 1 to 4 in form order; these numbers come back in the tiles' click signals
    // and are matched against the paging's selected slot.
    m_tiles = {ui->fraPlayerDesign1, ui->fraPlayerDesign2, ui->fraPlayerDesign3,
               ui->fraPlayerDesign4};
    for (int slot = 1; slot <= m_tiles.size(); ++slot) {
        m_tiles.at(slot - 1)->setSlot(slot);
    }
    createPageStrip();
    connectControls();
    ui->lblPreviewFail->hide();
}

TfrmSelectPD::~TfrmSelectPD() = default;

void TfrmSelectPD::createPageStrip() {
    MyLabel_Prev =
        createStripLabel(QStringLiteral("MyLabel_Prev"), QStringLiteral("<"), kStripFirstLeft);
    connect(MyLabel_Prev, &TMyLabel::clicked, this, &TfrmSelectPD::showPreviousPage);
    // Labels sit 20 pixels apart from x = 24: "<" at 24, page label n at 24 + 20n, and ">" one
    // step after the last page label.
    for (int slot = 1; slot <= GalleryPaging::TilesPerPage; ++slot) {
        TMyLabel* label =
            createStripLabel(QStringLiteral("MyLabel_Page%1").arg(slot), QString::number(slot),
                             kStripFirstLeft + slot * kStripStep);
        m_pageLabels.append(label);
        connect(label, &TMyLabel::clicked, this, [this, slot] {
            // The strip is read at click time because the page a label stands for changes as the
            // strip moves; its page is 1-based while showPage takes an index, hence the - 1.
            const QList<PageStripLabel> strip = m_paging.pageStrip();
            showPage(strip.at(slot - 1).page - 1);
        });
    }
    MyLabel_Next =
        createStripLabel(QStringLiteral("MyLabel_Next"), QStringLiteral(">"),
                         kStripFirstLeft + (GalleryPaging::TilesPerPage + 1) * kStripStep);
    connect(MyLabel_Next, &TMyLabel::clicked, this, &TfrmSelectPD::showNextPage);
}

TMyLabel* TfrmSelectPD::createStripLabel(const QString& name, const QString& text, int left) {
    auto* label = new TMyLabel(text, ui->pnlPages);
    label->setObjectName(name);
    QFont stripFont = label->font();
    stripFont.setPointSize(kStripFontSize);
    stripFont.setBold(true);
    label->setFont(stripFont);
    label->setCursor(Qt::PointingHandCursor);
    label->move(left, kStripTop);
    // A width of 18 on a 20-pixel step leaves a 2-pixel gap between neighbouring labels.
    label->resize(kStripStep - 2, label->sizeHint().height());
    return label;
}

void TfrmSelectPD::connectControls() {
    for (TfraPlayerDesign* tile : std::as_const(m_tiles)) {
        connect(tile, &TfraPlayerDesign::clicked, this, &TfrmSelectPD::selectTile);
        connect(tile, &TfraPlayerDesign::doubleClicked, this, [this](int slot) {
            selectTile(slot);
            accept();
        });
    }
    connect(ui->btnPrevSkin, &QPushButton::clicked, this, &TfrmSelectPD::prevSkin);
    connect(ui->btnNextSkin, &QPushButton::clicked, this, &TfrmSelectPD::nextSkin);
    connect(ui->btnOK, &QPushButton::clicked, this, &TfrmSelectPD::accept);
    connect(ui->btnCancel, &QPushButton::clicked, this, &TfrmSelectPD::reject);
}

void TfrmSelectPD::prepare(const QString& exeDir, const QString& currentSkinId) {
    m_exeDir = exeDir;
    m_skinsFolder = SkinsFolder(exeDir);
    // Skins are listed anew at every opening, so newly installed ones appear; ListSkins skips an
    // empty or missing user folder.
    m_shelf = ListSkins({m_skinsFolder, m_userSkinsFolder});
    m_paging.open(m_shelf, currentSkinId);
    m_open = true;
    m_closingByTitleBar = false;
    showCurrentPage();
}

bool TfrmSelectPD::execute(const QString& exeDir, const QString& currentSkinId) {
    prepare(exeDir, currentSkinId);
    // The exec() result is not used; chosen() asks the paging, which finish has already told how
    // the dialog ended.
    exec();
    return chosen();
}

SkinChoice TfrmSelectPD::chooseSkin(const QString& exeDir, const QString& currentSkinId) {
    if (!execute(exeDir, currentSkinId)) {
        return {};
    }
    return {chosenDescriptorPath(), chosenMoviePath()};
}

void TfrmSelectPD::accept() {
    // finish runs before the base call, so the paging knows the ending before exec() returns to
    // execute().
    finish(GalleryEnding::Ok);
    QDialog::accept();
}

void TfrmSelectPD::reject() {
    finish(m_closingByTitleBar ? GalleryEnding::TitleBarClose : GalleryEnding::Cancel);
    QDialog::reject();
}

void TfrmSelectPD::closeEvent(QCloseEvent* event) {
    // QDialog turns the title-bar close into reject(); it must not count as Cancel.
    m_closingByTitleBar = true;
    QDialog::closeEvent(event);
    m_closingByTitleBar = false;
    // If m_open is still set, reject() did not run during the base call, so the opening is ended
    // here.
    if (m_open) {
        finish(GalleryEnding::TitleBarClose);  // closed while not on screen
    }
}

void TfrmSelectPD::finish(GalleryEnding ending) {
    // Guards against a second ending: once accept, reject or closeEvent has ended this opening,
    // later calls do nothing until prepare sets m_open again.
    if (!m_open) {
        return;
    }
    m_open = false;
    m_paging.end(ending);
}

// Works on key release. The four arrows are consumed so they go no further, and every other key
// falls to QDialog's handler.
void TfrmSelectPD::keyReleaseEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Left:
            showPreviousPage();
            break;
        case Qt::Key_Right:
            showNextPage();
            break;
        case Qt::Key_Up:
            prevSkin();
            break;
        case Qt::Key_Down:
            nextSkin();
            break;
        default:
            QDialog::keyReleaseEvent(event);
            return;
    }
    event->accept();
}

void TfrmSelectPD::selectTile(int slot) {
    m_paging.selectTile(slot);
    showSelection();
}

void TfrmSelectPD::showPage(int pageIndex) {
    m_paging.showPage(pageIndex);
    showCurrentPage();
}

void TfrmSelectPD::showPreviousPage() {
    m_paging.showPreviousPage();
    showCurrentPage();
}

void TfrmSelectPD::showNextPage() {
    m_paging.showNextPage();
    showCurrentPage();
}

void TfrmSelectPD::prevSkin() {
    m_paging.prevSkin();
    showCurrentPage();
}

void TfrmSelectPD::nextSkin() {
    m_paging.nextSkin();
    showCurrentPage();
}

void TfrmSelectPD::showCurrentPage() {
    for (int slot = 1; slot <= m_tiles.size(); ++slot) {
        TfraPlayerDesign* tile = m_tiles.at(slot - 1);
        const GalleryTile content = m_paging.tile(slot);
        // A hidden tile keeps its last skin and picture; only visible tiles are redrawn.
        if (content.visible) {
            tile->showSkin(
                content.skinId,
                SkinThumbnailPath(m_exeDir, skinsFolderOf(content.skinId), content.skinId));
        }
        tile->setVisible(content.visible);
    }
    updatePageStrip();
    showSelection();
}

QString TfrmSelectPD::skinsFolderOf(const QString& skinId) const {
    // An id missing from the shelf is looked for in the installation's skins folder.
    return m_shelf.folderFor(skinId, m_skinsFolder);
}

void TfrmSelectPD::showSelection() {
    const int selected = m_paging.selectedSlot();
    for (TfraPlayerDesign* tile : std::as_const(m_tiles)) {
        // Only the tile whose slot equals the paging's selected slot is highlighted; a value
        // matching no tile leaves all four plain.
        tile->setSelected(tile->slot() == selected);
    }
    const QString skinId = m_paging.selectedSkinId();
    ui->lblSkinId->setText(skinId.isEmpty() ? QStringLiteral("(Skin ID)") : skinId);
    showPreview(skinId);
    ui->btnPrevSkin->setEnabled(m_paging.isPrevSkinEnabled());
    ui->btnNextSkin->setEnabled(m_paging.isNextSkinEnabled());
    ui->pnlTiles->setFocus();
}

void TfrmSelectPD::showPreview(const QString& skinId) {
    QPixmap picture;
    const QString path =
        skinId.isEmpty() ? QString() : SkinPreviewPath(skinsFolderOf(skinId), skinId);
    // A missing preview file and one that fails to load both hide the picture and show
    // lblPreviewFail instead.
    const bool loaded = !path.isEmpty() && picture.load(path);
    if (loaded) {
        ui->imgPreview->setPixmap(picture);
    } else {
        ui->imgPreview->clear();
    }
    ui->imgPreview->setVisible(loaded);
    ui->lblPreviewFail->setVisible(!loaded);
}

void TfrmSelectPD::updatePageStrip() {
    const QList<PageStripLabel> strip = m_paging.pageStrip();
    for (int i = 0; i < m_pageLabels.size(); ++i) {
        TMyLabel* label = m_pageLabels.at(i);
        // Label i shows strip entry i, so the strip must have at least as many entries as there
        // are page labels.
        const PageStripLabel& state = strip.at(i);
        label->setText(state.text);
        label->setEnabled(state.enabled);
        QFont font = label->font();
        font.setUnderline(state.enabled && !state.current);
        label->setFont(font);
        // The current page is red and not underlined, other enabled pages are black and
        // underlined, and disabled ones fall back to the default style.
        label->setStyleSheet(state.current   ? QStringLiteral("color: red;")
                             : state.enabled ? QStringLiteral("color: black;")
                                             : QString());
    }
    MyLabel_Prev->setEnabled(m_paging.isStripPrevEnabled());
    MyLabel_Next->setEnabled(m_paging.isStripNextEnabled());
}
