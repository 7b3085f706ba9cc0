#pragma once
// Every sprite of a theme on one PNG, each with its name, and a sample board built from them: the
// page an artist and a reviewer look at to judge the set.
#include <string>
#include <vector>

#include "core/Theme.h"

namespace Velbo::Art {

struct ContactSheetOptions {
    int cellPixels = 58; // pixels of one board cell in the 540 x 960 window
    float uiScale = 1.f; // pixels per logical pixel for UI sprites
    int columns = 10;
    int threads = 0;                   // 0: every core
    bool boardOnly = false;            // just the sample board, for a close look
    std::vector<std::string> prefixes; // only sprites whose names start so (all when empty), no board
};

// Answers false with an error naming the first sprite that failed, or the file.
bool WriteContactSheet(const Core::Theme& theme, const std::string& path, const ContactSheetOptions& options,
                       std::string& error);

} // namespace Velbo::Art
