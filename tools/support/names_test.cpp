/*
 * Either kind of slash disqualifies a name; a bare word passes.
 */
#include <gtest/gtest.h>

#include "support/names.h"

using namespace kx::tools;

TEST(ToolNames, PlainNames) {
  EXPECT_FALSE(is_plain_name("../FRAME"));
  EXPECT_FALSE(is_plain_name("A\\B"));
  EXPECT_TRUE(is_plain_name("FRAME"));
}
