/*
 * Converts between chart pixels and the injection times or pressures they show. CLB_Set_Geometry
 * stores the sizes, and CLB_Set_Scale then derives the factors from them, so it has to run again
 * after a change of size or axis range. The conversion functions work from the sizes and ranges
 * directly and do not read those factors. Plot coordinates leave out the margins, while bitmap
 * coordinates include them.
 */
#include "config/calibration_geometry.h"

#include <algorithm>

#include "record/calibration_curve.h"
#include "link/calc_unit.h"
#include "platform/state_reset.h"

int CLB_Image_Width = 0;
int CLB_Image_Height = 0;
int CLB_Plot_Width = 0;
int CLB_Plot_Height = 0;
double CLB_X_Per_Petrol = 0;
double CLB_Petrol_Per_X = 0;
double CLB_Y_Per_Gas = 0;
double CLB_Gas_Per_Y = 0;
double CLB_Y_Per_Press = 0;

namespace {

// value × numerator / denominator truncated toward zero; 0 without a denominator.
std::int32_t Scaled(double value, double numerator, double denominator)
{
    // Multiplying before dividing keeps the fraction until the single truncation at the end.
    return denominator > 0 ? Float_To_Int(value * numerator / denominator) : 0;
}

}  // namespace

void CLB_Set_Geometry(int image_width, int image_height)
{
    CLB_Image_Width = std::max(image_width, 0);
    CLB_Image_Height = std::max(image_height, 0);
    // A margin comes off both sides: a width of 648 leaves 600, and one of 40 leaves 0 instead of
    // -8.
    CLB_Plot_Width = std::max(CLB_Image_Width - 2 * CLB_Margin_X, 0);
    CLB_Plot_Height = std::max(CLB_Image_Height - 2 * CLB_Margin_Y, 0);
}

void CLB_Set_Scale()
{
    const auto ratio = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    CLB_X_Per_Petrol = ratio(CLB_Plot_Width, CLB_Petrol_Range);
    CLB_Petrol_Per_X = ratio(CLB_Petrol_Range, CLB_Plot_Width);
    CLB_Y_Per_Gas = ratio(CLB_Plot_Height, CLB_Gas_Range);
    CLB_Gas_Per_Y = ratio(CLB_Gas_Range, CLB_Plot_Height);
    CLB_Y_Per_Press = ratio(CLB_Plot_Height, CLB_Press_Range);
}

bool CLB_Geometry_Ready()
{
    return CLB_Plot_Width > 0 && CLB_Plot_Height > 0;
}

int CLB_X_Of_Petrol(std::int32_t petrol)
{
    return Scaled(petrol, CLB_Plot_Width, CLB_Petrol_Range);
}

int CLB_Y_Of_Gas(std::int32_t gas)
{
    // Pixel rows count downward, so gas time 0 lies at y = CLB_Plot_Height and the full range at y
    // = 0.
    return CLB_Plot_Height - Scaled(gas, CLB_Plot_Height, CLB_Gas_Range);
}

int CLB_Y_Of_Press(std::int32_t pressure)
{
    return CLB_Plot_Height - Scaled(pressure, CLB_Plot_Height, CLB_Press_Range);
}

std::int32_t CLB_Petrol_Of_X(int x)
{
    return Scaled(x, CLB_Petrol_Range, CLB_Plot_Width);
}

std::int32_t CLB_Gas_Of_Y(int y)
{
    // Undoes the flip of CLB_Y_Of_Gas; the result is not clamped, so a y outside the plot can give
    // a time outside the axis.
    return Scaled(CLB_Plot_Height - y, CLB_Gas_Range, CLB_Plot_Height);
}

QPoint CLB_Bitmap_Of_Control(QPoint at, QSize control)
{
    // Per mille, in whole numbers, as the chart always scaled its mouse.
    const auto map = [](int v, int bitmap, int shown) {
        // With a 600 pixel bitmap shown at 800, the factor is 750, so 400 maps to 300. Without a
        // size the position passes through unchanged.
        return shown > 0 && bitmap > 0 ? v * (bitmap * 1000 / shown) / 1000 : v;
    };
    return {map(at.x(), CLB_Image_Width, control.width()), map(at.y(), CLB_Image_Height, control.height())};
}

void CLB_Geometry_Reset()
{
    // The sizes go first because CLB_Set_Scale reads them; with an empty plot every factor becomes
    // 0.
    CLB_Set_Geometry(0, 0);
    CLB_Set_Scale();
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("config/calibration_geometry", Unit,
    CLB_Image_Width, CLB_Image_Height, CLB_Plot_Width, CLB_Plot_Height, CLB_X_Per_Petrol, CLB_Petrol_Per_X,
    CLB_Y_Per_Gas, CLB_Gas_Per_Y, CLB_Y_Per_Press);
