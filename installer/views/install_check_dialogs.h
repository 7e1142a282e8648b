#pragma once
// The installation check's two dialogs: the RPM setting (the RPM signal's
// source and sensitivity threshold, set by hand when the prescaler is not
// found) and the injection kind (sequential or not, chosen by hand when the
// ECU cannot tell). Both are top-level windows without a parent, shown
// without a nested event loop; while one is up the main window is disabled,
// and whatever closes it (its buttons, the window manager) enables the main
// window again: a close without an answer counts as Cancel. Return answers
// Continue (or the focused button), Esc Cancel.

#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class Panel_Control;
class Up_Down;
enum class Up_Down_Button;

namespace drova {

// A label that selects the radio button beside it when clicked.
class Radio_Label;

class TForm_RPM_set : public QWidget {
    Q_OBJECT
public:
    TForm_RPM_set();

    Panel_Control* Panel_RPM_set = nullptr;
    QLabel* Label_RPM_Prescaler = nullptr;
    QComboBox* ComboBox_RPM_Source = nullptr;
    QLabel* Label_RPM_Sensitiv = nullptr;
    QLineEdit* Edit_RPM_Sensitiv = nullptr;
    Up_Down* UpDown_RPM_Sensitiv = nullptr;
    QLabel* Label_RPM_Msg = nullptr;
    QPushButton* Button_RPM_Continue = nullptr;
    QPushButton* Button_RPM_Cancel = nullptr;

    // The search that failed included the threshold: its controls are shown.
    bool With_Threshold = true;

    void FormActivate();
    void ComboBox_RPM_SourceChange();
    void UpDown_RPM_SensitivClick(Up_Down_Button button);
    void Button_RPM_ContinueClick();
    void Button_RPM_CancelClick();
    // The check no longer offers the setting: it goes without an answer.
    void Close_Quietly();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool ready_ = false;
    bool answered_ = false;
    int shown_sensitiv_ = 0;
};

class TForm_Injection_Set : public QWidget {
    Q_OBJECT
public:
    TForm_Injection_Set();

    Panel_Control* Panel_RPM_set = nullptr;
    QRadioButton* RadioButton_SequentInjection = nullptr;
    QLabel* Label_SequentInjection = nullptr;
    QRadioButton* RadioButton_NoSequentInjection = nullptr;
    QLabel* Label_NoSequentInjection = nullptr;
    QLabel* Label_Msg = nullptr;
    QPushButton* Button_Continue = nullptr;
    QPushButton* Button_Cancel = nullptr;

    void FormActivate();
    void Button_ContinueClick();
    void Button_CancelClick();
    // The check has ended while the dialog was up: it goes without an answer.
    void Close_Quietly();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool ready_ = false;
    bool answered_ = false;
};

// Design client sizes.
inline constexpr int RPM_Set_Client_Width = 321;
inline constexpr int RPM_Set_Client_Height = 185;
inline constexpr int Injection_Set_Client_Width = 345;
inline constexpr int Injection_Set_Client_Height = 145;

// Shows a dialog just below the main window's Start panel, centred on its
// message panel, and always whole on the screen.
void Show_Check_Dialog(QWidget* dialog, const QWidget* start_panel, const QWidget* message_panel);

}  // namespace drova
