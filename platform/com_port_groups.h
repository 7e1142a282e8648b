#pragma once
// The setting groups of a port. Each keeps a back-pointer to its port; a value
// that changes is stored and, when the group has a port, applied at once
// (parity and flow control through the line settings, time-outs and buffer
// sizes through their own apply steps). Assign copies a group of the same
// class and re-applies it; assigning another class fails.

#include "platform/com_port_types.h"

class TCustomComPort;

class TComGroup {
public:
    TComGroup() = default;
    TComGroup(const TComGroup&) = delete;
    TComGroup& operator=(const TComGroup&) = delete;
    virtual ~TComGroup() = default;

    // Throws std::invalid_argument unless overridden for the source's class.
    virtual void Assign(const TComGroup& source);
    virtual const char* Class_Name() const = 0;

    TCustomComPort* ComPort() const { return port_; }

protected:
    friend class TCustomComPort;
    TCustomComPort* port_ = nullptr;
};

class TComParity : public TComGroup {
public:
    void Assign(const TComGroup& source) override;
    const char* Class_Name() const override { return "TComParity"; }

    TParityBits Bits() const { return bits_; }
    void Set_Bits(TParityBits value);
    bool Check() const { return check_; }
    void Set_Check(bool value);
    bool Replace() const { return replace_; }
    void Set_Replace(bool value);
    unsigned char ReplaceChar() const { return replace_char_; }
    void Set_ReplaceChar(unsigned char value);

private:
    void Changed();

    TParityBits bits_ = TParityBits::prNone;
    bool check_ = false;
    bool replace_ = false;
    unsigned char replace_char_ = 0;
};

class TComFlowControl : public TComGroup {
public:
    void Assign(const TComGroup& source) override;
    const char* Class_Name() const override { return "TComFlowControl"; }

    // The shorthand, derived from the fields (fcCustom when no rule fits).
    TFlowControl FlowControl() const;
    // Any value but fcCustom first clears RTS handshake, CTS output flow and
    // both XON/XOFF switches, then sets what the value needs; the line is
    // re-applied in every case. DSR flow and DTR control are left alone.
    void Set_FlowControl(TFlowControl value);

    bool OutCTSFlow() const { return out_cts_flow_; }
    void Set_OutCTSFlow(bool value);
    bool OutDSRFlow() const { return out_dsr_flow_; }
    void Set_OutDSRFlow(bool value);
    TDTRFlowControl ControlDTR() const { return control_dtr_; }
    void Set_ControlDTR(TDTRFlowControl value);
    TRTSFlowControl ControlRTS() const { return control_rts_; }
    void Set_ControlRTS(TRTSFlowControl value);
    bool XonXoffOut() const { return xon_xoff_out_; }
    void Set_XonXoffOut(bool value);
    bool XonXoffIn() const { return xon_xoff_in_; }
    void Set_XonXoffIn(bool value);
    bool DSRSensitivity() const { return dsr_sensitivity_; }
    void Set_DSRSensitivity(bool value);
    bool TxContinueOnXoff() const { return tx_continue_on_xoff_; }
    void Set_TxContinueOnXoff(bool value);
    unsigned char XonChar() const { return xon_char_; }
    void Set_XonChar(unsigned char value);
    unsigned char XoffChar() const { return xoff_char_; }
    void Set_XoffChar(unsigned char value);

private:
    void Changed();

    bool out_cts_flow_ = false;
    bool out_dsr_flow_ = false;
    TDTRFlowControl control_dtr_ = TDTRFlowControl::dtrDisable;
    TRTSFlowControl control_rts_ = TRTSFlowControl::rtsDisable;
    bool xon_xoff_out_ = false;
    bool xon_xoff_in_ = false;
    bool dsr_sensitivity_ = false;
    bool tx_continue_on_xoff_ = false;
    unsigned char xon_char_ = 17;
    unsigned char xoff_char_ = 19;
};

// Milliseconds, with the meaning of the Windows time-out record: -1 is the
// all-ones value ("MAXDWORD"), 0 means "not used".
class TComTimeouts : public TComGroup {
public:
    void Assign(const TComGroup& source) override;
    const char* Class_Name() const override { return "TComTimeouts"; }

    int ReadInterval() const { return read_interval_; }
    void Set_ReadInterval(int value);
    int ReadTotalMultiplier() const { return read_total_multiplier_; }
    void Set_ReadTotalMultiplier(int value);
    int ReadTotalConstant() const { return read_total_constant_; }
    void Set_ReadTotalConstant(int value);
    int WriteTotalMultiplier() const { return write_total_multiplier_; }
    void Set_WriteTotalMultiplier(int value);
    int WriteTotalConstant() const { return write_total_constant_; }
    void Set_WriteTotalConstant(int value);

private:
    void Changed();

    int read_interval_ = -1;
    int read_total_multiplier_ = 0;
    int read_total_constant_ = 0;
    int write_total_multiplier_ = 100;
    int write_total_constant_ = 1000;
};

// Driver buffer sizes in bytes. A positive odd size is stored one less.
class TComBuffer : public TComGroup {
public:
    void Assign(const TComGroup& source) override;
    const char* Class_Name() const override { return "TComBuffer"; }

    int InputSize() const { return input_size_; }
    void Set_InputSize(int value);
    int OutputSize() const { return output_size_; }
    void Set_OutputSize(int value);

private:
    void Changed();

    int input_size_ = 1024;
    int output_size_ = 1024;
};

// The even size a buffer setting stores.
constexpr int Buffer_Size_Stored(int value)
{
    return value > 0 && value % 2 == 1 ? value - 1 : value;
}
