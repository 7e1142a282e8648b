#include "workshop/page_screens.h"

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdio>

#include "workshop/main_window.h"
#include "workshop/program_block.h"
#include "frame/settings.h"

namespace {

const char* const Page_Names[Page_Count] = {"General",         "Configuration", "Calibration", "Oscilloscope",
                                            "AutoCalibration", "Errors",        "Settings",    "About"};

void Settle()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

}  // namespace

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
    Settle();

    int failures = 0;
    for (int page = 0; page < Page_Count; ++page) {
        window->Show_Page(page);
        Settle();
        const QString file = QStringLiteral("%1/page_%2_%3.png").arg(out).arg(page + 1).arg(QLatin1String(Page_Names[page]));
        if (!window->grab().toImage().save(file)) {
            std::fprintf(stderr, "Cannot write %s\n", qPrintable(file));
            ++failures;
        } else {
            std::printf("%s\n", qPrintable(file));
        }
    }
    window->close();
    Destroy_Workshop_Windows(window);
    return failures == 0 ? 0 : 1;
}
