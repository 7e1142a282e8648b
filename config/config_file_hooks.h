#pragma once
// What the car-file logic asks of the windows that show it. The workshop's main
// window (or the installer's configuration window) implements Car_File_View
// and binds it with Car_File_Set_View. The grid's, the calibration's and the
// adjustment's keys are read and written by direct calls into their units;
// only the lambda corrector's, whose window binds itself, go through
// frame/view_steps.h (Lambda_Read_Keys, Lambda_Write_Keys).

#include <QColor>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>

// The answer to the overwrite question.
struct Overwrite_Answer {
    bool Keep = true;     // Yes: overwrite the file of this name
    QString Chosen_Path;  // No, then a file chosen in the save dialog; empty when cancelled
};

class Car_File_View {
public:
    virtual ~Car_File_View() = default;

    // Edit_Car_Num.
    virtual QString Car_Num_Text() const { return {}; }
    virtual void Set_Car_Num_Text(const QString& /*text*/) {}
    // Label_Car_File: hidden when visible is false, else the text in the colour.
    virtual void Show_Car_File_State(bool /*visible*/, const QString& /*text*/, const QColor& /*colour*/) {}
    // A search that found nothing, in red: beside the car number, and beside
    // the owner's fields where a window shows them apart. The next state
    // shown replaces it.
    virtual void Show_Find_Miss(const QString& text) { Show_Car_File_State(true, text, QColor(255, 0, 0)); }
    // Label_Date_Save_set.
    virtual void Show_Date_Save(const QString& /*text*/) {}
    // Edit_CFG_File_Path and Edit_CFG_File_Name of the Settings page.
    virtual void Show_CFG_File(const QString& /*folder*/, const QString& /*name*/) {}

    // Frame controls of a chain-family transfer: Gauge_Transmit to the maximum,
    // progress 0, shown; Button_Input and Panel_ErrorStatus hidden.
    virtual void Transfer_Gauge_Start(int /*maximum*/) {}
    virtual void Transfer_Gauge_Grow(int /*extra*/) {}
    virtual bool Error_Status_Visible() const { return false; }

    // Controls by their names: the car and user labels and edits, the search edit.
    virtual bool Control_Has_Focus(const QString& /*name*/) const { return false; }
    virtual void Enable_Control(const QString& /*name*/, bool /*on*/) {}
    virtual void Set_Label_Colour(const QString& /*name*/, const QColor& /*colour*/) {}
    // Edit_CFG_User_Find.
    virtual QString Find_Text() const { return {}; }

    // The overwrite question: a Yes/No warning with text, and on No the save
    // dialog in folder with name preset. Asked without a nested event loop:
    // answer is called once, when the user has answered (at once is fine too).
    virtual void Ask_Overwrite(const QString& /*text*/, const QString& /*folder*/, const QString& /*name*/,
                               std::function<void(const Overwrite_Answer&)> answer)
    {
        answer(Overwrite_Answer{});
    }
};

// The bound view, or nullptr (tests, early start-up): then only the data change.
Car_File_View* CAR_View();
void Car_File_Set_View(Car_File_View* view);


// The clock and the random source of the identifier stamp and the history
// copies; tests replace them. Random(n) draws uniformly from 0..n-1.
struct Car_File_Sources {
    std::function<QDateTime()> Now;
    std::function<int(int)> Random;
};
extern Car_File_Sources CAR_Sources;
QDateTime Car_File_Now();
int Car_File_Random(int n);

// Tells the user that a car-file operation failed (red, through the user-message sink).
void Car_File_Tell(const QString& text);
// Start-up: what the program could not take from the last car file (the file
// could not be read, its curve was refused) waits for the main window.
void Car_File_Tell_At_Show(const QString& text);
// Once the main window shows: each word that waited, told once.
void Car_File_Tell_Waiting();

