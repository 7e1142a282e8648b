#include <QApplication>

#include <cstring>

#include "frame/program_profile.h"
#include "workshop/page_screens.h"
#include "workshop/program_block.h"

int main(int argc, char* argv[])
{
    const bool screenshots = argc >= 3 && std::strcmp(argv[1], "--screenshots") == 0;
    if (screenshots && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    Set_Current_Profile(Program_Profile::Workshop());
    if (screenshots)
        return Render_Page_Screens(QString::fromLocal8Bit(argv[2]));
    return Run_Workshop(app);
}
