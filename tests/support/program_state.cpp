#include "support/program_state.h"

#include "config/acb_state.h"
#include "record/config_file_state.h"
#include "frame/frame_state.h"
#include "frame/view_steps.h"
#include "link/frame_buffers.h"
#include "link/link_state.h"
#include "link/live_data.h"
#include "link/live_status.h"
#include "link/live_work_mode.h"
#include "tools/osc_record_writer.h"
#include "link/simulator.h"
#include "link/status_messages.h"
#include "link/temperature_table.h"
#include "link/value_codecs.h"

namespace test_support {

void Program_State_Reset()
{
    View_Steps = {};
    Link_State_Reset();
    Frame_Buffers_Reset();
    // A run started in one test (Start pressed without an ECU) never goes on in the next.
    ACB_State_Reset();
    Live_Data_Reset();
    Live_Work_Mode_Reset();
    Live_Status_Reset();
    Status_Messages_Reset();
    OSC_Record_Reset();
    Simulator_Reset();
    Value_Codecs_Reset();
    Temperature_Table_Reset();
    Config_File_State_Reset();
    Frame_State_Reset();
}

}  // namespace test_support
