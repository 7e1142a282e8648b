#include "frame/views/rescale_panel.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFont>
#include <QProxyStyle>
#include <QRadioButton>
#include <QLayout>
#include <QStackedWidget>
#include <QTabWidget>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "frame/rescale.h"

namespace {

bool Placed_By_Parent(const QWidget* widget)
{
    const QWidget* parent = widget->parentWidget();
    return parent && (parent->layout() || qobject_cast<const QStackedWidget*>(parent)
                      || qobject_cast<const QTabWidget*>(parent));
}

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
    if (font.pointSizeF() > 0)
        font.setPointSizeF(std::max(1.0, font.pointSizeF() * m / d));
    else if (font.pixelSize() > 0)
        font.setPixelSize(std::max(1, Mul_Div(font.pixelSize(), m, d)));
    entry.Widget->setFont(font);
}

// The boxes of check boxes and radio buttons at a size of its own. Not a style
// sheet: re-polishing under a changed sheet gives each widget back the font
// it had when the sheet was set, undoing the rescale's fonts.
class Indicator_Style : public QProxyStyle {
public:
    explicit Indicator_Style(int box) : box_(box) { setObjectName(QStringLiteral("Indicator_Style")); }

    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override
    {
        switch (metric) {
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
            return box_;
        default:
            return QProxyStyle::pixelMetric(metric, option, widget);
        }
    }

private:
    int box_;
};

// box 0: the style's own boxes.
void Scale_Indicators(QWidget& panel, int box)
{
    QStyle* style = nullptr;
    if (box > 0) {
        style = new Indicator_Style(box);
        style->setParent(&panel);
    }
    for (QAbstractButton* button : panel.findChildren<QAbstractButton*>())
        if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button)) {
            button->setStyle(style);
            button->updateGeometry();
        }
    // The earlier sizes' styles serve nobody now.
    for (QStyle* old : panel.findChildren<QStyle*>(QStringLiteral("Indicator_Style"), Qt::FindDirectChildrenOnly))
        if (old != style)
            delete old;
}

}  // namespace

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

void Rescale_Panel(QWidget& window, QWidget& panel, QSize design_size)
{
    const bool maximised = window.isMaximized() || window.isFullScreen();
    const QSize room = maximised ? Rescale_Room(window.size(), design_size.width(), design_size.height()) : window.size();
    const Rescale_Plan plan = Plan_Rescale(panel.height(), room.height(), panel.width(), room.width());
    Scale_Widget_Tree(&panel, plan.M1, plan.D1);
    if (plan.Second)
        Scale_Widget_Tree(&panel, plan.M2, plan.D2);
    // A maximised window keeps the screen's size; a normal one goes back to the design size.
    if (!maximised)
        window.resize(design_size);
    // What the panel leaves of a window of another shape is shared on both sides.
    panel.move(Rescale_Panel_Position(window.size(), panel.size()));
    // The style draws the boxes of check boxes and radio buttons at one size:
    // they grow with the panel.
    Scale_Indicators(panel, Rescale_Indicator_Box(panel.height(), design_size.height()));
}
