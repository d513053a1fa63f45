/*
 * Turns scene JSON under assets/scenes into trees of SceneObjects. The text is checked for size
 * and nesting and parsed, the prefabs it names are read into a cache, the objects are counted
 * against a cap, and a stack of tasks then builds them. References between objects are collected
 * during building and bound at the end, so they may point forward in the file. Load does all this
 * in one call, while SceneLoadOperation reads on another thread and builds in budgeted steps.
 * Failures travel as exceptions up to those two, which turn them into an error text.
 */
#include "platform/engine/SceneLoader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <deque>
#include <nlohmann/json.hpp>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/FieldCodec.h"

namespace {

// Deep enough for any sensible scene, shallow enough to stop a prefab that contains itself.
constexpr int kMaxPrefabDepth = 16;

// The name becomes part of a file path, so neither '/' nor '.' may pass: "../x" fails at its first
// character. The explicit ranges keep the result independent of the locale.
bool IsPlainName(std::string_view name) {
  return !name.empty() && name.size() <= 128 && std::all_of(name.begin(), name.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
  });
}

std::string ParseReason(const std::exception& e) {
  // Drop the library's "[json.exception.parse_error.101] " prefix.
  const std::string_view what = e.what();
  // Skips the two characters of "] " as well, so "[json.exception.parse_error.101] parse error"
  // becomes "parse error". A message without that mark is kept whole.
  const size_t close = what.find("] ");
  return std::string(close == std::string_view::npos ? what : what.substr(close + 2));
}

// A JSON value read as a type it does not hold: the builder checks types first, so this is the
// last line of defence, reported against the scene file.
std::string ConversionFault(std::string_view sceneName, const std::exception& e) {
  return "assets/scenes/" + std::string(sceneName) + ".json: " + ParseReason(e);
}

// Owns one descriptor, so that the throws in ReadRegularFile close it too. A negative one from a
// failed open is held but not closed.
class FileHandle {
 public:
  explicit FileHandle(int fd) : fd_(fd) {}
  ~FileHandle() {
    if (fd_ >= 0) ::close(fd_);
  }
  // A copy would close the same number twice, and by the second time another thread may have been
  // given it for its own file.
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;
  int fd() const { return fd_; }

 private:
  int fd_;
};

bool IsRegularFile(const struct stat& info) {
  return S_ISREG(info.st_mode);
}

// The whole of a regular file of at most SceneLoader::kMaxFileBytes. Anything else is refused
// without waiting on it: the type is checked before opening, opening never waits for a FIFO's
// writer, and the opened file is checked again in case it was swapped in between.
std::string ReadRegularFile(const std::filesystem::path& path, const std::string& display) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) throw SceneError(display + ": cannot open the file");
  if (!IsRegularFile(info)) throw SceneError(display + ": not a regular file");
  // O_NOCTTY keeps a terminal from becoming the controlling one, and O_CLOEXEC keeps the
  // descriptor out of programs the process starts.
  const FileHandle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (file.fd() < 0) throw SceneError(display + ": cannot open the file");
  // fstat asks about the opened file rather than the path, so a later swap on disk no longer
  // matters. It also refreshes the size used below.
  if (::fstat(file.fd(), &info) != 0 || !IsRegularFile(info)) {
    throw SceneError(display + ": not a regular file");
  }
  constexpr size_t kCap = SceneLoader::kMaxFileBytes;
  std::string text;
  // The size is only a hint for the allocation, clamped to between 0 and the cap. The loop reads
  // until end of file, so a file that grew or shrank since is still read correctly.
  text.reserve(std::min(static_cast<size_t>(std::max<off_t>(info.st_size, 0)), kCap) + 1);
  char chunk[16 * 1024];
  // One byte past the cap tells an oversized file from one of exactly the cap.
  while (text.size() <= kCap) {
    // The request shrinks near the end so that the text never exceeds kCap + 1 bytes: with 10
    // bytes left below the cap it asks for at most 11.
    const ssize_t got = ::read(file.fd(), chunk, std::min(sizeof chunk, kCap + 1 - text.size()));
    if (got == 0) break;
    // A signal arrived before a byte was read, so the same read is simply tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw SceneError(display + ": cannot read the file");
    text.append(chunk, static_cast<size_t>(got));
  }
  if (text.size() > kCap) {
    throw SceneError(display + ": larger than " + std::to_string(kCap / (1024 * 1024)) + " MiB");
  }
  return text;
}

// Whether arrays and objects nest deeper than `limit` anywhere in a JSON text. Checked before
// parsing, so that a deep file never costs a tree of that depth.
bool NestsDeeperThan(std::string_view text, int limit) {
  // Counts open brackets outside strings. With a limit of 2, "[[1]]" peaks at 2 and passes, while
  // "[[[" returns at its third bracket. Mismatched pairs such as "[}" are not noticed here but
  // left to the parser.
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      // A backslash covers exactly one following character, so an escaped quote does not end the
      // string, while the quote after an escaped backslash does.
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > limit) return true;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // The depth stays at 0 for stray closing brackets. Going negative would let as many extra
      // levels slip under the limit later.
      --depth;
    }
  }
  return false;
}

// Sticks at kMaxObjects + 1, which is enough to tell "too many". Prefabs that each place several
// others multiply quickly, and capping each sum keeps the inputs small enough that a + b cannot
// wrap around.
size_t CappedSum(size_t a, size_t b) {
  return std::min(a + b, SceneLoader::kMaxObjects + 1);
}

// How many objects a scene makes once its prefabs are placed, counted on the JSON alone (no
// object is made), stopping just past the cap. Malformed nodes count as one: the builder
// refuses them with their place.
class ObjectCount {
 public:
  explicit ObjectCount(const PrefabCache& prefabs) : prefabs_(prefabs) {}

  // A list that is not an array counts as zero and so passes the cap, which leaves it to the
  // builder to report.
  size_t OfList(const Json& list) {
    std::vector<const Json*> pending;
    if (list.is_array()) {
      for (const Json& node : list) pending.push_back(&node);
    }
    return Walk(std::move(pending));
  }

 private:
  // The order of visits does not matter for a sum, so a plain stack does. An instance with two
  // plain children of its own, placing a prefab of three objects, gives 3 + 1 + 1 = 5. Recursion
  // happens only through OfPrefab, once for each prefab name.
  size_t Walk(std::vector<const Json*> pending) {
    size_t total = 0;
    while (!pending.empty() && total <= SceneLoader::kMaxObjects) {
      const Json& node = *pending.back();
      pending.pop_back();
      // On a node that is not an object, find returns end(), so a malformed node needs no type
      // test and falls through to the count of one.
      const auto prefab = node.find("prefab");
      const bool placesPrefab = prefab != node.end() && prefab->is_string();
      total = CappedSum(total, placesPrefab ? OfPrefab(prefab->get_ref<const std::string&>()) : 1);
      const auto children = node.find("children");
      if (children == node.end() || !children->is_array()) continue;
      for (const Json& child : *children) pending.push_back(&child);
    }
    return total;
  }

  // Each prefab is counted once however often it is placed. One that contains itself counts as
  // one object inside itself; the builder refuses it for its nesting.
  size_t OfPrefab(const std::string& name) {
    if (const auto known = known_.find(name); known != known_.end()) return known->second;
    // The placeholder must be in the map before the walk, or a prefab that contains itself would
    // recurse without end. A root whose one child places the same prefab again counts 1 + 1 = 2.
    known_.emplace(name, 1);
    const auto prefab = prefabs_.find(name);
    if (prefab == prefabs_.end() || !prefab->second.json) return 1;
    const size_t count = Walk({prefab->second.json.get()});
    known_[name] = count;
    return count;
  }

  const PrefabCache& prefabs_;
  std::map<std::string, size_t, std::less<>> known_;
};

}  // namespace

// Turns documents into object trees. The work is a stack of tasks, so that building can stop
// after any object and go on in the next frame.
class SceneBuilder {
 public:
  // Checks the top level of the scene and queues its objects, but builds none yet. The loader is
  // kept by reference and must outlive the builder.
  SceneBuilder(const SceneLoader& loader, SceneDocument scene, PrefabCache prefabs)
      : loader_(loader), scene_(std::move(scene)), prefabs_(std::move(prefabs)) {
    const Json& doc = *scene_.json;
    FieldReader reader(scene_.display, "", &sceneScope_, &refs_);
    if (!doc.is_object()) reader.Fail("expected an object {\"objects\": [...]}");
    for (const auto& [key, value] : doc.items()) {
      if (key != "objects") {
        FieldReader::Step step(reader, key);
        reader.Fail("unknown key '" + key + "'");
      }
    }
    const auto objects = doc.find("objects");
    if (objects == doc.end()) reader.Fail("missing \"objects\"");
    FieldReader::Step step(reader, "objects");
    field_codec::ArraySize(*objects, reader);
    PushChildren(*objects, scene_.display, reader.pointer(), &sceneScope_, nullptr, 0, 1);
  }

  // Builds up to `budget` objects; true once everything is built and every reference bound.
  bool Step(size_t budget) {
    // The budget counts objects made. Expanding a prefab instance or applying overrides costs
    // nothing, so a call may run more tasks than its budget. References are bound in the same call
    // that empties the stack.
    for (size_t made = 0; made < budget && !tasks_.empty();) {
      // The task is moved out before it runs because Run pushes onto the same vector, which may
      // reallocate and would leave a reference to the element dangling.
      Task task = std::move(tasks_.back());
      tasks_.pop_back();
      if (Run(task)) ++made;
    }
    if (!tasks_.empty()) return false;
    BindReferences();
    return true;
  }

  // An estimate, since children join the total only when their parent is built. It can fall: 1
  // built and 1 waiting gives 0.5, and if that one brings four children, 2 of 6 gives 0.33.
  float progress() const {
    const size_t known = built_ + tasks_.size();
    return known ? static_cast<float>(built_) / static_cast<float>(known) : 1.0f;
  }

  // Call this after Step has returned true, because binding still searches the roots held here.
  // The trees leave with their owner and the builder keeps none.
  std::vector<std::unique_ptr<SceneObject>> TakeRoots() { return std::move(roots_); }

 private:
  // Where a node comes from: its file, its JSON pointer and the scope its references use.
  struct Origin {
    // Points into a parsed document held by scene_ or prefabs_, which is why the builder keeps
    // both until it is destroyed.
    const Json* node = nullptr;
    std::string file;
    std::string pointer;
    const RefScope* scope = nullptr;

    // Makes a new reader from the stored place, so a task that runs frames later still reports the
    // right file and pointer. References read through it join the builder's one list.
    FieldReader Reader(std::vector<PendingRef>& refs) const {
      return FieldReader(file, pointer, scope, &refs);
    }
  };

  struct Task {
    enum Kind { Build, Overrides } kind = Build;
    Origin origin;                  // Build: the object node; Overrides: the instance node
    Origin instance;                // Build of a prefab root: the instance node that placed it
    RefScope* ownScope = nullptr;   // Build of a prefab root: the scope that it roots
    SceneObject* parent = nullptr;  // Build: where it goes; Overrides: the instance root
    // Carried along for the message about an override path that finds no object.
    std::string prefabName;
    int depth = 0;  // prefabs placed inside one another
    int level = 0;  // objects inside one another; the top objects are at level 1
  };

  void PushChildren(const Json& list, const std::string& file, const std::string& pointer,
                    const RefScope* scope, SceneObject* parent, int depth, int level) {
    // Pushed last to first, so that the stack hands them back in file order: three children go on
    // as 2, 1, 0 and come off as 0, 1, 2. Testing before the decrement makes an empty list do
    // nothing, even with an unsigned index.
    for (size_t i = list.size(); i-- > 0;) {
      Task task;
      // The pointer grows by the index, so the third entry of "/objects" becomes "/objects/2".
      task.origin = {&list[i], file, pointer + "/" + std::to_string(i), scope};
      task.parent = parent;
      task.depth = depth;
      task.level = level;
      tasks_.push_back(std::move(task));
    }
  }

  // Returns whether an object was made.
  bool Run(Task& task) {
    if (task.kind == Task::Overrides) {
      ApplyOverrides(task);
      return false;
    }
    const Json& node = *task.origin.node;
    FieldReader reader = task.origin.Reader(refs_);
    if (!node.is_object()) reader.Fail("expected an object");
    // A prefab root takes the level of the instance that places it, so placing a prefab adds no
    // level by itself.
    if (task.level > SceneLoader::kMaxObjectDepth) {
      reader.Fail("objects nested deeper than " + std::to_string(SceneLoader::kMaxObjectDepth) +
                  " levels");
    }
    // An instance takes two turns. The first swaps it for a task on the prefab's root node, and
    // that task carries the instance node, which lets it past this test to be built.
    if (node.contains("prefab") && !task.instance.node) {
      PushPrefabRoot(task, reader);
      return false;
    }
    Build(task);
    return true;
  }

  void PushPrefabRoot(const Task& instanceTask, FieldReader& reader) {
    FieldReader::Step step(reader, "prefab");
    // The const operator[] requires the key to exist, which Run has checked before calling.
    const std::string name = field_codec::ReadString((*instanceTask.origin.node)["prefab"], reader);
    // Objects of the scene file have depth 0 and each placement adds one, so 16 prefabs inside one
    // another are accepted and the 17th is refused. This is what ends a prefab that contains
    // itself.
    if (instanceTask.depth >= kMaxPrefabDepth) reader.Fail("prefabs nested too deeply");
    const SceneDocument& prefab = PrefabNamed(name, reader);
    Task task;
    task.origin = {prefab.json.get(), prefab.display, "", nullptr};
    task.instance = instanceTask.origin;
    // A scope for each placement, not for each prefab, so that two instances of one prefab find
    // their own objects. Its root is filled in by Build.
    task.ownScope = &scopes_.emplace_back();
    task.origin.scope = task.ownScope;
    task.parent = instanceTask.parent;
    task.prefabName = name;
    task.depth = instanceTask.depth + 1;
    task.level = instanceTask.level;
    tasks_.push_back(std::move(task));
  }

  // Preload has normally put the prefab in the cache, and a read on the calling thread is the
  // fallback. A refusal stored by Preload is raised here, where the reader knows which node placed
  // the prefab.
  const SceneDocument& PrefabNamed(const std::string& name, const FieldReader& reader) {
    auto it = prefabs_.find(name);
    if (it == prefabs_.end()) {
      try {
        it = prefabs_.emplace(name, loader_.ReadPrefab(name)).first;
      } catch (const SceneError& e) {
        reader.Fail(e.what());
      }
    }
    if (!it->second.json) reader.Fail(it->second.refusal);
    return it->second;
  }

  void Build(Task& task) {
    auto object = std::make_unique<SceneObject>();
    SceneObject& made = *object;
    if (task.ownScope) task.ownScope->root = &made;
    const bool isPrefabRoot = task.instance.node != nullptr;
    ReadObject(task.origin, made, /*asInstance=*/false, isPrefabRoot);
    // The instance is read after the prefab's root, so its properties win over the prefab's. Its
    // components are added to the prefab's rather than replacing them.
    if (isPrefabRoot) ReadObject(task.instance, made, /*asInstance=*/true, false);
    // Moving the pointer changes the owner but not the address, so `made` stays valid for the
    // tasks pushed below.
    if (task.parent) {
      task.parent->AddChild(std::move(object));
    } else {
      roots_.push_back(std::move(object));
    }
    ++built_;
    // The stack runs last-in first: overrides go after every child of the instance is built.
    if (isPrefabRoot && task.instance.node->contains("overrides")) {
      Task overrides;
      overrides.kind = Task::Overrides;
      // The overrides are written in the file that places the prefab, so their errors and
      // references use that file and its scope, not the prefab's.
      overrides.origin = task.instance;
      overrides.parent = &made;
      overrides.prefabName = task.prefabName;
      tasks_.push_back(std::move(overrides));
    }
    // Pushed first and so built second: the prefab's own children come before those the instance
    // adds. Nested instances finish, with their overrides, before this instance's overrides run,
    // so the outer ones win.
    if (isPrefabRoot) PushChildList(task.instance, made, task.depth, task.level + 1);
    PushChildList(task.origin, made, task.depth, task.level + 1);
  }

  void PushChildList(const Origin& origin, SceneObject& parent, int depth, int level) {
    const auto children = origin.node->find("children");
    if (children == origin.node->end()) return;
    FieldReader reader = origin.Reader(refs_);
    FieldReader::Step step(reader, "children");
    field_codec::ArraySize(*children, reader);
    PushChildren(*children, origin.file, reader.pointer(), origin.scope, &parent, depth, level);
  }

  // Runs twice for a prefab's root: once on the prefab's node, once on the instance's, where
  // "prefab" and "overrides" are allowed. "children" is let through here because PushChildList
  // handles it.
  void ReadObject(const Origin& origin, SceneObject& object, bool asInstance, bool isPrefabRoot) {
    FieldReader reader = origin.Reader(refs_);
    for (const auto& [key, value] : origin.node->items()) {
      FieldReader::Step step(reader, key);
      if (ReadProperty(key, value, object, reader) || key == "children") continue;
      if (key == "components") {
        ReadComponents(value, object, reader);
      } else if ((key == "prefab" || key == "overrides") && asInstance) {
        continue;
      } else if (key == "prefab" && isPrefabRoot) {
        reader.Fail("a prefab's root cannot itself be a prefab instance");
      } else {
        reader.Fail("unknown key '" + key + "'");
      }
    }
  }

  // Shared by object nodes and overrides, so a key added here works in both. False means the key
  // is not a property, and the caller decides whether it is something else or an error.
  static bool ReadProperty(const std::string& key, const Json& value, SceneObject& object,
                           FieldReader& reader) {
    if (key == "name") {
      object.setName(field_codec::ReadString(value, reader));
    } else if (key == "tag") {
      object.setTag(field_codec::ReadString(value, reader));
    } else if (key == "active") {
      object.SetActive(field_codec::ReadBool(value, reader));
    } else if (key == "position") {
      glm::vec3 position;
      FieldCodec<glm::vec3>::Read(value, position, reader);
      object.transform().setLocalPosition(position);
    } else if (key == "rotation") {
      glm::quat rotation;
      FieldCodec<glm::quat>::Read(value, rotation, reader);
      object.transform().setLocalRotation(rotation);
    } else if (key == "scale") {
      glm::vec3 scale;
      FieldCodec<glm::vec3>::Read(value, scale, reader);
      object.transform().setLocalScale(scale);
    } else {
      return false;
    }
    return true;
  }

  void ReadComponents(const Json& list, SceneObject& object, FieldReader& reader) {
    const size_t count = field_codec::ArraySize(list, reader);
    for (size_t i = 0; i < count; ++i) {
      FieldReader::Step step(reader, i);
      const Json& entry = list[i];
      if (!entry.is_object()) reader.Fail("expected a component {\"type\": ...}");
      Component& component = object.AddComponent(Create(entry, reader));
      ReadFields(entry, component, reader);
    }
  }

  static std::unique_ptr<Component> Create(const Json& entry, FieldReader& reader) {
    FieldReader::Step step(reader, "type");
    const auto type = entry.find("type");
    if (type == entry.end()) reader.Fail("missing component type");
    const std::string name = field_codec::ReadString(*type, reader);
    const ComponentType* found = ComponentRegistry::Instance().Find(name);
    if (!found) reader.Fail("unknown component type '" + name + "'");
    return found->create();
  }

  // Serves both component lists and overrides. "enabled" is handled before the field lookup, so a
  // component field registered under that name would not be reached.
  static void ReadFields(const Json& entry, Component& component, FieldReader& reader) {
    const ComponentType& type = *component.type();
    for (const auto& [key, value] : entry.items()) {
      if (key == "type") continue;
      FieldReader::Step step(reader, key);
      if (key == "enabled") {
        component.setEnabled(field_codec::ReadBool(value, reader));
        continue;
      }
      const ComponentType::Field* field = type.FindField(key);
      if (!field) reader.Fail("unknown field '" + key + "' of " + type.name);
      field->read(component, value, reader);
    }
  }

  void ApplyOverrides(const Task& task) {
    FieldReader reader = task.origin.Reader(refs_);
    reader.setOverriding(true);
    FieldReader::Step step(reader, "overrides");
    const Json& overrides = (*task.origin.node)["overrides"];
    if (!overrides.is_object()) reader.Fail("expected an object of object paths");
    for (const auto& [path, entry] : overrides.items()) {
      FieldReader::Step at(reader, path);
      // Paths start below the instance's root, and an empty path means the root itself.
      SceneObject* target = path.empty() ? task.parent : task.parent->Find(path);
      if (!target) reader.Fail("no object '" + path + "' in prefab '" + task.prefabName + "'");
      if (!entry.is_object()) reader.Fail("expected an object of overrides");
      ApplyOverride(entry, *target, reader);
    }
  }

  static void ApplyOverride(const Json& entry, SceneObject& target, FieldReader& reader) {
    for (const auto& [key, value] : entry.items()) {
      FieldReader::Step step(reader, key);
      // Properties are tried first, then component type names, so {"active": false} changes the
      // object itself. An override changes components that are there and does not add one.
      if (ReadProperty(key, value, target, reader)) continue;
      const ComponentType* type = ComponentRegistry::Instance().Find(key);
      if (!type) reader.Fail("unknown key or component type '" + key + "'");
      Component* component = target.GetComponent(type);
      if (!component) reader.Fail("no " + key + " on '" + target.name() + "'");
      if (!value.is_object()) reader.Fail("expected an object of fields");
      ReadFields(value, *component, reader);
    }
  }

  SceneObject* Resolve(const PendingRef& ref) const {
    std::string_view path = ref.path;
    // "/Hud/Clock" starts at the scene's top objects from any file, so that a prefab can reach
    // what every scene that uses it shares.
    const bool fromSceneRoots = path.starts_with('/');
    if (fromSceneRoots) {
      path.remove_prefix(1);
    } else if (ref.scope->root) {
      // Inside a prefab a path is searched below that instance's root, and "." is the root itself.
      // The scene's own scope has no root, so its paths fall through to the top objects, as do
      // those with a leading slash once it is removed.
      return path == "." ? ref.scope->root : ref.scope->root->Find(path);
    }
    return SceneObject::FindAmong(roots_, path);
  }

  void BindReferences() {
    for (const PendingRef& ref : refs_) {
      SceneObject* object = Resolve(ref);
      if (!object) throw SceneError(ref.where + ": no object '" + ref.path + "'");
      // An empty text means the reference was bound. Otherwise it says what the object lacks, and
      // the load fails.
      if (std::string lack = ref.bind(object); !lack.empty()) {
        throw SceneError(ref.where + ": " + lack + " on '" + ref.path + "'");
      }
    }
    refs_.clear();
  }

  const SceneLoader& loader_;
  SceneDocument scene_;
  PrefabCache prefabs_;
  // Its root stays null, which is how Resolve tells the scene's references from a prefab's.
  RefScope sceneScope_;
  std::deque<RefScope> scopes_;  // stable addresses for pending references
  std::vector<Task> tasks_;
  std::vector<PendingRef> refs_;
  std::vector<std::unique_ptr<SceneObject>> roots_;
  size_t built_ = 0;
};

SceneDocument SceneLoader::Read(std::string_view folder, std::string_view name) const {
  const std::string relative = std::string(folder) + "/" + std::string(name) + ".json";
  const std::string display = "assets/" + relative;
  if (!IsPlainName(name)) {
    throw SceneError(display + ": not a plain name (letters, digits, '_' and '-' only)");
  }
  const std::string text = ReadRegularFile(assetsDir_ / relative, display);
  // Must come before the parse below, since its purpose is to keep the parser from building a very
  // deep tree.
  if (NestsDeeperThan(text, kMaxJsonDepth)) {
    throw SceneError(display + ": nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
  }
  try {
    // The tree is shared and const, so pointers into it stay good while some copy of the document
    // lives, even when the document itself is moved.
    return {display, std::make_shared<const Json>(Json::parse(text)), {}};
  } catch (const Json::exception& e) {
    // Syntax errors and numbers beyond double range ("1e309") alike.
    throw SceneError(display + ": " + ParseReason(e));
  }
}

SceneDocument SceneLoader::ReadScene(std::string_view sceneName) const {
  return Read("scenes", sceneName);
}

SceneDocument SceneLoader::ReadPrefab(std::string_view prefabName) const {
  return Read("scenes/prefabs", prefabName);
}

// Follows "prefab" strings at any node, not just where objects are placed. A component field of
// that name may thus cause an extra read, but its refusal matters only if the builder places that
// prefab.
void SceneLoader::Preload(const Json& document, PrefabCache& cache) const {
  // A stack rather than recursion: the walk goes through every node of every file it reads.
  std::vector<std::pair<const Json*, int>> pending{{&document, 0}};
  while (!pending.empty()) {
    // Copies the pair, because pop_back destroys the element.
    const auto [node, depth] = pending.back();
    pending.pop_back();
    const auto prefab = node->find("prefab");
    if (prefab != node->end() && prefab->is_string() && depth < kMaxPrefabDepth) {
      const std::string& name = prefab->get_ref<const std::string&>();
      // A cached name is not walked again, so prefabs that place each other end here: A leads to
      // B, and B's mention of A adds nothing.
      if (!cache.contains(name)) {
        SceneDocument read;
        try {
          read = ReadPrefab(name);
        } catch (const SceneError& e) {
          read.refusal = e.what();  // reported with its place in the file by the builder
        }
        const SceneDocument& kept = cache.emplace(name, std::move(read)).first->second;
        if (kept.json) pending.emplace_back(kept.json.get(), depth + 1);
      }
    }
    // Iterating over a plain JSON value such as a number yields that value itself, so without this
    // test it would be pushed again forever.
    if (node->is_structured()) {
      for (const Json& child : *node) pending.emplace_back(&child, depth);
    }
  }
}

SceneDocument SceneLoader::ReadWithPrefabs(std::string_view sceneName, PrefabCache& prefabs) const {
  SceneDocument scene = ReadScene(sceneName);
  // Has to precede the count, which looks prefabs up in the cache and would take a missing one for
  // a single object.
  Preload(*scene.json, prefabs);
  const auto objects = scene.json->find("objects");
  if (objects != scene.json->end() && ObjectCount(prefabs).OfList(*objects) > kMaxObjects) {
    throw SceneError(scene.display + ": /objects: more than " + std::to_string(kMaxObjects) +
                     " objects once its prefabs are placed");
  }
  return scene;
}

SceneLoader::Result SceneLoader::Load(std::string_view sceneName) const {
  Result result;
  try {
    PrefabCache prefabs;
    SceneDocument scene = ReadWithPrefabs(sceneName, prefabs);
    SceneBuilder builder(*this, std::move(scene), std::move(prefabs));
    // With this budget one step builds the whole scene. If it throws, TakeRoots is not reached, so
    // the result has an error and no roots, and the partial tree goes with the builder.
    builder.Step(SIZE_MAX);
    result.roots = builder.TakeRoots();
  } catch (const SceneError& e) {
    result.error = e.what();
  } catch (const Json::exception& e) {
    result.error = ConversionFault(sceneName, e);
  }
  return result;
}

SceneLoadOperation::SceneLoadOperation(const SceneLoader& loader, std::string_view sceneName)
    : loader_(loader), sceneName_(sceneName) {
  // The thread starts at once. The name is copied for it, since the caller's view may end before
  // the read does, but the loader is held by reference and must outlive this operation.
  reading_ = std::async(std::launch::async, [&loader, name = sceneName_] {
    Read read;
    read.scene = loader.ReadWithPrefabs(name, read.prefabs);
    return read;
  });
}

// Defined here, where SceneBuilder is a complete type that can be deleted. Destroying the
// operation during a read waits for the thread to finish.
SceneLoadOperation::~SceneLoadOperation() = default;

bool SceneLoadOperation::reading() const {
  // The order of the tests matters: once get() has been called the future holds no state and must
  // not be asked for its status.
  return !builder_ && !isDone() &&
         reading_.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

void SceneLoadOperation::Step(size_t budget) {
  if (isDone() || built_) return;
  try {
    if (!builder_) {
      // Asks without waiting, so a frame that steps too early returns at once.
      if (reading_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return;
      // An exception thrown on the reading thread is rethrown here and ends in the handlers below.
      Read read = reading_.get();
      builder_ =
          std::make_unique<SceneBuilder>(loader_, std::move(read.scene), std::move(read.prefabs));
    }
    built_ = builder_->Step(budget);
    // Scaled so that a finished build reads 0.9 rather than 1. The maximum hides the drops in the
    // builder's estimate.
    setProgress(std::max(progress(), 0.9f * builder_->progress()));
  } catch (const SceneError& e) {
    // Drops the partly built tree, so that TakeRoots gives nothing after a failure.
    builder_.reset();
    Fail(e.what());
  } catch (const Json::exception& e) {
    builder_.reset();
    Fail(ConversionFault(sceneName_, e));
  }
}

// Empty while the file is still being read and after a failure. Take the roots once building is
// complete, since the builder needs them until then.
std::vector<std::unique_ptr<SceneObject>> SceneLoadOperation::TakeRoots() {
  return builder_ ? builder_->TakeRoots() : std::vector<std::unique_ptr<SceneObject>>{};
}
