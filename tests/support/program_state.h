#pragma once
// What a main window's run leaves in the units it drives, back to the start
// of a program: the last answer in the frame buffers (a new window decodes it
// at its start and draws its values), the live values decoded, the status
// queue, the record, the car file's and the transfer's state, the codecs'
// remembered bytes. Each window test starts as a program does.

namespace test_support {

void Program_State_Reset();

}  // namespace test_support
