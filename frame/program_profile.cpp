#include "frame/program_profile.h"

const Program_Profile& Program_Profile::Workshop()
{
    static const Program_Profile profile{
        QStringLiteral("ZelmarGAS"),
        {QStringLiteral("ZelmarGAS")},
        true,
        false,
    };
    return profile;
}

namespace {
const Program_Profile* current = nullptr;
}

const Program_Profile& Current_Profile()
{
    return current ? *current : Program_Profile::Workshop();
}

void Set_Current_Profile(const Program_Profile& profile)
{
    current = &profile;
}
