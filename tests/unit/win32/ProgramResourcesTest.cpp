// The program's resources as windres compiles them into the module.
#include <gtest/gtest.h>

#include <string>

#include "platform/DialogTemplate.h"
#include "platform/Resource.h"

namespace {

TEST(ProgramResources, TheDialogTemplatesAreFoundByTheirIds) {
    for (const int id : {102, 132, 172, 180}) {
        const std::optional<platform::DialogTemplate> t = platform::LoadDialogTemplate(id);
        ASSERT_TRUE(t.has_value()) << id;
        EXPECT_EQ(t->id, id);
    }
    EXPECT_EQ(platform::LoadDialogTemplate(132)->items.size(), 3u);
    // The bytes are the file's own, not a compiled template.
    const auto raw = platform::FindProgramResource(platform::kDialogResource, 102);
    ASSERT_TRUE(raw.has_value());
    EXPECT_EQ(raw->Bytes().front(), '{');
    EXPECT_FALSE(platform::FindProgramResource(platform::kDialogResource, 999).has_value());
    EXPECT_FALSE(platform::FindProgramResource("NO-SUCH-TYPE", 102).has_value());
    EXPECT_FALSE(platform::LoadDialogTemplate(-1).has_value());
}

}  // namespace
