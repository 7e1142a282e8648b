#pragma once
// A run that tries values of its own (the RPM sensitivity sweep) puts them in
// the record, which may hold the page's unsent edits of the same fields (typed,
// or a car file loaded and not sent); its give-back puts what the ECU held
// there. The edits come back once the give-back's frames are out, shown and
// still unsent, wherever the ECU and the record still hold what the ECU held
// at the start: the page keeps what it showed, and no car file takes the
// value given back in its place.

#include <functional>

#include "link/reply_ticks.h"
#include "record/configuration_record.h"
#include "record/ecu_image.h"

class Run_Page_Edits {
public:
    // At the run's start: the record as the page shows it, and the same
    // record as the ECU holds it (ECU_Configuration_Over of the run's copy),
    // which is the copy's.
    void Take(const Configuration_Class& shown, const Configuration_Class& ecu, const ECU_Image& copy);
    // The give-back is queued: the edits come back once no write waits and
    // the exchange polls again (at once while no ECU answers); shown, when
    // any came back, runs then.
    void Owe(std::function<void()> shown = {});
    // Nothing comes back (another ECU answers).
    void Drop();
    // Owed and not back yet: a car file saved now would take the value given
    // back for the page's.
    bool Owed() const { return owed_; }

private:
    void Tick();
    void Put_Back();

    Configuration_Class shown_;
    Configuration_Class ecu_;
    ECU_Image copy_;
    bool owed_ = false;
    std::function<void()> shown_back_;
    Reply_Tick_List::Registration tick_;
};
