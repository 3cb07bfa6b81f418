#pragma once
// Sets an environment variable (or removes it, for a null value) for the
// lifetime of the object, then restores what was there before.

#include <cstdlib>
#include <string>

namespace quvtest {

class ScopedVariable
{
public:
    ScopedVariable(const char* name, const char* value) : _name(name)
    {
        const char* previous = std::getenv(name);
        _hadPrevious = previous != nullptr;
        _previous = previous ? previous : "";
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedVariable()
    {
        if (_hadPrevious)
            setenv(_name.c_str(), _previous.c_str(), 1);
        else
            unsetenv(_name.c_str());
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    std::string _name;
    std::string _previous;
    bool _hadPrevious = false;
};

} // namespace quvtest
