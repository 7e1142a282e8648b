/*
 * Starts the workshop program: it sets platform defaults, creates the Qt application and selects
 * the workshop profile, which precedes both outcomes, rendering requested screens or running
 * normally.
 */
#include <QApplication>

#include "frame/program_profile.h"
#include "frame/views/platform_choices.h"
#include "frame/views/window_screens.h"
#include "workshop/page_screens.h"
#include "workshop/program_block.h"

int main(int argc, char* argv[])
{
    // Before the application: pictures are made off screen.
    const Screens_Request screens(argc, argv);
    Choose_Platform_Defaults();
    QApplication app(argc, argv);
    Set_Current_Profile(Program_Profile::Workshop());
    if (screens.Asked())
        return Render_Workshop_Screens(screens);
    return Run_Workshop(app);
}
