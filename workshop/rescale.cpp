/*
 * Works out the ratios for fitting a panel into a client area and applies a ratio to a whole
 * widget tree. Plan_Rescale gives a ratio by height and, when the width would then fill or pass
 * the client's, a second one by width; Scale_Widget_Tree applies one ratio per call. Sizes are
 * scaled from what the widgets have at that moment, so rounding adds up over repeated calls.
 */
#include "workshop/rescale.h"

#include <QFont>
#include <QLayout>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// A layout, a stack or a tab widget sets its children's geometry itself, so scaling them as well
// would work against it.
bool Placed_By_Parent(const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    return parent && (parent->layout() || qobject_cast<const QStackedWidget*>(parent)
                      || qobject_cast<const QTabWidget*>(parent));
}

// Qt's inner helper widgets have no name or one starting with "qt_". Their geometry is left to Qt,
// but their children are still walked.
bool Is_Our_Control(const QWidget* widget)
{
    const QString name = widget->objectName();
    return !name.isEmpty() && !name.startsWith(QLatin1String("qt_"));
}

struct Font_Size {
    QWidget* Widget;
    QFont Font;  // as it was before the rescale
};

// Fonts are read before any of them changes: a child's font may follow its
// parent's, and must not be scaled twice.
void Collect_Fonts(QWidget* widget, bool is_root, std::vector<Font_Size>& fonts)
{
    // Only a font set on the widget itself is kept; the others inherit theirs. The root is always
    // taken, so the inheriting ones follow it.
    if (is_root || widget->testAttribute(Qt::WA_SetFont))
        fonts.push_back({widget, widget->font()});
    for (QObject* child : widget->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow())
            Collect_Fonts(w, false, fonts);
}

void Scale_Geometry(QWidget* widget, int m, int d, bool is_root)
{
    if (Is_Our_Control(widget) && (is_root || !Placed_By_Parent(widget))) {
        const QRect r = widget->geometry();
        widget->setGeometry(Mul_Div(r.left(), m, d), Mul_Div(r.top(), m, d), Mul_Div(r.width(), m, d),
                            Mul_Div(r.height(), m, d));
    }
    for (QObject* child : widget->children())
        if (auto* w = qobject_cast<QWidget*>(child); w && !w->isWindow())
            Scale_Geometry(w, m, d, false);
}

void Scale_Font(const Font_Size& entry, int m, int d)
{
    QFont font = entry.Font;
    // A font sized in pixels reports a point size of -1, so each kind is scaled in its own unit.
    // The floor of 1 keeps the size valid for Qt.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(std::max(1.0, font.pointSizeF() * m / d));
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, Mul_Div(font.pixelSize(), m, d)));
    entry.Widget->setFont(font);
}

}  // namespace

int Mul_Div(int value, int m, int d)
{
    if (d == 0)
        return value;
    // The product is taken as double, so it cannot overflow int. Halves round away from zero: 5 *
    // 3 / 2 = 7.5 gives 8, and -5 gives -8.
    return static_cast<int>(std::lround(static_cast<double>(value) * m / d));
}

// With D1 at 10000, a panel 800 x 600 in a client 1000 x 900 gets M1 = 15000 and a scaled width of
// 1200. That passes 1000, so the second ratio is 1000 / 1200 and the height ends at 750.
Rescale_Plan Plan_Rescale(int panel_height, int client_height, int panel_width, int client_width)
{
    Rescale_Plan plan;
    if (panel_height > 0)
        plan.M1 = static_cast<int>(static_cast<long long>(client_height) * 10000 / panel_height);
    const int scaled_width = Mul_Div(panel_width, plan.M1, plan.D1);
    if (scaled_width >= client_width && scaled_width > 0) {
        plan.Second = true;
        plan.M2 = client_width;
        plan.D2 = scaled_width;
    }
    return plan;
}

QSize Rescale_Room(QSize client, int design_width, int design_height)
{
    return QSize(std::min(client.width(), design_width * Rescale_Max_Ratio),
                 std::min(client.height(), design_height * Rescale_Max_Ratio));
}

QString Rescale_Indicator_Style(int height, int design_height)
{
    constexpr int Design_Box = 13;
    // Up to 5% over the design height the style stays empty: for 600 that is up to 630, while 631
    // gives a box of 14.
    if (design_height <= 0 || height <= design_height + design_height / 20)
        return {};
    const int box = Mul_Div(Design_Box, height, design_height);
    return QStringLiteral("QCheckBox::indicator, QRadioButton::indicator { width: %1px; height: %1px; }").arg(box);
}

QPoint Rescale_Panel_Position(QSize client, QSize panel)
{
    // A panel larger than the client starts at 0, so its top left corner stays in view.
    return QPoint(std::max(0, (client.width() - panel.width()) / 2),
                  std::max(0, (client.height() - panel.height()) / 2));
}

void Scale_Widget_Tree(QWidget* root, int m, int d)
{
    if (!root || m <= 0 || d <= 0)
        return;
    std::vector<Font_Size> fonts;
    Collect_Fonts(root, true, fonts);
    Scale_Geometry(root, m, d, true);
    for (const Font_Size& entry : fonts)
        Scale_Font(entry, m, d);
}
