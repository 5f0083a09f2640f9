#version 400 core
// A glowing sprite: its colour also goes to the bright output, which the blur spreads.
in vec2 vUv;
in vec4 vTint;

uniform sampler2D texture1;

layout(location = 0) out vec4 FragColor;
layout(location = 1) out vec4 BrightColor;

void main()
{
    vec4 colour = texture(texture1, vUv) * vTint;
    if (colour.a < 1.0 / 255.0)
        discard;
    FragColor = colour;
    BrightColor = colour;
}
