#pragma once
#include <QMainWindow>

// The workshop program's main window. Its pages and controls grow with the
// program; for now it is the fixed frame that opens and closes cleanly.
class TForm_ZelmarGAS : public QMainWindow {
    Q_OBJECT
public:
    explicit TForm_ZelmarGAS(QWidget* parent = nullptr);
};
