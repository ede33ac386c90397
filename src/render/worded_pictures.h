// The pictures that carry words (the menu's buttons, the panel's "Round", the tutorial's pages) come in
// each language: Grafik/<language>/ holds the set the art generator drew from that catalogue.
#pragma once
#include <string>

#include "render/assets.h"

// Loads the buttons, the panel and the tutorial of the language in use, or those of Grafik/ itself when it
// has none.
void LoadWordedPictures(TAssets& assets, const std::string& appDir);
