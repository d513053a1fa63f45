#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"

// A text label. Setting the same content again costs nothing, and new content reuses the
// buffer, so labels that change every frame do not allocate.
class Text : public Component {
 public:
  const std::string& text() const { return text_; }
  void setText(std::string_view text) {
    if (text_ != text) text_.assign(text);
  }

 private:
  friend struct TextFields;
  std::string text_;
};
