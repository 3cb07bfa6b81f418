#pragma once
// QuvWindow: a render window, one viewport of the graphics context (object type 3).
// Stand-in: only the view it shows exists yet.

#include "core/Object.h"

class QuvWindow : public quv::Object
{
public:
    explicit QuvWindow(int view) : _view(view) {}
    int GetObjectType() const override { return 3; }
    // The id of the view the window shows.
    int GetView() const { return _view; }

private:
    int _view;
};
