/*
 * Holds the port's settings and pushes changes to the port. A setter compares the new value with
 * the stored one and, if they differ, stores it and calls its group's Changed(), which asks the
 * owning port to apply the settings. Assign copies the fields directly and calls Changed() once at
 * the end. Parity and flow control share one apply step, while time-outs and buffer sizes have
 * their own. A group without a port just keeps its values, so it can serve as a plain record.
 */
#include "platform/com_port_groups.h"

#include <stdexcept>
#include <string>

#include "platform/com_port.h"

namespace {

// Stores value into field; true when it changed.
template <typename T>
bool Store(T& field, T value)
{
    // Reporting an equal value as unchanged spares the device a needless apply when a setter
    // repeats the current value.
    if (field == value)
        return false;
    field = value;
    return true;
}

}  // namespace

void TComGroup::Assign(const TComGroup& source)
{
    // Both names come from the virtual Class_Name(), so giving a buffer group to a parity group
    // reads "Cannot assign a TComBuffer to a TComParity".
    throw std::invalid_argument(std::string("Cannot assign a ") + source.Class_Name() + " to a " + Class_Name());
}

// ---- parity ----

void TComParity::Changed()
{
    // Runs after the field is stored, so the port finds the new value in the group.
    if (port_)
        port_->Port_Apply_Line();
}

void TComParity::Assign(const TComGroup& source)
{
    // The pointer form of the cast gives null for another class instead of throwing std::bad_cast.
    // The base Assign then raises the error before a field is touched.
    const auto* other = dynamic_cast<const TComParity*>(&source);
    if (!other) {
        TComGroup::Assign(source);
        return;
    }
    // Copying past the setters means one apply for the whole group, not up to four with
    // half-copied settings in between. The back-pointer is not copied: the target stays with its
    // own port.
    bits_ = other->bits_;
    check_ = other->check_;
    replace_ = other->replace_;
    replace_char_ = other->replace_char_;
    Changed();
}

void TComParity::Set_Bits(TParityBits value)
{
    if (Store(bits_, value))
        Changed();
}

void TComParity::Set_Check(bool value)
{
    if (Store(check_, value))
        Changed();
}

void TComParity::Set_Replace(bool value)
{
    if (Store(replace_, value))
        Changed();
}

void TComParity::Set_ReplaceChar(unsigned char value)
{
    // Applied even while replacement is switched off; the setter does not look at replace_.
    if (Store(replace_char_, value))
        Changed();
}

// ---- flow control ----

void TComFlowControl::Changed()
{
    if (port_)
        port_->Port_Apply_Line();
}

void TComFlowControl::Assign(const TComGroup& source)
{
    const auto* other = dynamic_cast<const TComFlowControl*>(&source);
    if (!other) {
        TComGroup::Assign(source);
        return;
    }
    // All ten fields are copied, including the DSR, DTR and character settings that the
    // FlowControl shorthand ignores.
    out_cts_flow_ = other->out_cts_flow_;
    out_dsr_flow_ = other->out_dsr_flow_;
    control_dtr_ = other->control_dtr_;
    control_rts_ = other->control_rts_;
    xon_xoff_out_ = other->xon_xoff_out_;
    xon_xoff_in_ = other->xon_xoff_in_;
    dsr_sensitivity_ = other->dsr_sensitivity_;
    tx_continue_on_xoff_ = other->tx_continue_on_xoff_;
    xon_char_ = other->xon_char_;
    xoff_char_ = other->xoff_char_;
    Changed();
}

TFlowControl TComFlowControl::FlowControl() const
{
    using enum TRTSFlowControl;
    // Each rule needs all four fields to match, so at most one can fit and their order does not
    // matter. RTS handshake without CTS output flow, for instance, fits none and gives fcCustom.
    if (control_rts_ == rtsHandshake && out_cts_flow_ && !xon_xoff_in_ && !xon_xoff_out_)
        return TFlowControl::fcHardware;
    if (control_rts_ == rtsDisable && !out_cts_flow_ && xon_xoff_in_ && xon_xoff_out_)
        return TFlowControl::fcSoftware;
    if (control_rts_ == rtsDisable && !out_cts_flow_ && !xon_xoff_in_ && !xon_xoff_out_)
        return TFlowControl::fcNone;
    return TFlowControl::fcCustom;
}

void TComFlowControl::Set_FlowControl(TFlowControl value)
{
    // fcCustom has no field values of its own, so the fields stay as they are. FlowControl() may
    // therefore still answer fcHardware after fcCustom was set.
    if (value != TFlowControl::fcCustom) {
        // Clearing first removes what the previous mode left. Going from fcHardware to fcSoftware
        // with CTS flow still on would read back as fcCustom. For fcNone the cleared state is
        // already the result.
        control_rts_ = TRTSFlowControl::rtsDisable;
        out_cts_flow_ = false;
        xon_xoff_in_ = false;
        xon_xoff_out_ = false;
        if (value == TFlowControl::fcHardware) {
            control_rts_ = TRTSFlowControl::rtsHandshake;
            out_cts_flow_ = true;
        } else if (value == TFlowControl::fcSoftware) {
            xon_xoff_in_ = true;
            xon_xoff_out_ = true;
        }
    }
    Changed();
}

void TComFlowControl::Set_OutCTSFlow(bool value)
{
    if (Store(out_cts_flow_, value))
        Changed();
}

void TComFlowControl::Set_OutDSRFlow(bool value)
{
    if (Store(out_dsr_flow_, value))
        Changed();
}

void TComFlowControl::Set_ControlDTR(TDTRFlowControl value)
{
    if (Store(control_dtr_, value))
        Changed();
}

void TComFlowControl::Set_ControlRTS(TRTSFlowControl value)
{
    // Through the single setters, hardware flow takes two calls, this one and Set_OutCTSFlow, with
    // an apply after each. Set_FlowControl reaches the same state with one apply.
    if (Store(control_rts_, value))
        Changed();
}

void TComFlowControl::Set_XonXoffOut(bool value)
{
    // Turning off one direction of software flow leaves the other on, and FlowControl() then
    // reports fcCustom.
    if (Store(xon_xoff_out_, value))
        Changed();
}

void TComFlowControl::Set_XonXoffIn(bool value)
{
    if (Store(xon_xoff_in_, value))
        Changed();
}

void TComFlowControl::Set_DSRSensitivity(bool value)
{
    if (Store(dsr_sensitivity_, value))
        Changed();
}

void TComFlowControl::Set_TxContinueOnXoff(bool value)
{
    if (Store(tx_continue_on_xoff_, value))
        Changed();
}

void TComFlowControl::Set_XonChar(unsigned char value)
{
    if (Store(xon_char_, value))
        Changed();
}

void TComFlowControl::Set_XoffChar(unsigned char value)
{
    if (Store(xoff_char_, value))
        Changed();
}

// ---- time-outs ----

void TComTimeouts::Changed()
{
    if (port_)
        port_->Port_Apply_Timeouts();
}

void TComTimeouts::Assign(const TComGroup& source)
{
    const auto* other = dynamic_cast<const TComTimeouts*>(&source);
    if (!other) {
        TComGroup::Assign(source);
        return;
    }
    read_interval_ = other->read_interval_;
    read_total_multiplier_ = other->read_total_multiplier_;
    read_total_constant_ = other->read_total_constant_;
    write_total_multiplier_ = other->write_total_multiplier_;
    write_total_constant_ = other->write_total_constant_;
    Changed();
}

void TComTimeouts::Set_ReadInterval(int value)
{
    // Stored without a range check, so -1 passes through as it is.
    if (Store(read_interval_, value))
        Changed();
}

void TComTimeouts::Set_ReadTotalMultiplier(int value)
{
    if (Store(read_total_multiplier_, value))
        Changed();
}

void TComTimeouts::Set_ReadTotalConstant(int value)
{
    if (Store(read_total_constant_, value))
        Changed();
}

void TComTimeouts::Set_WriteTotalMultiplier(int value)
{
    if (Store(write_total_multiplier_, value))
        Changed();
}

void TComTimeouts::Set_WriteTotalConstant(int value)
{
    if (Store(write_total_constant_, value))
        Changed();
}

// ---- buffer sizes ----

void TComBuffer::Changed()
{
    if (port_)
        port_->Port_Apply_Buffer();
}

void TComBuffer::Assign(const TComGroup& source)
{
    const auto* other = dynamic_cast<const TComBuffer*>(&source);
    if (!other) {
        TComGroup::Assign(source);
        return;
    }
    // Copied without rounding, since the defaults are even and the setters have already rounded
    // the source's values.
    input_size_ = other->input_size_;
    output_size_ = other->output_size_;
    Changed();
}

void TComBuffer::Set_InputSize(int value)
{
    // Rounding comes before the comparison: with 1024 stored, a request for 1025 becomes 1024 and
    // counts as unchanged, so nothing is applied.
    if (Store(input_size_, Buffer_Size_Stored(value)))
        Changed();
}

void TComBuffer::Set_OutputSize(int value)
{
    // The same rounding turns 1 into 0, while 0 and negative values are stored as given.
    if (Store(output_size_, Buffer_Size_Stored(value)))
        Changed();
}
