/*
 * Draws the calibration chart into the page's image control and turns mouse input on that image
 * into edits of the curve. An event filter passes presses, moves and releases to the three
 * handlers, which convert the position to bitmap pixels and drive CLB_Mouse_Move; the chart logic
 * answers through the Chart_Page view. One static binding holds the view, the filter, the timer
 * and a copy of the curve taken at the press. Bind_Calibration_Chart must run before the chart can
 * show anything, and again with null before the page's controls go.
 */
#include "config/views/calibration_chart_page.h"

#include <QCheckBox>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QRadioButton>
#include <QToolTip>
#include <array>
#include <memory>

#include "record/calibration_curve.h"
#include "config/calibration_draw.h"
#include "config/calibration_editing.h"
#include "config/calibration_geometry.h"
#include "config/views/calibration_handlers.h"
#include "frame/frame_state.h"
#include "frame/program_profile.h"
#include "frame/settings.h"
#include "frame/views/image_control.h"
#include "frame/views/pages/clb_page.h"
#include "frame/view_steps.h"
#include "link/link_state.h"
#include "link/param_neighbours.h"
#include "platform/vcl_timer.h"
#include "platform/views/vcl_controls.h"

namespace {

const QColor Lime(0x00, 0xFF, 0x00);
const QColor Yellow(0xFF, 0xFF, 0x00);

// Microseconds to milliseconds with two decimals and the locale's decimal sign: 2500 becomes
// "2.50", or "2,50" where a comma is used.
QString Ms_Two_Decimals(std::int32_t us)
{
    return QLocale().toString(us / 1000.0, 'f', 2);
}

// Keeps a reference to the Clb_View, not a copy, so the page must outlive this object; unbinding
// destroys it.
class Chart_Page final : public Calibration_Chart_View {
public:
    Chart_Page(Clb_View& v, std::function<bool()> page_shown) : v_(v), page_shown_(std::move(page_shown)) {}

    void Show_Chart(const QImage& part, QPoint at) override
    {
        Image_Control* image = v_.Image_CLB;
        if (!image)
            return;
        QImage& bits = image->Picture();
        const QSize size(CLB_Image_Width, CLB_Image_Height);
        // Only a wrong size, as on first use, gives a fresh white bitmap. Otherwise the old
        // picture stays and just the area under part is overwritten, so a small part can be
        // redrawn alone.
        if (bits.size() != size) {
            bits = QImage(size, QImage::Format_RGB32);
            bits.fill(Qt::white);
        }
        {
            // The inner block ends the painter before Picture_Changed is called, so the drawing is
            // finished when the control is told about it.
            QPainter painter(&bits);
            painter.drawImage(at, part);
        }
        image->Picture_Changed();
    }

    void Show_Cursor_Position(const QString& x, const QString& y) override
    {
        Set_Text(v_.Edit_x_pos, x);
        Set_Text(v_.Edit_y_pos, y);
    }

    // Takes both times in microseconds. Green for gas and yellow for petrol are the colours
    // Image_CLBMouseMove gives the y and x boxes on the curve.
    void Show_Point(int index, std::int32_t petrol, std::int32_t gas) override
    {
        Set_Text(v_.Label_CLB_Point_Num, QString::number(index));
        Set_Palette_Colour(v_.Label_CLB_Point_Num, QPalette::WindowText, Qt::blue);
        Set_Text(v_.Edit_CLB_Gas, Ms_Two_Decimals(gas));
        Set_Palette_Colour(v_.Edit_CLB_Gas, QPalette::Base, Lime);
        Set_Text(v_.Edit_CLB_Petrol, Ms_Two_Decimals(petrol));
        Set_Palette_Colour(v_.Edit_CLB_Petrol, QPalette::Base, Yellow);
    }

    // Takes back only the colours; the number and times of the last point stay readable.
    // Show_Point_Cleared removes the texts as well.
    void Show_No_Point() override
    {
        Set_Palette_Colour(v_.Label_CLB_Point_Num, QPalette::WindowText, Qt::black);
        Set_Palette_Colour(v_.Edit_CLB_Gas, QPalette::Base, Qt::white);
        Set_Palette_Colour(v_.Edit_CLB_Petrol, QPalette::Base, Qt::white);
    }

    void Show_Point_Cleared() override
    {
        Show_No_Point();
        Set_Text(v_.Label_CLB_Point_Num, QStringLiteral("0"));
        for (QLineEdit* edit : {v_.Edit_CLB_Gas, v_.Edit_CLB_Petrol, v_.Edit_x_pos, v_.Edit_y_pos})
            Set_Text(edit, QString());
    }

    void Set_Cursor(CLB_Cursor cursor) override
    {
        if (!v_.Image_CLB)
            return;
        switch (cursor) {
        case CLB_Cursor::Default: v_.Image_CLB->unsetCursor(); break;
        case CLB_Cursor::Size_Vertical: v_.Image_CLB->setCursor(Qt::SizeVerCursor); break;
        case CLB_Cursor::Split_Horizontal: v_.Image_CLB->setCursor(Qt::SplitHCursor); break;
        case CLB_Cursor::Size_All: v_.Image_CLB->setCursor(Qt::SizeAllCursor); break;
        }
    }

    void Show_Hint(const QString& hint) override
    {
        if (!v_.Image_CLB)
            return;
        v_.Image_CLB->setToolTip(hint);
        // Clearing the tool tip text does not close a tip already on screen, so it is hidden
        // explicitly.
        if (hint.isEmpty())
            QToolTip::hideText();
    }

    void Focus_Edit_X() override
    {
        if (v_.Edit_x_pos)
            v_.Edit_x_pos->setFocus();
    }

    void Focus_Sheet() override
    {
        if (v_.Image_CLB && v_.Image_CLB->parentWidget())
            v_.Image_CLB->parentWidget()->setFocus();
    }

    // An empty callback counts as page not shown.
    bool Page_Shown() override { return page_shown_ && page_shown_(); }

    // Read from the controls at each call, with no copy kept. A control the page lacks counts as
    // off.
    CLB_Page_State Page_State() override
    {
        CLB_Page_State s;
        s.Idle_Lock = v_.CheckBox_CLB_Idling && v_.CheckBox_CLB_Idling->isChecked();
        s.Map_View = v_.Button_CLB_Mapa && v_.Button_CLB_Mapa->Down();
        s.Trace_On = v_.Button_CLB_Trace && v_.Button_CLB_Trace->Down();
        s.Map_Petrol_On_Top = v_.RadioButton_MAP_TopLayer0 && v_.RadioButton_MAP_TopLayer0->isChecked();
        return s;
    }

    Clb_View& View() { return v_; }

private:
    Clb_View& v_;
    std::function<bool()> page_shown_;
};

// Image_CLB's mouse, handed to the handlers below.
class Chart_Mouse final : public QObject {
public:
    using QObject::QObject;

protected:
    // The event is only observed: the base filter returns false, so the image still handles it
    // itself. The casts rely on the event type tested in each case.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            Image_CLBMouseDown(static_cast<QMouseEvent*>(event)->button());
            break;
        case QEvent::MouseMove:
            Image_CLBMouseMove(static_cast<QMouseEvent*>(event)->position().toPoint());
            break;
        case QEvent::MouseButtonRelease:
            Image_CLBMouseUp(static_cast<QMouseEvent*>(event)->position().toPoint());
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }
};

struct Chart_Binding {
    std::unique_ptr<Chart_Page> Page;
    std::unique_ptr<Chart_Mouse> Mouse;  // owns the boxes' connections too
    // Not owned, and null when the page has no such timer; it then counts as not running.
    TTimer* Knik_Timer = nullptr;
    // The curve as the button went down: the release sends only a real change.
    std::array<std::int32_t, CLB_Points_Max> Petrol_At_Press{};
    std::array<std::int32_t, CLB_Points_Max> Gas_At_Press{};
};

Chart_Binding& Bound()
{
    static Chart_Binding binding;
    return binding;
}

bool Knik_Timer_Running()
{
    return Bound().Knik_Timer && Bound().Knik_Timer->Enabled();
}

// The image may be shown at another size than its bitmap, so the position is converted using the
// control's current size. Without a bound image it is returned unchanged.
QPoint Bitmap_Position(QPoint at)
{
    const Image_Control* image = Bound().Page ? Bound().Page->View().Image_CLB : nullptr;
    return image ? CLB_Bitmap_Of_Control(at, image->size()) : at;
}

}  // namespace

void Bind_Calibration_Chart(Clb_View* view, TTimer* knik_timer, std::function<bool()> page_shown)
{
    Chart_Binding& b = Bound();
    if (!view) {
        // Clears the registered view only if it is still this one, so a view set by someone else
        // in the meantime stays. This has to happen before Page is destroyed.
        if (b.Page && CLB_Chart_View() == b.Page.get())
            Set_Calibration_Chart_View(nullptr);
        b.Mouse.reset();
        b.Page.reset();
        b.Knik_Timer = nullptr;
        return;
    }
    b.Page = std::make_unique<Chart_Page>(*view, std::move(page_shown));
    b.Mouse = std::make_unique<Chart_Mouse>();
    b.Knik_Timer = knik_timer;
    Set_Calibration_Chart_View(b.Page.get());
    if (Image_Control* image = view->Image_CLB) {
        // The bitmap's geometry is fixed from the control's size at this moment. A later resize
        // only stretches the picture, and Bitmap_Position accounts for the difference.
        CLB_Set_Geometry(image->width(), image->height());
        image->Stretch_Picture = true;
        // Without tracking, a widget gets moves only while a button is held, and the boxes could
        // not change colour as the mouse passes over the curve.
        image->setMouseTracking(true);
        image->installEventFilter(b.Mouse.get());
    }
    CLB_Selected_Point = -1;
}

void Image_CLBMouseDown(Qt::MouseButton button)
{
    CLB_Key_Selected = false;
    if (button == Qt::LeftButton)
        CLB_Left_Down = true;
    if (button == Qt::RightButton) {
        CLB_Right_Down = true;
        CLB_Knik_Armed = true;
    }
    Chart_Binding& b = Bound();
    // A short press pins or unpins the break point; moves wait for it.
    if (CLB_Knik_Armed && b.Knik_Timer)
        b.Knik_Timer->Set_Enabled(true);
    // Three copies of the curve at the press: one gas copy for the chart logic, and the petrol and
    // gas pair that Image_CLBMouseUp compares with.
    CLB_Gas_Point_Grab = CLB_Gas_Point;
    b.Petrol_At_Press = CLB_Petrol_Point;
    b.Gas_At_Press = CLB_Gas_Point;
}

void Image_CLBMouseMove(QPoint at)
{
    const QPoint bitmap = Bitmap_Position(at);
    // The curve is left alone while a point is selected by key or the break point timer runs; the
    // colouring below still follows the mouse.
    if (!CLB_Key_Selected && !Knik_Timer_Running())
        CLB_Mouse_Move(bitmap.x(), bitmap.y());
    if (!Bound().Page)
        return;
    Clb_View& v = Bound().Page->View();
    if (!v.Image_CLB)
        return;
    const QImage& bits = v.Image_CLB->Picture();
    // The mask drops the alpha byte so that the pixel compares with plain RGB values. A position
    // outside the bitmap counts as white, hence not on the curve.
    const unsigned rgb = bits.valid(bitmap) ? bits.pixel(bitmap) & 0xFFFFFFu : 0xFFFFFFu;
    const bool on_curve = rgb == CLB_Curve_Rgb || rgb == CLB_Point_Dot_Rgb;
    Set_Palette_Colour(v.Edit_y_pos, QPalette::Base, on_curve ? Lime : QColor(Qt::white));
    Set_Palette_Colour(v.Edit_x_pos, QPalette::Base, on_curve ? Yellow : QColor(Qt::white));
}

void Image_CLBMouseUp(QPoint at)
{
    // The timer still running means a short press. The final move below is not held back by the
    // timer, and this makes it see the right button as down.
    if (Knik_Timer_Running())
        CLB_Right_Down = true;
    const QPoint bitmap = Bitmap_Position(at);
    // Runs while the button flags are still set, so the release position belongs to the drag;
    // clearing them first would turn it into a plain hover.
    CLB_Mouse_Move(bitmap.x(), bitmap.y());
    CLB_Left_Down = false;
    CLB_Right_Down = false;
    CLB_Selected_Point = -1;
    const Chart_Binding& b = Bound();
    // A click that moved nothing sends nothing.
    const bool changed = CLB_Petrol_Point != b.Petrol_At_Press || CLB_Gas_Point != b.Gas_At_Press;
    if (changed && Current_Profile().Chart_Release_Sends_Curve && Controls_Ready && Settings && Settings->Transmit_Now
        && ECU_Connected)
        Button_CLB_TransmittClick();
}
