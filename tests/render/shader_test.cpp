// The renderer's shaders build for desktop OpenGL and, with only the header swapped, for
// OpenGL ES 3; a shader that does not compile is one clear log line.
#include <gtest/gtest.h>

#include "gl_fixture.h"
#include "platform/gl/shaders.h"

namespace mb {
namespace {

class Shaders : public test::GlTest {};

TEST_F(Shaders, BuildWithTheDesktopAndTheGles3Header) {
  for (const char* header : {gl::kShaderHeader, gl::kGles3ShaderHeader}) {
    LogCapture capture;
    std::string error;
    EXPECT_TRUE(gl::buildAllWithHeader(header, error)) << header << error;
    EXPECT_EQ(capture.count(LogLevel::Error, ""), 0) << header;
  }
}

TEST_F(Shaders, AHeaderTheDriverRefusesIsOneLineNamingTheProgram) {
  LogCapture capture;
  std::string error;
  EXPECT_FALSE(gl::buildAllWithHeader("#version 9000 future\n", error));
  EXPECT_NE(error.find("scene"), std::string::npos) << error;
  ASSERT_EQ(capture.lines().size(), 1u);
  EXPECT_NE(capture.lines()[0].text.find("The vertex shader of 'scene' does not compile"), std::string::npos)
      << capture.lines()[0].text;
}

}  // namespace
}  // namespace mb
