#version 400 core
// A mask's finished picture into the HDR target; its empty parts leave the scene alone.
in vec2 vUv;

uniform sampler2D scenemask;

layout(location = 0) out vec4 FragColor;
layout(location = 1) out vec4 BrightColor;

void main()
{
    vec4 colour = texture(scenemask, vUv);
    if (colour.a < 1.0 / 255.0)
        discard;
    FragColor = colour;
    BrightColor = vec4(0.0, 0.0, 0.0, colour.a);
}
