/*
 * Hands the screenshot run the callbacks that create, tour and destroy the workshop's windows.
 * They share one window pointer, so creation must come before the tours and the size check, which
 * use it unchecked; destruction leaves it empty.
 */
#include "workshop/page_screens.h"

#include <memory>

#include "frame/views/pages/frame_controls.h"
#include "frame/views/window_screens.h"
#include "workshop/main_window.h"
#include "workshop/program_block.h"
#include "workshop/window_tour.h"

int Render_Workshop_Screens(const Screens_Request& request)
{
    std::unique_ptr<TForm_ZelmarGAS> window;
    Screens_Program program;
    program.Design_Size = QSize(Frame_Client_Width, Frame_Client_Height);
    program.Create = [&window]() -> QWidget* {
        window = Create_Workshop_Windows(QStringLiteral("ZelmarGAS"));
        return window.get();
    };
    program.Destroy = [&window] { Destroy_Workshop_Windows(window); };
    program.Tour_Main = [&window](const Tour_Visit& visit) { Tour_Main_Window(*window, visit); };
    program.Tour_Tools = [&window](const Tour_Visit& visit) { Tour_Tool_Windows(*window, visit); };
    // False while the window's size has changed but the size it remembers has not caught up.
    program.Rescaled = [&window] { return window->Remembered_Size() == window->size(); };
    return Render_Screens(request, program);
}
