#pragma once

#include <glm/glm.hpp>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

class Engine;

// What a player sees of a shown screen, in CSS pixels (the screen's drawable pixels divided by
// its pixel ratio): the smallest text (an icon alone is not text; its em size as the renderer
// rasterises it, and the
// capital height of DejaVu Sans at that size), the smallest pressable target (the shorter side
// of a widget that a pointer at its middle reaches), and what overlaps or leaves the screen's
// safe area. Texts are measured by their ink (the laid-out lines), not their rectangles, so a
// label in a wide box overlaps only where its words are. A text inside a widget, or a widget
// inside another, is part of it; content that a scroll view clips away is not on screen, and
// neither is what a nearly opaque image drawn later covers (a locked tile's veil). Tests and the
// web build's developer probe measure with it.
struct UiMeasure {
  struct Smallest {
    std::string path;
    float size = std::numeric_limits<float>::infinity();
  };
  Smallest text;     // em size
  Smallest capital;  // capital height
  Smallest target;   // shorter side
  std::vector<std::string> overlaps;
  std::vector<std::string> offScreen;
};

std::ostream& operator<<(std::ostream& out, const UiMeasure& measure);

// Lays out and builds the UI for a drawable of `screen` pixels and measures the objects under
// `roots` (paths of shown objects; each one's whole visible subtree).
UiMeasure MeasureUi(Engine& engine, glm::vec2 screen, const std::vector<std::string>& roots);
