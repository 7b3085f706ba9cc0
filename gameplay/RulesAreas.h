#pragma once
// Every area of the rules, for the areas' own sources and GamePlay.
#include "gameplay/BoosterRules.h"
#include "gameplay/CombinationRules.h"
#include "gameplay/FallingRules.h"
#include "gameplay/HintRules.h"
#include "gameplay/ObstacleTurns.h"
#include "gameplay/RulesCore.h"
#include "gameplay/StatusRules.h"
#include "gameplay/TapRules.h"
