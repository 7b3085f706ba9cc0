#include "game_screen/effects/EffectRoutine.h"

namespace Velbo {

Core::Task WaitFor(EffectWait wait) {
    switch (wait.kind) {
    case EffectWait::Kind::NONE:
        co_await Core::NextFrame{};
        break;
    case EffectWait::Kind::SECONDS:
        co_await Core::Seconds{wait.seconds};
        break;
    case EffectWait::Kind::WHILE: {
        // Named first: g++ 12 destroys temporaries of a co_await operand twice.
        Core::While w{std::move(wait.cond)};
        co_await std::move(w);
        break;
    }
    }
}

} // namespace Velbo
