#pragma once
// The block writes of the script family: the '1' frame announces how long the
// next frame is; the '2', '3' and '4' frames carry the configuration, the
// calibration and the injection factors as (code, byte 2, byte 3) triples of
// the codes in Param_List; '-' carries the car name and '5' the flag word.
// The identification request '0' and the script's live-data request are
// request builders (request_builders.h).

#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "link/param_encoders.h"

// The triples of codes as the script family's encoders give them. A code the
// family does not send repeats the triple before it (previous: the one
// before the first), so the block keeps the length it was announced with.
// No_Temperature_Table when a temperature code finds no table: nothing packed.
Encode_Status Pack_Param_Triples(const std::vector<std::uint8_t>& codes, const Encode_Inputs& in, Param_Triple previous,
                                 std::vector<Param_Triple>& out);

// Packs the triples of Param_List into Sending_Buf from byte 2 (running each
// encoder's prestep, and marking CFG_Unsaved as the encoders do). Refused,
// with Sending_Buf as it was, for a list longer than a frame holds and when
// a temperature cannot be encoded.
Param_Send Fill_Param_Block();

// '2', '3' ('3' after Calc_CLB_Slopes), '4' (after the adjustment page gave
// its factors): the block of Param_List, 3 x Param_Count + 3 bytes, 3-byte answer.
Param_Send Send_CFG_Param_Block();
Param_Send Send_CLB_Param_Block();
Param_Send Send_Cyl_Param_Block();

// '1': [class, '1', '1', Block_Quantity], and the status message
// "Error_Transmission" in aqua.
void Send_Block_Announce();
// The one-parameter list for the code in Pending_Command into Param_List, with
// the codes that travel with it by the page's states; Prepare_Change_Block
// also sets Block_Quantity.
void Build_Change_Param_List();
void Prepare_Change_Block();
// '-': the first 8 characters of Car_Num (code page 1251), 0xFF for each
// missing one.
std::array<std::uint8_t, 8> Car_Name_Bytes(const QString& car_num);
void Send_Car_Name_Block();
// '5': Command_Flags, high byte first; clears ECU_Data_Saved.
inline constexpr std::uint8_t Cmd_Flag_Word = '5';
void Send_Command_Flags();
