/*
 * Starts the workshop program; the profile is set before the main window is built.
 */
#include <QApplication>

#include "frame/program_profile.h"
#include "frame/workshop/main_window.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    Set_Current_Profile(Program_Profile::Workshop());
    TForm_ZelmarGAS window;
    window.show();
    return app.exec();
}
