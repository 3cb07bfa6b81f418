#pragma once
// The yield bracket. Engine code brackets every long or blocking operation with
// beginYield/endYield; the script bridge installs the one implementation that
// releases and retakes the interpreter lock in between. Without one the bracket
// does nothing. Brackets may nest and may be opened on any thread.

#include "core/Referenced.h"

#include <osg/ref_ptr>

// What the script bridge implements. endYield must restore exactly what the
// matching beginYield of the same thread released.
class QuvYieldImplementation : public quv::Referenced
{
public:
    virtual void beginYield() = 0;
    virtual void endYield() = 0;
};

class QuvYieldManager
{
public:
    QuvYieldManager() = default;
    // A copy shares the other's implementation.
    QuvYieldManager(const QuvYieldManager& other) = default;
    QuvYieldManager& operator=(const QuvYieldManager& other) = default;
    ~QuvYieldManager();

    // The single process-wide manager, made on first use.
    static QuvYieldManager& get();

    // Installs the implementation (null uninstalls); the same pointer again changes nothing.
    void setYieldImplementation(QuvYieldImplementation* implementation);
    // The installed implementation, or null.
    QuvYieldImplementation* getYieldImplementation() const { return _implementation.get(); }

    // Calls the installed implementation's beginYield; nothing without one.
    void beginYield();
    // Calls the installed implementation's endYield; nothing without one.
    void endYield();

private:
    osg::ref_ptr<QuvYieldImplementation> _implementation;
};

// Opens a bracket and closes it when left, also when the bracketed work throws.
// Code that wants to close the bracket earlier calls close().
//
// The rule for every bracket: while it is open, any script thread may run
// any command, so the bracket goes around the wait itself and nothing else:
// reading a file into an object no other thread sees yet, waiting for the
// window thread, a device, a plug-in or the user. What the wait's caller
// changes that a script thread can reach (id tables, scene graphs, windows,
// views, options, the engine's state) is changed before the bracket opens or
// after it closes, never inside; an object used after the bracket is held by
// a counted reference, and what the script may have removed meanwhile is
// looked up again. Work that is long but waits for nothing (a traversal, a
// pick, a hint) runs with the bracket closed. Never drop a bracket around a
// long wait: every other script thread would stand still until it ends.
class QuvYieldScope
{
public:
    QuvYieldScope() { QuvYieldManager::get().beginYield(); }
    ~QuvYieldScope() { close(); }
    QuvYieldScope(const QuvYieldScope&) = delete;
    QuvYieldScope& operator=(const QuvYieldScope&) = delete;

    // Ends the bracket now; the destructor then does nothing.
    void close()
    {
        if (_open)
        {
            _open = false;
            QuvYieldManager::get().endYield();
        }
    }

private:
    bool _open = true;
};

// Inside a bracket this thread opened (and did not nest): closes it for its
// lifetime and opens it again at its end, so that script threads are held
// out of work done in the middle of a long bracketed wait.
class QuvYieldHold
{
public:
    QuvYieldHold() { QuvYieldManager::get().endYield(); }
    ~QuvYieldHold() { QuvYieldManager::get().beginYield(); }
    QuvYieldHold(const QuvYieldHold&) = delete;
    QuvYieldHold& operator=(const QuvYieldHold&) = delete;
};
