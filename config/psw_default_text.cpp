#include "config/psw_default_text.h"

#include <array>

namespace {

// Rows are added together with the window itself.
constexpr std::array<Default_Text_Pair, 0> pairs{};

}  // namespace

std::span<const Default_Text_Pair> PSW_Default_Pairs()
{
    return pairs;
}

void PSW_Default_Text(const QString& key, QString& result)
{
    Find_Default_Text(pairs, key, result);
}
