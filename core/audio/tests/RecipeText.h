#pragma once
// Recipes written as sounds.json text, so a failing test shows the recipe it failed on.
#include <gtest/gtest.h>

#include <string>

#include "core/audio/SoundBank.h"

namespace AudioTest {

// A bank parsed from text; the test fails when it does not parse.
inline Core::Audio::SoundBank Bank(const std::string& json) {
    Core::Audio::SoundBank bank;
    std::string error;
    EXPECT_TRUE(bank.Parse(json, "test.json", error)) << error;
    return bank;
}

// The one clip "c" of {"clips": {"c": <clip>}}.
inline Core::Audio::ClipRecipe Clip(const std::string& clip) {
    const Core::Audio::SoundBank bank = Bank(R"({"clips": {"c": )" + clip + "}}");
    const Core::Audio::ClipRecipe* r = bank.Find("c");
    return r ? *r : Core::Audio::ClipRecipe{};
}

} // namespace AudioTest
