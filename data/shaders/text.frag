#version 400 core
// Text: the font atlas's grey level is the coverage of textColor.
in vec2 vUv;

uniform sampler2D text;
uniform vec4 textColor;

layout(location = 0) out vec4 FragColor;
layout(location = 1) out vec4 BrightColor;

void main()
{
    float coverage = texture(text, vUv).r;
    vec4 colour = vec4(textColor.rgb, textColor.a * coverage);
    if (colour.a < 1.0 / 255.0)
        discard;
    FragColor = colour;
    BrightColor = vec4(0.0, 0.0, 0.0, colour.a);
}
