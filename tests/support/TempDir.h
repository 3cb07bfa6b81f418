#pragma once
// A fresh temporary folder, removed with everything in it when the object dies.
// ChangeDir additionally makes it the working directory for its lifetime.

#include <string>

namespace quvtest {

// The bytes of a file; empty when it cannot be read.
std::string readFile(const std::string& path);

class TempDir
{
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder's path, without a trailing separator.
    const std::string& path() const { return _path; }
    // path() + "/" + name.
    std::string file(const std::string& name) const;
    // Writes the bytes to a file in the folder and returns its path.
    std::string write(const std::string& name, const std::string& bytes) const;

private:
    std::string _path;
};

// Makes a folder the working directory until destroyed, then goes back.
class ChangeDir
{
public:
    explicit ChangeDir(const std::string& path);
    ~ChangeDir();
    ChangeDir(const ChangeDir&) = delete;
    ChangeDir& operator=(const ChangeDir&) = delete;

private:
    std::string _previous;
};

} // namespace quvtest
