#include "link/views/port_search.h"

#include <QCloseEvent>
#include <QLabel>
#include <QMap>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>

#include "frame/views/busy_wheel.h"
#include "frame/views/image_control.h"
#include "frame/language.h"
#include "frame/views/main_controls.h"
#include "frame/views/pages/stg_page.h"
#include "frame/views/message_popups.h"
#include "frame/settings.h"
#include "frame/views/text_apply.h"
#include "link/colour_values.h"
#include "link/link_driver.h"
#include "link/link_host.h"
#include "link/link_state.h"
#include "link/port_opening.h"
#include "link/request_builders.h"
#include "platform/com_port.h"
#include "platform/serial_port_list.h"
#include "platform/state_reset.h"
#include "platform/views/vcl_controls.h"
#include "platform/vcl_timer.h"

int Port_Count = 0;
int Port_Search_Pos = 0;
QStringList Port_Search_List;
bool Port_Preferred_Found = false;
QString Saved_Port_Name;
int Port_Wheel_Step = 0;
std::function<QStringList()> Port_Search_Lister;

TForm_Port* Form_Port = nullptr;

namespace {

constexpr int Window_Width = 260;
constexpr int Window_Height = 230;
constexpr int Design_Timer_Ms = 500;

Link_Driver* Search_Driver = nullptr;
// Names of the previous listing, for Is_Preferred_Port.
QStringList Last_Listing;
// Label_Port_Search shows "Finds_Port" (ports were there before).
bool Search_Label_Green = false;
// The names of the listing as the memo shows them, line by line, and why a
// port of the current cycle could not be used.
QStringList Memo_Names;
QMap<QString, QString> Port_Reasons;
// A port of the current cycle opened.
bool Cycle_Opened = false;
// The search told the user why no port could be used: once per search.
bool Search_Told = false;

void Set_Font_Colour(QWidget* control, unsigned colour_value)
{
    QPalette palette = control->palette();
    palette.setColor(QPalette::WindowText, Colour_From_Value(colour_value));
    palette.setColor(QPalette::Text, Colour_From_Value(colour_value));
    control->setPalette(palette);
}

void Show_Search_Label(const char* key, unsigned colour_value)
{
    Form_Port->Label_Port_Search->setText(Lang_Text(QLatin1String(key)));
    Set_Font_Colour(Form_Port->Label_Port_Search, colour_value);
    Search_Label_Green = colour_value == Colour_Value::Green;
}

void Show_Window()
{
    if (!Port_Searching)
        Form_Port->show();
}

// Controls that the search keeps up to date: the Settings page's, wherever
// it is placed, and the main window's status; a program whose windows lack
// one skips it.
void Main_Port_Name_Show(const QString& name)
{
    if (View_STG && View_STG->Edit_Port_Name)
        View_STG->Edit_Port_Name->setText(name);
}

void Main_Setup_Button_Enable(bool on)
{
    if (View_STG && View_STG->Button_Setup_Port)
        View_STG->Button_Setup_Port->setEnabled(on);
}

void Main_Control_Show(const char* name, bool on)
{
    if (QWidget* control = Main_Control(QLatin1String(name)))
        control->setVisible(on);
}

void Main_Port_Status_Clear()
{
    if (auto* panel = Main_Control_As<QLabel>(QStringLiteral("Panel_PortStatus")))
        panel->clear();
}

// The listing of the registry's stand-in: names into the memo, the order built.
Port_Search_Order Find_Ports()
{
    Port_Preferred_Found = false;
    const QStringList listing = Port_Search_Lister ? Port_Search_Lister() : Serial_Port_List();
    const Port_Search_Order order = Build_Port_Search_Order(listing, Last_Listing, Saved_Port_Name);
    Last_Listing = listing;
    Port_Count = int(listing.size());
    Port_Preferred_Found = !order.Preferred.isEmpty();
    Memo_Names = listing;
    Port_Reasons.clear();
    for (const QString& name : listing)
        Form_Port->Memo_Ports_Name->appendPlainText(name);
    Form_Port->Panel_Port_Quantity->setText(QString::number(Port_Count));
    return order;
}

// What the memo shows for a port: its name, or why it could not be used in
// the component's own words (they begin with the port's name).
QString Memo_Line(const QString& name)
{
    const auto reason = Port_Reasons.constFind(name);
    if (reason == Port_Reasons.cend())
        return name;
    if (reason->startsWith(name + QLatin1Char(':')))
        return *reason;
    return name + QStringLiteral(": ") + *reason;
}

// The memo line of a port that could not be used gets the reason, in place
// of a message per port: the search goes on, and the user reads every
// reason in one place.
void Note_Port_Failure(const QString& name, const QString& reason)
{
    Port_Reasons.insert(name, reason);
    // The reasons in red, so that the entries of the list stand apart once
    // their lines wrap.
    QPlainTextEdit* memo = Form_Port->Memo_Ports_Name;
    memo->clear();
    QTextCursor cursor(memo->document());
    QTextCharFormat plain;
    QTextCharFormat why;
    why.setForeground(Colour_From_Value(Colour_Value::Red));
    for (qsizetype i = 0; i < Memo_Names.size(); ++i) {
        if (i > 0)
            cursor.insertBlock();
        const QString& listed = Memo_Names[i];
        const QString line = Memo_Line(listed);
        cursor.insertText(listed, plain);
        cursor.insertText(line.mid(listed.size()), why);
    }
}

// One message for the whole search, when a cycle could open none of the
// listed ports. One port: its reason, in the memo's words. Several: where to
// read their reasons, since all of them would not fit the pop-up.
void Tell_Search_Failure()
{
    if (Search_Told || Cycle_Opened || Port_Reasons.isEmpty())
        return;
    Search_Told = true;
    if (Port_Reasons.size() == 1) {
        Tell_Port_Failure(Memo_Line(Port_Reasons.firstKey()), false);
        return;
    }
    Tell_Port_Failure(Lang_Text(QStringLiteral("Msg_Ports_None_Opened"))
                          .arg(Port_Reasons.size())
                          .arg(Form_Port->windowTitle()),
                      false);
}

// Opens name on the driver's port component; false with the reason when it
// cannot be used.
bool Try_Open(const QString& name, QString& reason)
{
    TComPort& port = Search_Driver->ComPort;
    if (!Open_Port_Named(port, name, reason))
        return false;
    if (Port_Opened)
        return true;
    reason = port.Last_Open_Error_Text();
    return false;
}

}  // namespace

bool Is_Preferred_Port(const QString& name, const QStringList& previous_listing, const QString& saved)
{
    if (!previous_listing.isEmpty())
        return !previous_listing.contains(name);
    return name == saved;
}

Port_Search_Order Build_Port_Search_Order(const QStringList& listing, const QStringList& previous_listing,
                                          const QString& saved)
{
    QStringList text;
    QString preferred;
    for (const QString& name : listing) {
        if (Is_Preferred_Port(name, previous_listing, saved)) {
            text.prepend(name);
            preferred = name;
        } else {
            text.append(name);
        }
    }
    Port_Search_Order result;
    result.Preferred = preferred;
    if (preferred.isEmpty() || text.size() < 2) {
        result.Order = text;
        return result;
    }
    for (qsizetype i = 0; i < text.size(); ++i) {
        result.Order << text[i];
        if (text[i] != preferred && i != text.size() - 1)
            result.Order << preferred;
    }
    return result;
}

void Start_Port_Search()
{
    if (!Form_Port || !Search_Driver)
        return;
    TForm_Port& form = *Form_Port;
    form.Memo_Ports_Name->clear();
    const Port_Search_Order order = Find_Ports();

    if (Port_Count > 0) {
        form.Timer_Select_ComPort->Set_Enabled(false);
        Main_Setup_Button_Enable(true);
        Port_Search_List = order.Order;
        Cycle_Opened = false;
        form.ProgressBar_Port->setMaximum(int(Port_Search_List.size()));
        form.ProgressBar_Port->setValue(0);
        Port_Search_Pos = -1;
        Show_Window();
        if (form.Timer_Select_ComPort->Interval() == Port_Wait_Ms) {
            // The search waited for a port: say so for a moment, then open.
            Show_Search_Label("Finds_Port", Colour_Value::Green);
            form.Timer_Select_ComPort->Set_Interval(Port_Cycle_Pause_Ms);
            form.Timer_Select_ComPort->Set_Enabled(true);
        } else {
            form.Panel_Port->show();
            form.Panel_Port_Search->hide();
            Open_Next_Port();
            form.Panel_Port_Quantity->setFocus();
        }
        return;
    }

    if (!form.Panel_Port_Search->isHidden() && !Search_Label_Green)
        return;  // already waiting
    form.Panel_Port->hide();
    form.Panel_Port_Search->show();
    form.Timer_Select_ComPort->Set_Interval(Port_Wait_Ms);
    form.Timer_Select_ComPort->Set_Enabled(true);
    Show_Search_Label("Search_Port", Colour_Value::Blue);
    Show_Window();
    Link_Host_Get().Show_Port_Status({Lang_Text(QStringLiteral("No_Port")), Colour_Value::Btn_Face, Colour_Value::Red});
    Main_Control_Show("Button_Select_ComPort", true);
    Main_Control_Show("Panel_ProtokolStatus", false);
    Main_Port_Name_Show(QString());
    Main_Setup_Button_Enable(false);
}

void Open_Next_Port()
{
    Port_Probe_Count = 0;
    if (!Form_Port || !Search_Driver || Port_Search_List.isEmpty())
        return;
    TForm_Port& form = *Form_Port;
    Port_Opened = false;
    // Every entry is tried in turn; one that cannot be opened is passed over.
    while (Port_Search_Pos < Port_Search_List.size() - 1) {
        ++Port_Search_Pos;
        const QString name = Port_Search_List[Port_Search_Pos];
        form.Label_Port_Number->setText(QString::number(Port_Search_Pos + 1));
        form.Panel_Port_Name->setText(name);
        form.ProgressBar_Port->setValue(Port_Search_Pos + 1);
        Main_Port_Name_Show(name);
        if (!Port_Exists(name)) {
            Note_Port_Failure(name, Lang_Text(QStringLiteral("Msg_Port_Gone")).arg(name));
            continue;  // gone since the listing
        }
        QString reason;
        if (Try_Open(name, reason)) {
            Cycle_Opened = true;
            return;
        }
        Note_Port_Failure(name, reason);
    }
    // End of the list: a new cycle after a pause.
    Tell_Search_Failure();
    form.Panel_Port_Name->clear();
    form.Label_Port_Number->clear();
    form.ProgressBar_Port->setValue(0);
    form.Timer_Select_ComPort->Set_Interval(Port_Cycle_Pause_Ms);
    form.Timer_Select_ComPort->Set_Enabled(true);
    Main_Port_Status_Clear();
    Main_Port_Name_Show(QString());
}

void Port_Search_User_Start()
{
    // The user asks: the search may tell why again, even in the same words.
    Search_Told = false;
    Forget_Port_Failure();
    Start_Port_Search();
}

void Port_Search_On_Port_Lost()
{
    if (!Form_Port)
        return;
    Form_Port->Timer_Select_ComPort->Set_Interval(Port_Cycle_Pause_Ms);
    Form_Port->Timer_Select_ComPort->Set_Enabled(true);
}

bool Port_Search_Running()
{
    return Form_Port && (Port_Searching || Form_Port->Timer_Select_ComPort->Enabled());
}

void Port_Search_On_Connected()
{
    // Only a port on which an ECU identified itself is remembered.
    if (Search_Driver && Settings)
        Settings->Port_Name = Search_Driver->ComPort.Port();
    if (Form_Port)
        Form_Port->close();
}

// ---- the window ----

const std::vector<Control_Name>& Port_Window_Names()
{
    static const std::vector<Control_Name> names{PORT_WINDOW_CONTROLS(ZG_VIEW_NAME)};
    return names;
}

TForm_Port::TForm_Port() : QWidget(nullptr), Timer_Select_ComPort(new TTimer(this))
{
    setObjectName(QStringLiteral("Form_Port"));
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Search COM ports"));
    setFixedSize(Window_Width, Window_Height);

    Panel_Port_Search = new Panel_Control(this);
    Panel_Port_Search->setGeometry(0, 0, Window_Width, Window_Height);
    Label_Port_Search = new QLabel(Panel_Port_Search);
    Label_Port_Search->setGeometry(8, 12, Window_Width - 16, 20);
    Label_Port_Search->setAlignment(Qt::AlignCenter);
    Image_Port_Wait = new Image_Control(Panel_Port_Search);
    Image_Port_Wait->setGeometry((Window_Width - 120) / 2, 50, 120, 120);

    Panel_Port = new Panel_Control(this);
    Panel_Port->setGeometry(0, 0, Window_Width, Window_Height);
    Label_Port_Name = new QLabel(QStringLiteral("Name"), Panel_Port);
    Label_Port_Name->setGeometry(8, 11, 64, 18);
    Panel_Port_Name = new Panel_Control(Panel_Port);
    Panel_Port_Name->setGeometry(76, 8, Window_Width - 84, 24);
    Panel_Port_Name->Set_Bevel(Panel_Control::Bevel::Lowered);
    Label_Port_Quantity = new QLabel(QStringLiteral("Quantity"), Panel_Port);
    Label_Port_Quantity->setGeometry(8, 41, 64, 18);
    Panel_Port_Quantity = new Panel_Control(Panel_Port);
    Panel_Port_Quantity->setGeometry(76, 38, 48, 24);
    Panel_Port_Quantity->Set_Bevel(Panel_Control::Bevel::Lowered);
    Panel_Port_Quantity->setFocusPolicy(Qt::StrongFocus);
    Label_Port_Number = new QLabel(Panel_Port);
    Label_Port_Number->setGeometry(132, 41, 48, 18);
    ProgressBar_Port = new QProgressBar(Panel_Port);
    ProgressBar_Port->setGeometry(8, 68, Window_Width - 16, 16);
    ProgressBar_Port->setTextVisible(false);
    ProgressBar_Port->setMaximum(1);
    ProgressBar_Port->setValue(0);
    Memo_Ports_Name = new QPlainTextEdit(Panel_Port);
    Memo_Ports_Name->setGeometry(8, 92, Window_Width - 16, Window_Height - 100);
    Memo_Ports_Name->setReadOnly(true);
    // Reasons are whole sentences: wrapped, so they are read without scrolling sideways.
    Memo_Ports_Name->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    Memo_Ports_Name->viewport()->installEventFilter(this);

#define ZG_SET_NAME(Kind, Name) Name->setObjectName(QStringLiteral(#Name));
    PORT_WINDOW_CONTROLS(ZG_SET_NAME)
#undef ZG_SET_NAME

    // The search shows the panel it needs.
    Panel_Port_Search->hide();
    Panel_Port->hide();

    Timer_Select_ComPort->Set_Interval(Design_Timer_Ms);
    Timer_Select_ComPort->OnTimer = [this] { Timer_Select_ComPortTimer(); };
    FormCreate();
}

void TForm_Port::FormCreate()
{
    Port_Count = 0;
    Port_Search_Pos = 0;
    Port_Searching = false;
}

void TForm_Port::FormActivate()
{
    if (QWidget* main = Popup_Main_Window())
        move(main->frameGeometry().center() - rect().center());
    Lang_Set_Font_Form(this);
    Lang_Set_Font_Panel(Panel_Port_Search);
    Lang_Set_Font_Panel(Panel_Port);
    Lang_Set_Font_Label(Label_Port_Search);
    Lang_Set_Font_Label(Label_Port_Name);
    Lang_Set_Font_Label(Label_Port_Quantity);
    Lang_Set_Font_Label(Label_Port_Number);
    Lang_Load();
    setWindowTitle(Lang_Lookup_Menu(QStringLiteral("Button_Find_Ports")));
    Label_Port_Quantity->setText(Lang_Lookup(QStringLiteral("Label_Port_Quantity")));
    Label_Port_Name->setText(Lang_Lookup(QStringLiteral("Label_Port_Name")));
    Lang_Release();
    Panel_Port_Name->clear();
    Label_Port_Number->clear();
}

void TForm_Port::Timer_Select_ComPortTimer()
{
    if (Port_Count != 0)
        Timer_Select_ComPort->Set_Enabled(false);
    else
        Port_Wheel_Step = Busy_Wheel_Tick(Image_Port_Wait, Busy_Wheel_Port_Search, Port_Wheel_Step);
    Start_Port_Search();
}

void TForm_Port::Memo_Ports_NameClick()
{
    Panel_Port_Quantity->setFocus();
}

void TForm_Port::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    Port_Searching = true;
    Search_Told = false;  // a new search
    // Texts and fonts when shown, before the first port is named (an
    // activation comes later and would empty the name being tried).
    FormActivate();
}

void TForm_Port::closeEvent(QCloseEvent* event)
{
    Port_Searching = false;
    Timer_Select_ComPort->Set_Enabled(false);
    QWidget::closeEvent(event);
}

bool TForm_Port::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Memo_Ports_Name->viewport() && event->type() == QEvent::MouseButtonRelease)
        Memo_Ports_NameClick();
    return QWidget::eventFilter(watched, event);
}

void Port_Search_Attach(Link_Driver& driver)
{
    Search_Driver = &driver;
    if (!Form_Port)
        Form_Port = new TForm_Port;
    if (Settings)
        Saved_Port_Name = Settings->Port_Name;
    Port_Search_Open_Next = [] { Open_Next_Port(); };
}

void Port_Search_Detach()
{
    Port_Search_Open_Next = nullptr;
    if (Form_Port) {
        Form_Port->close();
        delete Form_Port;
        Form_Port = nullptr;
    }
    Search_Driver = nullptr;
    Last_Listing.clear();
    Search_Label_Green = false;
    Memo_Names.clear();
    Port_Reasons.clear();
    Cycle_Opened = false;
    Search_Told = false;
    Port_Search_List.clear();
    Port_Count = 0;
    Port_Search_Pos = 0;
    Port_Preferred_Found = false;
    Port_Wheel_Step = 0;
    Port_Searching = false;
}

void Port_Search_Link_Host::Port_Search_Restart()
{
    Port_Search_On_Port_Lost();
}

void Port_Search_Link_Host::Port_Search_Close()
{
    Port_Search_On_Connected();
}

bool Port_Search_Link_Host::Port_Search_Active()
{
    return Port_Search_Running();
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("link/views/port_search", Binding,
    Port_Count, Port_Search_Pos, Port_Search_List, Port_Preferred_Found, Saved_Port_Name, Port_Wheel_Step,
    Last_Listing, Search_Label_Green, Memo_Names, Port_Reasons, Cycle_Opened, Search_Told);
ZELMAR_STATE_START_VALUES("link/views/port_search bindings", Binding,
    Search_Driver);
