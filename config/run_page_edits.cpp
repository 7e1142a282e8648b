#include "config/run_page_edits.h"

#include <utility>

#include "config/param_change.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"

void Run_Page_Edits::Take(const Configuration_Class& shown, const Configuration_Class& ecu, const ECU_Image& copy)
{
    Drop();
    shown_ = shown;
    ecu_ = ecu;
    copy_ = copy;
}

void Run_Page_Edits::Owe(std::function<void()> shown)
{
    shown_back_ = std::move(shown);
    bool edited = false;
    Configuration_For_Each_ECU_Field([&](auto field) { edited = edited || !(shown_.*field == ecu_.*field); });
    if (!edited)
        return;
    owed_ = true;
    tick_ = Register_Reply_Tick(QStringLiteral("Run page edits"), [this] { Tick(); });
    // No ECU answers: no frame is made of the record any more.
    if (!ECU_Connected)
        Put_Back();
}

void Run_Page_Edits::Drop()
{
    owed_ = false;
    tick_.Reset();
}

void Run_Page_Edits::Tick()
{
    if (!owed_)
        return;
    // The give-back's frames are made of the record as they go: it holds
    // what the ECU held until the last of them is out and polling is back.
    // The page shows a field whose controls are off as one its firmware
    // lacks: not while the last write keeps them off.
    if (ECU_Connected && (Parameter_Write_Waits() || Sent_Buf[1] != '#' || Parameter_Controls_Held()))
        return;
    Put_Back();
}

void Run_Page_Edits::Put_Back()
{
    Drop();
    const bool same = ECU_Image_Same_ECU(copy_);
    const Configuration_Class& held = Configuration_Held();
    const bool known = Configuration_Held_Known();
    bool back = false;
    Configuration_For_Each_ECU_Field([&](auto field) {
        if (shown_.*field == ecu_.*field || !(Configuration.*field == ecu_.*field))
            return;
        // A value the ECU took anew stays; with no ECU answering the record
        // is the page's alone.
        if (ECU_Connected && (!same || !known || !(held.*field == ecu_.*field)))
            return;
        Configuration.*field = shown_.*field;
        back = true;
    });
    if (!back)
        return;
    Configuration_Changed();
    if (shown_back_)
        shown_back_();
}
