#pragma once
// Builds the level map in code over the theme, under parent (whose rectangle is the screen, in
// pixels of the 540 x 960 reference screen, origin at its centre): the scrolling level path, the
// top bar with the wallet and the daily bonus, the two chest buttons, the play button at the
// bottom, the stars, coin and gift flights, and the hidden test panel; the feature popups are
// those of popups (RewardPopupFlows). The screen is left active;
// Init (binding the buttons) is left to the main flow.
//
//   MBMap* map = BuildMapScene(screen, popups);  // or, in the main scene:
//   BuildMainScene(engine, w, h, BuildMapScreen);
#include "core/Node.h"

namespace Velbo {

class EconomyManager;
class MBMap;
class MBPopups;
class MBTransitioner;

// Canvas order of the map's body; its flights draw at MAP_FLIGHTS_ORDER, below every popup.
inline constexpr int MAP_SORTING_ORDER = 1;
inline constexpr int MAP_FLIGHTS_ORDER = 40;

// economy: the balance the wallet shows (null: the player's). The test panel's access code is read
// from the settings (AppSettings, "map_test_panel_code"); a code of the wrong form is reported on
// stderr and leaves the panel shut.
// popups: null uses MBPopups::Instance when the map needs them.
MBMap* BuildMapScene(Core::Node* parent, MBPopups* popups, EconomyManager* economy = nullptr);

// The map as the main scene's map screen (its MapBuilder): parent becomes a screen-space layer of
// pixelWidth x pixelHeight pixels over the main camera, the map is built in it over the player's
// data, with the main scene's popups and main flow.
MBTransitioner* BuildMapScreen(Core::Node& parent, int pixelWidth, int pixelHeight);

} // namespace Velbo
