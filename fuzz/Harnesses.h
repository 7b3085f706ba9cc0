#pragma once
// The bodies of the fuzz harnesses. Each takes one input, runs a reader on it and checks what
// the reader promises beyond not crashing (round trips, the level set's promises). They are
// linked into one libFuzzer program each (VELBO_FUZZ=ON, clang) and into the replay test, which
// feeds them the seed corpora and every regression input with the normal compiler.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace Velbo::Fuzz {

struct Harness {
    std::string_view Name; // folder name under fuzz/regressions/ and of the seed corpus
    int (*Run)(const uint8_t* data, size_t size);
};

std::span<const Harness> Harnesses();

// A broken promise: the handler is called with what broke. By default it prints and aborts,
// which libFuzzer records as a crash; the replay test makes it throw instead.
void Check(bool ok, std::string_view what);
void SetCheckHandler(std::function<void(const std::string&)> handler);

int LevelSet(const uint8_t* data, size_t size);
int LevelSource(const uint8_t* data, size_t size);
int TiledMap(const uint8_t* data, size_t size);
int SimScript(const uint8_t* data, size_t size);
int StoredJson(const uint8_t* data, size_t size);
int StoredBinary(const uint8_t* data, size_t size);

} // namespace Velbo::Fuzz
