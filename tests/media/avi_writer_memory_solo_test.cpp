// The AVI writer when its block cannot be allocated: no file is made and the
// writer reports itself not open, so the recorder refuses the start. The
// program's own aligned_alloc stands in for the C library's (the engine's
// call reaches it) and fails while asked to.

#include "media/AVIWriter.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <string>

#include <unistd.h>

namespace {

std::atomic<bool> failAlignedAllocations{false};

} // namespace

extern "C" void* aligned_alloc(std::size_t alignment, std::size_t size)
{
    void* block = nullptr;
    if (alignment < sizeof(void*))
        alignment = sizeof(void*);
    if (failAlignedAllocations.load() || posix_memalign(&block, alignment, size) != 0)
        return nullptr;
    return block;
}

namespace {

TEST(AVIWriterMemory, AWriterWithoutItsBlockMakesNoFile)
{
    quvtest::TempDir dir;
    const std::string file = dir.file("x.avi");
    failAlignedAllocations = true;
    AVIWriter writer(file, 8, 8, 30.0f);
    failAlignedAllocations = false;
    EXPECT_FALSE(writer.isOpen());
    EXPECT_EQ("Cannot allocate memory", writer.openError());
    EXPECT_NE(0, ::access(file.c_str(), F_OK));
}

} // namespace
