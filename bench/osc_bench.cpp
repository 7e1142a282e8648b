// Cost of the oscilloscope running on its page, per live answer, as the
// running program pays it: the page (its real controls and handlers) on a tab
// of a shown window on the offscreen platform; per answer the live values go
// into the eight value edits (the decoder's step while the page is shown), one
// sample is taken and drawn into the page's picture (the reply tick's step),
// and the event loop repaints what changed. Every row first fills a whole
// screen of all eight traces, then measures.
//
// Prints the process's CPU time per answer (every thread, the repaint
// included) and its share of one core when answers come at the program's
// default reply delay at 9600 baud (a 5-byte request and a 53-byte live
// answer on the wire, then the delay), and with no reply delay at all; and,
// of the answer's time, that of the sample and its drawing into the picture.
//
//   osc_bench [--seconds N]   (default 3 s of CPU per row)
//   osc_bench --short         (0.3 s per row; for CTest)
// Exits with 1 when a row measured no answers or the picture was never repainted.
#include <QApplication>
#include <QEvent>
#include <QSlider>
#include <QTabWidget>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "record/configuration_record.h"
#include "frame/settings.h"
#include "frame/views/image_control.h"
#include "frame/views/pages/frame_controls.h"
#include "frame/views/pages/osc_page.h"
#include "link/live_data.h"
#include "platform/vcl_timer.h"
#include "platform/views/vcl_controls.h"
#include "tools/osc_scope.h"
#include "tools/views/osc_page_handlers.h"
#include "frame/program_profile.h"

namespace {

constexpr double Baud = 9600.0;
constexpr int Bits_Per_Byte = 10;
constexpr int Exchange_Bytes = 5 + 53;

double Process_CPU_Seconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + t.tv_nsec / 1e9;
}

// Counts the picture's paint events, so a row shows that the repaint ran.
class Paint_Counter : public QObject {
public:
    using QObject::QObject;
    long Paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++Paints;
        return false;
    }
};

// A moving engine, so every trace has slopes to draw.
void Set_Live_Values(long i)
{
    RPM_Current = static_cast<std::int32_t>(800 + (i * 37) % 6000);
    Gas_Time_Avg_10 = static_cast<std::int32_t>((i * 13) % 2500);
    Petrol_Time_Avg_10 = static_cast<std::int32_t>((i * 17) % 2500);
    TempVap_Current = static_cast<std::int32_t>(-200 + (i * 7) % 1000);
    TempGas_Current = static_cast<std::int32_t>((i * 11) % 600);
    PressureDifferential_Current = static_cast<std::int32_t>((i * 5) % 200);
    PressureCollector_Current = static_cast<std::int32_t>((i * 3) % 200);
    Liambda_Current = static_cast<std::int32_t>((i * 19) % 100);
}

// One live answer on the page; gives the CPU seconds of the sample and its
// drawing into the picture alone.
double Answer(long i)
{
    Set_Live_Values(i);
    OSC_Show_Values();
    const double before = Process_CPU_Seconds();
    OSC_Add_Sample_Draw();
    const double drawing = Process_CPU_Seconds() - before;
    QCoreApplication::processEvents();
    return drawing;
}

struct Row {
    long answers = 0;
    long paints = 0;
    double cpu_ms_per_answer = 0;
    double drawing_ms_per_answer = 0;
};

Row Measure(Osc_View& view, Paint_Counter& counter, int grid_position, double seconds)
{
    view.TrackBar_OSC_Step_Grid->setValue(grid_position);  // as the user moves it: a new time base, rebuilt
    view.Button_OSC_StartStop->click();                       // Start: the screen begins empty
    long i = 0;
    while (OSC_Last_Index < OSC_Capacity)
        Answer(i++);
    Answer(i++);  // the first scroll
    counter.Paints = 0;
    Row row;
    double drawing = 0;
    const double start = Process_CPU_Seconds();
    double now = start;
    while (now - start < seconds) {
        drawing += Answer(i++);
        ++row.answers;
        now = Process_CPU_Seconds();
    }
    row.paints = counter.Paints;
    if (row.answers) {
        row.cpu_ms_per_answer = (now - start) * 1000.0 / row.answers;
        row.drawing_ms_per_answer = drawing * 1000.0 / row.answers;
    }
    view.Button_OSC_StartStop->click();  // Stop
    return row;
}

}  // namespace

int main(int argc, char** argv)
{
    Set_Current_Profile(Program_Profile::Workshop());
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

    // The page on a tab of a shown window, as the main window holds it.
    QTabWidget window;
    window.resize(Frame_Client_Width, Frame_Strip_Top);
    auto* sheet = new QWidget;
    window.addTab(sheet, QStringLiteral("F4 Oscilloscope"));
    Osc_View view{};
    Osc_Page_Build(sheet, view);
    TTimer record_timer;
    Bind_Oscilloscope(&view, &record_timer);
    OSC_Init();
    window.show();
    QCoreApplication::processEvents();
    Paint_Counter counter;
    view.Image_OSC->installEventFilter(&counter);

    const double byte_ms = Bits_Per_Byte / Baud * 1000.0;
    const double fastest_ms = Exchange_Bytes * byte_ms;
    const double default_ms = fastest_ms + settings.Reply_Delay;
    std::printf("Oscilloscope on its page per live answer (value edits, sample, drawing into the page's\n"
                "picture, repaint), a full screen of 8 traces. Answers at 9600 baud: one every %.1f ms at\n"
                "the default reply delay (%d ms), one every %.1f ms with none.\n\n",
                default_ms, settings.Reply_Delay, fastest_ms);
    std::printf("%-12s %8s %8s %14s %12s %12s %12s\n", "grid step", "answers", "paints", "CPU ms/answer", "of core",
                "(no delay)", "drawing ms");
    bool measured = true;
    for (const int position : {1, 4, 7}) {
        const Row r = Measure(view, counter, position, seconds);
        measured = measured && r.answers > 0 && r.paints > 0;
        std::printf("%7d ms %9ld %8ld %14.3f %11.2f%% %11.2f%% %12.3f\n", OSC_Grid_Step_Ms(position), r.answers,
                    r.paints, r.cpu_ms_per_answer, 100.0 * r.cpu_ms_per_answer / default_ms,
                    100.0 * r.cpu_ms_per_answer / fastest_ms, r.drawing_ms_per_answer);
    }
    Bind_Oscilloscope(nullptr, nullptr);
    return measured ? 0 : 1;
}
