#include "installer/views/drova_osc_window.h"

#include <QEvent>

#include "frame/language.h"
#include "config/views/hints.h"
#include "frame/views/main_digit_displays.h"
#include "frame/views/pages/page_layout.h"
#include "shell/views/language_apply.h"
#include "frame/views/window_controls.h"
#include "installer/views/drova_info_windows.h"
#include "platform/vcl_timer.h"
#include "platform/views/vcl_controls.h"
#include "tools/views/osc_page_handlers.h"
#include "platform/state_reset.h"

namespace drova {

TForm_OSC* Form_OSC = nullptr;
bool OSC_Window_Open = false;

namespace {

// Single border, system menu and minimize box, on top.
constexpr Qt::WindowFlags OSC_Window_Flags = Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint |
                                             Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                             Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint;

// The page's controls keep the page's design geometry inside the panel.
constexpr int Panel_Margin = 4;

}  // namespace

TForm_OSC::TForm_OSC() : QWidget(nullptr, OSC_Window_Flags)
{
    setObjectName(QStringLiteral("Form_OSC"));
    setFixedSize(OSC_Client_Width, OSC_Client_Height);
    Panel_OSC = new Panel_Control(this);
    Panel_OSC->setObjectName(QStringLiteral("Panel_OSC"));
    Panel_OSC->setGeometry(0, 0, OSC_Client_Width, OSC_Client_Height);
    auto* sheet = new QWidget(Panel_OSC);
    sheet->setObjectName(QStringLiteral("Sheet_OSC"));
    sheet->setGeometry(Panel_Margin, Panel_Margin, Page_Sheet_Width, Page_Sheet_Height);
    Osc_Page_Create(sheet, View);
    Osc_Page_Place(sheet, View);
    Timer_OSC_Record = Create_OSC_Record_Timer(this);
    // Each channel's label, edit and group in its trace's colour, as on the workshop's page.
    for (const Digit_Label_Colour& entry : Digit_Later_Label_Colours())
        if (QWidget* control = findChild<QWidget*>(entry.Control)) {
            QPalette palette = control->palette();
            for (const QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
                palette.setColor(role, entry.Text);
            control->setPalette(palette);
        }
    // Texts, fonts and hints by name reach the window through its own index.
    Register_Control_Window(this);
}

TForm_OSC::~TForm_OSC()
{
    OSC_Window_Open = false;
}

bool TForm_OSC::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::WindowActivate)
        FormActivate();
    return handled;
}

void TForm_OSC::FormActivate()
{
    Lang_Window_Fonts(this);
    Lang_Load();
    setWindowTitle(Lang_Lookup(QStringLiteral("Form_OSC")));
    Lang_Window_Captions(this);
    // Hints by name reach this window's controls too; shown while Show_Hint is on.
    Lang_Page_Hints();
    Lang_Release();
    Lang_Form_Caption(this, QStringLiteral("Form_OSC"));
    Apply_Show_Hint();
    // Each activation takes one sample of the live values into the traces.
    OSC_Redraw();
    OSC_Add_Sample_Draw();
}

void Bind_OSC_Window(QWidget* owner)
{
    if (owner) {
        if (!Form_OSC) {
            Form_OSC = new TForm_OSC;
            View_OSC = &Form_OSC->View;
            Bind_Oscilloscope(View_OSC, Form_OSC->Timer_OSC_Record);
        }
        OSC_Window_Open = false;
        return;
    }
    if (Form_OSC) {
        Bind_Oscilloscope(nullptr, nullptr);
        if (View_OSC == &Form_OSC->View)
            View_OSC = nullptr;
    }
    delete Form_OSC;
    Form_OSC = nullptr;
    OSC_Window_Open = false;
}

void Open_OSC_Window()
{
    if (!Form_OSC)
        return;
    OSC_Window_Open = true;
    Open_Info_Window(Form_OSC);
}

void OSC_Window_Live_Answer()
{
    if (OSC_Window_Open)
        OSC_Show_Values();
}

}  // namespace drova

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("installer/views/drova_osc_window", Binding,
    drova::OSC_Window_Open);
