#pragma once

#include <memory>
#include <string>
#include <vector>

// A system library opened when it is first needed instead of at start, so that a run that never
// uses it never loads, relocates and initialises it and everything it depends on. Once open it
// stays open for the rest of the process: such libraries keep global state and exit handlers
// that must not be unloaded under them.
class SharedLibrary {
 public:
  // The first of `files` (names as the dynamic linker searches them) that opens; null with
  // `error` saying why when none does.
  static std::unique_ptr<SharedLibrary> Open(const std::vector<std::string>& files,
                                             std::string& error);

  const std::string& file() const { return file_; }

  // Fills entry points by name; after the last one, ok() says whether all were found and
  // error() names the ones that were not.
  class Binder {
   public:
    explicit Binder(const SharedLibrary& library) : library_(library) {}
    template <class Function>
    void operator()(const char* name, Function& entry) {
      entry = reinterpret_cast<Function>(library_.Symbol(name));
      if (!entry) missing_ += (missing_.empty() ? "" : ", ") + std::string(name);
    }
    bool ok() const { return missing_.empty(); }
    std::string error() const { return library_.file_ + " lacks " + missing_; }

   private:
    const SharedLibrary& library_;
    std::string missing_;
  };

 private:
  SharedLibrary(void* handle, std::string file) : handle_(handle), file_(std::move(file)) {}
  void* Symbol(const char* name) const;

  void* handle_;
  std::string file_;
};
