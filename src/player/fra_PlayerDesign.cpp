/*
 * Builds one fixed-size gallery tile: an outer frame holding a filled background panel, which
 * stacks a scaled thumbnail label over a centred name label. The tile's slot number lives as a
 * dynamic property on the name label. Both mouse handlers report that slot in their signals, so
 * the gallery can tell its tiles apart. Selection only recolours the panel and bolds the name.
 */
#include "player/fra_PlayerDesign.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>
#include <QVBoxLayout>

namespace {

constexpr int kTileWidth = 146;
constexpr int kTileHeight = 102;
constexpr int kThumbWidth = 128;
constexpr int kThumbHeight = 68;
const char* const kSlotProperty = "tag";

}  // namespace

TfraPlayerDesign::TfraPlayerDesign(QWidget* parent) : QFrame(parent) {
    setFixedSize(kTileWidth, kTileHeight);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    pnlBackground = new QFrame(this);
    pnlBackground->setObjectName(QStringLiteral("pnlBackground"));
    pnlBackground->setFrameShape(QFrame::StyledPanel);
    pnlBackground->setAutoFillBackground(true);
    outer->addWidget(pnlBackground);

    auto* inner = new QVBoxLayout(pnlBackground);
    inner->setContentsMargins(4, 6, 4, 4);
    inner->setSpacing(4);
    imgThumb = new QLabel(pnlBackground);
    imgThumb->setObjectName(QStringLiteral("imgThumb"));
    imgThumb->setFixedSize(kThumbWidth, kThumbHeight);
    // The picture is stretched to 128 x 68 whatever its own size, so a thumbnail of other
    // proportions is distorted rather than cropped.
    imgThumb->setScaledContents(true);
    imgThumb->setCursor(Qt::PointingHandCursor);
    inner->addWidget(imgThumb, 0, Qt::AlignHCenter);
    lblName = new QLabel(QStringLiteral("(Player Skin)"), pnlBackground);
    lblName->setObjectName(QStringLiteral("lblName"));
    lblName->setAlignment(Qt::AlignCenter);
    inner->addWidget(lblName);
    // Every tile starts as slot 1 until its owner numbers it, so slot() never reads an unset
    // property, which toInt() would turn into 0.
    setSlot(1);
    setSelected(false);
}

int TfraPlayerDesign::slot() const {
    return lblName->property(kSlotProperty).toInt();
}

void TfraPlayerDesign::setSlot(int slot) {
    lblName->setProperty(kSlotProperty, slot);
}

QString TfraPlayerDesign::skinName() const {
    return lblName->text();
}

void TfraPlayerDesign::showSkin(const QString& skinName, const QString& thumbnailPath) {
    lblName->setText(skinName);
    QPixmap picture;
    // A failed load clears the old picture instead of leaving the previous skin's thumbnail in
    // place.
    if (!picture.load(thumbnailPath)) {
        imgThumb->clear();
        return;
    }
    imgThumb->setPixmap(picture);
}

void TfraPlayerDesign::setSelected(bool selected) {
    m_selected = selected;
    QPalette look = pnlBackground->palette();
    // Colours come from the tile's own palette, so a selected panel follows the style's highlight
    // and an unselected one its button colour.
    look.setColor(QPalette::Window,
                  palette().color(selected ? QPalette::Highlight : QPalette::Button));
    look.setColor(QPalette::WindowText,
                  palette().color(selected ? QPalette::HighlightedText : QPalette::ButtonText));
    pnlBackground->setPalette(look);
    QFont nameFont = lblName->font();
    nameFont.setBold(selected);
    lblName->setFont(nameFont);
}

void TfraPlayerDesign::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        Q_EMIT clicked(slot());
    }
    QFrame::mousePressEvent(event);
}

void TfraPlayerDesign::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        Q_EMIT doubleClicked(slot());
    }
    QFrame::mouseDoubleClickEvent(event);
}
