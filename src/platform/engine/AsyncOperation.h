#pragma once

#include <string>

// Work that completes over several frames (a scene load, an HTTP request). Routines can await it;
// they resume on the main thread in the frame after it reports done.
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;

  bool isDone() const { return done_; }
  float progress() const { return progress_; }
  // Empty unless the operation failed.
  const std::string& error() const { return error_; }

 protected:
  void setProgress(float progress) { progress_ = progress; }
  void Finish() {
    progress_ = 1.0f;
    done_ = true;
  }
  void Fail(std::string error) {
    error_ = std::move(error);
    done_ = true;
  }

 private:
  bool done_ = false;
  float progress_ = 0.0f;
  std::string error_;
};
