#include "core/QuvYieldManager.h"

QuvYieldManager::~QuvYieldManager() { _implementation = nullptr; }

QuvYieldManager& QuvYieldManager::get()
{
    static QuvYieldManager manager;
    return manager;
}

void QuvYieldManager::setYieldImplementation(QuvYieldImplementation* implementation)
{
    if (_implementation.get() != implementation)
        _implementation = implementation;
}

void QuvYieldManager::beginYield()
{
    // Hold the implementation for the call: a bracketed script may replace it.
    osg::ref_ptr<QuvYieldImplementation> implementation = _implementation;
    if (implementation)
        implementation->beginYield();
}

void QuvYieldManager::endYield()
{
    osg::ref_ptr<QuvYieldImplementation> implementation = _implementation;
    if (implementation)
        implementation->endYield();
}
