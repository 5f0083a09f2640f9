#version 400 core
// The composite: scene plus blurred glow, times the exposure. At exposure 1 a colour of at most 1
// is kept as it is; more saturates. Always opaque. Read at the pixel drawn, so a camera's viewport
// shows its own part of the window-sized targets.

uniform sampler2D scene;
uniform sampler2D bloomBlur;
uniform float exposure;

layout(location = 0) out vec4 FragColor;

void main()
{
    vec2 vUv = gl_FragCoord.xy / vec2(textureSize(scene, 0));
    vec3 colour = (texture(scene, vUv).rgb + texture(bloomBlur, vUv).rgb) * exposure;
    FragColor = vec4(clamp(colour, 0.0, 1.0), 1.0);
}
