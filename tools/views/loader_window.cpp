/*
 * Lets the user pick a firmware file, checks it against the connected boot loader, saves a backup
 * and hands the image to the loader exchange. Bind_Loader_Window has to run first: it creates the
 * window and the view step that reaches Open. FormShow then either refuses an ECU whose firmware
 * is too old or registers the window as the loader view and starts the exchange. From there the
 * Show_ and Transfer_ methods turn link events into captions and button states. Loader_Mode,
 * Loader_Connected and Loader_Image are shared with the exchange and decide what the buttons may
 * do.
 */
#include "tools/views/loader_window.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>

#include "frame/frame_host.h"
#include "frame/language.h"
#include "frame/program_profile.h"
#include "frame/settings.h"
#include "frame/user_dialogs.h"
#include "frame/user_message.h"
#include "frame/views/message_popups.h"
#include "frame/views/pages/page_layout.h"
#include "frame/views/window_position.h"
#include "frame/views/text_apply.h"
#include "frame/view_steps.h"
#include "frame/work_paths.h"
#include "link/firmware_versions.h"
#include "link/frame_buffers.h"
#include "link/link_driver.h"
#include "link/link_state.h"
#include "platform/views/vcl_controls.h"
#include "platform/vcl_timer.h"
#include "tools/loader_backup.h"
#include "tools/loader_version.h"

// Created and deleted by Bind_Loader_Window, so it is null before binding and after unbinding;
// code outside the class tests it first.
TForm_Loader* Form_Loader = nullptr;

namespace {

constexpr int Loader_Window_Width = 753;
constexpr int Loader_Window_Height = 347;
constexpr int Prompt_Blink_Ms = 1000;
constexpr int Timed_Message_Ms = 2000;

const QColor Connected_Colour(0x00, 0xFF, 0x00);
const QColor Blink_Green(0x00, 0x80, 0x00);

QString Text(const char* key)
{
    return Lang_Text(QLatin1String(key));
}

QString Menu_Text(const char* key)
{
    return Lang_Text_Menu(QLatin1String(key));
}

// Settings may still be null; the service fields then count as switched off.
bool Service_Display_On()
{
    return Settings && Settings->Service_Display;
}

// Styles that follow the palette paint the filled part of the bar with Highlight. The palette is
// copied, changed and set back, which leaves its other roles as they were.
void Set_Gauge_Colour(QProgressBar* gauge, const QColor& colour)
{
    QPalette p = gauge->palette();
    p.setColor(QPalette::Highlight, colour);
    gauge->setPalette(p);
}

}  // namespace

const std::vector<Control_Name>& Loader_Window_Names()
{
    static const std::vector<Control_Name> names{LOADER_WINDOW_CONTROLS(ZG_VIEW_NAME)};
    return names;
}

// No Qt parent, so Bind_Loader_Window has to delete it. CustomizeWindowHint with the title hint
// alone leaves out the close button; a close request that still arrives ends in closeEvent.
TForm_Loader::TForm_Loader() : QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("Form_Loader"));
    setFixedSize(Loader_Window_Width, Loader_Window_Height);
    Build();
    Loader_Lang_Apply();
}

// The exchange must not keep a pointer to a window that is gone.
TForm_Loader::~TForm_Loader()
{
    Set_Loader_View(nullptr);
}

void TForm_Loader::Build()
{
    // Created from the list, so a member, its name and its objectName never differ.
    QWidget* sheet = this;
    // Nothing below names sheet or view, so only the macro's expansion can use them; keep both
    // names when changing this block.
    TForm_Loader& view = *this;
    LOADER_WINDOW_CONTROLS(ZG_CREATE_CONTROL)

    Page_Place(Panel_ZK_Loader, this, 0, 0, Loader_Window_Width, Loader_Window_Height);
    QWidget* p = Panel_ZK_Loader;
    Page_Place(Label_Connect_Loader, p, 16, 16, 200, 21);
    Page_Place(Panel_Connect_Loader, p, 224, 12, 300, 28);
    Panel_Connect_Loader->Set_Bevel(Panel_Control::Bevel::Lowered);
    Page_Place(Label_Loader_Prompt, p, 16, 48, 721, 48);
    Label_Loader_Prompt->setAlignment(Qt::AlignCenter);
    Label_Loader_Prompt->setWordWrap(true);
    Page_Place(Gauge_Loader_Transmit, p, 16, 100, 721, 24);
    Page_Place(Edit_Loader_File, p, 16, 132, 721, Page_Row_Height);
    Page_Place(GroupBox_Loader, p, 16, 160, 480, 120);
    QWidget* g = GroupBox_Loader;
    Page_Value_Row(g, 8, Page_First_Row, 100, Label_Loader_File_Name, Edit_Loader_File_Name, nullptr, 360);
    Page_Value_Row(g, 8, Page_First_Row + 32, 100, Label_Loader_File_Data, Edit_Loader_File_Data, nullptr, 360);
    Page_Value_Row(g, 8, Page_First_Row + 64, 100, Label_Loader_File_Ver, Edit_Loader_File_Ver, nullptr, 360);
    Page_Check_Row(p, 512, 168, 200, CheckBox_Loader_Check_Version, Label_Loader_Check_Version);
    CheckBox_Loader_Check_Version->setChecked(true);
    // A QLabel has no clicked signal, so eventFilter watches for the mouse release and toggles the
    // box beside it.
    Label_Loader_Check_Version->installEventFilter(this);
    Page_Place(Edit_Loader_Errors, p, 512, 200, 224, Page_Row_Height);
    Page_Place(Edit_Loader_FileSize, p, 512, 228, 108, Page_Row_Height);
    Page_Place(Edit_Loader_CurrSize, p, 628, 228, 108, Page_Row_Height);
    // These fields are display only. Button_Loader_LoadClick also relies on that: text in
    // Edit_Loader_File means that Take_File accepted the path.
    for (QLineEdit* edit : {Edit_Loader_File, Edit_Loader_File_Name, Edit_Loader_File_Data, Edit_Loader_File_Ver,
                            Edit_Loader_Errors, Edit_Loader_FileSize, Edit_Loader_CurrSize})
        edit->setReadOnly(true);
    Page_Place(Button_Loader_Browse, p, 16, 300, 120, 30);
    Page_Place(Button_Loader_Load, p, 312, 300, 120, 30);
    Page_Place(Button_Loader_Exit, p, 617, 300, 120, 30);

    Timer_Loader = new TTimer(this);
    Timer_Loader->Set_Interval(Prompt_Blink_Ms);
    Timer_Loader->OnTimer = [this] { Timer_LoaderTimer(); };
    connect(Button_Loader_Browse, &QPushButton::clicked, this, [this] { Button_Loader_BrowseClick(); });
    connect(Button_Loader_Load, &QPushButton::clicked, this, [this] { Button_Loader_LoadClick(); });
    connect(Button_Loader_Exit, &QPushButton::clicked, this, [this] { Button_Loader_ExitClick(); });
}

// Runs at construction and again at each opening, so a language chosen while the window was hidden
// shows the next time it opens.
void TForm_Loader::Loader_Lang_Apply()
{
    Lang_Set_Font_Form(this);
    Lang_Set_Font_Form(Panel_ZK_Loader);
    Lang_Set_Font_Panel(Panel_Connect_Loader);
    for (QLabel* label : {Label_Connect_Loader, Label_Loader_Prompt, Label_Loader_File_Name, Label_Loader_File_Data,
                          Label_Loader_File_Ver, Label_Loader_Check_Version})
        Lang_Set_Font_Label(label);
    Lang_Set_Font_Edit(Edit_Loader_File);
    for (QPushButton* button : {Button_Loader_Browse, Button_Loader_Load, Button_Loader_Exit})
        Lang_Set_Font_SpeedButton(button);
    Lang_Set_Font_GroupBox(GroupBox_Loader);
    setWindowTitle(Menu_Text("Form_Loader"));
    // The objectName doubles as the text key, so renaming a control in the list also changes the
    // text it looks up.
    for (QWidget* control : std::initializer_list<QWidget*>{Label_Connect_Loader, Label_Loader_File_Name,
                                                            Label_Loader_File_Data, Label_Loader_File_Ver,
                                                            Label_Loader_Check_Version})
        static_cast<QLabel*>(control)->setText(Lang_Text(control->objectName()));
    for (QPushButton* button : {Button_Loader_Browse, Button_Loader_Load, Button_Loader_Exit})
        button->setText(Lang_Text(button->objectName()));
    GroupBox_Loader->setTitle(Text("GroupBox_Loader"));
    Panel_Connect_Loader->setText(Loader_Connected
                                      ? Text("Panel_Connect_Loader") + QStringLiteral(" : ") + Loader_Version_Text
                                      : Text("Panel_Desconnect_Loader"));
}

void TForm_Loader::Open(bool check_version)
{
    CheckBox_Loader_Check_Version->setChecked(check_version);
    // Read before FormShow, which disables the main window; read later it would always be false
    // and Leave would keep the main window locked.
    main_was_enabled_ = Frame_Host_Get().Main_Window_Enabled();
    // Centres this window over the main one. Its own centre is (376, 173) for 753 by 347, so a
    // main window centred at (960, 540) puts the top left corner at (584, 367).
    if (Main_Window)
        move(Main_Window->geometry().center() - rect().center());
    FormShow();
    show();
    raise();
}

// The argument called key is the finished text, not something looked up here. The label's
// visibility is left as it is.
void TForm_Loader::Show_Prompt(const QString& key, const QColor& colour, bool underline)
{
    QFont f = Label_Loader_Prompt->font();
    f.setBold(true);
    f.setUnderline(underline);
    Label_Loader_Prompt->setFont(f);
    Set_Palette_Colour(Label_Loader_Prompt, QPalette::WindowText, colour);
    Label_Loader_Prompt->setText(key);
}

void TForm_Loader::FormShow()
{
    // Cleared before the captions are set, because the connected caption appends this text and
    // would otherwise repeat the version from the last session.
    Loader_Version_Text.clear();
    Loader_Lang_Apply();
    Button_Loader_Load->setEnabled(false);
    Gauge_Loader_Transmit->hide();
    GroupBox_Loader->hide();
    Edit_Loader_File->hide();
    Frame_Host_Get().Enable_Main_Window(false);
    // The version counts only while the ECU is connected. Without a connection nothing is known to
    // refuse, so the loader starts and waits. The refused branch never calls Loader_Begin, so the
    // link stays with the normal exchange.
    if (ECU_Version < Firmware_Loader_First && ECU_Connected) {
        // This ECU cannot take a program: only Exit works, the exchange goes on.
        Button_Loader_Browse->setEnabled(false);
        Show_Prompt(Text("Label_Loader_Prompt") + QStringLiteral(" 2.3"), Qt::red, true);
        Label_Loader_Prompt->show();
        Label_Connect_Loader->hide();
        Panel_Connect_Loader->hide();
    } else {
        Timer_Loader->Set_Enabled(false);
        Label_Loader_Prompt->hide();
        Button_Loader_Browse->setEnabled(true);
        Label_Connect_Loader->show();
        Panel_Connect_Loader->show();
        // Registered before Loader_Begin, so that a state reported during the start already finds
        // the window.
        Set_Loader_View(this);
        Loader_Begin(ECU_Connected);
    }
    const bool service = Service_Display_On();
    for (QLineEdit* edit : {Edit_Loader_Errors, Edit_Loader_FileSize, Edit_Loader_CurrSize})
        edit->setVisible(service);
}

void TForm_Loader::Show_Disconnected()
{
    Button_Loader_Load->setEnabled(false);
    Panel_Connect_Loader->Set_Colour(Qt::red);
    Set_Palette_Colour(Panel_Connect_Loader, QPalette::WindowText, Qt::white);
    Panel_Connect_Loader->setText(Text("Panel_Desconnect_Loader"));
    // Show_Connected sets this flag when the boot loader first answers, so this branch is for a
    // connection lost after that. The timer has to stop because its next tick would turn the blue
    // prompt red.
    if (Loader_Browse_Allowed) {
        Show_Prompt(Text("Label_Loader_Prompt_on"), Qt::blue, false);
        Timer_Loader->Set_Enabled(false);
    }
}

void TForm_Loader::Show_Connected()
{
    Panel_Connect_Loader->Set_Colour(Connected_Colour);
    Set_Palette_Colour(Panel_Connect_Loader, QPalette::WindowText, Qt::blue);
    Panel_Connect_Loader->setText(Text("Panel_Connect_Loader") + QStringLiteral(" : ") + Loader_Version_Text);
    // From Load until the image's end or Exit nothing else may be chosen or loaded.
    const bool transfer = Loader_Image.Held();
    Button_Loader_Browse->setEnabled(!transfer);
    // FormShow and a refusal hide the gauge and Load shows it, so a reconnect after a started
    // transfer can offer Load again. isHidden tests the gauge's own hide(), which also works while
    // the window itself is not on screen yet, as during FormShow.
    Button_Loader_Load->setEnabled(!transfer && !Gauge_Loader_Transmit->isHidden());
    if (Loader_Browse_Allowed) {
        Label_Loader_Prompt->hide();
        return;
    }
    // Reached while the flag is still false, so the boot loader's version is judged at the first
    // connection and not at each reconnect. A version below the limit turns Browse off and starts
    // the blinking prompt.
    Loader_Browse_Allowed = true;
    if (Loader_Version < Loader_Version_Ignition_Cycle) {
        Button_Loader_Browse->setEnabled(false);
        Show_Prompt(Text("Label_Loader_Prompt_off"), Qt::red, true);
        Label_Loader_Prompt->show();
        Timer_Loader->Set_Enabled(true);
    }
}

void TForm_Loader::Show_Progress(int progress)
{
    // QProgressBar ignores a value above its maximum, so without the clamp the bar would stop
    // short of full. With an image of 1000 bytes, a progress of 1024 shows as 1000, while the
    // service field still shows 1024.
    Gauge_Loader_Transmit->setValue(std::min(progress, Gauge_Loader_Transmit->maximum()));
    if (Service_Display_On())
        Edit_Loader_CurrSize->setText(QString::number(progress));
}

// The gauge stays visible, which lets Show_Connected enable Load again if the link drops and
// returns.
void TForm_Loader::Transfer_Done()
{
    Gauge_Loader_Transmit->setValue(Gauge_Loader_Transmit->maximum());
    Set_Gauge_Colour(Gauge_Loader_Transmit, Connected_Colour);
    Button_Loader_Browse->setEnabled(true);
    Button_Loader_Load->setEnabled(Loader_Connected);
}

void TForm_Loader::Transfer_Refused()
{
    Gauge_Loader_Transmit->hide();
    // An empty path field makes the Load handler return at once, so a refused file has to be
    // chosen again through Browse.
    Edit_Loader_File->clear();
    Button_Loader_Browse->setEnabled(true);
    Button_Loader_Load->setEnabled(false);
    Loader_Message(Menu_Text("Compatible_File_Error"));
}

void TForm_Loader::Service_Error(const QString& text)
{
    if (Service_Display_On())
        Edit_Loader_Errors->setText(text);
}

void TForm_Loader::Leave()
{
    Timer_Loader->Set_Enabled(false);
    // Gives back the state Open found, so a main window that was already disabled stays so. It
    // comes before hide() because a disabled window cannot take the activation when this one goes.
    Frame_Host_Get().Enable_Main_Window(main_was_enabled_);
    Set_Loader_View(nullptr);
    hide();
}

void TForm_Loader::Timer_LoaderTimer()
{
    const QColor now = Label_Loader_Prompt->palette().color(QPalette::WindowText);
    // The label's present colour is the blink state: red turns green, and anything else turns red.
    Set_Palette_Colour(Label_Loader_Prompt, QPalette::WindowText, now == QColor(Qt::red) ? Blink_Green : Qt::red);
}

void TForm_Loader::Label_Loader_Check_VersionClick()
{
    CheckBox_Loader_Check_Version->setChecked(!CheckBox_Loader_Check_Version->isChecked());
}

bool TForm_Loader::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Label_Loader_Check_Version && event->type() == QEvent::MouseButtonRelease)
        Label_Loader_Check_VersionClick();
    // The release is passed on after the toggle, so the label still handles it as usual.
    return QWidget::eventFilter(watched, event);
}

void TForm_Loader::closeEvent(QCloseEvent* event)
{
    // The window leaves only through Exit, which hands the link back.
    if (Loader_Mode) {
        event->ignore();
        Button_Loader_ExitClick();
        return;
    }
    QWidget::closeEvent(event);
}

// Always returns false, so a failed check can report and return in one statement. The text is the
// message and the file path, with the optional detail on a second line.
bool TForm_Loader::Loader_Message(const QString& first, const QString& second)
{
    QString text = first + QLatin1Char(' ') + Loader_File_Path;
    if (!second.isEmpty())
        text += QLatin1Char('\n') + second;
    Last_Message = text;
    Dialogs().Inform(windowTitle(), text, nullptr);
    return false;
}

// Both pointers are optional and are written only when the file passes. Take_File passes none,
// since it needs just the verdict; the Load handler takes the bytes and the check result to send.
bool TForm_Loader::Check_Firmware_File(QByteArray* bytes, Firmware_Check* check)
{
    Edit_Loader_File_Name->clear();
    Edit_Loader_File_Data->clear();
    Edit_Loader_File_Ver->clear();
    Firmware_File_Version = 0;
    Loader_Type_Match = false;
    Loader_Sum_Error = false;
    const File_Read file = Read_Firmware_File(Loader_File_Path);
    const Firmware_Check c = Check_Firmware_Bytes(file.bytes, Loader_Device_Type);
    Loader_Type_Match = c.Type_Match;
    Loader_Sum_Error = c.Sum_Error;
    Firmware_File_Version = c.File_Version;
    // Filled before the verdicts below, so the user can see what the file says about itself even
    // when it is refused.
    Edit_Loader_File_Name->setText(c.Info_Name);
    Edit_Loader_File_Data->setText(c.Info_Date);
    Edit_Loader_File_Ver->setText(c.Info_Version);
    // The order decides which message appears: a read failure comes first with its own error text,
    // then a malformed file, then a wrong sum, and the version rules last.
    if (!file.Ok())
        return Loader_Message(Menu_Text("Loader_File_Error"), file.error);
    if (c.Verdict == Firmware_Verdict::Malformed)
        return Loader_Message(Menu_Text("Loader_File_Error"));
    if (c.Verdict == Firmware_Verdict::Sum_Error)
        return Loader_Message(Menu_Text("Compatible_File_Error"));
    // The version compared is the ECU's, not the boot loader's. The check box state and the
    // program's list of refused versions go into the same verdict, which also says which messages
    // to show.
    const Version_Verdict v = Firmware_Version_Verdict(ECU_Version, Firmware_File_Version, Loader_Type_Match,
                                                       CheckBox_Loader_Check_Version->isChecked(),
                                                       Current_Profile().Loader_Refused_Versions);
    if (!v.Accepted) {
        if (v.Message)
            Loader_Message(Menu_Text("Compatible_File_Error"),
                           v.Range_Line ? Version_Range_Text(v, Menu_Text("Loader_Error_Version_From"),
                                                             Menu_Text("Loader_Error_Version_To"))
                                        : QString());
        if (v.File_Error)
            Loader_Message(Menu_Text("Loader_File_Error"));
        return false;
    }
    // Hands over the very bytes that were checked, so a later change of the file on disk cannot
    // reach the transfer.
    if (bytes)
        *bytes = file.bytes;
    if (check)
        *check = c;
    return true;
}

void TForm_Loader::Take_File(const QString& path)
{
    Loader_File_Path = path;
    Firmware_File_Version = 0;
    Edit_Loader_File->show();
    GroupBox_Loader->show();
    Button_Loader_Load->setEnabled(Loader_Connected);
    // Without a connection the check is skipped and the path is just shown, with Load disabled;
    // the Load handler makes the check later. A refused file leaves the field empty although
    // Loader_File_Path still holds its path.
    if (!Loader_Connected || Check_Firmware_File()) {
        Gauge_Loader_Transmit->setValue(0);
        Edit_Loader_File->setText(path);
        return;
    }
    Gauge_Loader_Transmit->hide();
    Edit_Loader_File->clear();
    Button_Loader_Load->setEnabled(false);
}

void TForm_Loader::Button_Loader_BrowseClick()
{
    // One dialog at a time: a double click is one Browse.
    if (choosing_)
        return;
    File_Dialog_Request request;
    request.Title = File_Dialog_Title("Dialog_HEX_Open", "Open HEX file");
    request.Folder = Work_Dir + QStringLiteral("HEX");
    request.Filter = QStringLiteral("Loader HEX files (*_.hex);;All HEX files (*.hex);;All files (*)");
    request.Default_Suffix = QStringLiteral("hex");
    choosing_ = true;
    // The answer may come after Bind_Loader_Window has deleted the window; the QPointer is null by
    // then and the callback returns.
    QPointer<TForm_Loader> self(this);
    Dialogs().Open_File(request, [self](const QString& path) {
        if (!self)
            return;
        // Cleared for a cancelled dialog too, which comes back as an empty path; otherwise Browse
        // would stay blocked.
        self->choosing_ = false;
        // Picked once Load has started (or the window left): the image going
        // out, and the buttons that keep it alone, stay as they are.
        if (!path.isEmpty() && Loader_Mode && !Loader_Image.Held())
            self->Take_File(path);
    });
}

void TForm_Loader::Button_Loader_LoadClick()
{
    // An empty field means no accepted file, whatever Loader_File_Path holds. The file may also
    // have been removed since it was picked.
    if (Edit_Loader_File->text().isEmpty() || !QFileInfo::exists(Loader_File_Path))
        return;
    // Checked again against the boot loader answering now; what is sent is
    // exactly what was checked here.
    QByteArray image;
    Firmware_Check check;
    if (!Loader_Connected || !Check_Firmware_File(&image, &check))
        return;
    Show_Timed_Message(Text("Loader_Save_CFG") + QStringLiteral(" \"") + QLatin1String(Loader_Backup_Name) +
                           QLatin1Char('"'),
                       Timed_Message_Ms);
    if (Form_MSG)
        Form_MSG->show();
    QString error;
    // The backup comes before anything is armed. If it fails, the error is shown, no image is sent
    // and the buttons keep their state, so Load can be tried again.
    if (!Loader_Save_Backup(&error)) {
        Last_Message = error;
        Show_Msg_OK(false, error, 1);
        return;
    }
    // The gauge counts bytes of the image. The maximum must be set before the first progress
    // report, because Show_Progress clamps to it.
    Gauge_Loader_Transmit->setMaximum(static_cast<int>(image.size()));
    if (Service_Display_On()) {
        Edit_Loader_CurrSize->clear();
        Edit_Loader_Errors->clear();
        Edit_Loader_FileSize->setText(QString::number(image.size()));
    }
    Set_Gauge_Colour(Gauge_Loader_Transmit, Qt::blue);
    Gauge_Loader_Transmit->show();
    Button_Loader_Browse->setEnabled(false);
    Button_Loader_Load->setEnabled(false);
    // Comes last, so the gauge, service fields and buttons are ready before any progress is
    // reported. While the image is held, Show_Connected keeps Browse and Load off.
    Loader_Arm_Image(image, check);
}

void TForm_Loader::Button_Loader_ExitClick()
{
    Main_Window_Form_Style();
    if (!Loader_Mode) {
        Leave();  // the refused window: the link was never the loader's
        return;
    }
    Loader_Exit();  // leaves now, or at the boot loader's next answer
}

void Loader_Window_Program_Closes()
{
    // Called even when the window is hidden or was never created, since its result decides whether
    // the log gets a line.
    const Loader_Cut_Short cut = Loader_Program_Closes();
    if (Form_Loader && Form_Loader->isVisible()) {
        // Does part of what Leave does, but leaves the main window's enabled state alone.
        Form_Loader->Timer_Loader->Set_Enabled(false);
        Set_Loader_View(nullptr);
        Form_Loader->hide();
    }
    if (!cut.Cut)
        return;
    const QString file = Form_Loader ? Form_Loader->Loader_File_Path : QString();
    // The text depends on whether any record went out: 120 of 800 sent gives both numbers and the
    // path, none sent gives the path alone. The path goes in last, so a percent sign with a digit
    // in it is not taken for a place marker.
    Tell_Log(cut.Records_Sent > 0
                 ? Text("Loader_Closed_Mid_Transfer").arg(cut.Records_Sent).arg(cut.Records).arg(file)
                 : Text("Loader_Closed_Before_Transfer").arg(file));
}

// A main window binds and null unbinds. Binding again keeps the existing window and its loader
// state, and just renews the main window, the reply handler and the view step.
void Bind_Loader_Window(QWidget* main_window)
{
    if (main_window) {
        if (!Form_Loader) {
            Loader_State_Reset();
            Form_Loader = new TForm_Loader;
        }
        Form_Loader->Main_Window = main_window;
        if (ECU_Link)
            Register_Loader_Exchange(*ECU_Link);
        View_Steps.Loader_Show = [](bool check_version) {
            if (Form_Loader)
                Form_Loader->Open(check_version);
        };
        return;
    }
    // The view step and the reply handler go before the window, so neither can start loader work
    // on a deleted object. The destructor then clears the loader view.
    View_Steps.Loader_Show = nullptr;
    if (ECU_Link)
        ECU_Link->Set_Reply_Handler(Class_Loader, {});
    Loader_Mode = false;
    delete Form_Loader;
    Form_Loader = nullptr;
}
