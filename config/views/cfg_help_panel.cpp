/*
 * Runs the Configuration page's section list and its explanations. Binding resets the state and
 * puts one event filter on the controls; a click then goes to CFG_Help_Select_Topic, and hover,
 * focus or a key goes to CFG_Help_Hover. CFG_Help_Show lays the list out for the current order and
 * ends by choosing its first section, so a change of order also changes the section. The order,
 * its count, the current topic and its position are shared by these functions and must agree.
 * Texts and highlights pass through CFG_Help_Show_Text, which clears old highlights first, so
 * labels are marked after the text is set.
 */
#include "config/views/cfg_help_panel.h"

#include "frame/views/text_apply.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPalette>
#include <QPointer>

#include <algorithm>
#include <map>
#include <QLineEdit>

#include "frame/language.h"
#include "frame/program_profile.h"
#include "config/views/hints.h"
#include "frame/views/image_control.h"
#include "frame/views/main_controls.h"
#include "frame/views/pages/cfg_page.h"
#include "frame/view_steps.h"
#include "link/link_state.h"
#include "platform/state_reset.h"
#include "platform/views/vcl_controls.h"

std::array<int, 17> CFG_Help_Order{};
// Zero means that no order has been set yet; CFG_Help_Show and CFG_Help_Select_Topic then take the
// extended one.
int CFG_Help_Count = 0;
int CFG_Help_Topic = 4;
int CFG_Help_Pos = 1;
int CFG_Help_Scale_Width = 1000;
int CFG_Help_Scale_Height = 1000;

namespace {

// The section chosen before the grid's, which leaving the grid goes back to.
int Topic_Before_Grid = 0;

// The list's design: a 233 x 450 panel, one row every 26 pixels.
constexpr int List_Design_Width = 233;
// Seventeen rows fit: the last starts at 5 + 26 * 16 = 421 and ends at 444, inside the 450.
constexpr int List_Design_Height = 450;
constexpr int Row_Top = 5;
constexpr int Row_Pitch = 26;
constexpr int Row_Height = 23;
constexpr int Label_Left = Cfg_Section_Label_Left;
constexpr int Label_Width = Cfg_Section_Label_Width;
constexpr int Picture_Left = Cfg_Section_Picture_Left;
constexpr int Picture_Width = Cfg_Section_Picture_Width;

// The highlight is remembered on the label itself, so unmarking needs no separate record of what
// was marked.
constexpr char Marked_Property[] = "CFG_Help_Marked";

// The window that carries the Configuration page (the workshop's main window,
// the installer's configuration window) and its control of that name.
QWidget* CFG_Window()
{
    return View_CFG ? Control_Window_Of(View_CFG->Panel_CFG_Options) : nullptr;
}

QWidget* CFG_Control(const QString& name)
{
    QWidget* window = CFG_Window();
    return window ? Window_Control(window, name) : nullptr;
}

const QColor Mark_Colour(CFG_Help_Mark_Red, CFG_Help_Mark_Green, CFG_Help_Mark_Blue);

// The array is cleared first because the basic order is one shorter and would leave the extended
// order's last topic behind. An order must not be longer than the array's 17 places.
void Set_Order(const std::vector<int>& order)
{
    CFG_Help_Order.fill(0);
    std::copy(order.begin(), order.end(), CFG_Help_Order.begin());
    CFG_Help_Count = int(order.size());
}

// Searches the counted part alone, so the zeros behind a shorter order are not taken for a topic.
bool In_Order(int topic)
{
    return std::find(CFG_Help_Order.begin(), CFG_Help_Order.begin() + CFG_Help_Count, topic)
        != CFG_Help_Order.begin() + CFG_Help_Count;
}

void Set_Visible(QWidget* control, bool on)
{
    if (control)
        control->setVisible(on);
}

// The group box and the buttons that go with a section.
void Show_Topic_Controls(const Cfg_View& v, int topic, bool on)
{
    Set_Visible(Cfg_Topic_Group(v, topic), on);
    for (const char* name : CFG_Help_Topic_Buttons(topic)) {
        QWidget* control = CFG_Control(QLatin1String(name));
        // The search text stands only beside a pressed Find.
        const bool shown = control == v.Edit_CFG_User_Find
                             ? on && v.Button_CFG_User_Find && v.Button_CFG_User_Find->Down()
                             : on;
        Set_Visible(control, shown);
    }
}

// Multiplies before dividing to keep the precision, and cuts the fraction. On a list 360 high the
// scale is 800, so a row designed at 421 goes to 336.
int Scaled(int value, int thousandths)
{
    return value * thousandths / 1000;
}

// An unmarked label gets the application's button colour back and stops filling its background, so
// what lies behind it shows again.
void Paint_Label(QLabel* label, bool marked)
{
    if (!label)
        return;
    QPalette palette = label->palette();
    palette.setColor(QPalette::Window, marked ? Mark_Colour : QApplication::palette().color(QPalette::Button));
    label->setPalette(palette);
    label->setAutoFillBackground(marked);
    label->setProperty(Marked_Property, marked);
}

void Mark_Help_Label(const char* name)
{
    Paint_Label(qobject_cast<QLabel*>(CFG_Control(QLatin1String(name))), true);
}

// Hover, focus and key events that explain a control, and clicks that choose
// a section. One filter for the whole page; it goes with the window.
class Help_Filter : public QObject {
public:
    using QObject::QObject;

    // Typed is overwritten, not added to, so for a control registered twice the last call decides.
    void Add_Explained(QWidget* control, bool typed)
    {
        Watch(control).Explained = true;
        Watch(control).Typed = typed;
    }
    void Add_Topic(QWidget* control, int topic)
    {
        if (control)
            Watch(control).Topic = topic;
    }

protected:
    // Returns false on each path, so the control still handles its own event: an edit receives the
    // key that also brought up its help.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const auto found = roles_.find(watched);
        if (found == roles_.end())
            return false;
        const Role& role = found->second;
        switch (event->type()) {
        case QEvent::Enter:
            if (role.Explained)
                CFG_Help_Hover(watched->objectName());
            break;
        case QEvent::FocusIn:
        case QEvent::KeyPress:
            if (role.Typed)
                CFG_Help_Hover(watched->objectName());
            break;
        case QEvent::MouseButtonRelease:
            if (role.Topic && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton)
                CFG_Help_Select_Topic(role.Topic);
            break;
        default:
            break;
        }
        return false;
    }

private:
    struct Role {
        bool Explained = false;
        bool Typed = false;
        int Topic = 0;
    };

    // One entry per control, with the filter installed at the first request. Later calls add to
    // the same role, so a control can both explain itself and choose a section.
    Role& Watch(QWidget* control)
    {
        auto [entry, added] = roles_.try_emplace(control);
        if (added)
            control->installEventFilter(this);
        return entry->second;
    }

    std::map<QObject*, Role> roles_;
};

QPointer<Help_Filter> help_filter;

}  // namespace

// Sets the state alone and touches no control; the page follows at the next CFG_Help_Show.
void CFG_Help_Reset()
{
    Set_Order(CFG_Help_Extended_Order());
    CFG_Help_Topic = CFG_Help_Order[0];
    CFG_Help_Pos = 1;
    Topic_Before_Grid = 0;
    CFG_Help_Scale_Width = 1000;
    CFG_Help_Scale_Height = 1000;
}

void CFG_Help_Set_Basic()
{
    Set_Order(CFG_Help_Basic_Order());
    CFG_Help_Show();
}

void CFG_Help_Set_Extended()
{
    Set_Order(CFG_Help_Extended_Order());
    CFG_Help_Show();
}

void CFG_Help_Show()
{
    Cfg_View* v = View_CFG;
    if (!v || !v->Panel_CFG_Options_List || !v->Panel_CFG_Options)
        return;
    if (CFG_Help_Count == 0)
        Set_Order(CFG_Help_Extended_Order());
    // The list is placed by the size it has: on a sheet smaller than the
    // design, unscaled rows would run off its bottom.
    CFG_Help_Scale_Width = v->Panel_CFG_Options_List->width() * 1000 / List_Design_Width;
    CFG_Help_Scale_Height = v->Panel_CFG_Options_List->height() * 1000 / List_Design_Height;

    // Captions come before the rows are placed, because Fit_Caption_Font below has to work on the
    // text that will be shown.
    CFG_Help_Captions();

    // The geometry is in the coordinates of the panel's parent, so the centring holds for groups
    // that share this parent. With the panel at left 250 and 500 wide, a group 300 wide goes to
    // 350.
    const QRect options = v->Panel_CFG_Options->geometry();
    // Runs over all 18 topics and not just the listed ones, so sections of the order used before
    // disappear too.
    for (int topic = 1; topic <= 18; ++topic) {
        Set_Visible(Cfg_Topic_Label(*v, topic), false);
        Set_Visible(Cfg_Topic_Picture(*v, topic, false), false);
        Set_Visible(Cfg_Topic_Picture(*v, topic, true), false);
        Show_Topic_Controls(*v, topic, false);
        if (QWidget* group = Cfg_Topic_Group(*v, topic))
            group->move(options.left() + (options.width() - group->width()) / 2,
                        Current_Profile().CFG_Sections_At_Top
                            ? options.top()
                            : options.top() + (options.height() - group->height()) / 2);
    }
    const int w = CFG_Help_Scale_Width;
    const int h = CFG_Help_Scale_Height;
    for (int k = 0; k < CFG_Help_Count; ++k) {
        const int topic = CFG_Help_Order[k];
        const int top = Row_Top + Row_Pitch * k;
        if (QLabel* label = Cfg_Topic_Label(*v, topic)) {
            label->setGeometry(Scaled(Label_Left, w), Scaled(top, h), Scaled(Label_Width, w), Scaled(Row_Height, h));
            label->show();
            Fit_Caption_Font(label);
        }
        // Both pictures are placed though one is shown, since choosing a section merely swaps
        // their visibility.
        for (const bool on : {false, true})
            if (Image_Control* picture = Cfg_Topic_Picture(*v, topic, on))
                picture->setGeometry(Scaled(Picture_Left, w), Scaled(top, h), Scaled(Picture_Width, w),
                                     Scaled(Row_Height, h));
        Set_Visible(Cfg_Topic_Picture(*v, topic, false), true);
    }
    CFG_Help_Select_Topic(CFG_Help_Order[0]);
}

void CFG_Help_Captions()
{
    Cfg_View* v = View_CFG;
    if (!v)
        return;
    // The lookups below must stay between this load and the release after the loop.
    Lang_Load();
    for (const CFG_Help_Topic_Entry& entry : CFG_Help_Topics())
        if (QLabel* label = Cfg_Topic_Label(*v, entry.Topic))
            label->setText(Lang_Lookup(QLatin1String(entry.Caption_Key)) + QLatin1String(entry.Caption_Suffix));
    Lang_Release();
}

void CFG_Help_Select_Topic(int topic)
{
    Cfg_View* v = View_CFG;
    if (!v || topic < 1 || topic > 18)
        return;
    if (CFG_Help_Count == 0)
        Set_Order(CFG_Help_Extended_Order());
    const int previous = CFG_Help_Topic;
    // Choosing the grid again must not overwrite the remembered section with the grid itself, or
    // there would be no way back.
    if (topic == CFG_Help_Grid_Topic && previous != CFG_Help_Grid_Topic)
        Topic_Before_Grid = previous;
    // The old section's controls are hidden before the new one's are shown, because neighbouring
    // sections share buttons. Going from 16 to 18 in the other order would hide the search buttons
    // just shown.
    Show_Topic_Controls(*v, previous, false);
    Set_Visible(Cfg_Topic_Picture(*v, previous, true), false);
    // A section the order lacks has no row: its picture stays hidden.
    Set_Visible(Cfg_Topic_Picture(*v, previous, false), In_Order(previous));

    CFG_Help_Topic = topic;
    Set_Visible(Cfg_Topic_Picture(*v, topic, true), true);
    Set_Visible(Cfg_Topic_Picture(*v, topic, false), false);
    Show_Topic_Controls(*v, topic, true);

    CFG_Help_Pos = 1;
    // Stops at the count at the latest, so the position stays inside the listed part.
    while (CFG_Help_Pos < CFG_Help_Count && CFG_Help_Order[CFG_Help_Pos - 1] != topic)
        ++CFG_Help_Pos;

    CFG_Help_Unmark();
    CFG_Help_Show_Text(Control_Hint(v->Panel_CFG_Options_List));
    // Called for each choice and not just for the grid, so that choosing another section also
    // takes the grid away.
    if (View_Steps.RPM_Depend_Show)
        View_Steps.RPM_Depend_Show(RPM_Depend_On && topic == CFG_Help_Grid_Topic);
}

void CFG_Help_Leave_Grid()
{
    if (!RPM_Depend_On || CFG_Help_Topic != CFG_Help_Grid_Topic)
        return;
    // The remembered section may be 0 after a reset or missing from the present order; the first
    // section then takes its place.
    const int back = Topic_Before_Grid != CFG_Help_Grid_Topic && In_Order(Topic_Before_Grid) ? Topic_Before_Grid
                                                                                             : CFG_Help_Order[0];
    CFG_Help_Select_Topic(back);
}

// The position is 1-based and the array 0-based, so the section before is at Pos - 2 and the one
// after at Pos. At position 3 of the extended order (topic 2), 'U' gives topic 1 and 'D' topic 3.
// At either end the key does nothing.
void CFG_Help_Key(QChar key)
{
    if (key == QLatin1Char('U') && CFG_Help_Pos > 1)
        CFG_Help_Select_Topic(CFG_Help_Order[CFG_Help_Pos - 2]);
    else if (key == QLatin1Char('D') && CFG_Help_Pos < CFG_Help_Count)
        CFG_Help_Select_Topic(CFG_Help_Order[CFG_Help_Pos]);
}

void CFG_Help_Show_Text(const QString& text)
{
    CFG_Help_Unmark();
    Cfg_View* v = View_CFG;
    if (!v || !v->Label_CFG_Help || !v->Panel_CFG_Options_Help)
        return;
    QLabel* help = v->Label_CFG_Help;
    const QSize panel = v->Panel_CFG_Options_Help->size();
    help->setText(text);
    // The text's own height, centred in the panel.
    const int width = std::max(panel.width() - 8, 1);
    // The upper limit is held at 1 or more because std::clamp needs it not to be below the lower
    // one. In a panel of 300 x 80, a text 32 high gets a width of 292 and stands at 4, 24.
    const int height = std::clamp(help->heightForWidth(width), 1, std::max(panel.height(), 1));
    help->setGeometry((panel.width() - width) / 2, (panel.height() - height) / 2, width, height);
}

void CFG_Help_Show_Label(QLabel* label)
{
    if (!label)
        return;
    CFG_Help_Show_Text(Control_Hint(label));
    // Marked after the text, since setting the text removes the highlights.
    Paint_Label(label, true);
}

void CFG_Help_Unmark()
{
    for (const QString& name : CFG_Help_Markable_Labels()) {
        auto* label = qobject_cast<QLabel*>(CFG_Control(name));
        if (CFG_Help_Marked(label))
            Paint_Label(label, false);
    }
}

bool CFG_Help_Marked(const QLabel* label)
{
    return label && label->property(Marked_Property).toBool();
}

// A control without a row leaves the present text and highlights as they are.
bool CFG_Help_Hover(const QString& control)
{
    const CFG_Hover_Row* row = CFG_Hover_Row_Of(control);
    if (!row)
        return false;
    if (row->Label)
        CFG_Help_Show_Label(qobject_cast<QLabel*>(CFG_Control(QLatin1String(row->Label))));
    else
        CFG_Help_Show_Text(Control_Hint(CFG_Control(QLatin1String(row->Handler))));
    // The extra labels come last: either branch above clears the highlights before it sets its
    // own.
    for (const char* name : row->Extra)
        Mark_Help_Label(name);
    return true;
}

void Bind_Configuration_Help()
{
    CFG_Help_Reset();
    QWidget* root = CFG_Window();
    if (!root)
        return;
    // Deleting the old filter takes it off the controls it watched, so binding twice does not run
    // each event twice.
    delete help_filter;
    help_filter = new Help_Filter(root);

    for (const CFG_Hover_Row& row : CFG_Hover_Rows()) {
        std::vector<const char*> served{row.Handler};
        served.insert(served.end(), row.Also.begin(), row.Also.end());
        for (const char* name : served)
            if (QWidget* control = CFG_Control(QLatin1String(name)))
                help_filter->Add_Explained(control, false);
    }
    // Must follow the loop above. These edits are also in the hover rows, which register them with
    // typed off; in the reverse order they would lose their focus and key help.
    for (const char* name : CFG_Help_Typed_Edits())
        if (QWidget* control = CFG_Control(QLatin1String(name)))
            help_filter->Add_Explained(control, true);
    for (int topic = 1; topic <= 18; ++topic) {
        help_filter->Add_Topic(Cfg_Topic_Label(*View_CFG, topic), topic);
        help_filter->Add_Topic(Cfg_Topic_Picture(*View_CFG, topic, false), topic);
        help_filter->Add_Topic(Cfg_Topic_Picture(*View_CFG, topic, true), topic);
    }
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("config/views/cfg_help_panel", Binding,
    CFG_Help_Order, CFG_Help_Count, CFG_Help_Topic, CFG_Help_Pos, CFG_Help_Scale_Width, CFG_Help_Scale_Height,
    Topic_Before_Grid, help_filter);
