/*
 * Defines the digit displays from one macro table and prepares them and the coloured labels around
 * them on the main window. Digit_Create_All colours the labels, resets each display, lays it out
 * on its image and records the image's height. Digit_Rescale_All relies on those heights: after
 * the controls change size, it scales each pen, rebuilds the picture and redraws the last text.
 * Controls are found by object name under the given window, so names in the tables must match
 * those of the widgets.
 */
#include "frame/views/main_digit_displays.h"

#include <algorithm>
#include <map>

#include <QApplication>
#include <QPalette>
#include <QWidget>

// Each table row becomes one global display object here and one list entry in Digit_Display_List,
// so a row added to the table appears in both.
#define ZELMAR_DEFINE_DIGIT(display, image, pen_width, pen, decimals, cells, background) ZelmarGAS_Class display;
ZELMAR_DIGIT_DISPLAYS(ZELMAR_DEFINE_DIGIT)
#undef ZELMAR_DEFINE_DIGIT

QColor Digit_Face_Colour()
{
    // The Active group is named explicitly, so the colour does not depend on which window has the
    // focus.
    return QApplication::palette().color(QPalette::Active, QPalette::Button);
}

QColor Digit_Inactive_Caption_Colour()
{
    return QColor(191, 205, 219);
}

// Built anew on each call, so the face colour follows the current palette. The entries point at
// the global displays, and changes made through Object therefore outlast the list.
std::vector<Digit_Display_Entry> Digit_Display_List()
{
    // The table rows expand inside this function, so their colour arguments can refer to these two
    // locals by name.
    const QColor Face = Digit_Face_Colour();
    const QColor Inactive_Caption = Digit_Inactive_Caption_Colour();
    return {
#define ZELMAR_DIGIT_ENTRY(display, image, pen_width, pen, decimals, cells, background) \
    {QStringLiteral(#display), QStringLiteral(#image), &display, pen_width, pen, decimals, cells, background},
        ZELMAR_DIGIT_DISPLAYS(ZELMAR_DIGIT_ENTRY)
#undef ZELMAR_DIGIT_ENTRY
    };
}

std::vector<Digit_Label_Colour> Digit_General_Label_Colours()
{
    const QColor face = Digit_Face_Colour();
    return {
        {QStringLiteral("Label_GEN_RPM"), QColor(0, 0, 255), face},
        {QStringLiteral("Label_GEN_Temp"), QColor(128, 0, 0), face},
        {QStringLiteral("Label_GEN_TempVap"), QColor(128, 0, 0), face},
        {QStringLiteral("Label_GEN_TempGas"), QColor(128, 0, 0), face},
        {QStringLiteral("Label_GEN_TempInside"), QColor(128, 0, 0), face},
        {QStringLiteral("Label_GEN_Pressure"), QColor(0, 128, 128), face},
        {QStringLiteral("Label_GEN_Power"), QColor(0, 0, 128), face},
        {QStringLiteral("Label_GEN_Liambda"), QColor(128, 0, 128), face},
        {QStringLiteral("Label_GEN_PETROL"), QColor(128, 128, 0), face},
        {QStringLiteral("Label_GEN_GAS"), QColor(0, 128, 0), face},
    };
}

std::vector<Digit_Label_Colour> Digit_Later_Label_Colours()
{
    const QColor face = Digit_Face_Colour();
    const QColor keep;  // the Oscilloscope page's channel controls keep their background
    std::vector<Digit_Label_Colour> list;
    // Adds one entry per name, all with the same text colour and with the invalid background that
    // Apply_Label_Colours leaves alone.
    auto channel = [&](QColor text, std::initializer_list<const char*> names) {
        for (const char* name : names)
            list.push_back({QString::fromLatin1(name), text, keep});
    };
    // Oscilloscope channels: the label, edit and group box of each.
    channel(QColor(0, 0, 255), {"GroupBox_OSC_RPM", "Label_OSC_Scale_RPM", "Edit_OSC_Scale_RPM", "Label_OSC_RPM",
                                "Edit_OSC_RPM"});
    channel(QColor(91, 126, 56), {"GroupBox_OSC_Injection", "Label_OSC_Scale_mls", "Edit_OSC_Scale_mls"});
    channel(QColor(0, 128, 0), {"Label_OSC_Gas", "Edit_OSC_Gas"});
    channel(QColor(128, 128, 0), {"Label_OSC_Petrol", "Edit_OSC_Petrol"});
    channel(QColor(128, 0, 0), {"GroupBox_OSC_Temperature", "Label_OSC_Scale_Degree", "Edit_OSC_Scale_Degree"});
    channel(QColor(166, 54, 0), {"Label_OSC_TempVap", "Edit_OSC_TempVap"});
    channel(QColor(255, 128, 0), {"Label_OSC_TempGas", "Edit_OSC_TempGas"});
    channel(QColor(0, 128, 128), {"GroupBox_OSC_Pressure", "Label_OSC_Scale_Bar", "Edit_OSC_Scale_Bar"});
    channel(QColor(0, 89, 58), {"Label_OSC_Differential", "Edit_OSC_Differential"});
    channel(QColor(0, 89, 128), {"Label_OSC_Collector", "Edit_OSC_Collector"});
    channel(QColor(128, 0, 128), {"GroupBox_OSC_Voltage", "Label_OSC_Liambda", "Edit_OSC_Liambda"});

    const QColor blue(0, 0, 255);
    list.insert(list.end(), {
        {QStringLiteral("Panel_ACB_RPM"), blue, QColor(41, 214, 192)},
        {QStringLiteral("Label_ACB_RPM"), blue, QColor(41, 214, 192)},
        {QStringLiteral("Panel_ACB_Liambda"), QColor(128, 0, 128), QColor(0, 255, 255)},
        {QStringLiteral("Label_ACB_Liambda"), QColor(128, 0, 128), QColor(0, 255, 255)},
        {QStringLiteral("Label_ACB_Petrol_Petrol"), QColor(128, 128, 0), face},
        {QStringLiteral("Label_ACB_Test_Petrol"), QColor(128, 128, 0), face},
        {QStringLiteral("Label_ACB_Petrol_Gas"), QColor(137, 103, 1), face},
        {QStringLiteral("Label_ACB_Simple_Gas"), QColor(0, 128, 0), face},
        {QStringLiteral("Label_ACB_Test_Gas"), QColor(0, 128, 0), face},
        {QStringLiteral("Label_ACB_Prompt"), blue, face},
        {QStringLiteral("Label_ACB_Test_Inject_Factor"), QColor(226, 29, 191), face},
    });
    return list;
}

namespace {

// Searches all descendants of root and skips names that are not found. When a control is coloured
// twice, the later entry wins.
void Apply_Label_Colours(QWidget* root, const std::vector<Digit_Label_Colour>& colours)
{
    if (!root)
        return;
    for (const Digit_Label_Colour& entry : colours) {
        QWidget* control = root->findChild<QWidget*>(entry.Control);
        if (!control)
            continue;
        // Starting from the control's own palette keeps the roles that are not set here.
        QPalette palette = control->palette();
        // Labels draw their text with WindowText, edits with Text and buttons with ButtonText;
        // setting all three lets one entry serve any of these kinds.
        palette.setColor(QPalette::WindowText, entry.Text);
        palette.setColor(QPalette::Text, entry.Text);
        palette.setColor(QPalette::ButtonText, entry.Text);
        // A default QColor is invalid and means no change of background. A valid one also needs
        // auto-fill, because a plain label does not paint its Window colour otherwise.
        if (entry.Background.isValid()) {
            palette.setColor(QPalette::Window, entry.Background);
            control->setAutoFillBackground(true);
        }
        control->setPalette(palette);
    }
}

// The image heights the pen widths of the table were chosen for.
std::map<QString, int> Design_Heights;

// The display is replaced by a fresh object before its layout is set, so nothing from an earlier
// creation survives. This also happens when the image is missing, but then no design height is
// recorded.
void Create_Display(QWidget* root, const Digit_Display_Entry& entry)
{
    Image_Control* image = root ? root->findChild<Image_Control*>(entry.Image) : nullptr;
    *entry.Object = ZelmarGAS_Class{};
    entry.Object->Set_Layout(Digit_Clear_Legible(image, entry.Pen_Width, entry.Pen_Colour, entry.Background,
                                                 entry.Digit_Cells, entry.Decimals));
    // Taken while the image still has the size its pen width was chosen for, so creation has to
    // come before any rescaling. Creating again overwrites the height with the current one.
    if (image)
        Design_Heights[entry.Image] = image->height();
}

}  // namespace

void Digit_Create_All(QWidget* main_window)
{
    Apply_Label_Colours(main_window, Digit_General_Label_Colours());
    bool later_labels_done = false;
    for (const Digit_Display_Entry& entry : Digit_Display_List()) {
        // The later colours are applied once, just before the first display whose name starts with
        // "Digit_ACB_". They depend on the table holding such a row.
        if (!later_labels_done && entry.Display.startsWith(QLatin1String("Digit_ACB_"))) {
            Apply_Label_Colours(main_window, Digit_Later_Label_Colours());
            later_labels_done = true;
        }
        Create_Display(main_window, entry);
    }
}

void Digit_Rescale_All(QWidget* main_window)
{
    for (const Digit_Display_Entry& entry : Digit_Display_List()) {
        Image_Control* image = main_window ? main_window->findChild<Image_Control*>(entry.Image) : nullptr;
        // Picture() makes a missing picture at the control's present size, so an image not drawn
        // on yet compares equal and is skipped, as is one whose size has not changed.
        if (!image || image->Picture().size() == image->size())
            continue;
        const auto design = Design_Heights.find(entry.Image);
        // The pen grows with the image height, multiplied before the integer division: width 3
        // designed for height 40 becomes 3 * 60 / 40 = 4 at height 60. Width 1 at height 20 would
        // give 0 and is raised to 1. Without a recorded height the table's width is used as it
        // stands.
        const int pen = design != Design_Heights.end() && design->second > 0
                            ? std::max(1, entry.Pen_Width * image->height() / design->second)
                            : entry.Pen_Width;
        ZelmarGAS_Class& display = *entry.Object;
        // The old picture has to go before the layout is computed, so that the next Picture() call
        // creates one at the new size.
        image->Picture_Drop();
        display.Set_Layout(Digit_Clear_Legible(image, pen, entry.Pen_Colour, entry.Background, entry.Digit_Cells,
                                               entry.Decimals));
        // The text last drawn becomes the current text again, so the redraw shows the same value
        // at the new size.
        display.Text = display.Last_Drawn;
        Digit_Redraw(image, display, entry.Pen_Colour);
    }
}

// With 4 cells the text is "99999", one digit too many. A display whose Cells is still 0 is
// treated as having one cell and gets "99".
void Digit_Show_No_Value(Image_Control* image, ZelmarGAS_Class& display)
{
    // More digits than the display has cells: it shows its overflow mark.
    Digit_Show(image, display, QString(std::max(display.Cells, 1) + 1, u'9'));
}
