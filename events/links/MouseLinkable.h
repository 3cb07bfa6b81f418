#pragma once
// MouseLinkable: the mouse as a link source (type 8, position only). One
// instance, made on first use and released at process exit.

#include "core/Linkable.h"

class MouseLinkable : public quv::Linkable
{
public:
    // The single instance (never null).
    static MouseLinkable* instance();

    // 8.
    int getLinkableType() const override { return 8; }
    // 1 (position).
    int getSourceType() const override { return 1; }
    // The position Quv::Mouse_GetPos gives for the mode (its units), z 0;
    // true. (0, 0, 0) once the engine is gone.
    bool getPosition(float* out, int mode) override;

private:
    MouseLinkable() = default;
    ~MouseLinkable() override = default;
};
