// The model's tests run with a ceiling on single allocations: reading a
// damaged file must never ask for memory in proportion to a count it read.
#include <cstdio>
#include <cstdlib>
#include <new>

namespace {
constexpr std::size_t Ceiling = 64u * 1024u * 1024u;

void* Allocate(std::size_t size) {
    if (size > Ceiling) {
        std::fprintf(stderr, "allocation of %zu bytes refused by the test ceiling\n", size);
        std::abort();
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
