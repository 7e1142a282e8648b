#include "workshop/page_screens.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <cstdio>

#include "workshop/main_window.h"
#include "workshop/program_block.h"
#include "workshop/window_tour.h"

namespace {

// The screens of the pictures: one whose width limits the scale, one larger
// than the largest scale.
struct Screen_Entry {
    const char* Name;
    int Width, Height;
};
constexpr Screen_Entry Screens[] = {{"1280x1024", 1280, 1024}, {"largest", 3000, 2000}};

// The window maximised on the screen: the panel rescales to it.
void Maximise_On(TForm_ZelmarGAS& window, QScreen* screen)
{
    window.showNormal();
    Tour_Settle();
    window.setScreen(screen);
    window.move(screen->geometry().topLeft());
    window.showMaximized();
    for (int i = 0; i < 300 && (window.Remembered_Size() != window.size() || !window.isMaximized()); ++i) {
        Tour_Settle();
        QThread::msleep(10);
    }
    Tour_Settle();
}

}  // namespace

QByteArray Page_Screens_Platform_Config()
{
    QByteArray screens;
    int x = 0;
    for (const Screen_Entry& s : Screens) {
        if (!screens.isEmpty())
            screens += ',';
        screens += QStringLiteral(R"({"name": "%1", "x": %2, "y": 0, "width": %3, "height": %4,
                                  "logicalDpiX": 96, "logicalDpiY": 96, "dpr": 1})")
                       .arg(QLatin1String(s.Name))
                       .arg(x)
                       .arg(s.Width)
                       .arg(s.Height)
                       .toLatin1();
        x += s.Width;
    }
    return R"({"synchronousWindowSystemEvents": false, "windowFrameMargins": false, "screens": [)" + screens + "]}";
}

int Render_Page_Screens(const QString& folder)
{
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "Cannot create the folder %s\n", qPrintable(folder));
        return 1;
    }
    const QString out = QDir(folder).absolutePath();
    QTemporaryDir work;
    if (!work.isValid() || !QDir::setCurrent(work.path())) {
        std::fprintf(stderr, "Cannot make a temporary work folder\n");
        return 1;
    }
    std::unique_ptr<TForm_ZelmarGAS> window = Create_Workshop_Windows(QStringLiteral("ZelmarGAS"));
    // The design size, not the screen's.
    window->setWindowState(Qt::WindowNoState);
    window->resize(Frame_Client_Width, Frame_Client_Height);
    window->show();
    Tour_Settle();

    int failures = 0;
    int page = 0;
    auto save = [&](const QString& name, QWidget* shown) {
        if (!shown->grab().toImage().save(out + QLatin1Char('/') + name + QStringLiteral(".png"))) {
            std::fprintf(stderr, "Cannot write %s.png\n", qPrintable(name));
            ++failures;
        }
    };
    // The pages under their old names, then every view by its own.
    auto shoot = [&](const QString& suffix) {
        page = 0;
        Tour_Main_Window(*window, [&](const QString& name, QWidget* shown) {
            if (!name.contains(QLatin1Char('_')) && suffix.isEmpty())
                save(QStringLiteral("page_%1_%2").arg(++page).arg(name), shown);
            save(name + suffix, shown);
        });
    };
    shoot(QString());
    Tour_Tool_Windows(*window, save);
    // Maximised on each screen of the pictures (when the platform has them).
    for (QScreen* screen : QGuiApplication::screens()) {
        if (screen->geometry().height() <= Frame_Client_Height)
            continue;
        Maximise_On(*window, screen);
        shoot(QLatin1Char('_') + screen->name());
    }

    window->close();
    Destroy_Workshop_Windows(window);
    std::printf("%s\n", qPrintable(out));
    return failures == 0 ? 0 : 1;
}
