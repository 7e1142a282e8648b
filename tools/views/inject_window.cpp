/*
 * Shows the injector times as numbers beside a chart and opens two further windows. The
 * constructor places each time edit by the chart's plot rectangles, so that it stands next to its
 * cylinder's lane. Inject_Draw is the path for live data: it copies the Diag_ values into the
 * edits and asks for a repaint, while the chart has its own Input callback for the live values.
 * The two line switches are read from Settings by Inject_Show_Settings and written back by their
 * handlers, and the two group buttons stand for the open or closed state of the windows they
 * control.
 */
#include "tools/views/inject_window.h"

#include "frame/program_profile.h"

#include <QCheckBox>
#include <array>

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>

#include "record/configuration_record.h"
#include "frame/frame_state.h"
#include "frame/language.h"
#include "frame/settings.h"
#include "frame/views/handler_families.h"
#include "frame/views/main_controls.h"
#include "frame/views/pages/gen_page.h"
#include "frame/views/text_apply.h"
#include "link/link_state.h"
#include "link/live_averages.h"
#include "link/live_data.h"
#include "platform/views/vcl_controls.h"
#include "tools/inject_chart.h"
#include "tools/inject_detect.h"
#include "tools/inject_order.h"
#include "tools/views/inject_chart_view.h"
#include "tools/views/inject_detect_window.h"
#include "tools/views/inject_diagnostic_window.h"

TForm_Inject* Form_Inject = nullptr;

namespace {

constexpr int Inject_Window_Width = 612;
// A strip above the chart carries the gas frame's caption, as the gap between
// the frames carries the petrol frame's: each caption above its own frame,
// clear of the time edits of cylinder 1.
constexpr int Top_Strip = 22;
constexpr int Caption_Height = 18;
constexpr int Bottom_Row = Top_Strip + Inject_Chart_Height + 10;
// The period edit and the lower line switch both end 40 pixels below Bottom_Row, so 20 of these 60
// pixels remain as a margin.
constexpr int Inject_Window_Height = Bottom_Row + 60;
constexpr int Edit_Left = 6;
constexpr int Edit_Width = 70;
constexpr int Edit_Height = 20;
constexpr int Gas_Work_Mode = 4;
constexpr int Detect_Group = 23;
// Differs from Detect_Group, so that pressing one button does not release the other and both
// windows can be open together.
constexpr int Diagnostic_Group = 24;

// Top of cylinder k's lane in a plot (window pixels), for the edit beside it.
int Lane_Top(const QRect& plot, int k)
{
    // The plot rectangle counts from the chart's own top edge, and the chart sits Top_Strip lower
    // in the window. Lanes are measured up from the plot's bottom: cylinder 8 starts one lane
    // height above it, cylinder 1 eight lane heights, so cylinder 1 is the uppermost.
    const double lane_top = Top_Strip + plot.top() + plot.height() - (9 - k) * Inject_Lane_Height;
    // Half of the height left over centres the edit in its lane: a lane of 30 pixels would put the
    // 20 pixel edit 5 pixels down. The cast drops any fraction.
    return static_cast<int>(lane_top + (Inject_Lane_Height - Edit_Height) / 2);
}

QLineEdit* Time_Edit(QWidget* parent, const QRect& plot, int k)
{
    auto* edit = new QLineEdit(parent);
    edit->setGeometry(Edit_Left, Lane_Top(plot, k), Edit_Width, Edit_Height);
    edit->setReadOnly(true);
    return edit;
}

// Makes a button that stays down after a click and comes up with the next one. A group normally
// keeps one button pressed, so all-up has to be allowed for a group of one to be released. The
// click handlers rely on this when they take Down() as open or closed.
Speed_Button* Group_Button(QWidget* parent, int group, const QRect& place)
{
    auto* button = new Speed_Button(parent);
    button->Set_Group_Index(group);
    button->Set_Allow_All_Up(true);
    button->setGeometry(place);
    return button;
}

}  // namespace

// Used by this window and the diagnostic window alike, so both leave out the same cylinders. The
// upper limit is what Counted_Cylinders makes of the configured number, not that number itself; a
// cylinder of 0 or less gives false whatever the configuration holds.
bool Inject_Cylinder_Shown(int cylinder, int inject_num)
{
    return cylinder >= 1 && cylinder <= Counted_Cylinders(inject_num);
}

const std::vector<Control_Name>& Inject_Window_Names()
{
    static const std::vector<Control_Name> names{INJECT_WINDOW_CONTROLS(ZG_VIEW_NAME)};
    return names;
}

// Without a Qt parent the window is not deleted by Qt, while the controls are its children and go
// with it. Closing only hides it, so the pointers to the controls stay valid for the next showing.
TForm_Inject::TForm_Inject() : QWidget(nullptr)
{
    setObjectName(QStringLiteral("Form_Inject"));
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint);
    // Closing this window does not count towards Qt ending the program when its last window
    // closes.
    setAttribute(Qt::WA_QuitOnClose, false);
    setWindowTitle(QStringLiteral("Injection timing"));
    setFixedSize(Inject_Window_Width, Inject_Window_Height);

    Image_Inject = new Inject_Chart_View(this);
    Image_Inject->move(0, Top_Strip);
    // The chart is given a function rather than data, so the times never have to be pushed into it
    // and Inject_Draw only asks for a repaint.
    Image_Inject->Input = [] { return Inject_Chart_Live_Input(); };

    const QRect petrol_plot = Inject_Petrol_Plot_Rect();
    const QRect gas_plot = Inject_Gas_Plot_Rect();
    Edit_Inject_Gas1_ON = Time_Edit(this, gas_plot, 1);
    Edit_Inject_Gas2_ON = Time_Edit(this, gas_plot, 2);
    Edit_Inject_Gas3_ON = Time_Edit(this, gas_plot, 3);
    Edit_Inject_Gas4_ON = Time_Edit(this, gas_plot, 4);
    Edit_Inject_Gas5_ON = Time_Edit(this, gas_plot, 5);
    Edit_Inject_Gas6_ON = Time_Edit(this, gas_plot, 6);
    Edit_Inject_Gas7_ON = Time_Edit(this, gas_plot, 7);
    Edit_Inject_Gas8_ON = Time_Edit(this, gas_plot, 8);
    Edit_Inject_Petrol1_ON = Time_Edit(this, petrol_plot, 1);
    Edit_Inject_Petrol2_ON = Time_Edit(this, petrol_plot, 2);
    Edit_Inject_Petrol3_ON = Time_Edit(this, petrol_plot, 3);
    Edit_Inject_Petrol4_ON = Time_Edit(this, petrol_plot, 4);
    Edit_Inject_Petrol5_ON = Time_Edit(this, petrol_plot, 5);
    Edit_Inject_Petrol6_ON = Time_Edit(this, petrol_plot, 6);
    Edit_Inject_Petrol7_ON = Time_Edit(this, petrol_plot, 7);
    Edit_Inject_Petrol8_ON = Time_Edit(this, petrol_plot, 8);

    // Captions of the two frames, each in a bar of its colour right above its
    // frame: the caption over the column of edits, the bar across the frame.
    const QRect gas = Inject_Gas_Frame_Rect();
    const QRect petrol = Inject_Petrol_Frame_Rect();
    // Centres the 18 pixel caption in the 22 pixel strip, which puts it at y 2.
    const int gas_caption_top = (Top_Strip - Caption_Height) / 2;
    // QRect::bottom() is the last row inside the rectangle, hence the 1 taken off to count only
    // the free rows. With the gas frame ending at row 99 and the petrol frame starting at 122,
    // rows 100 to 121 are free and the gap is 22.
    const int gap = petrol.top() - gas.bottom() - 1;
    // Starts at the first free row under the gas frame, moved from chart to window pixels by
    // Top_Strip. In the same example this is 22 + 99 + 1 + 2 = 124.
    const int petrol_caption_top = Top_Strip + gas.bottom() + 1 + (gap - Caption_Height) / 2;
    Panel_Inject_Gas = new Panel_Control(this);
    Panel_Inject_Gas->setGeometry(Edit_Left, gas_caption_top, Edit_Width, Caption_Height);
    Panel_Inject_Gas1 = new Panel_Control(this);
    Panel_Inject_Gas1->setGeometry(gas.left(), gas_caption_top, gas.width(), Caption_Height);
    Panel_Inject_Petrol = new Panel_Control(this);
    Panel_Inject_Petrol->setGeometry(Edit_Left, petrol_caption_top, Edit_Width, Caption_Height);
    Panel_Inject_Petrol1 = new Panel_Control(this);
    Panel_Inject_Petrol1->setGeometry(petrol.left(), petrol_caption_top, petrol.width(), Caption_Height);
    for (Panel_Control* gas : {Panel_Inject_Gas, Panel_Inject_Gas1})
        gas->Set_Colour(Inject_Chart_Colours::Gas_Frame());
    for (Panel_Control* petrol : {Panel_Inject_Petrol, Panel_Inject_Petrol1})
        petrol->Set_Colour(Inject_Chart_Colours::Petrol_Frame());

    Label_Inject_Period = new QLabel(QStringLiteral("Period (ms)"), this);
    Label_Inject_Period->setGeometry(Edit_Left, Bottom_Row, 90, 18);
    Edit_Inject_Period = new QLineEdit(this);
    Edit_Inject_Period->setGeometry(Edit_Left, Bottom_Row + 20, Edit_Width, Edit_Height);
    Edit_Inject_Period->setReadOnly(true);
    CheckBox_Inject_Gas_Line = new QCheckBox(this);
    CheckBox_Inject_Gas_Line->setGeometry(110, Bottom_Row, 18, 18);
    Label_Inject_Gas_Line = new QLabel(QStringLiteral("Gas: Lines"), this);
    Label_Inject_Gas_Line->setGeometry(130, Bottom_Row, 110, 18);
    CheckBox_Inject_Petrol_Line = new QCheckBox(this);
    CheckBox_Inject_Petrol_Line->setGeometry(110, Bottom_Row + 22, 18, 18);
    Label_Inject_Petrol_Line = new QLabel(QStringLiteral("Petrol: Lines"), this);
    Label_Inject_Petrol_Line->setGeometry(130, Bottom_Row + 22, 110, 18);
    // A QLabel has no signal for a plain click, so eventFilter watches both labels and lets the
    // words work like the box beside them.
    for (QLabel* label : {Label_Inject_Gas_Line, Label_Inject_Petrol_Line})
        label->installEventFilter(this);
    Button_Inject_Detect = Group_Button(this, Detect_Group, QRect(260, Bottom_Row + 8, 160, 28));
    Button_Inject_Detect->setText(QStringLiteral("Auto detect"));
    Button_Inject_Diagnostic = Group_Button(this, Diagnostic_Group, QRect(430, Bottom_Row + 8, 170, 28));
    Button_Inject_Diagnostic->setText(QStringLiteral("Injectors order"));
    // The button is created in every profile and merely hidden, because the naming below goes
    // through its pointer whether it is shown or not.
    Button_Inject_Diagnostic->setVisible(Current_Profile().Has_Firing_Order_Diagnostic);

#define ZG_SET_NAME(Kind, Name) Name->setObjectName(QStringLiteral(#Name));
    // Needs every control of the list to exist already, since each pointer is used here.
    INJECT_WINDOW_CONTROLS(ZG_SET_NAME)
#undef ZG_SET_NAME

    connect(CheckBox_Inject_Gas_Line, &QCheckBox::toggled, this, [this] { CheckBox_Inject_Gas_LineClick(); });
    // Both boxes use toggled and not clicked, so a change made by the label's toggle() or by
    // setChecked reaches the handler too.
    connect(CheckBox_Inject_Petrol_Line, &QCheckBox::toggled, this, [this] { CheckBox_Inject_Petrol_LineClick(); });
    Button_Inject_Detect->OnClick = [this] { Button_Inject_DetectClick(); };
    Button_Inject_Diagnostic->OnClick = [this] { Button_Inject_DiagnosticClick(); };
    Bind_Focus_On_Press(Read_Only_Edits(this), Edit_Inject_Gas1_ON);
}

// Turns a cylinder number into its named edit, or null outside 1..8. The order of the table is
// what ties an edit to index k - 1 of the time arrays in Inject_Draw.
QLineEdit* TForm_Inject::Petrol_Edit(int k) const
{
    const std::array<QLineEdit*, 8> edits{Edit_Inject_Petrol1_ON, Edit_Inject_Petrol2_ON, Edit_Inject_Petrol3_ON,
                                          Edit_Inject_Petrol4_ON, Edit_Inject_Petrol5_ON, Edit_Inject_Petrol6_ON,
                                          Edit_Inject_Petrol7_ON, Edit_Inject_Petrol8_ON};
    return k >= 1 && k <= 8 ? edits[static_cast<std::size_t>(k - 1)] : nullptr;
}

QLineEdit* TForm_Inject::Gas_Edit(int k) const
{
    const std::array<QLineEdit*, 8> edits{Edit_Inject_Gas1_ON, Edit_Inject_Gas2_ON, Edit_Inject_Gas3_ON,
                                          Edit_Inject_Gas4_ON, Edit_Inject_Gas5_ON, Edit_Inject_Gas6_ON,
                                          Edit_Inject_Gas7_ON, Edit_Inject_Gas8_ON};
    return k >= 1 && k <= 8 ? edits[static_cast<std::size_t>(k - 1)] : nullptr;
}

void TForm_Inject::Inject_Show_Settings()
{
    if (!Settings)
        return;
    // The earlier value is kept and put back, not simply set to true, so a call made before the
    // controls are ready leaves them marked as not ready.
    const bool ready = Controls_Ready;
    Controls_Ready = false;
    CheckBox_Inject_Gas_Line->setChecked(Settings->Inject_Gas_Line);
    CheckBox_Inject_Petrol_Line->setChecked(Settings->Inject_Petrol_Line);
    Controls_Ready = ready;
    // setChecked emits toggled only when the state changes. A box that already matches the setting
    // runs no handler, so the chart's switches are set here directly.
    Image_Inject->Gas_Lines = Settings->Inject_Gas_Line;
    Image_Inject->Petrol_Lines = Settings->Inject_Petrol_Line;
}

void TForm_Inject::Inject_Lang_Captions()
{
    // The lookups below belong between this call and Lang_Release.
    Lang_Load();
    setWindowTitle(Lang_Lookup_Menu(QStringLiteral("Form_Inject_Caption")));
    Label_Inject_Period->setText(Lang_Lookup(QStringLiteral("Label_Inject_Period")));
    Panel_Inject_Gas->setText(Lang_Lookup(QStringLiteral("Panel_Inject_Gas")));
    Panel_Inject_Petrol->setText(Lang_Lookup(QStringLiteral("Panel_Inject_Petrol")));
    // Both switches draw the same kind of line, one over each frame: each names its frame.
    const QString lines = Lang_Lookup(QStringLiteral("Inject_Vertical_Line"));
    // Reads the caption back from the panel, so the panels must get their texts first. A panel
    // text of Gas and a line text of Lines give "Gas: Lines".
    Label_Inject_Gas_Line->setText(Panel_Inject_Gas->text() + QStringLiteral(": ") + lines);
    Label_Inject_Petrol_Line->setText(Panel_Inject_Petrol->text() + QStringLiteral(": ") + lines);
    Button_Inject_Detect->setText(Lang_Lookup(QStringLiteral("Button_Inject_Detect")));
    Lang_Release();
    // Comes after the last text is set, since the fitting has to see the final captions.
    Fit_Captions(this);
}

// Runs at each showing. Fonts are set before the captions, because Inject_Lang_Captions ends by
// fitting the texts and their width depends on the font.
void TForm_Inject::FormActivate()
{
    Lang_Set_Font_Form(this);
    Lang_Set_Font_Panel(Panel_Inject_Gas);
    Lang_Set_Font_Panel(Panel_Inject_Petrol);
    Lang_Set_Font_Label(Label_Inject_Period);
    Lang_Set_Font_Label(Label_Inject_Gas_Line);
    Lang_Set_Font_Label(Label_Inject_Petrol_Line);
    Lang_Set_Font_SpeedButton(Button_Inject_Detect);
    Inject_Lang_Captions();
}

void TForm_Inject::FormClose()
{
    // Brings the opener's button up when the window is closed by its own frame. The page may not
    // exist, so it is tested first.
    if (View_GEN && View_GEN->Button_GEN_Inject)
        View_GEN->Button_GEN_Inject->Set_Down(false);
}

// Edits of cylinders that are not counted are passed over and keep their text, and so do the gas
// edits in any other work mode than Gas_Work_Mode. Petrol times are written in every mode.
void TForm_Inject::Inject_Draw()
{
    const int count = Configuration.Inject_Num;
    const bool gas = Work_Mode == Gas_Work_Mode;
    for (int k = 1; k <= 8; ++k) {
        if (!Inject_Cylinder_Shown(k, count))
            continue;
        // Cylinders count from 1 and the time arrays from 0, so cylinder 1 reads element 0.
        const auto c = static_cast<std::size_t>(k - 1);
        Petrol_Edit(k)->setText(QString::number(Diag_Petrol_Time[c]));
        if (gas)
            Gas_Edit(k)->setText(QString::number(Diag_Gas_Time[c]));
    }
    Edit_Inject_Period->setText(QString::number(Diag_Timing[0]));
    // update() only schedules a repaint, so several calls before the next paint event cost one
    // drawing.
    Image_Inject->update();
}

void TForm_Inject::CheckBox_Inject_Gas_LineClick()
{
    // The chart takes the new state first and Settings copies it from there, so the switch still
    // works on the picture when there are no Settings.
    Image_Inject->Gas_Lines = CheckBox_Inject_Gas_Line->isChecked();
    if (Settings)
        Settings->Inject_Gas_Line = Image_Inject->Gas_Lines;
    Image_Inject->update();
}

// Follows the same path as the gas switch, and also runs when Inject_Show_Settings changes the
// box; it then stores the value that was just read.
void TForm_Inject::CheckBox_Inject_Petrol_LineClick()
{
    Image_Inject->Petrol_Lines = CheckBox_Inject_Petrol_Line->isChecked();
    if (Settings)
        Settings->Inject_Petrol_Line = Image_Inject->Petrol_Lines;
    Image_Inject->update();
}

void TForm_Inject::Button_Inject_DetectClick()
{
    // Records who asked before the window opens, so the caller is already known while it is being
    // shown.
    Inject_Detect_Caller = Inject_Detect_By_Chart;
    Inject_Detect_Window_Show(Inject_Detect_By_Chart, Button_Inject_Detect->Down());
}

// Down() already holds the state after the click. Going up clears PID_Running and closes the
// diagnostic window, whose own FormClose clears the flag again and finds the button up.
void TForm_Inject::Button_Inject_DiagnosticClick()
{
    PID_Running = Button_Inject_Diagnostic->Down();
    Inject_Diagnostic_Show(PID_Running);
}

void TForm_Inject::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormActivate();
}

void TForm_Inject::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    FormClose();
}

bool TForm_Inject::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        // Acts on the release of any mouse button. toggle() emits toggled, so the chart and
        // Settings follow just as with a click on the box.
        if (watched == Label_Inject_Gas_Line)
            CheckBox_Inject_Gas_Line->toggle();
        else if (watched == Label_Inject_Petrol_Line)
            CheckBox_Inject_Petrol_Line->toggle();
    }
    // The event is passed on and not swallowed, so the label still gets its normal handling.
    return QWidget::eventFilter(watched, event);
}
