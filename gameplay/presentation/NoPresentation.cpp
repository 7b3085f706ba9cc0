#include "gameplay/presentation/NoPresentation.h"

namespace Velbo {

// Stateless: one instance serves every thread.
NoGameEffects& NoGameEffects::Shared() {
    static NoGameEffects instance;
    return instance;
}

NoGameSounds& NoGameSounds::Shared() {
    static NoGameSounds instance;
    return instance;
}

NoCellHints& NoCellHints::Shared() {
    static NoCellHints instance;
    return instance;
}

} // namespace Velbo
