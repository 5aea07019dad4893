// The peer's own reading of a call's DISPPARAMS, for what the control's checks behind it would
// hide: a text or an argument list over the limits must not even be copied.
#include <gtest/gtest.h>
#include <windows.h>

#include <dispex.h>

#include <vector>

#include "backends/win32/browser/ScriptCallArguments.h"

namespace mc {
namespace {

// VARIANTs that own their texts for the length of a test.
class Variants {
 public:
  ~Variants() {
    for (VARIANT& v : values_) VariantClear(&v);
  }
  VARIANT Text(size_t units) {
    VARIANT v;
    V_VT(&v) = VT_BSTR;
    V_BSTR(&v) = SysAllocStringLen(nullptr, static_cast<UINT>(units));
    for (size_t i = 0; i < units; ++i) V_BSTR(&v)[i] = L'x';
    values_.push_back(v);
    return v;
  }

 private:
  std::vector<VARIANT> values_;
};

VARIANT Of(VARTYPE type) {
  VARIANT v;
  VariantInit(&v);
  V_VT(&v) = type;
  return v;
}

TEST(ScriptCallArgumentsTest, KindsOutsidePlainScriptValuesAreNeverRead) {
  Variants texts;
  VARIANT number = Of(VT_I4);
  V_I4(&number) = 7;
  VARIANT byReference = Of(VT_BYREF | VT_VARIANT);
  V_VARIANTREF(&byReference) = &number;
  VARIANT twice = Of(VT_BYREF | VT_VARIANT);
  V_VARIANTREF(&twice) = &byReference;
  VARIANT date = Of(VT_DATE);
  VARIANT money = Of(VT_CY);
  VARIANT object = Of(VT_DISPATCH);
  struct Case {
    VARIANT value;
    ScriptKind kind;
  };
  const Case cases[] = {
      {number, ScriptKind::kInt32},
      {byReference, ScriptKind::kInt32},
      {twice, ScriptKind::kOther},
      {date, ScriptKind::kOther},
      {money, ScriptKind::kOther},
      {object, ScriptKind::kOther},
      {texts.Text(kMaxScriptTextUnits), ScriptKind::kString},
      {texts.Text(kMaxScriptTextUnits + 1), ScriptKind::kOther},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(V_VT(&c.value));
    const ScriptValue value = ScriptValueOfVariant(c.value);
    EXPECT_EQ(value.kind, c.kind);
    if (c.kind == ScriptKind::kOther) {
      EXPECT_TRUE(value.text.empty());
    }
  }
}

// rgvarg holds named arguments first, then the call's own last argument first.
TEST(ScriptCallArgumentsTest, CallOrderWithoutNamedArgumentsAndWithinTheLimits) {
  VARIANT args[3] = {Of(VT_DISPATCH), Of(VT_I4), Of(VT_BOOL)};  // `this`, then (true, 2)
  V_I4(&args[1]) = 2;
  V_BOOL(&args[2]) = VARIANT_TRUE;
  DISPID named = DISPID_THIS;
  DISPPARAMS params{args, &named, 3, 1};
  const auto call = ReadScriptCallArguments(u"JsCallClient", &params);
  ASSERT_TRUE(call.has_value());
  ASSERT_EQ(call->size(), 2u);
  EXPECT_EQ((*call)[0].kind, ScriptKind::kBool);
  EXPECT_EQ((*call)[1].integer, 2);

  std::vector<VARIANT> many(kMaxScriptArguments + 1, Of(VT_EMPTY));
  DISPPARAMS most{many.data(), nullptr, static_cast<UINT>(kMaxScriptArguments), 0};
  EXPECT_TRUE(ReadScriptCallArguments(u"JsCallClient", &most).has_value());
  DISPPARAMS tooMany{many.data(), nullptr, static_cast<UINT>(many.size()), 0};
  EXPECT_FALSE(ReadScriptCallArguments(u"JsCallClient", &tooMany).has_value());

  // The whole call's text is bounded too, by the lengths alone.
  Variants texts;
  const size_t each = kMaxScriptMessageUnits / 4;
  VARIANT bulky[4] = {texts.Text(each), texts.Text(each), texts.Text(each), texts.Text(each)};
  DISPPARAMS atBound{bulky, nullptr, 4, 0};
  EXPECT_TRUE(ReadScriptCallArguments(u"", &atBound).has_value());
  EXPECT_FALSE(ReadScriptCallArguments(u"JsCallClient", &atBound).has_value());
}

}  // namespace
}  // namespace mc
