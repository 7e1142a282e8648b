/*
 * Keeps a list of distinct texts in Msg_Queue and puts one at a time on the host's status panel.
 * Adding shows the new text at once; each later call of Show_Next_Status_Message moves Current on
 * one slot and wraps to the first. Slots 1 to Count stay gapless and in order of arrival, which
 * the cycling relies on.
 */
#include "link/status_messages.h"

#include "frame/language.h"
#include "link/colour_values.h"
#include "link/live_data_host.h"
#include "platform/state_reset.h"
#include "platform/vcl_timer.h"

ZelmarMSG_Class Msg_Queue;
bool Status_Panel_Shown = false;

namespace {

void Timer_Error_Enable(bool on)
{
    // The host may have no timer; the request is then dropped.
    if (TTimer* timer = Live_Host().Timer_Error())
        timer->Set_Enabled(on);
}

}  // namespace

void Show_Status_Message(unsigned colour, const QString& text)
{
    Timer_Error_Enable(true);
    Status_Panel_Shown = true;
    Live_Host().Status_Panel_Show(colour, text);
}

void Add_Status_Message(unsigned colour, const QString& text)
{
    // A text already queued returns here, leaving panel, timer and Current untouched, so repeated
    // reports do not disturb the rotation.
    for (int i = 1; i <= Msg_Queue.Count; ++i) {
        if (Msg_Queue.Texts[static_cast<std::size_t>(i)] == text)
            return;
    }
    if (Msg_Queue.Count < Msg_Queue_Capacity) {
        ++Msg_Queue.Count;
        Msg_Queue.Colors[Msg_Queue.Count] = colour;
        Msg_Queue.Texts[Msg_Queue.Count] = text;
        Msg_Queue.Current = Msg_Queue.Count;
    }
    Show_Status_Message(colour, text);
}

void Delete_Status_Message(const QString& text)
{
    Timer_Error_Enable(false);
    if (Msg_Queue.Count == 0)
        return;
    for (int i = 1; i <= Msg_Queue.Count; ++i) {
        if (Msg_Queue.Texts[static_cast<std::size_t>(i)] != text)
            continue;
        for (int j = i; j < Msg_Queue.Count; ++j) {
            Msg_Queue.Texts[static_cast<std::size_t>(j)] = Msg_Queue.Texts[static_cast<std::size_t>(j + 1)];
            Msg_Queue.Colors[static_cast<std::size_t>(j)] = Msg_Queue.Colors[static_cast<std::size_t>(j + 1)];
        }
        Msg_Queue.Colors[Msg_Queue.Count] = Colour_Value::Btn_Face;
        Msg_Queue.Texts[Msg_Queue.Count].clear();
        // Current takes the old Count, one past the new end, so the call below wraps to slot 1:
        // deleting one of 3 gives Current 3, Count 2, then Current 1.
        Msg_Queue.Current = Msg_Queue.Count;
        --Msg_Queue.Count;
        break;
    }
    Show_Next_Status_Message();
}

void Show_Next_Status_Message()
{
    Timer_Error_Enable(false);
    if (Msg_Queue.Count > 0) {
        if (Msg_Queue.Current < Msg_Queue.Count)
            ++Msg_Queue.Current;
        else
            Msg_Queue.Current = 1;
        Live_Host().Status_Panel_Text(Msg_Queue.Colors[Msg_Queue.Current], Msg_Queue.Texts[Msg_Queue.Current]);
        Timer_Error_Enable(true);
    } else {
        Live_Host().Status_Panel_Hide();
        Status_Panel_Shown = false;
    }
}

void Show_Data_Receiving()
{
    Add_Status_Message(Colour_Value::Aqua, Lang_Text(QStringLiteral("Error_Receiv_Data_On")));
}

void Show_Data_Loaded()
{
    // Deleting comes first because it shows the next queued text or hides the panel, which would
    // otherwise replace the text shown below.
    Delete_Status_Message(Lang_Text(QStringLiteral("Error_Receiv_Data_On")));
    Show_Status_Message(Colour_Value::Lime, Lang_Text(QStringLiteral("Error_Receiv_Data_Off")));
}

void Status_Messages_Reset()
{
    Msg_Queue = ZelmarMSG_Class{};
    Status_Panel_Shown = false;
}

// Back to how the program starts, before every test.
ZELMAR_STATE_START_VALUES("link/status_messages", Unit,
    Msg_Queue, Status_Panel_Shown);
