#pragma once
// The rotating queue of status messages shown in the main window's error-status
// panel (Panel_ErrorStatus): up to 10 texts with their colours; Timer_Error
// (2000 ms) shows the next one. Texts are language texts, looked up by the caller.

#include <QString>
#include <array>
#include <cstdint>

inline constexpr int Msg_Queue_Capacity = 10;

class ZelmarMSG_Class {
public:
    std::array<unsigned, Msg_Queue_Capacity + 1> Colors{};  // 1-based
    std::uint8_t Count = 0;
    std::uint8_t Current = 0;  // 1-based index of the text shown
    // Status byte 6 of the last live-data answer with bits 0-1 cleared. Engine
    // running and normal pressure at creation, so a first answer saying so
    // raises no message.
    std::uint8_t Flags = 0xC0;
    std::array<QString, Msg_Queue_Capacity + 1> Texts;  // 1-based
};

extern ZelmarMSG_Class Msg_Queue;

// Panel_ErrorStatus is to be shown (again when a block write ends).
extern bool Status_Panel_Shown;

// Shows the text on the colour at once, without queuing it; the next
// Timer_Error tick replaces it.
void Show_Status_Message(unsigned colour, const QString& text);
// Queues the text unless it is queued already, and shows it. A text that finds
// the queue full is shown once without being queued.
void Add_Status_Message(unsigned colour, const QString& text);
// Removes the first entry with the text and shows the next one.
void Delete_Status_Message(const QString& text);
// The next queued text (cycling); an empty queue hides the panel. Also the
// Timer_Error handler.
void Show_Next_Status_Message();

// Script actions 77 and 78: "Receiv data" while a full read runs, "Data loaded" after.
void Show_Data_Receiving();
void Show_Data_Loaded();

// An empty queue as at creation, the panel not to be shown.
void Status_Messages_Reset();
