#include <gtest/gtest.h>

#include "core/Engine.h"
#include "core/Node.h"
#include "core/Task.h"

namespace {
Core::Task Smoke(int& v) {
    v = 1;
    co_await Core::NextFrame{};
    v = 2;
    co_await Core::Seconds{0.5f};
    v = 3;
}
} // namespace

TEST(TaskSmoke, Runs) {
    Core::Engine e;
    Core::Node n("n");
    e.AddRoot(&n);
    auto* c = n.AddComponent<Core::Component>();
    int v = 0;
    c->StartTask(Smoke(v));
    EXPECT_EQ(v, 1);
    e.RunFrame();
    EXPECT_EQ(v, 2);
    e.RunFrames(30);
    EXPECT_EQ(v, 3);
}
