// The car-file search and the clients database over a workshop's folder of
// many car files (each as a save writes it: configuration and calibration
// keys, a car and an owner): the time a keystroke of the search takes until
// its result shows, an "Again", the clients database's list, and the first
// reading of the folder. While the folder is read the event loop must go on
// (the link polls from it): the longest the GUI thread was held is printed
// beside each row, against one poll (500 ms). For comparison, one keystroke
// as a search that reads every file would cost.
//
//   car_search_bench            (10,000 files)
//   car_search_bench --short    (1,000 files; for CTest)
//   car_search_bench --files N
// Exits with 1 when a row measured nothing (no file found or listed).
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "config/calibration_keys.h"
#include "config/car_file_index.h"
#include "config/car_name.h"
#include "config/config_file_hooks.h"
#include "config/config_file_keys.h"
#include "config/config_file_store.h"
#include "config/config_search.h"
#include "config/configuration_defaults.h"
#include "config/rpm_depend.h"
#include "config/views/dtb_window.h"
#include "frame/key_file.h"
#include "frame/program_profile.h"
#include "frame/settings.h"
#include "frame/work_paths.h"
#include "record/calibration_curve.h"
#include "record/configuration_record.h"

namespace {

constexpr double Poll_Ms = 500.0;

double Ms(qint64 ns)
{
    return double(ns) / 1e6;
}

// The search text as the page's edit holds it.
struct Search_View final : Car_File_View {
    QString text;
    QString Find_Text() const override { return text; }
};

// The longest gap between two turns of the event loop while it is watched.
class Stall_Watch {
public:
    Stall_Watch()
    {
        timer.setInterval(2);
        QObject::connect(&timer, &QTimer::timeout, [this] { Tick(); });
    }
    void Start()
    {
        longest = 0;
        clock.start();
        last = 0;
        timer.start();
    }
    // Counts the time up to now too (a call that held the thread ends here).
    double Stop_Ms()
    {
        Tick();
        timer.stop();
        return Ms(longest);
    }

private:
    void Tick()
    {
        const qint64 now = clock.nsecsElapsed();
        longest = std::max(longest, now - last);
        last = now;
    }
    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
};

bool Run_Until(const std::function<bool()>& done, int timeout_ms)
{
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < timeout_ms)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 2);
    return done();
}

// A car file as a save writes it, with markers where the car and owner go.
QByteArray Car_File_Template(const QString& scratch)
{
    Configuration_Default();
    Configuration_Initial_Types();
    CLB_Curve_Reset();
    Configuration.Car_Model = QStringLiteral("@MODEL@");
    Configuration.User_Name = QStringLiteral("@OWNER@");
    Configuration.User_Phone = QStringLiteral("@PHONE@");
    Configuration.Date_Save = QStringLiteral("01.02.2011");
    Key_File_Open(scratch);
    Configuration_Write_Keys(Configuration, &RPM_Grid);
    CLB_Write_Keys(CLB_Petrol_Point, CLB_Gas_Point);
    Key_File_Save(scratch);
    QFile file(scratch);
    file.open(QIODevice::ReadOnly);
    return file.readAll();
}

QString Number(int i)
{
    return QStringLiteral("K%1").arg(i, 5, 10, QLatin1Char('0'));
}

QString Owner(int i)
{
    return QStringLiteral("Owner %1").arg(i, 5, 10, QLatin1Char('0'));
}

void Make_Folder(const QString& folder, int files, const QByteArray& pattern)
{
    const char* models[] = {"Lada", "Opel", "Skoda", "Volvo", "Mazda", "Audi", "Ford", "Kia"};
    for (int i = 0; i < files; ++i) {
        QByteArray bytes = pattern;
        bytes.replace("@MODEL@", models[i % 8]);
        bytes.replace("@OWNER@", Owner(i).toLatin1());
        bytes.replace("@PHONE@", QByteArray::number(5550000 + i));
        QFile file(Join_Path(folder, Number(i) + QStringLiteral(".cfg")));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
    }
}

// What a search that reads every file costs for one keystroke that finds nothing.
double Plain_Keystroke_Ms(const QString& folder, const QString& text)
{
    QElapsedTimer t;
    t.start();
    const QStringList names =
        QDir(folder).entryList({QStringLiteral("*.cfg")}, QDir::Files, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : names) {
        if (!Car_File_Name_Valid(name) || !Car_File_Load(Join_Path(folder, name)))
            continue;
        Configuration_Find_Text(text);
        Key_File_Close();
    }
    return Ms(t.nsecsElapsed());
}

struct Row {
    const char* what;
    double ms;
    double stall_ms;
    bool measured;
};

}  // namespace

int main(int argc, char** argv)
{
    Set_Current_Profile(Program_Profile::Workshop());
    QApplication app(argc, argv);
    int files = 10000;
    if (argc > 1 && std::strcmp(argv[1], "--short") == 0)
        files = 1000;
    if (argc > 2 && std::strcmp(argv[1], "--files") == 0)
        files = std::max(2, std::atoi(argv[2]));

    QTemporaryDir temp;
    const QString work = temp.path() + QLatin1Char('/');
    Work_Paths_Init(work, work + QStringLiteral("ZelmarGAS"));
    Settings_Create();
    Settings_Default();
    const QString folder = work + QStringLiteral("Config");
    QDir().mkpath(folder);
    Settings->CFG_File_Path = folder;

    const QByteArray pattern = Car_File_Template(work + QStringLiteral("template.cfg"));
    std::printf("car_search_bench: %d car files of %lld bytes\n", files, static_cast<long long>(pattern.size()));
    Make_Folder(folder, files, pattern);
    // Files are trusted by their stamps once older than a file system's time step.
    QThread::msleep(static_cast<unsigned long>(Car_File_Index_Tune.Settle_Ms + 100));

    Search_View view;
    Car_File_Set_View(&view);
    Stall_Watch watch;
    std::vector<Row> rows;

    // The first reading of the folder (Find pressed, or the clients database opened).
    {
        bool ready = false;
        QElapsedTimer t;
        watch.Start();
        t.start();
        if (Car_Files_Indexed(folder, QStringLiteral("bench"), [&ready] { ready = true; }) != nullptr)
            ready = true;
        const bool done = Run_Until([&ready] { return ready; }, 120000);
        const double ms = Ms(t.nsecsElapsed());
        rows.push_back({"first reading of the folder", ms, watch.Stop_Ms(), done});
    }

    // Keystrokes: a text found in the last file, one found nowhere, one found first.
    const QString last_owner = Owner(files - 1);
    struct Typed {
        const char* what;
        QString text;
        QString expected;  // the file the search shows, or empty
    };
    const std::vector<Typed> typed = {
        {"keystroke, match in the last file", last_owner, Number(files - 1) + QStringLiteral(".cfg")},
        {"keystroke, no match", QStringLiteral("Nobody"), QString()},
        {"keystroke, match in the first file", Owner(0), Number(0) + QStringLiteral(".cfg")},
    };
    for (const Typed& k : typed) {
        double worst = 0;
        double stall = 0;
        bool right = true;
        for (int round = 0; round < 5; ++round) {
            view.text = k.text;
            watch.Start();
            QElapsedTimer t;
            t.start();
            Find_First_Car_File();
            right = right && Run_Until([] { return Find_Search_Rec.Waiting == Find_Waiting::Nothing; }, 120000);
            worst = std::max(worst, Ms(t.nsecsElapsed()));
            stall = std::max(stall, watch.Stop_Ms());
            right = right && Settings->CFG_File_Name == k.expected;
        }
        rows.push_back({k.what, worst, stall, right});
    }
    {
        // "Again" from the first of the owners "Owner 0..." to the next.
        view.text = QStringLiteral("Owner 0");
        Find_First_Car_File();
        watch.Start();
        QElapsedTimer t;
        t.start();
        Find_Next_Car_File();
        const double ms = Ms(t.nsecsElapsed());
        rows.push_back({"Again", ms, watch.Stop_Ms(), Settings->CFG_File_Name == Number(1) + QStringLiteral(".cfg")});
    }

    // The clients database: shown and drawn with its list filled, three times.
    {
        TForm_DTB form;
        double worst = 0;
        double stall = 0;
        bool listed = true;
        for (int round = 0; round < 3; ++round) {
            watch.Start();
            QElapsedTimer t;
            t.start();
            form.show();
            listed = listed && Run_Until([&] { return form.ListView_DTB->topLevelItemCount() == files; }, 120000);
            form.repaint();
            worst = std::max(worst, Ms(t.nsecsElapsed()));
            stall = std::max(stall, watch.Stop_Ms());
            form.hide();
        }
        rows.push_back({"clients database shown", worst, stall, listed});
    }

    rows.push_back({"(before: a keystroke reading every file)", Plain_Keystroke_Ms(folder, QStringLiteral("Nobody")),
                    0.0, true});

    bool all = true;
    std::printf("%-44s %10s %16s\n", "row", "ms", "longest hold ms");
    for (const Row& r : rows) {
        std::printf("%-44s %10.1f %16.1f%s\n", r.what, r.ms, r.stall_ms, r.measured ? "" : "   MEASURED NOTHING");
        all = all && r.measured;
    }
    std::printf("goal: a keystroke within 200 ms; the GUI thread held no longer than one poll (%.0f ms)\n", Poll_Ms);
    Car_File_Set_View(nullptr);
    Car_File_Index_Clear();
    return all ? 0 : 1;
}
