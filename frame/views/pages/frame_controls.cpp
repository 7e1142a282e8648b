/*
 * Builds the main window's lower strip and the start panel, and hands the caller a view full of
 * pointers to them. The builder creates each control directly on the panel and stores it in the
 * view member of the same name. Creation order matters where controls overlap, because Qt stacks
 * later siblings on top: the start panel comes after the strip controls and so covers them. The
 * control list in the header supplies the names table, while geometry and captions are set by hand
 * here.
 */
#include "frame/views/pages/frame_controls.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include "frame/views/image_control.h"
#include "platform/state_reset.h"
#include "platform/views/vcl_controls.h"

// Frame_Controls_Build fills the view it is given and does not touch this pointer, so it has to be
// set separately.
Frame_View* View_Frame = nullptr;

// Numbers outside 1 to 8 give null, so a caller looping over cylinders must check the result. The
// all-cylinders button can't be reached this way: 9 also gives null.
Speed_Button* Frame_View::Gas_Fors(int cylinder) const
{
    switch (cylinder) {
    case 1: return Button_Gas_Fors1;
    case 2: return Button_Gas_Fors2;
    case 3: return Button_Gas_Fors3;
    case 4: return Button_Gas_Fors4;
    case 5: return Button_Gas_Fors5;
    case 6: return Button_Gas_Fors6;
    case 7: return Button_Gas_Fors7;
    case 8: return Button_Gas_Fors8;
    default: return nullptr;
    }
}

namespace {

// The Qt parent owns the new control; the view only borrows the pointer, which dangles once the
// panel is destroyed.
template <class T>
T* Make(QWidget* parent, const char* name, int left, int top, int width, int height)
{
    auto* control = new T(parent);
    control->setObjectName(QLatin1String(name));
    control->setGeometry(left, top, width, height);
    return control;
}

// With the strip at 468, the buttons take 470 to 498 and the status row 500 to 519, just inside
// the client height of 520. A taller row must still fit that space.
constexpr int Row_Top = Frame_Strip_Top + 2;       // buttons row
constexpr int Row_Height = 28;
constexpr int Status_Top = Frame_Strip_Top + 32;   // status row
constexpr int Status_Height = 19;

}  // namespace

// Call once per panel: a second call would add another full set of children and overwrite the
// pointers to the first.
void Frame_Controls_Build(QWidget* panel, Frame_View& v)
{
// The member name is also turned into the object name, so the two can't drift apart.
#define ZG_MAKE(Kind, Name, l, t, w, h) v.Name = Make<Kind>(panel, #Name, l, t, w, h)
    // The gauge shows a transfer in the place of the step-by-step button.
    ZG_MAKE(Speed_Button, Button_Input, 4, Row_Top, 150, Row_Height);
    v.Button_Input->setText(QStringLiteral("Step by step"));
    ZG_MAKE(QProgressBar, Gauge_Transmit, 4, Row_Top, 150, Row_Height);
    v.Gauge_Transmit->setRange(0, 50);
    v.Gauge_Transmit->setValue(0);
    v.Gauge_Transmit->setTextVisible(false);
    v.Gauge_Transmit->hide();

    ZG_MAKE(QPushButton, Button_WorkMode, 158, Row_Top, 70, Row_Height);
    // The ampersand makes Alt+M press the button.
    v.Button_WorkMode->setText(QStringLiteral("&Mode"));
    ZG_MAKE(Panel_Control, Panel_WorkMode, 232, Row_Top, 96, Row_Height);
    v.Panel_WorkMode->Set_Bevel(Panel_Control::Bevel::Lowered);

    // Gas forcing: each button is a group of its own that may be released,
    // so any combination can be down.
    const int gas_left = 334;
    Speed_Button* gas[9] = {};
    // Lefts run from 334 in steps of 28, so the ninth button spans 558 to 584 and clears the error
    // panel at 594.
    for (int i = 1; i <= 9; ++i) {
        const QString name = i <= 8 ? QStringLiteral("Button_Gas_Fors%1").arg(i) : QStringLiteral("Button_Gas_Fors_All");
        auto* button = new Speed_Button(panel);
        button->setObjectName(name);
        button->setGeometry(gas_left + (i - 1) * 28, Row_Top + 1, 26, Row_Height - 2);
        button->Set_Group_Index(i);
        button->Set_Allow_All_Up(true);
        button->setText(i <= 8 ? QString::number(i) : QStringLiteral("*"));
        // Clicking or tabbing never moves the keyboard focus here.
        button->setFocusPolicy(Qt::NoFocus);
        gas[i - 1] = button;
    }
    // The array counts from 0 and cylinders from 1: gas[0] is cylinder 1, and gas[8] is the button
    // for all.
    v.Button_Gas_Fors1 = gas[0];
    v.Button_Gas_Fors2 = gas[1];
    v.Button_Gas_Fors3 = gas[2];
    v.Button_Gas_Fors4 = gas[3];
    v.Button_Gas_Fors5 = gas[4];
    v.Button_Gas_Fors6 = gas[5];
    v.Button_Gas_Fors7 = gas[6];
    v.Button_Gas_Fors8 = gas[7];
    v.Button_Gas_Fors_All = gas[8];

    ZG_MAKE(Panel_Control, Panel_ErrorStatus, 594, Row_Top, 182, Row_Height);
    v.Panel_ErrorStatus->Set_Bevel(Panel_Control::Bevel::Lowered);
    v.Panel_ErrorStatus->setWordWrap(true);

    // Status row: the search button and the exchange lamp share one place;
    // the link shows one of them (lamp while connected).
    ZG_MAKE(QPushButton, Button_Select_ComPort, 4, Status_Top, 18, Status_Height);
    v.Button_Select_ComPort->setText(QStringLiteral("I"));
    ZG_MAKE(Panel_Control, Panel_ProtokolStatus, 4, Status_Top, 18, Status_Height);
    v.Panel_ProtokolStatus->Set_Bevel(Panel_Control::Bevel::Lowered);
    v.Panel_ProtokolStatus->hide();
    ZG_MAKE(Panel_Control, Panel_PortStatus, 24, Status_Top, 200, Status_Height);
    v.Panel_PortStatus->Set_Bevel(Panel_Control::Bevel::Lowered);
    ZG_MAKE(Panel_Control, Panel_ConnectStatus, 226, Status_Top, 240, Status_Height);
    v.Panel_ConnectStatus->Set_Bevel(Panel_Control::Bevel::Lowered);
    // Red with white letters: no ECU yet.
    v.Panel_ConnectStatus->Set_Colour(QColor(255, 0, 0));
    // palette() is read after the colour is set and changed as a copy, so it must be put back to
    // take effect.
    QPalette connect_palette = v.Panel_ConnectStatus->palette();
    connect_palette.setColor(QPalette::WindowText, Qt::white);
    v.Panel_ConnectStatus->setPalette(connect_palette);

    // Service display: count and hexadecimal dump of the request, the reply
    // and the last refused reply.
    ZG_MAKE(QLineEdit, Edit_Tx_byte, 470, Status_Top, 24, Status_Height);
    ZG_MAKE(QLineEdit, Edit_Tx_buf, 496, Status_Top, 76, Status_Height);
    ZG_MAKE(QLineEdit, Edit_Rx_byte, 574, Status_Top, 24, Status_Height);
    ZG_MAKE(QLineEdit, Edit_Rx_buf, 600, Status_Top, 76, Status_Height);
    ZG_MAKE(QLineEdit, Edit_Rx_Error_byte, 678, Status_Top, 24, Status_Height);
    ZG_MAKE(QLineEdit, Edit_Rx_Error_buf, 704, Status_Top, 72, Status_Height);
    for (QLineEdit* edit : {v.Edit_Tx_byte, v.Edit_Tx_buf, v.Edit_Rx_byte, v.Edit_Rx_buf, v.Edit_Rx_Error_byte,
                            v.Edit_Rx_Error_buf}) {
        edit->setReadOnly(true);
        edit->hide();
    }

    // The new-car start panel covers the whole client area when shown.
    ZG_MAKE(Panel_Control, Panel_New_Car, 0, 0, Frame_Client_Width, Frame_Client_Height);
    v.Panel_New_Car->Set_Bevel(Panel_Control::Bevel::None);
    v.Panel_New_Car->hide();
    // ZG_MAKE creates on the main panel, so each start control is then moved under this one, to be
    // hidden and shown with it.
    QWidget* start = v.Panel_New_Car;
    ZG_MAKE(Image_Control, Image_New_Car, 0, 0, Frame_Client_Width, Frame_Client_Height);
    v.Image_New_Car->setParent(start);
    ZG_MAKE(Speed_Button, Button_IN_New, 25, 230, 350, 60);
    v.Button_IN_New->setParent(start);
    v.Button_IN_New->setText(QStringLiteral("New car"));
    ZG_MAKE(Speed_Button, Button_IN_No_New, 405, 230, 350, 60);
    v.Button_IN_No_New->setParent(start);
    v.Button_IN_No_New->setText(QStringLiteral("Continue"));
    ZG_MAKE(QCheckBox, CheckBox_Show_New_Car, 5, Frame_Client_Height - 18, 16, 16);
    v.CheckBox_Show_New_Car->setParent(start);
    ZG_MAKE(QLabel, Label_IN_Panel, 23, Frame_Client_Height - 18, 300, 16);
    v.Label_IN_Panel->setParent(start);
    v.Label_IN_Panel->setText(QStringLiteral("No more show"));
    // Qt hides a widget when its parent changes. Showing the children here doesn't reveal them
    // yet; they appear with the hidden start panel.
    for (QWidget* child : start->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        child->show();
#undef ZG_MAKE
}

const std::vector<Control_Name>& Frame_Controls_Names()
{
    // Built on the first call and kept, so the returned reference stays valid. A control added to
    // the list appears here by itself, but the builder needs its own line.
    static const std::vector<Control_Name> names{FRAME_CONTROLS(ZG_VIEW_NAME)};
    return names;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("frame/views/pages/frame_controls bindings", Binding,
    View_Frame);
