#pragma once
// QuvScreenCaptureManager: the screenshots asked for the next drawn frame.
// Requests collect between frames, one per file name and one per texture (a
// later request replaces the earlier one's flags); the engine's draw step
// serves them all once the windows are drawn, reading the back buffer, and
// then forgets them. The manager keeps each requested texture referenced
// until then.
//
// Main thread only; capture() needs the graphics context current.

#include "core/Referenced.h"

#include <osg/ref_ptr>

#include <map>
#include <string>

class QuvTexture;
namespace osg {
class State;
} // namespace osg

class QuvScreenCaptureManager : public quv::Referenced
{
public:
    // Flags of a request.
    enum Flags
    {
        ALPHA = 0x1,       // RGBA, else RGB
        COPY_TO_2D = 0x2   // textures: straight into the 2D texture object (ALPHA not read)
    };

    QuvScreenCaptureManager();

    // Saves the frame to the file, its extension choosing the format; a null name does nothing.
    void addFileCapture(const char* name, int flags);
    // Gives the frame to the texture; a null texture does nothing.
    void addTextureCapture(QuvTexture* texture, int flags);
    // Serves every request from the rectangle of the back buffer: one read per
    // pixel format needed, the files in name order, then the textures. A file
    // or texture whose read or write failed is logged and the others go on.
    void capture(osg::State* state, int x, int y, int width, int height);
    // Forgets the requests (and lets the textures go).
    void clear();

    // The images read from the frame buffer since the manager was made.
    unsigned getReadCount() const { return _reads; }

protected:
    ~QuvScreenCaptureManager() override;

private:
    std::map<std::string, int> _files;
    std::map<osg::ref_ptr<QuvTexture>, int> _textures; // ordered by address
    unsigned _reads = 0;
};
