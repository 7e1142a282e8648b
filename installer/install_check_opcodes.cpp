// The installation check's control opcodes: jumps, skips, loops, the next
// step, waits and messages, each with its operands bounded.
#include "installer/install_check.h"

#include <algorithm>

#include "installer/install_check_parts.h"
#include "platform/vcl_timer.h"

namespace drova::check_parts {

// Each false return comes after Program_Error and before this function moves the position or
// changes a cell.
bool Control_Opcode(int p, std::int32_t op)
{
    // Fails without touching value when the cell lies outside the code. Callers chain it with ||,
    // so the range checks run only on operands that were really read.
    const auto operand = [p](int k, std::int32_t& value) {
        if (!In_Code(p + k))
            return false;
        value = Wizard_Code[static_cast<std::size_t>(p + k)];
        return true;
    };
    std::int32_t a = 0;
    std::int32_t b = 0;
    std::int32_t c = 0;
    switch (static_cast<Check_Op>(op)) {
    case Check_Op::End:
    case Check_Op::Unused_4:
    case Check_Op::Unused_6:
        return true;
    case Check_Op::Jump:
        if (!operand(1, a)) {
            Program_Error(p, op);
            return false;
        }
        Wizard_Code_Pos = a;
        return true;
    case Check_Op::Skip:
        if (!operand(1, a)) {
            Program_Error(p, op);
            return false;
        }
        // Counted from the opcode's own cell: at p = 10 an operand of 3 continues at 13.
        Wizard_Code_Pos = p + a;
        return true;
    case Check_Op::Loop: {
        if (!operand(1, a) || !operand(2, b) || !operand(3, c) || b < 0 || b > Wizard_Code_Cells || c < 0 || c > b) {
            Program_Error(p, op);
            return false;
        }
        // The count lives in the program's third operand cell, so it survives between passes. With
        // b = 3 the loop jumps back at counts 0, 1 and 2, then at 3 resets to 0 and leaves, ready
        // to be entered again.
        auto& counter = Wizard_Code[static_cast<std::size_t>(p + 3)];
        if (counter < b) {
            ++counter;
            Wizard_Code_Pos = p - a;
        } else {
            counter = 0;
            Wizard_Code_Pos = p + 4;
        }
        return true;
    }
    case Check_Op::Next_Step:
        Wizard_Next_Step();
        // Advances from wherever Wizard_Next_Step left the position, not from p.
        ++Wizard_Code_Pos;
        return true;
    case Check_Op::Wait: {
        if (!operand(1, a) || a < 1 || a > Wizard_Wait_Max_Ms) {
            Program_Error(p, op);
            return false;
        }
        Wizard_Code_Pos = p + 1;
        if (TTimer* timer = Check_Timer()) {
            // Wait_Of, when set, replaces the program's time; a result of 0 still becomes 1 ms.
            timer->Set_Interval(std::max(1, Check_Times.Wait_Of ? Check_Times.Wait_Of(a) : a));
            timer->Set_Enabled(true);
        }
        Wizard_Hold = true;
        return true;
    }
    case Check_Op::Message: {
        // A one-byte message code, a picture of the panel, a colour code.
        if (!operand(1, a) || !operand(2, b) || !operand(3, c) || a < 0 || a > 255 || b < Code(Msg_Picture::None)
            || b > Code(Msg_Picture::Green) || c < Msg_Colour_White || c > Msg_Colour_Success) {
            Program_Error(p, op);
            return false;
        }
        // Operands 20, 1, 52 show the MSG_Default text with the blue picture in a blue font.
        Wizard_Show_Message(Wizard_Message_Text(a), static_cast<Msg_Picture>(b), Wizard_Message_Colour(c));
        Wizard_Code_Pos = p + 4;
        return true;
    }
    default:
        return true;
    }
}

bool Unexecuted(std::int32_t cell)
{
    // Besides 4 and 6 this covers 9 to 19; 20 is already an action.
    return cell == Code(Check_Op::Unused_4) || cell == Code(Check_Op::Unused_6)
           || (cell > Code(Check_Op::Message) && cell <= Last_Control_Cell);
}

}  // namespace drova::check_parts
