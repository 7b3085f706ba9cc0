#pragma once
// Everything an item needs, headless, in one object for tests: a visual pool, the cells source,
// a recording presentation, the item environment and a factory. Bug reports are collected in Bugs.
// Declare it before any item or board that uses it.
#include <string>
#include <vector>

#include "board/ItemFactory.h"
#include "board/testing/RecordingPresentation.h"
#include "board/visual/HeadlessVisualPool.h"

namespace Velbo::Testing {

struct TestBoardEnv {
    std::vector<std::string> Bugs;
    BugReport Bug = [this](std::string_view code) { Bugs.emplace_back(code); };
    HeadlessVisualPool Pool{Bug};
    CellsSource Cells{Pool, Bug};
    RecordingPresentation Presentation;
    Core::RandomSource Random;
    ItemEnv Env{Cells, Presentation, Bug, &Random};
    ItemFactory Factory{Env};

    TestBoardEnv() = default;
    TestBoardEnv(const TestBoardEnv&) = delete;
    TestBoardEnv& operator=(const TestBoardEnv&) = delete;
};

} // namespace Velbo::Testing
