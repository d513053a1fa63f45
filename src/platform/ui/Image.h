#pragma once

#include "platform/engine/FieldCodec.h"
#include "platform/render/Sprite.h"
#include "platform/ui/Graphic.h"

enum class ImageType : uint8_t { Simple, Sliced, Filled };
enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };

template <>
struct EnumNames<ImageType> {
  static constexpr std::array names{"Simple", "Sliced", "Filled"};
};
template <>
struct EnumNames<FillMethod> {
  static constexpr std::array names{"Horizontal", "Vertical", "Radial360"};
};

// A sprite (or a plain colour without one) stretched over the object's rectangle. Filled images
// show `fillAmount` of themselves: from the left (origin 0) or right (1), from the bottom (0) or
// top (1), or as a sweep starting at the bottom (0), right (1), top (2) or left (3).
class Image : public Graphic {
 public:
  SpriteRef sprite;
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int32_t fillOrigin = 0;
  bool fillClockwise = true;

  float fillAmount() const { return fillAmount_; }
  // Kept within 0 … 1: a gauge asked to show more than full shows full.
  void setFillAmount(float amount);

  void Build(DrawList& list, const UiRect& rect, float canvasScale) const override;

 private:
  friend struct ImageFields;
  void BuildSimple(DrawList& list, const UiRect& rect, uint32_t rgba) const;
  void BuildSliced(DrawList& list, const UiRect& rect, uint32_t rgba) const;
  void BuildLinearFill(DrawList& list, const UiRect& rect, uint32_t rgba) const;
  void BuildRadialFill(DrawList& list, const UiRect& rect, uint32_t rgba) const;

  float fillAmount_ = 1.0f;
};
