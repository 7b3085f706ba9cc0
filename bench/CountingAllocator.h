#pragma once
// Replaces the program's global allocator with one that counts every allocation, so a benchmark
// can report heap allocations per operation. Include it in exactly one file of a benchmark program
// (each bench/<name>.cpp is a program of its own).
#include <cstddef>
#include <cstdlib>
#include <new>

namespace BenchAlloc {
// Per thread: the timed code runs on the benchmark's thread, and an atomic would slow every
// allocation of the measured call.
inline thread_local long g_count = 0;
inline long Count() {
    return g_count;
}
} // namespace BenchAlloc

// g++ cannot see that new and delete pair up here.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

void* operator new(std::size_t n) {
    ++BenchAlloc::g_count;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    return operator new(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    ++BenchAlloc::g_count;
    return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
