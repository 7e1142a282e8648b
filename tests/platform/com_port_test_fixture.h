#pragma once
// A port on a fake ECU for the port component's tests. ComPort_Error is
// process-wide, so every test starts with it cleared.

#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "platform/com_port.h"
#include "support/fake_ecu.h"
#include "support/qt_wait.h"

class Com_Port_Test : public ::testing::Test {
protected:
    void SetUp() override
    {
        ComPort_Error = 0;
        port = std::make_unique<TComPort>();
        port->Port_Set_Name(QString::fromStdString(fake.Port_Path()));
        port->Timeouts().Set_ReadInterval(2000);
    }

    void TearDown() override
    {
        fake.Stop_Answering();  // no responder runs on into the fixture's end
        port.reset();  // closes before the fake goes away
        ComPort_Error = 0;
    }

    // Writes a frame as the link does.
    int Write(const test_support::Bytes& bytes)
    {
        return port->Port_Write(bytes.data(), static_cast<int>(bytes.size()));
    }

    test_support::Bytes Read(int count)
    {
        test_support::Bytes bytes(static_cast<std::size_t>(count));
        const int n = port->Port_Read(bytes.data(), count);
        bytes.resize(static_cast<std::size_t>(std::max(n, 0)));
        return bytes;
    }

    test_support::Fake_ECU fake;
    std::unique_ptr<TComPort> port;
};
