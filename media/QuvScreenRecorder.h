#pragma once
// The interface of a screen recorder: the built-in one writes an AVI file
// (QuvDefaultScreenRecorder); a plug-in library may supply another through an
// exported "CreateQuvaneScreenRecorder" function without arguments that returns
// a new recorder (or null). Also the frames and byte blocks handed to them.

#include "core/Data.h"
#include "core/Referenced.h"

#include <cstdint>
#include <vector>

// A counted block of bytes handed to a recorder.
class QuvScreenData : public quv::Referenced
{
public:
    // The first byte.
    virtual const unsigned char* getData() const = 0;
    // The number of bytes.
    virtual std::uint32_t getSize() const = 0;
};

// One captured frame: BGR pixels, packed rows, bottom row first.
class PixelDataPacket : public QuvScreenData
{
public:
    // Takes the frame's bytes (the caller's vector is left empty).
    explicit PixelDataPacket(std::vector<unsigned char>&& pixels) : _pixels(std::move(pixels)) {}
    const unsigned char* getData() const override { return _pixels.data(); }
    std::uint32_t getSize() const override { return static_cast<std::uint32_t>(_pixels.size()); }

private:
    std::vector<unsigned char> _pixels;
};

// A copy of a byte array.
class CharPacket : public QuvScreenData
{
public:
    CharPacket(const void* bytes, std::uint32_t count)
        : _bytes(static_cast<const unsigned char*>(bytes), static_cast<const unsigned char*>(bytes) + count)
    {
    }
    const unsigned char* getData() const override { return _bytes.data(); }
    std::uint32_t getSize() const override { return static_cast<std::uint32_t>(_bytes.size()); }

private:
    std::vector<unsigned char> _bytes;
};

class QuvScreenRecorder : public quv::Referenced
{
public:
    // The recorder's name.
    virtual const char* getName() const = 0;
    // Begins a recording described by "filename" (text), "width", "height" (int),
    // "framerate" (float) and "window" (the main window's handle, unsigned long);
    // false when it cannot begin.
    virtual bool open(const quv::Data& data) = 0;
    // Ends the recording (data is empty); false when it was not stored whole.
    virtual bool close(const quv::Data& data) = 0;
    // Takes one frame (width × height × 3 bytes); the result is not used.
    virtual bool write(QuvScreenData* frame) = 0;
};

// The signature of a recorder plug-in's "CreateQuvaneScreenRecorder".
using CreateScreenRecorderFunction = QuvScreenRecorder* (*)();
