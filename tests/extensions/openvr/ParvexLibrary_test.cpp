// The built libparvex.so as the loader sees it: its dynamic section names
// none of the engine's libraries and its symbol table leaves nothing of the
// engine for the loader to find, so the plug-in reaches the engine only
// through the interfaces it is handed.

#include <elf.h>

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// A shared object's bytes and its section headers, read from the file.
class ElfFile
{
public:
    explicit ElfFile(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        _bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        if (_bytes.size() >= sizeof(Elf64_Ehdr) && std::memcmp(_bytes.data(), ELFMAG, SELFMAG) == 0)
            std::memcpy(&_header, _bytes.data(), sizeof _header);
    }

    // The sections of the type, each with the section of its names (sh_link).
    std::vector<std::pair<Elf64_Shdr, Elf64_Shdr>> sections(std::uint32_t type) const
    {
        std::vector<std::pair<Elf64_Shdr, Elf64_Shdr>> found;
        for (unsigned i = 0; i < _header.e_shnum; ++i)
        {
            const Elf64_Shdr section = sectionAt(i);
            if (section.sh_type == type)
                found.emplace_back(section, sectionAt(section.sh_link));
        }
        return found;
    }

    // The records of a section's table, read as T.
    template <typename T>
    std::vector<T> records(const Elf64_Shdr& section) const
    {
        std::vector<T> all;
        for (std::size_t at = section.sh_offset; at + sizeof(T) <= section.sh_offset + section.sh_size &&
                                                 at + sizeof(T) <= _bytes.size();
             at += sizeof(T))
        {
            T record;
            std::memcpy(&record, _bytes.data() + at, sizeof record);
            all.push_back(record);
        }
        return all;
    }

    // The zero-terminated text at the offset of a string section.
    std::string text(const Elf64_Shdr& strings, std::size_t offset) const
    {
        const std::size_t at = strings.sh_offset + offset;
        return at < _bytes.size() ? std::string(_bytes.c_str() + at) : std::string();
    }

private:
    Elf64_Shdr sectionAt(unsigned index) const
    {
        Elf64_Shdr section{};
        const std::size_t at = _header.e_shoff + std::size_t(index) * _header.e_shentsize;
        if (index < _header.e_shnum && at + sizeof section <= _bytes.size())
            std::memcpy(&section, _bytes.data() + at, sizeof section);
        return section;
    }

    std::string _bytes;
    Elf64_Ehdr _header{};
};

std::vector<std::string> neededLibraries(const ElfFile& elf)
{
    std::vector<std::string> needed;
    for (const auto& [dynamic, strings] : elf.sections(SHT_DYNAMIC))
        for (const Elf64_Dyn& entry : elf.records<Elf64_Dyn>(dynamic))
            if (entry.d_tag == DT_NEEDED)
                needed.push_back(elf.text(strings, entry.d_un.d_val));
    return needed;
}

std::vector<std::string> undefinedSymbols(const ElfFile& elf)
{
    std::vector<std::string> undefined;
    for (const auto& [symbols, strings] : elf.sections(SHT_DYNSYM))
        for (const Elf64_Sym& symbol : elf.records<Elf64_Sym>(symbols))
            if (symbol.st_shndx == SHN_UNDEF && symbol.st_name != 0)
                undefined.push_back(elf.text(strings, symbol.st_name));
    return undefined;
}

TEST(ParvexLibrary, NeedsNoLibraryOfTheEngineAndNoSymbolOfIt)
{
    const ElfFile elf(QUV_PARVEX_LIBRARY);
    const std::vector<std::string> needed = neededLibraries(elf);
    bool sceneGraph = false;
    for (const std::string& name : needed)
    {
        sceneGraph = sceneGraph || name.rfind("libosg.so", 0) == 0;
        EXPECT_NE(0u, name.rfind("libquv", 0)) << name;
    }
    EXPECT_TRUE(sceneGraph) << "the dynamic section was not read: " << needed.size() << " entries";

    // Mangled names of the engine's namespaces and classes ("_ZN3quv...",
    // "_ZN3Quv..."): calls that would bind to libquvcore at load time.
    const std::vector<std::string> undefined = undefinedSymbols(elf);
    EXPECT_FALSE(undefined.empty());
    for (std::string name : undefined)
    {
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        EXPECT_EQ(std::string::npos, name.find("quv")) << name;
    }
}

} // namespace
