#pragma once

#include "platform/engine/Component.h"

// Lets the orbit camera on the same object be dragged only while that object is active, so that
// a drag meant for another view never turns it.
class DragWhileActive : public Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Allow(bool allowed);
};
