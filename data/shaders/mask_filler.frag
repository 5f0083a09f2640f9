#version 400 core
// The filler picture, multiplied into the mask's own target (which has one colour output).
in vec2 vUv;
in vec4 vTint;

uniform sampler2D scenemaskfiller;

layout(location = 0) out vec4 FragColor;

void main()
{
    FragColor = texture(scenemaskfiller, vUv) * vTint;
}
