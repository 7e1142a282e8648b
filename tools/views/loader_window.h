#pragma once
// The firmware loader window: choose a firmware file, check it against the
// connected boot loader and the ECU's version, keep the configuration as
// "Temp.cfg", and load the checked image. A top-level window without a Qt
// parent (the main window is disabled while it is open); the program makes
// one at start-up and it lives for the whole run.

#include <QByteArray>
#include <QString>
#include <QWidget>
#include <vector>

#include "frame/views/pages/control_names.h"
#include "tools/loader_exchange.h"
#include "tools/loader_file.h"

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class Panel_Control;
class TTimer;

// X(Kind, Name) for every control of the window, in creation order.
#define LOADER_WINDOW_CONTROLS(X)                 \
    X(QFrame, Panel_ZK_Loader)                    \
    X(QLabel, Label_Connect_Loader)               \
    X(Panel_Control, Panel_Connect_Loader)        \
    X(QLabel, Label_Loader_Prompt)                \
    X(QProgressBar, Gauge_Loader_Transmit)        \
    X(QLineEdit, Edit_Loader_File)                \
    X(QGroupBox, GroupBox_Loader)                 \
    X(QLabel, Label_Loader_File_Name)             \
    X(QLineEdit, Edit_Loader_File_Name)           \
    X(QLabel, Label_Loader_File_Data)             \
    X(QLineEdit, Edit_Loader_File_Data)           \
    X(QLabel, Label_Loader_File_Ver)              \
    X(QLineEdit, Edit_Loader_File_Ver)            \
    X(QCheckBox, CheckBox_Loader_Check_Version)   \
    X(QLabel, Label_Loader_Check_Version)         \
    X(QPushButton, Button_Loader_Browse)          \
    X(QPushButton, Button_Loader_Load)            \
    X(QPushButton, Button_Loader_Exit)            \
    X(QLineEdit, Edit_Loader_Errors)              \
    X(QLineEdit, Edit_Loader_FileSize)            \
    X(QLineEdit, Edit_Loader_CurrSize)

const std::vector<Control_Name>& Loader_Window_Names();

class TForm_Loader : public QWidget, public Loader_View {
    Q_OBJECT
public:
    TForm_Loader();
    ~TForm_Loader() override;

    LOADER_WINDOW_CONTROLS(ZG_VIEW_MEMBER)
    TTimer* Timer_Loader = nullptr;

    // The opener: the version check box as given, then FormShow and shown.
    void Open(bool check_version);
    void FormShow();
    void Button_Loader_BrowseClick();
    void Button_Loader_LoadClick();
    void Button_Loader_ExitClick();
    void Label_Loader_Check_VersionClick();
    void Timer_LoaderTimer();

    // The chosen file, fully checked against the connected boot loader and
    // the ECU's version; refusals are told. On success the file's bytes and
    // the check are in *bytes and *check.
    bool Check_Firmware_File(QByteArray* bytes = nullptr, Firmware_Check* check = nullptr);
    // Shows first, a blank and the file name, and second on a line of its own; false.
    bool Loader_Message(const QString& first, const QString& second = QString());
    void Loader_Lang_Apply();

    QWidget* Main_Window = nullptr;  // the window is centred on it
    QString Loader_File_Path;       // the dialog's file
    int Firmware_File_Version = 0;  // of the last check
    bool Loader_Type_Match = false;
    bool Loader_Sum_Error = false;
    // Messages told, for the service display and tests.
    QString Last_Message;

    // Loader_View.
    void Show_Connected() override;
    void Show_Disconnected() override;
    void Show_Progress(int progress) override;
    void Transfer_Done() override;
    void Transfer_Refused() override;
    void Service_Error(const QString& text) override;
    void Leave() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Build();
    void Show_Prompt(const QString& key, const QColor& colour, bool underline);
    void Take_File(const QString& path);
    bool main_was_enabled_ = true;
    // A file dialog is open: it belongs to the main window, so this window
    // still takes clicks meanwhile.
    bool choosing_ = false;
};

// The window of the running program; null until the program creates it.
extern TForm_Loader* Form_Loader;

// The program closes (its shut-down): the window lets go of the link and
// hides, so that nothing holds the program open; a transfer cut short is
// told in the log, with what the boot loader holds and how to go on.
void Loader_Window_Program_Closes();

// Creates the window and binds it (the loader button's hook, the boot
// loader's entry in the link's reply table); nullptr unbinds and deletes it.
void Bind_Loader_Window(QWidget* main_window);
