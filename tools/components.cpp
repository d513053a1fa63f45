// Writes the reference of every component type a scene file may use, from the registrations
// themselves: what each component does, its fields with their type, default and meaning, and the
// operations that widget events may call. docs/components.md is this program's output; a test
// fails when the two differ.
//
//   parking-components > docs/components.md
#include <cctype>
#include <cstdio>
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

// A record's members, one row each under the field: `tuning.maxSpeed`, `states[].name`. The
// default is the member of the field's own value where it is one record, else of a fresh record.
void MemberRows(std::string& out, const std::string& prefix, const FieldKind& kind,
                const Json& value) {
  const bool list = kind.name.starts_with("list of ");
  for (const RecordMember& member : kind.members) {
    const std::string name = prefix + (list ? "[]." : ".") + member.name;
    const Json fresh = Json::parse(member.fresh);
    const Json& shown =
        value.is_object() && value.contains(member.name) ? value[member.name] : fresh;
    out +=
        "| " + Code(name) + " | " + Cell(member.kind.name) + " | " + Code(shown.dump()) + " | |\n";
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
    out += "| " + Code(field.name) + " | " + Cell(kind.name) + " | " + Code(Compact(shown)) +
           " | " + Cell(field.description) + " |\n";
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

}  // namespace

int main(int argc, char**) {
  if (argc != 1) {
    std::fprintf(stderr, "usage: parking-components > docs/components.md\n");
    return 64;
  }
  const std::string reference = Reference();
  std::fwrite(reference.data(), 1, reference.size(), stdout);
  return 0;
}
