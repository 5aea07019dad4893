/*
 * Checks the parts of a script object that its concrete classes share: reference counting,
 * interface queries and the lookup of method names. Each test uses a recording object built on one
 * of the real method tables, so the table passed in decides which names are answered. Nothing is
 * invoked here.
 */
#include <gtest/gtest.h>

#include "WebTestSupport.h"
#include "web/ScriptMethods.h"

namespace mc {
namespace {

using test::RecordingCall;

TEST(ClientCall, ReleasingMoreOftenThanAddedStopsAtZeroAndTheObjectLives) {
  RecordingCall object(kGameDialogMethods);
  EXPECT_EQ(object.RefCount(), 1);
  EXPECT_EQ(object.AddRef(), 2);
  EXPECT_EQ(object.Release(), 1);
  // The count goes 2, 1, 0 and then stays at 0. The object is a local variable, so reaching zero
  // must not delete it.
  EXPECT_EQ(object.Release(), 0);
  EXPECT_EQ(object.Release(), 0);
  EXPECT_EQ(object.Release(), 0);
  EXPECT_EQ(object.RefCount(), 0);
  // Still whole: it answers and counts again.
  const std::u16string names[] = {u"JsCallClient"};
  int32_t ids[] = {0};
  EXPECT_EQ(object.GetIDsOfNames(names, ids), Status::kOk);
  EXPECT_EQ(object.AddRef(), 1);
}

TEST(ClientCall, QueryInterfaceGivesItselfOnlyAsUnknownOrDispatch) {
  RecordingCall object(kGameDialogMethods);
  struct Case {
    InterfaceId id;
    bool given;
  } cases[] = {{InterfaceId::kUnknown, true},
               {InterfaceId::kDispatch, true},
               {InterfaceId::kBrowserEventSink, false},
               {InterfaceId::kDocHostHandler, false}};
  // The object starts with one reference and each granted query adds another, so the count runs 2,
  // 3, 3, 3 over the four cases. A refused query must add none.
  long expectedCount = 1;
  for (const Case& c : cases) {
    Unknown* out = &object;  // must be overwritten either way
    const Status status = object.QueryInterface(c.id, &out);
    if (c.given) {
      ++expectedCount;
      EXPECT_EQ(status, Status::kOk);
      EXPECT_EQ(out, static_cast<Unknown*>(&object));
    } else {
      EXPECT_EQ(status, Status::kNoInterface);
      EXPECT_EQ(out, nullptr);
    }
    EXPECT_EQ(object.RefCount(), expectedCount);
  }
}

TEST(ClientCall, MethodTablesAnswerTheirExactNamesOnly) {
  struct Case {
    std::span<const ScriptMethod> table;
    std::u16string name;
    Status status;
    int32_t id;  // expected ids[0]; -7 means untouched
  } cases[] = {
      {kGameDialogMethods, u"JsCallClient", Status::kOk, 100},
      {kGameDialogMethods, u"jscallclient", Status::kNotImplemented, -7},
      {kGameDialogMethods, u"JSCALLCLIENT", Status::kNotImplemented, -7},
      {kGameDialogMethods, u"JsCallClient ", Status::kNotImplemented, -7},
      {kGameDialogMethods, u"", Status::kNotImplemented, -7},
      {kGameDialogMethods, u"getGsName", Status::kNotImplemented, -7},
      {kGameChatMethods, u"getGsName", Status::kOk, 100},
      {kGameChatMethods, u"getNewMsg", Status::kOk, 101},
      {kGameChatMethods, u"getnewmsg", Status::kNotImplemented, -7},
      {kGameChatMethods, u"JsCallClient", Status::kNotImplemented, -7},
  };
  for (const Case& c : cases) {
    RecordingCall object(c.table);
    // Only the first name is looked up; the second name and id are never touched.
    const std::u16string names[] = {c.name, u"getNewMsg"};
    // The second name is a real entry of the chat table, so looking it up by mistake would replace
    // its -7 and show.
    int32_t ids[] = {-7, -7};
    EXPECT_EQ(object.GetIDsOfNames(names, ids), c.status) << std::string(c.name.begin(), c.name.end());
    EXPECT_EQ(ids[0], c.id);
    EXPECT_EQ(ids[1], -7);
  }
}

TEST(ClientCall, MethodNamesAreTheTableInOrder) {
  EXPECT_EQ(RecordingCall(kGameChatMethods).MethodNames(), (std::vector<std::u16string>{u"getGsName", u"getNewMsg"}));
  EXPECT_EQ(RecordingCall(kGameDialogMethods).MethodNames(), (std::vector<std::u16string>{u"JsCallClient"}));
}

}  // namespace
}  // namespace mc
