#pragma once
// QuvOptions: the engine's store of configuration, text option names mapped to
// text values.
//
// Filled from configuration files at start-up and written by scripts and by the
// engine; each reader converts the text to the type it needs and passes its own
// default, so a read never fails. Names are case-sensitive and ordered byte-wise.
// A null or empty name is an option that does not exist.
//
// Worker threads read while scripts write, so every member locks the store,
// and reads hand out copies: nothing returned points into the store.

#include "core/Referenced.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>

class QuvOptions : public quv::Referenced
{
public:
    // An empty store.
    QuvOptions() = default;
    QuvOptions(const QuvOptions&) = delete;
    QuvOptions& operator=(const QuvOptions&) = delete;

    // True when the option exists.
    bool has(const char* name) const;
    // A copy of the option's text; nullopt when the option does not exist.
    std::optional<std::string> find(const char* name) const;
    // A copy of the option's text; the default when the option does not exist
    // (empty text when the default is null too).
    std::string get(const char* name, const char* defaultValue = "") const;

    // The option's text read as a number by stream extraction of the type, so
    // "12abc" gives 12 and "7.9" as an int gives 7. When no number can be read
    // (or it is out of the type's range), "true" and "false" in any case give
    // 1 and 0; anything else, or no option, gives the default.
    float getFloat(const char* name, float defaultValue) const;
    double getDouble(const char* name, double defaultValue) const;
    int getInt(const char* name, int defaultValue) const;

    // Reads n numbers from the option's text into out, which must hold n;
    // tabs, '(', ',' and '[' separate like blanks, so "(1, 2, 3)" and "[1,2,3]"
    // both work, and anything after the n-th number is ignored. False with out
    // untouched when the option does not exist; false as soon as a number
    // cannot be read, the numbers read before it already written.
    bool getFloats(const char* name, float* out, unsigned n) const;
    bool getInts(const char* name, int* out, unsigned n) const;

    // Stores a copy of the value (insert or overwrite), or erases the option
    // when the value is null; true. False, with nothing changed, for a null or
    // empty name.
    bool set(const char* name, const char* value);
    // Stores the integer as decimal text; false for a null or empty name.
    bool setInt(const char* name, int value);

    // Reads a configuration file into the store, one "name = value" per line,
    // blank lines and lines starting with '#' skipped, a value between double
    // quotes stored without them. At the first line that is not of this form,
    // logs "** ERROR: <fileName>(<line>): Invalid syntax." at the error level
    // and stops; the earlier lines stay stored. A file that cannot be opened
    // is skipped silently.
    void load(const std::string& fileName);

private:
    // Stores without checking the name: a configuration line may give an
    // empty name, which set() refuses and no read can reach.
    void store(const std::string& name, const std::string& value);

    mutable std::mutex _mutex;
    std::map<std::string, std::string> _options;
};
