// Finding fonts by file or face name, with style variants and the
// nearest-filtered variant, cached in the scene graph's object cache.

#include "scene/TextUtils.h"

#include "platform/StringUtils.h"
#include "platform/text/FontLookup.h"

#include <osg/Notify>
#include <osg/Texture>
#include <osgDB/FileUtils>
#include <osgDB/Options>
#include <osgDB/Registry>

#include <sstream>
#include <vector>

namespace TextUtils {

namespace {

constexpr int kNearestHint = 1;
constexpr int kBoldHint = 2;
constexpr int kItalicHint = 4;

std::vector<std::string> candidatesOf(const std::string& name)
{
    std::vector<std::string> candidates;
    std::istringstream list(name);
    std::string entry;
    while (std::getline(list, entry, ';'))
        if (!(entry = quv::trim(entry, " ")).empty())
            candidates.push_back(entry);
    return candidates;
}

osg::ref_ptr<osgText::Font> cachedFont(const std::string& key)
{
    osg::ref_ptr<osg::Object> object = osgDB::Registry::instance()->getRefFromObjectCache(key);
    return dynamic_cast<osgText::Font*>(object.get());
}

// The font file on the data path, in its "fonts" folder or in the system's
// fixed font folders; empty when none holds it. This is the search by file
// name alone: osgText::findFontFile may answer any name with a fallback face.
std::string findFontFile(const std::string& name)
{
    std::string file = osgDB::findDataFile(name);
    if (file.empty())
        file = osgDB::findDataFile("fonts/" + name);
    if (!file.empty())
        return file;
    static const osgDB::FilePathList folders = {
        "/usr/share/fonts/ttf", "/usr/share/fonts/ttf/western", "/usr/share/fonts/ttf/decoratives",
        "/usr/share/fonts/truetype", "/usr/share/fonts", "/usr/local/share/fonts", "/usr/X11R6/lib/X11/fonts/TTF"};
    return osgDB::findFileInPath(name, folders);
}

// A bold, italic or bold italic file beside the found one, by the usual
// suffixes; the file itself when there is none.
std::string styleVariant(const std::string& file, int hint)
{
    const bool bold = (hint & kBoldHint) != 0;
    const bool italic = (hint & kItalicHint) != 0;
    std::vector<const char*> suffixes;
    if (bold && italic)
        suffixes = {"bi", "z"};
    else if (bold)
        suffixes = {"b", "bd"};
    else if (italic)
        suffixes = {"i"};
    const auto dot = file.find_last_of('.');
    const auto slash = file.find_last_of("/\\");
    const bool hasExtension = dot != std::string::npos && (slash == std::string::npos || dot > slash);
    const std::string stem = hasExtension ? file.substr(0, dot) : file;
    const std::string extension = hasExtension ? file.substr(dot) : std::string();
    for (const char* suffix : suffixes)
    {
        const std::string found = findFontFile(stem + suffix + extension);
        if (!found.empty())
            return found;
    }
    return file;
}

// The file for one candidate: on the data path (with style variants), else
// among the installed fonts by face name; empty when neither has it.
std::string fontFileOf(const std::string& candidate, int hint)
{
    const std::string file = findFontFile(candidate);
    if (!file.empty())
        return (hint & (kBoldHint | kItalicHint)) ? styleVariant(file, hint) : file;
    return quv::text::findInstalledFont(candidate, (hint & kBoldHint) != 0, (hint & kItalicHint) != 0);
}

osg::ref_ptr<osgText::Font> loadFont(const std::string& file, int hint)
{
    if (!(hint & kNearestHint))
        return osgText::readRefFontFile(file);
    const std::string key = "NearestFilterFont:" + quv::toLower(file);
    if (osg::ref_ptr<osgText::Font> font = cachedFont(key))
        return font;
    // Held here: the loader takes no reference of its own to the options.
    const osg::ref_ptr<osgDB::Options> options = new osgDB::Options;
    osg::ref_ptr<osgText::Font> font = osgText::readRefFontFile(file, options.get());
    if (font)
    {
        font->setMagFilterHint(osg::Texture::NEAREST);
        font->setMinFilterHint(osg::Texture::NEAREST);
        osgDB::Registry::instance()->addEntryToObjectCache(key, font.get());
    }
    return font;
}

} // namespace

osg::ref_ptr<osgText::Font> findFont(const std::string& name, int hint)
{
    const std::string key = "FontCache:" + std::to_string(hint) + ":" + name;
    if (osg::ref_ptr<osgText::Font> font = cachedFont(key))
        return font;
    for (const std::string& candidate : candidatesOf(name))
    {
        const std::string file = fontFileOf(candidate, hint);
        if (file.empty())
            continue;
        if (osg::ref_ptr<osgText::Font> font = loadFont(file, hint))
        {
            osgDB::Registry::instance()->addEntryToObjectCache(key, font.get());
            return font;
        }
    }
    osg::notify(osg::FATAL) << "** ERROR: Failed to find font '" << name << "'" << std::endl;
    return nullptr;
}

} // namespace TextUtils
