#include "console/parse_integer.h"

#include <gtest/gtest.h>

TEST(ParseInteger, Smoke) { EXPECT_EQ(console::parseInteger("5").value, 5); }
