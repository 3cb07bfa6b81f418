#pragma once
// quvfx::EffectCache: one effect attribute per effect text, one composer
// attribute per composer text and one template manager per template file,
// for every caller in the process, while the object is in use. Generated
// effects of equal text therefore share one effect and one attribute.
//
// Attributes are held by callers only: the cache observes them (osg::Observer)
// and forgets each one as OpenSceneGraph deletes it, so a text asked for again
// after its attribute went is built anew. Lookups hand out a reference taken
// under the cache's lock, so an attribute that another thread is releasing at
// that moment counts as absent and is never handed out. Template managers
// stay until clear().
//
// Safe from any thread (models, and their effects, are loaded on the loader's
// thread too): one mutex guards the tables, and building happens under it, so
// two threads asking for the same text build it once. Builders must not call
// back into the cache; nothing is released, and no attribute's observer set
// is locked, while the mutex is held. An entry's attribute stays valid memory
// while the mutex is held: its deletion waits in objectDeleted for the mutex
// before the attribute goes.

#include "effects/language/TemplateManager.h"

#include <osg/Observer>
#include <osg/ref_ptr>

#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace quvfx {

class EffectAttribute;
class EffectComposerAttribute;

class EffectCache : public osg::Observer
{
public:
    // The one cache, made on first use and destroyed at process exit.
    static EffectCache& instance();

    ~EffectCache() override;

    // Forgets the attribute being deleted (when its entry still names it).
    void objectDeleted(void* object) override;
    // Forgets every attribute and releases every template manager (engine destruction).
    virtual void clear();
    // The attribute of the effect text; null when the text yields no effect
    // (not remembered: the next request reads it again).
    virtual osg::ref_ptr<EffectAttribute> getEffect(const std::string& text);
    // The attribute of the composer text; null when no composer of it loads (not remembered).
    virtual osg::ref_ptr<EffectComposerAttribute> getComposer(const std::string& text);
    // The template manager of the file the data path finds for the path
    // (case-sensitive), loaded on first request; null when it is not found or
    // cannot be opened (not remembered).
    osg::ref_ptr<quv::TemplateManager> getTemplateManager(const std::string& path);
    // The resolved paths of the template files held, in byte order.
    std::vector<std::string> getTemplatePaths() const;

private:
    EffectCache() = default;

    template <typename Attribute>
    struct Table
    {
        std::map<std::string, Attribute*> byText;
        // Keyed by the attribute as objectDeleted receives it.
        std::map<const void*, std::string> textOf;
    };

    template <typename Attribute>
    osg::ref_ptr<Attribute> lookUp(Table<Attribute>& table, const std::string& text,
                                   Attribute* (*build)(const std::string&));
    template <typename Attribute>
    osg::ref_ptr<Attribute> buildLocked(Table<Attribute>& table, const std::string& text,
                                        Attribute* (*build)(const std::string&));
    // A reference to the attribute of an entry; null when it is being deleted.
    template <typename Attribute>
    static osg::ref_ptr<Attribute> holdLocked(Attribute* attribute);
    // Starts observing an attribute just built; returns it.
    template <typename Attribute>
    osg::ref_ptr<Attribute> observe(const osg::ref_ptr<Attribute>& built);
    template <typename Attribute>
    static void forgetLocked(Table<Attribute>& table, const void* object);
    // References to every attribute of the table that is not being deleted.
    template <typename Attribute>
    static void holdAllLocked(const Table<Attribute>& table, std::vector<osg::ref_ptr<osg::Referenced>>& held);

    Table<EffectAttribute> _effects;
    Table<EffectComposerAttribute> _composers;
    std::map<std::string, osg::ref_ptr<quv::TemplateManager>> _templateManagers;
    mutable std::mutex _mutex;
};

} // namespace quvfx
