// One libFuzzer program: VELBO_FUZZ_HARNESS names the harness it runs.
#include "fuzz/Harnesses.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    return Velbo::Fuzz::VELBO_FUZZ_HARNESS(data, size);
}
