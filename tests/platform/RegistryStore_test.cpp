#include "platform/registry/RegistryStore.h"

#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

using quv::registry::RegistryStore;

namespace {

// Sets an environment variable for the fixture's lifetime.
class ScopedEnv
{
public:
    ScopedEnv(const char* name, const std::string& value) : _name(name)
    {
        const char* old = std::getenv(name);
        _had = old != nullptr;
        if (_had)
            _old = old;
        setenv(name, value.c_str(), 1);
    }
    ~ScopedEnv()
    {
        if (_had)
            setenv(_name, _old.c_str(), 1);
        else
            unsetenv(_name);
    }

private:
    const char* _name;
    bool _had = false;
    std::string _old;
};

const char* const kMouse = "HKEY_CURRENT_USER\\Control Panel\\Mouse";

// Reads the files again once the environment is back, so later tests see
// the real settings.
struct ReloadAtExit
{
    ~ReloadAtExit() { RegistryStore::get().reload(); }
};

// The store reads an installation folder and a user configuration folder of
// its own; both start without a registry file.
class RegistryStoreTest : public ::testing::Test
{
protected:
    RegistryStoreTest()
        : _install("QUV_HOME", _installDir.path() + "/"),
          _config("XDG_CONFIG_HOME", _configDir.path())
    {
        RegistryStore::get().reload();
    }

    void writeInstall(const std::string& text)
    {
        _installDir.write("bin/registry.ini", text);
        RegistryStore::get().reload();
    }
    void writeUser(const std::string& text)
    {
        _configDir.write("quvane/registry.ini", text);
        RegistryStore::get().reload();
    }
    std::string value(const std::string& key, const std::string& name)
    {
        return RegistryStore::get().getValue(key, name, "default");
    }

    ReloadAtExit _reloadLast;
    quvtest::TempDir _installDir;
    quvtest::TempDir _configDir;
    ScopedEnv _install;
    ScopedEnv _config;
};

} // namespace

TEST_F(RegistryStoreTest, MissingFilesGiveTheDefault)
{
    EXPECT_EQ(value(kMouse, "MouseSensitivity"), "default");
}

TEST_F(RegistryStoreTest, ReadsSectionsOfKeyPaths)
{
    writeUser("; mouse settings\n"
              "[HKEY_CURRENT_USER\\Control Panel\\Mouse]\n"
              "MouseSensitivity = 20\n"
              "  MouseSpeed=0  \n"
              "# an older setting\n"
              "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Kelmiran\\Quvane5]\n"
              "Path = /opt/quvane 5/\n"
              "Version = 5.4\n");
    EXPECT_EQ(value(kMouse, "MouseSensitivity"), "20");
    EXPECT_EQ(value(kMouse, "MouseSpeed"), "0");
    EXPECT_EQ(value("HKEY_LOCAL_MACHINE\\SOFTWARE\\Kelmiran\\Quvane5", "Path"), "/opt/quvane 5/");
    EXPECT_EQ(value("HKEY_LOCAL_MACHINE\\SOFTWARE\\Kelmiran\\Quvane5", "Version"), "5.4");
}

TEST_F(RegistryStoreTest, MissingKeyOrValueGivesTheDefault)
{
    writeUser("[HKEY_CURRENT_USER\\Control Panel\\Mouse]\nMouseSpeed = 1\n");
    EXPECT_EQ(value(kMouse, "MouseSensitivity"), "default");
    EXPECT_EQ(value("HKEY_CURRENT_USER\\Control Panel\\Keyboard", "MouseSpeed"), "default");
    // A value of the same name under another key is not found by accident.
    EXPECT_EQ(value("HKEY_LOCAL_MACHINE\\Control Panel\\Mouse", "MouseSpeed"), "default");
}

TEST_F(RegistryStoreTest, KeysAndNamesIgnoreCase)
{
    writeUser("[hkey_current_user\\CONTROL PANEL\\mouse]\nmousespeed = 1\n");
    EXPECT_EQ(value(kMouse, "MouseSpeed"), "1");
}

TEST_F(RegistryStoreTest, EveryLineEndIsAccepted)
{
    struct Case
    {
        const char* name;
        const char* text;
    };
    const Case cases[] = {
        {"LF", "[K]\na = 1\nb = 2\n"},
        {"CR LF", "[K]\r\na = 1\r\nb = 2\r\n"},
        {"CR", "[K]\ra = 1\rb = 2\r"},
        {"byte-order mark, no last line end", "\xEF\xBB\xBF[K]\na = 1\nb = 2"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        writeUser(c.text);
        EXPECT_EQ(value("K", "a"), "1");
        EXPECT_EQ(value("K", "b"), "2");
    }
}

TEST_F(RegistryStoreTest, LinesOutsideSectionsAndWithoutEqualsAreSkipped)
{
    writeUser("a = 0\n[K]\nnonsense\na = 1\n[unclosed\nb = 2\n");
    EXPECT_EQ(value("K", "a"), "1");
    // The broken section header does not open a section: b still belongs to K.
    EXPECT_EQ(value("K", "b"), "2");
}

TEST_F(RegistryStoreTest, UserFileWinsOverInstallation)
{
    writeInstall("[K]\nshared = install\nonlyInstall = yes\n");
    writeUser("[K]\nshared = user\n");
    EXPECT_EQ(value("K", "shared"), "user");
    EXPECT_EQ(value("K", "onlyInstall"), "yes");
}

TEST_F(RegistryStoreTest, HomeConfigIsUsedWithoutXdgConfigHome)
{
    quvtest::TempDir home;
    home.write(".config/quvane/registry.ini", "[K]\nfrom = home\n");
    ScopedEnv homeEnv("HOME", home.path());
    ScopedEnv emptyConfig("XDG_CONFIG_HOME", "");
    RegistryStore::get().reload();
    EXPECT_EQ(value("K", "from"), "home");
}
