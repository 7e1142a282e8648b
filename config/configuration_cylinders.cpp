#include "config/configuration_cylinders.h"

#include "record/configuration_record.h"

#include <algorithm>

Cylinder_Rows_Layout GEN_Cylinders_Layout(int n, int panel_width, int panel_height, int maximised_height)
{
    Cylinder_Rows_Layout layout{};
    n = std::clamp(n, Inject_Num_Min, Inject_Num_Max);
    layout.Count = n;
    // Seven rows are nearly as tight as eight, so they share its pen.
    layout.Pen_Width = n == 4 ? 4 : (n <= 6 ? 3 : 2);
    if (maximised_height > 0)
        layout.Pen_Width = layout.Pen_Width * 2 * maximised_height / 853;
    layout.Digit_Width = panel_width * 25 / 100;
    const int gaps = 3 * (n - 1);
    // A panel too small for the rows still gets rows one pixel high.
    layout.Row_Height = std::max(1, (panel_height - 10 - gaps) / n);
    layout.First_Top = (panel_height - n * layout.Row_Height - gaps) / 2;
    layout.Row_Step = layout.Row_Height + 3;
    return layout;
}
