#include <QApplication>
#include <QTemporaryFile>

#include <cstring>

#include "frame/program_profile.h"
#include "workshop/page_screens.h"
#include "workshop/program_block.h"

int main(int argc, char* argv[])
{
    const bool screenshots = argc >= 3 && std::strcmp(argv[1], "--screenshots") == 0;
    // The pictures are made off screen, on the screens they are meant for.
    QTemporaryFile screens;
    if (screenshots && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
        QByteArray platform = "offscreen";
        if (screens.open() && screens.write(Page_Screens_Platform_Config()) > 0 && screens.flush())
            platform += ":configfile=" + screens.fileName().toLocal8Bit();
        qputenv("QT_QPA_PLATFORM", platform);
    }
    QApplication app(argc, argv);
    Set_Current_Profile(Program_Profile::Workshop());
    if (screenshots)
        return Render_Page_Screens(QString::fromLocal8Bit(argv[2]));
    return Run_Workshop(app);
}
