/*
 * Connects the oscilloscope page's controls to the scope's state: live runs, recording to a file,
 * and replay from one or two files. Bind_Oscilloscope attaches a page, its signals and the
 * program's hooks, and takes them all away again when given null. Clicks change the shared OSC_
 * flags and Settings first and then rebuild or redraw, because the drawing reads its mode from
 * those flags. Starting, arming a recording and the clear button all pass through Clear, which
 * returns to an empty page with no file slot in use. During a live run the reply tick adds one
 * sample per answer and repaints just what it changed.
 */
#include "tools/views/osc_page_handlers.h"

#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>

#include <memory>
#include <vector>

#include "config/views/hints.h"
#include "frame/key_file.h"
#include "frame/language.h"
#include "platform/regular_file.h"
#include "frame/settings.h"
#include "frame/user_dialogs.h"
#include "frame/user_message.h"
#include "frame/views/image_control.h"
#include "frame/views/pages/osc_page.h"
#include "frame/view_steps.h"
#include "tools/osc_record_writer.h"
#include "link/reply_ticks.h"
#include "platform/vcl_timer.h"
#include "platform/views/vcl_controls.h"
#include "tools/osc_scope.h"
#include "tools/views/drive_window.h"
#include "tools/views/osc_draw.h"

namespace {

// Null while no page is bound. Dialog answers and timer ticks can come after the page was unbound,
// so they test it again before touching a control.
Osc_View* Page = nullptr;
TTimer* Record_Timer = nullptr;
Reply_Tick_List::Registration Sample_Tick;
// Kept so that Disconnect_Page can undo exactly the connections made here and leave others on the
// same controls alone.
std::vector<QMetaObject::Connection> Connections;
std::unique_ptr<QObject> Edit_Filter;

const QColor Slot_Chosen(0x00, 0xFF, 0x00);
const QString Osc_Filter = QStringLiteral("oscilloscope files (*.osc)");

// The order is the channel order: Show_View and Store_View match boxes and view flags by position
// alone, so a channel moved here would switch another trace.
std::array<QCheckBox*, OSC_Channels> Channel_Boxes()
{
    return {Page->CheckBox_OSC_RPM,          Page->CheckBox_OSC_Gas,       Page->CheckBox_OSC_Petrol,
            Page->CheckBox_OSC_TempVap,      Page->CheckBox_OSC_TempGas,   Page->CheckBox_OSC_Differential,
            Page->CheckBox_OSC_Collector,    Page->CheckBox_OSC_Liambda};
}

// Follows the same channel order, as Show_Values pairs edits and texts by position.
std::array<QLineEdit*, OSC_Channels> Value_Edits()
{
    return {Page->Edit_OSC_RPM,          Page->Edit_OSC_Gas,       Page->Edit_OSC_Petrol,
            Page->Edit_OSC_TempVap,      Page->Edit_OSC_TempGas,   Page->Edit_OSC_Differential,
            Page->Edit_OSC_Collector,    Page->Edit_OSC_Liambda};
}

// Any slot other than 2 gives the first bar, also slot 0, which stands for no slot chosen.
QSlider* Track_Bar(int slot)
{
    return slot == 2 ? Page->TrackBar_OSC_2 : Page->TrackBar_OSC_1;
}

QLineEdit* Name_Edit(int slot)
{
    return slot == 2 ? Page->Edit_OSC_FileName_2 : Page->Edit_OSC_FileName_1;
}

Up_Down* File_Up_Down(int slot)
{
    return slot == 2 ? Page->UpDown_OSC_FromFile_2 : Page->UpDown_OSC_FromFile_1;
}

void Set_Base_Colour(QWidget* w, const QColor& colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, colour);
    w->setPalette(p);
}

void Focus_Page()
{
    if (QWidget* sheet = Page->Image_OSC->parentWidget())
        sheet->setFocus();
}

// The record label: coloured and shown, or back to the button face and hidden.
void Record_Label(const QColor& colour, bool show)
{
    QLabel* label = Page->Label_OSC_Record;
    // An invalid colour means no fill of its own: auto fill goes off and the fresh palette drops
    // the earlier red or green.
    label->setAutoFillBackground(colour.isValid());
    QPalette p;
    if (colour.isValid())
        p.setColor(QPalette::Window, colour);
    label->setPalette(p);
    label->setVisible(show);
}

// A slot's name edit shows the file's name without its ".osc".
QString Shown_Name(const QString& name)
{
    return name.endsWith(QLatin1String(".osc"), Qt::CaseInsensitive) ? name.chopped(4) : name;
}

// Draws the plot only. After anything that changes the scales or wipes the picture, Page_Draw_Axes
// must come first, since it fills the whole image white.
void Page_Draw()
{
    OSC_Draw(Page->Image_OSC->Picture());
    Page->Image_OSC->Picture_Changed();
}

void Page_Draw_Axes()
{
    OSC_Draw_Axes(Page->Image_OSC->Picture());
    Page->Image_OSC->Picture_Changed();
}

void Show_Values(const std::array<std::int32_t, OSC_Channels>& values)
{
    const auto texts = OSC_Value_Texts(values);
    const auto edits = Value_Edits();
    for (std::size_t n = 0; n < edits.size(); ++n)
        edits[n]->setText(texts[n]);
}

// Empties the value edits; the attached files and slot flags are not touched.
void Close_Files()
{
    for (QLineEdit* edit : Value_Edits())
        edit->clear();
}

// Fills the sets from the attached files and shows the chosen slot's first sample.
void Read_Files()
{
    Close_Files();
    // The bars' values become the slots' positions before reading, so the samples read begin where
    // the user moved the bars.
    OSC_Slot_Files[0].Position = Page->TrackBar_OSC_1->value();
    OSC_Slot_Files[1].Position = Page->TrackBar_OSC_2->value();
    const std::optional<OSC_Sample> shown = OSC_Read_Files();
    // The axes wipe the old plot and the new one is left to the caller, so each call here is
    // followed by Page_Draw.
    Page_Draw_Axes();
    // With no sample to show, the edits stay empty.
    if (shown)
        Show_Values(OSC_Sample_Values(*shown));
}

void Show_View(int slot)
{
    // The boxes change one after another and each change calls Store_View. The flag makes it
    // return at once; otherwise the first change would store a mix of the old and new slots'
    // flags.
    OSC_Boxes_Updating = true;
    const auto flags = OSC_View_Of(slot);
    const auto boxes = Channel_Boxes();
    for (std::size_t n = 0; n < boxes.size(); ++n)
        boxes[n]->setChecked(flags[n]);
    OSC_Boxes_Updating = false;
}

void Store_View()
{
    if (OSC_Boxes_Updating)
        return;
    std::array<bool, OSC_Channels> flags{};
    const auto boxes = Channel_Boxes();
    for (std::size_t n = 0; n < boxes.size(); ++n)
        flags[n] = boxes[n]->isChecked();
    // Slot 0 stores into slot 1, the same slot that Select_File_Slot shows for it.
    const int slot = OSC_File_Slot == 2 ? 2 : 1;
    OSC_Set_View_Of(slot, flags);
    // While the box for both is ticked, a change goes to the other slot as well, so the two files
    // show the same channels.
    if (Page->CheckBox_OSC_File_Both->isChecked())
        OSC_Set_View_Of(slot == 1 ? 2 : 1, flags);
}

// Marks the chosen slot's name edit and shows its channels. During a live run or with a recording
// armed it does nothing, so the marking and the boxes stay as they are, though OSC_File_Slot may
// have changed already.
void Select_File_Slot()
{
    if (OSC_Start_Down || OSC_Record_Down)
        return;
    // Both edits lose their mark first, so at most one is green afterwards; with slot 0 neither
    // is.
    Set_Base_Colour(Page->Edit_OSC_FileName_1, QPalette().color(QPalette::Base));
    Set_Base_Colour(Page->Edit_OSC_FileName_2, QPalette().color(QPalette::Base));
    if (OSC_File_Slot == 1 || OSC_File_Slot == 2)
        Set_Base_Colour(Name_Edit(OSC_File_Slot), Slot_Chosen);
    Show_View(OSC_File_Slot == 2 ? 2 : 1);
}

void Enable_File_Both(bool on)
{
    Page->CheckBox_OSC_File_Both->setEnabled(on);
    Page->Label_OSC_File_Both->setEnabled(on);
}

// Chooses a slot, both for a press on its name edit and for a move of its bar. The plot is drawn
// again only if that slot holds data.
void File_Name_Click(int slot)
{
    OSC_File_Slot = slot;
    Select_File_Slot();
    if (slot == 1 ? OSC_File_1_Loaded : OSC_File_2_Loaded)
        Page_Draw();
    if (!Page->Button_OSC_FromFile->isDown() && !Page->Button_OSC_Record->Down())
        Focus_Page();
}

// Record's enabling; while greyed its hint says why.
void Set_Record_Enabled(bool on)
{
    Page->Button_OSC_Record->setEnabled(on);
    // The reason is taken from the flags as they stand, so a caller must set OSC_Record_Down and
    // OSC_Start_Down before calling. A recording outranks a running scope when both are true.
    QString why;
    if (!on)
        why = OSC_Record_Down  ? QStringLiteral("Button_OSC_Record_First_Block_Hint")
              : OSC_Start_Down ? QStringLiteral("Button_OSC_Record_Running_Hint")
                               : QStringLiteral("Button_OSC_Record_Replay_Hint");
    Set_Disabled_Hint_Key(Page->Button_OSC_Record, why);
}

void Set_Start_Caption(bool running)
{
    Page->Button_OSC_StartStop->setText(
        Lang_Text_Menu(running ? QStringLiteral("Button_OSC_Stop") : QStringLiteral("Button_OSC_Start")));
}

void Clear()
{
    // Slot, loaded flags and files all go before OSC_Rebuild at the end, which chooses between
    // reading files and an empty live screen by that state.
    OSC_File_Slot = 0;
    OSC_File_1_Loaded = false;
    OSC_File_2_Loaded = false;
    for (int slot : {1, 2}) {
        // Set silently: a moving bar would choose its slot again.
        const QSignalBlocker block(Track_Bar(slot));
        Track_Bar(slot)->setValue(0);
        Track_Bar(slot)->setEnabled(false);
        File_Up_Down(slot)->setEnabled(false);
        Set_Base_Colour(Name_Edit(slot), QPalette().color(QPalette::Base));
    }
    // With the Record button down the first edit is left alone, since it names the file being
    // recorded.
    if (!Page->Button_OSC_Record->Down())
        Page->Edit_OSC_FileName_1->clear();
    Page->Edit_OSC_FileName_2->clear();
    // The files are let go: a later live screen is never read from them.
    OSC_Slot_Files = {};
    Page->Button_OSC_StartStop->setEnabled(true);
    Set_Record_Enabled(true);
    Enable_File_Both(false);
    Close_Files();
    OSC_Rebuild();
}

void Start_Stop_Click()
{
    const bool down = Page->Button_OSC_StartStop->Down();
    if (down) {
        // Clear comes first because it resets the slot and the loaded flag that the next lines
        // set. A live run uses slot 1 as if a file were loaded there.
        Clear();
        OSC_File_Slot = 1;
        OSC_File_1_Loaded = true;
        OSC_Start_Down = true;
        Set_Start_Caption(true);
        // The red label appears only if recording was armed before the start.
        Record_Label(Qt::red, Page->Button_OSC_Record->Down());
    } else {
        OSC_Start_Down = false;
        Record_Label(QColor(), false);
        Set_Start_Caption(false);
    }
    // Clear has just enabled Record, so it is greyed again here for the run. With a recording
    // armed, Record_Block_Done enables it after the first block.
    Set_Record_Enabled(!down);
}

// Lifts the button and the flag together, because other code asks sometimes the one and sometimes
// the other. The record writer also calls this through its Stop hook.
void Record_Release()
{
    Page->Button_OSC_Record->Set_Down(false);
    OSC_Record_Down = false;
}

// Recording armed on the chosen file: the settings keep it at once. Only a
// regular file (or none yet) at the path itself is recorded into: a FIFO, a
// device or a link there is refused now, not at the first block.
void Arm_Recording(const QString& dir, const QString& name)
{
    QString error;
    // A refused path shows its error and lifts the button, leaving the settings and the previous
    // file name as they were.
    if (!Writable_Regular_Path(dir + QLatin1Char('/') + name, &error)) {
        Show_Msg_OK(false, error, 1);
        Record_Release();
        return;
    }
    OSC_Record_Count = 0;
    Settings->OSC_File_Path = dir;
    Settings->OSC_File_Name = name;
    Settings_Write_Keys({{QStringLiteral("OSC_File_Path"), dir}, {QStringLiteral("OSC_File_Name"), name}});
    Page->Edit_OSC_FileName_1->setText(Shown_Name(name));
    // Raised last, when the path, the name and the counter already belong to the new recording.
    OSC_Record_Down = true;
}

// Pressing Record down asks for a file and arms the recording only after the answer; pressing it
// again just disarms. The samples themselves begin with the start button.
void Record_Click()
{
    if (!Page->Button_OSC_Record->Down()) {
        OSC_Record_Down = false;
        Focus_Page();
        return;
    }
    // The button is already down here, so Clear keeps the first name edit.
    Clear();
    Page->Button_OSC_StartStop->setEnabled(true);
    File_Dialog_Request request;
    request.Title = File_Dialog_Title("Dialog_OSC_Save", "Record the oscilloscope to a file");
    request.Folder = OSC_Dialog_Folder();
    request.File_Name = Settings->OSC_File_Name;
    request.Filter = Osc_Filter;
    request.Default_Suffix = QStringLiteral("osc");
    request.Confirm_Overwrite = true;
    Dialogs().Save_File(request, [](const QString& path) {
        if (!Page)
            return;
        // A cancelled dialog gives an empty path; that and a path that cannot be split both lift
        // the button again.
        if (path.isEmpty() || !Split_Path(path)) {
            Record_Release();
            return;
        }
        // Copied at once, because the answer to the second question may come later, after another
        // Split_Path has changed these shared values.
        const QString dir = Split_Dir;
        const QString name = Split_Name;
        // QFileInfo::exists follows links, so a link whose target is gone reads as absent. The
        // second test sends such a link to the question as well.
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink()) {
            Arm_Recording(dir, name);
            return;
        }
        // Yes deletes the old file and starts anew, No keeps it and records on at its end, Cancel
        // gives up the recording.
        Dialogs().Ask_Yes_No_Cancel(QString(), Lang_Text_Menu(QStringLiteral("Text_Save_In_File")),
                                    [dir, name, path](Dialog_Answer answer) {
                                        if (!Page)
                                            return;
                                        if (answer == Dialog_Answer::Cancel) {
                                            Record_Release();
                                            return;
                                        }
                                        QFile file(path);
                                        if (answer == Dialog_Answer::Yes && !file.remove()) {
                                            // Appending to the old file instead would mix two recordings.
                                            Show_Msg_OK(false, path + QStringLiteral(": ") + file.errorString(), 1);
                                            Record_Release();
                                            return;
                                        }
                                        Arm_Recording(dir, name);
                                    });
    });
}

void Attach_File(std::int64_t samples, const QString& dir, const QString& name)
{
    // After Clear no slot is chosen, so the first file goes to slot 1.
    if (OSC_File_Slot == 0) {
        OSC_File_Slot = 1;
        Select_File_Slot();
    }
    const int slot = OSC_File_Slot;
    (slot == 1 ? OSC_File_1_Loaded : OSC_File_2_Loaded) = true;
    Name_Edit(slot)->setText(Shown_Name(name));
    File_Up_Down(slot)->setEnabled(true);
    QSlider* bar = Track_Bar(slot);
    {
        // A signal from the bar would run Track_Bar_Change, which reads the files before the new
        // one is entered in OSC_Slot_Files below.
        const QSignalBlocker block(bar);
        bar->setEnabled(true);
        // The bar counts in int, so a larger sample count is cut to the int limit instead of
        // wrapping.
        bar->setMaximum(static_cast<int>(std::min<std::int64_t>(samples, std::numeric_limits<int>::max())));
        bar->setValue(0);
    }
    OSC_Slot_Files[static_cast<std::size_t>(slot - 1)] = {dir, name, 0};
    Enable_File_Both(OSC_File_1_Loaded && OSC_File_2_Loaded);
}

// Opens a record for replay. The chosen file is opened here only to check it and to get the sample
// count from its size; Read_Files fetches the samples later.
void From_File_Click()
{
    File_Dialog_Request request;
    request.Title = File_Dialog_Title("Dialog_OSC_Open", "Open an oscilloscope record");
    request.Folder = OSC_Dialog_Folder();
    request.File_Name = Settings->OSC_File_Name;
    request.Filter = Osc_Filter;
    Dialogs().Open_File(request, [](const QString& path) {
        if (!Page)
            return;
        if (path.isEmpty() || !Split_Path(path)) {
            Page->Button_OSC_StartStop->setEnabled(true);
            return;
        }
        const QString dir = Split_Dir;
        const QString name = Split_Name;
        // Only a regular file of a record's size: opening a FIFO would wait for
        // a writer for ever, a link to a device is no record.
        QFile file;
        const File_Read opened = Open_Regular_File(path, OSC_Record_Max_Bytes, file);
        if (!opened.Ok()) {
            // A missing file is passed over without a message; other refusals are told.
            if (opened.status != File_Read_Status::Missing)
                Show_Msg_OK(false, opened.error, 1);
            Page->Button_OSC_StartStop->setEnabled(true);
            return;
        }
        // Attached before the live run is stopped below, so that Read_Files already finds the slot
        // and its file.
        Attach_File(OSC_Samples_In(file.size()), dir, name);
        file.close();
        Settings->OSC_File_Path = dir;
        Settings->OSC_File_Name = name;
        Settings_Write_Keys({{QStringLiteral("OSC_File_Path"), dir}, {QStringLiteral("OSC_File_Name"), name}});
        Set_Start_Caption(false);
        Page->Button_OSC_StartStop->Set_Down(false);
        OSC_Start_Down = false;
        // A live run cannot start over a replay. Clear enables the button again.
        Page->Button_OSC_StartStop->setEnabled(false);
        Record_Release();
        // Follows the release of both buttons: with the two flags false, the greyed Record button
        // gets the replay hint.
        Set_Record_Enabled(false);
        Read_Files();
        Page_Draw();
    });
}

// Moving a bar chooses its slot, then reads the files again from the new position and draws them.
void Track_Bar_Change(int slot)
{
    File_Name_Click(slot);
    Read_Files();
    Page_Draw();
}

void Show_Degree_Bar_Edits()
{
    // The settings hold whole numbers, tenths here and hundredths for the next edit: 1055 shows as
    // 105.5 and 250 as 2.5. QString::number writes a point whatever the locale, so it is replaced
    // by the user's decimal sign.
    Page->Edit_OSC_Scale_Degree->setText(QString::number(Settings->OSC_Max_Deg / 10.0).replace(QLatin1Char('.'), QLocale().decimalPoint()));
    Page->Edit_OSC_Scale_Bar->setText(QString::number(Settings->OSC_Max_Bar / 100.0).replace(QLatin1Char('.'), QLocale().decimalPoint()));
}

void Set_Time_Base_From_Bar()
{
    OSC_Set_Time_Base(Page->TrackBar_OSC_Step_Grid->value());
    // Shown in seconds: a grid step of 500 ms reads 0.5. The setting is read back after
    // OSC_Set_Time_Base has dealt with the bar's value.
    Page->Edit_OSC_One_Pixel->setText(QString::number(OSC_Grid_Step_Ms(Settings->OSC_Step_Grid) / 1000.0)
                                          .replace(QLatin1Char('.'), QLocale().decimalPoint()));
}

// Called by the record writer through Block_Done. The green label stays until Record_Timer hides
// it, and Record can be pressed again to end the recording.
void Record_Block_Done()
{
    Set_Record_Enabled(true);
    Record_Label(QColor(0x00, 0xFF, 0x00), true);
    if (Record_Timer)
        Record_Timer->Set_Enabled(true);
}

class Name_Edit_Press : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress && Page)
            File_Name_Click(watched == Page->Edit_OSC_FileName_2 ? 2 : 1);
        // The press is not swallowed, so the edit still handles it in its usual way.
        return false;
    }
};

void Connect_Page()
{
    Osc_View& v = *Page;
    const auto keep = [](QMetaObject::Connection c) { Connections.push_back(c); };
    // Makes one handler per scale arrow: it stores the position in the given settings field and
    // rebuilds everything, since the traces' points depend on the scale. The last argument is for
    // the two scales whose edits show a divided value.
    const auto scale = [](int Settings_Class::*field, Up_Down* up_down, bool edits) {
        up_down->OnClick = [field, up_down, edits](Up_Down_Button) {
            Settings->*field = up_down->Position();
            if (edits)
                Show_Degree_Bar_Edits();
            OSC_Rebuild();
        };
    };
    scale(&Settings_Class::OSC_Max_mls, v.UpDown_OSC_Scale_mls, false);
    scale(&Settings_Class::OSC_Max_RPM, v.UpDown_OSC_Scale_RPM, false);
    scale(&Settings_Class::OSC_Max_Deg, v.UpDown_OSC_Scale_Degree, true);
    scale(&Settings_Class::OSC_Max_Bar, v.UpDown_OSC_Scale_Bar, true);
    keep(QObject::connect(v.TrackBar_OSC_Step_Grid, &QSlider::valueChanged, [] {
        Set_Time_Base_From_Bar();
        OSC_Rebuild();
    }));
    // The grid belongs to the plot and not to the axes, so drawing the plot is enough.
    keep(QObject::connect(v.CheckBox_OSC_View_Grid, &QCheckBox::toggled, [](bool on) {
        Settings->OSC_View_Grid = on;
        Page_Draw();
    }));
    for (QCheckBox* box : Channel_Boxes())
        keep(QObject::connect(box, &QCheckBox::toggled, [] {
            Store_View();
            Page_Draw();
        }));
    // OnClick is a plain function member and not a Qt signal, so these are not in Connections and
    // Disconnect_Page clears them by hand.
    v.Button_OSC_StartStop->OnClick = Start_Stop_Click;
    v.Button_OSC_Record->OnClick = Record_Click;
    keep(QObject::connect(v.Button_OSC_Clear, &QPushButton::clicked, Clear));
    keep(QObject::connect(v.Button_OSC_FromFile, &QPushButton::clicked, From_File_Click));
    keep(QObject::connect(v.Button_OSC_Test_Drive, &QPushButton::clicked, [] { Drive_Window_Show(); }));
    for (int slot : {1, 2}) {
        keep(QObject::connect(Track_Bar(slot), &QSlider::valueChanged, [slot] { Track_Bar_Change(slot); }));
        File_Up_Down(slot)->OnClick = [slot](Up_Down_Button button) {
            QSlider* bar = Track_Bar(slot);
            // The bar keeps the value within its range and signals only a real change, so an arrow
            // pressed at either end reads nothing again.
            bar->setValue(bar->value() + (button == Up_Down_Button::Up ? 1 : -1));
        };
    }
    Edit_Filter = std::make_unique<Name_Edit_Press>();
    v.Edit_OSC_FileName_1->installEventFilter(Edit_Filter.get());
    v.Edit_OSC_FileName_2->installEventFilter(Edit_Filter.get());
}

// Needs Page to still point at the old page, so it runs before the pointer is replaced.
void Disconnect_Page()
{
    for (const QMetaObject::Connection& c : Connections)
        QObject::disconnect(c);
    Connections.clear();
    Osc_View& v = *Page;
    for (Up_Down* up_down : {v.UpDown_OSC_Scale_mls, v.UpDown_OSC_Scale_RPM, v.UpDown_OSC_Scale_Degree,
                             v.UpDown_OSC_Scale_Bar, v.UpDown_OSC_FromFile_1, v.UpDown_OSC_FromFile_2})
        up_down->OnClick = nullptr;
    v.Button_OSC_StartStop->OnClick = nullptr;
    v.Button_OSC_Record->OnClick = nullptr;
    // Qt drops a destroyed filter object from the edits that used it.
    Edit_Filter.reset();
}

}  // namespace

void OSC_Init()
{
    if (!Page)
        return;
    OSC_File_Slot = 1;
    OSC_File_1_Loaded = false;
    OSC_File_2_Loaded = false;
    OSC_Boxes_Updating = false;
    Image_Control* image = Page->Image_OSC;
    // The geometry comes before OSC_Show_Settings, which rebuilds and draws with it. If the plot
    // asks for another height, the control is resized and its old picture dropped.
    const int height = OSC_Set_Geometry(image->width(), image->height());
    if (height != image->height()) {
        image->resize(image->width(), height);
        image->Picture_Drop();
    }
    OSC_Show_Settings();
    Select_File_Slot();
}

// Puts the stored settings into the controls, then rebuilds once. It serves the first set-up
// through OSC_Init and also a later change of the settings through its own hook.
void OSC_Show_Settings()
{
    if (!Page)
        return;
    Osc_View& v = *Page;
    OSC_Copy_View_To_Slot_2();
    Show_View(1);
    // Limits go in before positions, so that no stored value meets an older, smaller limit.
    v.UpDown_OSC_Scale_mls->Set_Max(32);
    v.UpDown_OSC_Scale_RPM->Set_Max(8000);
    v.UpDown_OSC_Scale_Degree->Set_Max(1540);
    v.UpDown_OSC_Scale_Bar->Set_Max(255);
    v.UpDown_OSC_Scale_mls->Set_Position(Settings->OSC_Max_mls);
    v.UpDown_OSC_Scale_RPM->Set_Position(Settings->OSC_Max_RPM);
    v.UpDown_OSC_Scale_Degree->Set_Position(Settings->OSC_Max_Deg);
    v.UpDown_OSC_Scale_Bar->Set_Position(Settings->OSC_Max_Bar);
    Show_Degree_Bar_Edits();
    {
        // Showing the settings stores nothing back and draws once, below.
        const QSignalBlocker grid(v.CheckBox_OSC_View_Grid);
        const QSignalBlocker step(v.TrackBar_OSC_Step_Grid);
        v.CheckBox_OSC_View_Grid->setChecked(Settings->OSC_View_Grid);
        v.TrackBar_OSC_Step_Grid->setValue(Settings->OSC_Step_Grid);
    }
    // The bar's signal was blocked above, so the time base and its edit are brought up to date
    // directly.
    Set_Time_Base_From_Bar();
    OSC_Rebuild();
}

void OSC_Rebuild()
{
    if (!Page)
        return;
    // Record files are read again at the new scales; a live run starts its screen anew.
    if (OSC_Replaying()) {
        Read_Files();
    } else {
        OSC_Create_Sets();
        Page_Draw_Axes();
    }
    Page_Draw();
}

void OSC_Redraw()
{
    if (!Page)
        return;
    Page_Draw_Axes();
    Page_Draw();
}

void OSC_Add_Sample_Draw()
{
    if (!Page)
        return;
    // The sample has to be in the sets before OSC_Draw_Sample compares them with what the picture
    // shows.
    OSC_Add_Sample();
    // Only what the new sample changed is drawn and repainted.
    Image_Control* image = Page->Image_OSC;
    image->Picture_Changed(OSC_Draw_Sample(image->Picture()));
}

void OSC_Show_Values()
{
    // While a record is replayed the edits show its sample, not the ECU's.
    if (Page && !OSC_Replaying())
        Show_Values(OSC_Live_Values());
}

// A timer that fires once: it turns itself off and hides the record label two seconds after
// Record_Block_Done enabled it. The owner deletes it.
TTimer* Create_OSC_Record_Timer(QObject* owner)
{
    auto* timer = new TTimer(owner);
    timer->setObjectName(QStringLiteral("Timer_OSC_Record"));
    timer->Set_Interval(2000);
    timer->OnTimer = [timer] {
        timer->Set_Enabled(false);
        if (Page)
            Record_Label(QColor(), false);
    };
    return timer;
}

// Binding a new page first unhooks the old one; null unbinds, and each hook is emptied so that
// nobody calls into a page that is gone.
void Bind_Oscilloscope(Osc_View* view, TTimer* record_timer)
{
    if (Page)
        Disconnect_Page();
    Page = view;
    Record_Timer = view ? record_timer : nullptr;
    const bool on = view != nullptr;
    if (on)
        Connect_Page();
    View_Steps.OSC_Init = on ? std::function<void()>(OSC_Init) : nullptr;
    View_Steps.OSC_Redraw_Axes = on ? std::function<void()>(OSC_Redraw) : nullptr;
    View_Steps.OSC_Save_Settings = on ? std::function<void()>(OSC_Save_Settings) : nullptr;
    View_Steps.OSC_Show_Settings = on ? std::function<void()>(OSC_Show_Settings) : nullptr;
    View_Steps.OSC_Rebuild = on ? std::function<void()>(OSC_Rebuild) : nullptr;
    // One sample and draw per answer while the oscilloscope runs.
    if (on)
        Sample_Tick = Register_Reply_Tick(QStringLiteral("Oscilloscope"), [] {
            // Sampling follows the button's own state, so answers that arrive while it is up add
            // nothing.
            if (Page && Page->Button_OSC_StartStop && Page->Button_OSC_StartStop->Down())
                OSC_Add_Sample_Draw();
        });
    else
        Sample_Tick.Reset();
    OSC_Record_Page.Block_Done = on ? std::function<void()>(Record_Block_Done) : nullptr;
    OSC_Record_Page.Stop = on ? std::function<void()>(Record_Release) : nullptr;
    if (!on) {
        // Without a page nothing could stop a run or a recording any more, so both flags fall here
        // and the drive window goes too.
        Drive_Window_Destroy();
        OSC_Start_Down = false;
        OSC_Record_Down = false;
    }
}

namespace {

// The tour's answers: the proposed record file, started anew.
class Tour_Dialogs final : public User_Dialogs {
public:
    // An empty path is what a cancelled dialog gives, and From_File_Click then attaches nothing.
    void Open_File(const File_Dialog_Request&, std::function<void(const QString&)> done) override { done({}); }
    void Save_File(const File_Dialog_Request& request, std::function<void(const QString&)> done) override
    {
        done(request.Folder + QLatin1Char('/') + request.File_Name);
    }
    void Ask_Yes_No_Cancel(const QString&, const QString&, std::function<void(Dialog_Answer)> done) override
    {
        done(Dialog_Answer::Yes);
    }
    void Inform(const QString&, const QString&, std::function<void()> done) override { done(); }
    void Choose_Font(const QFont&, std::function<void(std::optional<QFont>)> done) override { done({}); }
};

}  // namespace

// Leads the page through a recording for display, calling visit at each stage. It does nothing if
// Record is greyed, and stops early if the proposed file was refused.
void OSC_Tour_Recording(const std::function<void(const QString& stage)>& visit)
{
    if (!Page || !Page->Button_OSC_Record->isEnabled())
        return;
    Tour_Dialogs dialogs;
    User_Dialogs* before = Set_Dialogs(&dialogs);
    Page->Button_OSC_Record->click();
    // The former dialogs return right after the click. That works because Tour_Dialogs answers
    // within the call and keeps no pending question, and its object lives only in this function.
    Set_Dialogs(before);
    if (!Page->Button_OSC_Record->Down())
        return;
    Page->Button_OSC_StartStop->click();
    visit(QStringLiteral("recording"));
    // Stands in for the first written block, so the green label shows without waiting for data.
    Record_Block_Done();
    visit(QStringLiteral("recording_saved"));
    // Stops the pending tick, so it cannot hide the label of a later recording too early.
    if (Record_Timer)
        Record_Timer->Set_Enabled(false);
    // Both buttons go up again, first the run and then the recording, and Clear leaves an idle
    // page.
    Page->Button_OSC_StartStop->click();
    Page->Button_OSC_Record->click();
    Clear();
}
