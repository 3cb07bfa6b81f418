#pragma once
// A yield implementation that stands for the other script threads of a run:
// when the calling thread opens a bracket (the outermost, on any thread) it
// runs what such a thread would do at that moment (`atOpen`), and again just
// before the bracket closes (`atClose`). A facade member that changes
// something inside its bracket shows it to `atClose`; one that uses an object
// after the wait without looking it up again meets `atOpen`'s removal.
//
//     osg::ref_ptr<quvtest::IntrudingYield> others = new quvtest::IntrudingYield;
//     others->atOpen = [&] { engine.Tex_Remove(id, 0); };
//     quvtest::IntrudingYield::Installed installed(others.get());
//     EXPECT_FALSE(engine.Tex_LoadFile(id, "x.png", 0, 0, 0));

#include "core/QuvYieldManager.h"

#include <osg/ref_ptr>

#include <functional>

namespace quvtest {

class IntrudingYield : public QuvYieldImplementation
{
public:
    void beginYield() override
    {
        if (_depth++ > 0)
            return;
        ++brackets;
        ++open;
        if (atOpen)
            atOpen();
    }
    void endYield() override
    {
        if (_depth == 0 || --_depth > 0)
            return;
        if (atClose)
            atClose();
        --open;
    }

    std::function<void()> atOpen;
    std::function<void()> atClose;
    // Outermost brackets opened so far, and those open now.
    int brackets = 0;
    int open = 0;

    // Installs the implementation for its lifetime.
    class Installed
    {
    public:
        explicit Installed(IntrudingYield* yield) { QuvYieldManager::get().setYieldImplementation(yield); }
        ~Installed() { QuvYieldManager::get().setYieldImplementation(nullptr); }
        Installed(const Installed&) = delete;
        Installed& operator=(const Installed&) = delete;
    };

private:
    int _depth = 0;
};

} // namespace quvtest
