#pragma once

#include <QRgb>

namespace salvent {

// The colours that mean the same everywhere. Backgrounds, borders and selections come from the palette.
inline constexpr QRgb AccentColor = 0xFF2F6FD0;
inline constexpr QRgb PositiveColor = 0xFF1B8544;
inline constexpr QRgb NegativeColor = 0xFFCC3030;
inline constexpr QRgb SecondaryTextColor = 0xFF667085;

/// Gives the application its style, palette, font and icon. Call it before the first window is made.
void InstallLook();

}  // namespace salvent
