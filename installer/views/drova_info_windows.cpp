/*
 * Builds and runs three small top-level windows: the error list, the old-version notice and the
 * about box. Bind_Info_Windows creates them for an owner window and destroys them when given null;
 * Open_Info_Window brings one to the front, and the activation event that follows makes its
 * FormActivate fill in texts, fonts and sizes. FormActivate runs again on every return of the
 * focus, so it has to be repeatable. The error list also shares ERR_Window_Open and Err_Refresh
 * with the rest of the program: lines are accepted only while the first is set.
 */
#include "installer/views/drova_info_windows.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "frame/language.h"
#include "frame/program_profile.h"
#include "frame/settings.h"
#include "frame/views/message_popups.h"
#include "shell/views/settings_page_handlers.h"
#include "frame/views/text_apply.h"
#include "frame/work_paths.h"
#include "installer/drova_link_state.h"
#include "link/link_state.h"
#include "link/live_status.h"
#include "link/request_codes.h"
#include "platform/views/vcl_controls.h"
#include "platform/state_reset.h"

namespace drova {

// Null until Bind_Info_Windows gets an owner, and null again after it gets none.
TForm_ERR* Form_ERR = nullptr;
TForm_OLD_Version* Form_OLD_Version = nullptr;
TForm_About* Form_About = nullptr;

namespace {


// The parent deletes the control along with itself, so the windows keep plain pointers and free
// nothing themselves.
template <class Control>
Control* Named(QWidget* parent, const char* name)
{
    auto* control = new Control(parent);
    control->setObjectName(QLatin1String(name));
    return control;
}

bool Is_Activation(const QEvent* event)
{
    return event->type() == QEvent::WindowActivate;
}

// Captions of the language, or the built-in English texts; then the English
// menu rule for the window's own caption.
void Window_Caption(QWidget* window, const char* key)
{
    // FormActivate calls this between Lang_Load and Lang_Release, like the other Lang_Lookup
    // calls.
    window->setWindowTitle(Lang_Lookup(QLatin1String(key)));
    Lang_Form_Caption(window, QLatin1String(key));
}

// Design geometry of About (client 409 x 281).
constexpr QRect About_Technic_Box{12, 8, 385, 134};
constexpr QRect About_Firm_Box{12, 148, 385, 73};
// Centred under the boxes in the full-size window: (409 - 81) / 2 = 164.
constexpr QRect About_History_Button{164, 240, 81, 25};

}  // namespace

// --- errors ---------------------------------------------------------------

TForm_ERR::TForm_ERR() : QWidget(nullptr, Info_Window_Flags | Qt::WindowMinimizeButtonHint)
{
    setObjectName(QStringLiteral("Form_ERR"));
    Create_Controls();
    Place_Controls();
    connect(Button_ERR_Clear, &QPushButton::clicked, this, [this] { Button_ERR_ClearClick(); });
    Ignore_Double_Click(Button_ERR_Clear);
}

// The flag outlives the window, so it is dropped here too; otherwise it would still report an open
// list after deletion.
TForm_ERR::~TForm_ERR()
{
    ERR_Window_Open = false;
}

void TForm_ERR::Create_Controls()
{
    setWindowTitle(QStringLiteral("Errors"));
    Panel_ERR = Named<Panel_Control>(this, "Panel_ERR");
    Memo_ERR = Named<QPlainTextEdit>(Panel_ERR, "Memo_ERR");
    Memo_ERR->setReadOnly(true);
    Button_ERR_Clear = Named<QPushButton>(Panel_ERR, "Button_ERR_Clear");
    Button_ERR_Clear->setText(QStringLiteral("Clear"));
}

void TForm_ERR::Place_Controls()
{
    setFixedSize(ERR_Client_Width, ERR_Client_Height);
    Panel_ERR->setGeometry(0, 0, ERR_Client_Width, ERR_Client_Height);
    Memo_ERR->setGeometry(8, 8, 625, 136);
    // Centred under the memo: 8 + (625 - 81) / 2 = 280.
    Button_ERR_Clear->setGeometry(280, 152, 81, 25);
}

// Replaces the whole text, so an empty list clears the memo. Lines that arrive while the window is
// closed are dropped, not stored; FormActivate raises Err_Refresh on the next opening.
void TForm_ERR::Show_Lines(const QStringList& lines)
{
    if (ERR_Window_Open)
        Memo_ERR->setPlainText(lines.join(QLatin1Char('\n')));
}

void TForm_ERR::FormActivate()
{
    // The list counts as open from its activation, not from show(), so Show_Lines has no effect
    // before this point.
    ERR_Window_Open = true;
    Err_Refresh = true;
    Lang_Set_Font_Form(this);
    Lang_Set_Font_Panel(Panel_ERR);
    Lang_Load();
    Window_Caption(this, "Form_ERR");
    Button_ERR_Clear->setText(Lang_Lookup(QStringLiteral("Button_ERR_Clear")));
    Lang_Release();
}

void TForm_ERR::Button_ERR_ClearClick()
{
    // Without a connection nothing is queued, so no clear command is left waiting for a later ECU.
    // The refresh flag is raised either way.
    if (ECU_Connected)
        Queue_Pending_Command(Cmd_Clear_Errors);
    Err_Refresh = true;
}

bool TForm_ERR::event(QEvent* event)
{
    // Texts and flags are set first, then the base class still gets the event for its own
    // handling.
    if (Is_Activation(event))
        FormActivate();
    return QWidget::event(event);
}

void TForm_ERR::closeEvent(QCloseEvent* event)
{
    ERR_Window_Open = false;
    QWidget::closeEvent(event);
}

void TForm_ERR::hideEvent(QHideEvent* event)
{
    // A spontaneous hide comes from the window system, as when minimising; a hide() from the
    // program is not spontaneous and ends the listing.
    if (!event->spontaneous())  // a minimised list is still open
        ERR_Window_Open = false;
    QWidget::hideEvent(event);
}

// --- old version ----------------------------------------------------------

TForm_OLD_Version::TForm_OLD_Version() : QWidget(nullptr, Info_Window_Flags)
{
    setObjectName(QStringLiteral("Form_OLD_Version"));
    Create_Controls();
    Place_Controls();
}

void TForm_OLD_Version::Create_Controls()
{
    Panel_OLD_Version = Named<Panel_Control>(this, "Panel_OLD_Version");
    Label_OLD_Version = Named<QLabel>(Panel_OLD_Version, "Label_OLD_Version");
    Label_OLD_Version->setAlignment(Qt::AlignCenter);
    Label_OLD_Version->setWordWrap(true);
}

void TForm_OLD_Version::Place_Controls()
{
    setFixedSize(OLD_Client_Width, OLD_Client_Height);
    Panel_OLD_Version->setGeometry(0, 0, OLD_Client_Width, OLD_Client_Height);
    Label_OLD_Version->setGeometry(8, 8, OLD_Client_Width - 16, OLD_Client_Height - 16);
}

void TForm_OLD_Version::FormActivate()
{
    OLD_Version_Shown = true;
    Lang_Set_Font_Label(Label_OLD_Version);
    // palette() gives a read-only reference, so a copy is changed and set back.
    QPalette p = Label_OLD_Version->palette();
    p.setColor(QPalette::WindowText, Qt::red);
    Label_OLD_Version->setPalette(p);
    // The firmware is the workshop program's to serve.
    Label_OLD_Version->setText(Lang_Text(QStringLiteral("MSG_OLD_Version")) + QStringLiteral(" <<") +
                               Program_Profile::Workshop().Product_Name + QStringLiteral(">>"));
    // Centred in the panel at the height its wrapped text takes.
    const int width = Label_OLD_Version->width();
    // Measured only after the font and text are set, since both decide the wrapping. The width
    // stays as Place_Controls set it, so repeated activations give the same result. Text taller
    // than the panel is cut to the panel's height and starts at y = 0; in a panel 100 high, text
    // 40 high would start at y = 30.
    const int height = std::min(Label_OLD_Version->heightForWidth(width), Panel_OLD_Version->height());
    Label_OLD_Version->setGeometry((Panel_OLD_Version->width() - width) / 2, (Panel_OLD_Version->height() - height) / 2,
                                   width, height);
}

bool TForm_OLD_Version::event(QEvent* event)
{
    if (Is_Activation(event))
        FormActivate();
    return QWidget::event(event);
}

// --- about ----------------------------------------------------------------

TForm_About::TForm_About() : QWidget(nullptr, Info_Window_Flags | Qt::WindowMinimizeButtonHint)
{
    setObjectName(QStringLiteral("Form_About"));
    Create_Controls();
    Place_Controls();
    connect(Button_About_History, &QPushButton::clicked, this, [this] { Button_About_HistoryClick(); });
}

void TForm_About::Create_Controls()
{
    setWindowTitle(QStringLiteral("About"));
    Panel_About = Named<Panel_Control>(this, "Panel_About");
    // Created before the boxes and the button because later siblings lie on top: this label covers
    // the whole panel, and the button must still receive its clicks.
    Label_About_ProgramName = Named<QLabel>(Panel_About, "Label_About_ProgramName");
    Label_About_ProgramName->setAlignment(Qt::AlignCenter);
    Label_About_ProgramName->setWordWrap(true);
    GroupBox_About_Technic = Named<QGroupBox>(Panel_About, "GroupBox_About_Technic");
    Label_About_Technic = Named<QLabel>(GroupBox_About_Technic, "Label_About_Technic");
    Label_About_Technic->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label_About_Technic->setWordWrap(true);
    Label_About_Technic_Email = Named<QLabel>(GroupBox_About_Technic, "Label_About_Technic_Email");
    Label_About_Technic_Email->setAlignment(Qt::AlignCenter);
    Label_About_Technic_Email->setTextInteractionFlags(Qt::TextSelectableByMouse);
    GroupBox_About_ZelmarAddress = Named<QGroupBox>(Panel_About, "GroupBox_About_ZelmarAddress");
    Label_About_Address = Named<QLabel>(GroupBox_About_ZelmarAddress, "Label_About_Address");
    Label_About_Phone = Named<QLabel>(GroupBox_About_ZelmarAddress, "Label_About_Phone");
    Label_About_eMail = Named<QLabel>(GroupBox_About_ZelmarAddress, "Label_About_eMail");
    Label_About_Site = Named<QLabel>(GroupBox_About_ZelmarAddress, "Label_About_Site");
    for (QLabel* line : {Label_About_Address, Label_About_Phone, Label_About_eMail, Label_About_Site})
        line->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Button_About_History = Named<QPushButton>(Panel_About, "Button_About_History");
    Button_About_History->setText(QStringLiteral("History"));
}

void TForm_About::Place_Controls()
{
    setFixedSize(About_Client_Width, About_Client_Height);
    Panel_About->setGeometry(0, 0, About_Client_Width, About_Client_Height);
    Label_About_ProgramName->setGeometry(0, 0, About_Client_Width, About_Client_Height);
    GroupBox_About_Technic->setGeometry(About_Technic_Box);
    Label_About_Technic->setGeometry(8, 20, 369, 82);
    Label_About_Technic_Email->setGeometry(8, 106, 369, 20);
    GroupBox_About_ZelmarAddress->setGeometry(About_Firm_Box);
    // Four rows of 13 start at 18, 31, 44 and 57; the last ends at 70, inside the box height of
    // 73.
    int y = 18;
    for (QLabel* line : {Label_About_Address, Label_About_Phone, Label_About_eMail, Label_About_Site}) {
        line->setGeometry(8, y, 369, 13);
        y += 13;
    }
    Button_About_History->setGeometry(About_History_Button);
}

void TForm_About::FormActivate()
{
    // Every activation starts from the design: a box switched on since the
    // last one gets its place back.
    Place_Controls();
    Lang_Set_Font_Form(this);
    Lang_Set_Font_Panel(Panel_About);
    Lang_Load();
    Window_Caption(this, "Form_About");
    GroupBox_About_Technic->setTitle(Lang_Lookup(QStringLiteral("GroupBox_About_Technic")));
    Label_About_Technic->setText(Lang_Lookup(QStringLiteral("Label_Abou_Technic")));
    Button_About_History->setText(Lang_Lookup(QStringLiteral("Button_About_History")));
    Lang_Release();
    // Centred in its box.
    Label_About_Technic->move((GroupBox_About_Technic->width() - Label_About_Technic->width()) / 2,
                              Label_About_Technic->y());

    // With no Settings object both are false, so the reads of Settings below, which depend on one
    // of them, never meet a null pointer.
    const bool tech = Settings && Settings->Tech_Box_Show;
    const bool firm = Settings && Settings->Firm_Box_Show;
    GroupBox_About_Technic->setVisible(tech);
    GroupBox_About_ZelmarAddress->setVisible(firm);
    if (firm) {
        GroupBox_About_ZelmarAddress->setTitle(Settings->Firm_Box_Name);
        Label_About_Address->setText(Settings->Firm_Address);
        Label_About_Phone->setText(Settings->Firm_Phone);
        Label_About_eMail->setText(Settings->Firm_eMail);
        Label_About_Site->setText(Settings->Firm_Site);
    }
    if (tech)
        Label_About_Technic_Email->setText(Settings->Tech_Box_Name);

    // With one box or none, the window shrinks around a single box. For the technic box (385 x
    // 134) that gives a button at y = 154 and a window of 405 x 189; for the firm box (385 x 73),
    // y = 93 and 405 x 128.
    if (!(tech && firm)) {
        // With neither switched on, the hidden technic box still supplies the measurements, and
        // the program name fills that area.
        QGroupBox* box = firm ? GroupBox_About_ZelmarAddress : GroupBox_About_Technic;
        box->move(10, 10);
        // The box must be moved before its bottom is read. QRect's bottom() is y + height - 1,
        // hence the + 1 before the gap of 10.
        Button_About_History->move(Button_About_History->x(), box->geometry().bottom() + 1 + 10);
        const int width = box->width() + 20;
        // The 30 is three gaps of 10: above the box, between box and button, and below the button.
        const int height = box->height() + 30 + Button_About_History->height();
        Panel_About->setGeometry(0, 0, width, height);
        Label_About_ProgramName->setGeometry(0, 0, width, height);
        // The button stays inside the narrower panel, centred.
        Button_About_History->move((width - Button_About_History->width()) / 2, Button_About_History->y());
        setFixedSize(width, height);
    }

    const bool name_shown = !tech && !firm;
    Label_About_ProgramName->setVisible(name_shown);
    if (name_shown) {
        QFont font = Label_About_ProgramName->font();
        font.setPointSize(18);
        Label_About_ProgramName->setFont(font);
        QPalette p = Label_About_ProgramName->palette();
        p.setColor(QPalette::WindowText, Qt::red);
        Label_About_ProgramName->setPalette(p);
        Label_About_ProgramName->setText(Exe_Name + QStringLiteral("\nVersion ") + Current_Profile().Version_Text);
    }
}

// The leading :: picks the global function; without it the method would call itself endlessly.
void TForm_About::Button_About_HistoryClick()
{
    ::Button_About_HistoryClick();
}

bool TForm_About::event(QEvent* event)
{
    if (Is_Activation(event))
        FormActivate();
    return QWidget::event(event);
}

// --- the main window's windows --------------------------------------------

namespace {

// Used only to centre windows over it. It is not their Qt parent, so they are not deleted with it.
QWidget* info_owner = nullptr;

}  // namespace

// A repeated call with an owner keeps the existing windows and only changes what they are centred
// over. Call it with null to free them: they have no parent that would do so.
void Bind_Info_Windows(QWidget* owner)
{
    info_owner = owner;
    if (owner) {
        if (!Form_ERR)
            Form_ERR = new TForm_ERR;
        if (!Form_OLD_Version)
            Form_OLD_Version = new TForm_OLD_Version;
        if (!Form_About)
            Form_About = new TForm_About;
        return;
    }
    delete Form_ERR;
    Form_ERR = nullptr;
    delete Form_OLD_Version;
    Form_OLD_Version = nullptr;
    delete Form_About;
    Form_About = nullptr;
    // Also covers the case where no error window existed and so no destructor cleared the flag.
    ERR_Window_Open = false;
}

// Null is ignored, so a window pointer may be passed before binding. Only a hidden window is
// centred; one already open stays where the user put it.
void Open_Info_Window(QWidget* window)
{
    if (!window)
        return;
    if (!window->isVisible()) {
        window->show();
        Centre_Over(window, info_owner);
    }
    window->raise();
    // The resulting activation event is what runs the window's FormActivate.
    window->activateWindow();
}

}  // namespace drova

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("installer/views/drova_info_windows bindings", Binding,
    drova::info_owner);
