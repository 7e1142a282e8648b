// The petrol and gas injectors over the injector panels.
#include "installer/views/skin_painter.h"

#include <QPolygonF>

#include <algorithm>

#include "installer/views/skin_painter_parts.h"

using namespace skin_parts;

namespace {

void Paint_Petrol_Injector(QPainter& p, double u, QPointF o)
{
    auto R = [&](double x, double y, double w, double h) { return QRectF(o.x() + x * u, o.y() + y * u, w * u, h * u); };
    auto P = [&](double x, double y) { return QPointF(o.x() + x * u, o.y() + y * u); };
    // The plug on the side of the head.
    p.setPen(QPen(Edge_Dark, u));
    p.setBrush(Vertical(R(8, 14, 20, 18), QColor(70, 76, 84), QColor(34, 38, 43)));
    p.drawRoundedRect(R(8, 14, 24, 18), 3 * u, 3 * u);
    p.setBrush(QColor(20, 22, 25));
    p.drawRect(R(10, 18, 6, 10));
    // The fuel inlet and its O-ring.
    QLinearGradient steel(P(26, 0), P(46, 0));
    steel.setColorAt(0.0, QColor(120, 126, 134));
    steel.setColorAt(0.45, QColor(225, 229, 234));
    steel.setColorAt(1.0, QColor(96, 102, 110));
    p.setBrush(steel);
    p.drawRoundedRect(R(28, 4, 16, 14), 2 * u, 2 * u);
    p.setBrush(QColor(25, 25, 28));
    p.drawRoundedRect(R(26, 10, 20, 5), 2 * u, 2 * u);
    // The head and the coil.
    QLinearGradient body(P(22, 0), P(50, 0));
    body.setColorAt(0.0, QColor(48, 52, 58));
    body.setColorAt(0.45, QColor(98, 104, 114));
    body.setColorAt(1.0, QColor(30, 33, 37));
    p.setBrush(body);
    p.drawRoundedRect(R(22, 17, 28, 56), 4 * u, 4 * u);
    // Its fuel's band.
    p.setBrush(Vertical(R(22, 44, 28, 10), Petrol_Yellow.lighter(115), Petrol_Yellow.darker(140)));
    p.drawRect(R(22, 44, 28, 10));
    // The valve's barrel down to the nozzle.
    p.setBrush(steel);
    p.drawRect(R(27, 73, 18, 30));
    p.setBrush(QColor(25, 25, 28));
    p.drawRoundedRect(R(25, 92, 22, 5), 2 * u, 2 * u);
    p.setBrush(steel);
    p.drawPolygon(QPolygonF({P(29, 103), P(43, 103), P(39, 110), P(33, 110)}));
    // The spray: fine droplets in a cone.
    p.setPen(Qt::NoPen);
    for (int row = 0; row < 5; ++row) {
        const double y = 114 + row * 5.2;
        const double spread = 3 + row * 3.4;
        const int drops = 2 + row;
        for (int k = 0; k < drops; ++k) {
            const double t = drops == 1 ? 0.5 : double(k) / (drops - 1);
            const double x = 36 - spread + t * 2 * spread;
            p.setBrush(With_Alpha(Petrol_Yellow, 235 - row * 30));
            p.drawEllipse(P(x, y), (1.5 - row * 0.12) * u, (2.0 - row * 0.15) * u);
        }
    }
}

void Paint_Gas_Injector(QPainter& p, double u, QPointF o)
{
    auto R = [&](double x, double y, double w, double h) { return QRectF(o.x() + x * u, o.y() + y * u, w * u, h * u); };
    auto P = [&](double x, double y) { return QPointF(o.x() + x * u, o.y() + y * u); };
    QLinearGradient steel(P(0, 0), P(72, 0));
    steel.setColorAt(0.0, QColor(110, 116, 124));
    steel.setColorAt(0.45, QColor(215, 220, 226));
    steel.setColorAt(1.0, QColor(90, 96, 104));
    // The coil cap with its plug.
    p.setPen(QPen(Edge_Dark, u));
    p.setBrush(Vertical(R(22, 4, 28, 24), QColor(72, 78, 86), QColor(34, 38, 43)));
    p.drawRoundedRect(R(22, 4, 28, 30), 4 * u, 4 * u);
    p.setBrush(QColor(20, 22, 25));
    p.drawRect(R(29, 8, 14, 8));
    p.setBrush(Vertical(R(22, 24, 28, 6), Gas_Green.lighter(115), Gas_Green.darker(150)));
    p.drawRect(R(22, 24, 28, 6));
    // The block with the gas inlet at its side.
    p.setBrush(steel);
    p.drawRect(R(4, 48, 18, 12));
    p.setBrush(QColor(25, 25, 28));
    p.drawRect(R(8, 46, 4, 16));
    p.setBrush(steel);
    p.drawRoundedRect(R(16, 34, 40, 44), 5 * u, 5 * u);
    p.setPen(QPen(With_Alpha(Edge_Dark, 160), u));
    p.drawLine(P(20, 56), P(52, 56));
    // The outlet nozzle with its hose.
    p.setPen(QPen(Edge_Dark, u));
    p.setBrush(steel);
    p.drawRect(R(32, 78, 8, 20));
    p.setBrush(Vertical(R(29, 94, 14, 18), QColor(50, 50, 54), QColor(18, 18, 20)));
    p.drawRoundedRect(R(29, 94, 14, 18), 2 * u, 2 * u);
    // The gas leaving it: jets fanning out and fading.
    const QPointF nozzle = P(36, 113);
    for (int k = -3; k <= 3; ++k) {
        const QPointF end = P(36 + k * 5.0, 138);
        QLinearGradient fade(nozzle, end);
        fade.setColorAt(0.0, With_Alpha(Gas_Green.lighter(130), 230));
        fade.setColorAt(1.0, With_Alpha(Gas_Green, 0));
        p.setPen(QPen(QBrush(fade), (k == 0 ? 2.4 : 1.8) * u, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(nozzle, end);
    }
}

}  // namespace

QSize Skin_Injector_Design_Size()
{
    return QSize(72, 140);
}

QImage Paint_Skin_Injector(Skin_Injector injector, QSize size)
{
    QImage picture = New_Picture(size);
    QPainter p(&picture);
    Begin(p);
    const QSize design = Skin_Injector_Design_Size();
    const double u = std::min(picture.width() / double(design.width()), picture.height() / double(design.height()));
    const QPointF origin((picture.width() - design.width() * u) / 2, (picture.height() - design.height() * u) / 2);
    if (injector == Skin_Injector::Petrol)
        Paint_Petrol_Injector(p, u, origin);
    else
        Paint_Gas_Injector(p, u, origin);
    return picture;
}
