/*
 * Paints toolbar pictures and the application icon with QPainter, so no image files are loaded. A
 * toolbar picture is requested by command number, drawn once on a transparent 16 by 16 pixmap and
 * then kept in a cache that lasts as long as the process. The application icon bypasses that cache
 * and is painted anew on each call, at several sizes. Both paths create QPixmaps, so they need a
 * running QGuiApplication and belong on the GUI thread.
 */
#include "commandicons.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

#include "commands.h"

namespace {

const QColor ink(40, 40, 40);
const QColor paper(255, 255, 255);

// Draws a sheet with its top right corner folded, outlined in the painter's current pen. For the
// rectangle (3.5, 1.5, 10, 13) the fold runs from (10.5, 1.5) to (13.5, 4.5). The brush is left
// set to paper, so a caller that fills something else afterwards must set its own.
void drawPage(QPainter& p, const QRectF& r)
{
    const qreal fold = 3;
    QPainterPath path;
    path.moveTo(r.left(), r.top());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.right(), r.bottom());
    path.lineTo(r.left(), r.bottom());
    path.closeSubpath();
    p.setBrush(paper);
    p.drawPath(path);
    p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

// Two diagram planes, one above the other, as the line commands show them.
void drawPlanes(QPainter& p)
{
    p.setBrush(QColor(204, 217, 26));
    p.drawRect(QRectF(0.5, 0.5, 9, 5));
    p.setBrush(QColor(89, 115, 115));
    p.drawRect(QRectF(6.5, 10.5, 9, 5));
}

// Returns a null pixmap for a command without a picture, which commandIcon turns into a null icon.
// Most coordinates end in .5 because a pen one unit wide then covers exactly one pixel: an edge at
// 1.5 fills the pixel from 1 to 2, where an edge at 1 would be smeared over two.
QPixmap drawCommand(int command)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ink, 1));
    switch (command) {
    case commands::FileNew:
        drawPage(p, QRectF(3.5, 1.5, 10, 13));
        break;
    case commands::FileOpen: {
        // The back of the folder goes first, since the slanted front has to cover its lower part.
        p.setBrush(QColor(240, 200, 90));
        QPainterPath back;
        back.moveTo(1.5, 13.5);
        back.lineTo(1.5, 3.5);
        back.lineTo(5.5, 3.5);
        back.lineTo(6.5, 4.5);
        back.lineTo(12.5, 4.5);
        back.lineTo(12.5, 13.5);
        back.closeSubpath();
        p.drawPath(back);
        p.setBrush(QColor(250, 225, 130));
        QPainterPath front;
        front.moveTo(1.5, 13.5);
        front.lineTo(4.5, 7.5);
        front.lineTo(15.5, 7.5);
        front.lineTo(12.5, 13.5);
        front.closeSubpath();
        p.drawPath(front);
        break;
    }
    case commands::FileSave:
        p.setBrush(QColor(70, 90, 160));
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(paper);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(4.5, 9.5, 7, 5));
        break;
    case commands::EditCut:
        p.setBrush(Qt::NoBrush);
        p.drawLine(QPointF(5, 1), QPointF(10, 10));
        p.drawLine(QPointF(11, 1), QPointF(6, 10));
        p.drawEllipse(QRectF(2.5, 10.5, 4, 4));
        p.drawEllipse(QRectF(9.5, 10.5, 4, 4));
        break;
    case commands::EditCopy:
        drawPage(p, QRectF(1.5, 1.5, 8, 10));
        drawPage(p, QRectF(6.5, 4.5, 8, 10));
        break;
    case commands::EditPaste:
        p.setBrush(QColor(190, 140, 80));
        p.drawRect(QRectF(1.5, 2.5, 10, 12));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(4.5, 0.5, 4, 3));
        drawPage(p, QRectF(7.5, 6.5, 7, 9));
        break;
    case commands::FilePrint:
        // Painting order gives the depth: the body hides nothing of the upper sheet but its edge,
        // while the lower sheet, starting at 10.5, lies over the body, which ends at 12.5.
        drawPage(p, QRectF(4.5, 0.5, 7, 6));
        p.setBrush(QColor(190, 190, 190));
        p.drawRect(QRectF(0.5, 6.5, 15, 6));
        drawPage(p, QRectF(3.5, 10.5, 9, 5));
        p.setBrush(QColor(60, 180, 60));
        p.drawEllipse(QRectF(12, 8, 2, 2));
        break;
    case commands::AppAbout: {
        p.setBrush(QColor(255, 250, 200));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        QFont font = p.font();
        font.setBold(true);
        // A size in pixels rather than points keeps the character inside the circle whatever the
        // screen's resolution.
        font.setPixelSize(11);
        p.setFont(font);
        p.drawText(QRectF(1.5, 1.5, 13, 13), Qt::AlignCenter, QStringLiteral("?"));
        break;
    }
    case commands::Fisheye: {
        // A lens over a grid whose middle is bulged.
        p.setBrush(QColor(220, 235, 250));
        p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(Qt::NoBrush);
        p.drawEllipse(QRectF(5.5, 1.5, 5, 13));
        p.drawEllipse(QRectF(1.5, 5.5, 13, 5));
        break;
    }
    case commands::FatherChildLines:
        drawPlanes(p);
        p.setPen(QPen(QColor(200, 30, 30), 1.5));
        // The upper plane ends at y 5.5 and the lower one begins at 10.5, so a line from 6 to 10
        // just bridges the gap.
        p.drawLine(QPointF(5, 6), QPointF(11, 10));
        break;
    case commands::DrawAllLines:
        drawPlanes(p);
        p.setPen(QPen(QColor(200, 30, 30), 1.2));
        p.drawLine(QPointF(2, 6), QPointF(8, 10));
        p.drawLine(QPointF(5, 6), QPointF(11, 10));
        p.drawLine(QPointF(8, 6), QPointF(14, 10));
        break;
    case commands::Overview:
        // Rows of small planes, seen whole.
        p.setBrush(QColor(204, 217, 26));
        // Steps of 4.5 across leave half a unit between planes 4 wide, and the last column ends at
        // 14.5, inside the 16 pixels.
        for (const double y : {2.5, 7.0, 11.5})
            for (const double x : {1.5, 6.0, 10.5})
                p.drawRect(QRectF(x, y, 4, 3));
        break;
    case commands::HideAllLines:
        drawPlanes(p);
        p.setPen(QPen(QColor(200, 30, 30), 1.5));
        // Runs across both planes, against the slope of the connecting lines in the other
        // pictures, as a crossing-out stroke.
        p.drawLine(QPointF(3, 13), QPointF(13, 3));
        break;
    default:
        return {};
    }
    return pixmap;
}

} // namespace

QIcon commandIcon(int command)
{
    static QHash<int, QIcon> icons;
    auto found = icons.find(command);
    if (found == icons.end()) {
        const QPixmap pixmap = drawCommand(command);
        // Null icons are stored too, so an unknown command is tried only once.
        found = icons.insert(command, pixmap.isNull() ? QIcon() : QIcon(pixmap));
    }
    return *found;
}

QIcon applicationIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48, 64, 128}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // The picture is laid out on a 32 by 32 grid and scaled, pen widths included: by 0.5 for
        // size 16 and by 4 for 128. Dividing by 32.0 matters, as integer division would give 0 for
        // 16 and 1 for 48.
        p.scale(size / 32.0, size / 32.0);
        // A plane seen in perspective, with its title bar and a class box.
        QPolygonF plane({QPointF(6, 8), QPointF(26, 8), QPointF(31, 28), QPointF(1, 28)});
        p.setPen(QPen(QColor(60, 60, 40), 1));
        p.setBrush(QColor(166, 166, 140, 220));
        p.drawPolygon(plane);
        p.setBrush(QColor(204, 217, 26));
        // The lower corners follow the plane's slanted sides: 3.5 down of its 20 in height, a side
        // has moved out by 5 * 3.5 / 20 = 0.875, hence about 5.2 and 26.8.
        p.drawPolygon(QPolygonF({QPointF(6, 8), QPointF(26, 8), QPointF(26.8, 11.5), QPointF(5.2, 11.5)}));
        p.setBrush(QColor(255, 250, 200));
        p.drawRect(QRectF(11, 15, 10, 8));
        p.drawLine(QPointF(11, 18), QPointF(21, 18));
        // Ends painting before the icon takes the pixmap, so that it is not copied with a painter
        // still active on it.
        p.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
