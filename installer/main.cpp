/*
 * Sets up the application under the installer's profile, then either renders the screens asked for
 * or runs the program, and returns that call's result as the exit code.
 */
#include <QApplication>

#include "frame/program_profile.h"
#include "frame/views/platform_choices.h"
#include "frame/views/window_screens.h"
#include "installer/views/drova_program.h"

int main(int argc, char* argv[])
{
    // Before the application: pictures are made off screen.
    const Screens_Request screens(argc, argv);
    Choose_Platform_Defaults();
    QApplication app(argc, argv);
    Set_Current_Profile(Program_Profile::Installer());
    if (screens.Asked())
        return Render_Drova_Screens(screens);
    return Run_Drova(app);
}
