#pragma once
// What the two files of the step actions share: waits, the failed end of a
// run, and the curve actions that the registry enters.

#include <QString>

// The slice ends and the program goes on after n replies (at least 1, so a
// countdown can never pass 0 unseen).
void ACB_Wait_Replies(int n);
// A transfer was asked for: the program goes on 0.5 s after it has ended.
// When none started (no ECU), it goes on after those 0.5 s at once.
void ACB_Wait_For_Transfer();
// The run stops through its stop program and ends with this result text.
void ACB_Fail_Run(const QString& final_prompt);
// "Autocalibration failed." with the jet recommendation of the last averages.
QString ACB_Failed_Text();
// Both phases have samples and the petrol average is above 0; else the
// comparison and the corrections mark the run as failed for lack of samples.
bool ACB_Samples_Usable();
void ACB_Samples_Missing_Clear();
int ACB_Last_Index();

// Curve actions (codes in the registry).
void ACB_Default_Start();        // 21
void ACB_Best_Diff_Reset();      // 23
void ACB_Transmit_Calibration(); // 32
void ACB_Take_Optimum();         // 33
void ACB_Idle_Finish();          // 34
void ACB_Restore_Calibration();  // 36
void ACB_Offset_Start();         // 54
void ACB_Offset_Restore_Best();  // 55
