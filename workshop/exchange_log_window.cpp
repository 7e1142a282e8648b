/*
 * Shows the state of the link's timers, the bytes sent and received and the exchange log in one
 * fixed-size window, and lets the user switch the link's timers by hand. One timer asks the log
 * for a refresh and another writes the log out; each follows its own latching button. The log
 * reaches the window as the view registered by Exchange_Log_Window_Attach, and the Show and Memo
 * methods only put what they are given into the controls. Closing stops both timers, and
 * Refresh_Resume restarts the refresh alone.
 */
#include "workshop/exchange_log_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "frame/views/main_controls.h"
#include "frame/views/message_popups.h"
#include "link/colour_values.h"
#include "link/link_driver.h"
#include "platform/views/vcl_controls.h"
#include "platform/vcl_timer.h"

TForm_ZK_Error* Form_ZK_Error = nullptr;

namespace {

constexpr int Window_Width = 560;
constexpr int Window_Height = 420;
// In milliseconds, so a refresh can come very often; this is why the field helpers below skip
// unchanged text.
constexpr int Apply_Ms = 1;
constexpr int Save_Ms = 10;

void Set_Text_If_Changed(QLineEdit* edit, const QString& text)
{
    // Setting the text of a line edit moves its cursor and drops the selection, so unchanged text
    // is left alone and the user can still select and copy from it.
    if (edit->text() != text)
        edit->setText(text);
}

// "True" white with black text, "False" red with white text.
void Show_Timer_State(QLineEdit* edit, const QString& text)
{
    // The colours depend on the text alone, so equal text means they are already right and the
    // palette work can be skipped.
    if (edit->text() == text)
        return;
    edit->setText(text);
    QPalette palette = edit->palette();
    const bool off = text == QLatin1String("False");
    palette.setColor(QPalette::Base, Colour_From_Value(off ? Colour_Value::Red : Colour_Value::White));
    palette.setColor(QPalette::Text, Colour_From_Value(off ? Colour_Value::White : Colour_Value::Black));
    edit->setPalette(palette);
}

QLineEdit* Read_Only_Edit(QWidget* parent, int x, int y, int width)
{
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(x, y, width, 22);
    edit->setReadOnly(true);
    return edit;
}

QLabel* Caption(QWidget* parent, const char* text, int x, int y, int width)
{
    auto* label = new QLabel(QString::fromLatin1(text), parent);
    label->setGeometry(x, y + 3, width, 18);
    return label;
}

QString Main_Text(const char* name)
{
    // The lookup goes by object name and type; when nothing matches, the field reads as empty.
    auto* edit = Main_Control_As<QLineEdit>(QLatin1String(name));
    return edit ? edit->text() : QString();
}

}  // namespace

const std::vector<Control_Name>& ZK_Error_Window_Names()
{
    static const std::vector<Control_Name> names{ZK_ERROR_WINDOW_CONTROLS(ZG_VIEW_NAME)};
    return names;
}

TForm_ZK_Error::TForm_ZK_Error()
    : QWidget(nullptr), Timer_ZkErr_Apply(new TTimer(this)), Timer_ZkErr_Save(new TTimer(this))
{
    setObjectName(QStringLiteral("Form_ZK_Error"));
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    // Left open, this window does not keep the program running once its last main window has
    // closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("ZelmarGas Rx Tx Errors"));
    setFixedSize(Window_Width, Window_Height);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);

    Caption(this, "Connect", 8, 8, 60);
    Edit_ZkErr_ConnectTimer = Read_Only_Edit(this, 70, 8, 60);
    Caption(this, "Sending", 146, 8, 60);
    Edit_ZkErr_SendingTimer = Read_Only_Edit(this, 208, 8, 60);
    Edit_ZkErr_SendingTimerData = Read_Only_Edit(this, 272, 8, 60);
    Caption(this, "Tx", 8, 36, 24);
    Edit_Tx_byte = Read_Only_Edit(this, 34, 36, 40);
    // The width keeps an 8 pixel right margin: 560 - 86 = 474, and 78 + 474 = 552.
    Edit_Tx_buf = Read_Only_Edit(this, 78, 36, Window_Width - 86);
    Caption(this, "Rx", 8, 64, 24);
    Edit_Rx_byte = Read_Only_Edit(this, 34, 64, 40);
    Edit_Rx_buf = Read_Only_Edit(this, 78, 64, Window_Width - 86);

    Memo_ZkErr_Msg = new QPlainTextEdit(this);
    Memo_ZkErr_Msg->setGeometry(8, 94, Window_Width - 16, 246);
    Memo_ZkErr_Msg->setReadOnly(true);
    Memo_ZkErr_Msg->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Oldest lines go first; without an undo history, which would keep every line.
    Memo_ZkErr_Msg->setMaximumBlockCount(Log_View_Max_Lines);
    Memo_ZkErr_Msg->setUndoRedoEnabled(false);

    Button_ZkErr_Save = new Speed_Button(this);
    Button_ZkErr_Save->setText(QStringLiteral("Save"));
    Button_ZkErr_Save->setGeometry(8, 350, 60, 24);
    // A group of its own with all-up allowed makes the button latch down and release on the next
    // click. Save is group 1 and Apply group 2, so pressing one does not release the other.
    Button_ZkErr_Save->Set_Group_Index(1);
    Button_ZkErr_Save->Set_Allow_All_Up(true);
    Edit_ZkErr_Save = new QLineEdit(this);
    Edit_ZkErr_Save->setGeometry(72, 351, 40, 22);
    Edit_ZkErr_Save->setReadOnly(true);
    UpDown_ZkErr_Save = new Up_Down(this);
    UpDown_ZkErr_Save->setGeometry(112, 351, 16, 22);
    // The position is used as the save timer's interval in milliseconds, so the lower limit of 1
    // keeps it from becoming zero.
    UpDown_ZkErr_Save->Set_Range(1, 100);
    UpDown_ZkErr_Save->Set_Associate(Edit_ZkErr_Save);
    UpDown_ZkErr_Save->Set_Position(Save_Ms);

    Button_ZkErr_Apply = new Speed_Button(this);
    Button_ZkErr_Apply->setText(QStringLiteral("Apply"));
    Button_ZkErr_Apply->setGeometry(140, 350, 60, 24);
    Button_ZkErr_Apply->Set_Group_Index(2);
    Button_ZkErr_Apply->Set_Allow_All_Up(true);
    // Refresh_Resume starts the refresh only while this button is down, so it starts out pressed.
    Button_ZkErr_Apply->Set_Down(true);
    CheckBox_ZkErr_Apply_TxRx = new QCheckBox(QStringLiteral("Tx Rx"), this);
    CheckBox_ZkErr_Apply_TxRx->setGeometry(206, 352, 70, 20);
    CheckBox_ZkErr_Apply_TxRx->setChecked(true);

    Button_ZkErr_Clear = new QPushButton(QStringLiteral("Clear"), this);
    Button_ZkErr_Clear->setGeometry(Window_Width - 88, 350, 80, 24);

    // The table holds addresses of the member pointers, so the loop can create each button and
    // store it in its member.
    const struct {
        QPushButton** Button;
        const char* Text;
    } switches[] = {
        {&Button_ZkErr_Connect_TMR_True, "Ct"},         {&Button_ZkErr_Connect_TMR_False, "Cf"},
        {&Button_ZkErr_Sending_TMR_True, "St"},         {&Button_ZkErr_Sending_TMR_False, "Sf"},
        {&Button_ZkErr_ConnectSending_TMR_True, "CSt"}, {&Button_ZkErr_ConnectSending_TMR_False, "CSf"},
    };
    int x = 8;
    for (const auto& s : switches) {
        *s.Button = new QPushButton(QString::fromLatin1(s.Text), this);
        (*s.Button)->setGeometry(x, 386, 44, 24);
        x += 48;
    }
    CheckBox_ZkErr_Check_Tx = new QCheckBox(QStringLiteral("Check Tx"), this);
    // Six buttons at a pitch of 48 take x from 8 to 296, which puts this box at 304.
    CheckBox_ZkErr_Check_Tx->setGeometry(x + 8, 388, 100, 20);

// Names each control after its member. The name is set through the pointer, so every control in
// the list must have been created above this point.
#define ZG_SET_NAME(Kind, Name) Name->setObjectName(QStringLiteral(#Name));
    ZK_ERROR_WINDOW_CONTROLS(ZG_SET_NAME)
#undef ZG_SET_NAME

    Timer_ZkErr_Apply->Set_Interval(Apply_Ms);
    Timer_ZkErr_Save->Set_Interval(Save_Ms);
    Timer_ZkErr_Apply->OnTimer = [this] { Timer_ZkErr_ApplyTimer(); };
    Timer_ZkErr_Save->OnTimer = [this] { Timer_ZkErr_SaveTimer(); };

    Button_ZkErr_Save->OnClick = [this] { Button_ZkErr_SaveClick(); };
    Button_ZkErr_Apply->OnClick = [this] { Button_ZkErr_ApplyClick(); };
    connect(Button_ZkErr_Clear, &QPushButton::clicked, this, [this] { Button_ZkErr_ClearClick(); });
    connect(Button_ZkErr_Connect_TMR_True, &QPushButton::clicked, this, [this] { Switch_Link_Timers(true, false, true); });
    connect(Button_ZkErr_Connect_TMR_False, &QPushButton::clicked, this,
            [this] { Switch_Link_Timers(true, false, false); });
    connect(Button_ZkErr_Sending_TMR_True, &QPushButton::clicked, this, [this] { Switch_Link_Timers(false, true, true); });
    connect(Button_ZkErr_Sending_TMR_False, &QPushButton::clicked, this,
            [this] { Switch_Link_Timers(false, true, false); });
    connect(Button_ZkErr_ConnectSending_TMR_True, &QPushButton::clicked, this,
            [this] { Switch_Link_Timers(true, true, true); });
    connect(Button_ZkErr_ConnectSending_TMR_False, &QPushButton::clicked, this,
            [this] { Switch_Link_Timers(true, true, false); });
    // A check box's click fires on programmatic changes too.
    connect(CheckBox_ZkErr_Check_Tx, &QCheckBox::toggled, this, [this] { CheckBox_ZkErr_Check_TxClick(); });
}

TForm_ZK_Error::~TForm_ZK_Error()
{
    Stop_Periodic_Timers();
    Exchange_Log_Window_Closed();
    // The view and the global are cleared only if they stand for this very window, so destroying
    // another instance would leave the registered one in place.
    if (Form_ZK_Error == this) {
        Set_Exchange_Log_View(nullptr);
        Form_ZK_Error = nullptr;
    }
}

// Leaves the buttons as they are: Apply stays down, and that is how Refresh_Resume knows to start
// again.
void TForm_ZK_Error::Stop_Periodic_Timers()
{
    Timer_ZkErr_Apply->Set_Enabled(false);
    Timer_ZkErr_Save->Set_Enabled(false);
}

void TForm_ZK_Error::Button_ZkErr_ClearClick()
{
    Exchange_Log_Clear();
}

void TForm_ZK_Error::Button_ZkErr_ApplyClick()
{
    Timer_ZkErr_Apply->Set_Enabled(Button_ZkErr_Apply->Down());
}

void TForm_ZK_Error::Button_ZkErr_SaveClick()
{
    const bool down = Button_ZkErr_Save->Down();
    Exchange_Log.Periodic_Write = down;
    // The interval is read only at the press; a value changed while saving runs counts from the
    // next press.
    if (down)
        Timer_ZkErr_Save->Set_Interval(UpDown_ZkErr_Save->Position());
    Timer_ZkErr_Save->Set_Enabled(down);
}

void TForm_ZK_Error::Timer_ZkErr_ApplyTimer()
{
    if (!CheckBox_ZkErr_Apply_TxRx->isChecked()) {
        // Without the texts the log is still refreshed, only the main window's Tx and Rx contents
        // are not handed over.
        Exchange_Log_Refresh(nullptr);
        return;
    }
    const Main_Frame_Texts texts{Main_Text("Edit_Tx_byte"), Main_Text("Edit_Tx_buf"), Main_Text("Edit_Rx_byte"),
                                 Main_Text("Edit_Rx_buf")};
    // The texts are a local copy, so the pointer is good only during this call.
    Exchange_Log_Refresh(&texts);
}

void TForm_ZK_Error::Timer_ZkErr_SaveTimer()
{
    Write_Exchange_Log();
}

// The first two flags choose which timers are touched and the third gives their new state. "Cf"
// passes true, false, false: the connect timer goes off and the sending timer keeps its state.
void TForm_ZK_Error::Switch_Link_Timers(bool connect, bool sending, bool on)
{
    Link_Driver* driver = Exchange_Log_Driver();
    if (!driver)
        return;
    if (connect)
        driver->Timer_Connect->Set_Enabled(on);
    if (sending)
        driver->Timer_Sending->Set_Enabled(on);
}

void TForm_ZK_Error::CheckBox_ZkErr_Check_TxClick()
{
    if (Link_Driver* driver = Exchange_Log_Driver())
        driver->Timer_Check_Tx->Set_Enabled(CheckBox_ZkErr_Check_Tx->isChecked());
}

void TForm_ZK_Error::Log_Window_Open(bool check_tx)
{
    if (!isVisible()) {
        // Only a hidden window is centred, so one already open stays where the user put it. With
        // the main window's centre at (800, 450) and this one's at (279, 209), it moves to (521,
        // 241).
        if (QWidget* main = Popup_Main_Window())
            move(main->frameGeometry().center() - rect().center());
        show();
    }
    // Ticking the box fires its toggled handler, which starts the check timer; if it is already
    // ticked, nothing fires and the timer is not touched.
    if (check_tx)
        CheckBox_ZkErr_Check_Tx->setChecked(true);
}

void TForm_ZK_Error::Periodic_Steps_Stop()
{
    Stop_Periodic_Timers();
    // Save is released but Apply is not, so refreshing can resume by itself while saving needs a
    // new press.
    Button_ZkErr_Save->Set_Down(false);
}

void TForm_ZK_Error::Refresh_Resume()
{
    if (Button_ZkErr_Apply->Down())
        Timer_ZkErr_Apply->Set_Enabled(true);
}

void TForm_ZK_Error::Show_Fields(const Exchange_Log_Fields& fields)
{
    Show_Timer_State(Edit_ZkErr_ConnectTimer, fields.Connect_Timer);
    Show_Timer_State(Edit_ZkErr_SendingTimer, fields.Sending_Timer);
    Set_Text_If_Changed(Edit_ZkErr_SendingTimerData, fields.Sending_Interval);
    Set_Text_If_Changed(Edit_Tx_byte, fields.Tx_Count);
    Set_Text_If_Changed(Edit_Tx_buf, fields.Tx_Dump);
    Set_Text_If_Changed(Edit_Rx_byte, fields.Rx_Count);
    Set_Text_If_Changed(Edit_Rx_buf, fields.Rx_Dump);
}

void TForm_ZK_Error::Memo_Clear()
{
    Memo_ZkErr_Msg->clear();
}

void TForm_ZK_Error::Memo_Add(const QString& line)
{
    // Appending past the line limit drops the oldest line, and the view follows the new one only
    // if it was scrolled to the end.
    Memo_ZkErr_Msg->appendPlainText(line);
}

void TForm_ZK_Error::Show_Write_Error(const QString& text)
{
    // Where the service user reads the log.
    Memo_ZkErr_Msg->appendPlainText(text);
}

void TForm_ZK_Error::closeEvent(QCloseEvent* event)
{
    // The window is hidden rather than deleted here, so its timers would go on firing unseen if
    // they were not stopped.
    Stop_Periodic_Timers();
    Exchange_Log_Window_Closed();
    QWidget::closeEvent(event);
}

void Exchange_Log_Window_Attach()
{
    // Called again, it keeps the existing window and registers it once more. The window stays
    // hidden until Log_Window_Open.
    if (!Form_ZK_Error)
        Form_ZK_Error = new TForm_ZK_Error;
    Set_Exchange_Log_View(Form_ZK_Error);
}

void Exchange_Log_Window_Detach()
{
    // The view is cleared before the delete, so the log never holds a pointer to a window being
    // destroyed.
    Set_Exchange_Log_View(nullptr);
    delete Form_ZK_Error;
    Form_ZK_Error = nullptr;
}
