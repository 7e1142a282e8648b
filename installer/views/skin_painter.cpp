// The skin's common drawing (plates, recesses, fonts, strokes) and its
// catalogue: every picture by name, and the review dump. Each kind of picture
// is drawn in a file of its own (skin_painter_*.cpp).
#include "installer/views/skin_painter.h"

#include <QDir>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>

#include "installer/views/skin_painter_parts.h"

namespace skin_parts {

// Gives a clear picture to draw on, at least 1x1 even when an empty size is asked for, because a
// painter cannot work on a null image. Painters that scale their drawing should therefore measure
// the picture they get and not the size they asked for. The fill is needed since a new QImage
// holds undefined pixels.
QImage New_Picture(QSize size)
{
    QImage picture(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    return picture;
}

// The hints belong to the painter and not to the image, so each new QPainter needs this call
// before it draws.
void Begin(QPainter& p)
{
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
}

// Sized in pixels, not points, so that text grows with the picture and not with the screen's
// resolution. The size is rounded, 9.5 to 10, and kept at 1 or more because Qt refuses a pixel
// size of zero.
QFont Skin_Font(double pixels, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(pixels))));
    font.setBold(bold);
    return font;
}

// Round caps reach half the width beyond both ends of a line, which matters close to a picture's
// edge.
QPen Stroke(const QColor& colour, double width)
{
    return QPen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

// The gradient is fixed to the coordinates of r, so a shape that fills only part of r gets only
// that part of the colour run.
QLinearGradient Vertical(const QRectF& r, const QColor& top, const QColor& bottom)
{
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0.0, top);
    g.setColorAt(1.0, bottom);
    return g;
}

// A raised plate: a rounded body with a dark outline and a light top edge.
void Raised_Plate(QPainter& p, const QRectF& r, double radius, const QColor& top, const QColor& bottom, double unit)
{
    // The pen is centred on r, so half the outline falls outside it. A caller that fills the whole
    // picture must inset r by about half a pixel to keep the outline from being cut.
    p.setPen(QPen(Edge_Dark, std::max(1.0, unit)));
    p.setBrush(Vertical(r, top, bottom));
    p.drawRoundedRect(r, radius, radius);
    const double in = std::max(1.0, unit);
    QColor sheen = top.lighter(150);
    sheen.setAlpha(150);
    p.setPen(QPen(sheen, std::max(0.8, unit * 0.8)));
    p.setBrush(Qt::NoBrush);
    // Moves the light edge in by one line width, clear of the dark outline just drawn.
    const QRectF inner = r.adjusted(in, in, -in, -in);
    QPainterPath top_edge;
    // Starts and ends 0.6 of the radius in from the sides, so the straight line does not run out
    // over the rounded corners.
    top_edge.moveTo(inner.left() + radius * 0.6, inner.top());
    top_edge.lineTo(inner.right() - radius * 0.6, inner.top());
    p.drawPath(top_edge);
}

// A recess: darker than the plate around it, shadowed at the top, lit at the
// bottom, as if cut into the plate.
void Recess(QPainter& p, const QRectF& r, double radius, const QColor& fill, double unit)
{
    p.setPen(Qt::NoPen);
    // darker(125) divides the brightness by 1.25 and lighter(118) multiplies it by 1.18, so the
    // fill brightens downwards, the reverse of a raised plate lit from above.
    p.setBrush(Vertical(r, fill.darker(125), fill.lighter(118)));
    p.drawRoundedRect(r, radius, radius);
    const double w = std::max(1.0, unit);
    QPainterPath shadow;
    // Half a line width inside r, so the whole stroke stays within the recess; the light line at
    // the bottom does the same.
    shadow.moveTo(r.left() + radius, r.top() + w / 2);
    shadow.lineTo(r.right() - radius, r.top() + w / 2);
    p.setPen(QPen(Edge_Dark, w));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shadow);
    QColor lit = Edge_Light;
    lit.setAlpha(110);
    QPainterPath light;
    light.moveTo(r.left() + radius, r.bottom() - w / 2);
    light.lineTo(r.right() - radius, r.bottom() - w / 2);
    p.setPen(QPen(lit, w));
    p.drawPath(light);
}

QColor With_Alpha(QColor colour, int alpha)
{
    colour.setAlpha(alpha);
    return colour;
}

}  // namespace skin_parts

namespace {

// Names that differ only in case would end up as the same file, so catalogue names must differ by
// more than that.
QString Lower_Name(const QString& name)
{
    return name.toLower();
}

}  // namespace

// ---------------------------------------------------------------- catalogue

const std::vector<Skin_Picture>& Skin_Pictures()
{
    // Built once, on the first call, and kept until the program ends, so callers may hold the
    // reference. The entries keep their painting functions and paint nothing until asked.
    static const std::vector<Skin_Picture> pictures = [] {
        std::vector<Skin_Picture> list;
        const std::array<std::pair<Skin_Button_State, const char*>, 3> states = {
            {{Skin_Button_State::Up, "_Up"}, {Skin_Button_State::Down, "_Down"}, {Skin_Button_State::Move, "_Move"}}};
        // Relies on the buttons being numbered 1 to Skin_Button_Count without a gap. A new button
        // needs the count raised, or its pictures are left out here.
        for (int n = 1; n <= Skin_Button_Count; ++n) {
            const auto button = static_cast<Skin_Button>(n);
            // The state is copied into the lambda under its own name: a C++17 lambda cannot
            // capture a structured binding directly, and a reference would outlive the local
            // array.
            for (const auto& [state, suffix] : states)
                list.push_back({QStringLiteral("Btn_") + Skin_Button_Name(button) + QLatin1String(suffix),
                                Skin_Button_Design_Size(button),
                                [button, state = state](QSize s) { return Paint_Skin_Button(button, state, s); }});
        }
        const std::array<std::pair<Skin_Message, const char*>, 4> messages = {{{Skin_Message::Blue, "Msg_Blue"},
                                                                               {Skin_Message::Yellow, "Msg_Yellow"},
                                                                               {Skin_Message::Red, "Msg_Red"},
                                                                               {Skin_Message::Green, "Msg_Green"}}};
        for (const auto& [message, name] : messages)
            list.push_back({QLatin1String(name), Skin_Message_Design_Size(),
                            [message = message](QSize s) { return Paint_Skin_Message(message, s); }});
        // The array's length is Dial_Scale_Count. More rows than that do not compile, but fewer
        // would leave zeroed entries with no name, so a new dial kind needs a row here.
        const std::array<std::pair<Dial_Scale_Kind, const char*>, Dial_Scale_Count> dials = {
            {{Dial_Scale_Kind::RPM, "Dial_RPM"},
             {Dial_Scale_Kind::Pressure, "Dial_Pressure"},
             {Dial_Scale_Kind::Temperature, "Dial_Temperature"},
             {Dial_Scale_Kind::Voltage, "Dial_Voltage"}}};
        for (const auto& [kind, name] : dials)
            list.push_back({QLatin1String(name), Skin_Dial_Design_Size(kind),
                            [kind = kind](QSize s) { return Paint_Dial_Face(kind, s); }});
        list.push_back({QStringLiteral("Petrol_Inject"), Skin_Injector_Design_Size(),
                        [](QSize s) { return Paint_Skin_Injector(Skin_Injector::Petrol, s); }});
        list.push_back({QStringLiteral("Gas_Inject"), Skin_Injector_Design_Size(),
                        [](QSize s) { return Paint_Skin_Injector(Skin_Injector::Gas, s); }});
        list.push_back({QStringLiteral("Pult"), Skin_Pult_Design_Size(), [](QSize s) { return Paint_Skin_Pult(s); }});
        const std::array<std::pair<Skin_Led, const char*>, 3> leds = {
            {{Skin_Led::Red, "Led_Red"}, {Skin_Led::Green, "Led_Green"}, {Skin_Led::Yellow, "Led_Yellow"}}};
        // Both pictures of a colour come from one row: Led_Red gives Led_Red_On and Led_Red_Off.
        for (const auto& [led, name] : leds) {
            list.push_back({QLatin1String(name) + QStringLiteral("_On"), Skin_Led_Design_Size(),
                            [led = led](QSize s) { return Paint_Skin_Led(led, true, s); }});
            list.push_back({QLatin1String(name) + QStringLiteral("_Off"), Skin_Led_Design_Size(),
                            [led = led](QSize s) { return Paint_Skin_Led(led, false, s); }});
        }
        list.push_back({QStringLiteral("CheckBox"), Skin_Check_Design_Size(),
                        [](QSize s) { return Paint_Skin_Check(false, s); }});
        list.push_back({QStringLiteral("CheckBox_Check"), Skin_Check_Design_Size(),
                        [](QSize s) { return Paint_Skin_Check(true, s); }});
        list.push_back({QStringLiteral("Skin_DrovaGAS"), Skin_Window_Design_Size(Skin_Window::DrovaGAS),
                        [](QSize s) { return Paint_Skin_Window(Skin_Window::DrovaGAS, s); }});
        list.push_back({QStringLiteral("Skin_CFG"), Skin_Window_Design_Size(Skin_Window::CFG),
                        [](QSize s) { return Paint_Skin_Window(Skin_Window::CFG, s); }});
        list.push_back({QStringLiteral("Section_On"), Skin_Section_Design_Size(),
                        [](QSize s) { return Paint_Skin_Section(true, s); }});
        list.push_back({QStringLiteral("Section_Off"), Skin_Section_Design_Size(),
                        [](QSize s) { return Paint_Skin_Section(false, s); }});
        return list;
    }();
    return pictures;
}

Image_Control::Painter Skin_Image_Painter(std::function<QImage(QSize)> paint)
{
    // The incoming picture serves only to tell the size; it is then replaced whole, so paint must
    // return a picture of the size it was given.
    return [paint = std::move(paint)](QImage& picture) { picture = paint(picture.size()); };
}

QSize Skin_Scaled(QSize design, double scale)
{
    // Width and height are rounded separately, halves away from zero, and never fall below 1:
    // 94x30 at 1.25 is 117.5 by 37.5 and becomes 118x38. The proportions can thus shift slightly.
    return QSize(std::max(1, static_cast<int>(std::lround(design.width() * scale))),
                 std::max(1, static_cast<int>(std::lround(design.height() * scale))));
}

QString Skin_Dump_All(const QString& dir, double scale)
{
    // mkpath also succeeds when the folder is already there, and makes missing parent folders.
    if (!QDir().mkpath(dir))
        return QStringLiteral("Cannot make the folder %1").arg(dir);
    // Stops at the first picture that cannot be written; the files saved before it stay in the
    // folder. Files of the same name are replaced.
    for (const Skin_Picture& picture : Skin_Pictures()) {
        const QString path = QDir(dir).filePath(Lower_Name(picture.Name) + QStringLiteral(".png"));
        if (!picture.Paint(Skin_Scaled(picture.Design_Size, scale)).save(path, "PNG"))
            return QStringLiteral("Cannot write %1").arg(path);
    }
    return {};
}
