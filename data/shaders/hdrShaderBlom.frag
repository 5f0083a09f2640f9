#version 400 core
// The composite: scene plus blurred glow, times the exposure. At exposure 1 a colour of at most 1
// is kept as it is; more saturates. Always opaque.
in vec2 vUv;

uniform sampler2D scene;
uniform sampler2D bloomBlur;
uniform float exposure;

layout(location = 0) out vec4 FragColor;

void main()
{
    vec3 colour = (texture(scene, vUv).rgb + texture(bloomBlur, vUv).rgb) * exposure;
    FragColor = vec4(clamp(colour, 0.0, 1.0), 1.0);
}
