#pragma once
// QuvDefaultMouseNavigator: the built-in camera navigator of each context.
// Stand-in: it does not navigate yet.

#include "render/QuvViewManager.h"

class QuvDefaultMouseNavigator : public QuvViewHandler
{
public:
    void setReset(QuvCameraInfo&) override {}
    void reset(QuvCameraInfo&) override {}
    bool handleEvent(const quv::Event&, QuvCameraInfo&) override { return false; }
};
