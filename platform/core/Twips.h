#pragma once

// Geometry is in twips, as the host's windows are designed; the screen has 15 twips a pixel.
namespace tessarin::twips {

inline constexpr int kPerPixel = 15;

constexpr int ToPixels(int twips) {
    return twips / kPerPixel;
}

constexpr int FromPixels(int pixels) {
    return pixels * kPerPixel;
}

}  // namespace tessarin::twips
