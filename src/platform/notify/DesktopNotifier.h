#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

struct GioLibrary;

// Talks to the desktop's notification service (org.freedesktop.Notifications on the session
// bus) and runs helper programs, all on a worker thread, so that no frame waits for D-Bus or a
// child process. GIO, which speaks D-Bus, is loaded by that thread for the first notification. Each
// message opens a connection of its own: a bus that goes away (a test's, the user logging out)
// never takes the game down with it.
class DesktopNotifier {
 public:
  struct Message {
    std::string appName;
    std::string iconPath;
    std::string title;
    std::string body;
    bool sound = true;
  };

  DesktopNotifier();
  ~DesktopNotifier();  // finishes what was queued
  DesktopNotifier(const DesktopNotifier&) = delete;
  DesktopNotifier& operator=(const DesktopNotifier&) = delete;

  // `busAddress` empty: the user's session bus.
  void Send(Message message, std::string busAddress);
  void Run(std::vector<std::string> argv);
  // Blocks until everything queued so far is done (quit, tests).
  void WaitUntilIdle();
  // What went wrong since the last call, for the main thread to log.
  std::vector<std::string> TakeErrors();

 private:
  void Post(std::function<void()> job);
  void Work();
  void Deliver(const Message& message, const std::string& busAddress);
  void Fail(std::string error);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<std::function<void()>> jobs_;
  std::vector<std::string> errors_;
  bool busy_ = false;
  bool stopping_ = false;
  // The worker's own, once loaded (shared, so that the web build need not define it).
  std::shared_ptr<const GioLibrary> gio_;
  std::thread worker_;
};
