// Cost of the oscilloscope running on its page: per live answer it takes one
// sample, fills its eight value edits and redraws the plot (grid and all
// eight traces) into the page's picture, which is then painted. Prints the
// CPU time of that step for each time base and its share of one core when
// answers come as fast as 9600 baud allows (a chain-family live exchange of
// 5 request and 44 answer bytes, no reply delay): the target is 10 % at most.
//
//   osc_bench [--seconds N]   (default 3 s per row)
//   osc_bench --short         (0.3 s per row; for CTest)
// Exits with 1 when a row measured no steps.
#include <QApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "config/configuration_record.h"
#include "frame/settings.h"
#include "link/live_data.h"
#include "tools/osc_scope.h"
#include "tools/views/osc_draw.h"

namespace {

constexpr double Baud = 9600.0;
constexpr int Bits_Per_Byte = 10;
constexpr int Exchange_Bytes = 5 + 44;

double Thread_CPU_Seconds()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

struct Row {
    long steps = 0;
    double cpu_ms_per_step = 0;
};

Row Measure(int grid_position, double seconds)
{
    OSC_Set_Time_Base(grid_position);
    OSC_Create_Sets();
    QImage picture(767, 303, QImage::Format_RGB32);
    QImage screen(767, 303, QImage::Format_RGB32);
    OSC_Draw_Axes(picture);
    Row row;
    const double start = Thread_CPU_Seconds();
    double now = start;
    int i = 0;
    while (now - start < seconds) {
        // A moving engine, so every trace has slopes to draw.
        RPM_Current = 800 + (i * 37) % 6000;
        Gas_Time_Avg_10 = (i * 13) % 2500;
        Petrol_Time_Avg_10 = (i * 17) % 2500;
        TempVap_Current = -200 + (i * 7) % 1000;
        TempGas_Current = (i * 11) % 600;
        PressureDifferential_Current = (i * 5) % 200;
        PressureCollector_Current = (i * 3) % 200;
        Liambda_Current = (i * 19) % 100;
        OSC_Add_Sample();
        const auto texts = OSC_Value_Texts(OSC_Live_Values());
        OSC_Draw(picture);
        QPainter(&screen).drawImage(0, 0, picture);  // the control's repaint
        (void)texts;
        ++row.steps;
        ++i;
        now = Thread_CPU_Seconds();
    }
    row.cpu_ms_per_step = row.steps ? (now - start) * 1000.0 / row.steps : 0;
    return row;
}

}  // namespace

int main(int argc, char** argv)
{
    double seconds = 3;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--short") == 0)
            seconds = 0.3;
        else if (std::strcmp(argv[i], "--seconds") == 0 && i + 1 < argc)
            seconds = std::atof(argv[++i]);
    }
    QApplication app(argc, argv);
    Settings_Class settings;
    Settings = &settings;
    settings.OSC_View_RPM = settings.OSC_View_DegGas = settings.OSC_View_DegVap = true;  // all eight traces
    Configuration.Liambda_Type = QStringLiteral("0 - 1 V");
    Configuration.Liambda_Scale = 5;
    OSC_Set_Geometry(767, 305);

    const double period_ms = Exchange_Bytes * Bits_Per_Byte / Baud * 1000.0;
    std::printf("Oscilloscope step per live answer (sample, value texts, plot redraw, repaint), 8 traces.\n"
                "Fastest answers at 9600 baud: one every %.1f ms.\n\n", period_ms);
    std::printf("%-12s %8s %12s %10s\n", "grid step", "steps", "CPU ms/step", "of core");
    bool measured = true;
    for (const int position : {1, 4, 7}) {
        const Row r = Measure(position, seconds);
        measured = measured && r.steps > 0;
        std::printf("%7d ms %9ld %12.3f %9.2f%%\n", OSC_Grid_Step_Ms(position), r.steps, r.cpu_ms_per_step,
                    100.0 * r.cpu_ms_per_step / period_ms);
    }
    return measured ? 0 : 1;
}
