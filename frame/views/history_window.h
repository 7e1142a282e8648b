#pragma once
// The version-history window: the file "History.ver" of the work folder in a
// read-only memo. Not modal; a top-level window without a Qt parent.

#include <QWidget>

#include "frame/history_text.h"

class QPlainTextEdit;

class TForm_History : public QWidget {
    Q_OBJECT
public:
    TForm_History();

    QPlainTextEdit* Memo_History;

    // The caption becomes the text of "Button_About_History_Hint".
    void FormActivate();

protected:
    bool event(QEvent* event) override;
};

// Created on first use and kept until History_Window_Destroy.
extern TForm_History* Form_History;
void History_Window_Create();
void History_Window_Destroy();

// Places the window 30 pixels below the main window's top edge at its left
// edge and fills the memo from "History.ver", or with the text of
// "Error_History_File" when the file is missing or cannot be read. The caller
// shows the window.
void Show_History();
