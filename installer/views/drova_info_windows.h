#pragma once
// The installer's three small windows: the ECU's error list, the notice that
// sends an unsupported firmware to the workshop program, and About. None is
// modal; each stays on top and opens centred on the main window. Each is
// created apart from placing its controls at the design geometry, so About
// can lay itself out anew from that geometry at every activation.

#include <QWidget>

class Panel_Control;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace drova {

// The list of the ECU's error flags, and the button that makes the ECU clear
// its stored ones.
class TForm_ERR : public QWidget {
    Q_OBJECT
public:
    TForm_ERR();
    ~TForm_ERR() override;

    Panel_Control* Panel_ERR = nullptr;
    QPlainTextEdit* Memo_ERR = nullptr;
    QPushButton* Button_ERR_Clear = nullptr;

    // The shared error check's lines; kept only while the window is open.
    void Show_Lines(const QStringList& lines);

    void FormActivate();
    void Button_ERR_ClearClick();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void Create_Controls();
    void Place_Controls();
};

// Tells that the connected firmware is served by the workshop program.
class TForm_OLD_Version : public QWidget {
    Q_OBJECT
public:
    TForm_OLD_Version();

    Panel_Control* Panel_OLD_Version = nullptr;
    QLabel* Label_OLD_Version = nullptr;

    void FormActivate();

protected:
    bool event(QEvent* event) override;

private:
    void Create_Controls();
    void Place_Controls();
};

// The program and the contact boxes from the settings, and the version history.
class TForm_About : public QWidget {
    Q_OBJECT
public:
    TForm_About();

    Panel_Control* Panel_About = nullptr;
    QLabel* Label_About_ProgramName = nullptr;
    QGroupBox* GroupBox_About_Technic = nullptr;
    QLabel* Label_About_Technic = nullptr;
    QLabel* Label_About_Technic_Email = nullptr;
    QGroupBox* GroupBox_About_ZelmarAddress = nullptr;
    QLabel* Label_About_Address = nullptr;
    QLabel* Label_About_Phone = nullptr;
    QLabel* Label_About_eMail = nullptr;
    QLabel* Label_About_Site = nullptr;
    QPushButton* Button_About_History = nullptr;

    void FormActivate();
    void Button_About_HistoryClick();

protected:
    bool event(QEvent* event) override;

private:
    void Create_Controls();
    void Place_Controls();
};

// The windows of the main window's life: made by Bind_Info_Windows(owner),
// gone with Bind_Info_Windows(nullptr). Null while unbound.
extern TForm_ERR* Form_ERR;
extern TForm_OLD_Version* Form_OLD_Version;
extern TForm_About* Form_About;
void Bind_Info_Windows(QWidget* owner);

// Shows the window centred on the main window, raised and active (a window
// already open is only raised).
void Open_Info_Window(QWidget* window);

// The installer's small windows: single border, system menu (and a minimize
// box where asked), on top.
inline constexpr Qt::WindowFlags Info_Window_Flags = Qt::Window | Qt::WindowStaysOnTopHint |
                                                     Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                                     Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

// Design client sizes.
inline constexpr int ERR_Client_Width = 641;
inline constexpr int ERR_Client_Height = 185;
inline constexpr int OLD_Client_Width = 441;
inline constexpr int OLD_Client_Height = 145;
inline constexpr int About_Client_Width = 409;
inline constexpr int About_Client_Height = 281;

}  // namespace drova
