#pragma once
// The clients database: every car file of the configuration folder as one row
// (number, car and owner data), sortable by any column; Load makes the chosen
// row's file current and loads it. A top-level window without a Qt parent, so
// it works while the main window is disabled; it refills at every activation,
// from the car-file index (config/car_file_index.h).

#include <QString>
#include <QWidget>
#include <vector>

#include "frame/views/pages/control_names.h"

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// Column count of ListView_DTB: the number, eight car and user strings, and the
// hidden comments.
inline constexpr int DTB_Column_Count = 10;
inline constexpr int DTB_Comments_Column = 9;

// The list's order: letter case of ASCII letters ignored, otherwise by character code.
int DTB_Compare_Text(const QString& a, const QString& b);

// X(Kind, Name) for every control of the window, in creation order.
#define DTB_WINDOW_CONTROLS(X)      \
    X(QFrame, Panel_DTB)            \
    X(QTreeWidget, ListView_DTB)    \
    X(QLabel, Label_DTB_Comments)   \
    X(QPlainTextEdit, Memo_DTB_Comments) \
    X(QPushButton, Button_DTB_Load)

// Kind and name of every control of the window.
const std::vector<Control_Name>& DTB_Window_Names();

class TForm_DTB : public QWidget {
    Q_OBJECT
public:
    TForm_DTB();

    DTB_WINDOW_CONTROLS(ZG_VIEW_MEMBER)

    bool DTB_Found = false;  // a file was listed at the last fill
    int DTB_Sort_Column = -1;

    // Places the window, applies fonts and texts, and lists the folder's files.
    void FormActivate();
    // Lists the folder's files again; when they must be read first, the list
    // fills once they are (if the window is still shown).
    void Refill();
    void Button_DTB_LoadClick();
    void ListView_DTBDblClick();
    void ListView_DTBColumnClick(int column);
    // Order of two rows by a column: the caption for 0, else the column's text.
    static int ListView_DTBCompare(const QTreeWidgetItem& a, const QTreeWidgetItem& b, int column);
    void ListView_DTBSelectItem();

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void Apply_Texts();
    void Fit_Header_Texts();
    void Fill_List();
    bool filled_by_show = false;
};

// The window of the running program; null until the program creates it.
extern TForm_DTB* Form_DTB;
