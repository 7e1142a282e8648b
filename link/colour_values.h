#pragma once
// Colours as the link's displays pass them: the toolkit's colour values with
// red in the low byte, plus the button-face system colour, which a display maps
// to its palette.

namespace Colour_Value {

inline constexpr unsigned Red = 0x0000FF;
inline constexpr unsigned Lime = 0x00FF00;
inline constexpr unsigned Yellow = 0x00FFFF;
inline constexpr unsigned Aqua = 0xFFFF00;
inline constexpr unsigned Silver = 0xC0C0C0;
inline constexpr unsigned Purple = 0x800080;
inline constexpr unsigned Green = 0x008000;
inline constexpr unsigned Blue = 0xFF0000;
inline constexpr unsigned White = 0xFFFFFF;
inline constexpr unsigned Black = 0x000000;
// Not an RGB value: the system's button face.
inline constexpr unsigned Btn_Face = 0x8000000F;

}  // namespace Colour_Value
