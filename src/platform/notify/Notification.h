#pragma once

#include <cstdint>
#include <string>

// A local notification as the game schedules it. On the desktop the title, the message, the
// large icon and the sound switch reach the notification service; the ticker, vibration, lights
// and the small icon's colour have no desktop counterpart and are kept for phones.
struct Notification {
  struct Rgba {
    uint8_t r = 255, g = 255, b = 255, a = 255;
  };

  int32_t id = 0;
  std::string title;
  std::string message;
  std::string ticker;
  bool sound = true;
  bool vibration = true;
  bool lights = true;
  std::string smallIcon;  // one of LocalNotifications::kSmallIcons
  Rgba smallIconColor;
  std::string largeIcon;    // "app_icon": the game's own icon
  int64_t dueAt = 0;        // wall-clock seconds; set when scheduled
  bool handedOver = false;  // to the user's service manager at the last quit
};
