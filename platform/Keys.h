#pragma once
// The keys the windows act on, and the modifier keys held with them, in our own codes:
// each backend maps its key events onto them.

namespace platform {

enum class Key {
    Other,
    Return,  // either Enter key
    Escape,
};

inline constexpr unsigned kModifierShift = 0x1;
inline constexpr unsigned kModifierControl = 0x2;
inline constexpr unsigned kModifierAlt = 0x4;

}  // namespace platform
