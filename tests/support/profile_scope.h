#pragma once
// The two programs' profiles for tests that run a shared unit in each, and a
// guard that makes one of them current for its lifetime.

#include <array>

#include "frame/program_profile.h"

namespace test_support {

struct Program_Case {
    const char* Name;
    const Program_Profile& Profile;
};

inline std::array<Program_Case, 2> Both_Programs()
{
    return {{{"workshop", Program_Profile::Workshop()}, {"installer", Program_Profile::Installer()}}};
}

class Profile_Scope {
public:
    explicit Profile_Scope(const Program_Profile& profile) : saved_(Current_Profile())
    {
        Set_Current_Profile(profile);
    }
    ~Profile_Scope() { Set_Current_Profile(saved_); }
    Profile_Scope(const Profile_Scope&) = delete;
    Profile_Scope& operator=(const Profile_Scope&) = delete;

private:
    const Program_Profile& saved_;
};

}  // namespace test_support
