#pragma once
// The installer's configuration window: the shared Configuration page's
// controls placed in sections (the list on the left, one section's group in
// the work area, the help text below it, the button column on the right),
// bound to the shared configuration, car-file, help and grid handlers. It owns
// no data; the record and the car files do. Made with the main window and
// shown by a double click on the short configuration's caption.

#include <QWidget>
#include <memory>

#include "frame/views/pages/cfg_page.h"

class Key_Act;
class Key_Preview;
class Panel_Control;
class TTimer;
struct Key_Event;

namespace drova {

class TForm_CFG : public QWidget {
    Q_OBJECT
public:
    TForm_CFG();
    ~TForm_CFG() override;

    // The whole client area; the page's controls are its children.
    Panel_Control* Panel_CFG = nullptr;
    Cfg_View View;
    TTimer* Timer_Led_Automat = nullptr;
    TTimer* Timer_CFG_RPM_Tail = nullptr;

    void FormActivate();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Create_Controls();
    void Place_Controls();
    Key_Act Key(const Key_Event& key);

    Key_Preview* keys_ = nullptr;
};

// Design client size and the button column.
inline constexpr int CFG_Client_Width = 780;
inline constexpr int CFG_Client_Height = 460;
inline constexpr int CFG_Column_Left = 685;

// The window of the main window's life: made and bound (View_CFG, the
// configuration and car-file views, the page's handlers, help and grid, the
// dialogs) by Bind_Config_Window(owner), gone with Bind_Config_Window(nullptr).
extern TForm_CFG* Form_CFG;
void Bind_Config_Window(QWidget* owner);

// The short configuration's double click: only while connected, no
// installation check runs and the old-version notice was not shown; the
// configuration's read is queued and the window shown centred on the main window.
void Open_Config_Window();
// Closed when the link goes to not connected.
void Close_Config_Window();
bool Config_Window_Open();

}  // namespace drova
