#version 400 core
// A mask's finished picture into the HDR target; its empty parts leave the scene alone. Read at
// the pixel drawn: the mask's target is window-sized like the HDR target.

uniform sampler2D scenemask;

layout(location = 0) out vec4 FragColor;
layout(location = 1) out vec4 BrightColor;

void main()
{
    vec4 colour = texture(scenemask, gl_FragCoord.xy / vec2(textureSize(scenemask, 0)));
    if (colour.a < 1.0 / 255.0)
        discard;
    FragColor = colour;
    BrightColor = vec4(0.0, 0.0, 0.0, colour.a);
}
