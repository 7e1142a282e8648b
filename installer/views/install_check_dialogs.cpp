/*
 * Provides two small dialogs of the installation check, one for the RPM source and threshold and
 * one for the kind of injection, and places them over the main window. Showing a dialog runs its
 * FormActivate, which loads the texts, disables the main window and displays the record's values.
 * Two flags steer the rest: ready_ keeps values being displayed from counting as user input, and
 * answered_ tells a close by button or by program from one by the window manager, which counts as
 * Cancel. The buttons close their dialog first and call the matching check action afterwards.
 */
#include "installer/views/install_check_dialogs.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include "record/configuration_record.h"
#include "config/param_change.h"
#include "record/type_tables.h"
#include "frame/frame_host.h"
#include "frame/language.h"
#include "frame/views/message_popups.h"
#include "frame/views/text_apply.h"
#include "installer/install_check.h"
#include "installer/install_check_actions.h"
#include "installer/install_check_messages.h"
#include "link/link_state.h"
#include "platform/views/vcl_controls.h"

namespace drova {

// A label that selects its radio button when pressed. The radio buttons are made too narrow for a
// caption, so without this a click on the text would do nothing.
class Radio_Label : public QLabel {
public:
    // The radio button is not owned, so it has to be created before the label and both are given
    // the same parent.
    Radio_Label(QWidget* parent, QRadioButton* radio) : QLabel(parent), radio_(radio) {}

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        QLabel::mousePressEvent(event);
        // As a user's click on the radio button itself.
        if (radio_ && radio_->isEnabled() && !radio_->isChecked())
            radio_->click();
    }

private:
    QRadioButton* radio_;
};

namespace {

// Single border without border icons, on top; the window manager may still close it.
constexpr Qt::WindowFlags Dialog_Flags =
    Qt::Window | Qt::WindowStaysOnTopHint | Qt::CustomizeWindowHint | Qt::WindowTitleHint;

// The parent owns the new control, so the dialogs keep plain pointers and delete nothing
// themselves.
template <class Control>
Control* Dialog_Control(QWidget* parent, const char* name)
{
    auto* control = new Control(parent);
    control->setObjectName(QLatin1String(name));
    return control;
}

QFont Dialog_Font(QFont font)
{
    font.setBold(true);
    // A size in pixels, because the controls have fixed pixel geometry and a point size would grow
    // with the screen's resolution setting.
    font.setPixelSize(13);
    return font;
}

// Both FormActivate methods call this between Lang_Load and Lang_Release.
QString T(const char* key)
{
    return Lang_Lookup(QLatin1String(key));
}

QString Sensitiv_Text(int position)
{
    // Positions are whole hundredths: 150 is shown as the text for 1.5. The divisor is a double
    // because integer division would cut 150 / 100 to 1.
    return Check_Number_Text(position / 100.0);
}

// Return and Esc as a dialog box takes them: the focused button answers
// Return itself (auto-default), any other control leaves it to Continue.
void Answer_Buttons(QPushButton* continue_button, QPushButton* cancel_button)
{
    // Qt turns this on by itself only for buttons inside a QDialog, and these windows are plain
    // QWidgets. Without it, Return on a focused Cancel would pass up to the window and be taken as
    // Continue.
    continue_button->setAutoDefault(true);
    cancel_button->setAutoDefault(true);
}

// Returns true when the key was used; on false the caller passes the event to QWidget.
bool Answer_Key(QKeyEvent* event, QPushButton* continue_button, QPushButton* cancel_button)
{
    // Keypad Enter carries KeypadModifier and must still count, and Shift is tolerated. Any other
    // modifier, as in Ctrl+Return, leaves the key unanswered.
    if (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier))
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        continue_button->click();
        return true;
    case Qt::Key_Escape:
        cancel_button->click();
        return true;
    default:
        return false;
    }
}

}  // namespace

// --- the RPM setting ------------------------------------------------------

TForm_RPM_set::TForm_RPM_set() : QWidget(nullptr, Dialog_Flags)
{
    setObjectName(QStringLiteral("Form_RPM_set"));
    // The dialog has no parent and is a window of its own, so closing it could otherwise end the
    // application if it were the last one visible.
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(Dialog_Font(font()));
    setFixedSize(RPM_Set_Client_Width, RPM_Set_Client_Height);
    setWindowTitle(QStringLiteral("Setting threshold and prescaler"));

    Panel_RPM_set = Dialog_Control<Panel_Control>(this, "Panel_RPM_set");
    Panel_RPM_set->setGeometry(0, 0, RPM_Set_Client_Width, RPM_Set_Client_Height);
    Label_RPM_Prescaler = Dialog_Control<QLabel>(Panel_RPM_set, "Label_RPM_Prescaler");
    Label_RPM_Prescaler->setGeometry(8, 10, 150, 22);
    ComboBox_RPM_Source = Dialog_Control<QComboBox>(Panel_RPM_set, "ComboBox_RPM_Source");
    ComboBox_RPM_Source->setGeometry(164, 10, 149, 22);
    // These entries must match the text kept in Configuration.RPM_Source, because the shown row is
    // found by comparing text.
    ComboBox_RPM_Source->addItems(RPM_Source_List);
    Label_RPM_Sensitiv = Dialog_Control<QLabel>(Panel_RPM_set, "Label_RPM_Sensitiv");
    Label_RPM_Sensitiv->setGeometry(8, 36, 150, 34);
    Label_RPM_Sensitiv->setWordWrap(true);
    Edit_RPM_Sensitiv = Dialog_Control<QLineEdit>(Panel_RPM_set, "Edit_RPM_Sensitiv");
    Edit_RPM_Sensitiv->setGeometry(164, 42, 80, 22);
    // Nothing can be typed here, so the value changes only by the steps of UpDown_RPM_Sensitiv and
    // no text has to be parsed.
    Edit_RPM_Sensitiv->setReadOnly(true);
    UpDown_RPM_Sensitiv = Dialog_Control<Up_Down>(Panel_RPM_set, "UpDown_RPM_Sensitiv");
    UpDown_RPM_Sensitiv->setGeometry(244, 42, 17, 22);
    UpDown_RPM_Sensitiv->Set_Range(RPM_Set_Sensitiv_Min, RPM_Set_Sensitiv_Max);
    Label_RPM_Msg = Dialog_Control<QLabel>(Panel_RPM_set, "Label_RPM_Msg");
    Label_RPM_Msg->setGeometry(8, 74, 305, 70);
    Label_RPM_Msg->setWordWrap(true);
    Label_RPM_Msg->setAlignment(Qt::AlignCenter);
    Button_RPM_Continue = Dialog_Control<QPushButton>(Panel_RPM_set, "Button_RPM_Continue");
    Button_RPM_Continue->setGeometry(48, 150, 100, 27);
    Button_RPM_Cancel = Dialog_Control<QPushButton>(Panel_RPM_set, "Button_RPM_Cancel");
    Button_RPM_Cancel->setGeometry(173, 150, 100, 27);

    // activated comes only from a user's choice, not from setCurrentIndex, so showing the record's
    // value does not run the handler.
    connect(ComboBox_RPM_Source, &QComboBox::activated, this, [this] { ComboBox_RPM_SourceChange(); });
    UpDown_RPM_Sensitiv->OnClick = [this](Up_Down_Button button) { UpDown_RPM_SensitivClick(button); };
    connect(Button_RPM_Continue, &QPushButton::clicked, this, [this] { Button_RPM_ContinueClick(); });
    connect(Button_RPM_Cancel, &QPushButton::clicked, this, [this] { Button_RPM_CancelClick(); });
    Answer_Buttons(Button_RPM_Continue, Button_RPM_Cancel);
}

void TForm_RPM_set::keyPressEvent(QKeyEvent* event)
{
    if (!Answer_Key(event, Button_RPM_Continue, Button_RPM_Cancel))
        QWidget::keyPressEvent(event);
}

void TForm_RPM_set::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Its work starts when it appears; a later activation changes nothing.
    FormActivate();
}

void TForm_RPM_set::FormActivate()
{
    // Clears what an earlier showing may have left, so that closing without a button counts as
    // Cancel again.
    answered_ = false;
    Lang_Load();
    // The language key has a capital S in Set while the object name does not, so it is written out
    // here and must not be taken from objectName().
    setWindowTitle(T("Form_RPM_Set"));
    Lang_Form_Caption(this, QStringLiteral("Form_RPM_Set"));
    Label_RPM_Prescaler->setText(T("Scaler"));
    Label_RPM_Sensitiv->setText(T("Threshold_Sensitivity"));
    Button_RPM_Continue->setText(T("Continue"));
    Button_RPM_Cancel->setText(T("Cancel"));
    Lang_Release();
    // Up-down clicks are ignored until the values below are in place, so displaying them cannot
    // write back to the record.
    ready_ = false;
    Frame_Host_Get().Enable_Main_Window(false);
    const Configuration_Class& c = Configuration;
    {
        const QSignalBlocker block(ComboBox_RPM_Source);
        // If the record's source is not in the list, findText gives -1 and the box shows no
        // selection.
        ComboBox_RPM_Source->setCurrentIndex(ComboBox_RPM_Source->findText(c.RPM_Source));
    }
    // One step rule for what is shown and for every click.
    UpDown_RPM_Sensitiv->Set_Increment(RPM_Set_Sensitiv_Increment(c.RPM_Sensitiv));
    if (RPM_Sensitiv_On) {
        UpDown_RPM_Sensitiv->Set_Position(c.RPM_Sensitiv);
        Edit_RPM_Sensitiv->setText(Sensitiv_Text(c.RPM_Sensitiv));
    }
    // Read back from the control, not the record, because the position is left untouched above
    // when RPM_Sensitiv_On is off. The next click steps from this value.
    shown_sensitiv_ = UpDown_RPM_Sensitiv->Position();
    // The threshold row appears only when both flags are set. Label, field and up-down are
    // switched together so that none is left standing alone.
    const bool threshold = RPM_Sensitiv_On && With_Threshold;
    for (QWidget* control : std::initializer_list<QWidget*>{Label_RPM_Sensitiv, Edit_RPM_Sensitiv, UpDown_RPM_Sensitiv})
        control->setVisible(threshold);
    Label_RPM_Msg->setText(Wizard_Message_Text(Msg_Err_RPM_Scaler_Recom));
    ready_ = true;
}

void TForm_RPM_set::ComboBox_RPM_SourceChange()
{
    // The choice goes to the check first, and the box is then set from the record. If the record
    // ends up with something other than the chosen text, the box shows what is really stored.
    RPM_Set_Source(ComboBox_RPM_Source->currentText());
    const QSignalBlocker block(ComboBox_RPM_Source);
    ComboBox_RPM_Source->setCurrentIndex(ComboBox_RPM_Source->findText(Configuration.RPM_Source));
}

void TForm_RPM_set::UpDown_RPM_SensitivClick(Up_Down_Button button)
{
    if (!ready_)
        return;
    // The new value is worked out from the last one shown, not from the control's present
    // position, and Set_Position then overwrites whatever the control did with the click.
    const int position = RPM_Set_Sensitiv_Step(shown_sensitiv_, button == Up_Down_Button::Up);
    UpDown_RPM_Sensitiv->Set_Position(position);
    // The increment depends on the value, so it is renewed after every step.
    UpDown_RPM_Sensitiv->Set_Increment(RPM_Set_Sensitiv_Increment(position));
    shown_sensitiv_ = position;
    Configuration.RPM_Sensitiv = position;
    Edit_RPM_Sensitiv->setText(Sensitiv_Text(position));
    // Reported last, when the record, the control and the text already agree on the new value.
    Parameter_Changed_Forced(0x80);
}

void TForm_RPM_set::Button_RPM_ContinueClick()
{
    // Must be set before close(), which runs closeEvent at once; otherwise the Continue click
    // would also be handled as a Cancel. RPM_Set_Continue follows when the dialog has already
    // closed.
    answered_ = true;
    close();
    RPM_Set_Continue();
}

void TForm_RPM_set::Button_RPM_CancelClick()
{
    answered_ = true;
    close();
    RPM_Set_Cancel();
}

// Closes the dialog from the program without running Continue or Cancel. The flag is cleared here
// as well as in closeEvent, so it cannot stay set if no close event is delivered.
void TForm_RPM_set::Close_Quietly()
{
    answered_ = true;
    close();
    answered_ = false;
}

void TForm_RPM_set::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // From here until the next FormActivate, up-down clicks have no effect.
    ready_ = false;
    // Closed by the window manager: as Cancel, the main window back.
    if (!answered_)
        RPM_Set_Cancel();
    answered_ = false;
}

// --- the injection kind ---------------------------------------------------

TForm_Injection_Set::TForm_Injection_Set() : QWidget(nullptr, Dialog_Flags)
{
    // Set up like the RPM dialog: a top-level window of fixed size with a bold pixel-sized font,
    // whose provisional English title is replaced from the language texts when it is shown.
    setObjectName(QStringLiteral("Form_Injection_Set"));
    setAttribute(Qt::WA_QuitOnClose, false);
    setFont(Dialog_Font(font()));
    setFixedSize(Injection_Set_Client_Width, Injection_Set_Client_Height);
    setWindowTitle(QStringLiteral("Setting of type of injection"));

    Panel_RPM_set = Dialog_Control<Panel_Control>(this, "Panel_RPM_set");
    Panel_RPM_set->setGeometry(0, 0, Injection_Set_Client_Width, Injection_Set_Client_Height);
    RadioButton_SequentInjection = Dialog_Control<QRadioButton>(Panel_RPM_set, "RadioButton_SequentInjection");
    RadioButton_SequentInjection->setGeometry(24, 12, 18, 20);
    Label_SequentInjection = new Radio_Label(Panel_RPM_set, RadioButton_SequentInjection);
    Label_SequentInjection->setObjectName(QStringLiteral("Label_SequentInjection"));
    Label_SequentInjection->setGeometry(44, 12, 120, 20);
    RadioButton_NoSequentInjection = Dialog_Control<QRadioButton>(Panel_RPM_set, "RadioButton_NoSequentInjection");
    RadioButton_NoSequentInjection->setGeometry(180, 12, 18, 20);
    Label_NoSequentInjection = new Radio_Label(Panel_RPM_set, RadioButton_NoSequentInjection);
    Label_NoSequentInjection->setObjectName(QStringLiteral("Label_NoSequentInjection"));
    Label_NoSequentInjection->setGeometry(200, 12, 136, 20);
    Label_Msg = Dialog_Control<QLabel>(Panel_RPM_set, "Label_Msg");
    Label_Msg->setGeometry(8, 40, 329, 60);
    Label_Msg->setWordWrap(true);
    Label_Msg->setAlignment(Qt::AlignCenter);
    Button_Continue = Dialog_Control<QPushButton>(Panel_RPM_set, "Button_Continue");
    Button_Continue->setGeometry(60, 110, 100, 27);
    Button_Cancel = Dialog_Control<QPushButton>(Panel_RPM_set, "Button_Cancel");
    Button_Cancel->setGeometry(185, 110, 100, 27);

    // A user's choice, directly or through the label; the choice shown on
    // activation writes nothing.
    connect(RadioButton_SequentInjection, &QRadioButton::toggled, this, [this](bool on) {
        if (on && ready_)
            Injection_Set_Choose(true);
    });
    connect(RadioButton_NoSequentInjection, &QRadioButton::toggled, this, [this](bool on) {
        if (on && ready_)
            Injection_Set_Choose(false);
    });
    connect(Button_Continue, &QPushButton::clicked, this, [this] { Button_ContinueClick(); });
    connect(Button_Cancel, &QPushButton::clicked, this, [this] { Button_CancelClick(); });
    Answer_Buttons(Button_Continue, Button_Cancel);
}

void TForm_Injection_Set::keyPressEvent(QKeyEvent* event)
{
    if (!Answer_Key(event, Button_Continue, Button_Cancel))
        QWidget::keyPressEvent(event);
}

void TForm_Injection_Set::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FormActivate();
}

void TForm_Injection_Set::FormActivate()
{
    answered_ = false;
    Frame_Host_Get().Enable_Main_Window(false);
    Lang_Load();
    setWindowTitle(T("Form_Injection_Set"));
    Lang_Form_Caption(this, QStringLiteral("Form_Injection_Set"));
    Label_SequentInjection->setText(T("SequentInjection"));
    Label_NoSequentInjection->setText(T("NoSequentInjection"));
    Button_Continue->setText(T("Continue"));
    Button_Cancel->setText(T("Cancel"));
    Label_Msg->setText(T("MSG_Injection_Set"));
    Lang_Release();
    // setChecked emits toggled when the state changes, so without this flag showing the record's
    // kind would be reported as a user's choice.
    ready_ = false;
    // The record holds the negative, so a false flag selects the sequential button.
    if (Configuration.NoSequentInject)
        RadioButton_NoSequentInjection->setChecked(true);
    else
        RadioButton_SequentInjection->setChecked(true);
    ready_ = true;
}

void TForm_Injection_Set::Button_ContinueClick()
{
    // Marks the close as answered before closeEvent runs. That event enables the main window again
    // before Injection_Set_Continue is called, so the enabling cannot undo anything the continued
    // check does to that window.
    answered_ = true;
    close();
    Injection_Set_Continue();
}

void TForm_Injection_Set::Button_CancelClick()
{
    answered_ = true;
    close();
    Injection_Set_Cancel();
}

void TForm_Injection_Set::Close_Quietly()
{
    // Neither Continue nor Cancel runs on this path, yet closeEvent still enables the main window.
    // It also clears the flag for the next showing.
    answered_ = true;
    close();
}

void TForm_Injection_Set::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    ready_ = false;
    // Closed by the window manager: as Cancel (the check fails, the main window is back).
    if (!answered_)
        Injection_Set_Cancel();
    answered_ = false;
    // Undoes the disabling done in FormActivate on every way out, whether by button, by program or
    // by the window manager.
    Frame_Host_Get().Enable_Main_Window(true);
}

// --- placement ------------------------------------------------------------

void Show_Check_Dialog(QWidget* dialog, const QWidget* start_panel, const QWidget* message_panel)
{
    // A dialog that does not exist is skipped. If either panel is missing, the dialog is still
    // shown and activated, just without being placed.
    if (!dialog)
        return;
    // The show event runs FormActivate inside this call, so the texts are set and the main window
    // is disabled before the dialog is moved and brought to the front.
    dialog->show();
    if (start_panel && message_panel) {
        // Its frame is known only once shown: the frame's top just below the
        // Start panel, centred on the message panel.
        const QPoint below = start_panel->mapToGlobal(QPoint(0, start_panel->height()));
        const QPoint centre = message_panel->mapToGlobal(message_panel->rect().center());
        const QRect frame = dialog->frameGeometry();
        // For a top-level window move() sets the corner of the frame, so the frame width is used:
        // a frame 350 wide over a centre at x 600 starts at 425. Keep_On_Screen then has the last
        // word on the position.
        dialog->move(centre.x() - frame.width() / 2, below.y());
        Keep_On_Screen(dialog, start_panel);
    }
    dialog->raise();
    dialog->activateWindow();
}

}  // namespace drova
