#pragma once
// An engine with a headless back end that knows a few clips, installed for one test.
#include <gtest/gtest.h>

#include <memory>

#include "core/Engine.h"
#include "core/Node.h"
#include "core/audio/HeadlessAudioBackend.h"

namespace AudioTest {

class WithHeadlessAudio : public ::testing::Test {
  protected:
    WithHeadlessAudio() {
        auto b = std::make_unique<Core::HeadlessAudioBackend>(
            Core::ClipLengths{{"Pop", 0.5f}, {"Click", 0.1f}, {"Tune", 8.f}});
        backend = b.get();
        Core::Audio::SetBackend(std::move(b));
        engine.AddRoot(&root);
    }
    ~WithHeadlessAudio() override { Core::Audio::SetBackend(nullptr); }

    Core::Engine engine;
    Core::Node root{"root"};
    Core::HeadlessAudioBackend* backend = nullptr;
};

} // namespace AudioTest
