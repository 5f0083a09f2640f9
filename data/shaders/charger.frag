#version 400 core
// The charger enemy: drawn like a skeleton; its brightest parts (the eyes) glow.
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
    float luminance = dot(colour.rgb, vec3(0.2126, 0.7152, 0.0722));
    BrightColor = luminance > 0.9 ? colour : vec4(0.0, 0.0, 0.0, colour.a);
}
