/*
 * Stands in for the program's windows while link code runs under test. Calls that would change a
 * window are stored in public fields or added as a line to Log, and questions are answered from
 * flags the test sets beforehand. The timers are real objects, handed out by address, so the code
 * under test works on the very timers the test can look at. Bound_Host makes a host the current
 * one for a scope, so the host has to be declared before it and outlive it.
 */
#pragma once
// A live-data host for tests: real timers, a status panel and windows that
// only remember what they were told, and answers the test sets.

#include <QString>
#include <QStringList>
#include <array>

#include "link/live_data_host.h"
#include "platform/vcl_timer.h"
#include "support/message_capture.h"

struct Recording_Host : Live_Data_Host {
    TTimer Error_Timer;
    TTimer Short_Pulse_Timer;
    TTimer Cut_Off_Timer;
    bool Use_Cut_Off = false;

    // Panel_ErrorStatus.
    bool Panel_Visible = false;
    QString Panel_Text;
    unsigned Panel_Colour = 0;

    QStringList Warnings;
    // What the units told the user while this host was there.
    test_support::Message_Capture capture;
    // Refers to the list inside capture, which is declared first because members are initialised
    // in order of declaration.
    QStringList& Messages = capture.Messages;
    QStringList Log;  // effects on windows, in order
    QStringList Error_Lines;
    QString Work_Panel_Text;
    unsigned Work_Panel_Colour = 0;
    // Stays at -1 until Show_Temperature_Controls is called, then holds 0 or 1, so a test can tell
    // "hidden" from "never told".
    int Controls_Shown = -1;
    bool Inject_Box = false;

    // Answers.
    bool Sim = false;
    bool General = false;
    bool Config_Shown = false;
    bool Inject_Windows = false;
    bool ACB_Down = false;
    bool OSC_Record = false;
    bool PID = false;
    std::array<int, 10> PID_Values{};

    Recording_Host()
    {
        Error_Timer.Set_Interval(2000);
        Short_Pulse_Timer.Set_Interval(10000);
        Cut_Off_Timer.Set_Interval(2000);
    }

    TTimer* Timer_Error() override { return &Error_Timer; }
    TTimer* Timer_Short_Pulse() override { return &Short_Pulse_Timer; }
    // Null unless the test sets Use_Cut_Off, which gives the case of a host without this timer.
    TTimer* Timer_Cut_Off() override { return Use_Cut_Off ? &Cut_Off_Timer : nullptr; }

    void Status_Panel_Show(unsigned colour, const QString& text) override
    {
        Panel_Visible = true;
        Status_Panel_Text(colour, text);
    }
    void Status_Panel_Text(unsigned colour, const QString& text) override
    {
        Panel_Colour = colour;
        Panel_Text = text;
    }
    void Status_Panel_Hide() override
    {
        // The colour is left as it was last set; only the visibility and the text go back.
        Panel_Visible = false;
        Panel_Text.clear();
    }
    void Temperature_Warning(const QString& text) override { Warnings << text; }
    void Show_Temperature_Controls(bool on) override { Controls_Shown = on; }
    bool Sim_Checked() override { return Sim; }
    bool General_Shown() override { return General; }
    bool Configuration_Shown() override { return Config_Shown; }
    void Inject_Set_Box(bool checked) override { Inject_Box = checked; }
    void Work_Mode_Panel(const QString& text, unsigned colour) override
    {
        Work_Panel_Text = text;
        Work_Panel_Colour = colour;
    }
    void ACB_Engine(bool running) override { Log << QStringLiteral("ACB_Engine %1").arg(running); }
    // Answered from the test's flag alone: a call of ACB_Engine is logged but does not change it.
    bool ACB_Running() override { return ACB_Down; }
    void Gas_Fors_Enable(bool on) override { Log << QStringLiteral("Gas_Fors_Enable %1").arg(on); }
    bool Inject_Windows_Active() override { return Inject_Windows; }
    bool PID_Collecting() override { return PID; }
    // n counts from 0 and must stay below 10, as the array's index is not checked.
    int PID_Interval_In_Order(int n) override { return PID_Values[static_cast<std::size_t>(n)]; }
    void ECU_Error_Lines(const QStringList& lines) override { Error_Lines = lines; }
    bool OSC_Recording() override { return OSC_Record; }
    void OSC_Record_Stop() override
    {
        // Later calls of OSC_Recording answer false, as they would once a recording had ended.
        OSC_Record = false;
        Log << QStringLiteral("OSC_Record_Stop");
    }
};

// Binds a host for the lifetime of a test.
struct Bound_Host {
    explicit Bound_Host(Live_Data_Host& host) { Set_Live_Data_Host(&host); }
    // Leaves no host bound rather than the one before, so two of these must not be nested.
    ~Bound_Host() { Set_Live_Data_Host(nullptr); }
    Bound_Host(const Bound_Host&) = delete;
    Bound_Host& operator=(const Bound_Host&) = delete;
};
