#include "effects/core/EffectCache.h"

#include "effects/builtin/AttributeReaders.h"
#include "effects/core/EffectAttribute.h"
#include "effects/core/EffectComposerAttribute.h"

#include <osgDB/FileUtils>
#include <osgDB/fstream>

namespace quvfx {

namespace {

// The object as its deletion names it to objectDeleted.
const void* identityOf(const osg::Referenced* object)
{
    return object;
}

} // namespace

EffectCache& EffectCache::instance()
{
    static EffectCache cache;
    return cache;
}

EffectCache::~EffectCache()
{
    clear();
}

osg::ref_ptr<EffectAttribute> EffectCache::getEffect(const std::string& text)
{
    return lookUp(_effects, text, &createEffectAttribute);
}

osg::ref_ptr<EffectComposerAttribute> EffectCache::getComposer(const std::string& text)
{
    return lookUp(_composers, text, &createComposerAttribute);
}

template <typename Attribute>
osg::ref_ptr<Attribute> EffectCache::lookUp(Table<Attribute>& table, const std::string& text,
                                            Attribute* (*build)(const std::string&))
{
    osg::ref_ptr<Attribute> built;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        const auto found = table.byText.find(text);
        if (found != table.byText.end())
        {
            if (osg::ref_ptr<Attribute> held = holdLocked(found->second))
                return held;
        }
        // Absent, or being deleted: then a new one replaces the entry, and the
        // deletion, waiting in objectDeleted, no longer finds it.
        built = buildLocked(table, text, build);
    }
    return built ? observe(built) : nullptr;
}

template <typename Attribute>
osg::ref_ptr<Attribute> EffectCache::buildLocked(Table<Attribute>& table, const std::string& text,
                                                 Attribute* (*build)(const std::string&))
{
    osg::ref_ptr<Attribute> built = build(text);
    if (!built)
        return nullptr;
    Attribute*& entry = table.byText[text];
    if (entry)
        table.textOf.erase(identityOf(entry));
    entry = built.get();
    table.textOf[identityOf(entry)] = text;
    return built;
}

template <typename Attribute>
osg::ref_ptr<Attribute> EffectCache::holdLocked(Attribute* attribute)
{
    // A count that was 0 belongs to an attribute whose deletion has begun: it
    // is never revived.
    if (attribute->ref() == 1)
    {
        attribute->unref_nodelete();
        return nullptr;
    }
    osg::ref_ptr<Attribute> held = attribute;
    attribute->unref_nodelete();
    return held;
}

template <typename Attribute>
osg::ref_ptr<Attribute> EffectCache::observe(const osg::ref_ptr<Attribute>& built)
{
    // Outside _mutex: adding locks the attribute's observer set, which a
    // deletion holds while it waits for _mutex in objectDeleted. The caller's
    // reference keeps the attribute alive until then.
    built->addObserver(this);
    return built;
}

void EffectCache::objectDeleted(void* object)
{
    std::lock_guard<std::mutex> lock(_mutex);
    forgetLocked(_effects, object);
    forgetLocked(_composers, object);
}

template <typename Attribute>
void EffectCache::forgetLocked(Table<Attribute>& table, const void* object)
{
    const auto text = table.textOf.find(object);
    if (text == table.textOf.end())
        return;
    table.byText.erase(text->second);
    table.textOf.erase(text);
}

template <typename Attribute>
void EffectCache::holdAllLocked(const Table<Attribute>& table, std::vector<osg::ref_ptr<osg::Referenced>>& held)
{
    for (const auto& entry : table.byText)
        if (osg::ref_ptr<Attribute> attribute = holdLocked(entry.second))
            held.push_back(attribute.get());
}

void EffectCache::clear()
{
    std::vector<osg::ref_ptr<osg::Referenced>> held;
    std::map<std::string, osg::ref_ptr<quv::TemplateManager>> templateManagers;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        holdAllLocked(_effects, held);
        holdAllLocked(_composers, held);
        _effects = Table<EffectAttribute>();
        _composers = Table<EffectComposerAttribute>();
        templateManagers.swap(_templateManagers);
    }
    // Attributes being deleted meanwhile find no entry in objectDeleted; the
    // references taken keep the others alive until they stop being observed.
    for (const osg::ref_ptr<osg::Referenced>& attribute : held)
        attribute->removeObserver(this);
}

osg::ref_ptr<quv::TemplateManager> EffectCache::getTemplateManager(const std::string& path)
{
    const std::string resolved = osgDB::findDataFile(path, osgDB::CASE_SENSITIVE);
    if (resolved.empty())
        return nullptr;
    std::lock_guard<std::mutex> lock(_mutex);
    osg::ref_ptr<quv::TemplateManager>& entry = _templateManagers[resolved];
    if (entry)
        return entry;
    osgDB::ifstream in(resolved.c_str());
    if (!in)
    {
        _templateManagers.erase(resolved);
        return nullptr;
    }
    entry = new quv::TemplateManager;
    entry->load(in);
    return entry;
}

std::vector<std::string> EffectCache::getTemplatePaths() const
{
    std::lock_guard<std::mutex> lock(_mutex);
    std::vector<std::string> paths;
    for (const auto& entry : _templateManagers)
        paths.push_back(entry.first);
    return paths;
}

} // namespace quvfx
