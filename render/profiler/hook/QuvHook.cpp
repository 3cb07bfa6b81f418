#include "render/profiler/hook/QuvHook.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

struct Slot
{
    void** address;
    void* original;
    bool readOnlyAfter; // in the module's RELRO range
};

struct Hook
{
    std::string name;
    void* hook = nullptr;
    std::vector<Slot> slots;
    std::vector<unsigned long> threads;
};

const char* const kSkippedModules[] = {"libGL.so", "libGLX.so", "libGLX_", "libGLdispatch.so", "libOpenGL.so",
                                       "linux-vdso"};

bool isSkipped(const char* path, ElfW(Addr) base, ElfW(Addr) ownBase)
{
    if (base == ownBase)
        return true;
    const char* slash = std::strrchr(path, '/');
    const char* file = slash ? slash + 1 : path;
    for (const char* skipped : kSkippedModules)
        if (std::strncmp(file, skipped, std::strlen(skipped)) == 0)
            return true;
    return false;
}

bool writeSlot(const Slot& slot, void* value)
{
    const long pageSize = ::sysconf(_SC_PAGESIZE);
    void* page = reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(slot.address) & ~(pageSize - 1));
    if (slot.readOnlyAfter && ::mprotect(page, static_cast<std::size_t>(pageSize), PROT_READ | PROT_WRITE) != 0)
        return false;
    __atomic_store_n(slot.address, value, __ATOMIC_SEQ_CST);
    if (slot.readOnlyAfter)
        ::mprotect(page, static_cast<std::size_t>(pageSize), PROT_READ);
    return true;
}

struct Search
{
    Hook* hook;
    ElfW(Addr) ownBase;
};

// The loader has made most dynamic-section addresses absolute; the few it
// leaves relative (the vDSO's) are below the load address.
ElfW(Addr) absolute(ElfW(Addr) value, ElfW(Addr) base)
{
    return value < base ? value + base : value;
}

void collectSlots(const dl_phdr_info* info, Search& search, const ElfW(Rela)* relocations, std::size_t bytes,
                  const ElfW(Sym)* symbols, const char* strings, ElfW(Addr) relroStart, ElfW(Addr) relroEnd)
{
    for (std::size_t i = 0; i < bytes / sizeof(ElfW(Rela)); ++i)
    {
        const ElfW(Rela)& relocation = relocations[i];
        const auto type = ELF64_R_TYPE(relocation.r_info);
        if (type != R_X86_64_JUMP_SLOT && type != R_X86_64_GLOB_DAT)
            continue;
        const ElfW(Sym)& symbol = symbols[ELF64_R_SYM(relocation.r_info)];
        if (search.hook->name != strings + symbol.st_name)
            continue;
        const ElfW(Addr) address = info->dlpi_addr + relocation.r_offset;
        Slot slot;
        slot.address = reinterpret_cast<void**>(address);
        slot.original = *slot.address;
        slot.readOnlyAfter = address >= relroStart && address < relroEnd;
        search.hook->slots.push_back(slot);
    }
}

int visitModule(dl_phdr_info* info, std::size_t, void* data)
{
    Search& search = *static_cast<Search*>(data);
    if (isSkipped(info->dlpi_name ? info->dlpi_name : "", info->dlpi_addr, search.ownBase))
        return 0;
    const ElfW(Dyn)* dynamic = nullptr;
    ElfW(Addr) relroStart = 0, relroEnd = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i)
    {
        const ElfW(Phdr)& header = info->dlpi_phdr[i];
        if (header.p_type == PT_DYNAMIC)
            dynamic = reinterpret_cast<const ElfW(Dyn)*>(info->dlpi_addr + header.p_vaddr);
        else if (header.p_type == PT_GNU_RELRO)
        {
            relroStart = info->dlpi_addr + header.p_vaddr;
            relroEnd = relroStart + header.p_memsz;
        }
    }
    if (!dynamic)
        return 0;
    const ElfW(Sym)* symbols = nullptr;
    const char* strings = nullptr;
    const ElfW(Rela)* plt = nullptr;
    const ElfW(Rela)* rela = nullptr;
    std::size_t pltBytes = 0, relaBytes = 0;
    for (const ElfW(Dyn)* entry = dynamic; entry->d_tag != DT_NULL; ++entry)
    {
        switch (entry->d_tag)
        {
        case DT_SYMTAB:
            symbols = reinterpret_cast<const ElfW(Sym)*>(absolute(entry->d_un.d_ptr, info->dlpi_addr));
            break;
        case DT_STRTAB:
            strings = reinterpret_cast<const char*>(absolute(entry->d_un.d_ptr, info->dlpi_addr));
            break;
        case DT_JMPREL:
            plt = reinterpret_cast<const ElfW(Rela)*>(absolute(entry->d_un.d_ptr, info->dlpi_addr));
            break;
        case DT_PLTRELSZ:
            pltBytes = entry->d_un.d_val;
            break;
        case DT_RELA:
            rela = reinterpret_cast<const ElfW(Rela)*>(absolute(entry->d_un.d_ptr, info->dlpi_addr));
            break;
        case DT_RELASZ:
            relaBytes = entry->d_un.d_val;
            break;
        default:
            break;
        }
    }
    if (!symbols || !strings)
        return 0;
    if (plt)
        collectSlots(info, search, plt, pltBytes, symbols, strings, relroStart, relroEnd);
    if (rela)
        collectSlots(info, search, rela, relaBytes, symbols, strings, relroStart, relroEnd);
    return 0;
}

Hook*& hookOf(void* handle)
{
    return *static_cast<Hook**>(handle);
}

void restore(Hook& hook)
{
    // Backwards, so a slot listed twice ends with its first original.
    for (auto slot = hook.slots.rbegin(); slot != hook.slots.rend(); ++slot)
        writeSlot(*slot, slot->original);
}

} // namespace

extern "C" int quvhook_install(void* entry, void* hookFunction, void*, void* handle)
{
    if (!entry || !hookFunction || !handle || hookOf(handle))
        return 1;
    Dl_info entryInfo, ownInfo;
    if (::dladdr(entry, &entryInfo) == 0 || !entryInfo.dli_sname ||
        ::dladdr(reinterpret_cast<void*>(&quvhook_install), &ownInfo) == 0)
        return 1;
    Hook* hook = new Hook;
    hook->name = entryInfo.dli_sname;
    hook->hook = hookFunction;
    Search search = {hook, reinterpret_cast<ElfW(Addr)>(ownInfo.dli_fbase)};
    ::dl_iterate_phdr(visitModule, &search);
    for (std::size_t i = 0; i < hook->slots.size(); ++i)
    {
        if (!writeSlot(hook->slots[i], hookFunction))
        {
            hook->slots.resize(i);
            restore(*hook);
            delete hook;
            return 1;
        }
    }
    hookOf(handle) = hook;
    return 0;
}

extern "C" int quvhook_set_acl(unsigned long* threadIds, int count, void* handle)
{
    Hook* hook = handle ? hookOf(handle) : nullptr;
    if (!hook || count < 0 || (count > 0 && !threadIds))
        return 1;
    hook->threads.clear();
    for (int i = 0; i < count; ++i)
        hook->threads.push_back(threadIds[i] != 0 ? threadIds[i] : static_cast<unsigned long>(::syscall(SYS_gettid)));
    return 0;
}

extern "C" int quvhook_uninstall(void* handle)
{
    Hook* hook = handle ? hookOf(handle) : nullptr;
    if (!hook)
        return 1;
    restore(*hook);
    delete hook;
    hookOf(handle) = nullptr;
    return 0;
}
