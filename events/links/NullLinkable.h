#pragma once
// NullLinkable: the linkable of type 20, which offers and accepts nothing.
// One instance, made on first use and released at process exit.

#include "core/Linkable.h"

class NullLinkable : public quv::Linkable
{
public:
    // The single instance (never null).
    static NullLinkable* instance();

    // 20.
    int getLinkableType() const override { return 20; }

private:
    NullLinkable() = default;
    ~NullLinkable() override = default;
};
