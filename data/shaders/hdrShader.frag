#version 400 core
// A sprite brightened by its exposure; the composite maps the result to the screen.
in vec2 vUv;
in vec4 vTint;

uniform sampler2D hdrBuffer;
uniform float exposure;

layout(location = 0) out vec4 FragColor;
layout(location = 1) out vec4 BrightColor;

void main()
{
    vec4 colour = texture(hdrBuffer, vUv) * vTint;
    if (colour.a < 1.0 / 255.0)
        discard;
    FragColor = vec4(colour.rgb * exposure, colour.a);
    BrightColor = vec4(0.0, 0.0, 0.0, colour.a);
}
