// Writes the reference of every component type a scene file may use, from the registrations
// themselves: what each component does, its fields with their type, default and meaning, and the
// operations that widget events may call. docs/components.md is this program's output; a test
// fails when the two differ.
//
//   parking-components > docs/components.md
#include <cctype>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Event.h"

namespace {

constexpr const char* kIntroduction = R"(# Components

Every component type a scene file may use, grouped by the folder of its source under `src/`.
A scene file sets a component's fields by the names below; a field it leaves out keeps its default.
Widget events (`onClick`, `onValueChanged`, ...) call operations by name with at most one argument.
References (`object`, or a component type) are object paths; a `record` is a JSON object whose
members, listed under it, may be given in part.

This page is generated from the component registrations; edit the descriptions there, then run
`parking-components > docs/components.md` (the program is built next to `parking`).
)";

std::string Cell(std::string text) {
  std::string escaped;
  for (char c : text) {
    if (c == '|') escaped += '\\';
    escaped += c;
  }
  return escaped;
}

std::string Code(const std::string& text) {
  return "`" + Cell(text) + "`";
}

// Where a Markdown viewer puts a heading's link: its text in lower case.
std::string Anchor(const std::string& heading) {
  std::string anchor;
  for (char c : heading) anchor += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return anchor;
}

std::string ArgumentOf(ArgKind kind) {
  switch (kind) {
    case ArgKind::None:
      return "—";
    case ArgKind::Int:
      return "int";
    case ArgKind::Float:
      return "float";
    case ArgKind::String:
      return "string";
    case ArgKind::Bool:
      return "bool";
    case ArgKind::Object:
      return "object";
  }
  return "?";
}

// JSON on one line with a space after each separator, as the scene files are written.
std::string Compact(const Json& value) {
  std::string text;
  if (value.is_array()) {
    for (const Json& element : value)
      text.append(text.empty() ? "[" : ", ").append(Compact(element));
    return text.empty() ? "[]" : text + "]";
  }
  if (value.is_object()) {
    for (const auto& [key, member] : value.items()) {
      text.append(text.empty() ? "{" : ", ")
          .append(Json(key).dump())
          .append(": ")
          .append(Compact(member));
    }
    return text.empty() ? "{}" : text + "}";
  }
  return value.dump();
}

// A member of a record is named under its field: `tuning.topSpeed`, `states[].name`.
std::string MemberName(const std::string& prefix, const FieldKind& kind,
                       const RecordMember& member) {
  return prefix + (kind.name.starts_with("list of ") ? "[]." : ".") + member.name;
}

// A record's default is the rows of its members that follow it.
std::string Row(const std::string& name, const FieldKind& kind, const Json& shown,
                const std::string& meaning) {
  const std::string value = kind.name == "record" ? "members below" : Code(Compact(shown));
  return "| " + Code(name) + " | " + Cell(kind.name) + " | " + value + " | " + Cell(meaning) +
         " |\n";
}

// The default of a member is that of the field's own value where it is one record, else that of
// a fresh record.
void MemberRows(std::string& out, const std::string& prefix, const FieldKind& kind,
                const Json& value) {
  for (const RecordMember& member : kind.members) {
    const std::string name = MemberName(prefix, kind, member);
    const Json fresh = Json::parse(member.fresh);
    const Json& shown =
        value.is_object() && value.contains(member.name) ? value[member.name] : fresh;
    out += Row(name, member.kind, shown, member.description);
    MemberRows(out, name, member.kind, shown);
  }
}

void FieldTable(std::string& out, const ComponentType& type) {
  if (type.fields.empty()) return;
  const std::unique_ptr<Component> fresh = type.create();
  out += "\n| field | type | default | meaning |\n|---|---|---|---|\n";
  for (const ComponentType::Field& field : type.fields) {
    const FieldKind kind = field.kind();
    const Json shown = Json::parse(field.show(*fresh));
    out += Row(field.name, kind, shown, field.description);
    MemberRows(out, field.name, kind, shown);
  }
}

void OperationTable(std::string& out, const ComponentType& type) {
  if (type.operations.empty()) return;
  out += "\n| operation | argument | meaning |\n|---|---|---|\n";
  for (const ComponentType::Operation& operation : type.operations) {
    out += "| " + Code(operation.name) + " | " + ArgumentOf(operation.arg) + " | " +
           Cell(operation.description) + " |\n";
  }
}

void Section(std::string& out, const ComponentType& type) {
  out += "\n### " + type.name + "\n\n" + type.description + "\n";
  FieldTable(out, type);
  OperationTable(out, type);
}

std::string Reference() {
  const std::vector<const ComponentType*> types = ComponentRegistry::Instance().Types();
  std::map<std::string, std::vector<const ComponentType*>> byFolder;
  for (const ComponentType* type : types) byFolder[type->folder].push_back(type);

  std::string out = kIntroduction;
  out += "\n## Index\n\n| component | folder | what it does |\n|---|---|---|\n";
  for (const ComponentType* type : types) {
    out += "| [" + type->name + "](#" + Anchor(type->name) + ") | " + type->folder + " | " +
           Cell(type->description) + " |\n";
  }
  out +=
      "\n## Any object\n\nEvents may also call an operation of the target object itself "
      "(component \"" +
      Event::ObjectOperations().name + "\").\n";
  OperationTable(out, Event::ObjectOperations());
  for (const auto& [folder, list] : byFolder) {
    out += "\n## " + folder + "\n";
    for (const ComponentType* type : list) Section(out, *type);
  }
  return out;
}

using Check = std::function<void(const std::string& what, const std::string& description)>;

void CheckMembers(const std::string& prefix, const FieldKind& kind, const Check& check) {
  for (const RecordMember& member : kind.members) {
    const std::string name = MemberName(prefix, kind, member);
    check(name, member.description);
    CheckMembers(name, member.kind, check);
  }
}

// What lacks its one-line description: "Timer", "Timer.timerLabel", "CarController.tuning.wheel",
// "Button.Submit()".
std::vector<std::string> Undescribed() {
  std::vector<std::string> missing;
  const Check check = [&](const std::string& what, const std::string& description) {
    if (description.empty() || description.find('\n') != std::string::npos) missing.push_back(what);
  };
  for (const ComponentType* type : ComponentRegistry::Instance().Types()) {
    check(type->name, type->description);
    for (const auto& field : type->fields) {
      const std::string name = type->name + "." + field.name;
      check(name, field.description);
      CheckMembers(name, field.kind(), check);
    }
    for (const auto& operation : type->operations) {
      check(type->name + "." + operation.name + "()", operation.description);
    }
  }
  return missing;
}

}  // namespace

// Exit status: 0, or 1 when a component, field or operation has no one-line description (each
// is named on the error output; the reference is written all the same), 64 for a bad command line.
int main(int argc, char**) {
  if (argc != 1) {
    std::fprintf(stderr, "usage: parking-components > docs/components.md\n");
    return 64;
  }
  const std::string reference = Reference();
  std::fwrite(reference.data(), 1, reference.size(), stdout);
  const std::vector<std::string> missing = Undescribed();
  for (const std::string& what : missing) {
    std::fprintf(stderr, "no one-line description in its registration: %s\n", what.c_str());
  }
  return missing.empty() ? 0 : 1;
}
