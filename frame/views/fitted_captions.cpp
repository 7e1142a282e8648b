#include "frame/views/fitted_captions.h"

#include <QPushButton>
#include <QResizeEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>
#include <vector>

#include "platform/views/vcl_controls.h"

namespace {

// Slack for the style's own offsets of the bar inside the widget.
constexpr int Bar_Slack = 4;
// Sides a caption keeps clear of the button's bevel.
constexpr int Caption_Margin = 2;
constexpr char Filter_Name[] = "Fitted_Push_Button_Captions";

// Paints a push button whose caption is too long with the caption fitted,
// as the button itself draws (QPushButton::initStyleOption's state).
class Push_Button_Fit final : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        auto* button = qobject_cast<QPushButton*>(watched);
        if (!button || button->text().isEmpty())
            return false;
        const QString caption = Shown_Push_Button_Caption(*button);
        if (caption == button->text())
            return false;
        QStyleOptionButton option;
        option.initFrom(button);
        option.features = QStyleOptionButton::None;
        if (button->isFlat())
            option.features |= QStyleOptionButton::Flat;
        if (button->menu())
            option.features |= QStyleOptionButton::HasMenu;
        if (button->autoDefault())
            option.features |= QStyleOptionButton::AutoDefaultButton;
        if (button->isDefault())
            option.features |= QStyleOptionButton::DefaultButton;
        if (button->isDown())
            option.state |= QStyle::State_Sunken;
        if (button->isChecked())
            option.state |= QStyle::State_On;
        if (!button->isFlat() && !button->isDown())
            option.state |= QStyle::State_Raised;
        option.text = caption;
        option.icon = button->icon();
        option.iconSize = button->iconSize();
        QStylePainter painter(button);
        painter.drawControl(QStyle::CE_PushButton, option);
        return true;
    }
};

}  // namespace

QString Shown_Push_Button_Caption(const QPushButton& button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    const QRect contents = button.style()->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    return Fitted_Caption(button.text(), button.font(), contents.size() - QSize(2 * Caption_Margin, 0));
}

void Fit_Push_Button_Captions(QWidget* root)
{
    if (!root)
        return;
    auto* filter = root->findChild<Push_Button_Fit*>(QLatin1String(Filter_Name), Qt::FindDirectChildrenOnly);
    if (!filter) {
        filter = new Push_Button_Fit(root);
        filter->setObjectName(QLatin1String(Filter_Name));
    }
    for (QPushButton* button : root->findChildren<QPushButton*>()) {
        button->removeEventFilter(filter);
        button->installEventFilter(filter);
    }
}

Fitted_Tab_Bar::Fitted_Tab_Bar(QWidget* parent) : QTabBar(parent)
{
    setElideMode(Qt::ElideRight);
    setUsesScrollButtons(false);
}

int Fitted_Tab_Bar::Width_Cap(const std::vector<int>& widths, int room)
{
    long total = 0;
    for (const int w : widths)
        total += w;
    if (widths.empty() || total <= room)
        return -1;
    // Narrowest first: each tab narrower than an even share of what is left
    // keeps its width, the rest share the remaining room.
    std::vector<int> sorted = widths;
    std::sort(sorted.begin(), sorted.end());
    long left = room;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        const long share = left / long(sorted.size() - i);
        if (sorted[i] > share)
            return int(std::max(1L, share));
        left -= sorted[i];
    }
    return sorted.back();
}

QSize Fitted_Tab_Bar::tabSizeHint(int index) const
{
    QSize size = QTabBar::tabSizeHint(index);
    const QWidget* holder = parentWidget();
    if (!holder)
        return size;
    std::vector<int> widths;
    for (int i = 0; i < count(); ++i)
        widths.push_back(QTabBar::tabSizeHint(i).width());
    const int cap = Width_Cap(widths, holder->width() - Bar_Slack);
    if (cap >= 0)
        size.setWidth(std::min(size.width(), cap));
    return size;
}

QSize Fitted_Tab_Bar::minimumTabSizeHint(int index) const
{
    // A fitted tab is at its least already: no even shrinking of all tabs.
    // (The bar's own minimum asks tabSizeHint, so it is never asked here.)
    return tabSizeHint(index);
}

Fitted_Tab_Widget::Fitted_Tab_Widget(QWidget* parent) : QTabWidget(parent)
{
    setTabBar(new Fitted_Tab_Bar(this));
}

void Fitted_Tab_Widget::resizeEvent(QResizeEvent* event)
{
    // The tabs' widths follow the widget's: laid out anew before the bar is placed.
    tabBar()->setElideMode(tabBar()->elideMode());
    QTabWidget::resizeEvent(event);
}
