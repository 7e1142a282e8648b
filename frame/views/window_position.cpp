/*
 * Applies the saved window settings to a window: its state and place when it opens, and whether it
 * stays on top. With Settings null the window is left as it is.
 */
#include "frame/views/window_position.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include "frame/settings.h"
#include "frame/views/main_controls.h"

void Set_Main_Window_Position(QWidget& window)
{
    if (!Settings)
        return;
    if (Settings->Full_Screen) {
        window.setWindowState(window.windowState() | Qt::WindowMaximized);
        return;
    }
    // A maximised or minimised window would not take the place set below, so these states go
    // first; the other state bits stay.
    window.setWindowState(window.windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized));
    bool top_ok = false;
    bool left_ok = false;
    const int top = Settings->Position_Top.toInt(&top_ok);
    const int left = Settings->Position_Left.toInt(&left_ok);
    if (Settings->Auto_Position && top_ok && left_ok) {
        window.move(left, top);
        return;
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // The frame's size counts, not the client's: a 780 wide frame in an area 1920 wide
        // starting at 0 goes to (1920 - 780) / 2 = 570.
        window.move(area.left() + (area.width() - window.frameGeometry().width()) / 2,
                    area.top() + (area.height() - window.frameGeometry().height()) / 2);
    }
}

void Set_Stay_On_Top(QWidget* window, bool on)
{
    // An unchanged flag returns here, which spares the window a needless hide and show.
    if (!window || window->windowFlags().testFlag(Qt::WindowStaysOnTopHint) == on)
        return;
    // Read before the flag changes, as the change itself hides the window.
    const bool shown = window->isVisible();
    window->setWindowFlag(Qt::WindowStaysOnTopHint, on);
    if (shown)
        window->show();
}

void Main_Window_Form_Style()
{
    QWidget* root = Main_Controls_Root();
    if (Settings)
        Set_Stay_On_Top(root ? root->window() : nullptr, Settings->Form_Style);
}
