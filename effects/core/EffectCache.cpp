#include "effects/core/EffectCache.h"

#include "effects/builtin/AttributeReaders.h"
#include "effects/core/EffectAttribute.h"
#include "effects/core/EffectComposerAttribute.h"

#include <osgDB/FileUtils>
#include <osgDB/fstream>

namespace quvfx {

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
    for (;;)
    {
        Entry<Attribute> entry;
        osg::ref_ptr<Attribute> built;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            const auto found = table.byText.find(text);
            if (found == table.byText.end())
                built = buildLocked(table, text, build);
            else
                entry = found->second;
        }
        if (built)
            return observe(built);
        if (!entry.identity)
            return nullptr;
        // Taking the reference locks the attribute's observer set, which its
        // deletion holds while it calls objectDeleted: never under _mutex.
        osg::ref_ptr<Attribute> held;
        if (entry.attribute.lock(held))
            return held;
        // Being deleted: it counts as absent. Replace the entry unless another
        // caller already has.
        {
            std::lock_guard<std::mutex> lock(_mutex);
            const auto found = table.byText.find(text);
            if (found == table.byText.end() || found->second.build == entry.build)
                built = buildLocked(table, text, build);
            else
                continue;
        }
        return built ? observe(built) : nullptr;
    }
}

template <typename Attribute>
osg::ref_ptr<Attribute> EffectCache::buildLocked(Table<Attribute>& table, const std::string& text,
                                                 Attribute* (*build)(const std::string&))
{
    osg::ref_ptr<Attribute> built = build(text);
    if (!built)
        return nullptr;
    Entry<Attribute>& entry = table.byText[text];
    if (entry.identity)
        table.textOf.erase(entry.identity);
    entry.attribute = built.get();
    entry.identity = built.get();
    entry.build = ++_builds;
    table.textOf[entry.identity] = text;
    return built;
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
    const auto entry = table.byText.find(text->second);
    if (entry != table.byText.end() && entry->second.identity == object)
        table.byText.erase(entry);
    table.textOf.erase(text);
}

void EffectCache::clear()
{
    Table<EffectAttribute> effects;
    Table<EffectComposerAttribute> composers;
    std::map<std::string, osg::ref_ptr<quv::TemplateManager>> templateManagers;
    {
        std::lock_guard<std::mutex> lock(_mutex);
        effects.byText.swap(_effects.byText);
        effects.textOf.swap(_effects.textOf);
        composers.byText.swap(_composers.byText);
        composers.textOf.swap(_composers.textOf);
        templateManagers.swap(_templateManagers);
    }
    stopObserving(effects);
    stopObserving(composers);
}

template <typename Attribute>
void EffectCache::stopObserving(Table<Attribute>& table)
{
    // An attribute being deleted meanwhile finds no entry in objectDeleted.
    for (auto& entry : table.byText)
    {
        osg::ref_ptr<Attribute> held;
        if (entry.second.attribute.lock(held))
            held->removeObserver(this);
    }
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
