#include "frame/views/text_apply.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QVariant>

#include <algorithm>
#include <cmath>

#include "frame/language.h"
#include "frame/program_profile.h"
#include "frame/settings.h"
#include "frame/work_paths.h"
#include "frame/views/port_cell.h"
#include "platform/views/vcl_controls.h"

namespace {

const QString English = QStringLiteral("English");
constexpr char Charset_Property[] = "Font_Charset";
// How much a caption's font was shrunk to fit its control (absent: not at all).
constexpr char Caption_Fit_Property[] = "Caption_Fit";
// A push button's caption leaves room for its frame.
constexpr int Button_Caption_Frame = 8;
// A caption is never shrunk below this share of its font.
constexpr double Smallest_Caption_Fit = 0.75;


void Set_Font(QWidget* control)
{
    if (!control || !Settings)
        return;
    QFont font = control->font();
    font.setFamily(Settings->Font_Name);
    control->setFont(font);
    control->setProperty(Charset_Property, Settings->Font_Charset);
}

// The caption of a label, button, check box or radio button and the width it
// has; false for other controls and for captions that wrap.
bool Caption_Room(QWidget* control, QString& text, int& room)
{
    room = control->contentsRect().width();
    if (auto* label = qobject_cast<QLabel*>(control)) {
        if (label->wordWrap())
            return false;
        text = label->text();
        room -= 2 * label->margin();
    } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        text = button->text();
        const bool check = qobject_cast<QCheckBox*>(control) != nullptr;
        if (check || qobject_cast<QRadioButton*>(control)) {
            // The text starts right of the indicator.
            QStyleOptionButton option;
            option.initFrom(button);
            option.text = text;
            room = control->style()
                       ->subElementRect(check ? QStyle::SE_CheckBoxContents : QStyle::SE_RadioButtonContents,
                                        &option, control)
                       .width();
        } else {
            room -= Button_Caption_Frame;
        }
    } else {
        return false;
    }
    text.remove(QLatin1Char('&'));  // a mnemonic marker takes no room
    return !text.isEmpty() && room > 0;
}

// A font's size in its own unit (points or pixels) and the way back.
double Font_Size(const QFont& font)
{
    return font.pointSizeF() > 0 ? font.pointSizeF() : font.pixelSize();
}

void Set_Font_Size(QFont& font, double size)
{
    if (font.pointSizeF() > 0)
        font.setPointSizeF(size);
    else
        font.setPixelSize(std::max(1, int(std::lround(size))));
}

}  // namespace

void Fit_Caption_Font(QWidget* control)
{
    QString text;
    int room = 0;
    // The port cell keeps its font and shortens the port name instead.
    if (auto* panel = qobject_cast<Panel_Control*>(control); panel && Is_Port_Cell(panel))
        return;
    if (!control || !Caption_Room(control, text, room))
        return;
    QFont font = control->font();
    // The earlier fit is undone first, so a shorter text gets its whole font back.
    const double earlier = control->property(Caption_Fit_Property).toDouble();
    if (earlier > 0 && Font_Size(font) > 0)
        Set_Font_Size(font, Font_Size(font) / earlier);
    const double full = Font_Size(font);
    double fit = 1.0;
    if (full > 0) {
        while (QFontMetrics(font).horizontalAdvance(text) > room && fit - 0.02 >= Smallest_Caption_Fit) {
            fit -= 0.02;
            Set_Font_Size(font, full * fit);
        }
    }
    if (fit == 1.0 && earlier <= 0)
        return;
    control->setFont(font);
    // The share the font really has (pixel sizes are whole), to undo it later.
    control->setProperty(Caption_Fit_Property, full > 0 ? Font_Size(font) / full : 1.0);
}

bool Caption_Was_Fitted(const QWidget* control)
{
    return control && control->property(Caption_Fit_Property).isValid();
}

void Fit_Captions(QWidget* root)
{
    if (!root)
        return;
    for (QWidget* control : root->findChildren<QWidget*>())
        Fit_Caption_Font(control);
}

void Lang_Form_Caption(QWidget* window, const QString& caption_key)
{
    if (!window || !Settings || !Settings->English_Menu)
        return;
    Saved_Language = Settings->Language;
    Settings->Language = English;
    window->setWindowTitle(Lang_Text(caption_key));
    Settings->Language = Saved_Language;
}

void Lang_Set_Font_Form(QWidget* window)
{
    Set_Font(window);
}

void Lang_Set_Font_Panel(Panel_Control* panel)
{
    Set_Font(panel);
}

void Lang_Set_Font_Label(QLabel* label)
{
    Set_Font(label);
}

void Lang_Set_Font_GroupBox(QGroupBox* group)
{
    Set_Font(group);
}

void Lang_Set_Font_Edit(QLineEdit* edit)
{
    Set_Font(edit);
}

void Lang_Set_Font_SpeedButton(QAbstractButton* button)
{
    Set_Font(button);
}

void Lang_Set_Font_ListView(QAbstractItemView* list)
{
    Set_Font(list);
}

void Lang_Set_Font_Memo(QPlainTextEdit* memo)
{
    Set_Font(memo);
}

int Control_Font_Charset(const QWidget* control)
{
    if (!control)
        return -1;
    const QVariant charset = control->property(Charset_Property);
    return charset.isValid() ? charset.toInt() : -1;
}

void Use_Design_Font()
{
    QFont font = QApplication::font();
    if (font.pixelSize() == Design_Font_Pixels)
        return;
    font.setPixelSize(Design_Font_Pixels);
    QApplication::setFont(font);
}

QString Main_Window_Caption()
{
    const auto text = [](const char* key) {
        return Lang_Text_Menu(QLatin1String(key));
    };
    return Exe_Name + QStringLiteral("  ") + text("Version") + QLatin1Char(' ') + Current_Profile().Version_Text
         + QStringLiteral("  ") + text("Date") + QLatin1Char(' ') + QLatin1String(Program_Date_Text);
}
