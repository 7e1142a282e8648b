#pragma once
// The installer's settings window `Form_SET`: the Settings page's shared
// controls that the installer has, placed on a window of their own and bound
// to the shared handlers (every change stored at once; Save, Load and
// Default of the settings file). Never modal; stays on top.

#include <QWidget>

#include "frame/views/pages/stg_page.h"

class Link_Driver;
class Panel_Control;

namespace drova {

class TForm_SET : public QWidget {
    Q_OBJECT
public:
    TForm_SET();
    ~TForm_SET() override;

    Panel_Control* Panel_SET = nullptr;
    Stg_View View;

    void FormActivate();

protected:
    bool event(QEvent* event) override;

private:
    void Drop_Lacked_Controls();
    void Place_Controls();
};

// Made by Bind_SET_Window with the main window (owner), its link and its
// port-status panel; gone with Bind_SET_Window(nullptr, ...). Null while unbound.
extern TForm_SET* Form_SET;
void Bind_SET_Window(QWidget* owner, Link_Driver* link, Panel_Control* port_status);
// The Setting picture button: the settings shown, the window opened.
void Open_SET_Window();

// Design client size.
inline constexpr int SET_Client_Width = 532;
inline constexpr int SET_Client_Height = 292;

}  // namespace drova
