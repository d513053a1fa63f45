#include "platform/ui/Text.h"

#include "platform/engine/ComponentRegistry.h"

struct TextFields {
  static constexpr auto text = &Text::text_;
};

namespace {

const ComponentRegistration<Text> registration("Text", [](auto& type) {
  type.Field("text", TextFields::text);
});

}  // namespace
