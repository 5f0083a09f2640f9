/*
 * Makes a GL context, requires version 4 or later, clears it to red and reads one pixel back as
 * proof.
 */
#include <GL/glew.h>
#include <gtest/gtest.h>

#include "Support/GLTestContext.h"

TEST(GLContext, CoreContextClearsAndReadsBack)
{
    GLTestContext gl(64, 64);
    ASSERT_TRUE(gl.Ok());
    GLint major = 0;
    glGetIntegerv(GL_MAJOR_VERSION, &major);
    EXPECT_GE(major, 4);
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    auto px = gl.ReadPixels(10, 10, 1, 1);
    EXPECT_EQ(px[0], 255);
    EXPECT_EQ(px[1], 0);
}
