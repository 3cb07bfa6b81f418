// The effect cache: one attribute per text while it is held, a new one after
// its release, template files by resolved path, and lookups from many threads
// while references come and go (run in the sanitizer builds too).

#include "effects/core/EffectAttribute.h"
#include "effects/core/EffectCache.h"
#include "effects/core/EffectComposerAttribute.h"

#include "tests/support/TempDir.h"

#include <osg/observer_ptr>
#include <osgDB/Registry>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <vector>

namespace {

std::string effectText(int i)
{
    return "Effect Cached" + std::to_string(i) + " {\nType CacheTest" + std::to_string(i) +
           "\nFloat F { value 1.0 }\nShader {\nBEGIN FinalColor\nc.r = F;\nEND\n}\n}\n";
}

const char* const kComposerText = "Composer C {\nVertex {\nBEGIN\nv\nEND\n}\nFragment {\nBEGIN\nf\nEND\n}\n}\n";

TEST(EffectCache, OneTextGivesOneAttributeWhileItIsHeldAndANewOneAfterwards)
{
    quvfx::EffectCache& cache = quvfx::EffectCache::instance();
    osg::ref_ptr<quvfx::EffectAttribute> held = cache.getEffect(effectText(100));
    ASSERT_TRUE(held.valid());
    EXPECT_EQ(held.get(), cache.getEffect(effectText(100)).get());
    // White space makes another text.
    EXPECT_NE(held.get(), cache.getEffect(effectText(100) + " ").get());

    const int referencesBefore = held->referenceCount();
    const osg::ref_ptr<quvfx::EffectComposerAttribute> composer = cache.getComposer(kComposerText);
    ASSERT_TRUE(composer.valid());
    EXPECT_EQ(composer.get(), cache.getComposer(kComposerText).get());
    // The cache holds no reference of its own.
    EXPECT_EQ(referencesBefore, held->referenceCount());

    // Released by every holder, it leaves the table: the next request builds anew.
    osg::observer_ptr<quvfx::EffectAttribute> first = held.get();
    held = nullptr;
    EXPECT_FALSE(first.valid());
    const osg::ref_ptr<quvfx::EffectAttribute> again = cache.getEffect(effectText(100));
    ASSERT_TRUE(again.valid());
    EXPECT_EQ(again.get(), cache.getEffect(effectText(100)).get());
}

TEST(EffectCache, TextsThatYieldNothingAreNotRemembered)
{
    quvfx::EffectCache& cache = quvfx::EffectCache::instance();
    EXPECT_FALSE(cache.getEffect("no effect here").valid());
    EXPECT_FALSE(cache.getEffect("no effect here").valid());
    EXPECT_FALSE(cache.getComposer("Composer X {\n}\n").valid());
}

TEST(EffectCache, TemplateFilesAreSharedByResolvedPathAndListed)
{
    quvtest::TempDir folder;
    const std::string path = folder.write("cache_templates.quvt", "Template T {\nBEGIN_DATA\nx\nEND_DATA\n}\n");
    quvfx::EffectCache& cache = quvfx::EffectCache::instance();
    EXPECT_FALSE(cache.getTemplateManager(folder.file("missing.quvt")).valid());

    osgDB::FilePathList& dataPath = osgDB::Registry::instance()->getDataFilePathList();
    dataPath.push_back(folder.path());
    const osg::ref_ptr<quv::TemplateManager> byName = cache.getTemplateManager("cache_templates.quvt");
    dataPath.pop_back();
    const osg::ref_ptr<quv::TemplateManager> byPath = cache.getTemplateManager(path);
    ASSERT_TRUE(byName.valid());
    EXPECT_EQ(byName.get(), byPath.get());
    EXPECT_NE(nullptr, byName->getTemplate("T"));
    const std::vector<std::string> listed = cache.getTemplatePaths();
    EXPECT_EQ(1, std::count(listed.begin(), listed.end(), path));
}

TEST(EffectCache, ManyThreadsAskWhileTheMainThreadDropsAndTakesReferences)
{
    quvfx::EffectCache& cache = quvfx::EffectCache::instance();
    std::atomic<bool> wrong{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&cache, &wrong, t] {
            for (int i = 0; i < 1000; ++i)
            {
                const std::string text = effectText(200 + (i + t) % 4);
                osg::ref_ptr<quvfx::EffectAttribute> a = cache.getEffect(text);
                osg::ref_ptr<quvfx::EffectAttribute> b = cache.getEffect(text);
                // Two lookups while the first is held find the same attribute.
                if (!a.valid() || a.get() != b.get())
                    wrong = true;
            }
        });
    for (int i = 0; i < 2000; ++i)
    {
        osg::ref_ptr<quvfx::EffectAttribute> held = cache.getEffect(effectText(200 + i % 4));
        if (!held.valid())
            wrong = true;
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_FALSE(wrong);
}

} // namespace
