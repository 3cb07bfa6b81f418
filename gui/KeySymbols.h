#pragma once
// The keys the widgets and the default key handler answer, by the key symbol
// their key events carry (the X keysym of the key).

namespace quv::keysym {

constexpr int kBackSpace = 0xFF08;
constexpr int kReturn = 0xFF0D;
constexpr int kEscape = 0xFF1B;
constexpr int kHome = 0xFF50;
constexpr int kLeft = 0xFF51;
constexpr int kUp = 0xFF52;
constexpr int kRight = 0xFF53;
constexpr int kDown = 0xFF54;
constexpr int kEnd = 0xFF57;
constexpr int kKeypadEnter = 0xFF8D;
constexpr int kDelete = 0xFFFF;

} // namespace quv::keysym
