// The installer's main window: its panel, areas, picture buttons, message
// panel and status bar, made and placed at the design geometry.
#include "installer/views/drova_main_window.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QPainter>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <vector>

#include "frame/frame_state.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "frame/views/image_control.h"
#include "frame/views/program_shut_down.h"
#include "frame/views/window_position.h"
#include "frame/views/text_apply.h"
#include "installer/drova_link_state.h"
#include "installer/main_window_texts.h"
#include "installer/views/drova_live_view.h"
#include "installer/views/drova_panels.h"
#include "installer/views/picture_button.h"
#include "platform/views/vcl_controls.h"

TForm_DrovaGAS* Form_DrovaGAS = nullptr;

QLabel* Drova_Main_View::Label_Btn(Skin_Button button) const
{
    if (button == Skin_Button::CLB_Default)
        return Diagram ? Diagram->Label_Btn_CLB_Default : nullptr;
    Picture_Button* b = Button(button);
    return b ? b->Label : nullptr;
}

namespace drova {

void Skin_Button_State(Drova_Main_View& view, int n, bool up, bool down, bool move)
{
    if (n < 1 || n > Skin_Button_Count)
        return;
    if (Picture_Button* button = view.Buttons[n - 1])
        button->Set_State(up, down, move);
}

void Skin_Button_Hover(Drova_Main_View& view, int n, bool injection_open, bool check_running)
{
    for (int k = 1; k <= Skin_Button_Count; ++k)
        Skin_Button_State(view, k, k != n, false, k == n);
    if (injection_open)
        Skin_Button_State(view, int(Skin_Button::Injection), false, true, false);
    if (check_running)
        Skin_Button_State(view, int(Skin_Button::Start), false, true, false);
}

}  // namespace drova

namespace {

// An area of the window: no fill of its own, the skin's background shows.
Panel_Control* Make_Area(QWidget* parent, const char* name, QRect geometry)
{
    auto* area = new Panel_Control(parent);
    area->setObjectName(QLatin1String(name));
    area->Set_Bevel(Panel_Control::Bevel::None);
    area->setAutoFillBackground(false);
    area->setGeometry(geometry);
    return area;
}

QLabel* Make_Label(QWidget* parent, const char* name, QRect geometry, Qt::Alignment align = Qt::AlignCenter)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(name));
    label->setAlignment(align);
    label->setGeometry(geometry);
    return label;
}

Image_Control* Make_Image(QWidget* parent, const char* name, QRect geometry)
{
    auto* image = new Image_Control(parent);
    image->setObjectName(QLatin1String(name));
    image->setGeometry(geometry);
    return image;
}

// A place the live display draws into later: a framed, empty picture.
Image_Control* Make_Place(QWidget* parent, const char* name, QRect geometry)
{
    Image_Control* image = Make_Image(parent, name, geometry);
    image->Set_Painter([](QImage& picture) {
        picture.fill(QColor(18, 22, 28));
        QPainter p(&picture);
        p.setPen(QColor(92, 100, 112));
        p.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    });
    return image;
}

Panel_Control* Make_Status(QWidget* parent, const char* name, int left, int right)
{
    auto* panel = new Panel_Control(parent);
    panel->setObjectName(QLatin1String(name));
    panel->Set_Bevel(Panel_Control::Bevel::Lowered);
    panel->setGeometry(left, Drova_Status_Top, right - left, Drova_Status_Height);
    // Over a lime bar the cells' frames hardly show: a text fitted to its
    // cell keeps a gap to its neighbour's.
    panel->setMargin(Drova_Status_Margin);
    return panel;
}

// The largest font, from base down, at which every label's text fits the room
// its picture leaves it, set on them all.
void Fit_Caption_Group(const std::vector<QLabel*>& labels, QFont base)
{
    const int full = QFontInfo(base).pixelSize();
    for (int pixels = full; pixels >= 6; --pixels) {
        base.setPixelSize(pixels);
        const QFontMetrics metrics(base);
        const bool fits = std::all_of(labels.begin(), labels.end(), [&metrics](const QLabel* label) {
            const QRect room = label->contentsRect();
            return metrics.horizontalAdvance(label->text()) <= room.width() && metrics.height() <= room.height();
        });
        if (fits)
            break;
    }
    for (QLabel* label : labels)
        label->setFont(base);
}

// A caption beside its list takes its design font grown with the panel, or
// the largest smaller one at which its text fits its room: a rescale rounds
// the font up faster than the room, and a longer language needs less. Measured
// from the design size each time, so maximising and restoring never drift.
int Fit_Caption_To_Room(QLabel* label, int panel_height, int most = 1000)
{
    if (!label)
        return most;
    QVariant design = label->property("Design_Pixels");
    if (!design.isValid()) {
        design = QFontInfo(label->font()).pixelSize() * Drova_Client_Height / std::max(1, panel_height);
        label->setProperty("Design_Pixels", design);
    }
    QFont font = label->font();
    int pixels = std::min(most, std::max(6, int(std::lround(double(design.toInt()) * panel_height / Drova_Client_Height))));
    const QRect room = label->contentsRect();
    for (; pixels > 6; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        if (metrics.horizontalAdvance(label->text()) <= room.width() && metrics.height() <= room.height())
            break;
    }
    font.setPixelSize(pixels);
    label->setFont(font);
    return pixels;
}

// The captions left of the configuration panel's two lists take the room
// their longest needs at its whole font, as far as the lists keep the room
// their longest entry needs; the lists end where they did.
void Widen_Config_Caption_Column(const Drova_Config_Panel& v, int panel_height)
{
    QLabel* const captions[] = {v.Label_Inject_Type, v.Label_Level_Type};
    QComboBox* const lists[] = {v.ComboBox_Inject_Type, v.ComboBox_Level_Type};
    int needed = 0;
    for (QLabel* caption : captions) {
        if (!caption)
            return;
        QFont font = caption->font();
        const QVariant design = caption->property("Design_Pixels");
        const int pixels = design.isValid()
                               ? std::max(6, int(std::lround(double(design.toInt()) * panel_height / Drova_Client_Height)))
                               : QFontInfo(font).pixelSize();
        font.setPixelSize(pixels);
        needed = std::max(needed, QFontMetrics(font).horizontalAdvance(caption->text()) + 2 * caption->margin()
                                      + caption->width() - caption->contentsRect().width());
    }
    int right = 0, least_list = 0;
    for (QComboBox* list : lists) {
        if (!list)
            return;
        right = std::max(right, list->geometry().right());
        int entry = 0;
        for (int i = 0; i < list->count(); ++i)
            entry = std::max(entry, QFontMetrics(list->font()).horizontalAdvance(list->itemText(i)));
        // The entry beside the arrow and the frame.
        least_list = std::max(least_list, entry + list->height() + list->height() / 2);
    }
    const int left = captions[0]->x();
    const int gap = std::max(2, int(std::lround(2.0 * panel_height / Drova_Client_Height)));
    const int width = std::clamp(needed, captions[0]->width(), std::max(captions[0]->width(), right + 1 - gap - least_list - left));
    if (width == captions[0]->width())
        return;
    for (QLabel* caption : captions)
        caption->setGeometry(left, caption->y(), width, caption->height());
    for (QComboBox* list : lists)
        list->setGeometry(left + width + gap, list->y(), right + 1 - (left + width + gap), list->height());
}

// The window's colours: the skin is dark, so texts over it are light.
QPalette Dark_Palette(QPalette palette)
{
    const QColor window(40, 44, 52);
    const QColor text(226, 230, 236);
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Window, window);
        palette.setColor(group, QPalette::WindowText, text);
        palette.setColor(group, QPalette::Base, QColor(26, 30, 36));
        palette.setColor(group, QPalette::AlternateBase, QColor(34, 38, 46));
        palette.setColor(group, QPalette::Text, text);
        palette.setColor(group, QPalette::Button, QColor(62, 68, 78));
        palette.setColor(group, QPalette::ButtonText, text);
        palette.setColor(group, QPalette::ToolTipBase, QColor(255, 255, 225));
        palette.setColor(group, QPalette::ToolTipText, Qt::black);
    }
    palette.setColor(QPalette::Disabled, QPalette::Window, window);
    palette.setColor(QPalette::Disabled, QPalette::WindowText, QColor(130, 136, 146));
    palette.setColor(QPalette::Disabled, QPalette::Text, QColor(130, 136, 146));
    palette.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(130, 136, 146));
    palette.setColor(QPalette::Disabled, QPalette::Base, QColor(34, 38, 44));
    palette.setColor(QPalette::Disabled, QPalette::Button, QColor(52, 56, 64));
    return palette;
}

// The column beside the diagram, top to bottom.
constexpr Skin_Button Column_Buttons[] = {Skin_Button::Scheme, Skin_Button::Setting, Skin_Button::Loader,
                                          Skin_Button::Injection, Skin_Button::About, Skin_Button::OSC,
                                          Skin_Button::Errors, Skin_Button::Password};

}  // namespace

void TForm_DrovaGAS::Build_Window()
{
    setPalette(Dark_Palette(palette()));
    View.Panel_DrovaGAS = Make_Area(this, "Panel_DrovaGAS", QRect(0, 0, Drova_Client_Width, Drova_Client_Height));
    View.Image_DrovaGAS = Make_Image(View.Panel_DrovaGAS, "Image_DrovaGAS", View.Panel_DrovaGAS->rect());
    View.Image_DrovaGAS->Set_Painter(
        Skin_Image_Painter([](QSize size) { return Paint_Skin_Window(Skin_Window::DrovaGAS, size); }));
    View.Image_DrovaGAS->lower();
    Build_Areas();
    Build_Places();
    Build_Message_Panel();
    Build_Picture_Buttons();
    Build_Status_Bar();
    Build_Panels();
    // Each control holds its colours and font itself: a rescale gives the
    // panel a style sheet, under which a control no longer takes them from
    // its parents (and the rescale scales the fonts a control holds).
    const QPalette dark = palette();
    View.Panel_DrovaGAS->setPalette(dark);
    View.Panel_DrovaGAS->setFont(font());
    for (QWidget* control : View.Panel_DrovaGAS->findChildren<QWidget*>()) {
        if (!control->testAttribute(Qt::WA_SetPalette))
            control->setPalette(dark);
        if (!control->testAttribute(Qt::WA_SetFont))
            control->setFont(control->font());
    }
}

void TForm_DrovaGAS::Build_Areas()
{
    QWidget* p = View.Panel_DrovaGAS;
    View.Panel_Display = Make_Area(p, "Panel_Display", QRect(0, 0, 433, 313));
    View.Panel_Petrol = Make_Area(p, "Panel_Petrol", QRect(0, 313, 201, 187));
    View.Panel_Gas = Make_Area(p, "Panel_Gas", QRect(201, 313, 232, 187));
    View.Panel_Start = Make_Area(p, "Panel_Start", QRect(433, 0, 347, 163));
    View.Panel_Diagram = Make_Area(p, "Panel_Diagram", QRect(433, 163, 253, 150));
    View.Panel_Config = Make_Area(p, "Panel_Config", QRect(433, 313, 253, 187));
    View.Panel_Button = Make_Area(p, "Panel_Button", QRect(686, 163, 94, 240));
    View.Panel_Control = Make_Area(p, "Panel_Control", QRect(686, 403, 94, 97));
}

void TForm_DrovaGAS::Build_Places()
{
    // The switch panel, under its LEDs.
    View.Image_Pult = Make_Image(View.Panel_Control, "Image_Pult", QRect(QPoint(0, 0), Skin_Pult_Design_Size()));
    View.Image_Pult->Set_Painter(Skin_Image_Painter([](QSize size) { return Paint_Skin_Pult(size); }));
    View.Label_Pult_Zelmar = Make_Label(View.Panel_Control, "Label_Pult_Zelmar",
                                        Skin_Pult_Name_Rect(Skin_Pult_Design_Size()));
    View.Panel_Pult = View.Panel_Control;
    // The dials, the lambda trace, the cylinders' times and the LEDs.
    live_ = std::make_unique<Drova_Live_View>();
    drova::Create_Live_View(*live_, View);
    View.Live = live_.get();
}

void TForm_DrovaGAS::Build_Message_Panel()
{
    QWidget* start = View.Panel_Start;
    const QSize msg = Skin_Message_Design_Size();
    View.Panel_Msg = Make_Area(start, "Panel_Msg", QRect(8, 56, msg.width(), msg.height()));
    const QRect whole(QPoint(0, 0), msg);
    Image_Control** pictures[] = {&View.Image_Msg_Blue, &View.Image_Msg_Yellow, &View.Image_Msg_Red,
                                  &View.Image_Msg_Green};
    const char* names[] = {"Image_Msg_Blue", "Image_Msg_Yellow", "Image_Msg_Red", "Image_Msg_Green"};
    for (int k = 0; k < 4; ++k) {
        const auto kind = static_cast<Skin_Message>(k + 1);
        *pictures[k] = Make_Image(View.Panel_Msg, names[k], whole);
        (*pictures[k])->Set_Painter(Skin_Image_Painter([kind](QSize size) { return Paint_Skin_Message(kind, size); }));
        (*pictures[k])->setVisible(k == 0);
    }
    View.Label_MSG = Make_Label(View.Panel_Msg, "Label_MSG", Skin_Message_Text_Rect(msg), Qt::AlignLeft | Qt::AlignVCenter);
    View.Label_MSG->setWordWrap(true);
    // White on the blue start picture; the check's messages bring their own colours.
    QPalette message = View.Label_MSG->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        message.setColor(group, QPalette::WindowText, Qt::white);
    View.Label_MSG->setPalette(message);

    // The limits a test works to: a caption and its value, twice.
    View.Panel_Msg_Data = Make_Area(start, "Panel_Msg_Data", QRect(128, 8, 164, 42));
    View.Label_Msg_Data1 = Make_Label(View.Panel_Msg_Data, "Label_Msg_Data1", QRect(0, 2, 106, 18),
                                      Qt::AlignRight | Qt::AlignVCenter);
    View.Label_Msg_Data2 = Make_Label(View.Panel_Msg_Data, "Label_Msg_Data2", QRect(0, 22, 106, 18),
                                      Qt::AlignRight | Qt::AlignVCenter);
    View.Panel_Msg_Data1 = new Panel_Control(View.Panel_Msg_Data);
    View.Panel_Msg_Data1->setObjectName(QStringLiteral("Panel_Msg_Data1"));
    View.Panel_Msg_Data1->Set_Bevel(Panel_Control::Bevel::Lowered);
    View.Panel_Msg_Data1->setGeometry(110, 2, 52, 18);
    View.Panel_Msg_Data2 = new Panel_Control(View.Panel_Msg_Data);
    View.Panel_Msg_Data2->setObjectName(QStringLiteral("Panel_Msg_Data2"));
    View.Panel_Msg_Data2->Set_Bevel(Panel_Control::Bevel::Lowered);
    View.Panel_Msg_Data2->setGeometry(110, 22, 52, 18);
    View.Panel_Msg_Data->hide();
    View.Image_Wait_Time = Make_Place(start, "Image_Wait_Time", QRect(297, 6, 44, 44));
    View.Image_Wait_Time->hide();
    View.Gauge_ACB_Process = new QProgressBar(start);
    View.Gauge_ACB_Process->setObjectName(QStringLiteral("Gauge_ACB_Process"));
    View.Gauge_ACB_Process->setGeometry(8, 136, msg.width(), 18);
    View.Gauge_ACB_Process->setTextVisible(false);
    View.Gauge_ACB_Process->hide();
}

void TForm_DrovaGAS::Build_Picture_Buttons()
{
    const auto make = [this](Skin_Button which, QWidget* parent, QRect geometry) {
        auto* button = new Picture_Button(parent, which);
        button->setObjectName(QStringLiteral("Btn_") + Skin_Button_Name(which));
        button->Place(geometry);
        View.Buttons[int(which) - 1] = button;
        button->Label->On_Mouse_Down = [this, which] { Picture_Button_Down(which); };
        button->Label->On_Mouse_Up = [this, which] { Picture_Button_Up(which); };
        button->Label->On_Mouse_Move = [this, which] {
            drova::Skin_Button_Hover(View, int(which), Inject_Window_Open, drova::Wizard_Running);
        };
    };
    int top = 0;
    for (Skin_Button which : Column_Buttons) {
        make(which, View.Panel_Button, QRect(QPoint(0, top), Skin_Button_Design_Size(which)));
        top += Skin_Button_Design_Size(which).height();
    }
    make(Skin_Button::Start, View.Panel_Start, QRect(QPoint(8, 8), Skin_Button_Design_Size(Skin_Button::Start)));
    // Default belongs to the diagram's panel, which makes it with its own.
    for (Skin_Button key : {Skin_Button::Pult_Gas, Skin_Button::Pult_Petrol})
        make(key, View.Panel_Control, Skin_Pult_Key_Rect(key, Skin_Pult_Design_Size()));
    View.Label_Pult_Zelmar->raise();
    // Over the window's panel but no button: none highlighted.
    View.Panel_DrovaGAS->setMouseTracking(true);
    View.Panel_DrovaGAS->installEventFilter(this);
}

void TForm_DrovaGAS::Build_Status_Bar()
{
    QWidget* p = View.Panel_DrovaGAS;
    View.Button_Select_ComPort = new QPushButton(QStringLiteral("I"), p);
    View.Button_Select_ComPort->setObjectName(QStringLiteral("Button_Select_ComPort"));
    // Wide enough for its "I" beside the button's frame; the port panel
    // starts where it ends.
    View.Button_Select_ComPort->setGeometry(0, Drova_Status_Top, Drova_Port_Button_Width, Drova_Status_Height);
    View.Button_Select_ComPort->setFocusPolicy(Qt::NoFocus);
    View.Panel_ProtokolStatus = Make_Status(p, "Panel_ProtokolStatus", 0, Drova_Port_Button_Width);
    View.Panel_ProtokolStatus->hide();  // only while connected
    // The port's cell is wide enough for a port name beside "closed" in a
    // longer language; the work hours give up what they do not need.
    View.Panel_PortStatus = Make_Status(p, "Panel_PortStatus", Drova_Port_Button_Width - 1, 140);
    View.Panel_PortStatus->setMargin(0);  // its neighbour's margin keeps the gap
    View.Panel_ConnectStatus = Make_Status(p, "Panel_ConnectStatus", 139, 240);
    View.Panel_ProgramVersion = Make_Status(p, "Panel_ProgramVersion", 239, 325);
    View.Panel_ProgramDate = Make_Status(p, "Panel_ProgramDate", 324, 460);
    View.Gauge_Transmit = new QProgressBar(p);
    View.Gauge_Transmit->setObjectName(QStringLiteral("Gauge_Transmit"));
    View.Gauge_Transmit->setGeometry(460, Drova_Status_Top, 686 - 460, Drova_Status_Height);
    View.Gauge_Transmit->setMaximum(50);
    View.Gauge_Transmit->setTextVisible(false);
    View.Gauge_Transmit->hide();
    View.Panel_WorkGasStatus = Make_Status(p, "Panel_WorkGasStatus", 460, 571);
    View.Panel_WorkPetrolStatus = Make_Status(p, "Panel_WorkPetrolStatus", 570, 686);
    View.Panel_ErrorStatus = Make_Status(p, "Panel_ErrorStatus", 460, 686);
    View.Panel_ErrorStatus->hide();  // while status messages are queued
    View.Panel_ModeStatus = Make_Status(p, "Panel_ModeStatus", 686, 779);
}

void TForm_DrovaGAS::Build_Panels()
{
    // The diagram, short configuration and injector panels: made, then placed
    // in their areas; bound with the window's neighbours.
    diagram_ = std::make_unique<Drova_Diagram_Panel>(Create_Diagram_Panel(View.Panel_Diagram));
    config_ = std::make_unique<Drova_Config_Panel>(Create_Config_Panel(View.Panel_Config));
    injectors_ = std::make_unique<Drova_Injector_Panels>(Create_Injector_Panels(View.Panel_Petrol, View.Panel_Gas));
    Place_Diagram_Panel(*diagram_);
    Place_Config_Panel(*config_);
    Place_Injector_Panels(*injectors_);
    View.Diagram = diagram_.get();
    View.Config = config_.get();
    View.Injectors = injectors_.get();
    View.Label_Petrol = injectors_->Label_Petrol;
    View.Image_Petrol_Inject = injectors_->Image_Petrol_Inject;
    View.Label_Gas = injectors_->Label_Gas;
    View.Image_Gas_Inject = injectors_->Image_Gas_Inject;
}

void TForm_DrovaGAS::Lang_Main_Captions()
{
    // The chosen language's file, read once for all the texts below.
    Lang_Load();
    for (const drova::Caption_Row& row : drova::Main_Caption_Rows()) {
        QWidget* control = findChild<QWidget*>(QLatin1String(row.Control));
        if (auto* label = qobject_cast<QLabel*>(control))
            label->setText(drova::Caption_Text(row));
        else if (auto* button = qobject_cast<QAbstractButton*>(control))
            button->setText(drova::Caption_Text(row));
    }
    if (QLabel* start = View.Label_Btn(Skin_Button::Start))
        start->setText(drova::Start_Caption(drova::Wizard_Running));
    Fit_Picture_Captions();
    if (View.Live)
        drova::Live_View_Captions(*View.Live);
    // The hints, the all-injectors button's first.
    if (QWidget* all = findChild<QWidget*>(QStringLiteral("Button_Gas_Inject_All")))
        all->setToolTip(drova::Gas_Inject_All_Hint());
    for (const drova::Hint_Row& row : drova::Main_Hint_Rows())
        for (const char* name : row.Controls)
            if (name)
                if (QWidget* control = findChild<QWidget*>(QLatin1String(name)))
                    control->setToolTip(drova::Hint_Text(row));
    Lang_Release();
}

void TForm_DrovaGAS::Fit_Picture_Captions()
{
    // The column's captions share one size, the largest at which the longest
    // fits; Start and Default each take their own.
    std::vector<QLabel*> column;
    for (Skin_Button which : Column_Buttons)
        column.push_back(View.Label_Btn(which));
    Fit_Caption_Group(column, font());
    Fit_Caption_Group({View.Label_Btn(Skin_Button::Start)}, font());
    Fit_Config_Captions();
}

void TForm_DrovaGAS::Fit_Start_Caption()
{
    QLabel* start = View.Label_Btn(Skin_Button::Start);
    if (!start)
        return;
    // From the size the captions were last given (the language's, grown or
    // shrunk with the window), not from a longer caption's smaller one.
    const QVariant base_kept = start->property("Start_Base_Font");
    const QVariant fitted = start->property("Start_Fitted_Font");
    const QFont base = base_kept.isValid() && fitted.isValid() && start->font() == fitted.value<QFont>()
                           ? base_kept.value<QFont>()
                           : start->font();
    Fit_Caption_Group({start}, base);
    start->setProperty("Start_Base_Font", base);
    start->setProperty("Start_Fitted_Font", start->font());
}

void TForm_DrovaGAS::Fit_Config_Captions()
{
    if (!View.Config || !View.Panel_DrovaGAS)
        return;
    const int height = View.Panel_DrovaGAS->height();
    Widen_Config_Caption_Column(*View.Config, height);
    // The column's captions read alike: all at the smallest size any needs.
    QLabel* const column[] = {View.Config->Label_Inject_Type, View.Config->Label_Inject_Num,
                              View.Config->Label_Level_Type};
    int pixels = 1000;
    for (QLabel* caption : column)
        pixels = std::min(pixels, Fit_Caption_To_Room(caption, height));
    for (QLabel* caption : column)
        Fit_Caption_To_Room(caption, height, pixels);
    // The diagram's two captions alike too; Default's caption in the room its icon leaves.
    if (!View.Diagram)
        return;
    const int offset = Fit_Caption_To_Room(View.Diagram->Label_D_Offset, height);
    if (const int angle = Fit_Caption_To_Room(View.Diagram->Label_D_Angl, height, offset); angle < offset)
        Fit_Caption_To_Room(View.Diagram->Label_D_Offset, height, angle);
    Fit_Caption_To_Room(View.Diagram->Label_Btn_CLB_Default, height);
}

void TForm_DrovaGAS::Set_Window_Position()
{
    Set_Main_Window_Position(*this);
}

void TForm_DrovaGAS::Toggle_Maximised()
{
    if (isMaximized())
        showNormal();
    else
        showMaximized();
}
