#pragma once

#include <string>
#include <vector>

#include "platform/engine/Event.h"
#include "platform/ui/Image.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Text.h"
#include "platform/ui/TypeScale.h"

// A choice among `options`. A click opens the list below the widget; a click on an entry
// chooses it and closes the list, a click anywhere else just closes it. The caption shows the
// chosen entry; every change of the choice runs `onValueChanged` with its index. From the keys, a
// press opens the list with the chosen entry marked; steps move the mark and a second press
// chooses the marked entry.
class Dropdown : public Selectable {
 public:
  std::vector<std::string> options;
  Ref<Text> captionText;
  float itemHeight = 36.0f;
  int32_t itemFontSize = type_scale::kBody;
  Color listColor{0.97f, 0.97f, 0.97f, 1.0f};
  Color chosenColor{0.80f, 0.88f, 1.0f, 1.0f};
  Color itemTextColor{0.15f, 0.15f, 0.15f, 1.0f};
  Event onValueChanged;

  int32_t value() const { return value_; }
  // Kept within the options; a list without options holds 0.
  void setValue(int32_t index);
  void SetValueWithoutNotify(int32_t index);
  void RefreshShownValue();

  bool expanded() const { return expanded_; }
  void Show();
  void Hide();

  void Awake() override;
  void OnDisable() override;
  void OnPointerClick(const PointerEvent& e) override;
  void Submit() override;

  // The entry marked in the open list (the chosen one when it opens); `direction` -1 marks the
  // entry above, +1 the one below.
  int32_t marked() const { return marked_; }
  void MoveMark(int32_t direction);
  void ChooseMarked();

  // The open list, for the UI system: the entry under a screen point (-1: none), and its drawing.
  int32_t ItemAt(glm::vec2 screen) const;
  void BuildList(DrawList& list, float canvasScale) const;

 private:
  friend struct DropdownFields;
  int32_t Clamped(int32_t index) const;
  UiRect ItemRect(int32_t index) const;

  int32_t value_ = 0;
  int32_t marked_ = 0;
  bool expanded_ = false;
  UiRect opener_;  // the widget's rectangle when the list opened
  mutable Image rowBackground_;
  mutable Text rowLabel_;
};
