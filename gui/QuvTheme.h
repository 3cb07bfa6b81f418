#pragma once
// QuvTheme: the widget colours and images of the "quv.theme." options.
// Stand-in: the theme holds only its 17 colour slots and reads no options yet.

#include <array>

class QuvOptions;

class QuvTheme
{
public:
    static constexpr int ColorCount = 17;

    // A theme whose colour slots are all zero.
    QuvTheme() = default;
    // The process-wide theme.
    static QuvTheme& get();
    // Reads the theme from the options.
    void setFromOptions(const QuvOptions* /*options*/) {}
    // Sets colour slot 0-16; other slots are ignored.
    void setColor(int slot, float r, float g, float b, float a);
    // Writes colour slot 0-16 into rgba; false (nothing written) for other slots.
    bool getColor(int slot, float* rgba) const;

private:
    std::array<std::array<float, 4>, ColorCount> _colors{};
};
