/*
 * Works out the numbers of a panel rescale without touching a widget: Plan_Rescale gives one or
 * two ratios in the form Mul_Div takes, and the other functions bound, centre and size the result.
 */
#include "frame/rescale.h"

#include <algorithm>
#include <cmath>

int Mul_Div(int value, int m, int d)
{
    if (d == 0)
        return value;
    return static_cast<int>(std::lround(static_cast<double>(value) * m / d));
}

Rescale_Plan Plan_Rescale(int panel_height, int client_height, int panel_width, int client_width)
{
    Rescale_Plan plan;
    if (panel_height > 0)
        plan.M1 = static_cast<int>(static_cast<long long>(client_height) * 10000 / panel_height);
    const int scaled_width = Mul_Div(panel_width, plan.M1, plan.D1);
    // The second ratio starts from the already scaled width. A panel 800 wide and 600 high in a
    // 1000 x 900 client gets M1 = 15000, so a width of 1200, then 1000 / 1200.
    if (scaled_width >= client_width && scaled_width > 0) {
        plan.Second = true;
        plan.M2 = client_width;
        plan.D2 = scaled_width;
    }
    return plan;
}

QSize Rescale_Room(QSize client, int design_width, int design_height)
{
    return QSize(std::min(client.width(), design_width * Rescale_Max_Ratio),
                 std::min(client.height(), design_height * Rescale_Max_Ratio));
}

int Rescale_Indicator_Box(int height, int design_height)
{
    constexpr int Design_Box = 13;
    if (design_height <= 0 || height <= design_height + design_height / 20)
        return 0;
    return Mul_Div(Design_Box, height, design_height);
}

QPoint Rescale_Panel_Position(QSize client, QSize panel)
{
    return QPoint(std::max(0, (client.width() - panel.width()) / 2),
                  std::max(0, (client.height() - panel.height()) / 2));
}
