// A long definition turns into tens of megabytes of small records, and on
// virtual machines the first touch of each fresh 4 KiB page costs more than
// filling it. Once the input shows that it is long, the heap is grown ahead in
// one piece that the kernel may back with 2 MiB pages, so the records land in
// memory that faults a few times instead of thousands.
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "parser/parser.h"

namespace dravont::parser {

namespace {

constexpr std::size_t reserveBytes = std::size_t{128} << 20;
constexpr std::size_t largestHeapBlock = std::size_t{32} << 20;  // glibc's limit for it
constexpr std::size_t growStep = std::size_t{1} << 20;
constexpr std::uintptr_t hugePage = std::uintptr_t{2} << 20;

}  // namespace

void reserveBulkHeap() {
  static bool reserved = false;
  if (reserved) {
    return;
  }
  reserved = true;
  // Large blocks (the list of fields, the record blocks) come from the same
  // heap, freed memory stays for the records that follow, and the next growth
  // of the heap takes the whole room at once.
  mallopt(M_MMAP_THRESHOLD, static_cast<int>(largestHeapBlock));
  mallopt(M_TRIM_THRESHOLD, static_cast<int>(reserveBytes * 2));
  mallopt(M_TOP_PAD, static_cast<int>(reserveBytes));
  // A block larger than the heap's free top (and than any free piece inside
  // it) makes the heap grow; it is freed at once, so the room stays
  // untouched, and nothing is paid for it yet.
  const std::size_t top = mallinfo2().keepcost;
  if (top + growStep < largestHeapBlock) {
    // Through a volatile pointer, or the compiler drops the pair as unused.
    void* volatile block = std::malloc(std::max(top + growStep, largestHeapBlock / 2));
    std::free(block);
  }
  auto* const end = static_cast<char*>(sbrk(0));
  const std::size_t room = mallinfo2().keepcost;
  const std::uintptr_t first =
      (reinterpret_cast<std::uintptr_t>(end - room) + hugePage - 1) & ~(hugePage - 1);
  const std::uintptr_t last = reinterpret_cast<std::uintptr_t>(end) & ~(hugePage - 1);
  if (last > first) {
    // A hint: where the kernel has no huge pages the heap works as before.
    madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
  }
}

}  // namespace dravont::parser
