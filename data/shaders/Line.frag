#version 400 core
// Debug lines in their vertex colour; they never glow.
in vec2 vUv;
in vec4 vTint;

layout(location = 0) out vec4 FragColor;
layout(location = 1) out vec4 BrightColor;

void main()
{
    FragColor = vTint;
    BrightColor = vec4(0.0, 0.0, 0.0, vTint.a);
}
