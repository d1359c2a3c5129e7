// The page check that stands in for ReadProcessMemory where that call is
// refused: it must answer as the call would.
#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>

#include "platform/win32/committed_memory.h"

namespace {

constexpr unsigned char fill = 0x5A;

// Two adjacent pages: the first committed, readable and filled, the second
// reserved and, unless `protection` is 0, committed with that protection.
class TwoPages {
 public:
  explicit TwoPages(DWORD protection) {
    SYSTEM_INFO system;
    GetSystemInfo(&system);
    page_ = system.dwPageSize;
    base_ = static_cast<unsigned char*>(
        VirtualAlloc(nullptr, 2 * page_, MEM_RESERVE, PAGE_NOACCESS));
    VirtualAlloc(base_, page_, MEM_COMMIT, PAGE_READWRITE);
    std::memset(base_, fill, page_);
    if (protection != 0) {
      VirtualAlloc(base_ + page_, page_, MEM_COMMIT, protection);
    }
  }
  ~TwoPages() { VirtualFree(base_, 0, MEM_RELEASE); }
  TwoPages(const TwoPages&) = delete;
  TwoPages& operator=(const TwoPages&) = delete;

  // 16 bytes that start `before` bytes ahead of the second page.
  bool read_across(std::size_t before, unsigned char (&bytes)[16]) const {
    std::memset(bytes, 0, sizeof bytes);
    const auto address =
        reinterpret_cast<std::uintptr_t>(base_ + page_ - before);
    return platform::read_committed_memory(address, bytes, sizeof bytes);
  }

 private:
  DWORD page_ = 0;
  unsigned char* base_ = nullptr;
};

TEST(CommittedMemory, ReadableBytesAreCopied) {
  const struct {
    const char* name;
    DWORD second_page;
    std::size_t before;
  } cases[] = {
      {"within the first page", 0, 16},
      {"across into a read-only page", PAGE_READONLY, 8},
      {"across into an executable page", PAGE_EXECUTE_READ, 8},
  };
  for (const auto& c : cases) {
    const TwoPages pages(c.second_page);
    unsigned char bytes[16];
    ASSERT_TRUE(pages.read_across(c.before, bytes)) << c.name;
    EXPECT_EQ(bytes[0], fill) << c.name;
  }
}

TEST(CommittedMemory, ARangeReachingIntoAnUnreadablePageIsNotRead) {
  const struct {
    const char* name;
    DWORD second_page;
  } cases[] = {
      {"reserved, never committed", 0},
      {"no access", PAGE_NOACCESS},
      {"guard page", PAGE_READWRITE | PAGE_GUARD},
  };
  for (const auto& c : cases) {
    const TwoPages pages(c.second_page);
    unsigned char bytes[16];
    EXPECT_FALSE(pages.read_across(8, bytes)) << c.name;
    EXPECT_FALSE(pages.read_across(0, bytes)) << c.name;
  }
}

TEST(CommittedMemory, NullAndTheEndOfTheAddressSpaceAreNotRead) {
  unsigned char bytes[16];
  EXPECT_FALSE(platform::read_committed_memory(0, bytes, sizeof bytes));
  EXPECT_FALSE(platform::read_committed_memory(~std::uintptr_t{0} - 7, bytes,
                                               sizeof bytes));
}

}  // namespace
