#include "config/views/gen_cylinders.h"

#include <QLabel>
#include <QProgressBar>
#include <algorithm>

#include "record/calibration_curve.h"
#include "config/configuration_cylinders.h"
#include "record/configuration_record.h"
#include "frame/frame_host.h"
#include "frame/views/image_control.h"
#include "frame/language.h"
#include "frame/views/pages/gen_page.h"
#include "frame/views/text_apply.h"
#include "link/live_data.h"
#include "platform/state_reset.h"
#include "platform/views/vcl_controls.h"


namespace {

std::vector<GEN_Cylinder_Row> rows;

constexpr int Row_Left = 8;
constexpr int Gauge_Gap = 8;
constexpr int Digit_Cells = 4;
constexpr int Digit_Decimals = 2;

int Petrol_Gauge_Max()
{
    const int range = CLB_Petrol_Range;
    // A gauge over an empty range would divide by zero.
    return range > 0 ? range : GEN_Petrol_Gauge_Default;
}

void Set_Gauge_Colour(QProgressBar* gauge, const QColor& colour)
{
    if (!gauge || gauge->palette().color(QPalette::Highlight) == colour)
        return;
    QPalette p = gauge->palette();
    p.setColor(QPalette::Highlight, colour);
    gauge->setPalette(p);
}

QProgressBar* New_Gauge(QWidget* panel, int maximum, const QColor& colour)
{
    auto* gauge = new QProgressBar(panel);
    gauge->setTextVisible(false);
    gauge->setRange(0, maximum);
    gauge->setValue(0);
    QPalette p = gauge->palette();
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Window, Qt::white);
    p.setColor(QPalette::Highlight, colour);
    gauge->setPalette(p);
    return gauge;
}

// A value outside a gauge's range shows at the nearest end, never as an empty gauge.
void Set_Gauge(QProgressBar* gauge, int value)
{
    if (gauge)
        gauge->setValue(std::clamp(value, gauge->minimum(), gauge->maximum()));
}

void Place_Digits(Image_Control* image, ZelmarGAS_Class& digits, const QRect& where, int pen_width)
{
    image->setGeometry(where);
    digits = ZelmarGAS_Class{};
    digits.Set_Layout(Digit_Clear_Legible(image, pen_width, Qt::black, Qt::white, Digit_Cells, Digit_Decimals));
}

// The gauge right of the digits, up to Gauge_Gap before the panel's right edge.
QRect Gauge_Rect(const QWidget* panel, const QRect& digits)
{
    const int left = digits.right() + 1 + Gauge_Gap;
    return QRect(left, digits.top(), std::max(0, panel->width() - Gauge_Gap - left), digits.height());
}

GEN_Cylinder_Row Create_Row(Gen_View& v, int number, const QString& preheating_text)
{
    const QString n = QString::number(number);
    GEN_Cylinder_Row row;
    QWidget* gas = v.Panel_GEN_Gas_Injectors;
    QWidget* petrol = v.Panel_GEN_Petrol_Injectors;
    if (gas) {
        row.Gas_Image = new Image_Control(gas);
        row.Gas_Image->setObjectName(QStringLiteral("Image_GEN_Gas_") + n);
        row.Gas_Gauge = New_Gauge(gas, GEN_Gas_Gauge_Max, GEN_Gas_Gauge_Colour);
        row.Gas_Gauge->setObjectName(QStringLiteral("Gauge_GEN_Gas_") + n);
        // Over the gauge, hidden until the ECU preheats the injectors.
        auto* label = new QLabel(preheating_text, gas);
        label->setObjectName(QStringLiteral("Label_GEN_Preheating_") + n);
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        label->setAutoFillBackground(false);
        Lang_Set_Font_Label(label);
        label->hide();
        row.Preheating_Label = label;
    }
    if (petrol) {
        row.Petrol_Image = new Image_Control(petrol);
        row.Petrol_Image->setObjectName(QStringLiteral("Image_GEN_Petrol_") + n);
        row.Petrol_Gauge = New_Gauge(petrol, Petrol_Gauge_Max(), GEN_Petrol_Gauge_Colour);
        row.Petrol_Gauge->setObjectName(QStringLiteral("Gauge_GEN_Petrol_") + n);
    }
    return row;
}

// A grid unit this wide keeps the digits readable; narrower, a glyph is a
// smudge of its own pen.
constexpr int Legible_Unit = 3;
// The height over the width of a well-shaped glyph.
constexpr double Shapely_Aspect = 1.6;

void Place_Row(Gen_View& v, GEN_Cylinder_Row& row, int top, int width, int height, int pen_width)
{
    // The digits take the width that gives their glyphs a digit's shape at
    // the row's height, up to half the panel; the gauge has the
    // rest. The pen is thinned where the strokes would close their gaps.
    const QWidget* panel = v.Panel_GEN_Petrol_Injectors ? v.Panel_GEN_Petrol_Injectors : v.Panel_GEN_Gas_Injectors;
    const int room = panel ? panel->width() / 2 : width;
    const int vertical_unit = std::max(1, (height - 3 * std::max(pen_width, 1)) / 6);
    const int shapely_unit = std::max(Legible_Unit, static_cast<int>(6.0 * vertical_unit / (4.0 * Shapely_Aspect)));
    width = std::max(width, std::min(room, Digit_Width_For_Unit(shapely_unit, 1, Digit_Cells, Digit_Decimals)));
    const QRect digits(Row_Left, top, width, height);
    if (row.Gas_Image) {
        Place_Digits(row.Gas_Image, row.Gas_Digits, digits, pen_width);
        const QRect gauge = Gauge_Rect(v.Panel_GEN_Gas_Injectors, digits);
        row.Gas_Gauge->setGeometry(gauge);
        row.Preheating_Label->setGeometry(gauge);
        row.Preheating_Label->raise();
        row.Gas_Image->show();
        row.Gas_Gauge->show();
    }
    if (row.Petrol_Image) {
        Place_Digits(row.Petrol_Image, row.Petrol_Digits, digits, pen_width);
        row.Petrol_Gauge->setGeometry(Gauge_Rect(v.Panel_GEN_Petrol_Injectors, digits));
        row.Petrol_Image->show();
        row.Petrol_Gauge->show();
    }
}

template <class Widget>
void Delete(QPointer<Widget>& w)
{
    delete w.data();
    w = nullptr;
}

}  // namespace

void GEN_Cylinders_Free()
{
    for (GEN_Cylinder_Row& row : rows) {
        Delete(row.Gas_Image);
        Delete(row.Petrol_Image);
        Delete(row.Gas_Gauge);
        Delete(row.Petrol_Gauge);
        Delete(row.Preheating_Label);
    }
    rows.clear();
}

void GEN_Cylinders_Build()
{
    GEN_Cylinders_Free();
    if (!View_GEN)
        return;
    Gen_View& v = *View_GEN;
    if (v.Panel_GEN_Gas_Injectors)
        v.Panel_GEN_Gas_Injectors->Set_Colour(GEN_Gas_Panel_Colour);
    if (v.Panel_GEN_Petrol_Injectors)
        v.Panel_GEN_Petrol_Injectors->Set_Colour(GEN_Petrol_Panel_Colour);
    // The rows are laid out on the petrol panel; the gas panel is its twin.
    const QWidget* measure = v.Panel_GEN_Petrol_Injectors ? v.Panel_GEN_Petrol_Injectors
                                                          : v.Panel_GEN_Gas_Injectors;
    if (!measure)
        return;
    const int maximised = Frame_Host_Get().Maximised_Height();
    const Cylinder_Rows_Layout layout =
        GEN_Cylinders_Layout(Configuration.Inject_Num, measure->width(), measure->height(), maximised);

    const QString preheating = Lang_Text(QStringLiteral("Label_GEN_Preheating"));
    rows.reserve(size_t(layout.Count));
    for (int r = 0; r < layout.Count; ++r) {
        rows.push_back(Create_Row(v, r + 1, preheating));
        Place_Row(v, rows.back(), layout.First_Top + layout.Row_Step * r, layout.Digit_Width, layout.Row_Height,
                  layout.Pen_Width);
    }
}

void GEN_Cylinders_Follow_Count()
{
    // Compared as built: a damaged count is built as the nearest valid one.
    const int wanted = std::clamp(Configuration.Inject_Num, Inject_Num_Min, Inject_Num_Max);
    if (wanted != GEN_Cylinders_Count())
        GEN_Cylinders_Build();
}

int GEN_Cylinders_Count()
{
    return int(rows.size());
}

const std::vector<GEN_Cylinder_Row>& GEN_Cylinder_Rows()
{
    return rows;
}

void GEN_Cylinders_Show(bool preheating)
{
    const size_t count = std::min(rows.size(), Gas_Time.size());
    for (size_t k = 0; k < count; ++k) {
        GEN_Cylinder_Row& row = rows[k];
        Set_Gauge_Colour(row.Gas_Gauge, preheating ? GEN_Gas_Preheating_Colour : GEN_Gas_Gauge_Colour);
        if (row.Preheating_Label)
            row.Preheating_Label->setVisible(preheating);
        // Tens of µs: the two decimals read as milliseconds.
        if (row.Gas_Image)
            Digit_Show(row.Gas_Image, row.Gas_Digits, QString::number(Gas_Time_Smooth[k] / 10));
        Set_Gauge(row.Gas_Gauge, Gas_Time[k]);
        if (row.Petrol_Image)
            Digit_Show(row.Petrol_Image, row.Petrol_Digits, QString::number(Petrol_Time_Smooth[k] / 10));
        Set_Gauge(row.Petrol_Gauge, Petrol_Time[k]);
    }
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("config/views/gen_cylinders", Binding,
    rows);
