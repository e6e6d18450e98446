/*
 * Exercises Value as a JSON reader and writer and as a forgiving tree. Parsing and writing are
 * checked with tables of input and expected result, including the line reported for bad text. The
 * rest covers lookups of absent parts, conversions between scalars, and contents that JSON has no
 * form for.
 */
#include "engine/base/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using stagekit::Value;

namespace {

TEST(ValueTest, JsonRoundTripsToCompactText) {
    // The written text drops spaces and sorts map keys, so "text","n" comes back as "n","text".
    // 1.0 keeps its fraction, which is what keeps it a double when read again.
    const std::pair<std::string, std::string> cases[] = {
        {R"({"calling_method_name":"ChangeLabelSelector","calling_method_params":{"text":"Hi","n":3}})",
         R"({"calling_method_name":"ChangeLabelSelector","calling_method_params":{"n":3,"text":"Hi"}})"},
        {" [ 1 , 2.5 , -0.25, 1.0, true, false, null, \"\" ] ", R"([1,2.5,-0.25,1.0,true,false,null,""])"},
        {R"({"b":{},"a":[[]]})", R"({"a":[[]],"b":{}})"},
        {R"("caf\u00e9 \"q\" \\ \n")", "\"café \\\"q\\\" \\\\ \\n\""},
        {R"("a\u0000b")", R"("a\u0000b")"},
        {"9223372036854775807", "9223372036854775807"},
        {"[0.5,-1e-2]", "[0.5,-0.01]"},
    };
    for (const auto& [in, out] : cases) {
        SCOPED_TRACE(in);
        std::optional<Value> v = Value::fromJson(in);
        ASSERT_TRUE(v);
        EXPECT_EQ(v->toJson(), out);
        EXPECT_EQ(Value::fromJson(v->toJson()), v);
    }
    // The length 3 is needed because a plain literal would end at the zero byte.
    EXPECT_EQ(Value::fromJson(R"("a\u0000b")")->asString(), std::string("a\0b", 3));
    EXPECT_TRUE(Value::fromJson("3")->isInt());
    EXPECT_TRUE(Value::fromJson("3.0")->isDouble());
}

TEST(ValueTest, BadJsonReportsTheReasonAndItsLine) {
    const std::pair<std::string, int> cases[] = {
        {"{\n  \"calling_method_name\": \"x\",\n  \"calling_method_params\": }", 3},
        {"", 1},
        {"{\"a\":1} trailing", 1},
        {"[1,\n2,\n\n\"unterminated", 4},
        {"99999999999999999999", 1},
        {std::string(5000, '['), 1},
    };
    for (const auto& [text, line] : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        std::string error;
        // No case expects -7, so an errorLine that was never written would show.
        int errorLine = -7;
        EXPECT_FALSE(Value::fromJson(text, &error, &errorLine));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(errorLine, line);
    }
}

TEST(ValueTest, ReadingAbsentPartsGivesNullAndScalarsConvert) {
    Value v = *Value::fromJson(R"({"params":{"list":[4,"12","2.5x","abc",true,0.75,null]},"n":1})");
    const Value& list = v["params"]["list"];
    EXPECT_EQ(list.size(), 7u);
    // A missing key yields null, and indexing null yields null again, so a chain of lookups needs
    // no checks between steps.
    EXPECT_TRUE(v["missing"]["deeper"][3].isNull());
    EXPECT_TRUE(list[99].isNull());
    EXPECT_TRUE(v["n"][0].isNull());
    EXPECT_TRUE(list["key"].isNull());

    EXPECT_EQ(list[0].asInt(), 4);
    EXPECT_EQ(list[1].asInt(), 12);
    // Text converts by its leading number: "2.5x" reads as 2.5, cut to 2 for an integer. "abc" has
    // none, so the caller's fallback of -1 comes back.
    EXPECT_EQ(list[2].asInt(), 2);
    EXPECT_EQ(list[2].asDouble(), 2.5);
    EXPECT_EQ(list[3].asInt(-1), -1);
    EXPECT_EQ(list[4].asInt(), 1);
    EXPECT_EQ(list[5].asString(), "0.75");
    // 0.75 is cut to 0 as an integer yet is true as a bool, so the bool must not be taken from the
    // integer.
    EXPECT_EQ(list[5].asInt(), 0);
    EXPECT_TRUE(list[5].asBool());
    EXPECT_EQ(list[6].asString("none"), "none");
    EXPECT_EQ(list[0].asString(), "4");
    // NaN has no integer value and gives the fallback, while numbers that are too large stop at
    // the int64 maximum.
    EXPECT_EQ(Value(std::numeric_limits<double>::quiet_NaN()).asInt(9), 9);
    EXPECT_EQ(Value(1e30).asInt(), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(Value("true").asBool(), true);
    EXPECT_EQ(Value(std::numeric_limits<std::uint64_t>::max()).asInt(), std::numeric_limits<std::int64_t>::max());
}

TEST(ValueTest, WhatJsonCannotHoldIsWrittenAsValidJson) {
    Value v = Value::map();
    v.set("nan", std::numeric_limits<double>::quiet_NaN());
    v.set("inf", std::numeric_limits<double>::infinity());
    // Neither \xff nor \xc3 followed by "(" is valid UTF-8. Each bad byte becomes U+FFFD, written
    // EF BF BD, and the "(" survives.
    v.set("bytes", std::string("ok\xff\xc3("));
    v.set("bad\xe0key", 1);
    // set hands back the stored element, so the push lands in the list inside v.
    v.set("list", Value::array()).push(1);
    EXPECT_EQ(v.toJson(), "{\"bad\xEF\xBF\xBDkey\":1,\"bytes\":\"ok\xEF\xBF\xBD\xEF\xBF\xBD(\",\"inf\":null,"
                          "\"list\":[1],\"nan\":null}");
    EXPECT_TRUE(Value::fromJson(v.toJson()));
}

} // namespace
