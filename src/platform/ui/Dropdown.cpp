/*
 * Runs a choice list that is either closed or open. Show records the widget's rectangle, marks the
 * current value and hands the list to the UiSystem; ItemAt and BuildList both place rows through
 * ItemRect, so what is drawn and what is hit agree. ChooseMarked closes the list and passes the
 * mark to setValue, the one method here that invokes onValueChanged.
 */
#include "platform/ui/Dropdown.h"

#include <algorithm>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

void Dropdown::Awake() {
  // Clamped before the caption is looked up by index: a stored 5 with three options becomes 2.
  value_ = Clamped(value_);
  RefreshShownValue();
}

void Dropdown::OnDisable() {
  Selectable::OnDisable();
  Hide();
}

int32_t Dropdown::Clamped(int32_t index) const {
  if (options.empty()) return 0;
  return std::clamp(index, 0, static_cast<int32_t>(options.size()) - 1);
}

void Dropdown::setValue(int32_t index) {
  const int32_t clamped = Clamped(index);
  // Compared after clamping, so with three options and entry 2 chosen, setValue(7) raises no
  // event.
  if (clamped == value_) return;
  SetValueWithoutNotify(clamped);
  onValueChanged.Invoke(value_);
}

void Dropdown::SetValueWithoutNotify(int32_t index) {
  value_ = Clamped(index);
  RefreshShownValue();
}

void Dropdown::RefreshShownValue() {
  if (Text* caption = captionText.get()) {
    caption->setText(options.empty() ? std::string_view() : std::string_view(options[value_]));
  }
}

void Dropdown::Show() {
  if (options.empty() || expanded_) return;
  const RectTransform* rect = sceneObject().GetComponent<RectTransform>();
  if (!rect) return;
  // Rows hang from this copy until the list closes, so they stay put if the widget moves
  // meanwhile.
  opener_ = rect->placed();
  marked_ = value_;
  expanded_ = true;
  if (Engine* world = sceneObject().world()) world->GetOrAddSubsystem<UiSystem>().Open(this);
}

void Dropdown::Hide() {
  if (!expanded_) return;
  // Cleared before Close, so a Hide reached again from there would return at the check above.
  expanded_ = false;
  if (Engine* world = sceneObject().world()) world->GetOrAddSubsystem<UiSystem>().Close(this);
}

void Dropdown::OnPointerClick(const PointerEvent&) {
  Show();
}

void Dropdown::Submit() {
  FlashPressed();
  Show();
}

void Dropdown::MoveMark(int32_t direction) {
  // The mark stops at the first and last entries and does not wrap around.
  marked_ = Clamped(marked_ + std::clamp(direction, -1, 1));
}

void Dropdown::ChooseMarked() {
  const int32_t index = marked_;
  // Closing comes first, so a listener of onValueChanged finds the list closed and can open it
  // again.
  Hide();
  setValue(index);
}

UiRect Dropdown::ItemRect(int32_t index) const {
  UiRect row = opener_;
  // Rows keep the opener's sides and transform but not its fade.
  row.alpha = 1.0f;
  // Screen y grows upwards, so rows stack down from the widget's lower edge: with that edge at 100
  // and a height of 36, row 1 spans 28 to 64.
  row.max.y = opener_.min.y - itemHeight * static_cast<float>(index);
  row.min.y = row.max.y - itemHeight;
  return row;
}

int32_t Dropdown::ItemAt(glm::vec2 screen) const {
  for (int32_t i = 0; i < static_cast<int32_t>(options.size()); ++i) {
    if (ItemRect(i).Contains(screen)) return i;
  }
  return -1;
}

void Dropdown::BuildList(DrawList& list, float canvasScale) const {
  // One label and one background serve all rows and are restyled on each build, so changed fields
  // show the next time the list is drawn.
  rowLabel_.fontSize = itemFontSize;
  rowLabel_.color = itemTextColor;
  rowLabel_.alignment = TextAnchor::MiddleLeft;
  rowLabel_.wrap = false;
  for (int32_t i = 0; i < static_cast<int32_t>(options.size()); ++i) {
    const UiRect row = ItemRect(i);
    rowBackground_.color = i == marked_ ? chosenColor : listColor;
    rowBackground_.Build(list, row, canvasScale);
    UiRect inset = row;
    inset.min.x += 10.0f;
    rowLabel_.setText(options[static_cast<size_t>(i)]);
    rowLabel_.Build(list, inset, canvasScale);
  }
}

// A friend of Dropdown, which lets the registration reach the private value_. A write through this
// pointer skips setValue, and with it the clamping and the event.
struct DropdownFields {
  static constexpr auto value = &Dropdown::value_;
};

namespace {

const ComponentRegistration<Dropdown> registration(
    "Dropdown", "A choice among options: a click opens the list, a click on an entry chooses it.",
    [](auto& type) {
      SelectableFields<decltype(type), Dropdown>(type);
      type.Field("options", &Dropdown::options, "The entries, in order.")
          .Field("captionText", &Dropdown::captionText, "Shows the chosen entry.")
          .Field("itemHeight", &Dropdown::itemHeight,
                 "Height of each entry of the open list, in canvas units.")
          .Field("itemFontSize", &Dropdown::itemFontSize, "Font size of the entries.")
          .Field("listColor", &Dropdown::listColor, "Background of the open list.")
          .Field("chosenColor", &Dropdown::chosenColor, "Background of the chosen or marked entry.")
          .Field("itemTextColor", &Dropdown::itemTextColor, "Colour of the entries' text.")
          .Field("value", DropdownFields::value, "Index of the chosen entry.")
          .Field("onValueChanged", &Dropdown::onValueChanged,
                 "Called with the chosen index on every change.");
    });

}  // namespace
