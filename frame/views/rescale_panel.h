#pragma once
// Rescaling a main window's panel: its widget tree, geometry and fonts
// together, by the plan of frame/rescale.h.

#include <QSize>

class QWidget;

// Scales the named controls under root (root included) and their fonts.
// Controls placed by a layout (the page control's own parts) follow it.
void Scale_Widget_Tree(QWidget* root, int m, int d);

// One rescale of the window's panel, designed design_size large: it fills the
// window's height and is held to its width, and, maximised, to the largest
// scale; it sits centred. A window that is not maximised goes back to the
// design size. The boxes of check boxes and radio buttons grow with the panel.
void Rescale_Panel(QWidget& window, QWidget& panel, QSize design_size);
