#pragma once
// A run of one of the sample scripts of data/samples as a user runs it: the
// script in a fresh folder with every other file of data/samples beside it,
// subfolders included (its quvcore.cfg and the models, pictures, sounds and
// characters the samples load), and what the tests read of the samples'
// windows.

#include "tests/support/ScriptRun.h"
#include "tests/support/TempDir.h"

#include <dirent.h>

#include <cstdlib>

#include <memory>
#include <string>

namespace quvtest {

// quv.clearcolor of the samples' quvcore.cfg.
inline const RGB kBackground{51, 76, 102};

inline std::string samplesFolder() { return std::string(QUV_TEST_SOURCE_DIR) + "/../data/samples"; }

// Adds every file below the folder (`prefix` + its path relative to it) to
// the run, leaving out `skip`.
inline void addFiles(ScriptRun& run, const std::string& folder, const std::string& prefix, const std::string& skip)
{
    DIR* listing = ::opendir(folder.c_str());
    if (!listing)
        return;
    while (const dirent* entry = ::readdir(listing))
    {
        const std::string name = entry->d_name;
        if (name == "." || name == ".." || prefix + name == skip)
            continue;
        if (entry->d_type == DT_DIR)
            addFiles(run, folder + "/" + name, prefix + name + "/", skip);
        else if (entry->d_type == DT_REG)
            run.file(prefix + name, readFile(folder + "/" + name));
    }
    ::closedir(listing);
}

// The sample's run; its name without the folder ("world.py").
inline std::unique_ptr<ScriptRun> sampleRun(const std::string& name)
{
    const std::string folder = samplesFolder();
    auto run = std::make_unique<ScriptRun>(name, readFile(folder + "/" + name));
    addFiles(*run, folder, "", name);
    return run;
}

// A part of a window given as fractions of its width and height.
struct Region
{
    double left, top, right, bottom;
};

// Calls visit(pixel) for every pixel of the region.
template <class Visit>
void eachPixel(const WindowImage& image, const Region& region, Visit visit)
{
    for (int y = static_cast<int>(region.top * image.height); y < static_cast<int>(region.bottom * image.height); ++y)
        for (int x = static_cast<int>(region.left * image.width); x < static_cast<int>(region.right * image.width);
             ++x)
            visit(image.at(x, y));
}

// How many pixels of the region are not within the tolerance of the colour.
inline int countUnlike(const WindowImage& image, const Region& region, const RGB& colour, int tolerance = 12)
{
    int count = 0;
    eachPixel(image, region, [&](const RGB& pixel) { count += nearColour(pixel, colour, tolerance) ? 0 : 1; });
    return count;
}

// How many pixels of the region are within the tolerance of the colour.
inline int countLike(const WindowImage& image, const Region& region, const RGB& colour, int tolerance = 40)
{
    int count = 0;
    eachPixel(image, region, [&](const RGB& pixel) { count += nearColour(pixel, colour, tolerance) ? 1 : 0; });
    return count;
}

// How often the row (a fraction of the height) goes from a light pixel (its
// channels summing above `light`) to a dark one (below `dark`) or back
// between the columns `from` and `to` (fractions of the width): the squares
// of a checker crossed.
inline int lightDarkChanges(const WindowImage& image, double row, double from = 0.0, double to = 1.0,
                            int light = 400, int dark = 300)
{
    const int y = static_cast<int>(row * image.height);
    int changes = 0;
    int last = 0; // 1 light, -1 dark
    for (int x = static_cast<int>(from * image.width); x < static_cast<int>(to * image.width); ++x)
    {
        const RGB& p = image.at(x, y);
        const int sum = p[0] + p[1] + p[2];
        const int shade = sum > light ? 1 : sum < dark ? -1 : 0;
        if (shade != 0 && last != 0 && shade != last)
            ++changes;
        if (shade != 0)
            last = shade;
    }
    return changes;
}

// xdotool on the run's X server: moves the pointer to (x, y) of the window
// (pixels from its top left) and runs the rest of the command ("click 1");
// whether it succeeded.
inline bool pointerAt(unsigned long window, int x, int y, const std::string& then)
{
    const std::string command = "xdotool mousemove --window " + std::to_string(window) + " " + std::to_string(x) +
                                " " + std::to_string(y) + " " + then + " >/dev/null 2>&1";
    return std::system(command.c_str()) == 0;
}

} // namespace quvtest
