#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "JsonTestSupport.h"
#include "json/JsonReader.h"

namespace mc::test {
namespace {

JsonValue Read(std::string_view text) {
  JsonValue value;
  CollectedLines diagnostics;
  value.ParseText(text, diagnostics);
  return value;
}

// Each accessor gives its payload only for its own kind; nothing converts.
TEST(JsonValueTest, AccessorsGiveDefaultsForOtherKinds) {
  struct Case {
    std::string text;
    JsonKind kind;
    std::string asString;
    int asInteger;
    double asReal;
    bool asBoolean;
    std::size_t objectCount;
    std::size_t arrayCount;
  };
  for (const Case& c : std::vector<Case>{
           {R"("5")", JsonKind::String, "5", 0, 0.0, false, 0, 0},
           {"5 ", JsonKind::Integer, "", 5, 0.0, false, 0, 0},
           {"1.0", JsonKind::Real, "", 0, 1.0, false, 0, 0},
           {"true", JsonKind::Boolean, "", 0, 0.0, true, 0, 0},
           {"false", JsonKind::Boolean, "", 0, 0.0, false, 0, 0},
           {"null", JsonKind::Null, "", 0, 0.0, false, 0, 0},
           {"[1,2]", JsonKind::Array, "", 0, 0.0, false, 0, 2},
           {R"({"a":1})", JsonKind::Object, "", 0, 0.0, false, 1, 0},
           {"", JsonKind::Null, "", 0, 0.0, false, 0, 0},
       }) {
    SCOPED_TRACE(c.text);
    const JsonValue value = Read(c.text);
    EXPECT_EQ(value.Kind(), c.kind);
    EXPECT_EQ(value.AsString(), c.asString);
    EXPECT_EQ(value.AsInteger(), c.asInteger);
    EXPECT_EQ(value.AsReal(), c.asReal);
    EXPECT_EQ(value.AsBoolean(), c.asBoolean);
    EXPECT_EQ(value.AsObject().Count(), c.objectCount);
    EXPECT_EQ(value.AsArray().Count(), c.arrayCount);
  }
}

// Looking up a missing member adds it as Null, on the caller's own copy; the
// shared empty object behind AsObject() stays empty.
TEST(JsonValueTest, MemberLookupAddsMissingMemberToTheCopyOnly) {
  const JsonValue value = Read(R"({"errno":0})");
  JsonObject root = value.AsObject();
  EXPECT_EQ(root["data"].Kind(), JsonKind::Null);
  EXPECT_EQ(root["data"].AsObject().Count(), 0u);
  EXPECT_EQ(root.Count(), 2u);
  EXPECT_EQ(value.AsObject().Count(), 1u);

  const JsonValue notAnObject = Read("[1,2]");
  JsonObject empty = notAnObject.AsObject();
  empty["x"];
  EXPECT_EQ(empty.Count(), 1u);
  EXPECT_EQ(notAnObject.AsObject().Count(), 0u);
  EXPECT_EQ(JsonValue().AsObject().Count(), 0u);
}

TEST(JsonValueTest, CopiesAreDeep) {
  JsonValue original = Read(R"({"a":[1,"two",{"b":2.5}],"c":"d"})");
  const std::string before = Dump(original);
  const JsonValue copy = original;
  JsonValue assigned;
  assigned = original;

  original.ParseText(R"({"x":null})");
  EXPECT_EQ(Dump(original), R"({"x":null})");
  EXPECT_EQ(Dump(copy), before);
  EXPECT_EQ(Dump(assigned), before);

  JsonArray elements = copy.AsObject().begin()->second.AsArray();
  elements[0] = Read("7 ");
  EXPECT_EQ(Dump(elements[0]), "7");
  EXPECT_EQ(Dump(copy), before);
}

// Assigning a value that lives inside the target's own payload must copy it
// before the old payload is released.
TEST(JsonValueTest, AssignFromOwnMember) {
  JsonValue value = Read(R"({"a":{"b":[1,2]}})");
  value = value.AsObject().begin()->second;
  EXPECT_EQ(Dump(value), R"({"b":[1,2]})");

  JsonValue moved = std::move(value);
  EXPECT_EQ(Dump(moved), R"({"b":[1,2]})");
  EXPECT_EQ(value.Kind(), JsonKind::Null);  // NOLINT(bugprone-use-after-move): the moved-from state is defined
}

// Reading into a value that holds something replaces it only when a value is
// found; an object read into an object starts empty.
TEST(JsonValueTest, ReparseReplacesOrKeeps) {
  JsonValue value = Read(R"({"a":1})");
  CollectedLines diagnostics;
  value.ParseText(R"({"b":2})", diagnostics);
  EXPECT_EQ(Dump(value), R"({"b":2})");
  value.ParseText("tru", diagnostics);
  EXPECT_EQ(Dump(value), R"({"b":2})");
  value.ParseText(R"("s")", diagnostics);
  EXPECT_EQ(Dump(value), R"("s")");
  value.ParseText("[\"unterminated", diagnostics);
  EXPECT_EQ(Dump(value), R"([""])");
}

}  // namespace
}  // namespace mc::test
