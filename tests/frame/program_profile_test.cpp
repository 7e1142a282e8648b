#include <gtest/gtest.h>

#include "frame/program_profile.h"

TEST(Program_Profile, WorkshopIsTheDefault)
{
    EXPECT_EQ(Current_Profile().Product_Name, "ZelmarGAS");
    EXPECT_TRUE(Current_Profile().Reads_Command_Line);
}
