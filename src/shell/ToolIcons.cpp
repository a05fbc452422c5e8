/*
 * Builds each tool icon by painting simple shapes onto a transparent square pixmap with
 * antialiasing. MakeToolIcon owns the painter and the pixmap, and draw picks the shapes for each
 * ToolIcon, with several icons reusing the helpers page, plusBadge, arrow, note, globe and
 * turningArrow. All coordinates are on the kSide-by-kSide grid. draw starts with a thin ink pen,
 * and every helper except turningArrow changes the pen or brush without restoring it, so each
 * shape inherits what the one before it left.
 */
#include "shell/ToolIcons.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int kSide = 40;  // drawn at twice the 20-pixel size, scaled down by QIcon

// Shared colours for all icons.
const QColor kInk(60, 60, 70);
const QColor kPaper(255, 255, 255);
const QColor kBlue(48, 96, 192);
const QColor kGreen(40, 150, 60);
const QColor kRed(200, 50, 40);
const QColor kYellow(240, 200, 90);

// A sheet whose top-right corner is cut from (24, 4) to (31, 11), with the polyline drawing the
// folded flap. It outlines with whatever pen is current, which is the ink pen when called from
// draw.
void page(QPainter& p) {
    QPainterPath path;
    path.moveTo(9, 4);
    path.lineTo(24, 4);
    path.lineTo(31, 11);
    path.lineTo(31, 36);
    path.lineTo(9, 36);
    path.closeSubpath();
    p.setBrush(kPaper);
    p.drawPath(path);
    p.drawPolyline(QPolygonF({QPointF(24, 4), QPointF(24, 11), QPointF(31, 11)}));
}

// A cross centred at (30, 29), reaching 7 pixels each way, placed bottom right so it sits over a
// page, note or globe.
void plusBadge(QPainter& p, const QColor& colour) {
    p.setPen(QPen(colour, 4, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(30, 22, 30, 36);
    p.drawLine(23, 29, 37, 29);
}

// The head is a triangle whose base lies on y = 20, with a 10-wide shaft. Pointing up, the shaft
// runs from 19 to 34, overlapping the head by one pixel so no seam shows; pointing down, it runs
// from 6 to 21.
void arrow(QPainter& p, bool up) {
    QPolygonF head = up ? QPolygonF({QPointF(20, 6), QPointF(33, 20), QPointF(7, 20)})
                        : QPolygonF({QPointF(20, 34), QPointF(33, 20), QPointF(7, 20)});
    p.setBrush(kBlue);
    p.setPen(Qt::NoPen);
    p.drawPolygon(head);
    p.drawRect(up ? QRectF(15, 19, 10, 15) : QRectF(15, 6, 10, 15));
}

void note(QPainter& p) {
    p.setPen(QPen(kInk, 3));
    p.drawLine(17, 8, 17, 28);
    p.drawLine(17, 8, 28, 5);
    p.setBrush(kInk);
    p.drawEllipse(QPointF(13, 29), 5, 4);
}

// Centred at x = 18, left of the middle, with radius 13 so the equator runs from 5 to 31, leaving
// room for a badge on the right. It leaves a blue pen behind.
void globe(QPainter& p) {
    p.setBrush(QColor(200, 225, 250));
    p.setPen(QPen(kBlue, 2.5));
    p.drawEllipse(QPointF(18, 20), 13, 13);
    p.drawEllipse(QPointF(18, 20), 6, 13);
    p.drawLine(5, 20, 31, 20);
}

// A bent arrow turning back to the left (Undo), or mirrored to the right (Redo).
void turningArrow(QPainter& p, bool back) {
    p.save();
    if (!back) {
        // Mirroring maps x to 40 - x, so the head's tip at (3, 16) lands at (37, 16); save and
        // restore undo both the transform and the pen.
        p.translate(kSide, 0);
        p.scale(-1, 1);
    }
    p.setPen(QPen(kBlue, 4, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    QPainterPath bend;
    bend.moveTo(12, 16);
    bend.lineTo(24, 16);
    bend.cubicTo(38, 16, 38, 34, 24, 34);
    bend.lineTo(16, 34);
    p.drawPath(bend);
    p.setBrush(kBlue);
    p.setPen(Qt::NoPen);
    p.drawPolygon(QPolygonF({QPointF(3, 16), QPointF(14, 7), QPointF(14, 25)}));
    p.restore();
}

void draw(QPainter& p, ToolIcon kind) {
    // The default outline for cases that set no pen of their own.
    p.setPen(QPen(kInk, 2.5));
    switch (kind) {
        case ToolIcon::New:
            page(p);
            plusBadge(p, kGreen);
            break;
        case ToolIcon::Open:
            p.setBrush(kYellow);
            p.drawPolygon(QPolygonF({QPointF(4, 10), QPointF(15, 10), QPointF(18, 14),
                                     QPointF(36, 14), QPointF(36, 33), QPointF(4, 33)}));
            break;
        case ToolIcon::Save:
            p.setBrush(kBlue);
            p.drawRoundedRect(QRectF(5, 5, 30, 30), 3, 3);
            p.setBrush(kPaper);
            p.drawRect(QRectF(11, 5, 18, 11));
            p.drawRect(QRectF(10, 22, 20, 13));
            break;
        case ToolIcon::Close:
            page(p);
            p.setPen(QPen(kRed, 4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(24, 23, 35, 34);
            p.drawLine(35, 23, 24, 34);
            break;
        case ToolIcon::Publish:
            globe(p);
            p.setPen(QPen(kGreen, 4, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(32, 36, 32, 22);
            p.drawLine(32, 22, 26, 28);
            p.drawLine(32, 22, 38, 28);
            break;
        case ToolIcon::Refresh: {
            p.setPen(QPen(kGreen, 4, Qt::SolidLine, Qt::RoundCap));
            p.setBrush(Qt::NoBrush);
            // Qt arc angles are in sixteenths of a degree, counted anticlockwise from three
            // o'clock. The arc starts at 100 degrees, just left of the top, and sweeps 280
            // degrees, leaving a gap between 20 and 100 degrees; the head sits at the arc's start.
            p.drawArc(QRectF(8, 8, 24, 24), 100 * 16, 280 * 16);
            p.setBrush(kGreen);
            p.setPen(Qt::NoPen);
            p.drawPolygon(QPolygonF({QPointF(17, 2), QPointF(26, 8), QPointF(17, 14)}));
            break;
        }
        case ToolIcon::PreviewInBrowser:
            p.setBrush(kPaper);
            p.drawRect(QRectF(4, 7, 32, 26));
            p.setBrush(kBlue);
            p.drawRect(QRectF(4, 7, 32, 6));
            p.setBrush(kGreen);
            p.setPen(Qt::NoPen);
            p.drawPolygon(QPolygonF({QPointF(16, 17), QPointF(27, 23), QPointF(16, 29)}));
            break;
        case ToolIcon::UserGuide: {
            p.setBrush(kBlue);
            p.setPen(Qt::NoPen);
            p.drawEllipse(QPointF(20, 20), 16, 16);
            QFont font;
            font.setPixelSize(26);
            font.setBold(true);
            p.setFont(font);
            p.setPen(kPaper);
            // The question mark is centred on the whole square, whose centre is also the circle's
            // centre.
            p.drawText(QRectF(0, 0, kSide, kSide), Qt::AlignCenter, QStringLiteral("?"));
            break;
        }
        case ToolIcon::Add:
            p.setPen(QPen(kGreen, 5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(20, 8, 20, 32);
            p.drawLine(8, 20, 32, 20);
            break;
        case ToolIcon::Remove:
            p.setPen(QPen(kRed, 5, Qt::SolidLine, Qt::RoundCap));
            p.drawLine(10, 10, 30, 30);
            p.drawLine(30, 10, 10, 30);
            break;
        case ToolIcon::MoveUp:
        case ToolIcon::MoveDown:
            // Both directions share one helper, and the comparison picks which way it points.
            arrow(p, kind == ToolIcon::MoveUp);
            break;
        case ToolIcon::AddLocalSongs:
            note(p);
            plusBadge(p, kGreen);
            break;
        case ToolIcon::AddRemoteSong:
            globe(p);
            plusBadge(p, kGreen);
            break;
        case ToolIcon::Undo:
        case ToolIcon::Redo:
            turningArrow(p, kind == ToolIcon::Undo);
            break;
    }
}

}  // namespace

QIcon MakeToolIcon(ToolIcon kind) {
    QPixmap pixmap(kSide, kSide);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    draw(painter, kind);
    // Painting is ended before the pixmap is handed to QIcon.
    painter.end();
    return QIcon(pixmap);
}
