#pragma once

#include <array>
#include <cstdint>

#include "platform/engine/FieldCodec.h"

// Towards opaque (`In`, alpha 0 up to 1) or towards transparent (`Out`, alpha 1 down to 0).
enum class FadeDirection : int32_t { In = 0, Out = 1 };

template <>
struct EnumNames<FadeDirection> {
  static constexpr std::array names{"In", "Out"};
};
